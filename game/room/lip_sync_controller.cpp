// Lip sync after animation, so the vowel shapes show what the nodes say whatever the clips wrote.
#include "game/room/lip_sync_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace game {

namespace {

qv::GameObject* findBelow(qv::GameObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (qv::Transform* c : root.transform().children())
    if (qv::GameObject* o = findBelow(c->gameObject(), name)) return o;
  return nullptr;
}

}  // namespace

// The model's own face first, so two models in one scene each find theirs.
void LipSyncController::start() {
  qv::GameObject* o = findBelow(gameObject(), targetName);
  if (!o) o = find(targetName);
  target = qv::Ref<qv::SkinnedMeshRenderer>(o ? o->get<qv::SkinnedMeshRenderer>() : nullptr);
  if (!target) log("lip sync: no face mesh named '" + targetName + "'");
}

void LipSyncController::lateUpdate() {
  qv::SkinnedMeshRenderer* face = target.get();
  if (!face || face->blendShapeCount() < static_cast<size_t>(kFirstShape + 5)) return;
  std::array<float, 5> w = share({weightOf(nodeA), weightOf(nodeI), weightOf(nodeU), weightOf(nodeE), weightOf(nodeO)});
  for (size_t i = 0; i < w.size(); ++i) face->setBlendShapeWeight(kFirstShape + i, w[i]);
}

std::array<float, 5> LipSyncController::share(const std::array<float, 5>& nodeWeights) {
  std::array<float, 5> out{};
  float left = kFull;
  for (size_t i = 0; i < out.size(); ++i) {
    float w = nodeWeights[i] > 0.0f ? std::min(nodeWeights[i], 1.0f) : 0.0f;  // NaN counts as closed
    out[i] = left * w;
    left -= out[i];
  }
  return out;
}

float LipSyncController::weightOf(const qv::ObjectRef& node) const {
  qv::GameObject* o = node.get();
  return o ? weightCurve.evaluate(o->transform().localPosition().z) : 0.0f;
}

}  // namespace game
