// How a unit changes what it does: the state switch with its walk-target rules,
// whether the enemy front is in reach, and the search for the nearest enemy.
#include "tarnwick.h"

Unit setUnitState(Unit, UnitState) { fatal("not built yet"); }
bool enemyInReach(Vector2) { fatal("not built yet"); }
std::optional<std::uint32_t> findTarget(const Unit&) { fatal("not built yet"); }
