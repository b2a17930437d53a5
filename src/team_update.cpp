// One team's pass each frame: the set-up of the pass, the front line, and every
// unit through its state step under the team's command, with deaths and graves.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tarnwick.h"

namespace {
constexpr float miningArrival = 25.0f;
constexpr float rallyArrival = 15.0f;
constexpr float baseStrikeReach = 300.0f;
constexpr float attackMoveDistance = 100.0f;  // a unit in attack moves only this far or farther from its target
constexpr float miningTime = 12.0f;
constexpr std::uint32_t payout = 150;
constexpr float payoutHold = 5.0f;
constexpr float idleToAttack = 0.506f;
constexpr float walkToAttack = 0.706f;
constexpr float retreatStep = 50.0f;
constexpr float advanceStep = 50.0f;

// The team of the pass in progress, with the constants that depend on it.
bool playerPass() { return currentTeam == Team::player; }
float mineX() { return playerPass() ? playerMineX : computerMineX; }
Vector2 enemyBasePoint() { return playerPass() ? computerBasePoint : playerBasePoint; }
bool pastEnemyRally(float x) { return playerPass() ? x > computerRallyX : x < playerRallyX; }

// Back toward the own base, but no farther than 300 px beyond the field's end.
Vector2 retreatTarget(const Unit& unit) {
  const float x = playerPass() ? std::max(unit.position.x - retreatStep, -300.0f)
                               : std::min(unit.position.x + retreatStep, 5300.0f);
  return {x, unit.position.y};
}

Result<Unit> moved(const Unit& unit) {
  auto result = moveUnit(unit);
  if (!result) return passUp(result.error());
  return *result;
}

Unit withTarget(Unit unit) {
  const auto found = findTarget(unit);
  unit.hasTarget = found.has_value();
  unit.targetIndex = found.value_or(0);
  return unit;
}

// A point within the unit's range gives one draw; at or above the threshold the
// unit attacks, a walking one stopping where it stands.
Unit attackOnLuckyDraw(Unit unit, Vector2 point, float threshold, bool stopThere) {
  if (!(Vector2Distance(point, unit.position) <= statsOf(unit.type).range)) return unit;
  if (randomFloat() < threshold) return unit;
  if (stopThere) unit.target = unit.position;
  return setUnitState(unit, UnitState::attack);
}

Unit idleStep(Unit unit) {
  switch (unit.type) {
    case UnitType::miner:
      return setUnitState(unit, currentCommand != TeamCommand::retreat ? UnitState::mine : UnitState::walk);
    case UnitType::melee:
    case UnitType::spare:
    case UnitType::ranged:
      unit = withTarget(unit);
      if (unit.hasTarget)
        return attackOnLuckyDraw(unit, at(enemyUnits, unit.targetIndex).position, idleToAttack, false);
      if (currentCommand != TeamCommand::defend) return setUnitState(unit, UnitState::walk);
      return unit;
  }
  fatal("switch on corrupt value");
}

// A fighter in walk without an enemy in reach, by its team's command.
Result<Unit> steerWithoutTarget(Unit unit) {
  switch (currentCommand) {
    case TeamCommand::retreat: unit.target = retreatTarget(unit); return unit;
    case TeamCommand::defend: {
      const Vector2 rally{rallyXOf(currentTeam, unit.type), unit.position.y};
      return setUnitState(unit,
                          Vector2Distance(unit.position, rally) > rallyArrival ? UnitState::walk : UnitState::idle);
    }
    case TeamCommand::attack:
      // The target runs ahead of the unit by another step every frame.
      unit.target.x += playerPass() ? advanceStep : -advanceStep;
      unit.target.y = unit.position.y;
      if (enemyCount == 0 && pastEnemyRally(unit.position.x)) {
        unit.target = enemyBasePoint();
        unit = attackOnLuckyDraw(unit, unit.target, walkToAttack, true);
      }
      return unit;
  }
  return raise(ErrorCode::COMMANDSTATE_OOB);
}

Result<Unit> walkStep(Unit unit) {
  switch (unit.type) {
    case UnitType::miner:
      if (currentCommand == TeamCommand::retreat) {
        unit.target = retreatTarget(unit);
      } else {
        unit.target = {mineX(), unit.position.y};
        if (Vector2Distance(unit.target, unit.position) <= miningArrival) unit = setUnitState(unit, UnitState::mine);
      }
      return moved(unit);
    case UnitType::spare: return unit;
    case UnitType::melee:
    case UnitType::ranged:
      unit = withTarget(unit);
      if (!unit.hasTarget) {
        auto steered = steerWithoutTarget(unit);
        if (!steered) return passUp(steered.error());
        unit = *steered;
      } else if (currentCommand != TeamCommand::retreat) {
        unit.target = at(enemyUnits, unit.targetIndex).position;
        unit = attackOnLuckyDraw(unit, unit.target, walkToAttack, true);
      }
      return moved(unit);
  }
  fatal("switch on corrupt value");
}

// A striking unit near the enemy base hits the base too, once the enemy has no units.
void strikeBase(const Unit& unit) {
  const Team other = otherTeam(currentTeam);
  if (unitCount[other] != 0) return;
  if (!(Vector2Distance(enemyBasePoint(), unit.position) <= baseStrikeReach)) return;
  const std::uint32_t damage = statsOf(unit.type).damage;
  baseHp[other] = baseHp[other] <= damage ? 0 : baseHp[other] - damage;
}

Result<Unit> attackStep(Unit unit) {
  if (!unit.strikeDone) {
    unit.strikeDone = true;
    switch (unit.type) {
      case UnitType::melee: unit = meleeStrike(unit); break;
      case UnitType::ranged: {
        auto struck = rangedStrike(unit);
        if (!struck) return passUp(struck.error());
        unit = *struck;
        break;
      }
      case UnitType::miner:
      case UnitType::spare: break;
      default: fatal("switch on corrupt value");
    }
    strikeBase(unit);
  }
  if (Vector2Distance(unit.target, unit.position) >= attackMoveDistance) return moved(unit);
  return unit;
}

Unit mineStep(Unit unit) {
  if (currentCommand == TeamCommand::retreat) unit = setUnitState(unit, UnitState::walk);
  unit.timer += frameDt;
  if (unit.timer >= miningTime) {
    unit.paidOut = true;
    std::uint32_t& own = gold[currentTeam];
    own = own > std::numeric_limits<std::uint32_t>::max() - payout ? std::numeric_limits<std::uint32_t>::max()
                                                                   : own + payout;
    unit.timer = 0.0f;
  }
  return unit;
}

Result<Unit> stateStep(Unit unit) {
  switch (unit.state) {
    case UnitState::idle: return idleStep(unit);
    case UnitState::walk: return walkStep(unit);
    case UnitState::attack: return attackStep(unit);
    case UnitState::mine: return mineStep(unit);
  }
  fatal("switch on corrupt value");
}

// After a payout the unit holds for a while before it may be paid again.
void holdAfterPayout(Unit& unit) {
  if (!unit.paidOut) return;
  unit.timer += frameDt;
  if (unit.timer > payoutHold) {
    unit.timer = 0.0f;
    unit.paidOut = false;
  }
}

// The front line from the positions as they stand before any own unit moves:
// the largest x of the player's units, the smallest of the computer's.
void recomputeFront(Team team) {
  const bool player = team == Team::player;
  for (std::uint32_t i = 0; i < unitCount[team]; ++i) {
    const float x = at(units[team], i).position.x;
    frontX[team] = player ? std::fmax(frontX[team], x) : std::fmin(frontX[team], x);
  }
}

// Removes the dead unit at index i and records its grave.
Status bury(Team team, std::uint32_t i) {
  if (auto room = reserveOne(graves); !room) return passUp(room.error());
  const Unit& dead = at(units[team], i);
  if (ix(dead.type) >= unitTypeCount) fatal("switch on corrupt value");
  --unitCount[team];
  --typeCount[team][ix(dead.type)];
  graves.push_back(dead.position);
  removeAt(units[team], i);
  return {};
}
}  // namespace

