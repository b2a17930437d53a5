// The game's pictures: loaded once at start-up into their fixed slots, and in the
// alternate-art build mostly replaced at random by the one alternate picture.
// A picture that fails to load leaves an empty slot, which draws nothing.
#include "tarnwick.h"

namespace {
constexpr const char* alternateArtPath = "assets/vemb/final.png";
constexpr float alternateArtChance = 0.9f;

// The file of each slot; the spare unit's sheet (slot 9) has none.
constexpr std::array<const char*, textureSlotCount> texturePaths{
    "assets/orb.png",           // textureComputerBase
    "assets/orb_alt.png",       // texturePlayerBase
    "assets/bg.png",            // textureBackground
    "assets/bgbg.png",          // textureFarBackground
    "assets/orb_crack.png",     // textureBaseCrack
    "assets/projectile.png",    // textureProjectile
    "assets/ui/hud.png",        // textureHudBar
    "assets/minersheet.png",    // textureMinerSheet
    "assets/earthsheet.png",    // textureMeleeSheet
    nullptr,                    // textureSpareSheet
    "assets/unisheet.png",      // textureRangedSheet
    "assets/ui/icm.png",        // textureAttackIcon
    "assets/ui/icm2.png",       // textureDefendIcon
    "assets/ui/icm3.png",       // textureRetreatIcon
    "assets/ui/icon.png",       // textureMinerButton
    "assets/ui/icon1.png",      // textureMeleeButton
    "assets/ui/icon2.png",      // textureRangedButton
    "assets/ui/icon3.png",      // textureCommandAreaIcon
    "assets/ui/lhr.png",        // textureLhr
    "assets/ui/rhb.png",        // textureRhb
    "assets/orb_alt_dead.png",  // texturePlayerBaseDead
    "assets/orb_dead.png",      // textureComputerBaseDead
    "assets/grave.png",         // textureGrave
    alternateArtPath,           // textureAlternateArt
};
}  // namespace

void loadTextures() {
  for (std::size_t slot = 0; slot < textureSlotCount; ++slot) {
    if (texturePaths[slot] != nullptr) textures[slot] = LoadTexture(texturePaths[slot]);
  }
}

void setupLevel() {
  const Texture2D alternate = LoadTexture(alternateArtPath);
  loadTextures();
  if (!alternateArtActive) return;
  // One draw per slot but the grave's, which always keeps its own picture.
  for (std::size_t slot = 0; slot < textureSlotCount; ++slot) {
    if (slot == textureGrave) continue;
    if (alternateArtChance >= randomFloat()) textures[slot] = alternate;
  }
}
