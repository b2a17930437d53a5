// The generator against published reference outputs, the lists on the arena,
// and the small helpers every concern uses.
#include <cmath>
#include <limits>

#include "world_fixture.h"

TEST(Random, SplitMix64SeedingMatchesReferenceOutputs) {
  // SplitMix64 from 1234567 gives these outputs; the first four become the state.
  seedRandom(1234567);
  // rng is the four-word state itself, so the whole array is compared at once.
  EXPECT_EQ(rng, (std::array<std::uint64_t, 4>{6457827717110365317ULL, 3203168211198807973ULL,
                                                9817491932198370423ULL, 4593380528125082431ULL}));
}

TEST(Random, Xoshiro256PlusPlusMatchesReferenceOutputs) {
  // Setting the state by hand skips seeding, so this checks the step function alone.
  rng = {1, 2, 3, 4};
  const std::array<std::uint64_t, 10> expected{41943041ULL,
                                               58720359ULL,
                                               3588806011781223ULL,
                                               3591011842654386ULL,
                                               9228616714210784205ULL,
                                               9973669472204895162ULL,
                                               14011001112246962877ULL,
                                               12406186145184390807ULL,
                                               15849039046786891736ULL,
                                               10450023813501588000ULL};
  // Each call advances the state once, so the outputs must come in exactly this order.
  for (std::uint64_t value : expected) EXPECT_EQ(randomNext(), value);
}

TEST(Random, DrawsStayInRangeAndReachBothEnds) {
  seedRandom(99);
  bool sawLo = false, sawHi = false, sawTrue = false, sawFalse = false;
  float smallest = 1.0f, largest = 0.0f;
  // The seed is fixed, so these 20000 draws are the same on every run and the end checks give the
  // same result each time.
  for (int i = 0; i < 20000; ++i) {
    // Both bounds are inclusive, so 0 and 10 must each turn up.
    const std::int64_t n = randomIntAtMost(0, 10);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 10);
    sawLo |= n == 0;
    sawHi |= n == 10;
    const float f = randomFloat();
    ASSERT_GE(f, 0.0f);
    // Unlike randomIntAtMost, randomFloat excludes its upper end.
    ASSERT_LT(f, 1.0f);
    smallest = std::min(smallest, f);
    largest = std::max(largest, f);
    (randomBool() ? sawTrue : sawFalse) = true;
  }
  EXPECT_TRUE(sawLo && sawHi && sawTrue && sawFalse);
  EXPECT_LT(smallest, 0.001f);
  EXPECT_GT(largest, 0.999f);
  // A range holding one value must return that value, a negative one included.
  EXPECT_EQ(randomIntAtMost(7, 7), 7);
  EXPECT_EQ(randomIntAtMost(-3, -3), -3);
}

TEST(Random, SameSeedSameSequence) {
  seedRandom(5);
  const std::uint64_t a = randomNext(), b = randomNext();
  // Reseeding replaces the whole state, so the sequence restarts from its first value.
  seedRandom(5);
  EXPECT_EQ(randomNext(), a);
  EXPECT_EQ(randomNext(), b);
}

TEST_F(WorldTest, StartsAtTheInitialValues) {
  EXPECT_EQ(gold[Team::player], 750u);
  EXPECT_EQ(gold[Team::computer], 1000u);
  EXPECT_EQ(baseHp[Team::computer], 3000u);
  EXPECT_EQ(command[Team::player], TeamCommand::defend);
  EXPECT_EQ(frontX[Team::player], -500.0f);
  EXPECT_EQ(frontX[Team::computer], 10000.0f);
  EXPECT_EQ(currentTeam, Team::player);
  EXPECT_EQ(currentCommand, TeamCommand::retreat);
  EXPECT_EQ(playerBuildingType, 5);
  EXPECT_EQ(animClock, 0.3);
  EXPECT_TRUE(hudVisible);
  EXPECT_FALSE(gameOver);
  EXPECT_TRUE(units[Team::player].empty() && units[Team::computer].empty() && projectiles.empty());
  // The four sizes sum to 4, so each of these enums takes exactly one byte.
  EXPECT_EQ(sizeof(Team) + sizeof(UnitType) + sizeof(UnitState) + sizeof(TeamCommand), 4u);
}

TEST_F(WorldTest, AListThatCannotGrowReportsOutOfMemoryAndStaysUnchanged) {
  // A list whose memory runs out once its first room is used up.
  alignas(Unit) std::array<std::byte, 8 * sizeof(Unit)> room{};
  // Once room is used up, further requests go to null_memory_resource, which refuses them instead
  // of falling back to the heap.
  std::pmr::monotonic_buffer_resource small{room.data(), room.size(), std::pmr::null_memory_resource()};
  List<Unit> list{&small};
  Unit unit{};
  for (std::uint16_t i = 0; i < 8; ++i) {
    unit.hp = i;
    ASSERT_TRUE(append(list, unit));
  }
  unit.hp = 99;
  // append reports the refusal as a returned value rather than letting it escape.
  auto refused = append(list, unit);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, ErrorCode::OutOfMemory);
  ASSERT_EQ(list.size(), 8u);
  // Elements 0 to 7 keep their hp values in order, so the failed growth must neither move nor lose
  // them.
  for (std::uint16_t i = 0; i < 8; ++i) EXPECT_EQ(list[i].hp, i);

  // The game's own arena, given a source that refuses.
  setArenaSource(std::pmr::null_memory_resource());
  // graves and projectiles live on the game's arena, so both now fail to allocate; TearDown's
  // resetWorld runs after this test.
  EXPECT_EQ(append(graves, Vector2{1, 2}).error().code, ErrorCode::OutOfMemory);
  EXPECT_TRUE(graves.empty());
  // reserveOne reports the refusal as false.
  EXPECT_FALSE(reserveOne(projectiles));
}

