// The world's invariants, checked after whole frames by the battle tests, the
// soak run and the fuzz target: every count matches its list, every value lies
// in its range, the player's queue matches its counters, and what may only go
// one way from frame to frame does so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tarnwick.h"

// Gold at or above this has wrapped past 0 or past the top: no run earns it.
constexpr std::uint32_t goldCeiling = 1u << 31;

// The invariants that the world as it stands after a whole frame breaks, one
// line each; empty when the world is sound.
std::vector<std::string> brokenInvariants();

// Checks one frame after another: the invariants of each frame, and what must
// carry over from the frame before (base hit points never rise, graves are
// never lost, a battle once over stays over).
class InvariantWatch {
 public:
  // Forgets the frames before, for a new battle.
  void restart() { seen = false; }
  // The invariants broken by the frame just run; empty when it is sound.
  std::vector<std::string> check();

 private:
  bool seen = false;
  PerTeam<std::uint32_t> lastBaseHp{};
  std::size_t lastGraves = 0;
  bool lastGameOver = false;
};
