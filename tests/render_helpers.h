// Drawing for real in tests: one window per test program, pictures made in the
// test, off-screen render targets read back as the screen would show them, and
// pixel comparisons that report what was found.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tarnwick.h"

// Opens the test program's one window before its first test and closes it
// after the last; the graphics context it brings lets the tests load textures.
class WindowEnvironment : public ::testing::Environment {
 public:
  WindowEnvironment(int width, int height) : width_(width), height_(height) {}
  void SetUp() override {
    SetTraceLogLevel(LOG_ERROR);
    InitWindow(width_, height_, "tarnwick test");
    ASSERT_TRUE(IsWindowReady());
  }
  void TearDown() override { CloseWindow(); }

 private:
  int width_, height_;
};

inline Texture2D uploadImage(Image image) {
  const Texture2D texture = LoadTextureFromImage(image);
  UnloadImage(image);
  return texture;
}

inline Texture2D solidTexture(int width, int height, Color color) {
  return uploadImage(GenImageColor(width, height, color));
}

// Draws into an off-screen target showing the world from `topLeft` through the
// game's kind of camera (no offset, no rotation, zoom 1), or the screen when
// `inCamera` is false, and returns the pixels with the top row first.
template <class Draw>
Image renderOffscreen(int width, int height, Vector2 topLeft, bool inCamera, Color background, Draw draw) {
  const RenderTexture2D target = LoadRenderTexture(width, height);
  BeginTextureMode(target);
  ClearBackground(background);
  if (inCamera) BeginMode2D(Camera2D{{0.0f, 0.0f}, topLeft, 0.0f, 1.0f});
  draw();
  if (inCamera) EndMode2D();
  EndTextureMode();
  Image image = LoadImageFromTexture(target.texture);
  UnloadRenderTexture(target);
  ImageFlipVertical(&image);  // render targets are stored bottom row first
  return image;
}

inline std::string describe(Color c) {
  return "{" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + "}";
}

inline bool sameColor(Color a, Color b, int tolerance = 1) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

// The pixel at (x, y) of an image, against the colour expected there.
inline ::testing::AssertionResult pixelIs(const Image& image, int x, int y, Color expected) {
  const Color found = GetImageColor(image, x, y);
  if (sameColor(found, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(found) << ", expected "
                                       << describe(expected);
}

// Two images of one size, pixel for pixel.
inline ::testing::AssertionResult sameImage(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return ::testing::AssertionFailure() << "sizes differ";
  int differing = 0;
  std::string first;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const Color ca = GetImageColor(a, x, y), cb = GetImageColor(b, x, y);
      if (sameColor(ca, cb)) continue;
      if (differing++ == 0) {
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + describe(ca) + " vs " + describe(cb);
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, first at " << first;
}

// A colour tinted GRAY, as the GPU multiplies it.
inline Color greyed(Color c) {
  auto scale = [](unsigned char v) { return static_cast<unsigned char>((v * 130 + 127) / 255); };
  return {scale(c.r), scale(c.g), scale(c.b), c.a};
}

// The area of w x h from (x, y): `first` at its top-left pixel, `last` at its
// bottom-right one, and `outside` just beyond the middle of each of its four
// edges (points beyond the image are skipped).
inline void expectArea(const Image& image, int x, int y, int w, int h, Color first, Color last, Color outside,
                       const std::string& what = "") {
  EXPECT_TRUE(pixelIs(image, x, y, first)) << what;
  EXPECT_TRUE(pixelIs(image, x + w - 1, y + h - 1, last)) << what;
  const std::array<std::array<int, 2>, 4> beyond{
      {{x - 1, y + h / 2}, {x + w, y + h / 2}, {x + w / 2, y - 1}, {x + w / 2, y + h}}};
  for (const auto& [px, py] : beyond) {
    if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
    EXPECT_TRUE(pixelIs(image, px, py, outside)) << what << ": just outside";
  }
}
