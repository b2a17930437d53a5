// One team's pass: its set-up, the front line, the order of units with deaths
// and graves, and the idle, walk, attack and mine steps with their draws.
#include <cmath>
#include <limits>

#include "combat_fixture.h"

namespace {
// Drives single calls of updateTeam on a hand-built world and reads the units back by team and
// index.
class TeamUpdateTest : public WorldTest {
 protected:
  // ASSERT_TRUE inside a void helper returns only from the helper. A failed pass is recorded, but
  // the calling test goes on.
  void pass(Team team) { ASSERT_TRUE(updateTeam(team)); }
  // at() throws on an index past the list, so a unit that was removed unexpectedly fails the test
  // instead of reading past the end.
  Unit& own(Team team, std::size_t i) { return units[team].at(i); }
  // Ids kept in hp, to follow units through sorts.
  std::vector<int> hpOrder(Team team) {
    std::vector<int> order;
    for (const Unit& u : units[team]) order.push_back(u.hp);
    return order;
  }
  // The hit points double as an id and, at 0, make the unit die in the pass.
  Unit unitWithHp(UnitType type, Vector2 position, UnitState state, std::uint16_t hp) {
    Unit unit = makeUnit(type, position, state);
    unit.hp = hp;
    return unit;
  }
};
}  // namespace

// The sort is traced here. Ids 1 to 4 at x 300, 100, 200 and 100 sort ascending to 2, 4, 3, 1,
// with 2 kept ahead of 4 at the equal x. Without units of its own the player's front stands at
// -200, and the computer's at 10000.
TEST_F(TeamUpdateTest, PassWithoutOwnUnitsStillSetsUpAndSortsTheOtherList) {
  for (auto [x, id] : {std::pair{300.0f, 1}, {100.0f, 2}, {200.0f, 3}, {100.0f, 4}}) {
    addUnit(Team::computer, unitWithHp(UnitType::melee, {x, 0}, UnitState::walk, static_cast<std::uint16_t>(id)));
  }
  command[Team::player] = TeamCommand::attack;
  pass(Team::player);
  EXPECT_EQ(hpOrder(Team::computer), (std::vector<int>{2, 4, 3, 1}));  // front-most (smallest x) first, stable
  // The enemy view points into the computer's own list storage; it is not a copy.
  EXPECT_EQ(enemyUnits.data(), units[Team::computer].data());
  EXPECT_EQ(enemyUnits.size(), 4u);
  EXPECT_EQ(enemyCount, 4u);
  EXPECT_EQ(currentTeam, Team::player);
  EXPECT_EQ(currentCommand, TeamCommand::attack);
  EXPECT_EQ(frontX[Team::player], -200.0f);
  EXPECT_EQ(units[Team::computer][0].position.x, 100.0f);  // the other team's units are not updated

  freshWorld();
  for (auto [x, id] : {std::pair{300.0f, 1}, {100.0f, 2}, {300.0f, 3}, {400.0f, 4}}) {
    addUnit(Team::player, unitWithHp(UnitType::melee, {x, 0}, UnitState::walk, static_cast<std::uint16_t>(id)));
  }
  pass(Team::computer);
  // Descending: x 400, 300, 300, 100 give ids 4, 1, 3, 2, with 1 kept ahead of 3.
  EXPECT_EQ(hpOrder(Team::player), (std::vector<int>{4, 1, 3, 2}));  // largest x first, stable
  EXPECT_EQ(currentTeam, Team::computer);
  EXPECT_EQ(currentCommand, TeamCommand::defend);
  EXPECT_EQ(frontX[Team::computer], 10000.0f);
}

// Both keys are strict: equal x gives false. Any NaN gives false in both directions, so a NaN unit
// is never ordered before another.
TEST(SortKeys, StrictAndFalseWithNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto at = [](float x) {
    Unit u{};
    u.position.x = x;
    return u;
  };
  EXPECT_TRUE(byXDescending(at(2), at(1)));
  EXPECT_FALSE(byXDescending(at(1), at(2)));
  EXPECT_FALSE(byXDescending(at(1), at(1)));
  EXPECT_TRUE(byXAscending(at(1), at(2)));
  EXPECT_FALSE(byXAscending(at(2), at(1)));
  EXPECT_FALSE(byXAscending(at(1), at(1)));
  for (auto key : {byXDescending, byXAscending}) {
    EXPECT_FALSE(key(at(nan), at(1)));
    EXPECT_FALSE(key(at(1), at(nan)));
  }
}

