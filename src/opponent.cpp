// The computer's play: once a second it decides what to buy and whether to
// change its command. It buys under the player's rules, through the same queue
// purchase, and never orders retreat.
#include "tarnwick.h"

float opponentTimer;
bool opponentBonusGiven;

namespace {
constexpr float decisionInterval = 1.0f;
constexpr std::uint32_t bonusBaseHp = 1500;
constexpr std::uint32_t bonusGold = 1000;
constexpr float counterMargin = 3.0f;
constexpr int counterPurchases = 8;
constexpr std::uint32_t topBracket = 350;
constexpr std::uint32_t minerBracket = 250;
constexpr std::uint32_t meleeBracket = 150;
constexpr float meleeChance = 0.66f;
constexpr float rareBuyDraw = 0.98f;
constexpr float attackDraw = 0.9f;
constexpr float defendDraw = 0.99f;

// Living fighters of a team: miners and queued units do not count.
float armyOf(Team team) {
  const auto& counts = typeCount[team];
  return static_cast<float>(counts[ix(UnitType::melee)] + counts[ix(UnitType::spare)] + counts[ix(UnitType::ranged)]);
}

std::uint32_t minersOf(Team team) { return typeCount[team][ix(UnitType::miner)]; }

Status buy(UnitType type) {
  if (auto s = enqueueUnit(type, Team::computer); !s) return passUp(s.error());
  return {};
}

// One purchase chosen by the gold held; draws at most one number.
Status ordinaryPurchase() {
  const std::uint32_t held = gold[Team::computer];
  const std::uint32_t miners = minersOf(Team::computer);
  if (held >= topBracket) {
    if (miners == 0 || miners < minersOf(Team::player)) return buy(UnitType::ranged);
    return buy(randomFloat() <= meleeChance ? UnitType::melee : UnitType::ranged);
  }
  if (miners == 0) return {};
  if (held >= minerBracket) {
    if (randomFloat() >= rareBuyDraw) return buy(UnitType::miner);
    return {};
  }
  if (held >= meleeBracket) {
    // Without the rare draw it asks for a ranged unit, which it cannot afford.
    return buy(randomFloat() >= rareBuyDraw ? UnitType::melee : UnitType::ranged);
  }
  return {};
}

// Attack only while its army is the larger; otherwise now and then back to defend.
void chooseCommand(float computerArmy, float playerArmy) {
  if (computerArmy > playerArmy && randomFloat() >= attackDraw) {
    command[Team::computer] = TeamCommand::attack;
    return;
  }
  if (randomFloat() >= defendDraw) command[Team::computer] = TeamCommand::defend;
}
}  // namespace

Status updateOpponent() {
  if (opponentTimer > 0.0f) {
    opponentTimer -= frameDt;
    return {};
  }
  if (!opponentBonusGiven && baseHp[Team::computer] <= bonusBaseHp) {
    opponentBonusGiven = true;
    gold[Team::computer] += bonusGold;
  }
  const float computerArmy = armyOf(Team::computer);
  const float playerArmy = armyOf(Team::player);
  if (command[Team::player] == TeamCommand::attack && computerArmy < playerArmy - counterMargin) {
    for (int i = 0; i < counterPurchases; ++i) {
      if (auto s = buy(UnitType::melee); !s) return passUp(s.error());
    }
  }
  if (auto s = ordinaryPurchase(); !s) return passUp(s.error());
  chooseCommand(computerArmy, playerArmy);
  opponentTimer = decisionInterval;
  return {};
}
