// Purchases into the production queues, the completion of a due head into a new
// unit at its base, the frame's clock step and the player's passive income.
#include <cmath>
#include <memory_resource>
#include <vector>

#include "unit_fields.h"
#include "world_fixture.h"

namespace {
// A new unit as the documented draws make it: speed, then the walk target, then
// the height; the computer's is mirrored in x only.
Unit replayNewUnit(UnitType type, Team team) {
  Unit u{};
  u.position = {240, 10};
  u.target = {240, 10};
  u.type = type;
  u.speed = unitStats[ix(type)].speed + randomFloat();
  u.hp = unitStats[ix(type)].hp;
  u = setUnitState(u, UnitState::walk);
  u.position.y = -200.0f + 400.0f * randomFloat();
  if (team == Team::computer) u.position.x = 4760.0f;
  return u;
}

// The player's queue as one value: length, types, timer, counters, building type.
auto playerQueue() {
  return std::tuple(queueLength[Team::player], queueTypes[Team::player], queueTimer[Team::player], playerQueuedPerType,
                    static_cast<int>(playerBuildingType));
}
auto computerQueue() {
  return std::tuple(queueLength[Team::computer], queueTypes[Team::computer], queueTimer[Team::computer]);
}

void buy(UnitType type, Team team) { ASSERT_TRUE(enqueueUnit(type, team)); }

void step(float dt) { ASSERT_TRUE(updateWorld(dt)); }

class Production : public WorldTest {};
}  // namespace

TEST_F(Production, TheStartUpPurchasesQueueOneMinerForEachTeam) {
  buy(UnitType::miner, Team::player);
  buy(UnitType::miner, Team::computer);
  EXPECT_EQ(gold[Team::player], 500u);
  EXPECT_EQ(gold[Team::computer], 750u);
  for (Team team : {Team::player, Team::computer}) {
    EXPECT_EQ(queueLength[team], 1u);
    EXPECT_EQ(queueTypes[team][0], UnitType::miner);
    EXPECT_EQ(queueTimer[team], 4.0);
  }
  EXPECT_EQ(playerQueuedPerType, (std::array<std::uint8_t, 10>{1}));
  EXPECT_EQ(playerBuildingType, 0);
}

TEST_F(Production, APurchaseIsTestedForTeamThenRoomThenGold) {
  // A team above 1 is an error and changes nothing.
  const auto goldBefore = gold;
  auto refused = enqueueUnit(UnitType::melee, static_cast<Team>(2));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, ErrorCode::teamOOB);
  EXPECT_EQ(gold.of, goldBefore.of);
  EXPECT_EQ(queueLength.of, (std::array<std::uint32_t, 2>{}));

  // Gold equal to the cost is enough; one short is silently not enough.
  gold[Team::player] = 149;
  buy(UnitType::melee, Team::player);
  EXPECT_EQ(gold[Team::player], 149u);
  EXPECT_EQ(queueLength[Team::player], 0u);
  EXPECT_EQ(playerBuildingType, 5);
  gold[Team::player] = 150;
  buy(UnitType::melee, Team::player);
  EXPECT_EQ(gold[Team::player], 0u);
  EXPECT_EQ(queueLength[Team::player], 1u);
}

TEST_F(Production, AnEleventhPurchaseChangesNothing) {
  for (Team team : {Team::player, Team::computer}) {
    gold[team] = 10000;
    for (int i = 0; i < 10; ++i) buy(i % 2 ? UnitType::ranged : UnitType::melee, team);
    EXPECT_EQ(queueLength[team], 10u);
    EXPECT_EQ(gold[team], 10000u - 5 * 150u - 5 * 350u);
  }
  const auto player = playerQueue();
  const auto computer = computerQueue();
  const auto goldBefore = gold;
  buy(UnitType::miner, Team::player);
  buy(UnitType::miner, Team::computer);
  // Room is tested before the type: a full queue drops even a corrupt one.
  buy(static_cast<UnitType>(7), Team::player);
  EXPECT_EQ(playerQueue(), player);
  EXPECT_EQ(computerQueue(), computer);
  EXPECT_EQ(gold.of, goldBefore.of);
  EXPECT_EQ(playerQueuedPerType, (std::array<std::uint8_t, 10>{0, 5, 0, 5}));
}

TEST_F(Production, ACorruptUnitTypeStopsThePurchaseAndTheSpawn) {
  EXPECT_DEATH(enqueueUnit(static_cast<UnitType>(4), Team::computer), "switch on corrupt value");
  EXPECT_DEATH(spawnUnit(static_cast<UnitType>(4), Team::player), "switch on corrupt value");
}

