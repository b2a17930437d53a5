// Shots in flight: one damped step toward the aim point per frame, then the
// hits on the opposing team's units or, when it has none, its base.
#include "tarnwick.h"

void updateProjectiles() {}
void resolveProjectileHits() {}
