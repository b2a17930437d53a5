// The command area's pictures as the heads-up bar draws them, read from the
// asset files: their visible (alpha > 0) pixels in screen coordinates, split into
// strips of rows by fully transparent rows; and the bands of screen rows in which
// a left click gives each command.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <ranges>
#include <vector>

#include "raylib.h"
#include "tarnwick.h"

namespace command_pictures {

// A click at x 901..1400 gives a command by its row: retreat at y 1..49, defend
// at 50..89, attack at 90..150 (and at 0, which no picture should reach).
constexpr int areaLeft = 901, areaRight = 1400;
struct Band {
  TeamCommand command;
  int top, bottom;
};
constexpr std::array<Band, 3> bands{{
    {TeamCommand::retreat, 1, 49},
    {TeamCommand::defend, 50, 89},
    {TeamCommand::attack, 90, 150},
}};

struct Pixel {
  int x, y;
};

// A run of rows holding visible pixels, with transparent rows (or the picture's
// edge) above and below it.
struct Strip {
  int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
  // Visible pixels to click: the topmost, bottommost, leftmost and rightmost
  // ones and the one nearest the middle of the strip.
  std::array<Pixel, 5> probes{};
};
constexpr std::array<const char*, 5> probeNames{"topmost", "bottommost", "leftmost", "rightmost", "middle"};

// A picture file, where the bar draws it and the command it stands for; the
// command area's picture stands for one command per strip, top to bottom.
struct Placed {
  const char* path;
  ScreenSpot at;
  std::optional<TeamCommand> command;
};
inline const std::array<Placed, 4> placed{{
    {"assets/ui/icon3.png", commandAreaIconAt, std::nullopt},
    {"assets/ui/icm3.png", retreatIconAt, TeamCommand::retreat},
    {"assets/ui/icm2.png", defendIconAt, TeamCommand::defend},
    {"assets/ui/icm.png", attackIconAt, TeamCommand::attack},
}};

// The strips of a picture drawn at `at`, top to bottom; none if it does not load.
inline std::vector<Strip> stripsOf(const char* path, ScreenSpot at) {
  SetTraceLogLevel(LOG_WARNING);
  Image image = LoadImage(path);
  if (image.data == nullptr) return {};
  Color* colors = LoadImageColors(image);
  const int w = image.width, h = image.height;
  const auto visible = [&](int x, int y) { return colors[y * w + x].a > 0; };

  const auto rowVisible = [&](int y) {
    return std::ranges::any_of(std::views::iota(0, w), [&](int x) { return visible(x, y); });
  };

  std::vector<Strip> strips;
  for (int y = 0; y < h;) {
    if (!rowVisible(y)) {
      ++y;
      continue;
    }
    const int first = y;
    while (y < h && rowVisible(y)) ++y;
    Strip s;
    std::vector<Pixel> pixels;
    for (int row = first; row < y; ++row)
      for (int x = 0; x < w; ++x)
        if (visible(x, row)) pixels.push_back({at.x + x, at.y + row});
    // Scanned row by row, left to right: the first pixel is the topmost, the last the bottommost.
    s.probes[0] = pixels.front();
    s.probes[1] = pixels.back();
    s.probes[2] = *std::ranges::min_element(pixels, {}, &Pixel::x);
    s.probes[3] = *std::ranges::max_element(pixels, {}, &Pixel::x);
    s.top = s.probes[0].y, s.bottom = s.probes[1].y, s.left = s.probes[2].x, s.right = s.probes[3].x;
    const int cx = (s.left + s.right) / 2, cy = (s.top + s.bottom) / 2;
    s.probes[4] = *std::ranges::min_element(pixels, {},
                                            [&](Pixel p) { return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy); });
    strips.push_back(s);
  }
  UnloadImageColors(colors);
  UnloadImage(image);
  return strips;
}

// The command of the n-th strip of a placed picture.
inline TeamCommand commandOf(const Placed& picture, std::size_t strip) {
  return picture.command.value_or(bands.at(strip).command);
}

inline const Band& bandOf(TeamCommand command) { return bands[ix(command)]; }

}  // namespace command_pictures
