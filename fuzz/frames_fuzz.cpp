// The fuzz target: a battle played without a window from a sequence of frames,
// each a time step (any float: NaN, infinities, negative and huge values too)
// with the keys held and a click, fed into raylib's own input state so that the
// game's keyboard and mouse handling acts on them. After every frame the
// world's invariants must hold; a broken one, an error code from a step, a
// crash or undefined behaviour stops the run.
//
// Input: 8 bytes of seed, then per group of frames
//   1 byte   time step: bits 0-3 pick one of stepTable, bit 4 takes the next
//            4 bytes as the float itself, bits 5-7 repeat the group 2^n times;
//   3 bytes  the keys held, one bit per entry of the key list below;
//   1 byte   the mouse: bit 0 clicks the left button in the group's first
//            frame, bit 1 moves the pointer to the next 2 + 2 bytes (x, y as
//            signed 16-bit numbers) first.
// Missing bytes at the end read as 0.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "headless_run.h"
#include "invariants.h"

namespace {
// Each run is kept short: at most this many frames, and it ends once a team
// has this many units (long time steps build armies fast; large battles are
// the soak run's and the benchmarks').
constexpr std::uint64_t maxFrames = 5'000;
constexpr std::uint32_t maxUnitsPerTeam = 300;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr std::array<float, 16> stepTable{0.0f, 1.0f / 120, 1.0f / 60,  1.0f / 30,
                                          0.1f, 0.25f,      0.5f,       0.9999f,
                                          1.0f, 1.0001f,    1e30f,      std::numeric_limits<float>::quiet_NaN(),
                                          inf,  -inf,       -1.0f / 60, -1e30f};

// raylib's automation event types, as its recorded-event files number them.
enum RaylibEvent : unsigned int { keyUp = 1, keyDown = 2, mouseButtonUp = 5, mouseButtonDown = 6, mousePosition = 7 };

void play(RaylibEvent type, int a, int b = 0) {
  AutomationEvent event{};
  event.type = type;
  event.params[0] = a;
  event.params[1] = b;
  PlayAutomationEvent(event);
}

// Every key the game binds, then H and one key bound to nothing.
std::vector<int> keyList() {
  std::vector<int> keys;
  for (const auto& pair : actionKeys) {
    for (std::uint16_t key : pair) {
      if (key != KEY_NULL) keys.push_back(key);
    }
  }
  keys.push_back(KEY_H);
  keys.push_back(KEY_SPACE);
  return keys;
}
const std::vector<int> keys = keyList();

[[noreturn]] void stop(const char* what) {
  std::fprintf(stderr, "frames_fuzz: %s\n", what);
  std::abort();
}

// Without a window raylib's mouse scale is 0; it must be 1 for positions to
// arrive. Also checks that raylib still numbers its events as above.
void prepareRaylib() {
  SetTraceLogLevel(LOG_WARNING);
  SetMouseScale(1.0f, 1.0f);
  play(keyDown, KEY_H);
  const bool down = IsKeyDown(KEY_H);
  play(keyUp, KEY_H);
  play(mousePosition, 123, 45);
  play(mouseButtonDown, MOUSE_BUTTON_LEFT);
  const bool clicked = IsMouseButtonDown(MOUSE_BUTTON_LEFT);
  play(mouseButtonUp, MOUSE_BUTTON_LEFT);
  const Vector2 at = GetMousePosition();
  if (!down || IsKeyDown(KEY_H) || !clicked || at.x != 123.0f || at.y != 45.0f) {
    stop("raylib's automation events no longer reach its input state");
  }
}

// No key held, the button up and the pointer at the corner, as without a window.
void releaseInput() {
  for (int key : keys) play(keyUp, key);
  play(mouseButtonUp, MOUSE_BUTTON_LEFT);
  play(mousePosition, 0, 0);
}

class Reader {
 public:
  Reader(const std::uint8_t* bytes, std::size_t length) : data(bytes), size(length) {}
  bool done() const { return at >= size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  std::uint64_t little(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return value;
  }

 private:
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
};

void checkFrame(InvariantWatch& watch, Status frame) {
  if (!frame) {
    reportError(frame.error());
    stop("a frame returned an error code");
  }
  const std::vector<std::string> broken = watch.check();
  if (broken.empty()) return;
  for (const std::string& line : broken) std::fprintf(stderr, "frames_fuzz: broken: %s\n", line.c_str());
  stop("invariants broken");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = (prepareRaylib(), true);
  (void)prepared;
  releaseInput();
  Reader in(data, size);
  if (auto s = startWithoutWindow(in.little(8)); !s) stop("start-up returned an error code");
  InvariantWatch watch;
  std::uint64_t frames = 0;
  const auto armiesSmall = [] {
    return unitCount[Team::player] <= maxUnitsPerTeam && unitCount[Team::computer] <= maxUnitsPerTeam;
  };
  while (!in.done() && frames < maxFrames && armiesSmall()) {
    const std::uint8_t step = in.byte();
    float frameTime = stepTable[step & 0x0f];
    if ((step & 0x10) != 0) {
      const auto bits = static_cast<std::uint32_t>(in.little(4));
      std::memcpy(&frameTime, &bits, sizeof frameTime);
    }
    const int repeat = 1 << (step >> 5);
    const auto held = static_cast<std::uint32_t>(in.little(3));
    for (std::size_t k = 0; k < keys.size(); ++k) play((held >> k) & 1 ? keyDown : keyUp, keys[k]);
    const std::uint8_t mouse = in.byte();
    if ((mouse & 2) != 0) {
      const auto x = static_cast<std::int16_t>(in.little(2));
      const auto y = static_cast<std::int16_t>(in.little(2));
      play(mousePosition, x, y);
    }
    for (int r = 0; r < repeat && frames < maxFrames && armiesSmall(); ++r, ++frames) {
      // raylib's previous-frame state never moves on without a window, so a
      // held button or H key would read as pressed in every frame: press once.
      const bool first = r == 0;
      play(first && (mouse & 1) != 0 ? mouseButtonDown : mouseButtonUp, MOUSE_BUTTON_LEFT);
      if (!first) play(keyUp, KEY_H);
      checkFrame(watch, runFrameWithoutWindow(frameTime));
    }
  }
  return 0;
}
