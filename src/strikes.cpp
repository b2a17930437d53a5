// A fighter's blow: the melee strike on every enemy in its band, and the ranged
// strike that fires one shot at its target or the enemy base.
#include "tarnwick.h"

Unit meleeStrike(Unit) { fatal("not built yet"); }
Result<Unit> rangedStrike(Unit) { fatal("not built yet"); }
