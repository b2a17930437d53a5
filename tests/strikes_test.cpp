// The melee strike's side, band and damage against the enemy list, and the
// ranged strike's checks, aim, firing limit and new shot.
#include <memory_resource>

#include "combat_fixture.h"

namespace {
class MeleeStrikeTest : public WorldTest {
 protected:
  // A player melee unit in attack at (1000, 0), with the pass set up around the given enemies.
  Unit strikeAmong(std::initializer_list<Unit> enemies) {
    for (const Unit& enemy : enemies) addUnit(Team::computer, enemy);
    passFor(Team::player);
    return meleeStrike(makeUnit(UnitType::melee, {1000, 0}));
  }
  std::uint16_t hpOf(std::size_t i) { return units[Team::computer].at(i).hp; }
};
}  // namespace

TEST_F(MeleeStrikeTest, StrikeBandTouchingEdgesDoNotHit) {
  struct Case {
    Vector2 offset;  // enemy position less the striker's
    bool hit;
  };
  const Case cases[] = {
      {{299, 0}, true},  {{300, 0}, false},   // right side of the band
      {{-299, 0}, true}, {{-300, 0}, false},  // left side, the enemy alone makes it face left
      {{0, -49}, true},  {{0, -50}, false},   // straight above: same x faces right
      {{0, 99}, true},   {{0, 100}, false},   // straight below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
    freshWorld();
    const Unit striker = strikeAmong({makeUnit(UnitType::melee, {1000 + c.offset.x, c.offset.y})});
    EXPECT_EQ(hpOf(0), c.hit ? 260 : 300);
    EXPECT_EQ(striker.state, c.hit ? UnitState::attack : UnitState::walk);
  }
}

TEST_F(MeleeStrikeTest, DamageStopsAtZeroAndAHitOnZeroStillCounts) {
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {{300, 260}, {41, 1}, {40, 0}, {30, 0}, {0, 0}};
  for (auto [before, after] : cases) {
    freshWorld();
    Unit enemy = makeUnit(UnitType::melee, {1100, 0});
    enemy.hp = before;
    const Unit striker = strikeAmong({enemy});
    EXPECT_EQ(hpOf(0), after) << before;
    EXPECT_EQ(striker.state, UnitState::attack) << before;
  }
}

TEST_F(MeleeStrikeTest, EveryEnemyInTheBandLosesTheDamageOnce) {
  const Unit striker = strikeAmong({
      makeUnit(UnitType::melee, {1050, 0}),     // nearest, right: the strike goes right
      makeUnit(UnitType::miner, {950, 20}),     // slightly behind, reaching into the band
      makeUnit(UnitType::ranged, {1250, -40}),  // ahead and a little higher
      makeUnit(UnitType::melee, {2000, 0}),     // far away
      makeUnit(UnitType::melee, {1000, -200}),  // straight above, out of the band
  });
  EXPECT_EQ(hpOf(0), 260);
  EXPECT_EQ(hpOf(1), 110);
  EXPECT_EQ(hpOf(2), 60);
  EXPECT_EQ(hpOf(3), 300);
  EXPECT_EQ(hpOf(4), 300);
  EXPECT_EQ(striker.state, UnitState::attack);
  EXPECT_EQ(units[Team::computer].size(), 5u);
}

TEST_F(MeleeStrikeTest, NearestEnemyAtTheStrikersXTurnsTheStrikeRight) {
  // The nearest enemy stands straight above and is not hit; the one it sends the strike to is.
  const Unit striker = strikeAmong({makeUnit(UnitType::melee, {1000, -200}), makeUnit(UnitType::melee, {1250, 0})});
  EXPECT_EQ(hpOf(0), 300);
  EXPECT_EQ(hpOf(1), 260);
  EXPECT_EQ(striker.state, UnitState::attack);
}

TEST_F(MeleeStrikeTest, OfTwoEqualDistancesTheLowerIndexSetsTheSide) {
  strikeAmong({makeUnit(UnitType::melee, {850, 0}), makeUnit(UnitType::melee, {1150, 0})});
  EXPECT_EQ(hpOf(0), 260);  // faces left
  EXPECT_EQ(hpOf(1), 300);
  freshWorld();
  strikeAmong({makeUnit(UnitType::melee, {1150, 0}), makeUnit(UnitType::melee, {850, 0})});
  EXPECT_EQ(hpOf(0), 260);  // faces right
  EXPECT_EQ(hpOf(1), 300);
}

TEST_F(MeleeStrikeTest, WithoutEnemiesTheStrikerWalks) {
  const Unit striker = strikeAmong({});
  EXPECT_EQ(striker.state, UnitState::walk);
  EXPECT_TRUE(units[Team::computer].empty());
}

TEST_F(WorldTest, ComputerMeleeStrikeHitsThePlayersUnits) {
  addUnit(Team::player, makeUnit(UnitType::melee, {701, 30}));
  addUnit(Team::computer, makeUnit(UnitType::melee, {1300, 0}));  // its own team: never hit
  passFor(Team::computer);
  const Unit striker = meleeStrike(makeUnit(UnitType::melee, {1000, 0}));
  EXPECT_EQ(units[Team::player][0].hp, 260);
  EXPECT_EQ(units[Team::computer][0].hp, 300);
  EXPECT_EQ(striker.state, UnitState::attack);
}

