// Start-up after the window opens, one frame's steps in their order, the end of
// the battle with its texts, and the loop that runs frames until the window is
// closed, a stop signal arrives, or a step returns an error code.
#include <cmath>
#include <cstdlib>

#include "tarnwick.h"

bool hudVisible;
bool gameOver;

void stopWithoutWindow() {
  // raylib's InitWindow returns after a failed set-up, and nothing it left
  // behind may be closed; the fatal line ends the program itself, the exit
  // below holds in case its log level was raised past fatal.
  TraceLog(LOG_FATAL, "WINDOW: The window or its graphics context could not be set up (no display, or no OpenGL 3.3)");
  std::exit(EXIT_FAILURE);
}

float timeStep(float frameTime) {
  if (!(frameTime < 1.0f)) return 1.0f;  // NaN fails the test too
  // No clock runs backward: a frame time below 0 would wind every timer back.
  return frameTime > 0.0f ? frameTime : 0.0f;
}

void pollInput() { pollActions(); }

Camera2D& getCamera() { return camera; }

Status startUp(bool alternateArt) {
  initCamera();
  if (auto seeded = initRandom(); !seeded) return passUp(seeded.error());
  if (alternateArt) alternateArtActive = true;
  setupLevel();
  const int monitor = GetCurrentMonitor();
  const int width = GetMonitorWidth(monitor);
  const int height = GetMonitorHeight(monitor);
  SetWindowSize(width, height);
  ToggleFullscreen();
  if (auto s = queueFirstMiners(); !s) return passUp(s.error());
  return {};
}

Status queueFirstMiners() {
  if (auto bought = enqueueUnit(UnitType::miner, Team::player); !bought) return passUp(bought.error());
  if (auto bought = enqueueUnit(UnitType::miner, Team::computer); !bought) return passUp(bought.error());
  return {};
}

Status simulateFrame(float frameTime) {
  if (auto s = updateWorld(timeStep(frameTime)); !s) return passUp(s.error());
  if (IsKeyPressed(KEY_H)) hudVisible = !hudVisible;
  pollInput();
  if (!gameOver) {
    if (auto s = handleInput(InputCategory::cameraKeys); !s) return passUp(s.error());
  }
  if (auto s = handleInput(InputCategory::productionKeys); !s) return passUp(s.error());
  if (auto s = handleInput(InputCategory::commandKeys); !s) return passUp(s.error());
  if (auto s = updateOpponent(); !s) return passUp(s.error());
  if (auto s = handleMouse(); !s) return passUp(s.error());
  if (!gameOver) {
    if (auto s = updateTeam(Team::player); !s) return passUp(s.error());
    if (auto s = updateTeam(Team::computer); !s) return passUp(s.error());
    updateProjectiles();
  }
  if (baseHp[Team::player] == 0 || baseHp[Team::computer] == 0) gameOver = true;
  return {};
}

namespace {
void drawEndTexts() {
  if (baseHp[Team::computer] == 0) {
    DrawText("YOU WON", 100, 100, 200, YELLOW);
    DrawText("GOOD JOB", 100, 700, 100, YELLOW);
  } else {
    DrawText("YOU LOST", 100, 100, 200, RED);
  }
}
}  // namespace

void drawFrame() {
  BeginDrawing();
  ClearBackground(GRAY);
  BeginMode2D(getCamera());
  drawBackground();
  drawTeam(Team::player);
  EndMode2D();
  if (hudVisible) drawHud();
  if (gameOver) drawEndTexts();
  updateScreenCapture();
  EndDrawing();
}

namespace {
// A stop signal wakes the window while frames run: a minimised window waits
// for an event in each frame, and would otherwise go on waiting.
struct StopSignalsWakeWindow {
  StopSignalsWakeWindow() { wakeWindowOnStopSignal(true); }
  ~StopSignalsWakeWindow() { wakeWindowOnStopSignal(false); }
  StopSignalsWakeWindow(const StopSignalsWakeWindow&) = delete;
  StopSignalsWakeWindow& operator=(const StopSignalsWakeWindow&) = delete;
};
}  // namespace

Status runFrames() {
  const StopSignalsWakeWindow waking;
  while (!WindowShouldClose() && stopSignal() == 0) {
    if (auto s = simulateFrame(GetFrameTime()); !s) return passUp(s.error());
    drawFrame();
  }
  if (const int signal = stopSignal(); signal != 0) {
    TraceLog(LOG_INFO, "SYSTEM: %s: the game ends as when its window is closed; a second INT or TERM ends it at once",
             stopSignalName(signal));
  }
  return {};
}
