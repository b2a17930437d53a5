// The heads-up bar along the top of the screen: unit buttons with costs, queue
// counts and countdown, the command icons, and the player's gold.
#include "tarnwick.h"

void drawHud() {}
