// The heroine's lips: five nodes that the animations move, one per vowel, drive the face mesh's vowel shapes
// 6 to 10, which share at most 100 in the order A, I, U, E, O.
#pragma once
#include <array>
#include <string>

#include "engine/animation/curve.h"
#include "engine/core/behaviour.h"

namespace qv {
class SkinnedMeshRenderer;
}

namespace game {

class LipSyncController : public qv::Behaviour {
 public:
  static constexpr int kFirstShape = 6;  // A; then I, U, E, O
  static constexpr float kFull = 100.0f;

  // --- set in the scene ---
  std::string targetName;  // the object with the face mesh
  qv::ObjectRef nodeA, nodeI, nodeU, nodeE, nodeO;
  qv::Curve weightCurve = qv::Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);  // a node's local z to a weight 0..1

  // --- found at start ---
  qv::Ref<qv::SkinnedMeshRenderer> target;

  void start() override;
  void lateUpdate() override;

  // The five weights for the nodes' weights in the order A, I, U, E, O: each vowel takes its share of what
  // the ones before it left.
  static std::array<float, 5> share(const std::array<float, 5>& nodeWeights);

 private:
  float weightOf(const qv::ObjectRef& node) const;
};

}  // namespace game
