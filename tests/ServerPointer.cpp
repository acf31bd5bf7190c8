/*
 * Opens its own X display connection in the constructor and closes it in the destructor. moveTo
 * warps the pointer on the root window and nudge sends the window a client message, each flushing
 * so that the request goes out at once.
 */
#include "ServerPointer.h"

#include <X11/Xlib.h>

ServerPointer::ServerPointer() : display (XOpenDisplay (nullptr)) {}

ServerPointer::~ServerPointer()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

void ServerPointer::moveTo (int screenX, int screenY)
{
    XWarpPointer (display, None, DefaultRootWindow (display), 0, 0, 0, 0, screenX, screenY);
    XFlush (display);
}

void ServerPointer::nudge (unsigned long window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "TORVANEL_TEST_NUDGE", False);
    event.xclient.format = 32;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
}
