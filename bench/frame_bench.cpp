// One simulated frame without a window (the clock step, input, opponent, both
// team updates, projectiles, animation tick and depth sort) in a battle with
// 10, 100, 500 and 1000 units per team, to show how its cost grows.
#include <benchmark/benchmark.h>

#include <chrono>

#include "headless_run.h"

namespace {
// The lists and counts a frame changes, put back before each measured frame so
// that every frame meets the same battle.
struct Battle {
  PerTeam<std::vector<Unit>> lists;
  PerTeam<std::uint32_t> counts;
  PerTeam<std::array<std::uint32_t, unitTypeCount>> types;
  std::vector<Projectile> shots;
  std::vector<Vector2> graveList;
  PerTeam<std::uint32_t> baseHitPoints;

  void take() {
    for (Team team : {Team::player, Team::computer}) lists[team].assign(units[team].begin(), units[team].end());
    counts = unitCount, types = typeCount, baseHitPoints = baseHp;
    shots.assign(projectiles.begin(), projectiles.end());
    graveList.assign(graves.begin(), graves.end());
  }
  void restore() const {
    for (Team team : {Team::player, Team::computer}) units[team].assign(lists[team].begin(), lists[team].end());
    unitCount = counts, typeCount = types, baseHp = baseHitPoints;
    projectiles.assign(shots.begin(), shots.end());
    projectileCount = static_cast<std::uint32_t>(shots.size());
    graves.assign(graveList.begin(), graveList.end());
    gameOver = false;
  }
};

// Adds units to a team, spread over 600 px of its side of the clash, until it
// has `perTeam`: per team one unit in ten a miner, six melee fighters and three
// ranged fighters.
bool fillTeam(Team team, std::uint32_t perTeam) {
  for (std::uint32_t i = unitCount[team]; i < perTeam; ++i) {
    const UnitType type = i % 10 == 0 ? UnitType::miner : i % 10 < 7 ? UnitType::melee : UnitType::ranged;
    if (!spawnUnit(type, team)) return false;
    Unit& unit = units[team].back();
    unit.position.x = (team == Team::player ? 1900.0f : 2300.0f) + randomFloat() * 600.0f;
    unit.target = unit.position;
  }
  return true;
}

// Two armies met in the middle of the field, both attacking, some seconds into
// the fight (states, targets and shots in flight as a battle has them), and
// topped up again to `perTeam` units each.
bool setUpBattle(std::uint32_t perTeam) {
  if (!startWithoutWindow(42)) return false;
  command = {{TeamCommand::attack, TeamCommand::attack}};
  if (!fillTeam(Team::player, perTeam) || !fillTeam(Team::computer, perTeam)) return false;
  for (int frame = 0; frame < 300; ++frame) {
    if (!runFrameWithoutWindow(1.0f / 120)) return false;
  }
  return fillTeam(Team::player, perTeam) && fillTeam(Team::computer, perTeam);
}

void simulatedFrame(benchmark::State& state) {
  const auto perTeam = static_cast<std::uint32_t>(state.range(0));
  if (!setUpBattle(perTeam)) {
    state.SkipWithError("the battle could not be set up");
    return;
  }
  Battle battle;
  battle.take();
  for (auto _ : state) {
    battle.restore();
    const auto start = std::chrono::steady_clock::now();
    const bool ran = bool(runFrameWithoutWindow(1.0f / 120));
    const auto end = std::chrono::steady_clock::now();
    if (!ran) {
      state.SkipWithError("a frame returned an error code");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  battle.restore();
  state.counters["player units"] = unitCount[Team::player];
  state.counters["computer units"] = unitCount[Team::computer];
  state.counters["shots"] = projectileCount;
  resetWorld();
}
}  // namespace

BENCHMARK(simulatedFrame)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
