// The scrolling camera in a real window of known width: the limits taken at
// start-up, scrolling against the limits, the presets from the screen width at
// the time of the jump, the halving settle with its tolerance, and the clamp.
#include <cmath>
#include <limits>
#include <vector>

#include "render_helpers.h"
#include "world_fixture.h"

namespace {
// The window is opened once for the whole test program, before any test runs, so GetScreenWidth
// reads a real width that the camera functions also see.
[[maybe_unused]] const auto* window = ::testing::AddGlobalTestEnvironment(new WindowEnvironment(1000, 1000));

// This is one frame at 120 Hz. The scroll speed is multiplied by it: 1125 px/s times 1/120 s is
// 9.375 px, the step the expectations below use.
constexpr float frame = 1.0f / 120.0f;

class CameraTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The window outlives each test, so a width left by an earlier test is reset here.
    screenWidth(1000);
  }
  static void screenWidth(int width) {
    SetWindowSize(width, 1000);
    // The limits and presets are read from GetScreenWidth, so the test goes on only if the window
    // really took the new size.
    ASSERT_EQ(GetScreenWidth(), width);
  }
  // The camera as start-up leaves it: set up in the 1000 px window.
  static void startUpCamera() {
    screenWidth(1000);
    // The width must be 1000 before this call, because initCamera measures the limits once, here.
    initCamera();
  }
};

TEST_F(CameraTest, InitCameraTakesTheLimitFromTheWindowWidth) {
  // The expected maxX falls by as much as the width grows: 1000 + 4000 and 1365 + 3635 both make
  // 5000.
  for (const auto& [width, maxX] : std::vector<std::pair<int, float>>{{1000, 4000.0f}, {1365, 3635.0f}}) {
    // Each case needs a fresh world so that its limits come from its own initCamera.
    resetWorld();
    screenWidth(width);
    initCamera();
    EXPECT_EQ(cameraLimits.minX, 0.0f);
    EXPECT_EQ(cameraLimits.maxX, maxX) << width;
    EXPECT_EQ(cameraLimits.minY, -900.0f);
    EXPECT_EQ(cameraLimits.maxY, -500.0f);
    EXPECT_EQ(camera.target.x, 0.0f);
    EXPECT_EQ(camera.target.y, -500.0f);
    EXPECT_EQ(camera.offset.x, 0.0f);
    EXPECT_EQ(camera.offset.y, 0.0f);
    EXPECT_EQ(camera.rotation, 0.0f);
    EXPECT_EQ(camera.zoom, 1.0f);
    EXPECT_EQ(cameraDesired.x, 0.0f);
    EXPECT_EQ(cameraDesired.y, 0.0f);
    // getCamera hands back the global camera itself, not a separate object.
    EXPECT_EQ(&getCamera(), &camera);
  }
  // A later, wider screen leaves the limit as it was measured.
  resetWorld();
  startUpCamera();
  screenWidth(1920);
  jumpCamera(CameraPreset::enemySide, CameraPreset::keep);
  EXPECT_EQ(cameraLimits.maxX, 4000.0f);
}

TEST_F(CameraTest, FirstScrollKeepsTheViewDownAndPullsTheDesiredPointIn) {
  // On the first call, both an upward and a downward input leave y on -500, the start target.
  for (float dy : {-1.5f, 1.5f}) {
    resetWorld();
    startUpCamera();
    frameDt = frame;
    scrollCamera(0.0f, dy);
    EXPECT_EQ(camera.target.y, -500.0f) << dy;
    EXPECT_EQ(cameraDesired.y, -500.0f) << dy;
  }
  // From the second call on an upward input moves the view up: 1125 px/s for one
  // frame is 9.375 px, and the target closes half the gap.
  scrollCamera(0.0f, -1.5f);
  EXPECT_EQ(cameraDesired.y, -509.375f);
  EXPECT_EQ(camera.target.y, -504.6875f);
}

