// The picture files, opened from assets/ under the working directory the way the
// game opens them, against the geometry the drawing needs: sheet cells and orb
// strips where the source rectangles cut them, backgrounds that fill every view,
// and bar pictures on which the game's texts stay readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "command_pictures.h"
#include "raylib.h"

namespace {

// One picture as 8-bit RGBA pixels.
struct Picture {
  int width = 0, height = 0;
  std::vector<Color> pixels;

  explicit Picture(const std::string& path) {
    SetTraceLogLevel(LOG_WARNING);
    Image image = LoadImage(path.c_str());
    if (image.data == nullptr) return;
    width = image.width;
    height = image.height;
    Color* colors = LoadImageColors(image);
    pixels.assign(colors, colors + static_cast<size_t>(width) * static_cast<size_t>(height));
    UnloadImageColors(colors);
    UnloadImage(image);
  }
  bool loaded() const { return !pixels.empty(); }
  Color at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }

  // Pixels of a rectangle with any opacity at all.
  long opaqueIn(int x0, int y0, int w, int h) const {
    long n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += at(x, y).a > 0;
    return n;
  }

  // The lowest row of a rectangle that holds a visible pixel, or -1.
  int lowestRowIn(int x0, int y0, int w, int h) const {
    for (int y = y0 + h - 1; y >= y0; --y)
      for (int x = x0; x < x0 + w; ++x)
        if (at(x, y).a > 128) return y - y0;
    return -1;
  }

  // Mean colour of the rectangle drawn over black with a tint (WHITE = 255).
  std::array<double, 3> meanColour(int x0, int y0, int w, int h, int tint = 255) const {
    std::array<double, 3> sum{};
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const Color c = at(x, y);
        const double k = c.a / 255.0 * tint / 255.0;
        sum[0] += c.r * k;
        sum[1] += c.g * k;
        sum[2] += c.b * k;
      }
    for (double& s : sum) s /= static_cast<double>(w) * h;
    return sum;
  }

  // Share of differing pixels between two equal rectangles.
  double differenceShare(int ax, int ay, int bx, int by, int w, int h) const {
    long n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Color a = at(ax + x, ay + y), b = at(bx + x, by + y);
        n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a) > 48;
      }
    return static_cast<double>(n) / (static_cast<double>(w) * h);
  }
};

// WCAG relative luminance and contrast ratio of two colours (0..255 channels).
double luminance(std::array<double, 3> c) {
  double l[3];
  for (int i = 0; i < 3; ++i) {
    const double v = c[static_cast<size_t>(i)] / 255.0;
    l[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  }
  return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

// CIE L* (0 black .. 100 white) of a colour.
double lightness(std::array<double, 3> c) {
  const double y = luminance(c);
  return y <= 216.0 / 24389.0 ? y * 24389.0 / 27.0 : 116.0 * std::cbrt(y) - 16.0;
}

double contrast(std::array<double, 3> a, std::array<double, 3> b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const std::array<double, 3> black{0, 0, 0};
const std::array<double, 3> yellow{253, 249, 0};  // raylib's YELLOW

// Each file is decoded once for all the tests.
const Picture& picture(const std::string& path) {
  static std::map<std::string, Picture> cache;
  return cache.try_emplace(path, path).first->second;
}

constexpr int cell = 800;

}  // namespace

TEST(Assets, EveryLoadedPathIsAPngThatLoads) {
  const char* paths[] = {
      "assets/orb.png",        "assets/orb_alt.png",    "assets/bg.png",         "assets/bgbg.png",
      "assets/orb_crack.png",  "assets/projectile.png", "assets/ui/hud.png",     "assets/minersheet.png",
      "assets/earthsheet.png", "assets/unisheet.png",   "assets/ui/icm.png",     "assets/ui/icm2.png",
      "assets/ui/icm3.png",    "assets/ui/icon.png",    "assets/ui/icon1.png",   "assets/ui/icon2.png",
      "assets/ui/icon3.png",   "assets/ui/lhr.png",     "assets/ui/rhb.png",     "assets/orb_alt_dead.png",
      "assets/orb_dead.png",   "assets/grave.png",      "assets/vemb/final.png",
  };
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const Picture& p = picture(path);
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.opaqueIn(0, 0, p.width, p.height), 0);
  }
}

