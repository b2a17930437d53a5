// Whole frames: a small battle played for minutes with the world's invariants
// checked after every frame, and the end of the battle in the frame a base falls,
// with the end texts read back from the screen.
#include "combat_fixture.h"
#include "headless_run.h"
#include "invariants.h"

namespace {
// One whole frame without a window: the frame's steps, then the drawing's
// animation tick and depth sort.
testing::AssertionResult runFrame(float dt) {
  if (auto s = runFrameWithoutWindow(dt); !s) return testing::AssertionFailure() << errorName(s.error().code);
  return testing::AssertionSuccess();
}

// The world's invariants after a frame, with every broken one.
testing::AssertionResult worldIsSound(InvariantWatch& watch) {
  const std::vector<std::string> broken = watch.check();
  if (broken.empty()) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  for (const std::string& line : broken) failure << line << "; ";
  return failure;
}
}  // namespace

TEST_F(WorldTest, SmallBattleKeepsTheWorldSoundInEveryFrame) {
  ASSERT_TRUE(enqueueUnit(UnitType::miner, Team::player));
  ASSERT_TRUE(enqueueUnit(UnitType::miner, Team::computer));
  gold[Team::player] += 2000;  // enough for a small army from the start
  const std::array<UnitType, 5> purchases{UnitType::melee, UnitType::ranged, UnitType::melee, UnitType::miner,
                                          UnitType::ranged};
  InvariantWatch watch;
  std::size_t shotsSeen = 0, graveCount = 0;
  std::uint32_t lowestUnitHp = 300;
  int frame = 0, endFrame = -1;
  // Until ten seconds after the battle has ended, or ten minutes at most.
  for (; frame < 60 * 600 && (endFrame < 0 || frame < endFrame + 600); ++frame) {
    if (frame % 180 == 0) ASSERT_TRUE(enqueueUnit(purchases[(frame / 180) % purchases.size()], Team::player));
    if (frame == 60 * 60) command[Team::player] = TeamCommand::attack;
    if (frame == 60 * 200) command[Team::player] = TeamCommand::retreat;
    if (frame == 60 * 215) command[Team::player] = TeamCommand::attack;
    const std::uint32_t shotsBefore = projectileCount;
    // A steady 60 frames a second, with a slow frame now and then.
    ASSERT_TRUE(runFrame(frame % 997 == 0 ? 0.75f : 1.0f / 60));
    ASSERT_TRUE(worldIsSound(watch)) << "after frame " << frame;
    if (projectileCount > shotsBefore) shotsSeen += projectileCount - shotsBefore;
    if (gameOver && endFrame < 0) {
      endFrame = frame;
      graveCount = graves.size();
    }
    // After the end no unit dies any more.
    if (gameOver) ASSERT_EQ(graves.size(), graveCount) << "after frame " << frame;
    for (Team team : {Team::player, Team::computer}) {
      for (const Unit& unit : units[team]) lowestUnitHp = std::min<std::uint32_t>(lowestUnitHp, unit.hp);
    }
  }
  // The battle really was fought: shots flew, units fell, a base took damage.
  EXPECT_GT(shotsSeen, 0u);
  EXPECT_GT(graves.size(), 0u);
  EXPECT_EQ(lowestUnitHp, 0u);
  EXPECT_LT(std::min(baseHp[Team::player], baseHp[Team::computer]), 3000u);
  RecordProperty("frames", frame);
  RecordProperty("endFrame", endFrame);
}

namespace {
class BattleEndTest : public WorldTest {
 protected:
  void shotOnBase(Team shooter) {
    const Vector2 over = shooter == Team::player ? Vector2{4800, 0} : Vector2{200, 0};
    projectiles.push_back(Projectile{over, over, 4.0f, shooter});
    ++projectileCount;
  }
};
}  // namespace

