// A picture cut from a texture: a pixel rectangle, a pivot and a scale in pixels per world unit.
#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace qv {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  glm::vec4 rect{0.0f};             // x, y, width, height in texture pixels from the bottom-left
  glm::vec2 pivot{0.5f, 0.5f};      // 0..1 across the rectangle
  float pixelsPerUnit = 100.0f;

  // The whole texture as one sprite.
  static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f,
                                             glm::vec2 pivot = {0.5f, 0.5f});
  // Size in world units.
  glm::vec2 size() const;
  // The rectangle in texture coordinates: (u0, v0, u1, v1).
  glm::vec4 uvRect() const;
};

}  // namespace qv
