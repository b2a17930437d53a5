// State changes with their refusals and walk-target rules, the reach test
// against the enemy front, and the nearest-enemy search, all for the team
// named by currentTeam and currentCommand.
#include <cmath>
#include <limits>
#include <vector>

#include "unit_fields.h"
#include "world_fixture.h"

namespace {
// Every comparison with NaN is false, so a NaN position fails both the player's and the computer's
// reach tests.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Every field gets a distinct nonzero value, so a fieldsOf comparison catches any field the call
// under test clears or changes. paidOut and strikeDone stay false.
Unit makeUnit(UnitType type, Vector2 position, Vector2 target, UnitState state = UnitState::walk) {
  Unit u{};
  u.position = position;
  u.target = target;
  u.speed = 2.5f;
  u.timer = 1.25f;
  u.targetIndex = 7;
  u.hasTarget = true;
  u.hp = 123;
  u.animFrame = 4;
  u.state = state;
  u.type = type;
  return u;
}

// Puts units at these positions into the enemy's list and points the pass at it.
void placeEnemies(Team enemy, const std::vector<Vector2>& positions) {
  // A failed ASSERT returns only from this helper.
  for (Vector2 p : positions) ASSERT_TRUE(append(units[enemy], makeUnit(UnitType::melee, p, p)));
  unitCount[enemy] = static_cast<std::uint32_t>(positions.size());
  enemyUnits = std::span<Unit>(units[enemy]);
  // enemyCount is copied at this moment. Later writes to unitCount do not update it.
  enemyCount = unitCount[enemy];
}

// The documented draws of a fighter's spread, from the old target toward a rally x.
Vector2 replayFighterSpread(Vector2 old, float rallyX) {
  // Replay order: a direction, then repeated 0 to 10 draws, each below 6 adding a 50 px step, then
  // a 0 to 15 y jitter, then a 0 to 40 x offset. For example, true, 3, 8, 7 gives old.y + 57.
  const float step = randomBool() ? 50.0f : -50.0f;
  float y = old.y;
  while (randomIntAtMost(0, 10) < 6) y += step;
  y += static_cast<float>(randomIntAtMost(0, 15));
  const float x = rallyX + static_cast<float>(randomIntAtMost(0, 40));
  return {x, y};
}

// The documented draws of a miner's walk target.
Vector2 replayMinerSpread(Vector2 old, float rallyX) {
  // Unlike the fighter, an optional run of 80 px x steps comes first, gated by a bool. The 0 to 10
  // x jitter is drawn last, after the y draws, and the replay must keep that order.
  float x = rallyX;
  if (randomBool()) {
    while (randomIntAtMost(0, 10) < 6) x += 80.0f;
  }
  const float step = randomBool() ? 20.0f : -20.0f;
  float y = old.y;
  while (randomIntAtMost(0, 10) < 6) y += step;
  y += static_cast<float>(randomIntAtMost(0, 15));
  x += static_cast<float>(randomIntAtMost(0, 10));
  return {x, y};
}

// A fighter of a team under a command, sent to walk from an old target x.
struct FighterCase {
  Team team;
  TeamCommand order;
  UnitType type;
  // oldX is the walk target's x before the call. Each table says what newX means for its test.
  float oldX, newX;
};

class UnitStates : public WorldTest {};
}  // namespace

TEST_F(UnitStates, AUnitHoldingAfterAPayoutRefusesEveryChange) {
  command = {{TeamCommand::defend, TeamCommand::defend}};
  // With attack set, an accepted walk would draw, which gives the generator check below something
  // to catch.
  currentCommand = TeamCommand::attack;  // would send a fighter out with draws
  for (UnitType type : {UnitType::miner, UnitType::melee}) {
    Unit u = makeUnit(type, {500, 0}, {500, 0}, UnitState::attack);
    u.paidOut = true;
    for (UnitState s : {UnitState::idle, UnitState::walk, UnitState::attack, UnitState::mine}) {
      const auto before = rng;
      EXPECT_EQ(fieldsOf(setUnitState(u, s)), fieldsOf(u)) << ix(type) << " to " << ix(s);
      EXPECT_EQ(rng, before);
    }
  }
  // paidOut alone, outside attack, refuses nothing.
  Unit walking = makeUnit(UnitType::melee, {500, 0}, {500, 0}, UnitState::walk);
  walking.paidOut = true;
  // paidOut blocks changes only together with the attack state.
  EXPECT_EQ(setUnitState(walking, UnitState::mine).state, UnitState::mine);
}

