// Keyboard actions and mouse commands driven by real input: xdotool presses keys,
// moves the pointer and clicks in a raylib window on a private X display, and the
// game's own input steps read what raylib reports. Camera effects are compared
// with the camera operations called directly from the same starting view.
#include <optional>
#include <string>
#include <vector>

#include "command_pictures.h"
#include "input_driver.h"
#include "tarnwick.h"

namespace {
using input_driver::holdKeys;
using input_driver::Key;
using input_driver::pointAt;
using input_driver::pollUntil;
using input_driver::pressLeftButton;
using input_driver::releaseKeys;
using input_driver::releaseLeftButton;

// Each entry pairs the key name that xdotool sends with the raylib code that pollActions reads; H
// is bound to no action and should leave every flag clear.
constexpr Key W{"w", KEY_W}, Up{"Up", KEY_UP}, S{"s", KEY_S}, Down{"Down", KEY_DOWN}, A{"a", KEY_A},
    Left{"Left", KEY_LEFT}, D{"d", KEY_D}, Right{"Right", KEY_RIGHT}, U{"u", KEY_U}, I{"i", KEY_I}, O{"o", KEY_O},
    P{"p", KEY_P}, J{"j", KEY_J}, K{"k", KEY_K}, L{"l", KEY_L}, Semicolon{"semicolon", KEY_SEMICOLON},
    One{"1", KEY_ONE}, Two{"2", KEY_TWO}, Three{"3", KEY_THREE}, Seven{"7", KEY_SEVEN}, Eight{"8", KEY_EIGHT},
    Nine{"9", KEY_NINE}, H{"h", KEY_H};

using Q = std::vector<UnitType>;
constexpr UnitType miner = UnitType::miner, melee = UnitType::melee, ranged = UnitType::ranged;

// Only the first queueLength slots count, so slots past the current length never enter a
// comparison.
Q playerQueue() {
  const auto& places = queueTypes[Team::player];
  return {places.begin(), places.begin() + queueLength[Team::player]};
}

// The camera target and desired point.
struct View {
  Vector2 target, desired;
};
// viewNow and setView snapshot and restore the two camera globals, so the direct path and the
// input path can start from the same view.
View viewNow() { return {camera.target, cameraDesired}; }
void setView(View v) {
  camera.target = v.target;
  cameraDesired = v.desired;
}
// A view inside the limits, with the desired point away from the target so
// that every camera operation moves something.
constexpr View startView{{2000.0f, -700.0f}, {2600.0f, -650.0f}};
// fresh puts this step into frameDt, and the last test hands the same step to simulateFrame.
constexpr float testFrameDt = 0.1f;

// What the camera operations `ops` make of the start view.
View viewAfter(const std::function<void()>& ops) {
  // The start view is put back after the operations run, so the input path that follows begins
  // where the direct path began.
  setView(startView);
  ops();
  const View after = viewNow();
  setView(startView);
  return after;
}

// Floats are compared exactly, so the input path must make the same camera calls in the same order
// as the expected operations; the "A and W, up first" case relies on that.
bool sameView(View a, View b) {
  return a.target.x == b.target.x && a.target.y == b.target.y && a.desired.x == b.desired.x &&
         a.desired.y == b.desired.y;
}
std::string describe(View v) {
  return "target (" + std::to_string(v.target.x) + ", " + std::to_string(v.target.y) + "), desired (" +
         std::to_string(v.desired.x) + ", " + std::to_string(v.desired.y) + ")";
}

// The scroll and jump helpers give case tables a name for one camera call each; key and edge input
// must have exactly the effect of these calls.
void scrollUp() { scrollCamera(0.0f, -1.5f); }
void scrollDown() { scrollCamera(0.0f, 1.5f); }
void scrollLeft() { scrollCamera(-1.5f, 0.0f); }
void scrollRight() { scrollCamera(1.5f, 0.0f); }
void jumpOwn() { jumpCamera(CameraPreset::ownSide, CameraPreset::keep); }
void jumpMiddle() { jumpCamera(CameraPreset::middle, CameraPreset::keep); }
void jumpEnemy() { jumpCamera(CameraPreset::enemySide, CameraPreset::keep); }

// One private display and window serve the whole suite; SetUp and TearDown reset only the world.
class InputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { input_driver::openWindow(1920, 1080, "tarnwick input test"); }
  static void TearDownTestSuite() { input_driver::closeWindow(); }
  void SetUp() override { fresh(); }
  void TearDown() override { resetWorld(); }
  // Every case starts from the initial world with a known time step and a plain pointer.
  static void fresh() {
    resetWorld();
    seedRandom(1);
    frameDt = testFrameDt;
    SetMouseOffset(0, 0);
    SetMouseScale(1.0f, 1.0f);
  }
  // Expected flags with only `action` set, or none for a negative action: only(3) sets flags[3],
  // and only(-1) is all false.
  static std::array<bool, actionCount> only(int action) {
    std::array<bool, actionCount> flags{};
    if (action >= 0) flags[static_cast<std::size_t>(action)] = true;
    return flags;
  }
};