// The player's front is the largest x of its units and the computer's the smallest. Both are taken
// before the pass moves anyone, and the NaN miners take no part.
TEST_F(TeamUpdateTest, FrontLineComesFromThePositionsBeforeAnyUnitMoves) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Miners walking home to their mining spots; the one with a NaN x mines.
  addUnit(Team::player, makeUnit(UnitType::miner, {700, 0}, UnitState::walk));
  addUnit(Team::player, makeUnit(UnitType::miner, {900, 0}, UnitState::walk));
  addUnit(Team::player, makeUnit(UnitType::miner, {nan, 0}, UnitState::mine));
  addUnit(Team::computer, makeUnit(UnitType::miner, {4000, 0}, UnitState::walk));
  addUnit(Team::computer, makeUnit(UnitType::miner, {nan, 0}, UnitState::mine));
  frameDt = 1.0f / 120;
  pass(Team::player);
  pass(Team::computer);
  EXPECT_EQ(frontX[Team::player], 900.0f);
  EXPECT_LT(units[Team::player][1].position.x, 900.0f);
  EXPECT_EQ(frontX[Team::computer], 4000.0f);
  EXPECT_GT(units[Team::computer][0].position.x, 4000.0f);

  // Every player unit left of -200, every computer unit right of 10000.
  freshWorld();
  // Units standing behind the bounds still leave the front at -200 and 10000.
  command = {{TeamCommand::retreat, TeamCommand::retreat}};
  addUnit(Team::player, makeUnit(UnitType::miner, {-250, 0}, UnitState::walk));
  addUnit(Team::computer, makeUnit(UnitType::miner, {10200, 0}, UnitState::walk));
  pass(Team::player);
  pass(Team::computer);
  EXPECT_EQ(frontX[Team::player], -200.0f);
  EXPECT_EQ(frontX[Team::computer], 10000.0f);
}

// Dead units sit at y 0 and live ones at y 1000. In the first pass unit 0 gains 0.25, the first
// dead unit is removed, and the units behind it are not reached that frame. The second pass
// removes the next dead unit, and only the third reaches the last miner.
TEST_F(TeamUpdateTest, OneDeathAPassAndTheUnitsBehindItWait) {
  // Mining miners: each pass adds the time step to the timer of every unit it reaches.
  for (std::uint16_t hp : {100, 0, 0, 100})
    addUnit(Team::player, unitWithHp(UnitType::miner, {300, 10.0f * hp}, UnitState::mine, hp));
  frameDt = 0.25f;
  pass(Team::player);
  ASSERT_EQ(units[Team::player].size(), 3u);
  EXPECT_EQ(unitCount[Team::player], 3u);
  EXPECT_EQ(typeCount[Team::player][ix(UnitType::miner)], 3u);
  EXPECT_EQ(own(Team::player, 0).timer, 0.25f);
  EXPECT_EQ(own(Team::player, 1).timer, 0.0f);  // the second dead unit, behind the first
  EXPECT_EQ(own(Team::player, 2).timer, 0.0f);
  ASSERT_EQ(graves.size(), 1u);

  pass(Team::player);
  ASSERT_EQ(units[Team::player].size(), 2u);
  EXPECT_EQ(own(Team::player, 0).timer, 0.5f);
  EXPECT_EQ(own(Team::player, 1).timer, 0.0f);
  EXPECT_EQ(graves.size(), 2u);

  pass(Team::player);
  EXPECT_EQ(own(Team::player, 1).timer, 0.25f);
  EXPECT_EQ(unitCount[Team::player], 2u);
  EXPECT_EQ(graves.size(), 2u);
}

