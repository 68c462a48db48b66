// The game joins an engine: every subsystem's pictures and sounds in the libraries, the texture library behind
// the render system, the advert network, the scene list, and in a window the in-process chat server when the
// chat's local default address has none.
#pragma once

namespace qv {
class Engine;
}

namespace game {

// Every subsystem registers its own textures, sounds and UI pictures with the libraries, by name prefix.
void registerLibraries(qv::Engine& engine);
// All of it, once, before the first scene loads.
void install(qv::Engine& engine);

}  // namespace game
