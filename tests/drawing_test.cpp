// The world view drawn for real into an off-screen target: pictures made here
// with one colour per cell, read back to show which cell is drawn where, the
// computer's units mirrored, its shots turned, the depth order, the graves, the
// backgrounds and the bases with their strip column, crack and dead pictures.
#include <vector>

#include "render_helpers.h"
#include "world_fixture.h"

namespace {
[[maybe_unused]] const auto* window = ::testing::AddGlobalTestEnvironment(new WindowEnvironment(1000, 1000));

constexpr Color clear{0, 0, 0, 255};

// A sheet cell: red tells the column, green the row, blue the half (left 60,
// right 200), so a mirrored cell shows its halves swapped.
Color cellColor(int row, int column, bool rightHalf) {
  return {static_cast<unsigned char>(10 + 20 * column), static_cast<unsigned char>(10 + 60 * row),
          static_cast<unsigned char>(rightHalf ? 200 : 60), 255};
}

Texture2D sheetTexture(int columns, int rows) {
  Image image = GenImageColor(800 * columns, 800 * rows, BLANK);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      ImageDrawRectangle(&image, 800 * column, 800 * row, 400, 800, cellColor(row, column, false));
      ImageDrawRectangle(&image, 800 * column + 400, 800 * row, 400, 800, cellColor(row, column, true));
    }
  }
  return uploadImage(image);
}

// An orb strip of 14 cells of 150 x 300: blue tells the column. With
// `upperHalfOnly` the lower half of each cell is transparent.
Color stripColor(Color picture, int column) {
  return {picture.r, picture.g, static_cast<unsigned char>(10 + 15 * column), 255};
}
Texture2D stripTexture(Color picture, bool upperHalfOnly = false) {
  Image image = GenImageColor(150 * 14, 300, BLANK);
  for (int column = 0; column < 14; ++column) {
    ImageDrawRectangle(&image, 150 * column, 0, 150, upperHalfOnly ? 150 : 300, stripColor(picture, column));
  }
  return uploadImage(image);
}

constexpr Color playerOrb{250, 10, 0, 255}, computerOrb{10, 250, 0, 255}, crack{250, 250, 0, 255},
    playerDead{120, 10, 0, 255}, computerDead{10, 120, 0, 255};
constexpr Color shotTail{255, 0, 255, 255}, shotHead{0, 255, 255, 255};
constexpr Color graveColor{90, 60, 30, 255}, farColor{50, 50, 150, 255}, nearColor{150, 50, 50, 255};

struct Pictures {
  std::array<Texture2D, textureSlotCount> slots{};
  Pictures() {
    slots[textureMinerSheet] = sheetTexture(11, 1);
    slots[textureMeleeSheet] = sheetTexture(11, 2);
    slots[textureRangedSheet] = sheetTexture(2, 4);
    // Slot 9, the spare unit's sheet, stays empty as the game leaves it.
    slots[texturePlayerBase] = stripTexture(playerOrb);
    slots[textureComputerBase] = stripTexture(computerOrb);
    slots[textureBaseCrack] = stripTexture(crack, true);
    slots[texturePlayerBaseDead] = stripTexture(playerDead);
    slots[textureComputerBaseDead] = stripTexture(computerDead);
    Image shot = GenImageColor(72, 40, shotTail);
    ImageDrawRectangle(&shot, 36, 0, 36, 40, shotHead);
    slots[textureProjectile] = uploadImage(shot);
    slots[textureGrave] = solidTexture(80, 80, graveColor);
    slots[textureFarBackground] = solidTexture(300, 200, farColor);
    slots[textureBackground] = solidTexture(400, 100, nearColor);
  }
};

class DrawingTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    usePictures();
  }
  // Puts the test's pictures in their slots, with the clock where nothing ticks.
  static void usePictures() {
    static const Pictures pictures;  // made once, after the window is open
    textures = pictures.slots;
    animClock = 0.0;
  }
  static void addUnit(Team team, Vector2 position, UnitType type, UnitState state, std::uint8_t animFrame) {
    Unit unit{};
    unit.position = position;
    unit.type = type;
    unit.state = state;
    unit.animFrame = animFrame;
    unit.hp = 100;
    ASSERT_TRUE(append(units[team], unit));
    ++unitCount[team];
  }
  static void addShot(Vector2 position, Team team) {
    ASSERT_TRUE(append(projectiles, Projectile{position, position, 4.0f, team}));
    ++projectileCount;
  }
  // The world from (0, 0), 1000 x 700, as one frame's passes draw it.
  static Image drawUnits() {
    return renderOffscreen(1000, 700, {0.0f, 0.0f}, true, clear, [] { drawTeam(Team::player); });
  }
};

