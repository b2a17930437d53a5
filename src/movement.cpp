// One frame of a unit's walk toward its target: the target kept inside the
// walkable band, then a step of its speed damped by the time step. Movement is
// counted per frame, so units cover more ground at higher frame rates.
#include "tarnwick.h"

float fieldHalfHeight;

namespace {
constexpr float targetFloorX = 312.0f;  // in front of the player's base, except when retreating
constexpr float targetCeilingY = 200.0f;
constexpr float damping = 0.9999f;
constexpr float longestTimeStep = 1.0f;

// Keeps the target in the walkable band; a NaN coordinate fails every test.
Vector2 clampTarget(Vector2 target) {
  if (target.x < targetFloorX && currentCommand != TeamCommand::retreat) target.x = targetFloorX;
  const float floorY = 50.0f - fieldHalfHeight;
  if (target.y < floorY) target.y = floorY;
  if (target.y > targetCeilingY) target.y = targetCeilingY;
  return target;
}
}  // namespace

Result<Unit> moveUnit(Unit unit) {
  const Vector2 target = clampTarget(unit.target);
  const Vector2 step = Vector2MoveTowards(unit.position, target, unit.speed);
  if (frameDt > longestTimeStep) return raise(ErrorCode::timedelta_move_OOB);
  // The unit covers the fraction (1 - k) of the way from its position to the step.
  const float k = frameDt * damping;
  unit.position.x = lerp(step.x, unit.position.x, k);
  unit.position.y = lerp(step.y, unit.position.y, k);
  unit.target = target;
  return unit;
}
