// The animation tick and the depth sort without a window, called in the order a
// drawing pass calls them: the column sequences of each state, the strike flag
// they set, one tick per due frame for both teams, and the sort by y.
#include <cmath>
#include <limits>
#include <vector>

#include "world_fixture.h"

namespace {
class AnimationTest : public WorldTest {
 protected:
  // One frame's drawing without drawing: the player's pass, then the computer's.
  static void animateFrame() {
    tickAnimation(Team::player);
    sortByDepth(Team::player);
    tickAnimation(Team::computer);
    sortByDepth(Team::computer);
  }
  static Unit unitAt(float y, UnitState state, std::uint8_t animFrame, UnitType type = UnitType::melee) {
    Unit unit{};
    unit.position = {100.0f, y};
    unit.state = state;
    unit.animFrame = animFrame;
    unit.type = type;
    unit.hp = 100;
    return unit;
  }
  static void addUnit(Team team, const Unit& unit) {
    ASSERT_TRUE(append(units[team], unit));
    ++unitCount[team];
  }
};

struct Sequence {
  const char* what;
  UnitState state;
  std::uint8_t startColumn;
  std::vector<int> columns;     // after each tick
  std::vector<int> strikeDone;  // after each tick
};

TEST_F(AnimationTest, ColumnsCycleWithinTheStateAndTheLastColumnClearsTheStrikeFlag) {
  const std::vector<Sequence> sequences{
      {"walk from a new unit's column 0", UnitState::walk, 0, {1, 2, 3, 4, 1, 2}, {1, 1, 1, 0, 1, 1}},
      {"walk at column 4", UnitState::walk, 4, {1}, {1}},
      {"walk at column 3", UnitState::walk, 3, {4}, {0}},
      {"attack entered at column 2",
       UnitState::attack,
       2,
       {3, 4, 5, 6, 7, 8, 5, 6, 7, 8, 5, 6, 7, 8},
       {1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0}},
      {"attack entered from idle", UnitState::attack, 0, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 0}},
      {"idle", UnitState::idle, 0, {0, 0, 0}, {0, 0, 0}},
      {"walk after leaving attack at column 7", UnitState::walk, 7, {1, 2}, {1, 1}},
      {"walk after leaving mine at column 10", UnitState::walk, 10, {1}, {1}},
      {"mine entered from walk at column 4", UnitState::mine, 4, {5, 6, 7, 8, 9, 10, 9, 10}, {1, 1, 1, 1, 1, 0, 1, 0}},
      {"idle after leaving attack at column 8", UnitState::idle, 8, {0, 0}, {0, 0}},
  };
  for (const Sequence& s : sequences) {
    resetWorld();
    Unit unit = unitAt(100.0f, s.state, s.startColumn);
    unit.strikeDone = true;
    addUnit(Team::player, unit);
    for (std::size_t tick = 0; tick < s.columns.size(); ++tick) {
      animClock = 0.3;
      animateFrame();
      const Unit& after = units[Team::player].at(0);
      EXPECT_EQ(after.animFrame, s.columns[tick]) << s.what << ", tick " << tick + 1;
      EXPECT_EQ(after.strikeDone, s.strikeDone[tick] != 0) << s.what << ", tick " << tick + 1;
      EXPECT_EQ(after.state, s.state) << "the tick never changes the state";
    }
  }
}

