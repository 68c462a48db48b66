// A mirror: the camera on this object draws into a 400 x 300 texture of this mirror's own, which the mirror
// surface's material shows. Each mirror has its own texture, so two mirrors never show each other's view.
#pragma once
#include <memory>

#include "engine/core/behaviour.h"

namespace qv {
class Material;
class RenderTexture;
}  // namespace qv

namespace game {

class espejo : public qv::Behaviour {
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;

  std::shared_ptr<qv::Material> Mat;                    // the mirror surface's material (scene)
  std::shared_ptr<qv::RenderTexture> RenderedTexture;   // made at start

  void start() override;
  void onDestroy() override;
};

}  // namespace game
