// The heads-up bar along the top of the screen, in screen pixels: the unit
// buttons with their costs, queue counts and the countdown of the unit being
// built, the command icons with the player's command lit, and the player's gold.
#include "tarnwick.h"

namespace {
constexpr int textSize = 40;
constexpr int goldTextSize = 50;

struct HudButton {
  TextureSlot picture;
  int x;
  UnitType type;
  const char* cost;
};

constexpr std::array<HudButton, 3> hudButtons{{
    {textureMinerButton, 300, UnitType::miner, "250"},
    {textureMeleeButton, 500, UnitType::melee, "150"},
    {textureRangedButton, 700, UnitType::ranged, "350"},
}};

void drawButton(const HudButton& button) {
  const Texture2D picture = textures[button.picture];
  DrawTexture(picture, button.x, 0, WHITE);
  const std::uint8_t queued = playerQueuedPerType[ix(button.type)];
  if (queued > 0) {
    if (playerBuildingType == ix(button.type)) {
      // The unit being built: its button greyed, with the time left on it.
      DrawTexture(picture, button.x, 0, GRAY);
      DrawText(TextFormat("%.1f", queueTimer[Team::player]), button.x + 40, 50, textSize, BLACK);
    }
    DrawText(TextFormat("%i", static_cast<int>(queued)), button.x + 60, 100, textSize, BLACK);
  }
  DrawText(button.cost, button.x + 60, 160, textSize, YELLOW);
}

Color commandTint(bool lit) { return lit ? WHITE : GRAY; }
}  // namespace

void drawHud() {
  DrawTexture(textures[textureHudBar], 240, 0, WHITE);
  for (const HudButton& button : hudButtons) drawButton(button);
  DrawTexture(textures[textureCommandAreaIcon], commandAreaIconAt.x, commandAreaIconAt.y, WHITE);
  const TeamCommand current = command[Team::player];
  const bool retreatLit = current == TeamCommand::retreat;
  const bool defendLit = current == TeamCommand::defend;
  DrawTexture(textures[textureRetreatIcon], retreatIconAt.x, retreatIconAt.y, commandTint(retreatLit));
  DrawTexture(textures[textureDefendIcon], defendIconAt.x, defendIconAt.y, commandTint(defendLit));
  DrawTexture(textures[textureAttackIcon], attackIconAt.x, attackIconAt.y, commandTint(!retreatLit && !defendLit));
  DrawText(TextFormat("%i", static_cast<int>(gold[Team::player])), 1400, 45, goldTextSize, YELLOW);
}
