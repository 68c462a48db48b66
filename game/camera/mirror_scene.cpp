// The mirrors' scene: a main camera facing a wall with two mirror surfaces ("EspejoIzq", "EspejoDer"); behind
// the main camera two cameras with `espejo` ("CamEspejoIzq", "CamEspejoDer") each look at a toy ("JugueteIzq"
// red, "JugueteDer" green) that the main camera cannot see.
#include "game/camera/mirror_scene.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/camera/espejo.h"

namespace game {
namespace {

constexpr int kToyLayer = 8;  // only the mirror cameras draw the toys

std::shared_ptr<qv::Material> flat(const std::string& name, glm::vec4 colour) {
  auto m = qv::Material::create(name, qv::ShaderKind::Unlit);
  m->setColor(colour);
  return m;
}

void mirror(qv::Scene& s, const std::string& side, float x, glm::vec4 toyColour) {
  // The surface, on the wall in front of the main camera.
  auto surface = flat("Espejo" + side, glm::vec4(1.0f));
  qv::GameObject& glass = s.create("Espejo" + side);
  glass.add<qv::MeshRenderer>(qv::primitives::quad(1.0f), surface);
  glass.transform().setLocalPosition({x, 0.0f, 4.0f});
  glass.transform().setLocalScale({1.6f, 1.2f, 1.0f});

  // The toy and the camera that sees it, far off to the side.
  qv::GameObject& toy = s.create("Juguete" + side);
  toy.add<qv::MeshRenderer>(qv::primitives::cube(1.0f), flat("Juguete" + side, toyColour)).setLayer(kToyLayer);
  toy.transform().setLocalPosition({x * 10.0f, -20.0f, 3.0f});
  toy.transform().setEulerAngles({20.0f, 30.0f, 0.0f});

  qv::GameObject& eye = s.create("CamEspejo" + side);
  auto& cam = eye.add<qv::Camera>();
  cam.setDepth(-1.0f);  // before the main camera, so the surface shows this frame's view
  cam.setClearFlags(qv::CameraClear::SolidColor);
  cam.setBackgroundColor({0.95f, 0.92f, 1.0f, 1.0f});
  cam.setCullingMask(1u << kToyLayer);
  eye.transform().setLocalPosition({x * 10.0f, -20.0f, 0.0f});
  espejo& e = eye.add<espejo>();
  e.Mat = surface;
}

}  // namespace

void buildMirrorScene(qv::Scene& s) {
  qv::GameObject& eye = s.create("Main Camera");
  eye.setTag(qv::Camera::kMainCameraTag);
  auto& cam = eye.add<qv::Camera>();
  cam.setClearFlags(qv::CameraClear::SolidColor);
  cam.setBackgroundColor({0.99f, 0.88f, 0.89f, 1.0f});
  cam.setCullingMask(~(1u << kToyLayer));
  s.create("Directional Light").add<qv::Light>(qv::LightType::Directional);
  mirror(s, "Izq", -1.0f, {0.9f, 0.2f, 0.25f, 1.0f});
  mirror(s, "Der", 1.0f, {0.2f, 0.8f, 0.35f, 1.0f});
}

}  // namespace game
