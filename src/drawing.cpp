// The world view of each frame: backgrounds, base orbs, the animated and
// depth-sorted units of both teams, shots and graves, and the animation tick.
#include "tarnwick.h"

std::uint8_t baseFrame;

void tickAnimation(Team) {}
Unit advanceAnimation(Unit unit) { return unit; }
void sortByDepth(Team) {}
bool byYAscending(const Unit&, const Unit&) { fatal("not built yet"); }
void drawBackground() {}
void drawTeam(Team) {}
