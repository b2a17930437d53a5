// Shots: the damped flight toward the aim point, the nearest search with its
// hit distance, the walk back through the list, base hits and removal.
#include "combat_fixture.h"

namespace {
class ProjectileTest : public WorldTest {
 protected:
  void fire(Team team, Vector2 position, Vector2 aim) {
    projectiles.push_back(Projectile{aim, position, 4.0f, team});
    ++projectileCount;
  }
  // A player shot standing still on its own aim point.
  void playerShotAt(Vector2 position) { fire(Team::player, position, position); }
  void expectShots(std::size_t n) {
    EXPECT_EQ(projectiles.size(), n);
    EXPECT_EQ(projectileCount, n);
  }
};
}  // namespace

TEST_F(ProjectileTest, FlightIsOneDampedStepTowardTheAim) {
  struct Case {
    float dt;
    Vector2 from, aim, to;
  };
  const Case cases[] = {
      {0.0f, {0, 0}, {100, 0}, {4, 0}},                // the full speed
      {0.0f, {0, 0}, {300, 400}, {2.4f, 3.2f}},        // straight toward the aim
      {0.5f, {0, 0}, {100, 0}, {2.0002f, 0}},          // 4 x (1 - 0.49995)
      {1.0f, {0, 0}, {100, 0}, {0.0004f, 0}},          // the largest step barely moves
      {0.5f, {0, 0}, {2, 0}, {1.0001f, 0}},            // within reach: that share of the gap
      {1.0f / 120, {0, 0}, {0, -100}, {0, -3.9667f}},  // 120 frames a second
      {0.5f, {50, 50}, {50, 50}, {50, 50}},            // on its aim: stays exactly there
  };
  for (const Case& c : cases) {
    resetWorld();
    frameDt = c.dt;
    fire(Team::player, c.from, c.aim);
    updateProjectiles();
    ASSERT_EQ(projectiles.size(), 1u);
    EXPECT_NEAR(projectiles[0].position.x, c.to.x, 1e-4f) << c.dt;
    EXPECT_NEAR(projectiles[0].position.y, c.to.y, 1e-4f) << c.dt;
    EXPECT_EQ(projectiles[0].aim.x, c.aim.x);
  }
  resetWorld();
  fire(Team::computer, {50, 50}, {50, 50});
  frameDt = 0.5f;
  updateProjectiles();
  EXPECT_EQ(projectiles[0].position.x, 50.0f);
  EXPECT_EQ(projectiles[0].position.y, 50.0f);
}

TEST_F(ProjectileTest, ShotsMoveFirstAndAreThenTestedInTheSameCall) {
  addUnit(Team::computer, makeUnit(UnitType::melee, {1000, 0}));
  fire(Team::player, {1000, 43.9f}, {1000, 0});  // 4 px closer it lies 39.9 from the unit
  frameDt = 0.0f;
  updateProjectiles();
  expectShots(0);
  EXPECT_EQ(units[Team::computer][0].hp, 230);
}

TEST_F(ProjectileTest, HitDistanceAndRectangleEdges) {
  // One computer unit at (1000, 0): its hit rectangle is {1000, 80, 200, 120}.
  struct Case {
    Vector2 shot;
    bool hit;
  };
  const Case cases[] = {
      {{1000, 39.9f}, true},   // by distance, the rectangles apart
      {{1000, 40}, false},     // exactly 40, and the bottom edge on the top edge
      {{1000, 40.5f}, true},   // rectangles overlap
      {{1100, 40}, false},     // bottom edge on the top edge, far from the corner
      {{1100, 40.5f}, true},   //
      {{1200, 100}, false},    // left edge on the right edge
      {{1199.5f, 100}, true},  //
      {{928, 100}, false},     // right edge on the left edge
      {{928.5f, 100}, true},   //
      {{1000, 200}, false},    // top edge on the bottom edge
      {{1000, 199.5f}, true},  //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shot.x << ", " << c.shot.y);
    resetWorld();
    addUnit(Team::computer, makeUnit(UnitType::melee, {1000, 0}));
    playerShotAt(c.shot);
    resolveProjectileHits();
    EXPECT_EQ(units[Team::computer][0].hp, c.hit ? 230 : 300);
    expectShots(c.hit ? 0 : 1);
  }
}

TEST_F(ProjectileTest, FirstUnitWithinHitDistanceWinsOverANearerOneAfterIt) {
  addUnit(Team::computer, makeUnit(UnitType::melee, {1000, 39}));
  addUnit(Team::computer, makeUnit(UnitType::melee, {1000, 1}));
  playerShotAt({1000, 0});
  resolveProjectileHits();
  EXPECT_EQ(units[Team::computer][0].hp, 230);
  EXPECT_EQ(units[Team::computer][1].hp, 300);
}

TEST_F(ProjectileTest, RectangleWalkRunsFromTheNearestUnitBackToTheFirst) {
  // The shot {1000, 200, 72, 40}. `overlapBefore` and `overlapAfter` overlap it;
  // `nearest` lies 50 away and does not.
  const Unit overlapBefore = makeUnit(UnitType::melee, {850, 100});
  const Unit nearest = makeUnit(UnitType::melee, {1000, 250});
  const Unit overlapAfter = makeUnit(UnitType::melee, {1060, 100});

  for (const Unit& u : {overlapBefore, nearest, overlapAfter}) addUnit(Team::computer, u);
  playerShotAt({1000, 200});
  resolveProjectileHits();
  EXPECT_EQ(units[Team::computer][0].hp, 230);  // tested after the nearest
  EXPECT_EQ(units[Team::computer][1].hp, 300);
  EXPECT_EQ(units[Team::computer][2].hp, 300);  // after the nearest: never tested
  expectShots(0);

  resetWorld();
  for (const Unit& u : {nearest, overlapAfter}) addUnit(Team::computer, u);
  playerShotAt({1000, 200});
  resolveProjectileHits();
  EXPECT_EQ(units[Team::computer][1].hp, 300);
  expectShots(1);  // a miss: the shot stays
}

