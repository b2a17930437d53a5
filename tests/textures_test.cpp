// Loading the pictures from small PNG files written here, in a working folder of
// the test's own: every slot from its path, slot 9 left empty, missing and
// unreadable files leaving empty slots that draw nothing, and the alternate-art
// draws replaying the generator slot by slot.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "render_helpers.h"
#include "world_fixture.h"

namespace {
// Registers a global test environment that gtest owns and sets up before any test, built with a
// 1000 by 1000 size. The pointer is kept only so the call runs during static initialization.
[[maybe_unused]] const auto* window = ::testing::AddGlobalTestEnvironment(new WindowEnvironment(1000, 1000));

namespace fs = std::filesystem;

// The same path is the last entry of slotPaths, so it is both the alternate picture and slot
// textureAlternateArt's own file.
constexpr const char* alternatePath = "assets/vemb/final.png";
// 77 by 7 matches no other slot's size, whose widths run from 10 to 32. Any slot showing 77 by 7
// therefore holds the alternate picture.
constexpr int alternateWidth = 77, alternateHeight = 7;

// Where each slot's picture is read from; slot 9 has no file.
const std::array<const char*, textureSlotCount> slotPaths{
    "assets/orb.png",          "assets/orb_alt.png",
    "assets/bg.png",           "assets/bgbg.png",
    "assets/orb_crack.png",    "assets/projectile.png",
    "assets/ui/hud.png",       "assets/minersheet.png",
    "assets/earthsheet.png",   nullptr,
    "assets/unisheet.png",     "assets/ui/icm.png",
    "assets/ui/icm2.png",      "assets/ui/icm3.png",
    "assets/ui/icon.png",      "assets/ui/icon1.png",
    "assets/ui/icon2.png",     "assets/ui/icon3.png",
    "assets/ui/lhr.png",       "assets/ui/rhb.png",
    "assets/orb_alt_dead.png", "assets/orb_dead.png",
    "assets/grave.png",        alternatePath,
};

// Each slot's own picture has a width of its own, so a slot tells which file it holds.
int ownWidth(std::size_t slot) { return slot == textureAlternateArt ? alternateWidth : 10 + static_cast<int>(slot); }
// Every other picture is 4 high, so width alone tells them apart. For example, slot 5 is 15 by 4.
int ownHeight(std::size_t slot) { return slot == textureAlternateArt ? alternateHeight : 4; }

// Counts a slot as empty only when every field of the Texture2D is zero. A zero id with a leftover
// size would fail the check.
bool isEmpty(const Texture2D& t) {
  return t.id == 0 && t.width == 0 && t.height == 0 && t.mipmaps == 0 && t.format == 0;
}

class TexturesTest : public WorldTest {
 protected:
  // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a mutable string
  // that folder_ is read from afterwards. Changing the working directory makes every relative
  // asset path land in this fresh folder.
  void SetUp() override {
    WorldTest::SetUp();
    home_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "tarnwick-textures-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::current_path(folder_);
  }
  // Restores the original working directory before deleting the temporary folder, so later tests
  // resolve paths from where they started.
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(folder_);
    WorldTest::TearDown();
  }
  // Writes every picture the game reads, each at its own size.
  static void writeAssets() {
    // Clears any assets left by an earlier case, including files that case removed or overwrote
    // with text, so each call starts from a full, readable set.
    fs::remove_all("assets");
    fs::create_directories("assets/ui");
    fs::create_directories("assets/vemb");
    // Slot 9 has a null path and is skipped. The colour plays no part, since only sizes are
    // checked. A failed ASSERT_TRUE here returns from writeAssets only, not from the test.
    for (std::size_t slot = 0; slot < textureSlotCount; ++slot) {
      if (slotPaths[slot] == nullptr) continue;
      const Image image = GenImageColor(ownWidth(slot), ownHeight(slot), Color{200, 100, 50, 255});
      ASSERT_TRUE(ExportImage(image, slotPaths[slot])) << slotPaths[slot];
      UnloadImage(image);
    }
  }
  // A nonzero id together with the slot's unique size shows the slot loaded its own file rather
  // than another slot's file or the alternate.
  static void expectOwnPicture(std::size_t slot) {
    EXPECT_NE(textures[slot].id, 0u) << "slot " << slot;
    EXPECT_EQ(textures[slot].width, ownWidth(slot)) << "slot " << slot;
    EXPECT_EQ(textures[slot].height, ownHeight(slot)) << "slot " << slot;
  }

