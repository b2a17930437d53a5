// The eighteen keyboard actions polled once a frame, the three groups that act on
// them, and the mouse: edge scrolling and clicks in the top band.
#include "tarnwick.h"

const std::array<std::array<std::uint16_t, 2>, actionCount> actionKeys{};
std::array<bool, actionCount> actionDown;
std::array<bool, actionCount> actionDownPrev;
std::array<bool, actionCount> actionPressed;

void pollActions() {}
bool isActionDown(Action) { return false; }
bool isActionPressed(Action) { return false; }
Status handleInput(InputCategory) { return {}; }
Status handleMouse() { return {}; }