namespace {
class RangedStrikeTest : public WorldTest {
 protected:
  Unit shooter(Vector2 position, std::optional<std::uint32_t> target) {
    Unit unit = makeUnit(UnitType::ranged, position);
    unit.hasTarget = target.has_value();
    unit.targetIndex = target.value_or(0);
    return unit;
  }
  void expectNoShot() {
    EXPECT_TRUE(projectiles.empty());
    EXPECT_EQ(projectileCount, 0u);
  }
};
}  // namespace

TEST_F(RangedStrikeTest, WithoutTargetWhileEnemiesStandItWaitsInAttack) {
  addUnit(Team::computer, makeUnit(UnitType::melee, {1500, 0}));
  passFor(Team::player);
  const auto before = rng;
  auto result = rangedStrike(shooter({1000, 0}, std::nullopt));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->state, UnitState::attack);
  EXPECT_FALSE(result->hasTarget);
  EXPECT_EQ(rng, before);  // no draw
  expectNoShot();
  EXPECT_EQ(projectiles.capacity(), 0u);  // nothing reserved
}

TEST_F(RangedStrikeTest, TargetIndexPastTheEnemyListWalksWithoutReserving) {
  // Two enemies and index 2; then no enemies at all and index 0.
  for (std::uint32_t enemies : {2u, 0u}) {
    freshWorld();
    for (std::uint32_t i = 0; i < enemies; ++i) addUnit(Team::computer, makeUnit(UnitType::melee, {1500, 0}));
    passFor(Team::player);
    auto result = rangedStrike(shooter({1000, 0}, enemies));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->state, UnitState::walk) << enemies;
    expectNoShot();
    EXPECT_EQ(projectiles.capacity(), 0u) << enemies;
  }
}

TEST_F(RangedStrikeTest, FiresAtWhicheverEnemyNowSitsAtItsIndex) {
  addUnit(Team::computer, makeUnit(UnitType::melee, {1500, 0}));
  addUnit(Team::computer, makeUnit(UnitType::melee, {1600, 50}));
  passFor(Team::player);
  nextDrawIs(0.5f);
  auto result = rangedStrike(shooter({1000, 10}, 1u));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->state, UnitState::attack);
  ASSERT_EQ(projectiles.size(), 1u);
  EXPECT_EQ(projectileCount, 1u);
  const Projectile& shot = projectiles.back();
  EXPECT_EQ(shot.aim.x, 1640.0f);  // 100 lower, 0.5 x 80 to the right
  EXPECT_EQ(shot.aim.y, 150.0f);
  EXPECT_EQ(shot.position.x, 1000.0f);
  EXPECT_EQ(shot.position.y, 10.0f);
  EXPECT_EQ(shot.speed, 4.0f);
  EXPECT_EQ(shot.team, Team::player);
}

TEST_F(RangedStrikeTest, WithoutEnemyUnitsItFiresAtTheEnemyBase) {
  struct Case {
    Team team;
    Vector2 position;
    Vector2 aim;
  };
  const Case cases[] = {{Team::player, {4000, 0}, {4750 + 20, 150}}, {Team::computer, {800, 0}, {100 + 20, 150}}};
  for (const Case& c : cases) {
    passFor(c.team);
    nextDrawIs(0.25f);
    auto result = rangedStrike(shooter(c.position, std::nullopt));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->state, UnitState::attack);
    const Projectile& shot = projectiles.back();
    EXPECT_EQ(shot.aim.x, c.aim.x);
    EXPECT_EQ(shot.aim.y, c.aim.y);
    EXPECT_EQ(shot.team, c.team);
  }
  EXPECT_EQ(projectileCount, 2u);
  EXPECT_EQ(projectiles.size(), 2u);
}

TEST_F(RangedStrikeTest, ShotLeavesAtExactlyTheFiringLimitAndNotBeyond) {
  passFor(Team::player);
  // With a draw of 0.5 the base aim point is (4790, 150).
  nextDrawIs(0.5f);
  auto fired = rangedStrike(shooter({4790, -850}, std::nullopt));
  ASSERT_TRUE(fired);
  EXPECT_EQ(fired->state, UnitState::attack);
  EXPECT_EQ(projectileCount, 1u);

  nextDrawIs(0.5f);
  auto walked = rangedStrike(shooter({4790, -850.125f}, std::nullopt));
  ASSERT_TRUE(walked);
  EXPECT_EQ(walked->state, UnitState::walk);
  EXPECT_EQ(projectiles.size(), 1u);
  EXPECT_EQ(projectileCount, 1u);
  EXPECT_GE(projectiles.capacity(), 2u);  // the room stays reserved
}

TEST_F(RangedStrikeTest, NoRoomForTheShotIsOutOfMemoryWithNothingChanged) {
  setArenaSource(std::pmr::null_memory_resource());
  passFor(Team::player);
  const auto before = rng;
  auto result = rangedStrike(shooter({4500, 0}, std::nullopt));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, ErrorCode::OutOfMemory);
  EXPECT_EQ(rng, before);
  expectNoShot();
}
