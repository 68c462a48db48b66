// The match-three kit's pictures (names starting "m3/") join the engine's texture library.
#pragma once

namespace qv {
class Engine;
}

namespace game {

void registerMatch3Library(qv::Engine& engine);

}  // namespace game
