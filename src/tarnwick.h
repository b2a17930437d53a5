// tarnwick: what the game's concerns share. The records, enumerations, named
// positions and constants; every global of the world (defined in the source file
// of the concern that owns it); the growable lists on the one arena; the random
// generator; the error codes; and the operations one concern calls in another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory_resource>
#include <new>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "raylib.h"
// raymath.h includes <math.h>, whose C++ wrapper puts std::lerp in the global
// namespace, where it clashes with the game's own lerp; take the plain C header.
#define _GLIBCXX_INCLUDE_NEXT_C_HEADERS
#include "raymath.h"
#undef _GLIBCXX_INCLUDE_NEXT_C_HEADERS

// ---------------------------------------------------------------------------
// Stopping on impossible values and errors passed upward
// ---------------------------------------------------------------------------

// Stops the program at once for a value the rules can never produce.
[[noreturn]] void fatal(const char* message,
                        std::source_location where = std::source_location::current());

enum class ErrorCode : std::uint8_t {
  teamOOB,
  timedelta_move_OOB,
  COMMANDSTATE_OOB,
  OutOfMemory,
  Unexpected,
};

const char* errorName(ErrorCode code);

// An error code with the places it was raised at and passed up through.
struct Error {
  static constexpr std::size_t maxTrace = 16;
  ErrorCode code;
  std::array<std::source_location, maxTrace> trace{};
  std::size_t depth = 0;  // places recorded; a deeper trace keeps its first maxTrace
};

using Status = std::expected<void, Error>;
template <class T>
using Result = std::expected<T, Error>;

// Raises a code here; passUp records this place on an error coming from a callee.
std::unexpected<Error> raise(ErrorCode code,
                             std::source_location where = std::source_location::current());
std::unexpected<Error> passUp(Error error,
                              std::source_location where = std::source_location::current());

// Writes "error: <name>" and the trace to standard error.
void reportError(const Error& error);

// ---------------------------------------------------------------------------
// Enumerations (one byte each)
// ---------------------------------------------------------------------------

enum class Team : std::uint8_t { player = 0, computer = 1 };
enum class UnitType : std::uint8_t { miner = 0, melee = 1, spare = 2, ranged = 3 };
enum class UnitState : std::uint8_t { idle = 0, walk = 1, attack = 2, mine = 3 };
enum class TeamCommand : std::uint8_t { retreat = 0, defend = 1, attack = 2 };

constexpr std::size_t teamCount = 2;
constexpr std::size_t unitTypeCount = 4;

constexpr std::size_t ix(auto e) { return static_cast<std::size_t>(std::to_underlying(e)); }
constexpr Team otherTeam(Team t) { return t == Team::player ? Team::computer : Team::player; }

// A pair of values, one per team, chosen by team index.
template <class T>
struct PerTeam {
  std::array<T, teamCount> of;
  T& operator[](Team t) { return of[ix(t)]; }
  const T& operator[](Team t) const { return of[ix(t)]; }
};

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

struct Unit {
  Vector2 position;
  Vector2 target;
  float speed;
  float timer;
  std::uint32_t targetIndex;
  bool hasTarget;
  std::uint16_t hp;
  bool paidOut;
  bool strikeDone;
  std::uint8_t animFrame;
  UnitState state;
  UnitType type;
};

struct Projectile {
  Vector2 aim;
  Vector2 position;
  float speed;
  Team team;
};

struct UnitStats {
  float speed;
  float range;
  float buildTime;
  std::uint16_t cost;
  std::uint16_t damage;
  std::uint16_t hp;
};

constexpr std::array<UnitStats, unitTypeCount> unitStats{{
    {1.0f, 1.0f, 4.0f, 250, 0, 150},       // miner
    {2.23f, 213.0f, 2.0f, 150, 40, 300},   // melee
    {2.0f, 250.0f, 2.0f, 250, 40, 100},    // spare
    {1.5f, 1500.0f, 4.0f, 350, 70, 100},   // ranged
}};

