// Window-manager state set on a window of the test display, in a file of its own
// because Xlib's names clash with raylib's.
#pragma once

// Marks the X window minimised, as a window manager does when it iconifies one:
// its WM_STATE property becomes Iconic. False when the display cannot be reached.
bool minimiseWindow(unsigned long window);
