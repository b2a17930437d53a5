// Shared by the combat tests: units placed by hand, the set-up of a pass for
// calling a strike directly, and a generator primed to give a chosen draw.
#pragma once

#include "world_fixture.h"

// Starts again from the initial world, with the fixture's seed.
inline void freshWorld() {
  resetWorld();
  seedRandom(20261217);
}

// A unit of a type with its full hit points, standing on its own target.
inline Unit makeUnit(UnitType type, Vector2 position, UnitState state = UnitState::attack) {
  Unit unit{};
  unit.position = position;
  unit.target = position;
  unit.speed = statsOf(type).speed;
  unit.hp = statsOf(type).hp;
  unit.state = state;
  unit.type = type;
  return unit;
}

// Appends a unit to a team's list and counts it, as its creation does.
inline void addUnit(Team team, const Unit& unit) {
  units[team].push_back(unit);
  ++unitCount[team];
  ++typeCount[team][ix(unit.type)];
}

// The globals a team's pass sets for the operations it calls.
inline void passFor(Team team) {
  currentTeam = team;
  currentCommand = command[team];
  enemyUnits = std::span<Unit>(units[otherTeam(team)]);
  enemyCount = unitCount[otherTeam(team)];
}

// Puts the generator in a state whose next randomFloat() is exactly f, a
// multiple of 2^-24 below 1: xoshiro256++ gives rotl(s0 + s3, 23) + s0 first.
inline void nextDrawIs(float f) {
  const std::uint64_t top = static_cast<std::uint64_t>(f * 0x1.0p24f) << 40;
  rng = {0, 0x9e3779b97f4a7c15ULL, 0x6a09e667f3bcc909ULL, (top >> 23) | (top << 41)};
}

// The draw just below f.
inline float justBelow(float f) { return f - 0x1.0p-24f; }