// The expected x adds the miner's walking step at this time step, so the unit moves once before it
// is removed and the grave keeps that spot.
TEST_F(TeamUpdateTest, GraveLiesWhereTheDeadUnitEndedItsLastStep) {
  addUnit(Team::computer, unitWithHp(UnitType::miner, {4000, 30}, UnitState::walk, 0));
  addUnit(Team::computer, makeUnit(UnitType::ranged, {4100, 0}, UnitState::idle));
  frameDt = 0.5f;
  pass(Team::computer);
  ASSERT_EQ(graves.size(), 1u);
  EXPECT_NEAR(graves[0].x, 4000.0f + statsOf(UnitType::miner).speed * (1 - 0.5f * 0.9999f), 1e-3f);
  EXPECT_EQ(graves[0].y, 30.0f);
  EXPECT_EQ(unitCount[Team::computer], 1u);
  EXPECT_EQ(typeCount[Team::computer][ix(UnitType::miner)], 0u);
  EXPECT_EQ(typeCount[Team::computer][ix(UnitType::ranged)], 1u);
  EXPECT_EQ(units[Team::computer][0].type, UnitType::ranged);
}

// The dying melee unit still deals its 40 to the enemy 200 px away (300 to 260) before it and its
// type count are gone.
TEST_F(TeamUpdateTest, AUnitAtZeroHitPointsStrikesOnceBeforeItIsRemoved) {
  Unit dying = unitWithHp(UnitType::melee, {1000, 0}, UnitState::attack, 0);
  dying.strikeDone = false;
  addUnit(Team::player, dying);
  addUnit(Team::computer, makeUnit(UnitType::melee, {1200, 0}, UnitState::attack));
  pass(Team::player);
  EXPECT_EQ(units[Team::computer][0].hp, 260);
  EXPECT_TRUE(units[Team::player].empty());
  EXPECT_EQ(typeCount[Team::player][ix(UnitType::melee)], 0u);
  EXPECT_EQ(graves.size(), 1u);
}

// Under each command the unit strikes only while strikeDone is clear. The first pass deals
// nothing, the second deals 40 and sets the flag again, and the third deals nothing more.
TEST_F(TeamUpdateTest, AttackStrikesOnlyWhileTheFlagIsClearUnderEveryCommand) {
  for (TeamCommand order : {TeamCommand::retreat, TeamCommand::defend, TeamCommand::attack}) {
    freshWorld();
    command[Team::player] = order;
    addUnit(Team::player, makeUnit(UnitType::melee, {1000, 0}, UnitState::attack));
    addUnit(Team::computer, makeUnit(UnitType::melee, {1200, 0}, UnitState::attack));
    own(Team::player, 0).strikeDone = true;
    pass(Team::player);
    EXPECT_EQ(units[Team::computer][0].hp, 300);
    own(Team::player, 0).strikeDone = false;  // as the animation tick leaves it
    pass(Team::player);
    EXPECT_EQ(units[Team::computer][0].hp, 260);
    EXPECT_TRUE(own(Team::player, 0).strikeDone);
    pass(Team::player);
    EXPECT_EQ(units[Team::computer][0].hp, 260);
    EXPECT_EQ(own(Team::player, 0).state, UnitState::attack);
  }
}

// With the strike already done, 99.9 px keeps the unit in place, while 100 px moves it by exactly
// its speed at a time step of 0.
TEST_F(TeamUpdateTest, UnitInAttackMovesOnlyWhileItsTargetIs100PxOrMoreAway) {
  for (auto [distance, moves] : {std::pair{99.9f, false}, {100.0f, true}}) {
    freshWorld();
    Unit striker = makeUnit(UnitType::melee, {1000, 0}, UnitState::attack);
    striker.strikeDone = true;
    striker.target = {1000 + distance, 0};
    addUnit(Team::player, striker);
    addUnit(Team::computer, makeUnit(UnitType::melee, {1200, 0}, UnitState::attack));
    frameDt = 0.0f;
    pass(Team::player);
    EXPECT_EQ(own(Team::player, 0).position.x, moves ? 1000 + statsOf(UnitType::melee).speed : 1000.0f) << distance;
  }
}

