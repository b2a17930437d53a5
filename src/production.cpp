// Purchases into the ten-place production queues, the completion of a queue
// head into a new unit at its base, and the per-frame clock step with the
// player's passive income.
#include "tarnwick.h"

std::uint32_t passiveIncome;
double incomeTimer;

namespace {
constexpr Vector2 spawnPoint{240.0f, 10.0f};  // the player's base; mirrored for the computer
constexpr float fieldWidth = 5000.0f;
constexpr double incomeInterval = 1.0;

// A new unit's values before its speed, state and height are drawn.
Unit freshUnit(UnitType type) {
  return Unit{.position = spawnPoint,
              .target = spawnPoint,
              .speed = 0.0f,
              .timer = 0.0f,
              .targetIndex = 0,
              .hasTarget = false,
              .hp = 0,
              .paidOut = false,
              .strikeDone = false,
              .animFrame = 0,
              .state = UnitState::idle,
              .type = type};
}

// Counts a due queue down, or turns its head into a unit.
Status advanceQueue(Team team, float dt) {
  if (queueTimer[team] > 0) {
    queueTimer[team] -= dt;
    return {};
  }
  if (auto s = completeProduction(team); !s) return passUp(s.error());
  return {};
}
}  // namespace

Status enqueueUnit(UnitType type, Team team) {
  if (ix(team) >= teamCount) return raise(ErrorCode::teamOOB);
  const std::uint32_t n = queueLength[team];
  if (n >= queueCapacity) return {};  // full: the purchase is dropped
  const UnitStats& stats = statsOf(type);
  if (gold[team] < stats.cost) return {};  // too poor: the purchase is dropped
  gold[team] -= stats.cost;
  if (team == Team::player) {
    ++playerQueuedPerType[ix(type)];
    if (n == 0) playerBuildingType = static_cast<std::uint8_t>(type);
  }
  queueTypes[team][n] = type;
  if (n == 0) queueTimer[team] = stats.buildTime;
  queueLength[team] = n + 1;
  return {};
}

Status completeProduction(Team team) {
  if (queueTimer[team] > 0) return {};
  const std::uint32_t n = queueLength[team];
  if (n == 0) return {};
  std::array<UnitType, queueCapacity>& queue = queueTypes[team];
  const UnitType built = queue[0];
  if (auto s = spawnUnit(built, team); !s) return passUp(s.error());
  for (std::uint32_t i = 0; i + 1 < n; ++i) queue[i] = queue[i + 1];
  queue[n - 1] = UnitType::miner;
  queueLength[team] = n - 1;
  const bool more = n > 1;
  if (team == Team::player) {
    --playerQueuedPerType[ix(built)];
    playerBuildingType = more ? static_cast<std::uint8_t>(queue[0]) : noBuildingType;
  }
  if (more) queueTimer[team] = statsOf(queue[0]).buildTime;
  return {};
}

Status spawnUnit(UnitType type, Team team) {
  List<Unit>& list = units[team];
  if (auto room = reserveOne(list); !room) return passUp(room.error());
  const UnitStats& stats = statsOf(type);
  Unit unit = freshUnit(type);
  unit.speed = stats.speed + randomFloat();
  unit.hp = stats.hp;
  // Set up with whichever team and command the last team update left behind.
  unit = setUnitState(unit, UnitState::walk);
  unit.position.y = -200.0f + 400.0f * randomFloat();
  if (team == Team::computer) unit.position.x = fieldWidth - unit.position.x;
  list.push_back(unit);
  ++unitCount[team];
  ++typeCount[team][ix(type)];
  return {};
}

Status updateWorld(float dt) {
  frameDt = dt;
  animClock += dt;
  incomeTimer += dt;
  if (auto s = advanceQueue(Team::player, dt); !s) return passUp(s.error());
  if (auto s = advanceQueue(Team::computer, dt); !s) return passUp(s.error());
  // Whatever gathered past a second is dropped.
  if (incomeTimer >= incomeInterval) {
    gold[Team::player] += passiveIncome;
    incomeTimer = 0;
  }
  return {};
}
