// The soak run: whole battles without a window, one after another, each with a
// seed of its own, a pattern of time steps and a scripted player who buys and
// commands through the same operations as the keys and clicks; the world's
// invariants are checked after every frame.
//
//   soak [--frames N] [--seed S] [--battle-frames M]
//
// runs N frames in all (1000000 by default), the battles seeded S, S + 1, ...
// (1 by default), each cut off after M frames (150000) if no base has fallen.
// It reports the frames run, the battles finished and who won them, and every
// broken invariant; it ends with status 1 when it found one.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "headless_run.h"
#include "invariants.h"

namespace {
struct Options {
  std::uint64_t frames = 1'000'000;
  std::uint64_t firstSeed = 1;
  std::uint64_t battleFrames = 150'000;
};

// Frames run after a battle has ended: production, purchases and the opponent go on.
constexpr std::uint64_t framesAfterBattle = 600;
constexpr std::size_t violationsShown = 20;

// The script's own generator, so the game's draws stay the game's.
struct ScriptRandom {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  bool chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }
};

// The time steps a battle is played with.
enum class Pace : std::uint8_t { steady120, steady60, mixed, spiky };
constexpr std::array<const char*, 4> paceNames{"steady 1/120 s", "steady 1/60 s", "mixed", "1/120 s with spikes"};
constexpr std::array<float, 5> mixedSteps{0.0f, 1.0f / 120, 1.0f / 60, 0.25f, 1.0f};

float nextStep(Pace pace, ScriptRandom& script) {
  switch (pace) {
    case Pace::steady120: return 1.0f / 120;
    case Pace::steady60: return 1.0f / 60;
    case Pace::mixed: return mixedSteps[script.below(mixedSteps.size())];
    case Pace::spiky:
      if (!script.chance(0.03)) return 1.0f / 120;
      return std::array{0.0f, 0.25f, 1.0f}[script.below(3)];
  }
  std::abort();
}

// A player who builds miners first, then an army, attacks once the army is
// large enough, falls back when it is spent, and now and then retreats.
struct ScriptedPlayer {
  std::uint32_t minersWanted;
  std::uint32_t armyToAttack;
  std::uint64_t decisionFrames;
  double rangedShare;
  std::uint64_t retreatLeft = 0;

  explicit ScriptedPlayer(ScriptRandom& script)
      : minersWanted(1 + static_cast<std::uint32_t>(script.below(4))),
        armyToAttack(2 + static_cast<std::uint32_t>(script.below(13))),
        decisionFrames(20 + script.below(200)),
        rangedShare(static_cast<double>(script.below(101)) / 100.0) {}

  Status play(std::uint64_t frame, ScriptRandom& script) {
    if (frame % decisionFrames != 0) return {};
    const auto& own = typeCount[Team::player];
    const std::uint32_t miners = own[ix(UnitType::miner)] + playerQueuedPerType[ix(UnitType::miner)];
    const std::uint32_t army = own[ix(UnitType::melee)] + own[ix(UnitType::ranged)];
    const UnitType buy = miners < minersWanted        ? UnitType::miner
                         : script.chance(rangedShare) ? UnitType::ranged
                                                      : UnitType::melee;
    if (auto s = enqueueUnit(buy, Team::player); !s) return passUp(s.error());
    if (retreatLeft > 0) {
      if (--retreatLeft == 0) command[Team::player] = TeamCommand::defend;
      return {};
    }
    if (script.chance(0.02)) {
      command[Team::player] = TeamCommand::retreat;
      retreatLeft = 1 + script.below(5);
    } else if (army >= armyToAttack) {
      command[Team::player] = TeamCommand::attack;
    } else if (army <= 1) {
      command[Team::player] = TeamCommand::defend;
    }
    return {};
  }
};

struct Totals {
  std::uint64_t frames = 0;
  std::uint64_t battles = 0;  // finished: a base fell
  std::uint64_t playerWins = 0;
  std::uint64_t cutOff = 0;  // no base fell within the frames of a battle
  std::uint64_t unfinishedLast = 0;
  std::uint64_t violations = 0;
  std::array<std::uint64_t, paceNames.size()> battlesByPace{};
  std::uint64_t longestBattle = 0;
  std::uint32_t mostUnits = 0;
  std::uint32_t mostShots = 0;
  std::size_t mostGraves = 0;
};

void reportViolation(Totals& totals, std::uint64_t seed, std::uint64_t frame, const std::string& what) {
  if (totals.violations++ < violationsShown) {
    std::fprintf(stderr, "soak: battle %llu, frame %llu: %s\n", static_cast<unsigned long long>(seed),
                 static_cast<unsigned long long>(frame), what.c_str());
  }
}