TEST_F(Production, TheHeadIsBuiltAndTheRestWaitTheirTurn) {
  buy(UnitType::melee, Team::player);
  EXPECT_EQ(playerQueue(),
            std::tuple(1u, (std::array<UnitType, 10>{UnitType::melee}), 2.0, (std::array<std::uint8_t, 10>{0, 1}), 1));
  step(0.5f);
  // A unit bought behind the head leaves the head's time alone.
  buy(UnitType::ranged, Team::player);
  EXPECT_EQ(playerQueue(), std::tuple(2u, (std::array<UnitType, 10>{UnitType::melee, UnitType::ranged}), 1.5,
                                      (std::array<std::uint8_t, 10>{0, 1, 0, 1}), 1));
  step(1.0f);
  step(0.5f);  // the timer reaches 0 here; the unit comes in the next frame
  EXPECT_EQ(queueTimer[Team::player], 0.0);
  EXPECT_EQ(unitCount[Team::player], 0u);
  step(0.5f);
  ASSERT_EQ(unitCount[Team::player], 1u);
  EXPECT_EQ(units[Team::player][0].type, UnitType::melee);
  // The ranged unit moves up, its build time starts, the freed place holds 0.
  EXPECT_EQ(playerQueue(), std::tuple(1u, (std::array<UnitType, 10>{UnitType::ranged}), 4.0,
                                      (std::array<std::uint8_t, 10>{0, 0, 0, 1}), 3));
  for (int i = 0; i < 8; ++i) step(0.5f);
  EXPECT_EQ(unitCount[Team::player], 1u);
  step(0.5f);
  ASSERT_EQ(unitCount[Team::player], 2u);
  EXPECT_EQ(units[Team::player][1].type, UnitType::ranged);
  EXPECT_EQ(playerQueue(), std::tuple(0u, (std::array<UnitType, 10>{}), 0.0, (std::array<std::uint8_t, 10>{}), 5));
  EXPECT_EQ(typeCount[Team::player], (std::array<std::uint32_t, 4>{0, 1, 0, 1}));
}

TEST_F(Production, AtOneSecondStepsAHeadHoldsForItsBuildTimeAndOneFrameMore) {
  // Frame by frame: the units of each team after the frame, and the player's timer.
  struct Frame {
    std::uint32_t player, computer;
    double playerTimer;
  };
  // Start-up: a miner each. Then the player buys a melee unit and a ranged one
  // behind it, the computer a melee unit.
  buy(UnitType::miner, Team::player);
  buy(UnitType::miner, Team::computer);
  buy(UnitType::melee, Team::player);
  buy(UnitType::melee, Team::computer);
  const Frame frames[] = {
      {0, 0, 3.0}, {0, 0, 2.0}, {0, 0, 1.0}, {0, 0, 0.0},  // the miners' 4.0 s
      {1, 1, 2.0},                                         // both miners in the fifth frame
      {1, 1, 1.0}, {1, 1, 0.0}, {2, 2, 0.0},               // melee in the third frame after
      {2, 2, 0.0},
  };
  int n = 0;
  for (const Frame& f : frames) {
    ++n;
    step(1.0f);
    EXPECT_EQ(unitCount[Team::player], f.player) << "frame " << n;
    EXPECT_EQ(unitCount[Team::computer], f.computer) << "frame " << n;
    EXPECT_EQ(queueTimer[Team::player], f.playerTimer) << "frame " << n;
  }
  EXPECT_EQ(typeCount[Team::player], (std::array<std::uint32_t, 4>{1, 1, 0, 0}));
  EXPECT_EQ(typeCount[Team::computer], (std::array<std::uint32_t, 4>{1, 1, 0, 0}));
}

TEST_F(Production, TwoDueHeadsAreBothCompletedThePlayersFirst) {
  buy(UnitType::ranged, Team::player);
  buy(UnitType::melee, Team::computer);
  queueTimer = {{0.0, -0.25}};
  currentCommand = TeamCommand::attack;  // both fighters draw a spread
  const std::uint64_t seed = 77;
  seedRandom(seed);
  const Unit playerUnit = replayNewUnit(UnitType::ranged, Team::player);
  const Unit computerUnit = replayNewUnit(UnitType::melee, Team::computer);
  const auto afterDraws = rng;
  seedRandom(seed);
  step(0.1f);
  ASSERT_EQ(units[Team::player].size(), 1u);
  ASSERT_EQ(units[Team::computer].size(), 1u);
  EXPECT_EQ(fieldsOf(units[Team::player][0]), fieldsOf(playerUnit));
  EXPECT_EQ(fieldsOf(units[Team::computer][0]), fieldsOf(computerUnit));
  EXPECT_EQ(rng, afterDraws);
}

