// The jump game's own art: its sounds under the prefix "jump_" in the sound library, and the soft shapes of
// the sky climb (cloud puffs for the platforms and the sky behind, a five-pointed star, a round little bird).
#pragma once
#include <memory>
#include <string_view>

namespace qv {
class Engine;
class Mesh;
}  // namespace qv

namespace game {

inline constexpr std::string_view kJumpPrefix = "jump_";
inline constexpr std::string_view kJumpBoing = "jump_salta";  // the bounce: a springy rising boing
inline constexpr std::string_view kJumpFall = "jump_secae";   // game over: a long falling whistle
inline constexpr std::string_view kJumpStart = "jump_ya";     // the countdown's end: two bright notes

void registerJumpLibrary(qv::Engine& engine);

namespace jump_art {

// A puffy cloud filling the unit box (-0.5..0.5 on each axis): a row of overlapping balls over a flat base.
std::shared_ptr<qv::Mesh> cloudPuff(int puffs, unsigned seed);
// A five-pointed star lying in the xz plane, facing +y, 1 across.
std::shared_ptr<qv::Mesh> star();

}  // namespace jump_art
}  // namespace game
