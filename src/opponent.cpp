// The computer's play: once a second it decides what to buy and whether to
// change its command.
#include "tarnwick.h"

float opponentTimer;
bool opponentBonusGiven;

Status updateOpponent() { return {}; }
