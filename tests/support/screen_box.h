// Where a 3D object shows on the screen: the box round the corners of its renderers' bounds as the main
// camera projects them, in screen pixels. Layout tests hold captions and panels against it.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_geometry.h"

namespace qv::test {

enum class BoxOf { ObjectOnly, WithActiveChildren };

// An empty area when nothing of the object is drawn (or no camera shows it).
inline UiArea screenBox(Engine& engine, GameObject& object, BoxOf what = BoxOf::WithActiveChildren) {
  const Camera* cam = Camera::main(engine);
  std::vector<Renderer*> parts;
  std::vector<GameObject*> todo{&object};
  while (!todo.empty()) {
    GameObject* g = todo.back();
    todo.pop_back();
    if (what == BoxOf::WithActiveChildren && !g->activeInHierarchy()) continue;
    for (Renderer* r : g->getAll<Renderer>()) parts.push_back(r);
    if (what == BoxOf::WithActiveChildren)
      for (Transform* c : g->transform().children()) todo.push_back(&c->gameObject());
  }
  if (!cam || parts.empty()) return {};
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (Renderer* r : parts) {
    Bounds b = r->localBounds();
    glm::mat4 m = r->transform().localToWorld();
    for (int i = 0; i < 8; ++i) {
      glm::vec3 corner = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      glm::vec3 p = cam->worldToScreenPoint(glm::vec3(m * glm::vec4(corner, 1.0f)));
      lo = glm::min(lo, glm::vec2(p));
      hi = glm::max(hi, glm::vec2(p));
    }
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The tight box round the vertices the object and its active children draw as plain meshes: for "is any of it
// cut off", where the bounds' corners would reach past the shape itself.
inline UiArea verticesOnScreen(Engine& engine, GameObject& object) {
  const Camera* cam = Camera::main(engine);
  if (!cam) return {};
  glm::vec2 lo(1e9f), hi(-1e9f);
  std::vector<GameObject*> todo{&object};
  while (!todo.empty()) {
    GameObject* g = todo.back();
    todo.pop_back();
    if (!g->activeInHierarchy()) continue;
    for (MeshRenderer* r : g->getAll<MeshRenderer>()) {
      if (!r->sharedMesh()) continue;
      glm::mat4 m = r->transform().localToWorld();
      for (const glm::vec3& v : r->sharedMesh()->positions()) {
        glm::vec3 p = cam->worldToScreenPoint(glm::vec3(m * glm::vec4(v, 1.0f)));
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
      }
    }
    for (Transform* c : g->transform().children()) todo.push_back(&c->gameObject());
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace qv::test
