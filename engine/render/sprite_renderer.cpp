// Sprite renderers.
#include "engine/render/sprite_renderer.h"

#include <cmath>
#include <string>

namespace qv {

// The clone shares the Sprite through its pointer, while colour and flips are its own. The int
// parameter keeps this from being a copy constructor.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& o, int copyTag)
    : Renderer(o, copyTag), sprite_(o.sprite_), color_(o.color_), flipX_(o.flipX_), flipY_(o.flipY_) {}

std::unique_ptr<Component> SpriteRenderer::clone() const {
  // std::make_unique cannot reach the protected constructor, hence the plain new.
  return std::unique_ptr<Component>(new SpriteRenderer(*this, 0));
}

std::shared_ptr<Material> SpriteRenderer::defaultMaterial() const {
  return Material::create("Sprites-Default", ShaderKind::Sprite);
}

std::array<SpriteRenderer::Corner, 4> SpriteRenderer::corners() const {
  glm::vec2 size = sprite_ ? sprite_->size() : glm::vec2(0.0f);
  glm::vec2 pivot = sprite_ ? sprite_->pivot : glm::vec2(0.5f);
  glm::vec4 uv = sprite_ ? sprite_->uvRect() : glm::vec4(0, 0, 1, 1);
  // The pivot lands on the local origin: size (2, 1) with pivot (0.5, 0) spans x -1 to 1 and y 0
  // to 1.
  float x0 = -pivot.x * size.x, x1 = x0 + size.x, y0 = -pivot.y * size.y, y1 = y0 + size.y;
  // Swapping only the uvs mirrors the picture inside the quad; the corners stay where they are.
  if (flipX_) std::swap(uv.x, uv.z);
  if (flipY_) std::swap(uv.y, uv.w);
  return {{{{x0, y0, 0}, {uv.x, uv.y}}, {{x1, y0, 0}, {uv.z, uv.y}}, {{x1, y1, 0}, {uv.z, uv.w}}, {{x0, y1, 0}, {uv.x, uv.w}}}};
}

Bounds SpriteRenderer::localBounds() const {
  auto c = corners();
  // Relies on the order of corners(): 0 is bottom-left and 2 is the opposite corner.
  return Bounds::fromMinMax(c[0].position, c[2].position);
}

bool SpriteRenderer::setAnimatedValue(std::string_view property, float value) {
  static constexpr std::string_view channels[] = {"color.r", "color.g", "color.b", "color.a"};
  for (int i = 0; i < 4; ++i)
    if (property == channels[i]) {
      // A non-finite value is dropped, yet the property still counts as handled.
      if (std::isfinite(value)) color_[i] = value;
      return true;
    }
  return Renderer::setAnimatedValue(property, value);
}

std::optional<float> SpriteRenderer::animatedValue(std::string_view property) const {
  static constexpr std::string_view channels[] = {"color.r", "color.g", "color.b", "color.a"};
  for (int i = 0; i < 4; ++i)
    if (property == channels[i]) return color_[i];
  return Renderer::animatedValue(property);
}

}  // namespace qv
