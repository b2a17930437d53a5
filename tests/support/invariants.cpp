// The checks behind the invariants: each broken one becomes a line that names
// the team, the place and the values found.
#include "invariants.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {
// Collects the lines of the broken invariants.
class Findings {
 public:
  // vsnprintf writes into a 256-byte buffer, so a longer finding is cut to 255 characters rather
  // than overrunning. The format attribute counts the hidden this as argument 1, which makes
  // format the 2nd and the variadic part start at the 3rd.
  [[gnu::format(printf, 2, 3)]] void add(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    lines.emplace_back(line);
  }
  std::vector<std::string> lines;
};

// Turns the team into a plain int so it can be printed with %d in every finding.
int teamNumber(Team team) { return static_cast<int>(ix(team)); }
// Fails when either coordinate is NaN or infinite.
bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Nothing in the game produces a spare unit, neither as a unit nor in a queue.
bool producedType(UnitType type) {
  return type == UnitType::miner || type == UnitType::melee || type == UnitType::ranged;
}

// Reports each broken field of one unit under its team and index. An unknown type ends the check
// at once, because every later bound comes from statsOf for that type.
void checkUnit(Findings& found, Team team, std::size_t i, const Unit& unit) {
  const int t = teamNumber(team);
  if (!producedType(unit.type)) {
    found.add("team %d unit %zu: type %zu", t, i, ix(unit.type));
    return;
  }
  const UnitStats& stats = statsOf(unit.type);
  // Any state whose index lies past mine's counts as out of range.
  if (ix(unit.state) > ix(UnitState::mine)) found.add("team %d unit %zu: state %zu", t, i, ix(unit.state));
  // Damage only lowers hit points; one that wrapped below 0 would show as more than the full amount.
  if (unit.hp > stats.hp) found.add("team %d unit %zu: hp %u above its type's %u", t, i, unit.hp, stats.hp);
  // The last entry of stateFrameStart is the bound: a column at or past it is reported.
  if (unit.animFrame >= stateFrameStart.back()) found.add("team %d unit %zu: column %u", t, i, unit.animFrame);
  if (!finite(unit.position) || !finite(unit.target)) {
    found.add("team %d unit %zu: position (%g, %g) target (%g, %g)", t, i, unit.position.x, unit.position.y,
              unit.target.x, unit.target.y);
  }
  // The base speed plus a draw below 1; the float sum may round up to the base plus 1.
  if (!(unit.speed >= stats.speed && unit.speed <= stats.speed + 1.0f)) {
    found.add("team %d unit %zu: speed %g", t, i, unit.speed);
  }
  // Written as a negated range, so a NaN timer, which fails every comparison, is reported as well;
  // the speed, queue timer and clock checks use the same form.
  if (!(unit.timer >= 0.0f && std::isfinite(unit.timer))) found.add("team %d unit %zu: timer %g", t, i, unit.timer);
  // A unit without a target must keep index 0, the value a cleared target leaves.
  if (!unit.hasTarget && unit.targetIndex != 0) {
    found.add("team %d unit %zu: target index %u without a target", t, i, unit.targetIndex);
  }
}

// Matches the team's counters against its list: unitCount against the length, and each typeCount
// entry against a tally of the list, while each unit is checked and depth order is tested between
// neighbours.
void checkUnits(Findings& found, Team team) {
  const int t = teamNumber(team);
  const List<Unit>& list = units[team];
  if (unitCount[team] != list.size()) found.add("team %d: unitCount %u, list of %zu", t, unitCount[team], list.size());
  std::array<std::uint32_t, unitTypeCount> ofType{};
  for (std::size_t i = 0; i < list.size(); ++i) {
    checkUnit(found, team, i, list[i]);
    // The bound keeps a corrupt type index from writing outside the tally; checkUnit has already
    // reported such a unit.
    if (ix(list[i].type) < unitTypeCount) ++ofType[ix(list[i].type)];
    // The drawing leaves each list sorted by depth.
    if (i > 0 && list[i].position.y < list[i - 1].position.y) found.add("team %d unit %zu: out of depth order", t, i);
  }
  // Every entry is compared, so a count left behind by a removed unit shows up even when its type
  // is no longer in the list.
  for (std::size_t k = 0; k < unitTypeCount; ++k) {
    if (typeCount[team][k] != ofType[k])
      found.add("team %d: typeCount[%zu] %u, list holds %u", t, k, typeCount[team][k], ofType[k]);
  }
}

void checkEconomy(Findings& found, Team team) {
  const int t = teamNumber(team);
  if (gold[team] >= goldCeiling) found.add("team %d: gold %u has wrapped", t, gold[team]);
  // Both bases keep a maximum of exactly 3000 hit points.
  if (baseHpMax[team] != 3000) found.add("team %d: baseHpMax %u", t, baseHpMax[team]);
  if (baseHp[team] > baseHpMax[team]) found.add("team %d: baseHp %u above %u", t, baseHp[team], baseHpMax[team]);
  if (ix(command[team]) > ix(TeamCommand::attack)) found.add("team %d: command %zu", t, ix(command[team]));
}

// A length past queueCapacity is reported and ends the check, because reading queueTypes up to
// that length would go past the array.
void checkQueue(Findings& found, Team team) {
  const int t = teamNumber(team);
  const std::uint32_t length = queueLength[team];
  if (length > queueCapacity) {
    found.add("team %d: queueLength %u", t, length);
    return;
  }
  for (std::uint32_t i = 0; i < length; ++i) {
    if (!producedType(queueTypes[team][i])) found.add("team %d: queued type %zu at %u", t, ix(queueTypes[team][i]), i);
  }
  // A head's timer starts at its build time and drops by at most a second a
  // frame, once it is above 0: it never reaches below -1.
  const double timer = queueTimer[team];
  const bool headKnown = length > 0 && producedType(queueTypes[team][0]);
  // When the queue is empty or its head is unknown, the miner's build time serves as the upper
  // bound instead.
  const double longest = headKnown ? statsOf(queueTypes[team][0]).buildTime : unitStats[ix(UnitType::miner)].buildTime;
  if (!(timer >= -1.0 && timer <= longest)) found.add("team %d: queueTimer %g", t, timer);
}

