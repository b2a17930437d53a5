// One team's pass each frame: the set-up of the pass, the front line, and every
// unit through its state step under the team's command, with deaths and graves.
#include "tarnwick.h"

Status updateTeam(Team) { return {}; }
void sortByFront(Team) {}
bool byXDescending(const Unit&, const Unit&) { fatal("not built yet"); }
bool byXAscending(const Unit&, const Unit&) { fatal("not built yet"); }