// The base points are (4750, 50) and (100, 50). A ranged strike takes 70 and a melee strike 40.
// 300 px still hits and 300.5 does not, and 50 hit points stop at 0 rather than wrapping. A dead
// enemy unit still in the list keeps the base from being hit.
TEST_F(TeamUpdateTest, StrikeHitsTheEnemyBaseWithin300PxOnlyWhileTheEnemyHasNoUnits) {
  struct Case {
    Team team;
    UnitType type;
    Vector2 position;
    bool enemyPresent;
    std::uint32_t hpBefore, hpAfter;
  };
  const Case cases[] = {
      {Team::player, UnitType::ranged, {4450, 50}, false, 3000, 2930},  // exactly 300 from (4750, 50)
      {Team::player, UnitType::ranged, {4449.5f, 50}, false, 3000, 3000},
      {Team::player, UnitType::ranged, {4750, 50}, false, 50, 0},
      {Team::player, UnitType::ranged, {4550, 50}, true, 3000, 3000},    // an enemy unit at 0 hp shields it
      {Team::computer, UnitType::ranged, {400, 50}, false, 3000, 2930},  // exactly 300 from (100, 50)
      {Team::player, UnitType::melee, {4700, 0}, false, 3000, 2960},     // the strike itself sends it to walk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position.x << " " << c.enemyPresent);
    freshWorld();
    const Team other = otherTeam(c.team);
    baseHp[other] = c.hpBefore;
    Unit striker = makeUnit(c.type, c.position, UnitState::attack);
    striker.strikeDone = true;  // as entering attack leaves it
    addUnit(c.team, striker);
    if (c.enemyPresent) addUnit(other, unitWithHp(UnitType::melee, {2000, 0}, UnitState::attack, 0));
    pass(c.team);
    EXPECT_EQ(baseHp[other], c.hpBefore);
    own(c.team, 0).strikeDone = false;
    pass(c.team);
    EXPECT_EQ(baseHp[other], c.hpAfter);
    EXPECT_EQ(baseHp[c.team], 3000u);
    if (c.type == UnitType::melee) EXPECT_EQ(own(c.team, 0).state, UnitState::walk);
  }
}

// 12 s at 0.25 s a frame is frame 48. The 14.5 s that follow are 58 frames, giving 106 and 164. At
// 1 s a frame the payouts fall on 12, 27 and 42.
TEST_F(TeamUpdateTest, MinerIsPaidAfter12SecondsThenEvery14AndAHalf) {
  // The first payout after 12 s of mining; then a hold of just over 5 s in which
  // the timer runs twice as fast, and 12 s more. At 1.0 s a frame the hold ends
  // when it finds the timer at 7 (at 5 it goes on).
  const std::pair<float, std::vector<int>> cases[] = {{0.25f, {48, 106, 164}}, {1.0f, {12, 27, 42}}};
  for (const auto& [dt, paidInFrames] : cases) {
    freshWorld();
    addUnit(Team::player, makeUnit(UnitType::miner, {275, 0}, UnitState::mine));
    addUnit(Team::computer, makeUnit(UnitType::miner, {4625, 0}, UnitState::mine));
    frameDt = dt;
    std::vector<int> playerPaid, computerPaid;
    // Five frames past the last payout show that no further payout follows.
    for (int frame = 1; frame <= paidInFrames.back() + 5; ++frame) {
      const std::uint32_t player = gold[Team::player], computer = gold[Team::computer];
      pass(Team::player);
      pass(Team::computer);
      if (gold[Team::player] != player) playerPaid.push_back(frame);
      if (gold[Team::computer] != computer) computerPaid.push_back(frame);
    }
    EXPECT_EQ(playerPaid, paidInFrames) << dt;
    EXPECT_EQ(computerPaid, paidInFrames) << dt;
    // Each team gains three payouts of 150 on its starting gold of 750 or 1000.
    EXPECT_EQ(gold[Team::player], 750u + 3 * 150);
    EXPECT_EQ(gold[Team::computer], 1000u + 3 * 150);
    EXPECT_EQ(own(Team::player, 0).position.x, 275.0f);  // it stands while it mines
  }
}

