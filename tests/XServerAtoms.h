#pragma once

// A bare X server (Xvfb, no window manager) has never heard of the window-manager atoms
// that the framework looks up without creating and then uses unchecked, which kills the
// process with BadAtom on the first window. A desktop's window manager always creates
// them; here the suite creates them before the first window opens.
void createWindowManagerAtoms();