TEST_F(UnitStates, IdleIsAcceptedOnlyWhenTheCurrentTeamsCommandIsDefend) {
  struct Case {
    Team team;
    TeamCommand playerCommand, computerCommand, copied;
    bool accepted;
  };
  // The test reads command of the team in currentTeam, not currentCommand.
  const Case cases[] = {
      {Team::player, TeamCommand::defend, TeamCommand::attack, TeamCommand::retreat, true},
      {Team::player, TeamCommand::retreat, TeamCommand::defend, TeamCommand::defend, false},
      {Team::player, TeamCommand::attack, TeamCommand::defend, TeamCommand::defend, false},
      {Team::computer, TeamCommand::defend, TeamCommand::attack, TeamCommand::defend, false},
      {Team::computer, TeamCommand::attack, TeamCommand::defend, TeamCommand::attack, true},
  };
  // Idle is accepted only when command[currentTeam] is defend, whatever currentCommand says. Row 1
  // is accepted with currentCommand retreat, and row 4 is refused with currentCommand defend.
  for (const Case& c : cases) {
    currentTeam = c.team;
    command = {{c.playerCommand, c.computerCommand}};
    currentCommand = c.copied;
    const Unit u = makeUnit(UnitType::ranged, {900, 10}, {1000, 20}, UnitState::walk);
    const Unit got = setUnitState(u, UnitState::idle);
    if (c.accepted) {
      Unit expected = u;
      expected.state = UnitState::idle;
      // An accepted idle clears only the target reference and the state changes; the target point
      // itself is kept.
      expected.targetIndex = 0;
      expected.hasTarget = false;  // the target point stays
      EXPECT_EQ(fieldsOf(got), fieldsOf(expected)) << ix(c.team);
    } else {
      EXPECT_EQ(fieldsOf(got), fieldsOf(u)) << ix(c.team);
    }
  }
}

TEST_F(UnitStates, AttackArmsTheStrikeFlagAndMineChangesOnlyTheState) {
  for (bool alreadyDone : {false, true}) {
    Unit u = makeUnit(UnitType::melee, {900, 10}, {1000, 20}, UnitState::walk);
    u.strikeDone = alreadyDone;
    Unit expected = u;
    expected.state = UnitState::attack;
    // Attack sets strikeDone to true whether it was false or already true.
    expected.strikeDone = true;
    EXPECT_EQ(fieldsOf(setUnitState(u, UnitState::attack)), fieldsOf(expected));
  }
  const auto before = rng;
  const Unit miner = makeUnit(UnitType::miner, {300, 10}, {300, 20}, UnitState::walk);
  Unit expected = miner;
  expected.state = UnitState::mine;
  EXPECT_EQ(fieldsOf(setUnitState(miner, UnitState::mine)), fieldsOf(expected));
  EXPECT_EQ(rng, before);
}

