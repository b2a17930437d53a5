// Every field of a unit as one value that compares and prints, so a test can
// show that a unit came back exactly as expected.
#pragma once

#include <tuple>

#include "tarnwick.h"

inline auto fieldsOf(const Unit& u) {
  return std::tuple(u.position.x, u.position.y, u.target.x, u.target.y, u.speed, u.timer, u.targetIndex, u.hasTarget,
                    u.hp, u.paidOut, u.strikeDone, static_cast<int>(u.animFrame), ix(u.state), ix(u.type));
}
