// One frame of a unit's walk toward its target: the target kept inside the
// walkable band, then a step of its speed damped by the time step.
#include "tarnwick.h"

float fieldHalfHeight;

Result<Unit> moveUnit(Unit) { fatal("not built yet"); }