// 11.875 plus the step of 0.125 reaches 12, so the payout of 150 (750 to 900) lands in the same
// pass that turns the miner to walk.
TEST_F(TeamUpdateTest, MinerOrderedToRetreatFinishesThisFramesMiningFirst) {
  Unit miner = makeUnit(UnitType::miner, {275, 0}, UnitState::mine);
  miner.timer = 11.875f;
  addUnit(Team::player, miner);
  command[Team::player] = TeamCommand::retreat;
  frameDt = 0.125f;
  pass(Team::player);
  EXPECT_EQ(gold[Team::player], 900u);
  EXPECT_EQ(own(Team::player, 0).state, UnitState::walk);
  EXPECT_TRUE(own(Team::player, 0).paidOut);
  EXPECT_EQ(own(Team::player, 0).timer, 0.0f);
}

// 150 on top of the largest value less 100 would wrap; the gold stops at the largest value
// instead.
TEST_F(TeamUpdateTest, PayoutStopsAtTheLargestGoldInsteadOfWrappingAround) {
  Unit miner = makeUnit(UnitType::miner, {275, 0}, UnitState::mine);
  miner.timer = 12.0f;
  addUnit(Team::player, miner);
  gold[Team::player] = std::numeric_limits<std::uint32_t>::max() - 100;
  pass(Team::player);
  EXPECT_EQ(gold[Team::player], std::numeric_limits<std::uint32_t>::max());
  EXPECT_TRUE(own(Team::player, 0).paidOut);
}

TEST_F(TeamUpdateTest, WalkingMinerStartsMiningWithin25PxOfItsSpot) {
  struct Case {
    Team team;
    float x;
    UnitState after;
  };
  // The cases put the edges at 275 and 325 for the player and at 4575 for the computer. The walk
  // target is 312 or 4600 regardless of where the miner stands.
  const Case cases[] = {{Team::player, 325, UnitState::mine},
                        {Team::player, 325.5f, UnitState::walk},
                        {Team::player, 275, UnitState::mine},
                        {Team::computer, 4575, UnitState::mine},
                        {Team::computer, 4574.5f, UnitState::walk}};
  for (const Case& c : cases) {
    freshWorld();
    addUnit(c.team, makeUnit(UnitType::miner, {c.x, 40}, UnitState::walk));
    frameDt = 0.0f;
    pass(c.team);
    EXPECT_EQ(own(c.team, 0).state, c.after) << c.x;
    // It takes the pass's step toward the spot either way.
    EXPECT_EQ(own(c.team, 0).target.x, c.team == Team::player ? 312.0f : 4600.0f) << c.x;
    EXPECT_NE(own(c.team, 0).position.x, c.x) << c.x;
    EXPECT_EQ(own(c.team, 0).position.y, 40.0f);
  }
}

// The unit is idle and stays where it is. Only the state changes with the command.
TEST_F(TeamUpdateTest, IdleMinerMinesUnlessRetreatingAndIdleFightersWalkUnlessDefending) {
  struct Case {
    UnitType type;
    TeamCommand order;
    UnitState after;
  };
  const Case cases[] = {
      {UnitType::miner, TeamCommand::defend, UnitState::mine},
      {UnitType::miner, TeamCommand::attack, UnitState::mine},
      {UnitType::miner, TeamCommand::retreat, UnitState::walk},
      {UnitType::melee, TeamCommand::defend, UnitState::idle},
      {UnitType::melee, TeamCommand::attack, UnitState::walk},
      {UnitType::ranged, TeamCommand::retreat, UnitState::walk},
  };
  for (const Case& c : cases) {
    freshWorld();
    command[Team::player] = c.order;
    addUnit(Team::player, makeUnit(c.type, {1000, 0}, UnitState::idle));
    pass(Team::player);
    EXPECT_EQ(own(Team::player, 0).state, c.after) << ix(c.type) << " " << ix(c.order);
    EXPECT_EQ(own(Team::player, 0).position.x, 1000.0f);  // no movement in idle
  }
}

