// The eighteen keyboard actions polled once a frame, the three groups that act on
// them, and the mouse: edge scrolling and clicks in the top band.
#include "tarnwick.h"

// One or two keys per action; 0 (KEY_NULL) means no second key.
const std::array<std::array<std::uint16_t, 2>, actionCount> actionKeys{{
    {KEY_W, KEY_UP},            // actionCameraUp
    {KEY_S, KEY_DOWN},          // actionCameraDown
    {KEY_A, KEY_LEFT},          // actionCameraLeft
    {KEY_D, KEY_RIGHT},         // actionCameraRight
    {KEY_U, KEY_NULL},          // actionQueueMiner
    {KEY_I, KEY_NULL},          // actionQueueMelee
    {KEY_O, KEY_NULL},          // actionQueueRanged
    {KEY_P, KEY_NULL},          // actionQueueSpare
    {KEY_J, KEY_NULL},          // actionCameraOwnSide
    {KEY_K, KEY_NULL},          // actionCameraMiddle
    {KEY_L, KEY_NULL},          // actionCameraEnemySide
    {KEY_SEMICOLON, KEY_NULL},  // actionCameraSpare
    {KEY_ONE, KEY_NULL},        // actionCommandRetreat
    {KEY_TWO, KEY_NULL},        // actionCommandDefend
    {KEY_THREE, KEY_NULL},      // actionCommandAttack
    {KEY_SEVEN, KEY_NULL},      // actionCommandSpare1
    {KEY_EIGHT, KEY_NULL},      // actionCommandSpare2
    {KEY_NINE, KEY_NULL},       // actionCommandSpare3
}};
std::array<bool, actionCount> actionDown;
std::array<bool, actionCount> actionDownPrev;
std::array<bool, actionCount> actionPressed;

namespace {
// Scroll input of a held camera key or the pointer at a screen edge.
constexpr float scrollInput = 1.5f;
// The mouse bands, in screen pixels.
constexpr float edgeBand = 200.0f;
constexpr float clickBandBottom = 150.0f;
constexpr float minerButtonLeft = 300.0f;
constexpr float meleeButtonLeft = 500.0f;
constexpr float rangedButtonLeft = 700.0f;
constexpr float commandAreaLeft = 900.0f;
constexpr float commandAreaRight = 1400.0f;
constexpr float defendBandTop = 50.0f;
constexpr float attackBandTop = 90.0f;

bool keyHeld(std::uint16_t key) { return key != KEY_NULL && IsKeyDown(key); }

std::size_t actionIndex(Action action) {
  if (ix(action) >= actionCount) fatal("switch on corrupt value");
  return ix(action);
}

Status buy(UnitType type) {
  if (auto s = enqueueUnit(type, Team::player); !s) return passUp(s.error());
  return {};
}

// The camera group: the held scroll keys, then the pressed jumps; the view
// settles only in a frame in which none of them acted.
void handleCameraKeys() {
  struct Scroll {
    Action action;
    float dx, dy;
  };
  constexpr std::array<Scroll, 4> scrolls{{{Action::actionCameraUp, 0.0f, -scrollInput},
                                           {Action::actionCameraDown, 0.0f, scrollInput},
                                           {Action::actionCameraLeft, -scrollInput, 0.0f},
                                           {Action::actionCameraRight, scrollInput, 0.0f}}};
  constexpr std::array<std::pair<Action, CameraPreset>, 3> jumps{
      {{Action::actionCameraOwnSide, CameraPreset::ownSide},
       {Action::actionCameraMiddle, CameraPreset::middle},
       {Action::actionCameraEnemySide, CameraPreset::enemySide}}};
  bool acted = false;
  for (const Scroll& scroll : scrolls) {
    if (!isActionDown(scroll.action)) continue;
    scrollCamera(scroll.dx, scroll.dy);
    acted = true;
  }
  for (auto [action, preset] : jumps) {
    if (!isActionPressed(action)) continue;
    jumpCamera(preset, CameraPreset::keep);
    acted = true;
  }
  if (!acted) settleCamera();
}

Status handleProductionKeys() {
  constexpr std::array<std::pair<Action, UnitType>, 3> purchases{{{Action::actionQueueMiner, UnitType::miner},
                                                                  {Action::actionQueueMelee, UnitType::melee},
                                                                  {Action::actionQueueRanged, UnitType::ranged}}};
  for (auto [action, type] : purchases) {
    if (!isActionPressed(action)) continue;
    if (auto s = buy(type); !s) return passUp(s.error());
  }
  return {};
}

// Later keys win when several go down together: attack over defend over retreat.
void handleCommandKeys() {
  constexpr std::array<std::pair<Action, TeamCommand>, 3> orders{{{Action::actionCommandRetreat, TeamCommand::retreat},
                                                                  {Action::actionCommandDefend, TeamCommand::defend},
                                                                  {Action::actionCommandAttack, TeamCommand::attack}}};
  for (auto [action, order] : orders) {
    if (isActionPressed(action)) command[Team::player] = order;
  }
}

// A left click in the top band, by its position: a unit button or the command area.
Status handleClick(Vector2 at) {
  if (at.x <= minerButtonLeft) return {};
  if (at.x <= meleeButtonLeft) return buy(UnitType::miner);
  if (at.x <= rangedButtonLeft) return buy(UnitType::melee);
  if (at.x <= commandAreaLeft) return buy(UnitType::ranged);
  if (at.x > commandAreaRight) return {};
  if (at.y > 0.0f && at.y < defendBandTop) {
    command[Team::player] = TeamCommand::retreat;
  } else if (at.y >= defendBandTop && at.y < attackBandTop) {
    command[Team::player] = TeamCommand::defend;
  } else {
    command[Team::player] = TeamCommand::attack;
  }
  return {};
}
}  // namespace

void pollActions() {
  actionDownPrev = actionDown;
  for (std::size_t i = 0; i < actionCount; ++i) {
    actionDown[i] = keyHeld(actionKeys[i][0]) || keyHeld(actionKeys[i][1]);
  }
  for (std::size_t i = 0; i < actionCount; ++i) actionPressed[i] = actionDown[i] && !actionDownPrev[i];
}

bool isActionDown(Action action) { return actionDown[actionIndex(action)]; }
bool isActionPressed(Action action) { return actionPressed[actionIndex(action)]; }

Status handleInput(InputCategory category) {
  switch (category) {
    case InputCategory::cameraKeys: handleCameraKeys(); return {};
    case InputCategory::productionKeys:
      if (auto s = handleProductionKeys(); !s) return passUp(s.error());
      return {};
    case InputCategory::commandKeys: handleCommandKeys(); return {};
  }
  fatal("switch on corrupt value");
}

Status handleMouse() {
  const Vector2 pointer = GetMousePosition();
  const float width = static_cast<float>(GetScreenWidth());
  if (pointer.x <= edgeBand) scrollCamera(-scrollInput, 0.0f);
  if (pointer.x >= width - edgeBand) scrollCamera(scrollInput, 0.0f);
  if (!IsMouseButtonPressed(MOUSE_BUTTON_LEFT) || pointer.y > clickBandBottom) return {};
  if (auto s = handleClick(pointer); !s) return passUp(s.error());
  return {};
}
