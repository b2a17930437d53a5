// tarnwick: open the window, start the world, run frames until the window is
// closed, release the world. Built twice: the alternate-art build differs only
// in the flag below.
#include "tarnwick.h"

#ifndef TARNWICK_ALTERNATE_ART
#define TARNWICK_ALTERNATE_ART 0
#endif
constexpr bool alternateArt = TARNWICK_ALTERNATE_ART;

int main() {
  InitWindow(1000, 1000, "tollgrove");
  if (!IsWindowReady()) stopWithoutWindow();
  SetTargetFPS(120);
  Status result = startUp(alternateArt);
  if (result) result = runFrames();
  shutdown();
  CloseWindow();
  if (!result) {
    reportError(result.error());
    return 1;
  }
  return 0;
}
