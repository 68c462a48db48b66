// A test world with the render system installed, and helpers to put cameras and shapes in a scene.
#pragma once
#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "tests/support/test_world.h"

namespace qv::test {

struct RenderWorld : TestWorld {
  RenderWorld() : render(engine.addSystem(std::make_unique<RenderSystem>(engine))) {}

  // A scene with nothing in it, loaded at once.
  Scene& empty() {
    return load("render-test", [](Scene&) {});
  }

  RenderSystem& render;
};

// A camera at `position` looking at `target`.
inline Camera& addCamera(Scene& s, const std::string& name, glm::vec3 position, glm::vec3 target = glm::vec3(0.0f)) {
  GameObject& o = s.create(name);
  o.transform().setPosition(position);
  o.transform().lookAt(target);
  return o.add<Camera>();
}

// A unit cube of one flat colour (unlit, so lighting does not change the probed pixels).
inline MeshRenderer& addBlock(Scene& s, const std::string& name, glm::vec3 position, Color color, float size = 1.0f) {
  GameObject& o = s.create(name);
  o.transform().setPosition(position);
  auto m = Material::create(name + "-material", ShaderKind::Unlit);
  m->setColor(color);
  return o.add<MeshRenderer>(primitives::cube(size), m);
}

}  // namespace qv::test
