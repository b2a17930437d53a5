// The scrolling view: a desired point moved by scrolling and presets, the camera
// target easing toward it, and the limits the target stays within.
#include "tarnwick.h"

Vector2 cameraDesired;
CameraLimits cameraLimits;

void initCamera() {}
void scrollCamera(float, float) {}
void jumpCamera(CameraPreset, CameraPreset) {}
void settleCamera() {}
void clampCamera() {}