// The stats row of a type; a type outside the table stops the program.
const UnitStats& statsOf(UnitType type);

// ---------------------------------------------------------------------------
// Named positions on the battlefield (world pixels)
// ---------------------------------------------------------------------------

constexpr Vector2 playerBasePoint{100.0f, 50.0f};
constexpr Vector2 computerBasePoint{4750.0f, 50.0f};
constexpr float playerRallyX = 1250.0f;
constexpr float computerRallyX = 3800.0f;
constexpr float playerRangedRallyX = 1050.0f;
constexpr float computerRangedRallyX = 4225.0f;
constexpr float playerMineX = 300.0f;
constexpr float computerMineX = 4600.0f;

// A team's rally line for a unit type: ranged units hold their own line.
constexpr float rallyXOf(Team team, UnitType type) {
  const bool ranged = type == UnitType::ranged;
  if (team == Team::player) return ranged ? playerRangedRallyX : playerRallyX;
  return ranged ? computerRangedRallyX : computerRallyX;
}

// ---------------------------------------------------------------------------
// Growable lists on the one arena
// ---------------------------------------------------------------------------

template <class T>
using List = std::pmr::vector<T>;

// The arena that owns every list's storage; released as a whole at shutdown.
extern std::pmr::monotonic_buffer_resource arena;

// Where the arena takes its memory from; tests hand it a source that refuses.
void setArenaSource(std::pmr::memory_resource* source);

// Makes room for one more record; an append right after it cannot fail.
template <class T>
Status reserveOne(List<T>& list) {
  if (list.size() < list.capacity()) return {};
  try {
    list.reserve(list.capacity() < 8 ? 8 : list.capacity() * 2);
  } catch (const std::bad_alloc&) {
    return raise(ErrorCode::OutOfMemory);
  } catch (const std::length_error&) {
    return raise(ErrorCode::OutOfMemory);
  }
  return {};
}

template <class T>
Status append(List<T>& list, const T& record) {
  if (auto room = reserveOne(list); !room) return passUp(room.error());
  list.push_back(record);
  return {};
}

// Checked access: an index at or past the end stops the program.
template <class T>
T& at(std::span<T> list, std::size_t i, std::source_location where = std::source_location::current()) {
  if (i >= list.size()) fatal("index past the end of a list", where);
  return list[i];
}
template <class T>
T& at(List<T>& list, std::size_t i, std::source_location where = std::source_location::current()) {
  return at(std::span<T>(list), i, where);
}

template <class T>
T removeAt(List<T>& list, std::size_t i, std::source_location where = std::source_location::current()) {
  T record = at(list, i, where);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  return record;
}

// Stable insertion sort: each element moves toward the front one place at a time
// while `precedes(element, elementBefore)` holds. The element is held aside and
// the ones it passes move up behind it, one copy per place instead of a swap.
template <class T, class Precedes>
void insertionSort(std::span<T> list, Precedes precedes) {
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (!precedes(list[i], list[i - 1])) continue;
    T moving = std::move(list[i]);
    std::size_t j = i;
    do {
      list[j] = std::move(list[j - 1]);
      --j;
    } while (j > 0 && precedes(moving, list[j - 1]));
    list[j] = std::move(moving);
  }
}

// ---------------------------------------------------------------------------
// Globals of the world
// ---------------------------------------------------------------------------

// Economy, bases and commands.
extern PerTeam<std::uint32_t> gold;          // 750, 1000
extern PerTeam<std::uint32_t> baseHp;        // 3000, 3000
extern PerTeam<std::uint32_t> baseHpMax;     // 3000, 3000
extern PerTeam<TeamCommand> command;         // defend, defend

// Units.
extern PerTeam<List<Unit>> units;
extern PerTeam<std::uint32_t> unitCount;
extern PerTeam<std::array<std::uint32_t, unitTypeCount>> typeCount;
extern PerTeam<float> frontX;                // -500, 10000

