// The game's pictures: loaded once at start-up into their fixed slots, and in the
// alternate-art build mostly replaced at random by the one alternate picture.
#include "tarnwick.h"

void loadTextures() {}
void setupLevel() {}
