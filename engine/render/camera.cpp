// Cameras: projection, view, and the world / viewport / screen conversions.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace qv {

// Keeps a camera registered with the render system while it is attached, and converts points
// between world, viewport and screen. The sizes build on each other: the target size gives the
// pixel rectangle, which gives the aspect unless one is set, and that shapes both the projection
// and its hand-written inverse in viewportToWorldPoint. Screen conversions go through viewport
// space, so a change to the rectangle reaches them too.
Camera::Camera(const Camera& o, int copyTag)
    : Component(o, copyTag),
      enabled_(o.enabled_),
      fov_(o.fov_),
      near_(o.near_),
      far_(o.far_),
      orthographic_(o.orthographic_),
      orthoSize_(o.orthoSize_),
      aspectOverride_(o.aspectOverride_),
      clear_(o.clear_),
      background_(o.background_),
      depth_(o.depth_),
      rect_(o.rect_),
      cullingMask_(o.cullingMask_),
      target_(o.target_) {}  // the rendered hook belongs to the original's behaviour: not copied

Camera::~Camera() {
  // system_ is a plain pointer, so a render system that dies before the camera must have had it
  // cleared through detachFromSystem, or this would call a dead object.
  if (system_) system_->remove(*this);
}

std::unique_ptr<Component> Camera::clone() const { return std::unique_ptr<Component>(new Camera(*this, 0)); }

void Camera::onAttached() {
  system_ = engine().system<RenderSystem>();
  if (system_) system_->add(*this);
}

void Camera::onDetached() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

bool Camera::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

Camera* Camera::main(Engine& engine) {
  std::vector<Camera*> all;
  if (RenderSystem* rs = engine.system<RenderSystem>()) {
    all = rs->cameras();
  } else {
    // No render system (a bare test world): look through the loaded scene and the kept objects.
    auto collect = [&all](const Scene& s) {
      for (const auto& o : s.objects())
        for (Camera* c : o->getAll<Camera>()) all.push_back(c);
    };
    if (engine.scene()) collect(*engine.scene());
    collect(engine.keptScene());
  }
  Camera* first = nullptr;
  for (Camera* c : all) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().tag() == kMainCameraTag) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::setFieldOfView(float degrees) {
  // NaN has to be tested for separately, since std::clamp would let it through.
  if (!std::isnan(degrees)) fov_ = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::setNearClip(float d) {
  if (std::isnan(d)) return;
  near_ = std::max(d, 0.001f);
  // Moving near past far pushes far out: near 2000 with far 1000 makes far about 2000.01.
  // setFarClip never moves near; it raises a far value that is too small.
  if (far_ <= near_) far_ = near_ + 0.01f;
}

void Camera::setFarClip(float d) {
  if (std::isnan(d)) return;
  far_ = std::max(d, near_ + 0.01f);
}

void Camera::setOrthographicSize(float s) {
  if (std::isfinite(s) && s > 0.0f) orthoSize_ = s;
}

void Camera::setAspect(float a) {
  if (std::isfinite(a) && a > 0.0f) aspectOverride_ = a;
}

void Camera::setRect(ViewportRect r) {
  auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  float x0 = unit(r.x), y0 = unit(r.y);
  float x1 = unit(r.x + r.width), y1 = unit(r.y + r.height);
  // Edges are clipped, not sizes, so x = -0.25 with width 0.5 keeps just the visible part: x = 0,
  // width 0.25.
  rect_ = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

glm::ivec2 Camera::targetSize() const {
  glm::ivec2 s = target_ ? glm::ivec2(target_->width(), target_->height()) : engine().input().screenSize();
  return glm::max(s, glm::ivec2(1));
}

PixelRect Camera::pixelRect() const {
  glm::vec2 s(targetSize());
  int x0 = static_cast<int>(std::lround(rect_.x * s.x)), y0 = static_cast<int>(std::lround(rect_.y * s.y));
  // Both edges are rounded and then subtracted, so neighbouring cameras meet without a gap. On a
  // 1281-pixel screen the left half ends at 640.5, rounded to 641, and the right half starts at
  // 641 with width 640.
  int x1 = static_cast<int>(std::lround((rect_.x + rect_.width) * s.x));
  int y1 = static_cast<int>(std::lround((rect_.y + rect_.height) * s.y));
  // The minimum of 1 keeps aspect() from dividing by zero when the rectangle is empty.
  return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

float Camera::aspect() const {
  // Zero means no override; setAspect refuses it and resetAspect puts it back.
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  PixelRect r = pixelRect();
  return static_cast<float>(r.width) / static_cast<float>(r.height);
}

glm::mat4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic_) return glm::ortho(-orthoSize_ * a, orthoSize_ * a, -orthoSize_, orthoSize_, near_, far_);
  return glm::perspective(glm::radians(fov_), a, near_, far_);
}

glm::mat4 Camera::viewMatrix() const {
  // Built from position and rotation alone, so the scale of the camera's object does not stretch
  // the view.
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // Our cameras look along +z; GL's view space looks down -z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 clip = viewProjection() * glm::vec4(world, 1.0f);
  float w = clip.w;
  if (std::fabs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;  // a point in the camera's own plane
  glm::vec2 ndc = glm::vec2(clip) / w;
  // The distance along forward, not the clip depth, because viewportToWorldPoint expects exactly
  // this z to undo the conversion.
  float z = glm::dot(world - transform().position(), transform().forward());
  return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, z};
}

glm::vec3 Camera::cameraPointToWorld(const glm::vec3& local) const {
  return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& v) const {
  // Half the view's height at distance z: with a 60 degree field and z = 10 it is tan(30°) * 10,
  // about 5.77. An orthographic view has the same height at every distance.
  float halfH = orthographic_ ? orthoSize_ : std::tan(glm::radians(fov_) * 0.5f) * v.z;
  float halfW = halfH * aspect();
  return cameraPointToWorld({(2.0f * v.x - 1.0f) * halfW, (2.0f * v.y - 1.0f) * halfH, v.z});
}

glm::vec3 Camera::screenToViewportPoint(const glm::vec3& s) const {
  PixelRect r = pixelRect();
  return {(s.x - r.x) / static_cast<float>(r.width), (s.y - r.y) / static_cast<float>(r.height), s.z};
}

glm::vec3 Camera::viewportToScreenPoint(const glm::vec3& v) const {
  PixelRect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  return viewportToScreenPoint(worldToViewportPoint(world));
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
  return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::viewportPointToRay(glm::vec2 viewport) const {
  glm::vec3 onNear = viewportToWorldPoint({viewport, near_});
  // near_ is kept above zero, so the vector to the near point has a length to normalize.
  glm::vec3 dir = orthographic_ ? transform().forward() : glm::normalize(onNear - transform().position());
  return {onNear, dir};
}

Ray Camera::screenPointToRay(glm::vec2 pixels) const {
  glm::vec3 v = screenToViewportPoint({pixels, 0.0f});
  return viewportPointToRay({v.x, v.y});
}

}  // namespace qv
