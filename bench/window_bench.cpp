// The game against raylib alone, in real windows (run it under a display, e.g.
// scripts/with-display.sh): start-up to the first shown frame with every
// picture loaded; a drawn frame with 200 units a side; and the peak memory of
// the running program. The game and raylib alone take turns within each
// benchmark, so that both meet the same load of the machine, and each
// benchmark ends in the ratio of the two.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tarnwick.h"

namespace {
using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The pictures start-up loads, in its order, with their slots: the alternate
// picture for itself first, then the slots (slot 9 has none).
struct Load {
  int slot;  // -1: loaded for itself
  const char* path;
};
constexpr std::array<Load, 24> startUpLoads{{
    {-1, "assets/vemb/final.png"},
    {textureComputerBase, "assets/orb.png"},
    {texturePlayerBase, "assets/orb_alt.png"},
    {textureBackground, "assets/bg.png"},
    {textureFarBackground, "assets/bgbg.png"},
    {textureBaseCrack, "assets/orb_crack.png"},
    {textureProjectile, "assets/projectile.png"},
    {textureHudBar, "assets/ui/hud.png"},
    {textureMinerSheet, "assets/minersheet.png"},
    {textureMeleeSheet, "assets/earthsheet.png"},
    {textureRangedSheet, "assets/unisheet.png"},
    {textureAttackIcon, "assets/ui/icm.png"},
    {textureDefendIcon, "assets/ui/icm2.png"},
    {textureRetreatIcon, "assets/ui/icm3.png"},
    {textureMinerButton, "assets/ui/icon.png"},
    {textureMeleeButton, "assets/ui/icon1.png"},
    {textureRangedButton, "assets/ui/icon2.png"},
    {textureCommandAreaIcon, "assets/ui/icon3.png"},
    {textureLhr, "assets/ui/lhr.png"},
    {textureRhb, "assets/ui/rhb.png"},
    {texturePlayerBaseDead, "assets/orb_alt_dead.png"},
    {textureComputerBaseDead, "assets/orb_dead.png"},
    {textureGrave, "assets/grave.png"},
    {textureAlternateArt, "assets/vemb/final.png"},
}};
using Pictures = std::array<Texture2D, textureSlotCount>;

// The draws the game makes for the world as it stands, made directly with the
// given pictures: the same cells, places and texts, without the game's own code
// around them.
void drawWorldWithRaylib(const Pictures& pictures) {
  BeginDrawing();
  ClearBackground(GRAY);
  // The game's view as start-up sets it: the top-left of the field, at the lowest y.
  BeginMode2D(Camera2D{{0.0f, 0.0f}, {0.0f, -500.0f}, 0.0f, 1.0f});
  DrawTexture(pictures[textureFarBackground], 0, -900, WHITE);
  DrawTexture(pictures[textureBackground], 1000, 0, WHITE);
  const Rectangle orbColumn{150.0f * baseFrame, 0.0f, 150.0f, 300.0f};
  DrawTextureRec(pictures[texturePlayerBase], orbColumn, {100.0f, -50.0f}, WHITE);
  DrawTextureRec(pictures[textureComputerBase], orbColumn, {4850.0f, -50.0f}, WHITE);
  for (Team team : {Team::player, Team::computer}) {
    const float width = team == Team::player ? 800.0f : -800.0f;
    for (const Unit& unit : units[team]) {
      const int column = unit.type == UnitType::miner ? unit.animFrame % 2 : unit.animFrame;
      const float row = 800.0f * static_cast<float>(ix(unit.type));
      DrawTexturePro(pictures[textureMinerSheet + ix(unit.type)],
                     {800.0f * static_cast<float>(column), row, width, 800.0f},
                     {unit.position.x, unit.position.y, 200.0f, 200.0f}, {0.0f, 0.0f}, 0.0f, WHITE);
    }
  }
  for (const Projectile& shot : projectiles) {
    DrawTexturePro(pictures[textureProjectile], {0.0f, 0.0f, 72.0f, 40.0f},
                   {shot.position.x, shot.position.y, 72.0f, 40.0f}, {0.0f, 0.0f},
                   shot.team == Team::player ? 0.0f : 180.0f, WHITE);
  }
  EndMode2D();
  DrawTexture(pictures[textureHudBar], 240, 0, WHITE);
  DrawTexture(pictures[textureMinerButton], 300, 0, WHITE);
  DrawTexture(pictures[textureMinerButton], 300, 0, GRAY);
  DrawText("4.0", 340, 50, 40, BLACK);
  DrawText("1", 360, 100, 40, BLACK);
  DrawText("250", 360, 160, 40, YELLOW);
  DrawTexture(pictures[textureMeleeButton], 500, 0, WHITE);
  DrawText("150", 560, 160, 40, YELLOW);
  DrawTexture(pictures[textureRangedButton], 700, 0, WHITE);
  DrawText("350", 760, 160, 40, YELLOW);
  DrawTexture(pictures[textureCommandAreaIcon], 900, 0, WHITE);
  DrawTexture(pictures[textureRetreatIcon], 1100, 20, GRAY);
  DrawTexture(pictures[textureDefendIcon], 1100, 50, WHITE);
  DrawTexture(pictures[textureAttackIcon], 1100, 80, GRAY);
  DrawText("500", 1400, 45, 50, YELLOW);
  EndDrawing();
}

// What raylib alone does for the game's start-up: the same window, the same
// pictures, fullscreen on the monitor, and the first frame shown as the game
// shows it (the battlefield, bases and bar, no units yet).
Pictures raylibStartUp(std::vector<Texture2D>& loaded) {
  InitWindow(1000, 1000, "tollgrove");
  SetTargetFPS(120);
  Pictures pictures{};
  for (const Load& load : startUpLoads) {
    loaded.push_back(LoadTexture(load.path));
    if (load.slot >= 0) pictures[static_cast<std::size_t>(load.slot)] = loaded.back();
  }
  const int monitor = GetCurrentMonitor();
  SetWindowSize(GetMonitorWidth(monitor), GetMonitorHeight(monitor));
  ToggleFullscreen();
  drawWorldWithRaylib(pictures);
  return pictures;
}

// The game's start-up as the program runs it, to its first shown frame.
struct GameStartUp {
  void operator()() const {
    InitWindow(1000, 1000, "tollgrove");
    SetTargetFPS(120);
    if (!startUp(false) || !simulateFrame(GetFrameTime())) std::abort();
    drawFrame();
  }
  // The program starts once, in a fresh process; here the pictures are let go
  // as raylib alone lets go of its own, so that each start-up begins alike.
  static void after() {
    shutdown();
    for (const Texture2D& texture : textures) {
      if (texture.id > 0) UnloadTexture(texture);
    }
    CloseWindow();
    resetWorld();
  }
};

struct RaylibStartUp {
  std::vector<Texture2D>* loaded;
  void operator()() const { raylibStartUp(*loaded); }
  void after() const {
    for (const Texture2D& texture : *loaded) UnloadTexture(texture);
    loaded->clear();
    CloseWindow();
  }
};

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);  // all threads, the driver's included
  const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The wall and processor time of one measured step.
