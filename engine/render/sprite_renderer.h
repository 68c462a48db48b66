// Draws a sprite as a quad in the object's xy plane, tinted by a colour, blended by alpha.
//
// Animated properties: "color.r|g|b|a" and everything a Renderer offers.
#pragma once
#include <array>
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace qv {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}
  std::unique_ptr<Component> clone() const override;
  RendererKind kind() const override { return RendererKind::Sprite; }

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  Color color() const { return color_; }
  void setColor(const Color& c) {
    if (isFinite(c)) color_ = c;
  }
  bool flipX() const { return flipX_; }
  void setFlipX(bool on) { flipX_ = on; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool on) { flipY_ = on; }

  struct Corner {
    glm::vec3 position;  // in the object's space
    glm::vec2 uv;
  };
  // The quad as drawn: bottom-left, bottom-right, top-right, top-left (uvs flipped as asked). Triangles
  // (0, 2, 1) and (0, 3, 2) face -z, towards a camera looking along +z; sprites are drawn two-sided anyway.
  std::array<Corner, 4> corners() const;

  Bounds localBounds() const override;

  bool setAnimatedValue(std::string_view property, float value) override;
  std::optional<float> animatedValue(std::string_view property) const override;

 protected:
  SpriteRenderer(const SpriteRenderer& other, int copyTag);
  std::shared_ptr<Material> defaultMaterial() const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = colors::white;
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace qv