TEST_F(WorldTest, ListOperationsKeepOrder) {
  for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) ASSERT_TRUE(append(graves, Vector2{x, 0}));
  // removeAt returns the removed element and shifts later ones down: from 1, 2, 3, 4, removing
  // index 1 returns 2 and leaves 1, 3, 4.
  EXPECT_EQ(removeAt(graves, 1).x, 2.0f);
  ASSERT_EQ(graves.size(), 3u);
  EXPECT_EQ(graves[1].x, 3.0f);
  EXPECT_EQ(graves[2].x, 4.0f);
  // at checks its index: index 3 of three elements aborts with that message.
  EXPECT_DEATH(at(graves, 3), "index past the end");
}

TEST(Helpers, InsertionSortIsStable) {
  std::array<std::pair<int, char>, 6> items{{{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}, {3, 'f'}}};
  // Equal keys keep their input order: the 1s stay b then e, and the 3s stay a, c, f.
  insertionSort(std::span<std::pair<int, char>>(items), [](auto& a, auto& b) { return a.first < b.first; });
  EXPECT_EQ(items, (std::array<std::pair<int, char>, 6>{{{1, 'b'}, {1, 'e'}, {2, 'd'}, {3, 'a'}, {3, 'c'}, {3, 'f'}}}));
  // Elements move one place at a time: one that compares false with all (NaN)
  // neither moves nor lets any other pass it; each side of it is sorted alone.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::array<float, 6> keys{3.0f, 2.0f, nan, 1.0f, 0.5f, 4.0f};
  // Traced: 2 passes 3; NaN < 3 is false, so NaN stays; 1 < NaN is false, so 1 stops behind it;
  // 0.5 passes 1; 4 stays. The result is 2, 3, NaN, 0.5, 1, 4.
  insertionSort(std::span<float>(keys), [](float a, float b) { return a < b; });
  EXPECT_EQ(keys[0], 2.0f);
  EXPECT_EQ(keys[1], 3.0f);
  EXPECT_TRUE(std::isnan(keys[2]));
  EXPECT_EQ((std::array<float, 3>{keys[3], keys[4], keys[5]}), (std::array<float, 3>{0.5f, 1.0f, 4.0f}));
}

TEST(Helpers, TimeStepIsCappedAtOneSecondAndNeverNegative) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::array<std::pair<float, float>, 9> cases{{{0.0f, 0.0f},
                                                      {0.5f, 0.5f},
                                                      {0.999f, 0.999f},
                                                      {1.0f, 1.0f},
                                                      {3.0f, 1.0f},
                                                      {inf, 1.0f},
                                                      {-1.0f / 60, 0.0f},
                                                      {-1e30f, 0.0f},
                                                      {-inf, 0.0f}}};
  // Streaming the input names the failing case in the message.
  for (auto [in, out] : cases) EXPECT_EQ(timeStep(in), out) << in;
  // NaN maps to the cap of 1, not to 0.
  EXPECT_EQ(timeStep(nan), 1.0f);
}

TEST(Helpers, LerpIsOneFusedMultiplyAdd) {
  EXPECT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, 0.0f), 2.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, 1.0f), 4.0f);
  // One rounding: (b - a) * t + a without rounding the product first.
  const float a = 1.0f, b = 1.0f + 0x1.0p-23f, t = 0.9999f;
  // b - a is exactly 2^-23 here, so comparing with std::fma checks that only one rounding happens.
  EXPECT_EQ(lerp(a, b, t), std::fma(b - a, t, a));
  // A t outside [0, 1] breaks a precondition and aborts with a message naming lerp.
  EXPECT_DEATH(lerp(0.0f, 1.0f, 1.5f), "lerp");
  EXPECT_DEATH(lerp(0.0f, 1.0f, -0.1f), "lerp");
}

TEST(Helpers, ApproxEqAbs) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The tolerance is inclusive: a difference of 12 passes and 12.5 fails.
  EXPECT_TRUE(approxEqAbs(1250.0f, 1262.0f, 12.0f));
  EXPECT_FALSE(approxEqAbs(1250.0f, 1262.5f, 12.0f));
  // NaN never matches anything, not even itself, however wide the tolerance.
  EXPECT_FALSE(approxEqAbs(nan, 0.0f, 1e9f));
  EXPECT_FALSE(approxEqAbs(nan, nan, 1e9f));
  const float inf = std::numeric_limits<float>::infinity();
  // inf minus inf is NaN, so equal values must be accepted before any difference is taken.
  EXPECT_TRUE(approxEqAbs(inf, inf, 0.0f));
}

TEST(Errors, PassingUpRecordsEachPlace) {
  auto inner = []() -> Status { return raise(ErrorCode::COMMANDSTATE_OOB); };
  auto outer = [&]() -> Status {
    // passUp adds the caller's place to the trace, so depth counts the raise plus each passUp.
    if (auto s = inner(); !s) return passUp(s.error());
    return {};
  };
  Status s = outer();
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().code, ErrorCode::COMMANDSTATE_OOB);
  EXPECT_EQ(s.error().depth, 2u);
  // trace[0] is the raise in inner and trace[1] the passUp in outer, which sits on a later source
  // line.
  EXPECT_LT(s.error().trace[0].line(), s.error().trace[1].line());
  // errorName returns the enumerator's spelling exactly as written, mixed case included.
  EXPECT_STREQ(errorName(ErrorCode::timedelta_move_OOB), "timedelta_move_OOB");
}
