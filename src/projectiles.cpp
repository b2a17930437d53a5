// Shots in flight: one damped step toward the aim point per frame, then the
// hits on the opposing team's units or, when it has none, its base.
#include "tarnwick.h"

namespace {
constexpr float searchStartDistance = 9999999.0f;

Rectangle shotRect(const Projectile& shot) { return {shot.position.x, shot.position.y, 72.0f, 40.0f}; }
Rectangle unitHitRect(const Unit& unit) { return {unit.position.x, unit.position.y + 80.0f, 200.0f, 120.0f}; }

Team opposingTeam(const Projectile& shot) {
  switch (shot.team) {
    case Team::player: return Team::computer;
    case Team::computer: return Team::player;
  }
  fatal("switch on corrupt value");
}

// The unit a shot strikes, if any: the first unit closer than the hit distance;
// otherwise the nearest unit whose hit area the shot overlaps, or the first such
// unit before it in the list.
std::optional<std::uint32_t> unitStruck(const Projectile& shot, List<Unit>& list, std::uint32_t count) {
  float best = searchStartDistance;
  std::uint32_t nearest = 0;
  for (std::uint32_t j = 0; j < count; ++j) {
    const float d = Vector2Distance(at(list, j).position, shot.position);
    if (d < projectileHitDistance) return j;
    if (d < best) {
      best = d;
      nearest = j;
    }
  }
  for (std::uint32_t k = nearest;; --k) {
    if (CheckCollisionRecs(unitHitRect(at(list, k)), shotRect(shot))) return k;
    if (k == 0) return std::nullopt;
  }
}

// Whether the shot hits the opposing team; applies the damage if it does.
bool hitOpposingTeam(const Projectile& shot) {
  const Team opposing = opposingTeam(shot);
  const std::uint32_t count = unitCount[opposing];
  if (count > 0) {
    const auto struck = unitStruck(shot, units[opposing], count);
    if (!struck) return false;
    Unit& unit = at(units[opposing], *struck);
    unit.hp = unit.hp < projectileDamage ? 0 : static_cast<std::uint16_t>(unit.hp - projectileDamage);
    return true;
  }
  const Rectangle base = opposing == Team::player ? playerBaseRect : computerBaseRect;
  if (!CheckCollisionRecs(base, shotRect(shot))) return false;
  baseHp[opposing] = baseHp[opposing] <= projectileDamage ? 0 : baseHp[opposing] - projectileDamage;
  return true;
}
}  // namespace

void updateProjectiles() {
  const std::uint32_t count = projectileCount;
  for (std::uint32_t i = 0; i < count; ++i) {
    Projectile& shot = at(projectiles, i);
    const Vector2 next = Vector2MoveTowards(shot.position, shot.aim, shot.speed);
    const float t = frameDt * 0.9999f;
    shot.position.x = lerp(next.x, shot.position.x, t);
    shot.position.y = lerp(next.y, shot.position.y, t);
  }
  resolveProjectileHits();
}

void resolveProjectileHits() {
  std::uint32_t i = 0;
  while (i < projectileCount) {
    if (hitOpposingTeam(at(projectiles, i))) {
      removeAt(projectiles, i);
      --projectileCount;  // the next shot has moved into place i
    } else {
      ++i;
    }
  }
}