TEST(Assets, UnitSheetsHaveTheirCellsInTheTypesRowAndNothingAbove) {
  struct Sheet {
    const char* path;
    int row, columns;
  };
  for (const Sheet& s : {Sheet{"assets/minersheet.png", 0, 2}, Sheet{"assets/earthsheet.png", 1, 11},
                         Sheet{"assets/unisheet.png", 3, 11}}) {
    SCOPED_TRACE(s.path);
    const Picture& p = picture(s.path);
    ASSERT_GE(p.width, cell * s.columns);
    ASSERT_GE(p.height, cell * (s.row + 1));
    EXPECT_EQ(p.opaqueIn(0, 0, p.width, cell * s.row), 0) << "rows above the type's row stay empty";
    const int top = cell * s.row;
    for (int column = 0; column < s.columns; ++column) {
      SCOPED_TRACE(column);
      const int left = cell * column;
      // The unit stands on the cell's bottom edge and fills its lower part.
      EXPECT_GE(p.lowestRowIn(left, top, cell, cell), cell - 30);
      EXPECT_GT(p.opaqueIn(left, top + cell / 2, cell, cell / 2), p.opaqueIn(left, top, cell, cell / 2));
      EXPECT_GT(p.opaqueIn(left, top + cell / 2, cell, cell / 2), cell * cell / 20);
    }
    // Walk (1-4) and attack (5-8) move from each column to the next, and the
    // walk and the attack loop back to their first columns visibly too.
    const std::vector<std::pair<int, int>> steps =
        s.columns == 2
            ? std::vector<std::pair<int, int>>{{0, 1}}
            : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}};
    for (auto [a, b] : steps)
      EXPECT_GT(p.differenceShare(cell * a, top, cell * b, top, cell, cell), 0.02) << a << " -> " << b;
  }
}

TEST(Assets, OrbStripsHaveFourteenCellsAndTheCracksLieOnTheOrbs) {
  constexpr int cells = 14, w = 150, h = 300;
  const char* strips[] = {"assets/orb.png", "assets/orb_alt.png", "assets/orb_dead.png", "assets/orb_alt_dead.png",
                          "assets/orb_crack.png"};
  for (const char* path : strips) {
    SCOPED_TRACE(path);
    const Picture& p = picture(path);
    ASSERT_EQ(p.width, cells * w);
    ASSERT_EQ(p.height, h);
    for (int c = 0; c < cells; ++c) EXPECT_GT(p.opaqueIn(c * w, 0, w, h), 0) << "cell " << c;
  }

  const Picture& crack = picture("assets/orb_crack.png");
  for (const char* orb : {"assets/orb.png", "assets/orb_alt.png"}) {
    const Picture& p = picture(orb);
    long outside = 0, cracks = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < cells * w; ++x)
        if (crack.at(x, y).a > 0) {
          ++cracks;
          outside += p.at(x, y).a < 255;
        }
    EXPECT_GT(cracks, 0);
    EXPECT_EQ(outside, 0) << orb << ": every crack pixel lies on the orb";
    EXPECT_LT(cracks, static_cast<long>(cells) * w * h / 20) << "transparent but for the cracks";
  }

  // The two teams' orbs tell apart at a glance: the player's blue, the computer's red.
  const auto player = picture("assets/orb_alt.png").meanColour(0, 0, cells * w, 170);
  const auto computer = picture("assets/orb.png").meanColour(0, 0, cells * w, 170);
  EXPECT_GT(player[2], player[0] * 1.5);
  EXPECT_GT(computer[0], computer[2] * 1.5);
}

TEST(Assets, BackgroundsFillEveryViewTheCameraCanShow) {
  // Camera target x 0..4000, y -900..-500, screens up to 2560 x 1440.
  constexpr int left = 0, right = 4000 + 2560, top = -900, bottom = -500 + 1440;
  const Picture& far = picture("assets/bgbg.png");  // drawn at (0, -900)
  const Picture& near = picture("assets/bg.png");   // drawn at (1000, 0)
  ASSERT_TRUE(far.loaded() && near.loaded());
  long gaps = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const int fx = x, fy = y + 900, nx = x - 1000, ny = y;
      const bool farOpaque = fx < far.width && fy < far.height && far.at(fx, fy).a == 255;
      const bool nearOpaque = nx >= 0 && ny >= 0 && nx < near.width && ny < near.height && near.at(nx, ny).a == 255;
      gaps += !farOpaque && !nearOpaque;
    }
  EXPECT_EQ(gaps, 0);
}

