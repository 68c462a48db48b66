// The kit's painter, registered by its prefix.
#include "game/match3/match3_library.h"

#include <optional>
#include <string_view>

#include "engine/core/engine.h"
#include "game/assets/textures.h"
#include "kits/match3/art.h"
#include "kits/match3/booster_art.h"

namespace game {

// Paints pictures whose names start with "m3/" on request. Booster art is tried first, then the
// general art; a name neither of them knows gives no picture.
void registerMatch3Library(qv::Engine& engine) {
  engine.service<Textures>().addPainter("m3/", [](std::string_view name) -> std::optional<qv::Image> {
    if (m3::boosterArt::isArt(name)) return m3::boosterArt::paint(name);
    if (!m3::art::isArt(name)) return std::nullopt;
    return m3::art::paint(name);
  });
}

}  // namespace game
