/*
 * Sets a window's WM_STATE to Iconic over a private display connection, opened and closed within
 * this one call.
 */
#include "window_state.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool minimiseWindow(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const long state[2] = {IconicState, None};  // the state, then the icon window
  XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(state),
                  2);
  // Waits for the server so the property is set before the connection closes.
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}