TEST_F(UnitStates, FighterTargetsWithoutSpreadDrawNothing) {
  // newX: the x the walk target takes.
  const FighterCase cases[] = {
      {Team::player, TeamCommand::defend, UnitType::melee, 1245.0f, 1250.0f},
      {Team::player, TeamCommand::defend, UnitType::melee, 1238.0f, 1250.0f},  // exactly 12 away
      {Team::player, TeamCommand::defend, UnitType::spare, 1262.0f, 1250.0f},
      {Team::player, TeamCommand::defend, UnitType::ranged, 1060.0f, 1050.0f},
      {Team::computer, TeamCommand::defend, UnitType::melee, 3800.0f, 3800.0f},
      {Team::computer, TeamCommand::defend, UnitType::ranged, 4213.0f, 4225.0f},
      {Team::player, TeamCommand::attack, UnitType::ranged, 3790.0f, 3800.0f},
      {Team::computer, TeamCommand::attack, UnitType::melee, 1250.0f, 1250.0f},
      {Team::player, TeamCommand::retreat, UnitType::melee, 100.0f, 100.0f},
      {Team::computer, TeamCommand::retreat, UnitType::ranged, 4999.5f, 4999.5f},
  };
  // A target within 12 px of the rally x snaps to it with no draws. 1238 and 1262 are both exactly
  // 12 from 1250 and snap. Under attack the rally x is the other side's line, for example 3800 for
  // the player's ranged unit. The retreat rows end where they start.
  for (const FighterCase& c : cases) {
    currentTeam = c.team;
    currentCommand = c.order;
    const Unit u = makeUnit(c.type, {2000, 5}, {c.oldX, 37.5f}, UnitState::idle);
    const auto before = rng;
    Unit expected = u;
    expected.target.x = c.newX;
    expected.targetIndex = 0;
    expected.hasTarget = false;
    expected.state = UnitState::walk;
    EXPECT_EQ(fieldsOf(setUnitState(u, UnitState::walk)), fieldsOf(expected)) << ix(c.team) << " " << c.oldX;
    EXPECT_EQ(rng, before) << ix(c.team) << " " << c.oldX;
  }
}

TEST_F(UnitStates, AFighterInReachKeepsItsTargetPointUnderEveryCommand) {
  currentTeam = Team::computer;
  unitCount[Team::player] = 1;
  frontX[Team::player] = 1500.0f;
  for (TeamCommand order : {TeamCommand::retreat, TeamCommand::defend, TeamCommand::attack}) {
    currentCommand = order;
    // The computer unit at 2300 is exactly 800 past the player front at 1500, which is still in
    // reach.
    const Unit u = makeUnit(UnitType::melee, {2300, 0}, {4000, -60}, UnitState::attack);
    const auto before = rng;
    const Unit got = setUnitState(u, UnitState::walk);
    EXPECT_EQ(got.target.x, 4000.0f);
    EXPECT_EQ(got.target.y, -60.0f);
    EXPECT_FALSE(got.hasTarget);
    EXPECT_EQ(got.targetIndex, 0u);
    EXPECT_EQ(got.state, UnitState::walk);
    EXPECT_EQ(rng, before);
  }
}