TEST_F(AnimationTest, ADueFrameTicksEveryUnitOfBothTeamsOnceAndTheOrbsOnce) {
  for (Team team : {Team::player, Team::computer}) {
    addUnit(team, unitAt(10.0f, UnitState::walk, 1));
    addUnit(team, unitAt(20.0f, UnitState::attack, 6));
  }
  animateFrame();  // the clock starts at 0.3, so the first frame ticks
  for (Team team : {Team::player, Team::computer}) {
    EXPECT_EQ(units[team].at(0).animFrame, 2);
    EXPECT_EQ(units[team].at(1).animFrame, 7);
  }
  EXPECT_EQ(baseFrame, 1);
  EXPECT_EQ(animClock, 0.0);

  // Below 0.3 nothing ticks and the clock is left as it stands.
  animClock = 0.2999;
  animateFrame();
  EXPECT_EQ(animClock, 0.2999);
  EXPECT_EQ(units[Team::player].at(0).animFrame, 2);
  EXPECT_EQ(units[Team::computer].at(1).animFrame, 7);
  EXPECT_EQ(baseFrame, 1);

  // The player's pass alone leaves the clock, so the computer's pass ticks too.
  animClock = 0.75;
  tickAnimation(Team::player);
  EXPECT_EQ(animClock, 0.75);
  EXPECT_EQ(baseFrame, 1);
  tickAnimation(Team::computer);
  EXPECT_EQ(animClock, 0.0) << "the time beyond 0.3 is dropped";
  EXPECT_EQ(baseFrame, 2);
  EXPECT_EQ(units[Team::player].at(0).animFrame, 3);
  EXPECT_EQ(units[Team::computer].at(0).animFrame, 3);
}

TEST_F(AnimationTest, TheTimeBeyondATickIsDropped) {
  // With steps of 0.2 s the clock stands at 0.4 at a tick and restarts from 0,
  // so ticks come every second frame (carrying 0.1 over would tick at the fourth).
  addUnit(Team::player, unitAt(0.0f, UnitState::walk, 0));
  std::vector<int> ticked;
  for (int frameNumber = 1; frameNumber <= 7; ++frameNumber) {
    const std::uint8_t before = baseFrame;
    animateFrame();
    if (baseFrame != before) ticked.push_back(frameNumber);
    animClock += 0.2;
  }
  EXPECT_EQ(ticked, (std::vector<int>{1, 3, 5, 7}));
  EXPECT_EQ(units[Team::player].at(0).animFrame, 4);
}

TEST_F(AnimationTest, BaseFrameClimbsOnePerTickWithoutAWindow) {
  for (int tick = 1; tick <= 20; ++tick) {
    animClock = 0.3;
    animateFrame();
    EXPECT_EQ(baseFrame, tick);
  }
}

TEST_F(AnimationTest, DepthSortIsStableAscendingInPlace) {
  const std::vector<float> ys{300.0f, 100.0f, 200.0f, 100.0f, -50.0f};
  for (std::size_t i = 0; i < ys.size(); ++i) {
    Unit unit = unitAt(ys[i], UnitState::walk, 1);
    unit.timer = static_cast<float>(i);  // a tag to follow each unit
    addUnit(Team::computer, unit);
  }
  const Unit* storage = units[Team::computer].data();
  animClock = 0.0;
  animateFrame();  // sorts although the frame does not tick
  std::vector<float> tags;
  for (const Unit& unit : units[Team::computer]) tags.push_back(unit.timer);
  EXPECT_EQ(tags, (std::vector<float>{4.0f, 1.0f, 3.0f, 2.0f, 0.0f}));
  EXPECT_EQ(units[Team::computer].data(), storage);
  EXPECT_EQ(units[Team::computer].size(), ys.size());

  sortByDepth(Team::player);  // an empty list sorts too
  EXPECT_TRUE(units[Team::player].empty());
}

TEST_F(AnimationTest, ByYAscendingIsFalseForEqualAndNan) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float a, b;
    bool expected;
  };
  for (const Case& c : std::vector<Case>{
           {1.0f, 2.0f, true}, {2.0f, 1.0f, false}, {1.0f, 1.0f, false}, {nan, 1.0f, false}, {1.0f, nan, false}}) {
    EXPECT_EQ(byYAscending(unitAt(c.a, UnitState::idle, 0), unitAt(c.b, UnitState::idle, 0)), c.expected)
        << c.a << " < " << c.b;
  }
}

TEST_F(AnimationTest, ACorruptStateStopsTheProgram) {
  Unit unit = unitAt(0.0f, UnitState::walk, 0);
  unit.state = static_cast<UnitState>(4);
  EXPECT_DEATH(advanceAnimation(unit), "corrupt");
}
}  // namespace