TEST_F(InputTest, EachKeyHoldsAndPressesItsOwnActionAlone) {
  const std::pair<Key, int> cases[] = {
      {W, 0},    {Up, 0},   {S, 1},      {Down, 1},   {A, 2},      {Left, 2},  {D, 3},  {Right, 3},
      {U, 4},    {I, 5},    {O, 6},      {P, 7},      {J, 8},      {K, 9},     {L, 10}, {Semicolon, 11},
      {One, 12}, {Two, 13}, {Three, 14}, {Seven, 15}, {Eight, 16}, {Nine, 17}, {H, -1},  // H is no action
  };
  // fresh runs per case because the fixture's SetUp runs only once per test. The first poll sees
  // the key go down (down and pressed), the second poll sees it still held (down only), and after
  // release both are clear.
  for (auto [key, action] : cases) {
    fresh();
    holdKeys({key});
    pollActions();
    EXPECT_EQ(actionDown, only(action)) << key.name;
    EXPECT_EQ(actionPressed, only(action)) << key.name;
    if (action >= 0) {
      EXPECT_TRUE(isActionDown(static_cast<Action>(action))) << key.name;
      EXPECT_TRUE(isActionPressed(static_cast<Action>(action))) << key.name;
    }
    pollActions();  // still held: no new press
    EXPECT_EQ(actionDown, only(action)) << key.name;
    EXPECT_EQ(actionPressed, only(-1)) << key.name;
    releaseKeys({key});
    pollActions();
    EXPECT_EQ(actionDown, only(-1)) << key.name;
    EXPECT_EQ(actionPressed, only(-1)) << key.name;
  }
}

// W and Up both drive the camera-up action: down means either key is held, and pressed is the
// rising edge of that combined state, not of each key.
TEST_F(InputTest, PressIsTheEdgeOfBothKeysTogether) {
  const auto up = Action::actionCameraUp;
  holdKeys({W});
  pollActions();
  EXPECT_TRUE(isActionDown(up) && isActionPressed(up)) << "W went down";
  holdKeys({Up});
  pollActions();
  EXPECT_TRUE(isActionDown(up)) << "W and Up held";
  EXPECT_FALSE(isActionPressed(up)) << "the second key while the first is held is no new press";
  releaseKeys({W});
  pollActions();
  EXPECT_TRUE(isActionDown(up)) << "Up still held";
  EXPECT_FALSE(isActionPressed(up));
  releaseKeys({Up});
  pollActions();
  EXPECT_FALSE(isActionDown(up) || isActionPressed(up)) << "both released";
  holdKeys({Up});
  pollActions();
  EXPECT_TRUE(isActionDown(up) && isActionPressed(up)) << "Up alone went down";
  releaseKeys({Up});
}

TEST_F(InputTest, ProductionKeysBuyOncePerPressInActionOrder) {
  struct Case {
    std::initializer_list<Key> keys;
    std::uint32_t gold;
    Q bought;
    std::uint32_t goldLeft;
  };
  // From these cases a miner costs 250, a melee unit 150 and a ranged unit 350: O, I, U together
  // spend 2000 - 250 - 150 - 350 = 1250. With 400 gold the melee unit leaves 250, too little for a
  // ranged one, and handleInput still succeeds.
  const Case cases[] = {
      {{U}, 2000, Q{miner}, 1750},
      {{I}, 2000, Q{melee}, 1850},
      {{O}, 2000, Q{ranged}, 1650},
      {{P}, 2000, Q{}, 2000},
      {{O, I, U}, 2000, Q{miner, melee, ranged}, 1250},  // one frame: tested miner, melee, ranged
      {{O, I}, 400, Q{melee}, 250},                      // melee first; then too little gold, silently
  };
  for (const Case& c : cases) {
    fresh();
    gold[Team::player] = c.gold;
    holdKeys(c.keys);
    // The second poll sees no new press, so a held key must not buy again.
    for (int frame = 0; frame < 2; ++frame) {  // held through a second frame: no second purchase
      pollActions();
      ASSERT_TRUE(handleInput(InputCategory::productionKeys));
    }
    releaseKeys(c.keys);
    EXPECT_EQ(playerQueue(), c.bought) << input_driver::namesOf(c.keys);
    EXPECT_EQ(gold[Team::player], c.goldLeft) << input_driver::namesOf(c.keys);
  }
}