TEST_F(ProjectileTest, OfTwoEquallyNearUnitsTheEarlierIsTheNearest) {
  // Both lie 100 from the shot at (1000, 200); only `overlapping` overlaps it.
  const Unit apart = makeUnit(UnitType::melee, {1000, 300});
  const Unit overlapping = makeUnit(UnitType::melee, {1000, 100});
  for (const Unit& u : {apart, overlapping}) addUnit(Team::computer, u);
  playerShotAt({1000, 200});
  resolveProjectileHits();
  expectShots(1);  // the walk starts at index 0 and ends there

  resetWorld();
  for (const Unit& u : {overlapping, apart}) addUnit(Team::computer, u);
  playerShotAt({1000, 200});
  resolveProjectileHits();
  expectShots(0);
  EXPECT_EQ(units[Team::computer][0].hp, 230);
}

TEST_F(ProjectileTest, DamageStopsAtZeroAndEveryShotOnAUnitCounts) {
  // (hit points, shots on the unit in one call, hit points after)
  const std::array<std::array<int, 3>, 6> cases{
      {{300, 1, 230}, {300, 2, 160}, {71, 1, 1}, {70, 1, 0}, {69, 1, 0}, {0, 3, 0}}};
  for (auto [hp, shots, after] : cases) {
    resetWorld();
    Unit unit = makeUnit(UnitType::melee, {1000, 0});
    unit.hp = static_cast<std::uint16_t>(hp);
    addUnit(Team::computer, unit);
    for (int s = 0; s < shots; ++s) playerShotAt({1000, 10});
    resolveProjectileHits();
    EXPECT_EQ(units[Team::computer][0].hp, after) << hp << " x" << shots;
    expectShots(0);
    EXPECT_EQ(unitCount[Team::computer], 1u);  // the dead stay for their own team's update
  }
}

TEST_F(ProjectileTest, BaseIsHitOnlyWithoutOpposingUnitsAndThroughItsRectangle) {
  struct Case {
    Team shooter;
    Vector2 shot;
    std::uint32_t hpBefore, hpAfter;
  };
  const Case cases[] = {
      {Team::player, {4800, 0}, 3000, 2930},      {Team::player, {4800, 0}, 71, 1},
      {Team::player, {4800, 0}, 70, 0},           {Team::player, {4800, 0}, 50, 0},
      {Team::player, {4678, 0}, 3000, 3000},       // right edge on the base's left edge
      {Team::player, {4678.5f, 0}, 3000, 2930},    //
      {Team::player, {4800, 650}, 3000, 3000},     // top edge on the base's bottom edge
      {Team::computer, {500, 0}, 3000, 3000},      // left edge on the player's base's right edge
      {Team::computer, {499.5f, -189.5f}, 70, 0},  // a corner reaching in
      {Team::computer, {4800, 0}, 3000, 3000},     // over its own base
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shot.x << ", " << c.shot.y);
    resetWorld();
    const Team target = otherTeam(c.shooter);
    baseHp[Team::player] = baseHp[Team::computer] = 3000;
    baseHp[target] = c.hpBefore;
    fire(c.shooter, c.shot, c.shot);
    resolveProjectileHits();
    EXPECT_EQ(baseHp[target], c.hpAfter);
    EXPECT_EQ(baseHp[c.shooter], 3000u);
    expectShots(c.hpAfter == c.hpBefore ? 1 : 0);
  }
}

TEST_F(ProjectileTest, AnyOpposingUnitShieldsTheBaseEvenAtZeroHitPoints) {
  Unit dead = makeUnit(UnitType::melee, {2000, 0});
  dead.hp = 0;
  addUnit(Team::computer, dead);
  playerShotAt({4800, 0});
  resolveProjectileHits();
  EXPECT_EQ(baseHp[Team::computer], 3000u);
  expectShots(1);
}

TEST_F(ProjectileTest, ShotsHurtOnlyTheOtherTeam) {
  addUnit(Team::player, makeUnit(UnitType::melee, {1000, 0}));
  addUnit(Team::computer, makeUnit(UnitType::melee, {3000, 0}));
  playerShotAt({1000, 0});                     // on a player unit
  fire(Team::computer, {3000, 0}, {3000, 0});  // on a computer unit
  resolveProjectileHits();
  EXPECT_EQ(units[Team::player][0].hp, 300);
  EXPECT_EQ(units[Team::computer][0].hp, 300);
  expectShots(2);
}

TEST_F(ProjectileTest, TheShotMovingUpIntoARemovedShotsPlaceIsExaminedInTheSameCall) {
  addUnit(Team::computer, makeUnit(UnitType::melee, {1000, 0}));
  playerShotAt({1000, 10});  // hit
  playerShotAt({1000, 20});  // hit, moves up to place 0
  playerShotAt({3000, 20});  // miss
  playerShotAt({1000, 30});  // hit, moves up to place 1
  playerShotAt({3100, 20});  // miss
  resolveProjectileHits();
  expectShots(2);
  EXPECT_EQ(projectiles[0].position.x, 3000.0f);
  EXPECT_EQ(projectiles[1].position.x, 3100.0f);
  EXPECT_EQ(units[Team::computer][0].hp, 300 - 3 * 70);
}
