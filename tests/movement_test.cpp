// One frame of movement: the target kept inside the walkable band, the step of
// the unit's speed damped by the time step, and the guard on the time step.
#include <cmath>
#include <limits>

#include "unit_fields.h"
#include "world_fixture.h"

namespace {
// NaN coordinates check that clamping leaves a NaN target as it is, since every comparison with
// NaN is false.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Builds a walking unit. Only position, target and speed vary between cases; hp and type are fixed
// so they cannot change the outcome.
Unit walker(Vector2 position, Vector2 target, float speed) {
  Unit u{};
  u.position = position;
  u.target = target;
  u.speed = speed;
  u.hp = 300;
  u.state = UnitState::walk;
  u.type = UnitType::melee;
  return u;
}

// A failed move records its error name as a test failure and returns the unit unchanged, so a
// table loop goes on to its next case.
Unit moved(const Unit& u) {
  Result<Unit> r = moveUnit(u);
  if (!r) ADD_FAILURE() << errorName(r.error().code);
  return r.value_or(u);
}

// Needed because NaN never equals itself, so a plain == would fail the NaN rows.
bool sameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

class Movement : public WorldTest {};
}  // namespace

// The rows show the band: x below 312 is raised to 312 unless the order is retreat, and y is
// clamped to [-150, 200] under every order. For example, retreat with {2000, -150.5} becomes
// {2000, -150}.
TEST_F(Movement, TheTargetIsKeptInsideTheWalkableBandAndStaysCorrected) {
  struct Case {
    TeamCommand order;
    Vector2 target, kept;
  };
  const Case cases[] = {
      {TeamCommand::defend, {100, 0}, {312, 0}},
      {TeamCommand::attack, {100, 0}, {312, 0}},
      {TeamCommand::retreat, {100, 0}, {100, 0}},
      {TeamCommand::defend, {311.5f, 0}, {312, 0}},
      {TeamCommand::defend, {312, 0}, {312, 0}},
      {TeamCommand::defend, {2000, -400}, {2000, -150}},
      {TeamCommand::retreat, {2000, -150.5f}, {2000, -150}},
      {TeamCommand::defend, {2000, -150}, {2000, -150}},
      {TeamCommand::defend, {2000, 350}, {2000, 200}},
      {TeamCommand::attack, {2000, 200.5f}, {2000, 200}},
      {TeamCommand::defend, {2000, 200}, {2000, 200}},
      {TeamCommand::retreat, {-50, 900}, {-50, 200}},
      {TeamCommand::defend, {50, -900}, {312, -150}},
      {TeamCommand::defend, {notANumber, 0}, {notANumber, 0}},  // NaN fails every test and is left alone
      {TeamCommand::defend, {2000, notANumber}, {2000, notANumber}},
  };
  for (const Case& c : cases) {
    currentCommand = c.order;
    // The unit stands at {1000, 0}, so the check is on the stored target, whatever step it takes.
    const Unit got = moved(walker({1000, 0}, c.target, 2.0f));
    EXPECT_TRUE(sameFloat(got.target.x, c.kept.x)) << c.target.x << " -> " << got.target.x;
    EXPECT_TRUE(sameFloat(got.target.y, c.kept.y)) << c.target.y << " -> " << got.target.y;
  }
}

TEST_F(Movement, TheLowerBoundOfTargetYFollowsTheFieldHalfHeight) {
  currentCommand = TeamCommand::defend;
  // With a half height of 120, the target {1000, -100} is raised to -70, while a y of 350 is still
  // cut to 200.
  fieldHalfHeight = 120.0f;
  EXPECT_EQ(moved(walker({1000, 0}, {1000, -100}, 2.0f)).target.y, -70.0f);
  EXPECT_EQ(moved(walker({1000, 0}, {1000, 350}, 2.0f)).target.y, 200.0f);  // the upper bound is fixed
}

