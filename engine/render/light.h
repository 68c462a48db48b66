// A light: directional (along the object's forward), point or spot, with colour, intensity and range.
#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace qv {

class RenderSystem;

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  static constexpr float kMaxIntensity = 100.0f;

  explicit Light(LightType type = LightType::Directional) : type_(type) {}
  ~Light() override;
  std::unique_ptr<Component> clone() const override;

  LightType type() const { return type_; }
  void setType(LightType t) { type_ = t; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isActiveAndEnabled() const;

  Color color() const { return color_; }
  void setColor(const Color& c) {
    if (isFinite(c)) color_ = c;
  }
  float intensity() const { return intensity_; }
  void setIntensity(float v);           // clamped to 0..kMaxIntensity; NaN ignored
  float range() const { return range_; }
  void setRange(float v);               // point and spot; at least 0.001
  float spotAngle() const { return spotAngle_; }
  void setSpotAngle(float degrees);     // full cone angle, 1..179
  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool on) { castShadows_ = on; }
  int cullingMask() const { return cullingMask_; }
  void setCullingMask(int mask) { cullingMask_ = mask; }

  // World-space direction the light shines along (directional and spot).
  glm::vec3 direction() const;
  glm::vec3 position() const;
  // How strongly this light reaches `point` (0..intensity) ignoring the surface: falloff with range and cone.
  float attenuation(const glm::vec3& point) const;

  void detachFromSystem() { system_ = nullptr; }

 protected:
  Light(const Light& other, int copyTag);
  void onAttached() override;
  void onDetached() override;

 private:
  LightType type_;
  bool enabled_ = true;
  Color color_ = colors::white;
  float intensity_ = 1.0f;
  float range_ = 10.0f;
  float spotAngle_ = 30.0f;
  bool castShadows_ = false;
  int cullingMask_ = -1;
  RenderSystem* system_ = nullptr;
};

}  // namespace qv