TEST_F(UnitStates, AFighterOutOfReachSpreadsAroundTheCommandedLineInTheDocumentedDrawOrder) {
  // newX: the rally x the spread starts from.
  const FighterCase cases[] = {
      {Team::player, TeamCommand::defend, UnitType::melee, 1200.0f, 1250.0f},
      {Team::player, TeamCommand::defend, UnitType::melee, 1237.0f, 1250.0f},  // just over 12 away
      {Team::player, TeamCommand::attack, UnitType::ranged, 1050.0f, 3800.0f},
      {Team::computer, TeamCommand::defend, UnitType::ranged, 4000.0f, 4225.0f},
      {Team::computer, TeamCommand::attack, UnitType::ranged, 4000.0f, 1250.0f},
      {Team::computer, TeamCommand::defend, UnitType::spare, 4760.0f, 3800.0f},
  };
  bool sawUp = false, sawDown = false, sawLongRun = false;
  for (const FighterCase& c : cases) {
    currentTeam = c.team;
    currentCommand = c.order;
    // Each seed runs twice: once through the replay, once through setUnitState. Equal generator
    // states afterwards show both made the same number of draws.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      const Unit u = makeUnit(c.type, {2000, 5}, {c.oldX, 30.0f}, UnitState::idle);
      seedRandom(seed);
      const Vector2 expected = replayFighterSpread(u.target, c.newX);
      const auto afterDraws = rng;
      seedRandom(seed);
      const Unit got = setUnitState(u, UnitState::walk);
      ASSERT_EQ(got.target.x, expected.x) << c.oldX << " seed " << seed;
      ASSERT_EQ(got.target.y, expected.y) << c.oldX << " seed " << seed;
      ASSERT_EQ(rng, afterDraws) << "no draws beyond the spread";
      EXPECT_FALSE(got.hasTarget);
      EXPECT_EQ(got.targetIndex, 0u);
      // The same, read off the result: x from the rally x plus 0 to 40, y moved by
      // a multiple of 50 plus 0 to 15.
      const float dx = got.target.x - c.newX;
      EXPECT_TRUE(dx >= 0.0f && dx <= 40.0f && dx == std::floor(dx)) << dx;
      const float dy = got.target.y - 30.0f;
      // Takes dy modulo 50 into the range 0 to 50. For example, dy = -43 gives floor(-0.86) = -1
      // and rest 7: one step down plus 7.
      const float rest = dy - 50.0f * std::floor(dy / 50.0f);
      EXPECT_TRUE(rest >= 0.0f && rest <= 15.0f) << dy;
      sawUp |= dy >= 100.0f;
      sawDown |= dy < 0.0f;
      // |dy| of at least 150 needs a run of at least three steps in either direction.
      sawLongRun |= std::fabs(dy) >= 150.0f;
    }
  }
  // Across all seeds, the spread must have gone up, gone down and made a long run.
  EXPECT_TRUE(sawUp && sawDown && sawLongRun);
}

// Each call spreads again from the previous target while it lies more than 12 px from 1250. A
// spread landing at 1257, for instance, is snapped to 1250 by the next call, which draws nothing.
TEST_F(UnitStates, AFighterSentToWalkAgainDriftsUntilItsSpreadLandsWithinTwelvePixels) {
  currentTeam = Team::player;
  currentCommand = TeamCommand::defend;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    seedRandom(seed);
    Unit u = makeUnit(UnitType::melee, {600, 0}, {600, 0}, UnitState::walk);
    int calls = 0;
    float previousX = u.target.x;
    for (;;) {
      const auto before = rng;
      previousX = u.target.x;
      u = setUnitState(u, UnitState::walk);
      ++calls;
      if (rng == before) break;  // a call without draws: the target has settled
      // Bounds the loop in case the target never settles.
      ASSERT_LT(calls, 1000);
    }
    EXPECT_GE(calls, 2);
    EXPECT_EQ(u.target.x, 1250.0f);  // the bare rally x
    // The spread x is the rally x plus 0 to 40, so the last spread target can only lie 0 to 12 px
    // above 1250.
    EXPECT_TRUE(previousX >= 1250.0f && previousX <= 1262.0f) << previousX;
    // From then on nothing moves and nothing is drawn.
    const Unit settled = u;
    const auto before = rng;
    EXPECT_EQ(fieldsOf(setUnitState(u, UnitState::walk)), fieldsOf(settled));
    EXPECT_EQ(rng, before);
  }
}

