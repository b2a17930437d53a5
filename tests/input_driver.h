// A private X display (Xvfb) with one raylib window on it, and real key presses,
// pointer moves and button presses sent to that window with xdotool. The display
// is the test's own, so tests running at the same time cannot take its focus or
// its pointer. Every step waits for raylib to report the new input state.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "raylib.h"

namespace input_driver {

inline pid_t xvfbPid = 0;
inline std::string windowId;

// Starts Xvfb on a free display number and points DISPLAY at it.
inline bool startPrivateDisplay() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    const std::string fd = std::to_string(fds[1]);
    // -noreset: by default the server resets each time its last client leaves,
    // and drops a client that is connecting meanwhile. A test's short-lived
    // xdotool calls leave it often while the game starts and connects.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  xvfbPid = pid;
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return false;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

inline void stopPrivateDisplay() {
  if (xvfbPid <= 0) return;
  kill(xvfbPid, SIGTERM);
  waitpid(xvfbPid, nullptr, 0);
  xvfbPid = 0;
}

// Output of a shell command, without the final line end.
inline std::string outputOf(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Runs xdotool with the given arguments; a failure fails the current test.
inline void xdo(const std::string& args) {
  const int status = std::system(("xdotool " + args + " >/dev/null 2>&1").c_str());
  ASSERT_EQ(status, 0) << "xdotool " << args;
}

// Polls raylib's input until `done` holds; fails the test after `seconds`.
inline bool pollUntil(const std::function<bool()>& done, const char* what, double seconds = 10.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    PollInputEvents();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) {
      ADD_FAILURE() << "raylib never reported: " << what;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Opens a raylib window of the given size on a private display and gives it the
// keyboard focus.
inline void openWindow(int width, int height, const char* title) {
  ASSERT_TRUE(startPrivateDisplay()) << "Xvfb did not start";
  SetTraceLogLevel(LOG_WARNING);
  InitWindow(width, height, title);
  ASSERT_TRUE(IsWindowReady());
  windowId = outputOf(std::string("xdotool search --sync --name '^") + title + "$' | head -n 1");
  ASSERT_FALSE(windowId.empty()) << "xdotool did not find the window";
  xdo("windowfocus --sync " + windowId);
}

inline void closeWindow() {
  if (IsWindowReady()) CloseWindow();
  stopPrivateDisplay();
}

// A key as xdotool names it and as raylib numbers it.
struct Key {
  const char* name;
  int code;
};

inline std::string namesOf(std::initializer_list<Key> keys) {
  std::string names;
  for (const Key& key : keys) names += std::string(" ") + key.name;
  return names;
}

// Waits until raylib holds all of the keys (down) or none of them.
inline void waitForKeys(std::initializer_list<Key> keys, bool down) {
  pollUntil(
      [&] {
        for (const Key& key : keys) {
          if (IsKeyDown(key.code) != down) return false;
        }
        return true;
      },
      (std::string(down ? "keys held:" : "keys released:") + namesOf(keys)).c_str());
}

// Presses the keys (in the order given) and waits until raylib holds them all.
inline void holdKeys(std::initializer_list<Key> keys) {
  if (keys.size() == 0) return;
  xdo("keydown --delay 0" + namesOf(keys));
  waitForKeys(keys, true);
}

// Lets the keys go and waits until raylib holds none of them.
inline void releaseKeys(std::initializer_list<Key> keys) {
  if (keys.size() == 0) return;
  xdo("keyup --delay 0" + namesOf(keys));
  waitForKeys(keys, false);
}

// Puts the pointer where raylib's GetMousePosition reads (x, y). A whole number
// is that window pixel. For a half (n + 0.5) the pointer stands on pixel n + 1 and
// raylib's own mouse offset (n) and scale (0.5) make it read n + 0.5.
inline void pointAt(float x, float y) {
  const auto axis = [](float v, int& pixel, int& offset, float& scale) {
    if (v == std::floor(v)) {
      pixel = static_cast<int>(v), offset = 0, scale = 1.0f;
    } else {
      offset = static_cast<int>(std::floor(v)), pixel = offset + 1, scale = 0.5f;
    }
  };
  int px, py, ox, oy;
  float sx, sy;
  axis(x, px, ox, sx);
  axis(y, py, oy, sy);
  SetMouseOffset(ox, oy);
  SetMouseScale(sx, sy);
  xdo("mousemove --window " + windowId + " " + std::to_string(px) + " " + std::to_string(py));
  pollUntil(
      [&] {
        const Vector2 at = GetMousePosition();
        return at.x == x && at.y == y;
      },
      ("pointer at " + std::to_string(x) + ", " + std::to_string(y)).c_str());
}

// Presses the left button and waits for raylib to see it go down: in the poll
// that saw it, IsMouseButtonPressed holds.
inline void pressLeftButton() {
  xdo("mousedown 1");
  pollUntil([] { return IsMouseButtonDown(MOUSE_BUTTON_LEFT); }, "left button down");
}

inline void releaseLeftButton() {
  xdo("mouseup 1");
  pollUntil([] { return !IsMouseButtonDown(MOUSE_BUTTON_LEFT); }, "left button up");
}

}  // namespace input_driver