TEST_F(CameraTest, HoldingRightStopsExactlyOnTheLimitAndTurnsBackAtOnce) {
  startUpCamera();
  frameDt = frame;
  // 1200 steps of 9.375 px make 11250 px, far past 4000, so the limit is certainly reached. The
  // ASSERT stops at the first overshoot and names its call.
  for (int i = 0; i < 1200; ++i) {
    scrollCamera(1.5f, 0.0f);
    ASSERT_LE(cameraDesired.x, 4000.0f) << "call " << i;
    ASSERT_LE(camera.target.x, 4000.0f) << "call " << i;
  }
  EXPECT_EQ(camera.target.x, 4000.0f);
  EXPECT_EQ(cameraDesired.x, 4000.0f);
  scrollCamera(-1.5f, 0.0f);
  // The desired point did not pile up beyond the limit, so one left step gives 4000 - 9.375 =
  // 3990.625, and the target moves halfway, to 3995.3125.
  EXPECT_EQ(cameraDesired.x, 3990.625f);
  EXPECT_EQ(camera.target.x, 3995.3125f);
}

TEST_F(CameraTest, PushingLeftAtTheEdgeSnapsTheDesiredPointOntoIt) {
  startUpCamera();
  frameDt = frame;
  cameraDesired.x = 300.0f;  // left behind by an earlier move
  // The target starts on 0, so pushing left moves the desired point onto the edge at 0 rather than
  // to 290.625.
  scrollCamera(-1.5f, 0.0f);
  EXPECT_EQ(camera.target.x, 0.0f);
  EXPECT_EQ(cameraDesired.x, 0.0f);
}

TEST_F(CameraTest, PresetsFollowTheScreenWidthAtTheTimeOfTheJump) {
  struct Case {
    int width;
    CameraPreset preset;
    float desiredX, desiredY;
  };
  // At both widths the enemy side lies 1700 px right of the middle: 3240 - 1540 and 3518 - 1818.
  const std::vector<Case> cases{
      {1920, CameraPreset::ownSide, 0.0f, 0.0f},        {1920, CameraPreset::middle, 1540.0f, 200.0f},
      {1920, CameraPreset::enemySide, 3240.0f, 400.0f}, {1365, CameraPreset::ownSide, 0.0f, 0.0f},
      {1365, CameraPreset::middle, 1818.0f, 200.0f},    {1365, CameraPreset::enemySide, 3518.0f, 400.0f},
  };
  for (const Case& c : cases) {
    resetWorld();
    startUpCamera();
    screenWidth(c.width);
    // The target is placed at 1000 so the jump's half step can be checked. For example, the middle
    // preset at 1920 gives (1000 + 1540) / 2 = 1270.
    camera.target.x = 1000.0f;
    jumpCamera(c.preset, c.preset);
    EXPECT_EQ(cameraDesired.x, c.desiredX) << c.width;
    // The y presets lie beyond the limit: only the desired point takes them.
    EXPECT_EQ(cameraDesired.y, c.desiredY) << c.width;
    // A half step toward a y of 0, 200 or 400 would land above -500, and the clamp holds the
    // target there.
    EXPECT_EQ(camera.target.y, -500.0f);
    EXPECT_EQ(camera.target.x, (1000.0f + c.desiredX) / 2.0f) << c.width;
  }
}

TEST_F(CameraTest, KeepLeavesTheDesiredPointAndTheTargetAlone) {
  startUpCamera();
  cameraDesired = {1234.0f, -700.0f};
  camera.target = {1234.0f, -650.0f};
  // Nothing moves, not even the target's y of -650, which differs from the desired -700.
  jumpCamera(CameraPreset::keep, CameraPreset::keep);
  EXPECT_EQ(cameraDesired.x, 1234.0f);
  EXPECT_EQ(cameraDesired.y, -700.0f);
  EXPECT_EQ(camera.target.x, 1234.0f);
  EXPECT_EQ(camera.target.y, -650.0f);
}

