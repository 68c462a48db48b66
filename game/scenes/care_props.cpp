/*
 * Builds the pieces of a care scene inside the scene it is given, keeping no state between calls.
 * Solids and glowing shapes go through one helper and differ in the shader kind and in that a
 * glowing one takes no rotation. A canvas has to exist before a veil, which needs a parent to
 * stretch over. The heroine is built first and then renamed and given her sound source and face
 * controller. Functions that return a reference let the caller hang more on the object or switch
 * it on.
 */
#include "game/scenes/care_props.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/assets/heroine_model.h"
#include "game/room/face_update.h"
#include "game/scenes/heroine_controls.h"

namespace game::care {

namespace {

// The pose is local, so it is measured from the parent; with a null parent the object is a root
// and the same numbers place it in the world.
qv::GameObject& shown(qv::Scene& s, const std::string& name, qv::GameObject* parent, std::shared_ptr<qv::Mesh> mesh,
                      glm::vec4 colour, qv::ShaderKind kind, glm::vec3 pos, glm::vec3 euler, glm::vec3 scale) {
  qv::GameObject& o = s.create(name, parent);
  auto m = qv::Material::create(name, kind);
  m->setColor(colour);
  o.add<qv::MeshRenderer>(std::move(mesh), m);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalEulerAngles(euler);
  o.transform().setLocalScale(scale);
  return o;
}

}  // namespace

qv::GameObject& solid(qv::Scene& s, const std::string& name, qv::GameObject* parent, std::shared_ptr<qv::Mesh> mesh,
                      glm::vec4 colour, glm::vec3 pos, glm::vec3 euler, glm::vec3 scale) {
  return shown(s, name, parent, std::move(mesh), colour, qv::ShaderKind::Toon, pos, euler, scale);
}

qv::GameObject& glow(qv::Scene& s, const std::string& name, qv::GameObject* parent, std::shared_ptr<qv::Mesh> mesh,
                     glm::vec4 colour, glm::vec3 pos, glm::vec3 scale) {
  return shown(s, name, parent, std::move(mesh), colour, qv::ShaderKind::Unlit, pos, glm::vec3(0.0f), scale);
}

void camera(qv::Scene& s, glm::vec3 pos, glm::vec3 euler, glm::vec4 clear) {
  qv::GameObject& cam = s.create("Main Camera");
  // The tag is what marks this as the main camera, so a scene should call this once.
  cam.setTag(qv::Camera::kMainCameraTag);
  auto& c = cam.add<qv::Camera>();
  c.setFieldOfView(35.8f);
  c.setClearFlags(qv::CameraClear::SolidColor);
  c.setBackgroundColor(clear);
  cam.transform().setPosition(pos);
  cam.transform().setEulerAngles(euler);
}

void sun(qv::Scene& s, glm::vec3 euler, glm::vec4 colour, float intensity) {
  qv::GameObject& o = s.create("Directional Light");
  auto& l = o.add<qv::Light>(qv::LightType::Directional);
  l.setColor(colour);
  l.setIntensity(intensity);
  // Only the rotation is set, because a directional light shines the same way wherever it stands.
  o.transform().setEulerAngles(euler);
}

void music(qv::Scene& s, std::shared_ptr<qv::AudioClip> clip) {
  auto& src = s.create("Musica").add<qv::AudioSource>();
  src.setClip(std::move(clip));
  src.setLoop(true);
  src.setVolume(0.5f);
  src.setPlayOnAwake(true);
}

qv::GameObject& canvas(qv::Scene& s, const std::string& name, int sortOrder) {
  qv::GameObject& o = s.create(name);
  auto& c = o.add<qv::Canvas>();
  c.referenceResolution = {800.0f, 480.0f};
  // Half way between following the width and following the height, so neither side of the screen
  // alone decides the scale.
  c.matchWidthOrHeight = 0.5f;
  c.sortOrder = sortOrder;
  return o;
}

// It stretches over its parent, so it covers the screen only when the parent does. The caller
// keeps the returned reference to activate it.
qv::GameObject& veil(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec4 colour) {
  qv::GameObject& o = s.create(name, &parent);
  o.add<qv::UiRect>().stretch();
  o.add<qv::UiImage>("", colour);
  o.setActive(false);
  return o;
}

qv::GameObject& heroine(qv::Scene& s, const std::string& name, const HeroineLook& look) {
  qv::GameObject& her = buildHeroine(s, look);
  her.setName(name);
  her.add<qv::AudioSource>();
  auto& face = her.add<FaceUpdate>();
  // The face clips come from the model's own animation controller. Without an animator or a
  // controller the list is left as it was, and the rest of the setup still goes ahead.
  if (auto* a = her.get<qv::Animator>(); a && a->controller()) face.animations = heroineFaceClips(*a->controller());
  face.delayWeight = kFaceFade;
  return her;
}

}  // namespace game::care
