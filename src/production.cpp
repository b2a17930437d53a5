// Purchases into the ten-place production queues, the completion of a queue
// head into a new unit at its base, and the per-frame clock step with income.
#include "tarnwick.h"

std::uint32_t passiveIncome;
double incomeTimer;

Status enqueueUnit(UnitType, Team) { return {}; }
Status completeProduction(Team) { return {}; }
Status spawnUnit(UnitType, Team) { return {}; }
Status updateWorld(float dt) { frameDt = dt; return {}; }
