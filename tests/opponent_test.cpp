// The computer opponent against its worked examples: the decision timer, the
// one-time bonus, the counter-purchase, the gold brackets with their draws, and
// the command step, all through the real queue purchase and a seeded generator.
#include <functional>
#include <initializer_list>
#include <string>

#include "world_fixture.h"

namespace {
using DrawTest = std::function<bool(float)>;
DrawTest atMost(float v) {
  return [v](float r) { return r <= v; };
}
DrawTest above(float v) {
  return [v](float r) { return r > v; };
}
DrawTest atLeast(float v) {
  return [v](float r) { return r >= v; };
}
DrawTest below(float v) {
  return [v](float r) { return r < v; };
}
DrawTest between(float lo, float hi) {
  return [lo, hi](float r) { return r >= lo && r < hi; };
}

// Seeds the generator with the first seed whose next draws pass the tests in turn.
void seedForDraws(std::initializer_list<DrawTest> tests) {
  for (std::uint64_t seed = 1; seed < 10'000'000; ++seed) {
    seedRandom(seed);
    bool all = true;
    for (const DrawTest& test : tests) all = all && test(randomFloat());
    if (all) {
      seedRandom(seed);
      return;
    }
  }
  FAIL() << "no seed gives the wanted draws";
}

// How many numbers a call took from the generator (-1 for more than eight).
int drawsTakenBy(const std::function<void()>& call) {
  const auto before = rng;
  call();
  const auto after = rng;
  rng = before;
  int taken = -1;
  for (int n = 0; n <= 8 && taken < 0; ++n) {
    if (rng == after) taken = n;
    randomNext();
  }
  rng = after;
  return taken;
}

void runOpponent() { ASSERT_TRUE(updateOpponent()); }

class OpponentTest : public WorldTest {
 protected:
  // One decision, whatever the timer holds; returns the draws it took.
  int decide() {
    opponentTimer = 0.0f;
    return drawsTakenBy(runOpponent);
  }
  static std::uint32_t& count(Team team, UnitType type) { return typeCount[team][ix(type)]; }
  static std::vector<UnitType> computerQueue() {
    const auto& places = queueTypes[Team::computer];
    return {places.begin(), places.begin() + queueLength[Team::computer]};
  }
  static void fillComputerQueue(std::uint32_t places) {
    for (std::uint32_t i = 0; i < places; ++i) queueTypes[Team::computer][i] = UnitType::miner;
    queueLength[Team::computer] = places;
  }
};

using Q = std::vector<UnitType>;
constexpr UnitType miner = UnitType::miner, melee = UnitType::melee, ranged = UnitType::ranged;

TEST_F(OpponentTest, FirstAndSecondDecisionsOfARunBuyRangedUnitsUntilTheGoldIsGone) {
  ASSERT_TRUE(enqueueUnit(miner, Team::player));  // the start-up purchases
  ASSERT_TRUE(enqueueUnit(miner, Team::computer));
  ASSERT_EQ(gold[Team::computer], 750u);

  // First frame, time step 0: no living miner, so a ranged unit without a draw;
  // the armies are equal, so the command step takes one draw.
  frameDt = 0.0f;
  EXPECT_EQ(drawsTakenBy(runOpponent), 1);
  EXPECT_EQ(computerQueue(), (Q{miner, ranged}));
  EXPECT_EQ(gold[Team::computer], 400u);
  EXPECT_EQ(opponentTimer, 1.0f);
  EXPECT_EQ(command[Team::computer], TeamCommand::defend);
  EXPECT_FALSE(opponentBonusGiven);

  // About a second later (five frames of 0.25 s) the miner is still queued.
  frameDt = 0.25f;
  for (int frame = 0; frame < 4; ++frame) ASSERT_TRUE(updateOpponent());
  EXPECT_EQ(gold[Team::computer], 400u);
  ASSERT_TRUE(updateOpponent());
  EXPECT_EQ(computerQueue(), (Q{miner, ranged, ranged}));
  EXPECT_EQ(gold[Team::computer], 50u);

  // Without income the later decisions buy nothing.
  for (int frame = 0; frame < 20; ++frame) ASSERT_TRUE(updateOpponent());
  EXPECT_EQ(computerQueue(), (Q{miner, ranged, ranged}));
  EXPECT_EQ(gold[Team::computer], 50u);
  EXPECT_NE(command[Team::computer], TeamCommand::retreat);
}

TEST_F(OpponentTest, DecidesInTheFirstFrameThenOneFrameAfterTheTimerRunsOut) {
  struct Case {
    float dt;
    std::string decisions;  // one mark per frame: D for a decision
  };
  const Case cases[] = {
      {0.25f, "D....D....D...."},
      {1.0f, "D.D.D.D."},
      {0.6f, "D..D..D.."},
      {0.0f, "D......."},
  };
  for (const Case& c : cases) {
    resetWorld();
    seedRandom(7);
    gold[Team::computer] = 0;  // nothing to buy: the frames differ only by the decision
    frameDt = c.dt;
    std::string seen;
    for (std::size_t frame = 0; frame < c.decisions.size(); ++frame) {
      const int draws = drawsTakenBy(runOpponent);
      seen += draws > 0 ? 'D' : '.';
      if (draws > 0) EXPECT_EQ(opponentTimer, 1.0f);
    }
    EXPECT_EQ(seen, c.decisions) << "time step " << c.dt;
  }
}

TEST_F(OpponentTest, BonusIsPaidOnceAtFifteenHundredHitPointsOrFewer) {
  const std::pair<std::uint32_t, bool> cases[] = {{3000, false}, {1501, false}, {1500, true}, {0, true}};
  for (auto [hp, paid] : cases) {
    resetWorld();
    fillComputerQueue(queueCapacity);  // every purchase is refused: gold changes by the bonus only
    gold[Team::computer] = 0;
    baseHp[Team::computer] = hp;
    decide();
    EXPECT_EQ(gold[Team::computer], paid ? 1000u : 0u) << "base hp " << hp;
    EXPECT_EQ(opponentBonusGiven, paid) << "base hp " << hp;
  }
  // Paid once, however low the base falls afterwards.
  baseHp[Team::computer] = 10;
  decide();
  decide();
  EXPECT_EQ(gold[Team::computer], 1000u);
}

TEST_F(OpponentTest, CounterPurchaseWhenThePlayerAttacksWithAClearlyLargerArmy) {
  struct Case {
    const char* name;
    TeamCommand playerCommand;
    std::uint32_t playerMelee, playerRanged, playerMiners, computerFighters;
    std::uint32_t queued;  // places already taken
    Q added;               // what the decision queued
    std::uint32_t goldLeft;
  };
  const Q eightMelee(8, melee);
  const Case cases[] = {
      {"4 against 0, empty queue", TeamCommand::attack, 4, 0, 0, 0, 0, eightMelee, 0},
      {"ranged units count too", TeamCommand::attack, 2, 2, 0, 0, 0, eightMelee, 0},
      {"only the queue's free places", TeamCommand::attack, 4, 0, 0, 0, 5, Q(5, melee), 450},
      {"5 against 1", TeamCommand::attack, 5, 0, 0, 1, 0, eightMelee, 0},
      {"3 against 0 is not enough", TeamCommand::attack, 3, 0, 0, 0, 0, Q{ranged}, 850},
      {"5 against 2 is not enough", TeamCommand::attack, 5, 0, 0, 2, 0, Q{ranged}, 850},
      {"miners are no army", TeamCommand::attack, 0, 0, 9, 0, 0, Q{ranged}, 850},
      {"the player defends", TeamCommand::defend, 9, 0, 0, 0, 0, Q{ranged}, 850},
      {"the player retreats", TeamCommand::retreat, 9, 0, 0, 0, 0, Q{ranged}, 850},
  };
  for (const Case& c : cases) {
    resetWorld();
    command[Team::player] = c.playerCommand;
    count(Team::player, melee) = c.playerMelee;
    count(Team::player, ranged) = c.playerRanged;
    count(Team::player, miner) = c.playerMiners;
    count(Team::computer, melee) = c.computerFighters;
    fillComputerQueue(c.queued);
    gold[Team::computer] = 1200;
    decide();
    const Q queue = computerQueue();
    EXPECT_EQ(Q(queue.begin() + c.queued, queue.end()), c.added) << c.name;
    EXPECT_EQ(gold[Team::computer], c.goldLeft) << c.name;
  }
}

TEST_F(OpponentTest, OrdinaryPurchaseFollowsTheGoldBracketsAndTheirDraws) {
  enum class Draw { none, meleeSide, rangedSide, rare, common };
  struct Case {
    std::uint32_t gold, ownMiners, playerMiners;
    Draw draw;
    Q bought;
    std::uint32_t goldLeft;
  };
  const Case cases[] = {
      {750, 0, 0, Draw::none, Q{ranged}, 400},       // no living miner: ranged, no draw
      {400, 1, 2, Draw::none, Q{ranged}, 50},        // fewer miners than the player
      {400, 2, 2, Draw::meleeSide, Q{melee}, 250},   // r <= 0.66
      {400, 2, 2, Draw::rangedSide, Q{ranged}, 50},  // r > 0.66
      {350, 1, 0, Draw::meleeSide, Q{melee}, 200},
      {349, 1, 0, Draw::rare, Q{miner}, 99},
      {300, 1, 0, Draw::common, Q{}, 300},
      {300, 0, 0, Draw::none, Q{}, 300},  // without a living miner no draw
      {250, 1, 0, Draw::rare, Q{miner}, 0},
      {249, 1, 0, Draw::rare, Q{melee}, 99},
      {200, 1, 0, Draw::common, Q{}, 200},  // asks for a ranged unit it cannot afford
      {200, 0, 0, Draw::none, Q{}, 200},
      {150, 1, 0, Draw::rare, Q{melee}, 0},
      {149, 1, 0, Draw::none, Q{}, 149},
      {0, 1, 0, Draw::none, Q{}, 0},
  };
  for (const Case& c : cases) {
    resetWorld();
    gold[Team::computer] = c.gold;
    count(Team::computer, miner) = c.ownMiners;
    count(Team::player, miner) = c.playerMiners;
    switch (c.draw) {
      case Draw::none: seedRandom(3); break;
      case Draw::meleeSide: seedForDraws({atMost(0.66f)}); break;
      case Draw::rangedSide: seedForDraws({above(0.66f)}); break;
      case Draw::rare: seedForDraws({atLeast(0.98f)}); break;
      case Draw::common: seedForDraws({below(0.98f)}); break;
    }
    // The armies are equal, so the command step takes one draw after the purchase's.
    const int expectedDraws = (c.draw == Draw::none ? 0 : 1) + 1;
    const std::string name = "gold " + std::to_string(c.gold) + ", miners " + std::to_string(c.ownMiners) +
                             " against " + std::to_string(c.playerMiners);
    EXPECT_EQ(decide(), expectedDraws) << name;
    EXPECT_EQ(computerQueue(), c.bought) << name;
    EXPECT_EQ(gold[Team::computer], c.goldLeft) << name;
  }
}

TEST_F(OpponentTest, CommandSwitchesToAttackOnlyWithTheLargerArmyAndBackToDefendRarely) {
  struct Case {
    const char* name;
    std::uint32_t computerMelee, computerMiners, playerMelee;
    TeamCommand before;
    std::initializer_list<DrawTest> draws;
    TeamCommand after;
    int drawsTaken;
  };
  const Case cases[] = {
      {"larger army, r >= 0.9", 1, 0, 0, TeamCommand::defend, {atLeast(0.9f)}, TeamCommand::attack, 1},
      {"larger army, r < 0.9, r2 >= 0.99",
       1,
       0,
       0,
       TeamCommand::attack,
       {below(0.9f), atLeast(0.99f)},
       TeamCommand::defend,
       2},
      {"larger army, r < 0.9, r2 < 0.99",
       1,
       0,
       0,
       TeamCommand::attack,
       {below(0.9f), below(0.99f)},
       TeamCommand::attack,
       2},
      {"equal armies, r2 >= 0.99", 2, 0, 2, TeamCommand::attack, {atLeast(0.99f)}, TeamCommand::defend, 1},
      {"equal armies, 0.9 <= r2 < 0.99", 2, 0, 2, TeamCommand::defend, {between(0.9f, 0.99f)}, TeamCommand::defend, 1},
      {"miners are no army", 0, 5, 1, TeamCommand::defend, {between(0.9f, 0.99f)}, TeamCommand::defend, 1},
      {"smaller army keeps attacking", 0, 0, 1, TeamCommand::attack, {below(0.99f)}, TeamCommand::attack, 1},
  };
  for (const Case& c : cases) {
    resetWorld();
    gold[Team::computer] = 0;  // no purchase and no purchase draw
    count(Team::computer, melee) = c.computerMelee;
    count(Team::computer, miner) = c.computerMiners;
    count(Team::player, melee) = c.playerMelee;
    command[Team::computer] = c.before;
    seedForDraws(c.draws);
    EXPECT_EQ(decide(), c.drawsTaken) << c.name;
    EXPECT_EQ(command[Team::computer], c.after) << c.name;
  }
}

TEST_F(OpponentTest, NeverOrdersRetreatAndAttacksOnlyWhenItsArmyIsLarger) {
  for (int round = 0; round < 4000; ++round) {
    resetWorld();
    seedRandom(static_cast<std::uint64_t>(round) + 1);
    const auto pick = [](std::int64_t hi) { return static_cast<std::uint32_t>(randomIntAtMost(0, hi)); };
    count(Team::computer, melee) = pick(4);
    count(Team::computer, ranged) = pick(4);
    count(Team::computer, miner) = pick(6);
    count(Team::player, melee) = pick(4);
    count(Team::player, miner) = pick(6);
    gold[Team::computer] = pick(2000);
    command[Team::player] = static_cast<TeamCommand>(pick(2));
    const TeamCommand before = randomBool() ? TeamCommand::attack : TeamCommand::defend;
    command[Team::computer] = before;
    const bool larger = count(Team::computer, melee) + count(Team::computer, ranged) > count(Team::player, melee);
    decide();
    const TeamCommand after = command[Team::computer];
    ASSERT_NE(after, TeamCommand::retreat) << "round " << round;
    if (before == TeamCommand::defend && after == TeamCommand::attack) {
      ASSERT_TRUE(larger) << "round " << round;
    }
  }
}
}  // namespace
