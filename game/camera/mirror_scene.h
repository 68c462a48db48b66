// A small scene that shows mirrors at work: two mirror frames on a wall, each with its own camera looking at a
// toy of its own colour, so each frame shows what its own camera sees. Tests and the window check use it.
#pragma once
#include <string_view>

namespace qv {
class Scene;
}

namespace game {

inline constexpr std::string_view kMirrorScene = "espejos";

void buildMirrorScene(qv::Scene& scene);

}  // namespace game
