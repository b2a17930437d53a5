// The scrolling view: a desired point moved by scrolling and presets, the camera
// target easing halfway toward it at every call, and the limits the target stays
// within.
#include <cmath>

#include "tarnwick.h"

Vector2 cameraDesired;
CameraLimits cameraLimits;

namespace {
constexpr float scrollPixelsPerSecond = 750.0f;  // per unit of scroll input
constexpr float easing = 0.5f;
constexpr float settleTolerance = 5.0f;

// Half the screen width, rounded down, as the presets centre the view with it.
float halfScreenWidth() { return std::floor(static_cast<float>(GetScreenWidth()) / 2.0f); }

float presetX(CameraPreset preset, float current) {
  switch (preset) {
    case CameraPreset::ownSide: return 0.0f;
    case CameraPreset::middle: return 2500.0f - halfScreenWidth();
    case CameraPreset::enemySide: return 4200.0f - halfScreenWidth();
    case CameraPreset::keep: return current;
  }
  fatal("switch on corrupt value");
}

float presetY(CameraPreset preset, float current) {
  switch (preset) {
    case CameraPreset::ownSide: return 0.0f;
    case CameraPreset::middle: return 200.0f;
    case CameraPreset::enemySide: return 400.0f;
    case CameraPreset::keep: return current;
  }
  fatal("switch on corrupt value");
}
}  // namespace

void initCamera() {
  camera.offset = {0.0f, 0.0f};
  camera.rotation = 0.0f;
  camera.zoom = 1.0f;
  // Measured once, in the start-up window: later screen sizes keep this limit.
  cameraLimits.maxX -= static_cast<float>(GetScreenWidth());
  clampCamera();
}

void scrollCamera(float dx, float dy) {
  const float sx = dx * scrollPixelsPerSecond;
  const float sy = dy * scrollPixelsPerSecond;
  Vector2& target = camera.target;
  // Against a limit the desired point snaps onto it, so turning back acts at once.
  if (target.x <= cameraLimits.minX && sx < 0.0f) cameraDesired.x = cameraLimits.minX;
  if (target.x >= cameraLimits.maxX && sx > 0.0f) cameraDesired.x = cameraLimits.maxX;
  if (target.y <= cameraLimits.minY && sy < 0.0f) cameraDesired.y = cameraLimits.minY;
  if (target.y >= cameraLimits.maxY && sy > 0.0f) cameraDesired.y = cameraLimits.maxY;
  cameraDesired.x += sx * frameDt;
  cameraDesired.y += sy * frameDt;
  target.x = lerp(target.x, cameraDesired.x, easing);
  target.y = lerp(target.y, cameraDesired.y, easing);
  cameraDesired.x = Clamp(cameraDesired.x, cameraLimits.minX, cameraLimits.maxX);
  cameraDesired.y = Clamp(cameraDesired.y, cameraLimits.minY, cameraLimits.maxY);
  clampCamera();
}

void jumpCamera(CameraPreset x, CameraPreset y) {
  cameraDesired.x = presetX(x, cameraDesired.x);
  cameraDesired.y = presetY(y, cameraDesired.y);
  camera.target.x = lerp(camera.target.x, cameraDesired.x, easing);
  clampCamera();
}

void settleCamera() {
  if (approxEqAbs(cameraDesired.x, camera.target.x, settleTolerance)) return;
  camera.target.x = lerp(camera.target.x, cameraDesired.x, easing);
  clampCamera();
}

void clampCamera() {
  Vector2& target = camera.target;
  // Lower bound first (a NaN takes it), so crossed limits would leave the upper one.
  target.x = target.x > cameraLimits.minX ? target.x : cameraLimits.minX;
  target.x = target.x < cameraLimits.maxX ? target.x : cameraLimits.maxX;
  target.y = target.y > cameraLimits.minY ? target.y : cameraLimits.minY;
  target.y = target.y < cameraLimits.maxY ? target.y : cameraLimits.maxY;
}
