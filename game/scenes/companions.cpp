// The companions' behaviours and clips. The dragon's clips move its body, wings and tail: the wings flap and the
// tail swings while it waits, faster while it runs; hurt squashes it and shakes it.
#include "game/scenes/companions.h"

#include <memory>
#include <string>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/curve.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/assets/care_sounds.h"
#include "game/assets/companion_figures.h"
#include "game/room/ia_dragonpeq.h"
#include "game/room/totoro.h"

namespace game {
namespace {

using Points = std::initializer_list<std::pair<float, float>>;

void curve(qv::AnimationClip& c, const std::string& path, const std::string& property, Points pts) {
  qv::Curve k = qv::Curve::linear(pts);
  k.setSmoothTangents();
  c.setCurve(path, property, std::move(k));
}

// One beat of a clip `length` long: body bob and squash, wing flap and tail swing, repeated.
std::shared_ptr<qv::AnimationClip> dragonClip(std::string_view name, float length, float bob, float flap, float swing,
                                              float squash, float tilt) {
  auto c = std::make_shared<qv::AnimationClip>(std::string(name), length);
  c->setLooping(true);
  float h = length * 0.5f;
  const std::string body = "dragon_figura";
  curve(*c, body, "localPosition.y", {{0, 0}, {h, bob}, {length, 0}});
  curve(*c, body, "localScale.y", {{0, 1}, {h, 1.0f - squash}, {length, 1}});
  curve(*c, body, "localEulerAngles.x", {{0, tilt}, {h, tilt * 0.6f}, {length, tilt}});
  curve(*c, "dragon_figura/AlaL", "localEulerAngles.y", {{0, 0}, {h, -flap}, {length, 0}});
  curve(*c, "dragon_figura/AlaR", "localEulerAngles.y", {{0, 0}, {h, flap}, {length, 0}});
  curve(*c, "dragon_figura/Cola", "localEulerAngles.y", {{0, -swing}, {h, swing}, {length, -swing}});
  return c;
}

}  // namespace

qv::GameObject& addDragonCompanion(qv::Scene& s, glm::vec3 position, float yaw, qv::GameObject* secondSpot) {
  qv::GameObject& dragon = buildDragon(s, CompanionOptions{.rigidbody = true});
  dragon.transform().setPosition(position);
  dragon.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
  dragon.get<qv::Rigidbody>()->setFreezeRotation(true);
  auto& clips = dragon.add<qv::Animation>();
  clips.addClip(dragonClip(IADragonpeq::kWait, 2.4f, 0.012f, 25.0f, 12.0f, 0.03f, 0.0f));
  clips.addClip(dragonClip(IADragonpeq::kRun, 0.4f, 0.05f, 45.0f, 25.0f, 0.06f, 8.0f));
  clips.addClip(dragonClip(IADragonpeq::kHurt, 0.3f, 0.0f, 60.0f, 35.0f, 0.18f, -15.0f));
  clips.setDefaultClip(IADragonpeq::kWait);
  auto& ai = dragon.add<IADragonpeq>();
  if (secondSpot) ai.posdragon2 = qv::ObjectRef(secondSpot);
  dragon.setActive(false);
  return dragon;
}

void makeToy(qv::GameObject& toy) {
  if (!toy.get<qv::AudioSource>()) toy.add<qv::AudioSource>();
  toy.add<totoro>().golpe = care_sounds::thump(toy.scene().engine().service<Sounds>());
}

}  // namespace game