TEST_F(Production, ANewUnitDrawsSpeedThenWalkTargetThenHeight) {
  for (Team team : {Team::player, Team::computer}) {
    for (UnitType type : {UnitType::miner, UnitType::melee, UnitType::spare, UnitType::ranged}) {
      resetWorld();
      currentTeam = Team::computer;
      currentCommand = TeamCommand::defend;  // fighters out of reach draw a spread
      seedRandom(1000 + ix(type));
      const Unit expected = replayNewUnit(type, team);
      const auto afterDraws = rng;
      seedRandom(1000 + ix(type));
      ASSERT_TRUE(spawnUnit(type, team));
      ASSERT_EQ(units[team].size(), 1u);
      EXPECT_EQ(fieldsOf(units[team][0]), fieldsOf(expected)) << ix(team) << " " << ix(type);
      EXPECT_EQ(rng, afterDraws);
      EXPECT_EQ(unitCount[team], 1u);
      EXPECT_EQ(typeCount[team][ix(type)], 1u);
      EXPECT_EQ(unitCount[otherTeam(team)], 0u);
    }
  }
}

TEST_F(Production, ANewUnitStartsAtItsBaseWalkingWithFreshValues) {
  bool sawLow = false, sawHigh = false;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    resetWorld();
    seedRandom(seed);
    const Team team = seed % 2 ? Team::player : Team::computer;
    const UnitType type = seed % 3 ? UnitType::miner : UnitType::ranged;
    ASSERT_TRUE(spawnUnit(type, team));
    const Unit& u = units[team][0];
    EXPECT_EQ(u.position.x, team == Team::player ? 240.0f : 4760.0f);
    EXPECT_GE(u.position.y, -200.0f);
    EXPECT_LT(u.position.y, 200.0f);
    sawLow |= u.position.y < -150.0f;
    sawHigh |= u.position.y > 150.0f;
    const float base = unitStats[ix(type)].speed;
    EXPECT_GE(u.speed, base);
    EXPECT_LT(u.speed, base + 1.0f);
    EXPECT_EQ(u.hp, unitStats[ix(type)].hp);
    EXPECT_EQ(u.state, UnitState::walk);
    EXPECT_EQ(u.type, type);
    EXPECT_FALSE(u.hasTarget || u.paidOut || u.strikeDone);
    EXPECT_EQ(u.targetIndex, 0u);
    EXPECT_EQ(u.timer, 0.0f);
    EXPECT_EQ(u.animFrame, 0);
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

TEST_F(Production, ANewUnitOfEitherTeamIsSetUpWithTheTeamAndCommandOfTheLastPass) {
  // The last pass was the computer's, under attack: new fighters of both teams
  // head for the player's rally line, a new player miner for the computer's.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    resetWorld();
    seedRandom(seed);
    currentTeam = Team::computer;
    currentCommand = TeamCommand::attack;
    command = {{TeamCommand::defend, TeamCommand::attack}};
    ASSERT_TRUE(spawnUnit(UnitType::melee, Team::computer));
    ASSERT_TRUE(spawnUnit(UnitType::melee, Team::player));
    ASSERT_TRUE(spawnUnit(UnitType::miner, Team::player));
    const Unit& computerFighter = units[Team::computer][0];
    const Unit& playerFighter = units[Team::player][0];
    const Unit& playerMiner = units[Team::player][1];
    // Only the computer's position is mirrored, not its target.
    EXPECT_EQ(computerFighter.position.x, 4760.0f);
    EXPECT_GE(computerFighter.target.x, 1250.0f);
    EXPECT_LE(computerFighter.target.x, 1290.0f);
    EXPECT_EQ(playerFighter.position.x, 240.0f);
    EXPECT_GE(playerFighter.target.x, 1250.0f);
    EXPECT_LE(playerFighter.target.x, 1290.0f);
    EXPECT_GE(playerMiner.target.x, 3800.0f);
    EXPECT_EQ(typeCount[Team::player], (std::array<std::uint32_t, 4>{1, 1, 0, 0}));
  }
}