TEST(Assets, ProjectileGraveAndAlternatePictureHaveTheirSizes) {
  const Picture& shot = picture("assets/projectile.png");
  ASSERT_GE(shot.width, 72);
  ASSERT_GE(shot.height, 40);
  EXPECT_GT(shot.opaqueIn(0, 0, 72, 40), 72 * 40 / 5);
  // It points right: the head is on the right.
  EXPECT_GT(shot.opaqueIn(54, 0, 18, 40), shot.opaqueIn(0, 0, 18, 40));

  // The grave is shown at a quarter of its size from a unit's top-left corner,
  // so it stands on the bottom edge like a unit in its cell.
  const Picture& grave = picture("assets/grave.png");
  EXPECT_GE(grave.lowestRowIn(0, 0, grave.width, grave.height), grave.height * 96 / 100);

  // The alternate picture is cut by each replaced slot's source rectangle; at
  // the size of one sheet cell every unit cell shows it whole.
  const Picture& alternate = picture("assets/vemb/final.png");
  EXPECT_EQ(alternate.width, cell);
  EXPECT_EQ(alternate.height, cell);
  EXPECT_GE(alternate.lowestRowIn(0, 0, cell, cell), cell - 30);
}

TEST(Assets, BarTextsReadClearlyOnTheBarPictures) {
  const Picture& hud = picture("assets/ui/hud.png");  // drawn at (240, 0)
  constexpr int hudX = 240;
  ASSERT_GE(hud.height, 210);
  ASSERT_GE(hudX + hud.width, 1650);
  for (int x : {300, 500, 700}) {
    SCOPED_TRACE(x);
    // the yellow cost text at (X + 60, 160), size 40
    EXPECT_GE(contrast(hud.meanColour(x + 60 - hudX, 160, 80, 40), yellow), 7.0);

    // the button over the bar, with the black countdown (X + 40, 50) and count (X + 60, 100)
    const char* path = x == 300 ? "assets/ui/icon.png" : x == 500 ? "assets/ui/icon1.png" : "assets/ui/icon2.png";
    const Picture& button = picture(path);
    EXPECT_EQ(button.width, 200);
    EXPECT_EQ(button.height, 150);
    for (auto [tx, ty, tw] : {std::array<int, 3>{40, 50, 80}, std::array<int, 3>{60, 100, 50}}) {
      EXPECT_GE(contrast(button.meanColour(tx, ty, tw, 40), black), 7.0) << path << " lit";
      EXPECT_GE(contrast(button.meanColour(tx, ty, tw, 40, 130), black), 3.0) << path << " greyed";
    }
  }
  // the gold at (1400, 45), size 50, up to six digits
  EXPECT_GE(contrast(hud.meanColour(1400 - hudX, 45, 200, 50), yellow), 7.0);
}

TEST(Assets, CommandPicturesLieInTheirClickBandsAndShowWhichCommandIsLit) {
  using namespace command_pictures;
  constexpr int goldCounterLeft = 1340;  // the bar's gold counter, right of the command area
  for (const Placed& placed : command_pictures::placed) {
    SCOPED_TRACE(placed.path);
    const std::vector<Strip> strips = stripsOf(placed.path, placed.at);
    // An icon may be one strip or more, all in its band; the command area's
    // picture is one strip per command, each in its own band.
    if (placed.command) {
      ASSERT_FALSE(strips.empty());
    } else {
      ASSERT_EQ(strips.size(), bands.size());
    }
    for (std::size_t i = 0; i < strips.size(); ++i) {
      const Strip& strip = strips[i];
      const Band& band = bandOf(commandOf(placed, i));
      SCOPED_TRACE("strip " + std::to_string(i) + " of rows " + std::to_string(strip.top) + ".." +
                   std::to_string(strip.bottom) + ", columns " + std::to_string(strip.left) + ".." +
                   std::to_string(strip.right));
      EXPECT_GE(strip.top, band.top);
      EXPECT_LE(strip.bottom, band.bottom);
      EXPECT_GE(strip.left, areaLeft);
      EXPECT_LT(strip.right, std::min(areaRight + 1, goldCounterLeft));
    }
    if (!placed.command || strips.empty()) continue;
    // The GRAY tint dims an icon clearly only when the icon itself is bright:
    // at least 20 units of perceived lightness (CIE L*) between lit and unlit,
    // over the rows and columns where it shows.
    const Picture& icon = picture(placed.path);
    const int left = std::ranges::min(strips, {}, &Strip::left).left;
    const int right = std::ranges::max(strips, {}, &Strip::right).right;
    const int x = left - placed.at.x, y = strips.front().top - placed.at.y;
    const int w = right - left + 1, h = strips.back().bottom - strips.front().top + 1;
    const double lit = lightness(icon.meanColour(x, y, w, h));
    const double unlit = lightness(icon.meanColour(x, y, w, h, 130));
    EXPECT_GE(lit - unlit, 20.0);
  }
}