bool byXDescending(const Unit& a, const Unit& b) { return a.position.x > b.position.x; }
bool byXAscending(const Unit& a, const Unit& b) { return a.position.x < b.position.x; }

void sortByFront(Team team) {
  const std::span<Unit> list(units[team]);
  // One call per key, so that the key is known where the sort runs.
  if (team == Team::player) {
    insertionSort(list, byXDescending);
  } else {
    insertionSort(list, byXAscending);
  }
}

Status updateTeam(Team team) {
  if (ix(team) >= teamCount) fatal("switch on corrupt value");
  const Team other = otherTeam(team);
  enemyUnits = std::span<Unit>(units[other]);
  enemyCount = unitCount[other];
  currentCommand = command[team];
  sortByFront(other);
  frontX[team] = team == Team::player ? -200.0f : 10000.0f;
  currentTeam = team;
  recomputeFront(team);

  const std::uint32_t count = unitCount[team];
  for (std::uint32_t i = 0; i < count; ++i) {
    Unit unit = at(units[team], i);
    holdAfterPayout(unit);
    auto stepped = stateStep(unit);
    if (!stepped) return passUp(stepped.error());
    at(units[team], i) = *stepped;
    // At most one death a pass; the units behind it wait for the next frame.
    if (stepped->hp == 0) {
      if (auto buried = bury(team, i); !buried) return passUp(buried.error());
      return {};
    }
  }
  return {};
}