struct Spent {
  double wall = 0.0, cpu = 0.0;
};
template <class Step>
Spent measure(const Step& step) {
  const double cpuStart = cpuSeconds();
  const auto start = Clock::now();
  step();
  return {secondsSince(start), cpuSeconds() - cpuStart};
}

// Runs the game's and raylib's measured step in turns, the one first in one
// iteration and second in the next; reports the mean wall time of each in
// milliseconds, the ratio of the wall times and of the processor times (less
// shaken by other work on the machine), with the game's wall time as the
// iteration time. `after` tidies up outside the measurement.
template <class Game, class Alone>
void inTurns(benchmark::State& state, Game game, Alone alone) {
  Spent gameTotal, aloneTotal;
  bool gameFirst = true;
  for (auto _ : state) {
    Spent gameSpent, aloneSpent;
    if (gameFirst) gameSpent = measure(game), game.after();
    aloneSpent = measure(alone), alone.after();
    if (!gameFirst) gameSpent = measure(game), game.after();
    gameTotal.wall += gameSpent.wall, gameTotal.cpu += gameSpent.cpu;
    aloneTotal.wall += aloneSpent.wall, aloneTotal.cpu += aloneSpent.cpu;
    state.SetIterationTime(gameSpent.wall);
    gameFirst = !gameFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["game ms"] = 1000.0 * gameTotal.wall / n;
  state.counters["raylib alone ms"] = 1000.0 * aloneTotal.wall / n;
  state.counters["ratio"] = gameTotal.wall / aloneTotal.wall;
  state.counters["cpu ratio"] = gameTotal.cpu / aloneTotal.cpu;
}

void startUpTime(benchmark::State& state) {
  std::vector<Texture2D> loaded;
  inTurns(state, GameStartUp{}, RaylibStartUp{&loaded});
}

// The battle both drawn-frame benchmarks show, in one window for both: the
// game started as the program starts it, with 200 units a side spread over the
// screen in every state and column, and 40 shots in flight.
void openBattleWindow() {
  static bool open = false;
  if (open) return;
  open = true;
  InitWindow(1000, 1000, "tollgrove");
  if (!startUp(false)) std::abort();
  for (Team team : {Team::player, Team::computer}) {
    for (int i = 0; i < 200; ++i) {
      const UnitType type = i % 10 == 0 ? UnitType::miner : i % 10 < 7 ? UnitType::melee : UnitType::ranged;
      if (!spawnUnit(type, team)) std::abort();
      Unit& unit = units[team].back();
      unit.position = {randomFloat() * 1720.0f, -200.0f + randomFloat() * 400.0f};
      unit.state = static_cast<UnitState>(i % 4);
      const std::size_t s = ix(unit.state);
      unit.animFrame =
          static_cast<std::uint8_t>(stateFrameStart[s] + i % (stateFrameStart[s + 1] - stateFrameStart[s]));
    }
  }
  for (int i = 0; i < 40; ++i) {
    const Vector2 at{randomFloat() * 1800.0f, -150.0f + randomFloat() * 400.0f};
    projectiles.push_back(Projectile{at, at, 4.0f, i % 2 == 0 ? Team::player : Team::computer});
    ++projectileCount;
  }
}

// One drawn frame of the battle, by the game or by raylib alone.
template <void (*draw)()>
struct DrawnFrame {
  void operator()() const { draw(); }
  static void after() {}
};
void drawWithRaylib() { drawWorldWithRaylib(textures); }

void drawnFrameTime(benchmark::State& state) {
  openBattleWindow();
  inTurns(state, DrawnFrame<drawFrame>{}, DrawnFrame<drawWithRaylib>{});
  state.counters["units"] = static_cast<double>(units[Team::player].size() + units[Team::computer].size());
}

// Runs a program under the display for some seconds, then ends it; the peak
// resident memory the system recorded for it, in MiB.
double peakMemoryMiB(const std::vector<std::string>& command, unsigned seconds) {
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  sleep(seconds);
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

constexpr unsigned runningSeconds = 15;
std::string selfPath;

void peakMemory(benchmark::State& state) {
  double game = 0.0, alone = 0.0;
  for (auto _ : state) {
    game = std::max(game, peakMemoryMiB({TARNWICK_GAME}, runningSeconds));
    alone = std::max(alone, peakMemoryMiB({selfPath, "--raylib-alone"}, runningSeconds));
  }
  state.counters["game MiB"] = game;
  state.counters["raylib alone MiB"] = alone;
  state.counters["ratio"] = game / alone;
}

// raylib alone as a program of its own: start-up as above, then the same frame
// again and again, until it is ended.
[[noreturn]] void runRaylibAlone() {
  SetTraceLogLevel(LOG_WARNING);
  std::vector<Texture2D> loaded;
  const Pictures pictures = raylibStartUp(loaded);
  for (;;) drawWorldWithRaylib(pictures);
}

}  // namespace

BENCHMARK(startUpTime)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(drawnFrameTime)->MinTime(4.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(peakMemory)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  if (chdir(TARNWICK_SOURCE_DIR) != 0) return 1;  // the pictures are found from the clone's top folder
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
  selfPath = self;
  if (argc > 1 && std::strcmp(argv[1], "--raylib-alone") == 0) runRaylibAlone();
  SetTraceLogLevel(LOG_WARNING);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
