// Lights and their falloff.
#include "engine/render/light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace qv {

// Ties a light's lifetime to the render system's list and computes how strongly it reaches a
// point. Attaching looks the system up and registers the light; detaching or destruction takes it
// out again through the stored pointer. The copy constructor leaves that pointer null, so a clone
// is unregistered until it is attached itself.
Light::Light(const Light& o, int copyTag)
    : Component(o, copyTag),
      type_(o.type_),
      enabled_(o.enabled_),
      color_(o.color_),
      intensity_(o.intensity_),
      range_(o.range_),
      spotAngle_(o.spotAngle_),
      castShadows_(o.castShadows_),
      cullingMask_(o.cullingMask_) {}

Light::~Light() {
  // The pointer is already null after onDetached or detachFromSystem, so the light is not removed
  // a second time.
  if (system_) system_->remove(*this);
}

std::unique_ptr<Component> Light::clone() const { return std::unique_ptr<Component>(new Light(*this, 0)); }

void Light::onAttached() {
  system_ = engine().system<RenderSystem>();
  if (system_) system_->add(*this);
}

void Light::onDetached() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

bool Light::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Light::setIntensity(float v) {
  // NaN compares false with both bounds and would pass through clamp, hence the test first.
  if (!std::isnan(v)) intensity_ = std::clamp(v, 0.0f, kMaxIntensity);
}

void Light::setRange(float v) {
  // The lower bound keeps attenuation from dividing by a zero range.
  if (!std::isnan(v)) range_ = std::max(v, 0.001f);
}

void Light::setSpotAngle(float degrees) {
  if (!std::isnan(degrees)) spotAngle_ = std::clamp(degrees, 1.0f, 179.0f);
}

glm::vec3 Light::direction() const { return transform().forward(); }
glm::vec3 Light::position() const { return transform().position(); }

float Light::attenuation(const glm::vec3& point) const {
  if (type_ == LightType::Directional) return intensity_;
  glm::vec3 d = point - position();
  float dist = glm::length(d);
  // Leaving here also keeps t below 1; beyond that the squared falloff would grow again.
  if (dist >= range_) return 0.0f;
  // Smooth falloff to zero at the range, one at the light.
  float t = dist / range_;
  // With range 10 and distance 5, t is 0.5, so 0.75 squared gives 0.5625 of the intensity.
  float falloff = (1.0f - t * t);
  falloff *= falloff;
  // At the light's own position there is no direction to normalise, so the cone test is skipped.
  if (type_ == LightType::Spot && dist > 1e-6f) {
    float cosAngle = glm::dot(d / dist, direction());
    float cosOuter = std::cos(glm::radians(spotAngle_ * 0.5f));
    // The edge fades over the outer fifth of the half angle: a 30 degree cone is full up to 12
    // degrees off the axis and dark from 15.
    float cosInner = std::cos(glm::radians(spotAngle_ * 0.5f * 0.8f));
    if (cosAngle <= cosOuter) return 0.0f;
    falloff *= std::clamp((cosAngle - cosOuter) / std::max(cosInner - cosOuter, 1e-4f), 0.0f, 1.0f);
  }
  return intensity_ * falloff;
}

}  // namespace qv