 private:
  fs::path home_, folder_;
};

TEST_F(TexturesTest, EverySlotHoldsThePictureOfItsPathAndSlotNineStaysEmpty) {
  writeAssets();
  // alternateArtActive is not set in this test. The last check expects setupLevel to leave the
  // generator state exactly as it was.
  const auto before = rng;
  setupLevel();
  for (std::size_t slot = 0; slot < textureSlotCount; ++slot) {
    if (slot == textureSpareSheet) {
      EXPECT_TRUE(isEmpty(textures[slot]));
    } else {
      expectOwnPicture(slot);
    }
  }
  EXPECT_EQ(rng, before) << "without alternate art nothing is drawn from the generator";
}

TEST_F(TexturesTest, MissingOrUnreadablePicturesLeaveEmptySlotsAndTheGameDrawsOn) {
  struct Case {
    const char* what;
    std::vector<const char*> removed, unreadable;
    std::vector<std::size_t> empty;
  };
  // In the second case, removing assets/ui empties slots 6 and 11 to 19, all of whose paths sit
  // under it. orb.png is slot 0 and bg.png is slot 2. The third case empties all 24 slots.
  const std::vector<Case> cases{
      {"no alternate picture", {alternatePath}, {}, {textureSpareSheet, textureAlternateArt}},
      {"a missing file, an unreadable one and no ui folder",
       {"assets/orb.png", "assets/ui"},
       {"assets/bg.png"},
       {0, 2, 6, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {"no assets folder", {"assets"}, {}, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                            12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
  };
  for (const Case& c : cases) {
    // Clears the previous case's appended units, projectiles and graves before new ones are added.
    resetWorld();
    writeAssets();
    for (const char* path : c.removed) fs::remove_all(path);
    // The temporary ofstream truncates the file and writes plain text, so the file exists but is
    // not a PNG.
    for (const char* path : c.unreadable) std::ofstream(path) << "not a picture";
    setupLevel();
    for (std::size_t slot = 0; slot < textureSlotCount; ++slot) {
      if (std::find(c.empty.begin(), c.empty.end(), slot) != c.empty.end()) {
        EXPECT_TRUE(isEmpty(textures[slot])) << c.what << ", slot " << slot;
      } else {
        expectOwnPicture(slot);
      }
    }
    // A whole frame's drawing with every kind of thing to draw; the bar's texts still show.
    alternateArtActive = true;
    // One walking unit of each type per team. unitCount is raised by hand to match each append.
    for (UnitType type : {UnitType::miner, UnitType::melee, UnitType::spare, UnitType::ranged}) {
      Unit unit{};
      unit.type = type;
      unit.state = UnitState::walk;
      for (Team team : {Team::player, Team::computer}) {
        ASSERT_TRUE(append(units[team], unit));
        ++unitCount[team];
      }
    }
    ASSERT_TRUE(append(projectiles, Projectile{{0, 0}, {0, 0}, 4.0f, Team::computer}));
    ++projectileCount;
    ASSERT_TRUE(append(graves, Vector2{0, 0}));
    // Draws into a 1000 by 200 image: background, the player's team, then the HUD.
    const Image image = renderOffscreen(1000, 200, {0.0f, 0.0f}, false, BLACK, [] {
      drawBackground();
      drawTeam(Team::player);
      drawHud();
    });
    // Counts yellow pixels in the 80 by 40 box x 360 to 439, y 160 to 199, which is 3200 pixels.
    // More than 100 means the text drew even with textures empty.
    int yellow = 0;
    for (int y = 160; y < 200; ++y) {
      for (int x = 360; x < 440; ++x) yellow += sameColor(GetImageColor(image, x, y), YELLOW) ? 1 : 0;
    }
    EXPECT_GT(yellow, 100) << c.what << ": the miner's cost text";
    UnloadImage(image);
  }
}

TEST_F(TexturesTest, AlternateArtReplacesEachSlotButTheGraveWhenItsDrawIsAtMostNineTenths) {
  std::size_t replacedSeen = 0, keptSeen = 0;
  // Each of the four seeds runs once with the alternate file present and once with it removed,
  // giving eight runs in all.
  for (bool alternatePresent : {true, false}) {
    for (std::uint64_t seed : {11u, 12u, 13u, 14u}) {
      resetWorld();
      writeAssets();
      if (!alternatePresent) fs::remove(alternatePath);
      alternateArtActive = true;
      seedRandom(seed);
      setupLevel();
      const std::uint64_t nextAfterSetup = randomNext();

      // Replay: one draw per slot in ascending order, none for the grave.
      seedRandom(seed);
      std::optional<unsigned> alternateId;
      for (std::size_t slot = 0; slot < textureSlotCount; ++slot) {
        const std::string what = "seed " + std::to_string(seed) + ", slot " + std::to_string(slot) +
                                 (alternatePresent ? "" : ", no alternate picture");
        if (slot == textureGrave) {
          expectOwnPicture(slot);
          continue;
        }
        // Must consume one randomFloat per slot in ascending slot order, matching setupLevel. A
        // draw of 0.9 replaces the slot; 0.95 keeps it.
        const bool replaced = 0.9f >= randomFloat();
        (replaced ? replacedSeen : keptSeen)++;
        const Texture2D& t = textures[slot];
        // A replaced slot whose alternate file is missing stays empty; it does not fall back to
        // its own picture.
        if (replaced && !alternatePresent) {
          EXPECT_TRUE(isEmpty(t)) << what;
        } else if (replaced) {
          EXPECT_EQ(t.width, alternateWidth) << what;
          EXPECT_EQ(t.height, alternateHeight) << what;
          // The first replaced slot fixes the expected id. Every later replaced slot must share
          // it, so the alternate is loaded once.
          if (!alternateId) alternateId = t.id;
          EXPECT_EQ(t.id, *alternateId) << what << ": all replaced slots share one texture";
        } else if (slot == textureSpareSheet || (slot == textureAlternateArt && !alternatePresent)) {
          EXPECT_TRUE(isEmpty(t)) << what;
        } else {
          expectOwnPicture(slot);
        }
      }
      // The 24 slots minus the grave make 23 draws.
      EXPECT_EQ(randomNext(), nextAfterSetup) << "exactly 23 draws";
      // Relies on texture ids rising in load order. Every nonzero id other than the alternate's
      // must be greater than the alternate's.
      if (alternateId) {
        // The alternate picture was loaded before any slot's own picture.
        for (std::size_t slot = 0; slot < textureSlotCount; ++slot) {
          if (textures[slot].id != *alternateId && textures[slot].id != 0) {
            EXPECT_LT(*alternateId, textures[slot].id) << "slot " << slot;
          }
        }
      }
    }
  }
  // Across the eight runs, both outcomes must occur so that both branches above were exercised.
  EXPECT_GT(replacedSeen, 0u);
  EXPECT_GT(keptSeen, 0u);
}

TEST_F(TexturesTest, ADrawOfExactlyNineTenthsReplacesAndTheNextFloatAboveDoesNot) {
  // A generator state whose next output has chosen top 24 bits, so the first
  // draw (slot 0's) is exactly that many 2^-24ths.
  auto firstDrawOf = [](std::uint64_t top24) {
    // Puts the chosen 24 bits at the top of the 64-bit output.
    const std::uint64_t output = top24 << 40;
    // (x << 41) | (x >> 23) is a left rotation by 41 bits. Only the last of the four state words
    // carries the value.
    rng = {0, 1, 2, (output << 41) | (output >> 23)};  // rotated so the output comes out
  };
  // 0.9f is exactly 15099494 / 2^24, so nineTenths is 15099494, and 15099495 gives the next float
  // above 0.9f.
  const std::uint64_t nineTenths = static_cast<std::uint64_t>(0.9f * 0x1.0p24f);
  for (std::uint64_t top24 : {nineTenths, nineTenths + 1}) {
    resetWorld();
    writeAssets();
    alternateArtActive = true;
    firstDrawOf(top24);
    ASSERT_EQ(randomFloat() == 0.9f, top24 == nineTenths);
    firstDrawOf(top24);
    setupLevel();
    if (top24 == nineTenths) {
      EXPECT_EQ(textures[0].width, alternateWidth) << "0.9 replaces";
    } else {
      expectOwnPicture(0);
    }
  }
}
}  // namespace
