// The world view of each frame: backgrounds, base orbs, the animated and
// depth-sorted units of both teams, shots and graves, and the animation tick
// that moves sprite columns on and sets the rhythm of every strike.
#include "tarnwick.h"

std::uint8_t baseFrame;

namespace {
constexpr double animationInterval = 0.3;  // seconds between ticks
constexpr std::uint8_t baseStripColumns = 14;
constexpr float cellSize = 800.0f;  // a cell of a unit's sprite sheet
constexpr float unitSize = 200.0f;  // a unit's size on the battlefield
constexpr Rectangle projectileCell{0.0f, 0.0f, 72.0f, 40.0f};
constexpr float graveScale = 0.25f;
constexpr Vector2 playerBaseCorner{100.0f, -50.0f};
constexpr Vector2 computerBaseCorner{4850.0f, -50.0f};

std::size_t stateIndex(UnitState state) {
  if (ix(state) + 1 >= stateFrameStart.size()) fatal("switch on corrupt value");
  return ix(state);
}

std::size_t typeIndex(UnitType type) {
  if (ix(type) >= unitTypeCount) fatal("switch on corrupt value");
  return ix(type);
}

void drawUnit(const Unit& unit, Team team) {
  const std::size_t type = typeIndex(unit.type);
  // The miner's sheet has two columns; it shows them in turn in every state.
  const std::uint8_t column = unit.type == UnitType::miner ? unit.animFrame % 2 : unit.animFrame;
  // The computer's units face left: a negative width draws the cell mirrored.
  const float width = team == Team::player ? cellSize : -cellSize;
  const Rectangle source{cellSize * column, cellSize * static_cast<float>(type), width, cellSize};
  const Rectangle dest{unit.position.x, unit.position.y, unitSize, unitSize};
  DrawTexturePro(textures[textureMinerSheet + type], source, dest, {0.0f, 0.0f}, 0.0f, WHITE);
}

void drawProjectiles() {
  for (std::uint32_t i = 0; i < projectileCount; ++i) {
    const Projectile& shot = at(projectiles, i);
    // Turned about its top-left corner, the computer's shot points left.
    const float rotation = shot.team == Team::player ? 0.0f : 180.0f;
    const Rectangle dest{shot.position.x, shot.position.y, projectileCell.width, projectileCell.height};
    DrawTexturePro(textures[textureProjectile], projectileCell, dest, {0.0f, 0.0f}, rotation, WHITE);
  }
}

void drawGraves() {
  for (const Vector2& grave : graves) DrawTextureEx(textures[textureGrave], grave, 0.0f, graveScale, WHITE);
}

void drawBase(Team team, TextureSlot living, TextureSlot dead, Vector2 corner, Rectangle column) {
  if (baseHp[team] == 0) {
    DrawTextureRec(textures[dead], column, corner, WHITE);
    return;
  }
  DrawTextureRec(textures[living], column, corner, WHITE);
  if (baseHp[team] <= baseHpMax[team] / 2) DrawTextureRec(textures[textureBaseCrack], column, corner, WHITE);
}
}  // namespace

Unit advanceAnimation(Unit unit) {
  const std::size_t s = stateIndex(unit.state);
  const std::uint8_t first = stateFrameStart[s];
  const std::uint8_t pastLast = stateFrameStart[s + 1];
  ++unit.animFrame;
  // Only the upper end is checked: a column below the range climbs into it.
  if (unit.animFrame >= pastLast) unit.animFrame = first;
  // The state's last column lets the unit strike until it strikes or the next tick.
  unit.strikeDone = unit.animFrame != pastLast - 1;
  return unit;
}

void tickAnimation(Team team) {
  if (!(animClock >= animationInterval)) return;
  // The player's pass runs first and leaves the clock, so both teams tick together.
  if (team == Team::computer) animClock = 0.0;
  List<Unit>& list = units[team];
  for (std::size_t i = 0; i < list.size(); ++i) at(list, i) = advanceAnimation(at(list, i));
  if (team == Team::computer) ++baseFrame;
}

bool byYAscending(const Unit& a, const Unit& b) { return a.position.y < b.position.y; }

void sortByDepth(Team team) { insertionSort(std::span<Unit>(units[team]), byYAscending); }

void drawBackground() {
  DrawTexture(textures[textureFarBackground], 0, -900, WHITE);
  DrawTexture(textures[textureBackground], 1000, 0, WHITE);
  if (baseFrame >= baseStripColumns) baseFrame = 0;
  const Rectangle column{150.0f * baseFrame, 0.0f, 150.0f, 300.0f};
  drawBase(Team::player, texturePlayerBase, texturePlayerBaseDead, playerBaseCorner, column);
  drawBase(Team::computer, textureComputerBase, textureComputerBaseDead, computerBaseCorner, column);
}

namespace {
// One pass of the drawing over a team: tick and sort its units, draw them when
// asked, then (from the player's pass) the computer's pass, which ends with the
// shots and graves.
void teamPass(Team team, bool draw) {
  tickAnimation(team);
  sortByDepth(team);
  if (draw) {
    for (const Unit& unit : units[team]) drawUnit(unit, team);
  }
  if (team == Team::player) {
    // The computer's pass draws over the player's units, then shots and graves.
    teamPass(Team::computer, draw);
    return;
  }
  if (!draw) return;
  drawProjectiles();
  if (alternateArtActive) drawGraves();
}
}  // namespace

void drawTeam(Team team) { teamPass(team, true); }

void tickAndSortTeams() { teamPass(Team::player, false); }
