// The invariant checker shared by the battle tests, the soak run and the fuzz
// target: a battle in full swing is sound, and each kind of corruption of the
// world is reported, within a frame and from one frame to the next.
#include "invariants.h"

#include <cmath>
#include <functional>

#include "headless_run.h"
#include "world_fixture.h"

namespace {
// A fixed seed makes the battle, and so the frame it reaches full swing, the same on every run.
constexpr std::uint64_t battleSeed = 7;

// A battle in full swing: units of both teams on the field, shots in flight,
// the player's queue busy.
bool inFullSwing() {
  return unitCount[Team::player] > 2 && unitCount[Team::computer] > 2 && projectileCount > 0 &&
         queueLength[Team::player] > 0 && !gameOver;
}

// Both teams get 5000 gold and the player attacks. The loop runs at least 3000 frames and then on
// until the battle is in full swing, with a cap of 60000 frames. A unit is queued every 300
// frames, ranged on multiples of 900 and melee otherwise. Every frame must pass the watch, so a
// corruption case always starts from a sound world.
void battleUnderWay(InvariantWatch& watch) {
  ASSERT_TRUE(startWithoutWindow(battleSeed));
  gold = {{5000, 5000}};
  command[Team::player] = TeamCommand::attack;
  for (int frame = 0; frame < 3000 || !inFullSwing(); ++frame) {
    ASSERT_LT(frame, 60000) << "no battle in full swing";
    if (frame % 300 == 0) ASSERT_TRUE(enqueueUnit(frame % 900 == 0 ? UnitType::ranged : UnitType::melee, Team::player));
    ASSERT_TRUE(runFrameWithoutWindow(1.0f / 60));
    const auto broken = watch.check();
    // The message is built only when the assertion fails, so front() is read only from a non-empty
    // list.
    ASSERT_TRUE(broken.empty()) << "frame " << frame << ": " << broken.front();
  }
}

// The words are chosen to pick one report line: 0 - 40 as a 16-bit hp is 65536 - 40 = 65496, and
// 100u - 150u wraps to 4294967246.
bool mentions(const std::vector<std::string>& lines, const std::string& word) {
  for (const std::string& line : lines) {
    if (line.find(word) != std::string::npos) return true;
  }
  return false;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "; ";
  return all;
}
}  // namespace

// Each case builds a new battle because it corrupts the world. brokenInvariants checks a single
// frame, with no earlier frame to compare.
TEST_F(WorldTest, EachCorruptionOfAFrameIsReported) {
  struct Case {
    const char* word;  // in the line that reports it
    std::function<void()> corrupt;
  };
  const std::vector<Case> cases{
      {"unitCount", [] { ++unitCount[Team::computer]; }},
      {"typeCount[1]", [] { --typeCount[Team::player][ix(UnitType::melee)]; }},
      {"projectileCount", [] { --projectileCount; }},
      {"hp 65496", [] { units[Team::player].front().hp = static_cast<std::uint16_t>(0 - 40); }},
      {"state 4", [] { units[Team::computer].back().state = static_cast<UnitState>(4); }},
      {": type 2", [] { units[Team::player].back().type = UnitType::spare; }},
      {"position (nan", [] { units[Team::computer].front().position.x = std::nanf(""); }},
      {"gold 4294967246", [] { gold[Team::player] = 100u - 150u; }},
      {"baseHp", [] { baseHp[Team::computer] = 3001; }},
      {"command 3", [] { command[Team::player] = static_cast<TeamCommand>(3); }},
      {"queueLength", [] { queueLength[Team::computer] = 11; }},
      {"queued type", [] { queueTypes[Team::player][0] = UnitType::spare; }},
      {"playerQueuedPerType", [] { ++playerQueuedPerType[ix(UnitType::ranged)]; }},
      {"playerBuildingType", [] { playerBuildingType = noBuildingType; }},
      {"queueTimer", [] { queueTimer[Team::player] = 9.0; }},
      {"shot 0: team 2", [] { projectiles.front().team = static_cast<Team>(2); }},
      {"animClock", [] { animClock = -0.5; }},
      {"frameDt", [] { frameDt = 1.5f; }},
      {"gameOver", [] { gameOver = true; }},
      {"depth order", [] { std::swap(units[Team::player].front(), units[Team::player].back()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    InvariantWatch watch;
    battleUnderWay(watch);
    // A failed ASSERT in battleUnderWay ends only that helper, so this check stops the test here.
    if (HasFatalFailure()) return;
    c.corrupt();
    const auto broken = brokenInvariants();
    EXPECT_TRUE(mentions(broken, c.word)) << joined(broken);
  }
}

TEST_F(WorldTest, WhatMayOnlyGoOneWayIsCheckedFromFrameToFrame) {
  struct Case {
    const char* word;
    std::function<void()> before, now;  // the world of the frame before, and of this frame
  };
  const std::vector<Case> cases{
      {"baseHp rose", [] { baseHp[Team::player] -= 70; }, [] { baseHp[Team::player] += 70; }},
      {"graves fell",
       [] {
         // A grave added and then removed makes the grave count fall between the two frames.
         graves.push_back({0, 0});
       },
       [] { graves.pop_back(); }},
      {"gameOver cleared", [] { baseHp[Team::computer] = 0, gameOver = true; },
       [] { baseHp[Team::computer] = 1, gameOver = false; }},
      {"died after the battle", [] { baseHp[Team::computer] = 0, gameOver = true; },
       [] {
         graves.push_back({0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    InvariantWatch watch;
    battleUnderWay(watch);
    if (HasFatalFailure()) return;
    // The frame before must still pass, so the later report comes from the change between the two
    // frames (baseHp down 70, then up 70, is "rose").
    c.before();
    EXPECT_TRUE(watch.check().empty());
    c.now();
    const auto broken = watch.check();
    EXPECT_TRUE(mentions(broken, c.word)) << joined(broken);
  }
}
