// Sprites: texture rectangles and their world size.
#include "engine/render/sprite.h"

namespace qv {

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit, glm::vec2 pivot) {
  auto s = std::make_shared<Sprite>();
  // A null texture still yields a sprite, with an empty name and a zero rectangle.
  if (texture) {
    s->name = texture->name();
    s->rect = {0, 0, texture->width(), texture->height()};
  }
  s->texture = std::move(texture);
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  s->pivot = pivot;
  return s;
}

glm::vec2 Sprite::size() const {
  // Checked again because the field is public and can change after fromTexture; 200 pixels at 100
  // per unit span 2 units.
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return glm::vec2(rect.z, rect.w) / ppu;
}

glm::vec4 Sprite::uvRect() const {
  if (!texture) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // In a texture 200 pixels wide, x 50 and width 100 give u 0.25 to 0.75.
  return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

}  // namespace qv
