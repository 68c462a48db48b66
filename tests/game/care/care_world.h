// The game's world with the helpers the care scenes' tests share: taps on 3D objects and their sounds.
#pragma once
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "tests/support/game_world.h"

namespace game::test {

struct CareWorld : GameWorld {
  qv::Store& store() { return *w.store; }
  glm::vec2 screenOf(glm::vec3 world) {
    glm::vec3 p = qv::Camera::main(w.engine)->worldToScreenPoint(world);
    return {p.x, p.y};
  }
  // Pointer down on a point of the world, one frame, up there, one frame.
  void tapAt(glm::vec3 world) {
    glm::vec2 at = screenOf(world);
    w.platform.pointerDown(at);
    step();
    w.platform.pointerUp(at);
    step();
  }
  void tap(std::string_view object, glm::vec3 offset = {0, 0.1f, 0}) {
    tapAt(obj(object).transform().position() + offset);
  }
  size_t sounds(std::string_view object) { return get<qv::AudioSource>(object).oneShotsPlaying(); }
};

}  // namespace game::test
