// Start-up after the window opens, one frame's steps in their order, the end of
// the battle with its texts, and the loop that runs frames until the window is
// closed, an INT or TERM signal arrives, or a step returns an error code.
#include <cmath>
#include <csignal>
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

namespace {
// The first INT or TERM signal received, 0 before one arrives. The handler only
// sets it; the frame loop reads it and ends as when the window is closed, so
// shutdown runs and a recording in progress is finished.
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void onStopSignal(int signal) {
  if (caughtSignal != 0) {
    // A second signal ends the program at once, as if it had never been caught.
    std::signal(signal, SIG_DFL);
    std::raise(signal);  // delivered as the handler returns
    return;
  }
  caughtSignal = signal;
}
}  // namespace

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction current {};
    // A signal ignored from the start, as INT in a background job, stays ignored.
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

int stopSignal() { return caughtSignal; }

void endByCaughtSignal() {
  const int signal = caughtSignal;
  if (signal == 0) return;
  // Everything is saved: end the way the signal would have, so that whoever
  // sent it (a shell, a script, a service manager) sees it took effect.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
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

Status runFrames() {
  while (!WindowShouldClose() && caughtSignal == 0) {
    if (auto s = simulateFrame(GetFrameTime()); !s) return passUp(s.error());
    drawFrame();
  }
  if (caughtSignal != 0) {
    TraceLog(LOG_INFO, "SYSTEM: %s: the game ends as when its window is closed; a second one ends it at once",
             caughtSignal == SIGINT ? "Interrupted (SIGINT)" : "Terminated (SIGTERM)");
  }
  return {};
}
