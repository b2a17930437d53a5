// A fighter's blow: the melee strike on every enemy in its band, and the ranged
// strike that fires one shot at its target or the enemy base.
#include "tarnwick.h"

namespace {
constexpr float nearestStartDistance = 9999999.0f;
constexpr float strikeReach = 100.0f;
constexpr float aimDrop = 100.0f;
constexpr float aimSpread = 80.0f;
constexpr float firingLimit = 1000.0f;
constexpr float projectileSpeed = 4.0f;

// The index of the enemy nearest to a point; the lower index wins a tie.
std::uint32_t nearestEnemy(List<Unit>& enemies, std::uint32_t count, Vector2 from) {
  float best = nearestStartDistance;
  std::uint32_t nearest = 0;
  for (std::uint32_t j = 0; j < count; ++j) {
    const float d = Vector2Distance(at(enemies, j).position, from);
    if (d < best) {
      best = d;
      nearest = j;
    }
  }
  return nearest;
}
}  // namespace

Unit meleeStrike(Unit unit) {
  const Team other = otherTeam(currentTeam);
  List<Unit>& enemies = units[other];
  const std::uint32_t count = unitCount[other];
  if (count == 0) return setUnitState(unit, UnitState::walk);

  // The nearest enemy picks the side; one straight above or below means the right.
  const bool facesRight = at(enemies, nearestEnemy(enemies, count, unit.position)).position.x >= unit.position.x;
  const Rectangle strike{unit.position.x + (facesRight ? strikeReach : -strikeReach), unit.position.y + 150.0f, 200.0f,
                         50.0f};
  const std::uint16_t damage = statsOf(unit.type).damage;
  bool hitAny = false;
  for (std::uint32_t k = 0; k < count; ++k) {
    Unit& enemy = at(enemies, k);
    const Rectangle body{enemy.position.x, enemy.position.y + 100.0f, 200.0f, 100.0f};
    if (!CheckCollisionRecs(strike, body)) continue;
    enemy.hp = enemy.hp < damage ? 0 : static_cast<std::uint16_t>(enemy.hp - damage);
    hitAny = true;
  }
  return hitAny ? unit : setUnitState(unit, UnitState::walk);
}

Result<Unit> rangedStrike(Unit unit) {
  // Without a target while enemies stand, the shooter waits in attack.
  if (!unit.hasTarget && enemyCount > 0) return unit;
  // The stored index may lie past the end of the enemy list as it is now.
  if (unit.hasTarget && unit.targetIndex >= enemyCount) return setUnitState(unit, UnitState::walk);
  if (auto room = reserveOne(projectiles); !room) return passUp(room.error());

  Vector2 aim = enemyCount > 0 ? at(enemyUnits, unit.targetIndex).position
                               : (currentTeam == Team::player ? computerBasePoint : playerBasePoint);
  aim.y += aimDrop;
  aim.x += randomFloat() * aimSpread;
  if (Vector2Distance(aim, unit.position) > firingLimit) return setUnitState(unit, UnitState::walk);

  projectiles.push_back(Projectile{aim, unit.position, projectileSpeed, currentTeam});
  ++projectileCount;
  return unit;
}