// The team whose update runs (or ran last), set at the start of each pass.
extern Team currentTeam;                     // player
extern TeamCommand currentCommand;           // retreat
extern std::span<Unit> enemyUnits;           // view of the other team's list
extern std::uint32_t enemyCount;

// Shots and graves.
extern List<Projectile> projectiles;
extern std::uint32_t projectileCount;
extern List<Vector2> graves;

// Production queues.
constexpr std::size_t queueCapacity = 10;
constexpr std::uint8_t noBuildingType = 5;
extern PerTeam<std::uint32_t> queueLength;
extern PerTeam<std::array<UnitType, queueCapacity>> queueTypes;
extern PerTeam<double> queueTimer;
extern std::array<std::uint8_t, 10> playerQueuedPerType;
extern std::uint8_t playerBuildingType;      // 5 while the player's queue is empty
extern std::uint32_t passiveIncome;          // 3
extern double incomeTimer;

// Clocks.
extern float frameDt;
extern double animClock;                     // 0.3, so the first drawn frame ticks

// Pictures, view and build option.
constexpr std::size_t textureSlotCount = 24;
extern std::array<Texture2D, textureSlotCount> textures;
extern Camera2D camera;
extern bool alternateArtActive;

// Random generator.
extern std::array<std::uint64_t, 4> rng;
extern std::uint64_t rngSeed;

// Frame loop.
extern bool hudVisible;                      // true
extern bool gameOver;                        // false

// Gives every global of the game its initial value and empties the lists and
// the arena. The program starts in this state; tests and soak runs use it to
// begin again.
void resetWorld();

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

// a + (b - a) * t as one fused multiply-add; a t outside 0..1 stops the program.
float lerp(float a, float b, float t);
// a == b, or neither NaN and |a - b| <= tolerance.
bool approxEqAbs(float a, float b, float tolerance);

// ---------------------------------------------------------------------------
// Random generator (xoshiro256++, seeded by SplitMix64)
// ---------------------------------------------------------------------------

void seedRandom(std::uint64_t seed);
std::uint64_t randomNext();
float randomFloat();                                      // [0, 1)
bool randomBool();
std::int64_t randomIntAtMost(std::int64_t lo, std::int64_t hi);  // lo..hi inclusive

// ---------------------------------------------------------------------------
// Start-up, frame loop and shutdown
// ---------------------------------------------------------------------------

Status initRandom();
void shutdown();
void pollInput();
Camera2D& getCamera();

// Ends the program with status 1 and raylib's fatal log line when InitWindow
// could not set up the window or its graphics context (no display, no OpenGL).
[[noreturn]] void stopWithoutWindow();
// The frame's time step: the frame time, at most 1.0; not a number gives 1.0.
float timeStep(float frameTime);
// Start-up after the window is open: camera, generator, pictures, fullscreen,
// the first miners.
Status startUp(bool alternateArt);
// The last step of start-up: one miner queued for each team.
Status queueFirstMiners();
// The steps of one frame that do not draw, from the time step to the test of
// the bases.
Status simulateFrame(float frameTime);
// The drawing of one frame.
void drawFrame();
// Frames until the window is closed, a stop signal arrives or a step fails.
Status runFrames();
// Called first in main, before any thread starts: from here on the first INT,
// TERM or HUP signal ends the frame loop as closing the window does, and a
// second INT or TERM ends the program at once; a later HUP is let go, since a
// closed terminal sends it more than once. A signal ignored when the program
// started stays ignored. PIPE and XFSZ are ignored, so that writes fail instead.
void catchStopSignals();
// The INT, TERM or HUP signal caught so far, or 0.
int stopSignal();
// How the log names a caught stop signal, e.g. "Terminated (SIGTERM)".
const char* stopSignalName(int signal);
// While on, a stop signal also wakes the window's wait for events, in which a
// minimised window spends each frame. Only while the window is open.
void wakeWindowOnStopSignal(bool wake);
// After shutdown: ends the program by the caught signal, if one was caught, so
// that its sender sees the signal's usual outcome; returns when none was.
void endByCaughtSignal();

