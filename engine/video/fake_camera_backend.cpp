// Generated camera pictures.
#include "engine/video/fake_camera_backend.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv {

namespace {

// Simulates cameras by drawing a picture from a hue and a running time. open() resets a slot's
// clock, latestFrame() advances it by the caller's seconds and decides whether a new picture is
// due, and picture() draws it. Drawing depends on its arguments alone, so the same camera, format
// and time give the same image.
glm::vec3 hsv(float h, float s, float v) {
  glm::vec3 k = glm::mod(glm::vec3(5.0f, 3.0f, 1.0f) + h * 6.0f, 6.0f);
  // For h = 0, k is (5, 3, 1) and the clamped term (0, 1, 1), so red stays at v while green and
  // blue fall to v * (1 - s).
  return v - v * s * glm::clamp(glm::min(k, 4.0f - k), 0.0f, 1.0f);
}

}  // namespace

std::vector<FakeCamera> FakeCameraBackend::defaultCameras() {
  return {{{"Back Camera", false}, 0.55f, {320, 240, 30}, false},
          {{"Front Camera", true}, 0.9f, {320, 240, 30}, false}};
}

std::vector<FakeCamera> FakeCameraBackend::cameras(int count) {
  std::vector<FakeCamera> all = defaultCameras();
  // Keeps none, one or both of the default cameras; a negative count gives none. The loop below
  // starts at 3, so a count of 4 adds "Camera 3" with hue 0.39 and "Camera 4" with hue 0.52.
  all.resize(static_cast<size_t>(std::clamp(count, 0, 2)));
  for (int i = 3; i <= count; ++i)
    all.push_back({{"Camera " + std::to_string(i), false}, std::fmod(0.13f * static_cast<float>(i), 1.0f), {320, 240, 30},
                   false});
  return all;
}

FakeCameraBackend::FakeCameraBackend(std::vector<FakeCamera> cameras) {
  for (auto& c : cameras) slots_.push_back({std::move(c), false, {}, 0.0, 0.0, true});
}

std::vector<CameraDevice> FakeCameraBackend::devices() {
  std::vector<CameraDevice> out;
  for (const Slot& s : slots_) out.push_back(s.camera.device);
  return out;
}

FakeCameraBackend::Slot* FakeCameraBackend::find(const std::string& device) {
  // With duplicate names the first slot wins.
  for (Slot& s : slots_)
    if (s.camera.device.name == device) return &s;
  return nullptr;
}

const FakeCameraBackend::Slot* FakeCameraBackend::find(const std::string& device) const {
  return const_cast<FakeCameraBackend*>(this)->find(device);
}

bool FakeCameraBackend::isOpen(const std::string& device) const {
  const Slot* s = find(device);
  return s && s->open;
}

std::optional<CameraFormat> FakeCameraBackend::open(const std::string& device, CameraFormat requested,
                                                    std::string& error) {
  Slot* s = find(device);
  if (!s) {
    error = "no camera named '" + device + "'";
    return std::nullopt;
  }
  if (s->camera.failsToOpen) {
    error = "camera '" + device + "' is busy";
    return std::nullopt;
  }
  // Like a simple webcam: one picture size whatever is asked, frames no faster than asked.
  CameraFormat f = s->camera.native;
  // With a native rate of 30, asking for 15 gives 15, asking for 60 gives 30, and zero or less
  // keeps 30. The slot is then rebuilt, so reopening starts the animation from time 0.
  if (requested.fps > 0) f.fps = std::min(requested.fps, f.fps);
  *s = {s->camera, true, f, 0.0, 0.0, true};
  return f;
}

void FakeCameraBackend::close(const std::string& device) {
  if (Slot* s = find(device)) s->open = false;
}

bool FakeCameraBackend::latestFrame(const std::string& device, double seconds, Image& frame) {
  Slot* s = find(device);
  if (!s || !s->open) return false;
  // The picture's clock runs on even when no picture is handed out; negative time counts as zero.
  s->time += std::max(0.0, seconds);
  s->sinceFrame += std::max(0.0, seconds);
  double period = 1.0 / s->format.fps;
  // The first call after open() delivers at once. The small tolerance keeps rounding from delaying
  // a picture that is just due.
  if (!s->first && s->sinceFrame + 1e-9 < period) return false;
  s->first = false;
  // Carries the surplus over to keep the average rate. At 30 fps with calls of 0.02 s, the second
  // call reaches 0.04, delivers and keeps about 0.0067; the third reaches 0.0267 and delivers
  // nothing. A call spanning several periods still gives one picture.
  s->sinceFrame = std::fmod(s->sinceFrame, period);
  frame = picture(s->camera, s->format, s->time);
  return true;
}

Image FakeCameraBackend::picture(const FakeCamera& camera, CameraFormat format, double time) {
  Image img(format.width, format.height, {0, 0, 0, 255});
  const float w = static_cast<float>(format.width), h = static_cast<float>(format.height);
  // A soft diagonal gradient with a bright disc circling the middle: the picture visibly moves.
  const float angle = static_cast<float>(time * 1.5);
  // At time 0 in a 320x240 picture the centre is (256, 120) and the radius below is 28.8. At 1.5
  // radians a second a round takes about 4.2 seconds.
  const glm::vec2 disc(w * (0.5f + 0.3f * std::cos(angle)), h * (0.5f + 0.3f * std::sin(angle)));
  const float radius = std::min(w, h) * 0.12f;
  const glm::vec3 base = hsv(camera.hue, 0.35f, 0.9f), deep = hsv(camera.hue + 0.08f, 0.6f, 0.55f);
  for (int y = 0; y < format.height; ++y)
    for (int x = 0; x < format.width; ++x) {
      // Runs from 0 at pixel (0, 0) to almost 1 at the opposite corner, blending from `deep` to
      // `base`.
      float t = (static_cast<float>(x) / w + static_cast<float>(y) / h) * 0.5f;
      glm::vec3 c = glm::mix(deep, base, t);
      if (glm::distance(glm::vec2(x, y), disc) < radius) c = glm::vec3(1.0f, 0.97f, 0.85f);
      img.setPixel(x, y, toRgba8(Color(c, 1.0f)));
    }
  return img;
}

}  // namespace qv
