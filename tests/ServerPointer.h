#pragma once

// The X server's pointer, moved from a connection of the test's own, as a user's mouse
// would move it: the windows under it get the motion events from the server.
//
// The framework reads its connection only when new data arrives on it; events that one of
// its own requests (a pointer query, say) already pulled in wait for the next arrival. So
// `nudge` sends the framework's window a message it ignores: the data that wakes it.
class ServerPointer
{
public:
    ServerPointer();
    ~ServerPointer();
    bool isOpen() const noexcept { return display != nullptr; }

    void moveTo (int screenX, int screenY);
    void nudge (unsigned long window);

private:
    struct _XDisplay* display = nullptr;
};