// ---------------------------------------------------------------------------
// Unit state changes, targeting and movement
// ---------------------------------------------------------------------------

Unit setUnitState(Unit unit, UnitState newState);
bool enemyInReach(Vector2 position);
std::optional<std::uint32_t> findTarget(const Unit& unit);

extern float fieldHalfHeight;                // 200
Result<Unit> moveUnit(Unit unit);

// ---------------------------------------------------------------------------
// Production, spawning and income
// ---------------------------------------------------------------------------

Status enqueueUnit(UnitType type, Team team);
Status completeProduction(Team team);
Status spawnUnit(UnitType type, Team team);
Status updateWorld(float dt);

// ---------------------------------------------------------------------------
// Strikes, team update, projectiles
// ---------------------------------------------------------------------------

Unit meleeStrike(Unit unit);
Result<Unit> rangedStrike(Unit unit);

Status updateTeam(Team team);
void sortByFront(Team team);
bool byXDescending(const Unit& a, const Unit& b);
bool byXAscending(const Unit& a, const Unit& b);

constexpr std::uint16_t projectileDamage = 70;
constexpr float projectileHitDistance = 40.0f;
constexpr Rectangle playerBaseRect{100.0f, -150.0f, 400.0f, 800.0f};
constexpr Rectangle computerBaseRect{4750.0f, -150.0f, 400.0f, 800.0f};
void updateProjectiles();
void resolveProjectileHits();

// ---------------------------------------------------------------------------
// Textures and drawing
// ---------------------------------------------------------------------------

enum TextureSlot : std::uint8_t {
  textureComputerBase = 0,
  texturePlayerBase = 1,
  textureBackground = 2,
  textureFarBackground = 3,
  textureBaseCrack = 4,
  textureProjectile = 5,
  textureHudBar = 6,
  textureMinerSheet = 7,
  textureMeleeSheet = 8,
  textureSpareSheet = 9,
  textureRangedSheet = 10,
  textureAttackIcon = 11,
  textureDefendIcon = 12,
  textureRetreatIcon = 13,
  textureMinerButton = 14,
  textureMeleeButton = 15,
  textureRangedButton = 16,
  textureCommandAreaIcon = 17,
  textureLhr = 18,
  textureRhb = 19,
  texturePlayerBaseDead = 20,
  textureComputerBaseDead = 21,
  textureGrave = 22,
  textureAlternateArt = 23,
};

// Where the heads-up bar draws the command area's pictures, in screen pixels
// (top-left corners). Their art keeps each one's visible pixels in its click band.
struct ScreenSpot {
  int x, y;
};
constexpr ScreenSpot commandAreaIconAt{900, 0};
constexpr ScreenSpot retreatIconAt{1100, 20};
constexpr ScreenSpot defendIconAt{1100, 50};
constexpr ScreenSpot attackIconAt{1100, 80};

void loadTextures();
void setupLevel();

constexpr std::array<std::uint8_t, 5> stateFrameStart{0, 1, 5, 9, 11};
extern std::uint8_t baseFrame;

// The animation step of a drawing pass: ticks the team's units (and, in the
// computer's pass, resets the clock and moves the orbs on) when the clock is due.
void tickAnimation(Team team);
Unit advanceAnimation(Unit unit);
void sortByDepth(Team team);
bool byYAscending(const Unit& a, const Unit& b);
void drawBackground();
void drawTeam(Team team);
// What the drawing of a frame changes in the world, without drawing anything:
// the animation tick and depth sort of both teams, in drawTeam's order.
void tickAndSortTeams();

// ---------------------------------------------------------------------------
// Camera
// ---------------------------------------------------------------------------