namespace {
// One player fighter at (1000, 0) and one computer melee unit `gap` px to its
// right, with the computer's front line close enough for the enemy to be in reach.
class SwitchDrawTest : public TeamUpdateTest {
 protected:
  // The computer's front sits at the enemy when it is within 800 px, and 800 px ahead of the
  // fighter otherwise. With a gap of 1500 the front is at 1800 and the enemy at 2500.
  void place(UnitType type, UnitState state, float gap) {
    addUnit(Team::player, makeUnit(type, {1000, 0}, state));
    addUnit(Team::computer, makeUnit(UnitType::melee, {1000 + gap, 0}, UnitState::walk));
    frontX[Team::computer] = 1000 + std::min(gap, 800.0f);
  }
};
}  // namespace

// A draw of exactly 0.506 turns the idle fighter to attack, and the float just below keeps it
// idle. This holds under both defend and retreat. Either way the enemy at index 0 becomes its
// target.
TEST_F(SwitchDrawTest, IdleFighterAttacksOnADrawOf0506WithinItsRange) {
  struct Case {
    UnitType type;
    float gap;
    float draw;
    UnitState after;
  };
  const Case cases[] = {
      {UnitType::melee, 213, 0.506f, UnitState::attack},
      {UnitType::melee, 213, justBelow(0.506f), UnitState::idle},
      {UnitType::ranged, 1500, 0.506f, UnitState::attack},
  };
  for (const Case& c : cases) {
    for (TeamCommand order : {TeamCommand::defend, TeamCommand::retreat}) {
      freshWorld();
      command[Team::player] = order;
      place(c.type, UnitState::idle, c.gap);
      nextDrawIs(c.draw);
      pass(Team::player);
      const Unit& unit = own(Team::player, 0);
      EXPECT_EQ(unit.state, c.after) << c.gap << " " << c.draw;
      EXPECT_TRUE(unit.hasTarget);
      EXPECT_EQ(unit.targetIndex, 0u);
      EXPECT_EQ(unit.target.x, 1000.0f);  // the walk target is left alone
      EXPECT_EQ(unit.strikeDone, c.after == UnitState::attack);
    }
  }
  // Just out of range: no draw at all.
  freshWorld();
  // At 213.5 px the melee unit is out of reach, so the generator is not drawn from at all.
  place(UnitType::melee, UnitState::idle, 213.5f);
  const auto before = rng;
  pass(Team::player);
  EXPECT_EQ(rng, before);
  EXPECT_EQ(own(Team::player, 0).state, UnitState::idle);
}

// At 200 px a draw of 0.706 stops the unit where it stands in attack. Just below, it keeps walking
// toward the enemy at 1200 and moves by its speed at a time step of 0.
TEST_F(SwitchDrawTest, WalkingFighterChasesItsTargetAndAttacksOnADrawOf0706) {
  const std::pair<float, UnitState> cases[] = {{0.706f, UnitState::attack}, {justBelow(0.706f), UnitState::walk}};
  for (auto [draw, after] : cases) {
    freshWorld();
    place(UnitType::melee, UnitState::walk, 200);
    frameDt = 0.0f;
    nextDrawIs(draw);
    pass(Team::player);
    const Unit& unit = own(Team::player, 0);
    EXPECT_EQ(unit.state, after) << draw;
    if (after == UnitState::attack) {
      EXPECT_EQ(unit.target.x, 1000.0f);  // stops where it stands
      EXPECT_EQ(unit.position.x, 1000.0f);
    } else {
      EXPECT_EQ(unit.target.x, 1200.0f);  // heads for the enemy
      EXPECT_EQ(unit.position.x, 1000.0f + unit.speed);
    }
  }
  // Out of range: no draw, but it still heads for the enemy.
  freshWorld();
  place(UnitType::melee, UnitState::walk, 500);
  const auto before = rng;
  pass(Team::player);
  EXPECT_EQ(rng, before);
  EXPECT_EQ(own(Team::player, 0).target.x, 1500.0f);
}

// In reach under retreat, the generator is not drawn from and the retreat target (700, -30) stays,
// so the unit moves left, away from the enemy.
TEST_F(SwitchDrawTest, UnderRetreatAWalkingFighterInReachKeepsItsTarget) {
  command[Team::player] = TeamCommand::retreat;
  place(UnitType::melee, UnitState::walk, 100);
  own(Team::player, 0).target = {700, -30};
  frameDt = 0.0f;
  const auto before = rng;
  pass(Team::player);
  const Unit& unit = own(Team::player, 0);
  EXPECT_EQ(rng, before);
  EXPECT_EQ(unit.state, UnitState::walk);
  EXPECT_EQ(unit.target.x, 700.0f);
  EXPECT_EQ(unit.target.y, -30.0f);
  EXPECT_TRUE(unit.hasTarget);
  EXPECT_LT(unit.position.x, 1000.0f);
}