TEST_F(InputTest, CommandKeysSetThePlayersCommandTheLaterActionWinning) {
  struct Case {
    std::initializer_list<Key> keys;
    TeamCommand before, after;
  };
  // Keys 1, 2 and 3 give retreat, defend and attack; with several held, the action later in action
  // order wins (Three, One gives attack). Keys 7 to 9 do not touch the command here.
  const Case cases[] = {
      {{One}, TeamCommand::defend, TeamCommand::retreat},
      {{Two}, TeamCommand::retreat, TeamCommand::defend},
      {{Three}, TeamCommand::defend, TeamCommand::attack},
      {{Three, One}, TeamCommand::defend, TeamCommand::attack},
      {{Two, One}, TeamCommand::attack, TeamCommand::defend},
      {{One, Two, Three}, TeamCommand::retreat, TeamCommand::attack},
      {{Seven, Eight, Nine}, TeamCommand::retreat, TeamCommand::retreat},
  };
  for (const Case& c : cases) {
    fresh();
    command[Team::player] = c.before;
    holdKeys(c.keys);
    pollActions();
    ASSERT_TRUE(handleInput(InputCategory::commandKeys));
    EXPECT_EQ(command[Team::player], c.after) << input_driver::namesOf(c.keys);
    // Putting the old command back shows whether the held second frame changes anything.
    command[Team::player] = c.before;  // held through a second frame: nothing more
    pollActions();
    ASSERT_TRUE(handleInput(InputCategory::commandKeys));
    EXPECT_EQ(command[Team::player], c.before) << input_driver::namesOf(c.keys);
    releaseKeys(c.keys);
  }
}

TEST_F(InputTest, CameraKeysScrollAndJumpAndOtherwiseTheViewSettles) {
  struct Case {
    const char* name;
    std::initializer_list<Key> keys;
    int frames;  // frames the keys are held through
    std::function<void()> ops;
  };
  // With no camera key the view settles, and scrolls act on every frame a key is held, so "W held"
  // scrolls twice. Jumps act only on a press, so a held J settles on its second frame. Several
  // actions run in action order: J before L, D before K.
  const Case cases[] = {
      {"no key", {}, 1, settleCamera},
      {"keys of other groups", {P, Semicolon, U, One}, 1, settleCamera},
      {"W", {W}, 1, scrollUp},
      {"Down", {Down}, 1, scrollDown},
      {"A", {A}, 1, scrollLeft},
      {"Right", {Right}, 1, scrollRight},
      {"W held", {W}, 2, [] { scrollUp(), scrollUp(); }},
      {"A and W, up first", {A, W}, 1, [] { scrollUp(), scrollLeft(); }},
      {"J", {J}, 1, jumpOwn},
      {"K", {K}, 1, jumpMiddle},
      {"L", {L}, 1, jumpEnemy},
      {"J held: the second frame settles", {J}, 2, [] { jumpOwn(), settleCamera(); }},
      {"L and J, own side first", {L, J}, 1, [] { jumpOwn(), jumpEnemy(); }},
      {"D and K", {K, D}, 1, [] { scrollRight(), jumpMiddle(); }},
  };
  for (const Case& c : cases) {
    fresh();
    const View expected = viewAfter(c.ops);
    // If the expected operations moved nothing, the comparison could not tell input handling from
    // doing nothing.
    ASSERT_FALSE(sameView(expected, startView)) << c.name << ": the camera operations moved nothing";
    setView(startView);
    holdKeys(c.keys);
    for (int frame = 0; frame < c.frames; ++frame) {
      pollActions();
      ASSERT_TRUE(handleInput(InputCategory::cameraKeys));
    }
    releaseKeys(c.keys);
    EXPECT_TRUE(sameView(viewNow(), expected))
        << c.name << ": got " << describe(viewNow()) << ", expected " << describe(expected);
  }
}