TEST_F(DrawingTest, EachUnitShowsTheCellOfItsColumnAndTypeMirroredForTheComputer) {
  struct Case {
    const char* what;
    Team team;
    UnitType type;
    UnitState state;
    std::uint8_t animFrame;
    int column, row;  // the cell expected; -1 when nothing is drawn
  };
  const std::vector<Case> cases{
      {"player melee attacking", Team::player, UnitType::melee, UnitState::attack, 6, 6, 1},
      {"player melee walking", Team::player, UnitType::melee, UnitState::walk, 3, 3, 1},
      {"player melee idle", Team::player, UnitType::melee, UnitState::idle, 0, 0, 1},
      {"player miner at 9", Team::player, UnitType::miner, UnitState::mine, 9, 1, 0},
      {"player miner at 10", Team::player, UnitType::miner, UnitState::mine, 10, 0, 0},
      {"player miner walking at 3", Team::player, UnitType::miner, UnitState::walk, 3, 1, 0},
      {"player ranged", Team::player, UnitType::ranged, UnitState::walk, 1, 1, 3},
      {"computer melee attacking", Team::computer, UnitType::melee, UnitState::attack, 8, 8, 1},
      {"computer miner at 9", Team::computer, UnitType::miner, UnitState::mine, 9, 1, 0},
      {"computer ranged", Team::computer, UnitType::ranged, UnitState::idle, 0, 0, 3},
      {"a spare unit has no sheet", Team::player, UnitType::spare, UnitState::walk, 2, -1, 2},
  };
  const Vector2 at{300.0f, 200.0f};
  for (const Case& c : cases) {
    resetWorld();
    usePictures();
    addUnit(c.team, at, c.type, c.state, c.animFrame);
    const Image image = drawUnits();
    const bool mirrored = c.team == Team::computer;
    const Color left = c.column < 0 ? clear : cellColor(c.row, c.column, mirrored);
    const Color right = c.column < 0 ? clear : cellColor(c.row, c.column, !mirrored);
    // The 200 x 200 box at the unit's position, its left half and its right half.
    expectArea(image, 300, 200, 200, 200, left, right, clear, c.what);
    EXPECT_TRUE(pixelIs(image, 399, 399, left)) << c.what;
    EXPECT_TRUE(pixelIs(image, 400, 200, right)) << c.what;
    UnloadImage(image);
  }
}

TEST_F(DrawingTest, LargerYIsDrawnOverAndTheComputerOverThePlayer) {
  // Listed deeper first; each unit shows its own column of the melee sheet.
  addUnit(Team::player, {150.0f, 150.0f}, UnitType::melee, UnitState::walk, 2);   // b
  addUnit(Team::player, {100.0f, 100.0f}, UnitType::melee, UnitState::walk, 1);   // a
  addUnit(Team::player, {100.0f, 400.0f}, UnitType::melee, UnitState::walk, 3);   // p, same y as q
  addUnit(Team::player, {150.0f, 400.0f}, UnitType::melee, UnitState::walk, 4);   // q, listed after p
  addUnit(Team::computer, {200.0f, 50.0f}, UnitType::melee, UnitState::walk, 3);  // c, above both
  const Image image = drawUnits();
  EXPECT_TRUE(pixelIs(image, 120, 120, cellColor(1, 1, false))) << "a alone";
  EXPECT_TRUE(pixelIs(image, 180, 200, cellColor(1, 2, false))) << "b over a";
  EXPECT_TRUE(pixelIs(image, 260, 300, cellColor(1, 2, true))) << "b alone";
  EXPECT_TRUE(pixelIs(image, 250, 200, cellColor(1, 3, true))) << "c over a and b (mirrored)";
  EXPECT_TRUE(pixelIs(image, 200, 450, cellColor(1, 4, false))) << "q over p: equal y keeps list order";
  UnloadImage(image);
  // The lists stay sorted by y for the next frame.
  ASSERT_EQ(units[Team::player].size(), 4u);
  EXPECT_EQ(units[Team::player][0].animFrame, 1);
  EXPECT_EQ(units[Team::player][1].animFrame, 2);
  EXPECT_EQ(units[Team::player][2].animFrame, 3);
  EXPECT_EQ(units[Team::player][3].animFrame, 4);
}

TEST_F(DrawingTest, OneFrameTicksBothTeamsOnceBeforeDrawing) {
  addUnit(Team::player, {100.0f, 100.0f}, UnitType::melee, UnitState::walk, 1);
  addUnit(Team::computer, {500.0f, 100.0f}, UnitType::melee, UnitState::walk, 2);
  animClock = 0.3;
  Image image = drawUnits();
  EXPECT_TRUE(pixelIs(image, 150, 150, cellColor(1, 2, false))) << "the player's unit ticked to column 2";
  EXPECT_TRUE(pixelIs(image, 550, 150, cellColor(1, 3, true))) << "the computer's unit ticked to column 3";
  UnloadImage(image);
  EXPECT_EQ(animClock, 0.0);
  EXPECT_EQ(baseFrame, 1);
  image = drawUnits();  // the clock stands at 0: no tick
  EXPECT_TRUE(pixelIs(image, 150, 150, cellColor(1, 2, false)));
  UnloadImage(image);
  EXPECT_EQ(units[Team::computer][0].animFrame, 3);
  EXPECT_EQ(baseFrame, 1);
}