TEST_F(BattleEndTest, ABaseFallingToAShotEndsTheBattleInThatFrame) {
  struct Case {
    std::uint32_t playerHp, computerHp;
  };
  for (const Case c : {Case{3000, 70}, Case{70, 3000}, Case{70, 70}}) {
    freshWorld();
    baseHp = {{c.playerHp, c.computerHp}};
    shotOnBase(Team::player);
    shotOnBase(Team::computer);
    ASSERT_TRUE(runFrame(0.0f));
    EXPECT_TRUE(gameOver) << c.playerHp << " " << c.computerHp;
    EXPECT_EQ(baseHp[Team::player], c.playerHp - 70);
    EXPECT_EQ(baseHp[Team::computer], c.computerHp - 70);

    // After the battle shots neither move nor hit.
    projectiles.push_back(Projectile{{4800, 0}, {4000, 0}, 4.0f, Team::player});
    ++projectileCount;
    const std::uint32_t hpAfter = baseHp[Team::computer];
    ASSERT_TRUE(runFrame(0.0f));
    EXPECT_EQ(projectiles.back().position.x, 4000.0f);
    EXPECT_EQ(baseHp[Team::computer], hpAfter);
  }
}

TEST_F(BattleEndTest, ABaseFallingToAUnitsStrikeEndsTheBattleInThatFrame) {
  Unit striker = makeUnit(UnitType::melee, {4600, 0}, UnitState::attack);
  addUnit(Team::player, striker);
  baseHp[Team::computer] = 40;
  ASSERT_TRUE(runFrame(0.0f));
  EXPECT_EQ(baseHp[Team::computer], 0u);
  EXPECT_TRUE(gameOver);
}

TEST_F(BattleEndTest, ShotFiredInATeamUpdateFliesAndHitsInTheSameFrame) {
  Unit shooter = makeUnit(UnitType::ranged, {4700, -60}, UnitState::attack);
  addUnit(Team::player, shooter);
  baseHp[Team::computer] = 3000;
  ASSERT_TRUE(runFrame(0.0f));
  // The shot leaves from (4700, -60), its rectangle already over the base: it is
  // removed in the same frame, and the unit's own strike within 300 px adds 70.
  EXPECT_EQ(projectileCount, 0u);
  EXPECT_EQ(baseHp[Team::computer], 3000u - 70 - 70);
}

namespace {
// Counts the pixels of a colour in rows [top, bottom) of the window as shown.
int countColour(const Image& screen, int top, int bottom, Color colour) {
  int n = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < screen.width; ++x) n += ColorIsEqual(GetImageColor(screen, x, y), colour) ? 1 : 0;
  }
  return n;
}
}  // namespace

TEST_F(BattleEndTest, BothBasesFallingTogetherShowsTheWinningTexts) {
  SetTraceLogLevel(LOG_ERROR);
  InitWindow(1000, 1000, "tollgrove");
  ASSERT_TRUE(IsWindowReady());
  struct Case {
    std::uint32_t playerHp, computerHp;
    bool won;
  };
  for (const Case c : {Case{70, 70, true}, Case{70, 3000, false}, Case{3000, 70, true}}) {
    freshWorld();
    hudVisible = false;
    baseHp = {{c.playerHp, c.computerHp}};
    shotOnBase(Team::player);
    shotOnBase(Team::computer);
    ASSERT_TRUE(simulateFrame(0.0f));
    ASSERT_TRUE(gameOver);
    drawFrame();
    // The drawing buffer still holds the frame just shown (software renderer under Xvfb).
    Image screen = LoadImageFromScreen();
    ASSERT_EQ(screen.width, 1000);
    const int yellowTop = countColour(screen, 100, 300, YELLOW), redTop = countColour(screen, 100, 300, RED);
    const int yellowBottom = countColour(screen, 700, 800, YELLOW);
    UnloadImage(screen);
    SCOPED_TRACE(testing::Message() << c.playerHp << " " << c.computerHp);
    if (c.won) {
      EXPECT_GT(yellowTop, 5000);     // "YOU WON"
      EXPECT_GT(yellowBottom, 2000);  // "GOOD JOB"
      EXPECT_EQ(redTop, 0);
    } else {
      EXPECT_GT(redTop, 5000);  // "YOU LOST"
      EXPECT_EQ(yellowTop + yellowBottom, 0);
    }
  }
  CloseWindow();
}