TEST_F(InputTest, PointerAtTheScreenEdgesScrolls) {
  struct Case {
    float x;
    std::function<void()> ops;  // empty: the view stays
  };
  // The bands are 200 pixels wide on a 1920 screen: x up to 200 scrolls left, x from 1920 - 200 =
  // 1720 scrolls right. The half pixels just inside the bands show that both limits are inclusive.
  const Case cases[] = {
      {0.0f, scrollLeft}, {200.0f, scrollLeft},   {200.5f, nullptr},      {960.0f, nullptr},
      {1719.5f, nullptr}, {1720.0f, scrollRight}, {1919.0f, scrollRight},
  };
  // The band limits in the cases assume this width.
  ASSERT_EQ(GetScreenWidth(), 1920);
  for (const Case& c : cases) {
    fresh();
    const View expected = c.ops ? viewAfter(c.ops) : startView;
    setView(startView);
    pointAt(c.x, 500.0f);
    ASSERT_TRUE(handleMouse());
    EXPECT_TRUE(sameView(viewNow(), expected))
        << "x " << c.x << ": got " << describe(viewNow()) << ", expected " << describe(expected);
  }

  // On a screen narrower than 400 pixels the pointer can stand in both bands:
  // left, then right, in one frame.
  SetWindowSize(300, 1080);
  // The resize is waited out until raylib reports the new width, because the band limits are
  // computed from it.
  pollUntil([] { return GetScreenWidth() == 300; }, "a screen 300 pixels wide");
  for (float x : {100.0f, 150.0f, 200.0f}) {
    fresh();
    const View expected = viewAfter([] { scrollLeft(), scrollRight(); });
    setView(startView);
    pointAt(x, 500.0f);
    ASSERT_TRUE(handleMouse());
    EXPECT_TRUE(sameView(viewNow(), expected))
        << "narrow screen, x " << x << ": got " << describe(viewNow()) << ", expected " << describe(expected);
  }
  // Later tests in the suite point and click at positions laid out for 1920 pixels.
  SetWindowSize(1920, 1080);
  pollUntil([] { return GetScreenWidth() == 1920; }, "the screen 1920 pixels wide again");
}

TEST_F(InputTest, LeftClickInTheTopBandBuysOrCommandsByItsBand) {
  struct Case {
    float x, y;
    std::optional<UnitType> bought;
    std::optional<TeamCommand> order;
  };
  using C = TeamCommand;
  // Each limit is pinned by a whole pixel and the half pixel after it. x 300 buys nothing and
  // 300.5 buys a miner, x 900 buys ranged and 900.5 lands in the command area, and y 150 still
  // counts while 150.5 does not.
  const Case cases[] = {
      {300.0f, 75.0f, {}, {}},         {300.5f, 75.0f, miner, {}},       {500.0f, 75.0f, miner, {}},
      {500.5f, 75.0f, melee, {}},      {700.0f, 75.0f, melee, {}},       {700.5f, 75.0f, ranged, {}},
      {900.0f, 75.0f, ranged, {}},     {400.0f, 0.0f, miner, {}},        {400.0f, 150.0f, miner, {}},
      {400.0f, 150.5f, {}, {}},        {900.5f, 20.0f, {}, C::retreat},  {1000.0f, 0.0f, {}, C::attack},
      {1000.0f, 0.5f, {}, C::retreat}, {1000.0f, 49.5f, {}, C::retreat}, {1000.0f, 50.0f, {}, C::defend},
      {1000.0f, 89.5f, {}, C::defend}, {1000.0f, 90.0f, {}, C::attack},  {1000.0f, 150.0f, {}, C::attack},
      {1000.0f, 150.5f, {}, {}},       {1400.0f, 20.0f, {}, C::retreat}, {1400.5f, 20.0f, {}, {}},
      {1600.0f, 20.0f, {}, {}},
  };
  for (const Case& c : cases) {
    fresh();
    gold[Team::player] = 2000;
    // Start from a command the click would change, so that a missing change shows.
    const TeamCommand before = c.order ? static_cast<TeamCommand>((ix(*c.order) + 1) % 3) : TeamCommand::defend;
    command[Team::player] = before;
    pointAt(c.x, c.y);
    pressLeftButton();
    ASSERT_TRUE(handleMouse());
    // While the button stays down the press edge is gone, so this second handleMouse must neither
    // buy nor command again.
    PollInputEvents();  // the button stays down: no second click
    ASSERT_TRUE(handleMouse());
    releaseLeftButton();
    const std::string at = "click at " + std::to_string(c.x) + ", " + std::to_string(c.y);
    EXPECT_EQ(playerQueue(), c.bought ? Q{*c.bought} : Q{}) << at;
    // The expected gold is 2000 less the bought type's cost, or 2000 when the click buys nothing.
    EXPECT_EQ(gold[Team::player], 2000u - (c.bought ? statsOf(*c.bought).cost : 0u)) << at;
    EXPECT_EQ(command[Team::player], c.order.value_or(before)) << at;
  }
}