// The retreat target lies 50 px toward the team's own side, held within -300 and 5300. The miner
// at -270 gets -300, the one at 5280 gets 5300, and the target keeps the unit's y.
TEST_F(TeamUpdateTest, RetreatTargetsStopAtTheFieldEdges) {
  struct Case {
    Team team;
    UnitType type;
    float x, targetX;
  };
  const Case cases[] = {
      {Team::player, UnitType::melee, 1000, 950},    {Team::player, UnitType::miner, -270, -300},
      {Team::player, UnitType::ranged, -300, -300},  {Team::computer, UnitType::melee, 4000, 4050},
      {Team::computer, UnitType::miner, 5280, 5300},
  };
  for (const Case& c : cases) {
    freshWorld();
    command[c.team] = TeamCommand::retreat;
    addUnit(c.team, makeUnit(c.type, {c.x, 20}, UnitState::walk));
    pass(c.team);
    EXPECT_EQ(own(c.team, 0).target.x, c.targetX) << c.x;
    EXPECT_EQ(own(c.team, 0).target.y, 20.0f) << c.x;
  }
}

TEST_F(TeamUpdateTest, UnderDefendAFighterGoesIdleWithin15PxOfItsRallyLine) {
  struct Case {
    Team team;
    UnitType type;
    float x;
    UnitState after;
  };
  // The three ranged cases put the player's ranged line at 1050: 1035 and 1065 go idle and 1066
  // walks.
  const Case cases[] = {
      {Team::player, UnitType::ranged, 1065, UnitState::idle},
      {Team::player, UnitType::ranged, 1035, UnitState::idle},
      {Team::player, UnitType::ranged, 1066, UnitState::walk},
      {Team::player, UnitType::melee, 1235, UnitState::idle},
      {Team::player, UnitType::melee, 1065, UnitState::walk},
      {Team::computer, UnitType::ranged, 4240, UnitState::idle},
      {Team::computer, UnitType::melee, 3815, UnitState::idle},
      {Team::computer, UnitType::melee, 3816, UnitState::walk},
  };
  for (const Case& c : cases) {
    freshWorld();
    Unit unit = makeUnit(c.type, {c.x, 0}, UnitState::walk);
    unit.target = {c.x + 1000, 0};  // a new walk target differs from it
    addUnit(c.team, unit);
    pass(c.team);
    EXPECT_EQ(own(c.team, 0).state, c.after) << c.x;
    if (c.after == UnitState::walk) EXPECT_NE(own(c.team, 0).target.x, c.x + 1000) << c.x;
  }
}

// The player's target moves 50 px further each frame (3050, 3100, 3150) and takes the unit's own
// y. The computer's goes from 400 to 350 and then stays at 312.
TEST_F(TeamUpdateTest, UnderAttackTheTargetRunsAheadBy50PxEveryFrame) {
  // Enemies stand, but far out of reach.
  command = {{TeamCommand::attack, TeamCommand::attack}};
  Unit runner = makeUnit(UnitType::melee, {1000, 0}, UnitState::walk);
  runner.target = {3000, 60};
  addUnit(Team::player, runner);
  Unit computerRunner = makeUnit(UnitType::melee, {3000, 10}, UnitState::walk);
  computerRunner.target = {400, 0};
  addUnit(Team::computer, computerRunner);
  frontX = {{1000, 3000}};  // the two sides 2000 px apart
  frameDt = 1.0f / 120;
  const std::array<float, 3> playerTargets{3050, 3100, 3150}, computerTargets{350, 312, 312};
  for (std::size_t frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(updateTeam(Team::player));
    ASSERT_TRUE(updateTeam(Team::computer));
    EXPECT_EQ(own(Team::player, 0).target.x, playerTargets[frame]);
    EXPECT_EQ(own(Team::player, 0).target.y, 0.0f);  // the unit's own y
    EXPECT_EQ(own(Team::computer, 0).target.x, computerTargets[frame]);
    EXPECT_EQ(own(Team::computer, 0).state, UnitState::walk);
  }
}