TEST_F(UnitStates, AMinerHeadsPastItsRallyLineInTheDocumentedDrawOrder) {
  // The miner rule ignores reach and command, and keeps the target reference.
  unitCount = {{1, 1}};
  // Both sides have a unit and a front near the miner, so a fighter's reach rule would apply here.
  // The miner ignores it, as it ignores the retreat command.
  frontX = {{2000.0f, 2100.0f}};
  currentCommand = TeamCommand::retreat;
  bool sawXRun = false;
  for (Team team : {Team::player, Team::computer}) {
    currentTeam = team;
    const float rallyX = team == Team::player ? 1250.0f : 3800.0f;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
      const Unit u = makeUnit(UnitType::miner, {2050, 0}, {4700, -30.0f}, UnitState::mine);
      seedRandom(seed);
      const Vector2 expected = replayMinerSpread(u.target, rallyX);
      const auto afterDraws = rng;
      seedRandom(seed);
      const Unit got = setUnitState(u, UnitState::walk);
      ASSERT_EQ(got.target.x, expected.x) << "seed " << seed;
      ASSERT_EQ(got.target.y, expected.y) << "seed " << seed;
      ASSERT_EQ(rng, afterDraws);
      EXPECT_EQ(got.state, UnitState::walk);
      EXPECT_TRUE(got.hasTarget);
      EXPECT_EQ(got.targetIndex, 7u);
      // x grows only: a multiple of 80 plus 0 to 10 past the rally x.
      const float dx = got.target.x - rallyX;
      // dx modulo 80 must be at most 10. For example, dx = 166 is two steps plus a jitter of 6.
      const float rest = dx - 80.0f * std::floor(dx / 80.0f);
      EXPECT_TRUE(dx >= 0.0f && rest <= 10.0f) << dx;
      sawXRun |= dx >= 80.0f;
      // Measured from the old target y of -30: a multiple of 20 plus 0 to 15.
      const float dy = got.target.y + 30.0f;
      const float yRest = dy - 20.0f * std::floor(dy / 20.0f);
      EXPECT_TRUE(yRest >= 0.0f && yRest <= 15.0f) << dy;
    }
  }
  EXPECT_TRUE(sawXRun);
}

TEST_F(UnitStates, ValuesOutsideTheirEnumerationsStopTheProgram) {
  currentCommand = TeamCommand::defend;
  const Unit u = makeUnit(UnitType::melee, {600, 0}, {600, 0});
  // EXPECT_DEATH runs each statement in a child process and matches the message against its
  // stderr.
  EXPECT_DEATH(setUnitState(u, static_cast<UnitState>(4)), "switch on corrupt value");
  EXPECT_DEATH(setUnitState(makeUnit(static_cast<UnitType>(9), {600, 0}, {600, 0}), UnitState::walk),
               "switch on corrupt value");
  // This write stays in the parent process after the earlier death checks.
  currentCommand = static_cast<TeamCommand>(3);
  EXPECT_DEATH(setUnitState(u, UnitState::walk), "switch on corrupt value");
}

TEST_F(UnitStates, ReachIsEightHundredPixelsShortOfTheEnemyFrontOrAnywherePastIt) {
  struct Case {
    Team team;
    std::uint32_t enemies;
    float front, x;
    bool inReach;
  };
  // The player is in reach when x is at least front minus 800, so 2200 is in and 2199 is out, with
  // no upper bound. The computer is mirrored: 1800 is in, 1801 is out. With zero enemies, nothing
  // is in reach.
  const Case cases[] = {
      {Team::player, 0, 3000.0f, 3500.0f, false},  // no enemy units: never in reach
      {Team::player, 1, 3000.0f, 2200.0f, true},       {Team::player, 1, 3000.0f, 2199.0f, false},
      {Team::player, 1, 3000.0f, 3000.0f, true},       {Team::player, 1, 3000.0f, 3500.0f, true},
      {Team::player, 1, 3000.0f, 9000.0f, true},       {Team::player, 1, 3000.0f, notANumber, false},
      {Team::computer, 0, 1000.0f, 500.0f, false},     {Team::computer, 2, 1000.0f, 1800.0f, true},
      {Team::computer, 2, 1000.0f, 1801.0f, false},    {Team::computer, 2, 1000.0f, 100.0f, true},
      {Team::computer, 2, 1000.0f, notANumber, false},
  };
  for (const Case& c : cases) {
    resetWorld();
    currentTeam = c.team;
    const Team enemy = otherTeam(c.team);
    unitCount[enemy] = c.enemies;
    frontX[enemy] = c.front;
    // The own front and count play no part.
    unitCount[c.team] = 0;
    // The own front is set to the tested x and the own count to zero to show neither matters.
    frontX[c.team] = c.x;
    EXPECT_EQ(enemyInReach({c.x, -1000.0f}), c.inReach) << ix(c.team) << " x " << c.x;
  }
}