TEST_F(InputTest, AClickOnACommandPictureGivesItsCommand) {
  using namespace command_pictures;
  struct Case {
    std::string what;
    Pixel at;
    TeamCommand order;
  };
  // Visible pixels from the picture files, where the bar draws them: each strip's
  // outermost pixels and the one nearest its middle.
  std::vector<Case> cases;
  // stripsOf gives each visible strip of a picture as drawn in the bar, with probe pixels for each
  // strip.
  for (const Placed& placed : command_pictures::placed) {
    const std::vector<Strip> strips = stripsOf(placed.path, placed.at);
    // A picture with a command of its own needs at least one strip. One without must give exactly
    // one strip per band, and commandOf picks each strip's command from its index.
    ASSERT_TRUE(placed.command ? !strips.empty() : strips.size() == bands.size()) << placed.path;
    for (std::size_t i = 0; i < strips.size(); ++i)
      for (std::size_t p = 0; p < probeNames.size(); ++p)
        cases.push_back({std::string(placed.path) + " strip " + std::to_string(i) + ", " + probeNames[p],
                         strips[i].probes[p], commandOf(placed, i)});
  }
  for (const Case& c : cases) {
    fresh();
    // The same one-step-further start as above, so that an unchanged command fails the check.
    const TeamCommand before = static_cast<TeamCommand>((ix(c.order) + 1) % 3);
    command[Team::player] = before;
    pointAt(static_cast<float>(c.at.x), static_cast<float>(c.at.y));
    pressLeftButton();
    ASSERT_TRUE(handleMouse());
    releaseLeftButton();
    EXPECT_EQ(command[Team::player], c.order) << c.what << ": click at " << c.at.x << ", " << c.at.y;
  }
}

TEST_F(InputTest, AfterTheBattleWithTheBarHiddenClicksBuyAndCommandAndTheEdgesScroll) {
  gameOver = true;
  hudVisible = false;
  gold[Team::player] = 2000;
  // An ASSERT inside the lambda ends only the lambda, so the test body goes on after a failed
  // frame.
  const auto frame = [] { ASSERT_TRUE(simulateFrame(testFrameDt)); };

  pointAt(400.0f, 75.0f);
  pressLeftButton();
  frame();
  releaseLeftButton();
  // After the battle, with the bar hidden, a click at x 400 still buys a miner.
  EXPECT_EQ(playerQueue(), (Q{miner}));

  // A key and a click in one frame: two purchases, the key's first.
  holdKeys({U});
  pointAt(600.0f, 75.0f);
  pressLeftButton();
  frame();
  releaseLeftButton();
  releaseKeys({U});
  // The key's miner comes before the click's melee unit: 2000 - 250 - 250 - 150 leaves 1350.
  EXPECT_EQ(playerQueue(), (Q{miner, miner, melee}));
  EXPECT_EQ(gold[Team::player], 2000u - 250u - 250u - 150u);

  // A command key and a click on the command area: the click comes later and decides.
  holdKeys({Three});
  pointAt(1000.0f, 20.0f);
  pressLeftButton();
  frame();
  releaseLeftButton();
  releaseKeys({Three});
  // Three alone would give attack, but the click at y 20 in the retreat band is handled later and
  // decides.
  EXPECT_EQ(command[Team::player], TeamCommand::retreat);

  // The camera keys rest after the battle (no settle either); the pointer at the
  // left edge still scrolls.
  const View expected = viewAfter(scrollLeft);
  setView(startView);
  holdKeys({D, K});
  pointAt(0.0f, 500.0f);
  frame();
  releaseKeys({D, K});
  EXPECT_TRUE(sameView(viewNow(), expected)) << "got " << describe(viewNow()) << ", expected " << describe(expected);
  // None of the input above turns the bar back on.
  EXPECT_FALSE(hudVisible);
}

// Out-of-range values stop the program with a message containing "corrupt". actionCount lies just
// past the last action, and 200 and 3 lie outside the ranges of Action and InputCategory.
TEST(InputRules, AnActionOrGroupOutsideItsRangeStopsTheProgram) {
  EXPECT_DEATH(isActionDown(static_cast<Action>(actionCount)), "corrupt");
  EXPECT_DEATH(isActionPressed(static_cast<Action>(200)), "corrupt");
  EXPECT_DEATH((void)handleInput(static_cast<InputCategory>(3)), "corrupt");
}
}  // namespace
