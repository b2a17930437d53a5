// How a unit changes what it does: the state switch with its walk-target rules,
// whether the enemy front is in reach, and the search for the nearest enemy.
// All three act for the team whose update runs (or ran last): currentTeam.
#include "tarnwick.h"

namespace {
constexpr float reachTolerance = 800.0f;    // short of the enemy front that still counts as in reach
constexpr float noSpreadTolerance = 12.0f;  // a new walk x this close to the old one gets no spread
constexpr float farthestSearch = 9999.0f;   // starting best distance of the nearest-enemy search

constexpr float minerSpreadX = 80.0f;
constexpr float minerSpreadY = 20.0f;
constexpr float fighterSpreadY = 50.0f;

// A random run: while a draw from 0 to 10 is below 6, take one step and draw again.
void randomRun(float& value, float step) {
  while (randomIntAtMost(0, 10) < 6) value += step;
}

// A run up or down, the direction chosen by one draw.
void randomRunUpOrDown(float& value, float step) { randomRun(value, randomBool() ? step : -step); }

float randomAtMost(std::int64_t hi) { return static_cast<float>(randomIntAtMost(0, hi)); }

float enemyRallyX() { return currentTeam == Team::player ? computerRallyX : playerRallyX; }

// Miners head past their own rally line, spread to the enemy side in x and
// either way in y, the y spread building on the previous target.
Unit chooseMinerTarget(Unit unit) {
  unit.target.x = currentTeam == Team::player ? playerRallyX : computerRallyX;
  if (randomBool()) randomRun(unit.target.x, minerSpreadX);
  randomRunUpOrDown(unit.target.y, minerSpreadY);
  unit.target.y += randomAtMost(15);
  unit.target.x += randomAtMost(10);
  return unit;
}

// Fighters keep their target while the enemy is in reach; otherwise they head
// for the line the command names, spread out unless the new x is the old one.
Unit chooseFighterTarget(Unit unit) {
  unit.targetIndex = 0;
  unit.hasTarget = false;
  const float oldX = unit.target.x;
  if (enemyInReach(unit.position)) return unit;
  switch (currentCommand) {
    case TeamCommand::defend: unit.target.x = rallyXOf(currentTeam, unit.type); break;
    case TeamCommand::attack: unit.target.x = enemyRallyX(); break;
    case TeamCommand::retreat: break;
    default: fatal("switch on corrupt value");
  }
  if (approxEqAbs(unit.target.x, oldX, noSpreadTolerance)) return unit;
  randomRunUpOrDown(unit.target.y, fighterSpreadY);
  unit.target.y += randomAtMost(15);
  unit.target.x += randomAtMost(40);
  return unit;
}

Unit chooseWalkTarget(Unit unit) {
  switch (unit.type) {
    case UnitType::miner: return chooseMinerTarget(unit);
    case UnitType::melee:
    case UnitType::spare:
    case UnitType::ranged: return chooseFighterTarget(unit);
  }
  fatal("switch on corrupt value");
}
}  // namespace

Unit setUnitState(Unit unit, UnitState newState) {
  // A unit holding still after a payout refuses every change.
  if (unit.state == UnitState::attack && unit.paidOut) return unit;
  // Only a defending team lets its units stand idle.
  if (newState == UnitState::idle && command[currentTeam] != TeamCommand::defend) return unit;
  switch (newState) {
    case UnitState::idle:
      unit.targetIndex = 0;
      unit.hasTarget = false;
      break;
    case UnitState::walk: unit = chooseWalkTarget(unit); break;
    case UnitState::attack: unit.strikeDone = true; break;  // the first strike waits for the animation
    case UnitState::mine: break;
    default: fatal("switch on corrupt value");
  }
  unit.state = newState;
  return unit;
}

bool enemyInReach(Vector2 position) {
  const Team enemy = otherTeam(currentTeam);
  if (unitCount[enemy] == 0) return false;
  const float front = frontX[enemy];
  if (approxEqAbs(position.x, front, reachTolerance)) return true;
  switch (currentTeam) {
    case Team::player: return position.x >= front;
    case Team::computer: return position.x <= front;
  }
  fatal("switch on corrupt value");
}

std::optional<std::uint32_t> findTarget(const Unit& unit) {
  if (!enemyInReach(unit.position)) return std::nullopt;
  const std::uint32_t n = unitCount[otherTeam(currentTeam)];
  float bestDistance = farthestSearch;
  std::uint32_t bestIndex = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const float d = Vector2Distance(unit.position, at(enemyUnits, i).position);
    if (d < bestDistance) {
      bestDistance = d;
      bestIndex = i;
    }
  }
  return bestIndex;
}