// Jumps, then settles once a frame, against the exact halving sequence.
void expectJumpAndSettle(float startX, CameraPreset preset, const std::vector<float>& sequence) {
  camera.target.x = startX;
  // The jump itself makes the first halving: from 0 toward 1540 it reaches 770, the sequence's
  // first entry.
  jumpCamera(preset, CameraPreset::keep);
  EXPECT_EQ(camera.target.x, sequence.front());
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    settleCamera();
    EXPECT_EQ(camera.target.x, sequence[i]) << "settle " << i;
  }
  // After the last entry the gap is under five pixels (1540 - 1536.9921875 = 3.0078125), so
  // further settles leave the target where it is.
  for (int i = 0; i < 5; ++i) settleCamera();
  EXPECT_EQ(camera.target.x, sequence.back()) << "comes to rest";
}

TEST_F(CameraTest, MiddlePresetSettlesByHalvesAndRestsWithinFivePixels) {
  startUpCamera();
  screenWidth(1920);
  expectJumpAndSettle(
      0.0f, CameraPreset::middle,
      {770.0f, 1155.0f, 1347.5f, 1443.75f, 1491.875f, 1515.9375f, 1527.96875f, 1533.984375f, 1536.9921875f});
  // Settling moves only the target; the desired point keeps the preset.
  EXPECT_EQ(cameraDesired.x, 1540.0f);
}

TEST_F(CameraTest, OwnSidePresetHalvesDownToRest) {
  startUpCamera();
  screenWidth(1920);
  expectJumpAndSettle(2000.0f, CameraPreset::ownSide,
                      {1000.0f, 500.0f, 250.0f, 125.0f, 62.5f, 31.25f, 15.625f, 7.8125f, 3.90625f});
}

TEST_F(CameraTest, SettleMovesOnlyBeyondTheTolerance) {
  startUpCamera();
  camera.target = {100.0f, -600.0f};
  cameraDesired = {105.0f, -900.0f};
  // A gap of exactly 5 is not beyond the tolerance, so x stays. A gap of 5.5 is halved: 100 + 2.75
  // = 102.75. The y gap of 300 is never settled.
  settleCamera();
  EXPECT_EQ(camera.target.x, 100.0f);
  cameraDesired.x = 105.5f;
  settleCamera();
  EXPECT_EQ(camera.target.x, 102.75f);
  EXPECT_EQ(camera.target.y, -600.0f) << "only x settles";
}

TEST_F(CameraTest, ClampTakesNanToTheLowerLimitAndLetsTheUpperWin) {
  startUpCamera();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    CameraLimits limits;
    Vector2 target, expected;
  };
  // Limits are listed as minX, maxX, minY, maxY. A NaN target goes to the lower limits. With
  // crossed limits the upper limit decides: 75 becomes 50 and -500 becomes -600.
  const std::vector<Case> cases{
      {{0.0f, 4000.0f, -900.0f, -500.0f}, {nan, nan}, {0.0f, -900.0f}},
      {{0.0f, 4000.0f, -900.0f, -500.0f}, {-3.0f, -1000.0f}, {0.0f, -900.0f}},
      {{0.0f, 4000.0f, -900.0f, -500.0f}, {4000.5f, 0.0f}, {4000.0f, -500.0f}},
      {{0.0f, 4000.0f, -900.0f, -500.0f}, {1234.5f, -700.0f}, {1234.5f, -700.0f}},
      {{100.0f, 50.0f, -400.0f, -600.0f}, {75.0f, -500.0f}, {50.0f, -600.0f}},  // crossed limits
  };
  for (const Case& c : cases) {
    cameraLimits = c.limits;
    camera.target = c.target;
    clampCamera();
    EXPECT_EQ(camera.target.x, c.expected.x);
    EXPECT_EQ(camera.target.y, c.expected.y);
  }
}
}  // namespace
