// The heads-up bar drawn for real into an off-screen screen: its texts against
// the same texts drawn where the bar must put them, and its pictures with the
// button being built greyed and the player's command lit.
#include <string>
#include <vector>

#include "render_helpers.h"
#include "world_fixture.h"

namespace {
// The same window as in the other drawing tests. The bar is drawn into an off-screen target of its
// own.
[[maybe_unused]] const auto* window = ::testing::AddGlobalTestEnvironment(new WindowEnvironment(1000, 1000));

// The background colour differs from every picture colour, so pixels nothing covers are easy to
// recognise.
constexpr Color background{0, 0, 80, 255};
constexpr Color barColor{60, 60, 60, 255}, areaColor{200, 200, 40, 255};
constexpr Color minerColor{200, 40, 40, 255}, meleeColor{40, 200, 40, 255}, rangedColor{40, 40, 200, 255};
constexpr Color retreatColor{250, 120, 0, 255}, defendColor{0, 120, 250, 255}, attackColor{250, 0, 120, 255};

Image drawHudOffscreen() {
  return renderOffscreen(1600, 200, {0.0f, 0.0f}, false, background, [] { drawHud(); });
}

// The arguments of one DrawText call.
struct Text {
  std::string text;
  int x, y, size;
  Color color;
};

// What the bar should show: its texts alone, as raylib draws them.
Image drawTexts(const std::vector<Text>& texts) {
  // The expected picture uses the same size and background as drawHudOffscreen, so an exact
  // comparison can differ only in the texts.
  return renderOffscreen(1600, 200, {0.0f, 0.0f}, false, background, [&] {
    for (const Text& t : texts) DrawText(t.text.c_str(), t.x, t.y, t.size, t.color);
  });
}

class HudTest : public WorldTest {
 protected:
  // The player's queue as production keeps it: counts per type and the head.
  static void queue(std::uint8_t miners, std::uint8_t melee, std::uint8_t ranged, UnitType head, double timeLeft) {
    playerQueuedPerType[ix(UnitType::miner)] = miners;
    playerQueuedPerType[ix(UnitType::melee)] = melee;
    playerQueuedPerType[ix(UnitType::ranged)] = ranged;
    // The head is stored as the type's index, and timeLeft is the head's remaining build time.
    playerBuildingType = static_cast<std::uint8_t>(ix(head));
    queueTimer[Team::player] = timeLeft;
  }
  static void usePictures() {
    // The pictures are made once, while the window from the environment is already open. Their
    // sizes set the areas checked below: the bar 1200 x 150, the buttons 200 x 150 and the icons
    // 100 x 25.
    static const std::array<Texture2D, textureSlotCount> slots = [] {
      std::array<Texture2D, textureSlotCount> s{};
      s[textureHudBar] = solidTexture(1200, 150, barColor);
      s[textureMinerButton] = solidTexture(200, 150, minerColor);
      s[textureMeleeButton] = solidTexture(200, 150, meleeColor);
      s[textureRangedButton] = solidTexture(200, 150, rangedColor);
      s[textureCommandAreaIcon] = solidTexture(200, 150, areaColor);
      s[textureRetreatIcon] = solidTexture(100, 25, retreatColor);
      s[textureDefendIcon] = solidTexture(100, 25, defendColor);
      s[textureAttackIcon] = solidTexture(100, 25, attackColor);
      return s;
    }();
    textures = slots;
  }
};

TEST_F(HudTest, TextsShowCostsCountsCountdownAndGoldWhereTheyBelong) {
  // Without pictures (as when they fail to load) the bar is its texts alone.
  const std::vector<Text> costs{
      {"250", 360, 160, 40, YELLOW}, {"150", 560, 160, 40, YELLOW}, {"350", 760, 160, 40, YELLOW}};
  struct Case {
    const char* what;
    std::array<std::uint8_t, 3> queued;  // miner, melee, ranged
    UnitType head;
    double timeLeft;
    std::uint32_t gold;
    std::vector<Text> shown;  // besides the costs
  };
  // Counts appear only for types with something queued. The countdown sits 20 px left of the
  // head's count, with one decimal: 3.14 shows "3.1", 12.34 shows "12.3" and -0.01 shows "-0.0".
  const std::vector<Case> cases{
      {"nothing queued", {0, 0, 0}, UnitType::miner, 0.0, 750, {{"750", 1400, 45, 50, YELLOW}}},
      {"miner building, then two melee",
       {1, 2, 0},
       UnitType::miner,
       3.14,
       500,
       {{"3.1", 340, 50, 40, BLACK},
        {"1", 360, 100, 40, BLACK},
        {"2", 560, 100, 40, BLACK},
        {"500", 1400, 45, 50, YELLOW}}},
      {"melee building, one miner behind",
       {1, 1, 0},
       UnitType::melee,
       12.34,
       1234567,
       {{"1", 360, 100, 40, BLACK},
        {"12.3", 540, 50, 40, BLACK},
        {"1", 560, 100, 40, BLACK},
        {"1234567", 1400, 45, 50, YELLOW}}},
      {"ten ranged, the head's time just run out",
       {0, 0, 10},
       UnitType::ranged,
       -0.01,
       0,
       {{"-0.0", 740, 50, 40, BLACK}, {"10", 760, 100, 40, BLACK}, {"0", 1400, 45, 50, YELLOW}}},
  };
  for (const Case& c : cases) {
    resetWorld();
    queue(c.queued[0], c.queued[1], c.queued[2], c.head, c.timeLeft);
    // queue() always names a head, so an empty queue is given noBuildingType here, and no
    // countdown is drawn.
    if (c.queued == std::array<std::uint8_t, 3>{0, 0, 0}) playerBuildingType = noBuildingType;
    gold[Team::player] = c.gold;
    std::vector<Text> expected = costs;
    expected.insert(expected.end(), c.shown.begin(), c.shown.end());
    const Image shown = drawHudOffscreen();
    const Image wanted = drawTexts(expected);
    EXPECT_TRUE(sameImage(shown, wanted)) << c.what;
    UnloadImage(shown);
    UnloadImage(wanted);
  }
}

TEST_F(HudTest, TheButtonBeingBuiltIsGreyedAndTheOthersAreNot) {
  struct Case {
    const char* what;
    std::array<std::uint8_t, 3> queued;
    std::uint8_t head;
    std::array<bool, 3> greyed;
  };
  const std::vector<Case> cases{
      {"nothing queued", {0, 0, 0}, noBuildingType, {false, false, false}},
      {"miner building, melee queued", {1, 2, 0}, 0, {true, false, false}},
      {"melee building", {0, 1, 0}, 1, {false, true, false}},
      {"ranged building, miner queued", {1, 0, 3}, 3, {false, false, true}},
  };
  const std::array<Color, 3> colors{minerColor, meleeColor, rangedColor};
  const std::array<int, 3> lefts{300, 500, 700};
  for (const Case& c : cases) {
    resetWorld();
    usePictures();
    // The head passed here is overwritten on the next line by the case's raw index, which can be
    // noBuildingType.
    queue(c.queued[0], c.queued[1], c.queued[2], UnitType::miner, 1.5);
    playerBuildingType = c.head;
    const Image image = drawHudOffscreen();
    for (std::size_t b = 0; b < 3; ++b) {
      const Color expected = c.greyed[b] ? greyed(colors[b]) : colors[b];
      // Top-left and bottom-right of the 200 x 150 button, clear of its texts.
      EXPECT_TRUE(pixelIs(image, lefts[b], 0, expected)) << c.what << ", button " << b;
      EXPECT_TRUE(pixelIs(image, lefts[b] + 199, 149, expected)) << c.what << ", button " << b;
    }
    // The bar under the buttons from x 240, the command area's icon from 900.
    EXPECT_TRUE(pixelIs(image, 240, 0, barColor));
    EXPECT_TRUE(pixelIs(image, 239, 75, background));
    EXPECT_TRUE(pixelIs(image, 1439, 149, barColor));
    EXPECT_TRUE(pixelIs(image, 1440, 140, background));
    EXPECT_TRUE(pixelIs(image, 270, 150, background));
    EXPECT_TRUE(pixelIs(image, 900, 0, areaColor));
    EXPECT_TRUE(pixelIs(image, 1099, 149, areaColor));
    UnloadImage(image);
  }
}

TEST_F(HudTest, ExactlyTheCurrentCommandIconIsLit) {
  struct Case {
    TeamCommand command;
    std::array<bool, 3> lit;  // retreat, defend, attack
  };
  const std::vector<Case> cases{
      {TeamCommand::retreat, {true, false, false}},
      {TeamCommand::defend, {false, true, false}},
      {TeamCommand::attack, {false, false, true}},
      {static_cast<TeamCommand>(3), {false, false, true}},  // any other value lights attack
  };
  const std::array<Color, 3> colors{retreatColor, defendColor, attackColor};
  // The icons are 25 px tall, drawn at y 20, 50 and 80 from x 1100, so 1199 and top + 24 are their
  // far corners.
  const std::array<int, 3> tops{20, 50, 80};
  for (const Case& c : cases) {
    resetWorld();
    usePictures();
    command[Team::player] = c.command;
    const Image image = drawHudOffscreen();
    for (std::size_t i = 0; i < 3; ++i) {
      const Color expected = c.lit[i] ? colors[i] : greyed(colors[i]);
      EXPECT_TRUE(pixelIs(image, 1100, tops[i], expected)) << int(c.command) << ", icon " << i;
      EXPECT_TRUE(pixelIs(image, 1199, tops[i] + 24, expected)) << int(c.command) << ", icon " << i;
    }
    UnloadImage(image);
  }
}
}  // namespace