TEST_F(Production, AListThatCannotGrowLeavesQueueCountersTimerAndGeneratorAlone) {
  buy(UnitType::melee, Team::player);
  buy(UnitType::ranged, Team::player);
  buy(UnitType::miner, Team::computer);
  step(1.0f);
  step(1.0f);  // the player's head is due; the computer's miner has 2.0 s to go
  setArenaSource(std::pmr::null_memory_resource());
  const auto player = playerQueue();
  const auto computer = computerQueue();
  const auto rngBefore = rng;
  const std::uint32_t goldBefore = gold[Team::player];

  auto failed = updateWorld(1.0f);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().code, ErrorCode::OutOfMemory);
  EXPECT_EQ(playerQueue(), player);
  EXPECT_EQ(rng, rngBefore);
  EXPECT_EQ(unitCount[Team::player], 0u);
  EXPECT_EQ(typeCount[Team::player], (std::array<std::uint32_t, 4>{}));
  EXPECT_TRUE(units[Team::player].empty());
  // The computer's queue and the income wait: the frame stopped at the error.
  EXPECT_EQ(computerQueue(), computer);
  EXPECT_EQ(gold[Team::player], goldBefore);
  EXPECT_EQ(incomeTimer, 1.0);

  // Called directly, the completion and the creation report the same.
  EXPECT_EQ(completeProduction(Team::player).error().code, ErrorCode::OutOfMemory);
  EXPECT_EQ(spawnUnit(UnitType::miner, Team::computer).error().code, ErrorCode::OutOfMemory);
  EXPECT_EQ(playerQueue(), player);
  EXPECT_EQ(rng, rngBefore);
  EXPECT_EQ(unitCount.of, (std::array<std::uint32_t, 2>{}));
}

TEST_F(Production, TheComputersQueueFailsTheSameWay) {
  buy(UnitType::melee, Team::computer);
  queueTimer[Team::computer] = 0.0;
  setArenaSource(std::pmr::null_memory_resource());
  const auto computer = computerQueue();
  auto failed = updateWorld(1.0f);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().code, ErrorCode::OutOfMemory);
  EXPECT_EQ(computerQueue(), computer);
  EXPECT_EQ(gold[Team::player], 750u);
}

TEST_F(Production, CompletionWaitsForTheTimerAndAnEmptyQueueMakesNothing) {
  buy(UnitType::melee, Team::player);
  queueTimer[Team::player] = 0.001;
  const auto before = playerQueue();
  ASSERT_TRUE(completeProduction(Team::player));
  EXPECT_EQ(playerQueue(), before);
  EXPECT_TRUE(units[Team::player].empty());
  // An empty queue with a spent timer: nothing to make.
  ASSERT_TRUE(completeProduction(Team::computer));
  queueTimer[Team::computer] = -3.0;
  step(1.0f);
  EXPECT_TRUE(units[Team::computer].empty());
  EXPECT_EQ(queueTimer[Team::computer], -3.0);
}

TEST_F(Production, TheClockStepRecordsTheTimeStepAndAdvancesTheAnimationClock) {
  step(0.25f);
  EXPECT_EQ(frameDt, 0.25f);
  EXPECT_DOUBLE_EQ(animClock, 0.55);
  step(0.0f);
  EXPECT_EQ(frameDt, 0.0f);
  EXPECT_DOUBLE_EQ(animClock, 0.55);
}

TEST_F(Production, ThePlayerEarnsThreeGoldOnceAFullSecondHasGathered) {
  struct Case {
    float dt;
    int frames;
    std::vector<std::uint32_t> playerGold;  // after each frame
  };
  const Case cases[] = {
      {0.6f, 6, {750, 753, 753, 756, 756, 759}},  // every second frame: the extra 0.2 s is dropped
      {0.25f, 8, {750, 750, 750, 753, 753, 753, 753, 756}},
      {1.0f, 3, {753, 756, 759}},
      {0.0f, 3, {750, 750, 750}},
  };
  for (const Case& c : cases) {
    resetWorld();
    for (int i = 0; i < c.frames; ++i) {
      step(c.dt);
      EXPECT_EQ(gold[Team::player], c.playerGold[static_cast<std::size_t>(i)]) << c.dt << " frame " << i + 1;
      EXPECT_EQ(gold[Team::computer], 1000u);
    }
  }
  resetWorld();
  step(0.6f);
  step(0.6f);
  EXPECT_EQ(incomeTimer, 0.0);
}
