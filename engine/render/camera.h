// A camera: projection (perspective by vertical field of view, or orthographic), what it clears to, where it
// draws (a rectangle of the screen or a render texture) and the conversions between world, viewport and
// screen points that the game uses for picking and for looking at the finger.
//
// Conventions. The camera looks along its transform's forward (+z) with its up (+y); x grows to the right.
// Viewport points run 0..1 from the bottom-left of the camera's rectangle; screen points are pixels from the
// bottom-left of the screen (or of the target texture), y up, like the engine's pointer. A point's z is its
// distance in front of the camera along forward. viewMatrix() is the GL-style view (the camera looks down -z
// in view space) and projectionMatrix() the GL clip matrix, so clip = projection * view * world.
#pragma once
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/image.h"
#include "engine/render/ray.h"
#include "engine/render/render_texture.h"

namespace qv {

class RenderSystem;

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

// A rectangle in 0..1 of the screen or target, from the bottom-left.
struct ViewportRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
  bool operator==(const ViewportRect&) const = default;
};

class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera() = default;
  ~Camera() override;
  std::unique_ptr<Component> clone() const override;

  // The first enabled camera on an active object tagged "MainCamera", else the first enabled one; null if none.
  static Camera* main(Engine& engine);

  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isActiveAndEnabled() const;

  // --- projection. Setters ignore NaN and clamp to sensible ranges. ---
  float fieldOfView() const { return fov_; }           // vertical, degrees
  void setFieldOfView(float degrees);                  // 0.01..179
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  void setNearClip(float d);                           // at least 0.001, below far
  void setFarClip(float d);                            // beyond near
  bool orthographic() const { return orthographic_; }
  void setOrthographic(bool on) { orthographic_ = on; }
  float orthographicSize() const { return orthoSize_; }  // half the view's height in world units
  void setOrthographicSize(float s);                   // above 0
  // Width over height: from the camera's pixel rectangle unless set.
  float aspect() const;
  void setAspect(float a);                             // above 0
  void resetAspect() { aspectOverride_ = 0.0f; }

  // --- what and where it draws ---
  CameraClear clearFlags() const { return clear_; }
  void setClearFlags(CameraClear c) { clear_ = c; }
  Color backgroundColor() const { return background_; }
  void setBackgroundColor(const Color& c) {
    if (isFinite(c)) background_ = c;
  }
  // Cameras draw in increasing depth; a later one draws over an earlier one.
  float depth() const { return depth_; }
  void setDepth(float d) { depth_ = d; }
  const ViewportRect& rect() const { return rect_; }
  void setRect(ViewportRect r);                        // clipped to the unit square
  uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(uint32_t mask) { cullingMask_ = mask; }
  bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }
  const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
  void setTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

  // Size of what it draws into (the target texture, else the engine's screen) and its rectangle there.
  glm::ivec2 targetSize() const;
  PixelRect pixelRect() const;
  int pixelWidth() const { return pixelRect().width; }
  int pixelHeight() const { return pixelRect().height; }

  // --- matrices and conversions ---
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewMatrix() const;
  glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }
  glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 screenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 viewportToScreenPoint(const glm::vec3& viewport) const;
  // From the near plane through the point: for perspective away from the camera's position, for
  // orthographic along forward.
  Ray viewportPointToRay(glm::vec2 viewport) const;
  Ray screenPointToRay(glm::vec2 pixels) const;

  // Called right after this camera has drawn each frame, while its picture can still be read with
  // RenderSystem::readPixels (a mirror copies it into a texture).
  using RenderedHook = std::function<void(Camera&, RenderSystem&)>;
  void setOnRendered(RenderedHook hook) { onRendered_ = std::move(hook); }
  const RenderedHook& onRendered() const { return onRendered_; }

  void detachFromSystem() { system_ = nullptr; }

 protected:
  Camera(const Camera& other, int copyTag);
  void onAttached() override;
  void onDetached() override;

 private:
  glm::vec3 cameraPointToWorld(const glm::vec3& local) const;

  bool enabled_ = true;
  float fov_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  bool orthographic_ = false;
  float orthoSize_ = 5.0f;
  float aspectOverride_ = 0.0f;
  CameraClear clear_ = CameraClear::Skybox;
  Color background_{0.19f, 0.3f, 0.47f, 0.0f};
  float depth_ = 0.0f;
  ViewportRect rect_;
  uint32_t cullingMask_ = 0xffffffffu;
  std::shared_ptr<RenderTexture> target_;
  RenderedHook onRendered_;
  RenderSystem* system_ = nullptr;
};

}  // namespace qv
