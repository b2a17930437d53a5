// The game without a window: the same start-up purchases and the same frame
// steps as the program, in the same order, taken from the game itself.
#include "headless_run.h"

Status startWithoutWindow(std::uint64_t seed) {
  resetWorld();
  initCamera();
  seedRandom(seed);
  if (auto s = queueFirstMiners(); !s) return passUp(s.error());
  return {};
}

Status runFrameWithoutWindow(float frameTime) {
  if (auto s = simulateFrame(frameTime); !s) return passUp(s.error());
  tickAndSortTeams();
  return {};
}