TEST_F(Movement, TheUnitStepsTowardTheCorrectedTarget) {
  // Standing left of the floor, the unit walks right toward 312 unless retreating.
  currentCommand = TeamCommand::defend;
  // The target 100 is raised to 312, so the unit steps +2 to 202. Under retreat the target stays
  // at 100, so it steps -2 to 198.
  EXPECT_EQ(moved(walker({200, 0}, {100, 0}, 2.0f)).position.x, 202.0f);
  currentCommand = TeamCommand::retreat;
  EXPECT_EQ(moved(walker({200, 0}, {100, 0}, 2.0f)).position.x, 198.0f);
}

// The step is speed × (1 − 0.9999·dt), taken along the line to the target and never past it. For
// example, dt 1/120 with speed 3 gives 3 × 0.9916675 = 2.9750, so x goes from 1000 to 1002.9750.
TEST_F(Movement, EachFrameCoversTheStepLessTheDampedShare) {
  struct Case {
    float dt, speed;
    Vector2 position, target, expected;
  };
  const Case cases[] = {
      {0.0f, 2.0f, {500, 0}, {500, 100}, {500, 2}},        // the full speed
      {0.0f, 2.0f, {500, 0}, {500, 1.5f}, {500, 1.5f}},    // onto a closer target
      {0.0f, 5.0f, {500, 0}, {530, 40}, {503, 4}},         // along the line to the target
      {1.0f, 2.0f, {500, 0}, {500, 100}, {500, 0.0002f}},  // 0.0001 of the step
      {0.5f, 2.0f, {500, 0}, {500, 10}, {500, 1.0001f}},   // 2 x (1 - 0.49995)
      {0.5f, 2.0f, {500, 0}, {500, 1}, {500, 0.50005f}},   // a share of the remaining gap
      {0.25f, 2.0f, {500, 50}, {500, 50}, {500, 50}},      // standing on the target
      {1.0f / 120.0f, 3.0f, {1000, 0}, {2000, 0}, {1002.9750f, 0}},
  };
  currentCommand = TeamCommand::attack;
  for (const Case& c : cases) {
    frameDt = c.dt;
    const Unit got = moved(walker(c.position, c.target, c.speed));
    EXPECT_NEAR(got.position.x, c.expected.x, 1e-4) << "dt " << c.dt;
    EXPECT_NEAR(got.position.y, c.expected.y, 1e-6) << "dt " << c.dt;
    // Each target here lies inside the band under attack, so it must come back unchanged.
    EXPECT_EQ(got.target.x, c.target.x);
    EXPECT_EQ(got.target.y, c.target.y);
  }
}

// Each frame moves a fixed 2 × (1 − 0.9999/n) px, so n frames cover 2n − 1.9998. At 120 fps that
// is 238.0002 px.
TEST_F(Movement, MovementIsCountedPerFrameSoHigherFrameRatesCoverMoreGround) {
  currentCommand = TeamCommand::attack;
  auto distanceInOneSecond = [](int framesPerSecond) {
    frameDt = 1.0f / static_cast<float>(framesPerSecond);
    Unit u = walker({400, 0}, {4000, 0}, 2.0f);
    for (int i = 0; i < framesPerSecond; ++i) u = moved(u);
    return u.position.x - 400.0f;
  };
  // n frames of 2 x (1 - 0.9999 / n) px each.
  EXPECT_NEAR(distanceInOneSecond(120), 238.0f, 0.01f);
  EXPECT_NEAR(distanceInOneSecond(60), 118.0f, 0.01f);
  EXPECT_NEAR(distanceInOneSecond(30), 58.0f, 0.01f);
}

TEST_F(Movement, ATimeStepAboveOneSecondIsRefused) {
  currentCommand = TeamCommand::defend;
  const Unit u = walker({1000, 0}, {100, -400}, 2.0f);
  // The case nextafter(1, 2), the smallest float above 1, shows the bound is strict. Infinity must
  // also be refused.
  for (float dt : {1.5f, std::nextafter(1.0f, 2.0f), std::numeric_limits<float>::infinity()}) {
    frameDt = dt;
    Result<Unit> r = moveUnit(u);
    ASSERT_FALSE(r) << dt;
    EXPECT_EQ(r.error().code, ErrorCode::timedelta_move_OOB);
  }
  // A time step of exactly one second is still accepted.
  frameDt = 1.0f;
  EXPECT_TRUE(moveUnit(u));
}
