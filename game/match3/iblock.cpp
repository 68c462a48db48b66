// The blocks' layers.
#include "game/match3/iblock.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/ui/ui_image.h"
#include "game/match3/slot.h"

namespace game {

// Each crush that takes effect ends in crushLayer, which shows the picture for the layers left or,
// after the last one, unlinks the slot and destroys the object.
void IBlock::crushLayer() {
  --level;
  if (level <= 0) {
    // The slot may already hold another block, whose link must stay.
    if (slot && slot->block == this) slot->block = nullptr;
    scene().destroy(gameObject());
    return;
  }
  if (auto* img = gameObject().get<qv::UiImage>()) img->texture = pictureFor(level);
}

void Block::Initialize() { level = std::clamp(level, 1, GetLevels()); }

void Block::BlockCrush(bool) { crushLayer(); }

const char* Block::pictureFor(int layers) const {
  static const char* const names[] = {"m3/block/1", "m3/block/2", "m3/block/3"};
  // Two layers give index 1, "m3/block/2".
  return names[std::clamp(layers, 1, 3) - 1];
}

void Branch::BlockCrush(bool force) {
  if (force) crushLayer();
}

void Weed::BlockCrush(bool) { crushLayer(); }

}  // namespace game