enum class CameraPreset : std::uint8_t { ownSide = 0, middle = 1, enemySide = 2, keep = 3 };
struct CameraLimits {
  float minX, maxX, minY, maxY;
};
extern Vector2 cameraDesired;                // (0, 0)
extern CameraLimits cameraLimits;            // 0, 5000, -900, -500

void initCamera();
void scrollCamera(float dx, float dy);
void jumpCamera(CameraPreset x, CameraPreset y);
void settleCamera();
void clampCamera();

// ---------------------------------------------------------------------------
// Input actions and mouse commands
// ---------------------------------------------------------------------------

enum class Action : std::uint8_t {
  actionCameraUp, actionCameraDown, actionCameraLeft, actionCameraRight,
  actionQueueMiner, actionQueueMelee, actionQueueRanged, actionQueueSpare,
  actionCameraOwnSide, actionCameraMiddle, actionCameraEnemySide, actionCameraSpare,
  actionCommandRetreat, actionCommandDefend, actionCommandAttack,
  actionCommandSpare1, actionCommandSpare2, actionCommandSpare3,
};
constexpr std::size_t actionCount = 18;
enum class InputCategory : std::uint8_t { cameraKeys = 0, productionKeys = 1, commandKeys = 2 };

extern const std::array<std::array<std::uint16_t, 2>, actionCount> actionKeys;
extern std::array<bool, actionCount> actionDown;
extern std::array<bool, actionCount> actionDownPrev;
extern std::array<bool, actionCount> actionPressed;

void pollActions();
bool isActionDown(Action action);
bool isActionPressed(Action action);
Status handleInput(InputCategory category);
Status handleMouse();

// ---------------------------------------------------------------------------
// Computer opponent and heads-up bar
// ---------------------------------------------------------------------------

extern float opponentTimer;                  // 0
extern bool opponentBonusGiven;              // false
Status updateOpponent();

void drawHud();

// ---------------------------------------------------------------------------
// Numbered files written whole
// ---------------------------------------------------------------------------

// A file being written, open until its descriptor is -1. An unnamed one gets its
// name once whole, so no broken file shows under it even if the program is killed.
struct NewFile {
  int descriptor = -1;
  std::string name;  // the name it has, or is meant to get
  bool unnamed = false;
  const char* pattern = "";  // printf pattern taking the number, as "screenshot%03i.png"
  int number = 0;            // the number it has, or the lowest it may get
};

// Begins the file of the lowest free number from `first`, with mode 0666 less the
// umask; when it cannot, the log says why (as `what`) and no number is used up.
std::optional<NewFile> beginNumbered(const char* pattern, int first, const char* what);
// Writes all of the bytes; false when a write fails, with errno telling why.
bool writeAll(int descriptor, const unsigned char* bytes, std::size_t size);
// Puts a whole file's bytes on the disk, then closes one made under its name.
// False with errno set when that fails.
bool settle(NewFile& file);
// Names a settled unnamed file, the lowest free name from its own, and closes it.
// False with errno set when it cannot be named.
bool giveName(NewFile& file);
// Closes a file that cannot be completed, removing it if it has a name, keeping
// errno; returns why it could not be removed, or 0 when it is gone.
int discard(NewFile& file);
// Writes, settles and names a begun file; one not written whole is discarded and
// errno tells why.
bool fill(NewFile& file, const unsigned char* bytes, std::size_t size);

// ---------------------------------------------------------------------------
// Screenshots and recordings of the window
// ---------------------------------------------------------------------------

// Right before a frame is shown: F12 saves a screenshot of the window, Ctrl+F12
// starts or finishes a GIF recording of it, and while one runs the frame is added
// to it every tenth of a second; then a blinking mark, in no picture, shows that
// one runs. Neither ever replaces an existing file.
void updateScreenCapture();

// Finishes a recording still running, as the program ends.
void endScreenCapture();
