// The world's shared globals, the one arena that owns the growable lists, and
// the starting state of every global of the game (resetWorld), which the
// program holds from its first instruction on.
#include <cmath>

#include "tarnwick.h"

namespace {
// Forwards the arena's requests to a source that tests may swap for one that refuses.
class ArenaSource final : public std::pmr::memory_resource {
 public:
  std::pmr::memory_resource* source = std::pmr::new_delete_resource();

 private:
  void* do_allocate(std::size_t bytes, std::size_t align) override { return source->allocate(bytes, align); }
  void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
    source->deallocate(p, bytes, align);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};
ArenaSource arenaSource;
}  // namespace

std::pmr::monotonic_buffer_resource arena{&arenaSource};

PerTeam<List<Unit>> units{{List<Unit>(&arena), List<Unit>(&arena)}};
List<Projectile> projectiles{&arena};
List<Vector2> graves{&arena};

PerTeam<std::uint32_t> gold;
PerTeam<std::uint32_t> baseHp;
PerTeam<std::uint32_t> baseHpMax;
PerTeam<TeamCommand> command;
PerTeam<std::uint32_t> unitCount;
PerTeam<std::array<std::uint32_t, unitTypeCount>> typeCount;
PerTeam<float> frontX;
Team currentTeam;
TeamCommand currentCommand;
std::span<Unit> enemyUnits;
std::uint32_t enemyCount;
std::uint32_t projectileCount;
PerTeam<std::uint32_t> queueLength;
PerTeam<std::array<UnitType, queueCapacity>> queueTypes;
PerTeam<double> queueTimer;
std::array<std::uint8_t, 10> playerQueuedPerType;
std::uint8_t playerBuildingType;
float frameDt;
double animClock;
std::array<Texture2D, textureSlotCount> textures;
Camera2D camera;
bool alternateArtActive;
std::array<std::uint64_t, 4> rng;
std::uint64_t rngSeed;

void setArenaSource(std::pmr::memory_resource* source) {
  shutdown();
  arenaSource.source = source;
}

void shutdown() {
  for (List<Unit>& list : units.of) {
    list.clear();
    list.shrink_to_fit();
  }
  projectiles.clear();
  projectiles.shrink_to_fit();
  graves.clear();
  graves.shrink_to_fit();
  arena.release();
}

void resetWorld() {
  setArenaSource(std::pmr::new_delete_resource());
  gold = {{750, 1000}};
  baseHp = {{3000, 3000}};
  baseHpMax = {{3000, 3000}};
  command = {{TeamCommand::defend, TeamCommand::defend}};
  unitCount = {};
  typeCount = {};
  frontX = {{-500.0f, 10000.0f}};
  currentTeam = Team::player;
  currentCommand = TeamCommand::retreat;
  enemyUnits = {};
  enemyCount = 0;
  projectileCount = 0;
  queueLength = {};
  queueTypes = {};
  queueTimer = {};
  playerQueuedPerType = {};
  playerBuildingType = noBuildingType;
  passiveIncome = 3;
  incomeTimer = 0;
  frameDt = 0;
  animClock = 0.3;
  textures = {};
  camera = {};
  alternateArtActive = false;
  rngSeed = 0;
  rng = {};
  hudVisible = true;
  gameOver = false;
  fieldHalfHeight = 200.0f;
  baseFrame = 0;
  cameraDesired = {0.0f, 0.0f};
  cameraLimits = {0.0f, 5000.0f, -900.0f, -500.0f};
  actionDown = {};
  actionDownPrev = {};
  actionPressed = {};
  opponentTimer = 0;
  opponentBonusGiven = false;
}

// Every global starts at its initial value; the other concerns' globals carry
// no initialisers of their own, so they are zero until this runs.
[[maybe_unused]] const bool worldStartsReset = (resetWorld(), true);

const UnitStats& statsOf(UnitType type) {
  if (ix(type) >= unitStats.size()) fatal("switch on corrupt value");
  return unitStats[ix(type)];
}

float lerp(float a, float b, float t) {
  if (!(t >= 0.0f && t <= 1.0f)) fatal("lerp with t outside 0 to 1");
  return std::fma(b - a, t, a);
}

bool approxEqAbs(float a, float b, float tolerance) {
  if (a == b) return true;
  if (std::isnan(a) || std::isnan(b)) return false;
  return std::fabs(a - b) <= tolerance;
}