// The player's per-type counters and building type must agree with the player's queue. The length
// is clamped to queueCapacity, so a bad length, already reported by checkQueue, reads no further
// than the array.
void checkPlayerQueueCounters(Findings& found) {
  std::array<std::uint32_t, playerQueuedPerType.size()> queued{};
  const std::uint32_t length = std::min<std::uint32_t>(queueLength[Team::player], queueCapacity);
  for (std::uint32_t i = 0; i < length; ++i) {
    const std::size_t k = ix(queueTypes[Team::player][i]);
    if (k < queued.size()) ++queued[k];
  }
  for (std::size_t k = 0; k < queued.size(); ++k) {
    if (playerQueuedPerType[k] != queued[k]) {
      found.add("playerQueuedPerType[%zu] %u, the queue holds %u", k, playerQueuedPerType[k], queued[k]);
    }
  }
  // An empty queue must leave playerBuildingType at noBuildingType; otherwise it holds the head's
  // type as a byte.
  const std::uint8_t head = length > 0 ? static_cast<std::uint8_t>(queueTypes[Team::player][0]) : noBuildingType;
  if (playerBuildingType != head) found.add("playerBuildingType %u, head %u", playerBuildingType, head);
}

void checkShots(Findings& found) {
  if (projectileCount != projectiles.size()) {
    found.add("projectileCount %u, list of %zu", projectileCount, projectiles.size());
  }
  for (std::size_t i = 0; i < projectiles.size(); ++i) {
    const Projectile& shot = projectiles[i];
    if (ix(shot.team) > ix(Team::computer)) found.add("shot %zu: team %zu", i, ix(shot.team));
    // Compared exactly: every shot is made at speed 4.
    if (shot.speed != 4.0f) found.add("shot %zu: speed %g", i, shot.speed);
    if (!finite(shot.position) || !finite(shot.aim)) found.add("shot %zu: position or aim not finite", i);
  }
}

void checkClocksAndFrame(Findings& found) {
  if (ix(currentTeam) > ix(Team::computer)) found.add("currentTeam %zu", ix(currentTeam));
  if (ix(currentCommand) > ix(TeamCommand::attack)) found.add("currentCommand %zu", ix(currentCommand));
  if (!(frameDt >= 0.0f && frameDt <= 1.0f)) found.add("frameDt %g", frameDt);
  // A tick resets the clock, so after a frame's drawing it stands below the interval.
  if (!(animClock >= 0.0 && animClock < 0.3)) found.add("animClock %g", animClock);
  if (!(incomeTimer >= 0.0 && incomeTimer < 1.0)) found.add("incomeTimer %g", incomeTimer);
  if (!(opponentTimer >= -1.0f && opponentTimer <= 1.0f)) found.add("opponentTimer %g", opponentTimer);
  const bool baseDown = baseHp[Team::player] == 0 || baseHp[Team::computer] == 0;
  // Checked both ways: a fallen base without gameOver and gameOver with both bases standing are
  // each reported.
  if (gameOver != baseDown)
    found.add("gameOver %d with base hp %u and %u", gameOver, baseHp[Team::player], baseHp[Team::computer]);
  const Vector2 view = camera.target;
  // The camera's target must lie inside cameraLimits, edges included.
  if (!(view.x >= cameraLimits.minX && view.x <= cameraLimits.maxX && view.y >= cameraLimits.minY &&
        view.y <= cameraLimits.maxY)) {
    found.add("camera at (%g, %g) outside its limits", view.x, view.y);
  }
}
}  // namespace

// Runs the unit, economy and queue checks for the player and then the computer, followed by the
// global checks. The lines come back in that order.
std::vector<std::string> brokenInvariants() {
  Findings found;
  for (Team team : {Team::player, Team::computer}) {
    checkUnits(found, team);
    checkEconomy(found, team);
    checkQueue(found, team);
  }
  checkPlayerQueueCounters(found);
  checkShots(found);
  checkClocksAndFrame(found);
  return std::move(found.lines);
}

// Returns this frame's broken invariants, followed by the carry-over findings. Those compare
// against the values stored by the call before. The first call after construction or restart only
// stores them.
std::vector<std::string> InvariantWatch::check() {
  std::vector<std::string> lines = brokenInvariants();
  Findings found;
  if (seen) {
    for (Team team : {Team::player, Team::computer}) {
      if (baseHp[team] > lastBaseHp[team]) {
        found.add("team %d: baseHp rose from %u to %u", teamNumber(team), lastBaseHp[team], baseHp[team]);
      }
    }
    if (graves.size() < lastGraves) found.add("graves fell from %zu to %zu", lastGraves, graves.size());
    if (lastGameOver && !gameOver) found.add("gameOver cleared");
    // After the battle no unit moves, fights or dies.
    if (lastGameOver && graves.size() != lastGraves) found.add("a unit died after the battle");
  }
  // The values are stored even when findings were reported, so the next frame is compared with
  // this one and not with an older sound frame.
  seen = true;
  lastBaseHp = baseHp;
  lastGraves = graves.size();
  lastGameOver = gameOver;
  for (std::string& line : found.lines) lines.push_back(std::move(line));
  return lines;
}
