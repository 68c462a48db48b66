// Item pictures for the shop's rows, drawn from the same models the heroine wears and the room shows: the
// pieces' meshes are rasterised once on the CPU (a three-quarter view, two toon bands, a soft outline) into
// a square picture, so the shop's pictures are the items themselves in every renderer.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/render/image.h"

namespace qv {
class Material;
class Texture;
}  // namespace qv

namespace game::shop {

struct Retrato {
  struct Pieza {
    const qv::GameObject* objeto = nullptr;
    bool hijos = true;  // with the pieces below it (a bodice alone leaves out the arms and head)
  };
  std::vector<Pieza> piezas;
  // Textures drawn in place of a material's own (a dress picture shows that dress's pattern).
  std::map<const qv::Material*, std::shared_ptr<qv::Texture>> texturas;
  float giro = 28.0f;      // turn about the vertical axis, degrees
  float inclina = -12.0f;  // tilt towards the viewer, degrees (negative: seen a little from above)
  glm::vec4 contorno{0.28f, 0.16f, 0.26f, 1.0f};
};

// The picture, `size` pixels square with a transparent background; empty when no piece has a mesh.
qv::Image pintaRetrato(const Retrato& retrato, int size);

}  // namespace game::shop