TEST_F(DrawingTest, ShotsCoverTheirAreaAndTheComputersAreTurnedAboutTheCorner) {
  addShot({400.0f, 300.0f}, Team::player);
  addShot({400.0f, 500.0f}, Team::computer);
  const Image image = drawUnits();
  // The player's shot from (400, 300) to (472, 340), as the picture is; the
  // computer's from (328, 460) to (400, 500), head to the left.
  expectArea(image, 400, 300, 72, 40, shotTail, shotHead, clear, "player's shot");
  expectArea(image, 328, 460, 72, 40, shotHead, shotTail, clear, "computer's shot");
  EXPECT_TRUE(pixelIs(image, 410, 510, clear)) << "nothing where an unturned shot would be";
  UnloadImage(image);
}

TEST_F(DrawingTest, GravesShowAtAQuarterOverUnitsAndShotsOnlyWithAlternateArt) {
  addUnit(Team::computer, {600.0f, 100.0f}, UnitType::melee, UnitState::walk, 1);
  addShot({600.0f, 100.0f}, Team::player);
  ASSERT_TRUE(append(graves, Vector2{600.0f, 100.0f}));
  for (bool active : {false, true}) {
    alternateArtActive = active;
    const Image image = drawUnits();
    EXPECT_TRUE(pixelIs(image, 600, 100, active ? graveColor : shotTail)) << active;
    EXPECT_TRUE(pixelIs(image, 619, 119, active ? graveColor : shotTail)) << active;
    EXPECT_TRUE(pixelIs(image, 620, 110, shotTail)) << "a grave is 20 x 20 from an 80 x 80 picture";
    EXPECT_TRUE(pixelIs(image, 610, 120, shotTail));
    EXPECT_TRUE(pixelIs(image, 650, 250, cellColor(1, 1, true))) << "the unit under the shot";
    UnloadImage(image);
  }
}

TEST_F(DrawingTest, BackgroundsAtTheirPlacesAndSizes) {
  const Image image = renderOffscreen(1500, 1000, {0.0f, -900.0f}, true, clear, [] { drawBackground(); });
  // Far background at (0, -900), 300 x 200; near background at (1000, 0), 400 x 100.
  expectArea(image, 0, 0, 300, 200, farColor, farColor, clear, "far background");
  expectArea(image, 1000, 900, 400, 100, nearColor, nearColor, clear, "near background");
  UnloadImage(image);
}

TEST_F(DrawingTest, BasesShowTheirStripColumnWithCrackAtHalfAndDeadAtZero) {
  struct Case {
    std::uint32_t hp;
    std::uint8_t baseFrame;
    int column;
    bool living, cracked;
  };
  const std::vector<Case> cases{
      {3000, 0, 0, true, false}, {1501, 5, 5, true, false}, {1500, 5, 5, true, true},   {1, 13, 13, true, true},
      {0, 7, 7, false, false},   {0, 0, 0, false, false},   {3000, 14, 0, true, false},
  };
  for (const Case& c : cases) {
    for (Team team : {Team::player, Team::computer}) {
      resetWorld();
      usePictures();
      baseHp[team] = c.hp;
      baseFrame = c.baseFrame;
      // Both bases, from x 0 to 5100 and y -100 to 300.
      const Image image = renderOffscreen(5100, 400, {0.0f, -100.0f}, true, clear, [] { drawBackground(); });
      const bool player = team == Team::player;
      const int left = player ? 100 : 4850;
      const Color living = player ? playerOrb : computerOrb;
      const Color picture = stripColor(c.living ? living : (player ? playerDead : computerDead), c.column);
      const Color upper = c.cracked ? stripColor(crack, c.column) : picture;
      // The orb covers (left, -50) to (left + 150, 250); the crack its upper half.
      const std::string what = std::to_string(c.hp) + " hp at column " + std::to_string(c.baseFrame);
      expectArea(image, left, 50, 150, 300, upper, picture, clear, what);
      EXPECT_TRUE(pixelIs(image, left + 149, 199, upper)) << what;
      EXPECT_TRUE(pixelIs(image, left, 200, picture)) << what;
      // The other base stands unharmed at full health, in the same column.
      const int otherLeft = player ? 4850 : 100;
      EXPECT_TRUE(pixelIs(image, otherLeft + 75, 300, stripColor(player ? computerOrb : playerOrb, c.column)));
      EXPECT_EQ(baseFrame, c.column) << "a column past 13 starts again at 0";
      UnloadImage(image);
    }
  }
}
}  // namespace