TEST_F(TeamUpdateTest, UnderAttackPastTheEnemyRallyLineTheBaseBecomesTheTarget) {
  struct Case {
    Team team;
    UnitType type;
    float x;
    float draw;
    UnitState after;
    Vector2 target;
  };
  // 3800 is not past the player's rally line, and 3800.5 is. From there the base point lies 949.5
  // px away. A draw of 0.706 makes the unit attack on the spot, and just below that it walks at
  // (4750, 50).
  const Case cases[] = {
      // Not past the rally line: the target keeps running ahead.
      {Team::player, UnitType::ranged, 3800, 0.9f, UnitState::walk, {3850, 50}},
      // Past it: the base point, 950 px away, lies within a ranged unit's range.
      {Team::player, UnitType::ranged, 3800.5f, 0.706f, UnitState::attack, {3800.5f, 50}},
      {Team::player, UnitType::ranged, 3800.5f, justBelow(0.706f), UnitState::walk, {4750, 50}},
      // Out of a melee unit's range: no switch.
      {Team::player, UnitType::melee, 3800.5f, 0.9f, UnitState::walk, {4750, 50}},
      {Team::computer, UnitType::ranged, 1249.5f, 0.706f, UnitState::attack, {1249.5f, 50}},
      {Team::computer, UnitType::ranged, 1250, 0.9f, UnitState::walk, {1200, 50}},
  };
  for (const Case& c : cases) {
    freshWorld();
    command[c.team] = TeamCommand::attack;
    Unit unit = makeUnit(c.type, {c.x, 50}, UnitState::walk);
    addUnit(c.team, unit);
    frameDt = 1.0f;  // barely moves
    nextDrawIs(c.draw);
    pass(c.team);
    const Unit& after = own(c.team, 0);
    EXPECT_EQ(after.state, c.after) << c.x << " " << c.draw;
    EXPECT_EQ(after.target.x, c.target.x) << c.x << " " << c.draw;
    EXPECT_EQ(after.target.y, c.target.y) << c.x << " " << c.draw;
  }
}

// Each error ends the pass and comes back with its code: a command index of 7 leaves the walking
// fighter without a target, and a time step of 1.5 is refused by the movement.
TEST_F(TeamUpdateTest, ErrorsEndThePassAndComeBackUnchanged) {
  // A command outside the three: a fighter in walk without a target.
  command[Team::player] = static_cast<TeamCommand>(7);
  addUnit(Team::player, makeUnit(UnitType::melee, {1000, 0}, UnitState::walk));
  auto refused = updateTeam(Team::player);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, ErrorCode::COMMANDSTATE_OOB);

  // A time step above 1.0 reaching the movement.
  freshWorld();
  addUnit(Team::player, makeUnit(UnitType::miner, {1000, 0}, UnitState::walk));
  addUnit(Team::player, makeUnit(UnitType::miner, {2000, 0}, UnitState::mine));
  frameDt = 1.5f;
  auto failed = updateTeam(Team::player);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().code, ErrorCode::timedelta_move_OOB);
  // The walking miner comes first, so the failure stops the pass before the mining miner's timer
  // is touched.
  EXPECT_EQ(own(Team::player, 1).timer, 0.0f);  // nothing more of the pass ran
}

// A spare unit in walk keeps its position and target, and the generator is not drawn from.
TEST_F(TeamUpdateTest, SpareUnitInWalkDoesNothing) {
  Unit spare = makeUnit(UnitType::spare, {1000, 0}, UnitState::walk);
  spare.target = {2000, 0};
  addUnit(Team::player, spare);
  const auto before = rng;
  pass(Team::player);
  EXPECT_EQ(own(Team::player, 0).position.x, 1000.0f);
  EXPECT_EQ(own(Team::player, 0).target.x, 2000.0f);
  EXPECT_EQ(rng, before);
}
