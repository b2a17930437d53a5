// The run without a window is the game's own frame: a battle played with the
// frame's steps and the real drawing in a window, and the same battle played
// without a window, pass through exactly the same worlds.
#include "headless_run.h"

#include <array>
#include <cstring>
#include <vector>

#include "world_fixture.h"

namespace {
constexpr std::uint64_t battleSeed = 11;
constexpr int frameCount = 4000;
constexpr int checkEvery = 50;

// A mix of the time steps the game meets, the first frame's 0 included.
float stepOf(int frame) {
  constexpr std::array<float, 7> steps{0.0f, 1.0f / 60, 1.0f / 120, 1.0f / 60, 0.25f, 1.0f / 60, 1.0f};
  return steps[static_cast<std::size_t>(frame) % steps.size()];
}

template <class T>
void put(std::vector<unsigned char>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// Every part of the world the frame changes, but the view: the camera follows
// the mouse, which only a window has.
std::vector<unsigned char> worldState() {
  std::vector<unsigned char> out;
  for (Team team : {Team::player, Team::computer}) {
    for (const Unit& u : units[team]) {
      put(out, u.position), put(out, u.target), put(out, u.speed), put(out, u.timer), put(out, u.targetIndex);
      put(out, u.hasTarget), put(out, u.hp), put(out, u.paidOut), put(out, u.strikeDone), put(out, u.animFrame);
      put(out, u.state), put(out, u.type);
    }
    put(out, unitCount[team]), put(out, typeCount[team]), put(out, frontX[team]), put(out, gold[team]);
    put(out, baseHp[team]), put(out, command[team]), put(out, queueLength[team]), put(out, queueTypes[team]);
    put(out, queueTimer[team]);
  }
  for (const Projectile& p : projectiles) put(out, p.aim), put(out, p.position), put(out, p.speed), put(out, p.team);
  for (const Vector2& g : graves) put(out, g);
  put(out, projectileCount), put(out, playerQueuedPerType), put(out, playerBuildingType), put(out, incomeTimer);
  put(out, frameDt), put(out, animClock), put(out, rng), put(out, currentTeam), put(out, currentCommand);
  put(out, opponentTimer), put(out, opponentBonusGiven), put(out, gameOver), put(out, hudVisible);
  return out;
}

// The battle: both sides rich, the player buying a fighter every second and
// attacking; `frame` runs one whole frame.
template <class Frame>
std::vector<std::vector<unsigned char>> playBattle(Frame frame) {
  std::vector<std::vector<unsigned char>> states;
  if (!startWithoutWindow(battleSeed)) return states;
  gold = {{6000, 6000}};
  command[Team::player] = TeamCommand::attack;
  for (int i = 0; i < frameCount; ++i) {
    if (i % 60 == 0 && !enqueueUnit(i % 180 == 0 ? UnitType::ranged : UnitType::melee, Team::player)) break;
    if (!frame(stepOf(i))) break;
    if (i % checkEvery == 0) states.push_back(worldState());
  }
  return states;
}
}  // namespace

TEST_F(WorldTest, TheRunWithoutAWindowPassesThroughTheSameWorldsAsTheDrawnGame) {
  const auto withoutWindow = playBattle([](float dt) { return bool(runFrameWithoutWindow(dt)); });
  ASSERT_EQ(withoutWindow.size(), static_cast<std::size_t>(frameCount / checkEvery));
  // The battle was fought: units fell and shots flew.
  EXPECT_GT(graves.size(), 5u);
  EXPECT_GT(unitCount[Team::computer] + unitCount[Team::player], 0u);

  SetTraceLogLevel(LOG_ERROR);
  InitWindow(64, 64, "tollgrove");  // small: what is drawn does not matter here, only that it is
  ASSERT_TRUE(IsWindowReady());
  const auto drawn = playBattle([](float dt) {
    if (!simulateFrame(dt)) return false;
    drawFrame();
    return true;
  });
  CloseWindow();
  ASSERT_EQ(drawn.size(), withoutWindow.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    ASSERT_TRUE(drawn[i] == withoutWindow[i]) << "the worlds part after frame " << i * checkEvery;
  }
}
