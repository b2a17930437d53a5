// The game without a window: a battle started as start-up starts it, but with
// a chosen seed, and whole frames of the game's own steps. Shared by the tests,
// the soak run, the fuzz target and the benchmarks.
#pragma once

#include <cstdint>

#include "tarnwick.h"

// A fresh world as start-up leaves it, without the window and the pictures:
// the camera set up, the generator seeded with `seed`, one miner queued for
// each team.
Status startWithoutWindow(std::uint64_t seed);

// One whole frame: the frame's steps that do not draw, then what its drawing
// changes in the world (the animation tick and the depth sort of both teams).
Status runFrameWithoutWindow(float frameTime);