TEST_F(UnitStates, FindTargetPicksTheNearestEnemyAndTheLowerIndexOnATie) {
  currentTeam = Team::player;
  placeEnemies(Team::computer, {{3400, 0}, {3100, 0}, {3000, 100}, {2900, 0}, {3000, -100}});
  frontX[Team::computer] = 2900.0f;
  const Unit u = makeUnit(UnitType::melee, {3000, 0}, {3000, 0});
  // From (3000, 0), index 0 is 400 away and indices 1 to 4 are each 100 away, so the lowest index
  // wins the tie.
  EXPECT_EQ(findTarget(u), std::optional<std::uint32_t>(1));  // 1 to 4 all 100 away
  // A strictly nearer one wins wherever it stands.
  units[Team::computer][4].position = {3000, 99.5f};
  EXPECT_EQ(findTarget(u), std::optional<std::uint32_t>(4));

  // The computer searches the player's list the same way.
  resetWorld();
  currentTeam = Team::computer;
  placeEnemies(Team::player, {{100, 0}, {1500, 0}, {1200, 0}});
  frontX[Team::player] = 1500.0f;
  // From 1300, the three enemies are 1200, 200 and 100 away, so index 2 wins. 1300 is also within
  // 800 of the 1500 front.
  EXPECT_EQ(findTarget(makeUnit(UnitType::ranged, {1300, 0}, {1300, 0})), std::optional<std::uint32_t>(2));
}

TEST_F(UnitStates, FindTargetOutOfReachGivesNoneEvenWithAnEnemyAtHand) {
  currentTeam = Team::player;
  placeEnemies(Team::computer, {{1010, 0}});
  frontX[Team::computer] = 4000.0f;  // the front line, not the enemy's position, decides reach
  // The player at 1000 is 3000 short of the 4000 front, so out of reach even though an enemy
  // stands 10 px away.
  EXPECT_EQ(findTarget(makeUnit(UnitType::melee, {1000, 0}, {1000, 0})), std::nullopt);
  unitCount[Team::computer] = 0;
  frontX[Team::computer] = 1010.0f;
  // With zero enemy units, nothing is in reach even with the front right beside the unit.
  EXPECT_EQ(findTarget(makeUnit(UnitType::melee, {1000, 0}, {1000, 0})), std::nullopt);
}

TEST_F(UnitStates, FindTargetSearchesFromNineThousandNineHundredNinetyNinePixels) {
  currentTeam = Team::player;
  // Nothing nearer than 9999 px (exactly 9999 is not nearer): the index is 0.
  placeEnemies(Team::computer, {{3000, 12000}, {3000, 9999}});
  frontX[Team::computer] = 3000.0f;
  // The distances 12000 and exactly 9999 are both no nearer than the starting 9999, so the
  // starting index 0 is returned rather than none.
  EXPECT_EQ(findTarget(makeUnit(UnitType::melee, {3000, 0}, {3000, 0})), std::optional<std::uint32_t>(0));
  units[Team::computer][1].position.y = 9998.0f;
  EXPECT_EQ(findTarget(makeUnit(UnitType::melee, {3000, 0}, {3000, 0})), std::optional<std::uint32_t>(1));
}

TEST_F(UnitStates, FindTargetSearchesTheEnemyCountAndStopsPastTheEndOfTheView) {
  currentTeam = Team::player;
  placeEnemies(Team::computer, {{3500, 0}, {3400, 0}, {3000, 0}});
  frontX[Team::computer] = 3000.0f;
  const Unit u = makeUnit(UnitType::melee, {3000, 0}, {3000, 0});
  unitCount[Team::computer] = 2;  // the entry past the count is not searched
  // Only indices 0 and 1 are searched, at 500 and 400 px, so 1 wins even though index 2 stands at
  // distance 0.
  EXPECT_EQ(findTarget(u), std::optional<std::uint32_t>(1));
  unitCount[Team::computer] = 4;  // a count past the view's end stops the program
  // Only three units were placed, so a count of 4 reads past the end of the enemy view.
  EXPECT_DEATH(findTarget(u), "index past the end");
}
