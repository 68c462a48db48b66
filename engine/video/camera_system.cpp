// Camera devices and the feeding of live textures.
#include "engine/video/camera_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/video/webcam_texture.h"

namespace qv {

// Connects camera textures to the backend's devices and hands them new pictures once a frame.
// Textures add and remove themselves, and the system holds plain pointers without owning them.
// start() turns the wanted name into a device, opens it and reports the granted format through
// started(); from then on beginFrame() pulls pictures for that texture.
CameraSystem::CameraSystem(Engine& engine, std::unique_ptr<CameraBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

CameraSystem::~CameraSystem() {
  for (WebcamTexture* t : std::vector<WebcamTexture*>(textures_)) {
    // The device is closed first because detachFromSystem() clears its name. Detaching also nulls
    // the texture's system pointer, so a texture that outlives the system does not call back into
    // it.
    if (t->isPlaying()) backend_->close(t->openDevice());
    t->detachFromSystem();
  }
}

std::vector<CameraDevice> CameraSystem::devices() const { return backend_->devices(); }

void CameraSystem::log(const std::string& line) const { engine_.log().line(line); }

void CameraSystem::add(WebcamTexture& t) {
  if (std::find(textures_.begin(), textures_.end(), &t) == textures_.end()) textures_.push_back(&t);
}

void CameraSystem::remove(WebcamTexture& t) { std::erase(textures_, &t); }

std::string CameraSystem::resolve(const std::string& requested) const {
  std::vector<CameraDevice> all = backend_->devices();
  // An empty result means no match, which start() reports.
  if (requested.empty()) return all.empty() ? std::string() : all.front().name;
  for (const CameraDevice& d : all)
    if (d.name == requested) return d.name;
  return {};
}

bool CameraSystem::start(WebcamTexture& t) {
  // Resolved before comparing, so a texture asking for "" and one naming the first camera are seen
  // to want the same device.
  std::string device = resolve(t.deviceName());
  if (device.empty()) {
    log(t.deviceName().empty() ? "camera: this device has no camera"
                               : "camera: no camera named '" + t.deviceName() + "'");
    return false;
  }
  // One texture per device: a second one taking the camera stops the first.
  for (WebcamTexture* other : textures_)
    if (other != &t && other->isPlaying() && other->openDevice() == device) other->stop();
  std::string error;
  std::optional<CameraFormat> f = backend_->open(device, t.requestedFormat(), error);
  if (!f) {
    log("camera: cannot start '" + device + "': " + error);
    return false;
  }
  t.started(device, *f);
  return true;
}

void CameraSystem::stop(WebcamTexture& t) {
  // Needs the open device's name, so the texture clears it only after this call.
  if (!t.openDevice().empty()) backend_->close(t.openDevice());
}

void CameraSystem::beginFrame() {
  const uint64_t frame = engine_.time().frameCount;
  const double dt = engine_.time().unscaledDeltaTime;
  Image picture;
  for (WebcamTexture* t : std::vector<WebcamTexture*>(textures_)) {
    // Ticked even when no picture comes, so that didUpdateThisFrame() turns false again in the
    // next frame.
    t->tick(frame);
    if (t->isPlaying() && backend_->latestFrame(t->openDevice(), dt, picture)) t->receive(std::move(picture), frame);
  }
}

}  // namespace qv