// Plays the battle of one seed within the frames left; returns the frames run.
std::uint64_t playBattle(std::uint64_t seed, std::uint64_t framesLeft, const Options& options, Totals& totals) {
  ScriptRandom script{seed ^ 0x5eed5eed5eed5eedULL};
  const Pace pace = static_cast<Pace>(script.below(paceNames.size()));
  ScriptedPlayer player(script);
  InvariantWatch watch;
  if (auto s = startWithoutWindow(seed); !s) {
    reportViolation(totals, seed, 0, std::string("start-up returned ") + errorName(s.error().code));
    return 0;
  }
  const std::uint64_t limit = std::min(framesLeft, options.battleFrames);
  std::uint64_t frame = 0, endFrame = 0;
  bool over = false;
  for (; frame < limit && !(over && frame >= endFrame + framesAfterBattle); ++frame) {
    if (auto s = player.play(frame, script); !s) {
      reportViolation(totals, seed, frame, std::string("a purchase returned ") + errorName(s.error().code));
      return frame + 1;
    }
    if (auto s = runFrameWithoutWindow(nextStep(pace, script)); !s) {
      reportViolation(totals, seed, frame, std::string("the frame returned ") + errorName(s.error().code));
      return frame + 1;
    }
    const std::vector<std::string> broken = watch.check();
    for (const std::string& line : broken) reportViolation(totals, seed, frame, line);
    if (!broken.empty()) return frame + 1;  // the rest of this battle would only repeat it
    totals.mostUnits = std::max({totals.mostUnits, unitCount[Team::player], unitCount[Team::computer]});
    totals.mostShots = std::max(totals.mostShots, projectileCount);
    if (gameOver && !over) {
      over = true;
      endFrame = frame;
    }
  }
  totals.mostGraves = std::max(totals.mostGraves, graves.size());
  if (over) {
    ++totals.battles;
    ++totals.battlesByPace[static_cast<std::size_t>(pace)];
    if (baseHp[Team::computer] == 0) ++totals.playerWins;  // both fallen together: the player has won
    totals.longestBattle = std::max(totals.longestBattle, endFrame + 1);
  } else if (frame == options.battleFrames) {
    ++totals.cutOff;
  } else {
    ++totals.unfinishedLast;
  }
  return frame;
}

bool parseNumber(const char* text, std::uint64_t& out) {
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::uint64_t* field = nullptr;
    if (std::strcmp(argv[i], "--frames") == 0) field = &options.frames;
    if (std::strcmp(argv[i], "--seed") == 0) field = &options.firstSeed;
    if (std::strcmp(argv[i], "--battle-frames") == 0) field = &options.battleFrames;
    if (field == nullptr || i + 1 >= argc || !parseNumber(argv[++i], *field)) return false;
  }
  return options.battleFrames > 0;
}
}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: soak [--frames N] [--seed S] [--battle-frames M]\n");
    return 2;
  }
  Totals totals;
  const auto started = std::chrono::steady_clock::now();
  std::uint64_t seed = options.firstSeed;
  for (; totals.frames < options.frames; ++seed) {
    totals.frames += playBattle(seed, options.frames - totals.frames, options, totals);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  resetWorld();

  const auto n = [](std::uint64_t v) { return static_cast<unsigned long long>(v); };
  std::printf("soak: %llu frames in %.1f s, battles seeded %llu to %llu\n", n(totals.frames), seconds,
              n(options.firstSeed), n(seed - 1));
  std::printf("soak: %llu battles finished: %llu won by the player, %llu by the computer (longest %llu frames)\n",
              n(totals.battles), n(totals.playerWins), n(totals.battles - totals.playerWins), n(totals.longestBattle));
  for (std::size_t p = 0; p < paceNames.size(); ++p) {
    std::printf("soak:   %llu finished at %s\n", n(totals.battlesByPace[p]), paceNames[p]);
  }
  std::printf("soak: %llu cut off after %llu frames without a fallen base, %llu still running at the end\n",
              n(totals.cutOff), n(options.battleFrames), n(totals.unfinishedLast));
  std::printf("soak: at most %u units on a side, %u shots in flight, %zu graves in a battle\n", totals.mostUnits,
              totals.mostShots, totals.mostGraves);
  std::printf("soak: %llu invariant violations\n", n(totals.violations));
  return totals.violations == 0 ? 0 : 1;
}
