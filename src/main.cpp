// tarnwick: take over the stop signals, open the window, start the world, run
// frames until the window is closed (or INT, TERM or HUP arrives), finish a
// recording, release the world. Built twice: the alternate-art build differs
// only in the flag below.
#include "tarnwick.h"

#ifndef TARNWICK_ALTERNATE_ART
#define TARNWICK_ALTERNATE_ART 0
#endif
constexpr bool alternateArt = TARNWICK_ALTERNATE_ART;

int main() {
  catchStopSignals();
  InitWindow(1000, 1000, "tollgrove");
  if (!IsWindowReady()) stopWithoutWindow();
  SetTargetFPS(120);
  Status result = startUp(alternateArt);
  if (result) result = runFrames();
  endScreenCapture();
  shutdown();
  CloseWindow();
  if (!result) {
    reportError(result.error());
    return 1;
  }
  endByCaughtSignal();
  return 0;
}
