// The live camera texture.
#include "engine/video/webcam_texture.h"

#include "engine/core/engine.h"
#include "engine/video/camera_system.h"

namespace qv {

// Binds a texture to a camera through the camera system. Construction registers it, play() asks
// the system to open the device, and the system answers with started() and later receive().
// Without a system, or once it has gone, system_ is null and play() does nothing.
std::shared_ptr<WebcamTexture> WebcamTexture::create(Engine& engine, std::string deviceName, CameraFormat requested) {
  CameraSystem* system = engine.system<CameraSystem>();
  if (!system) engine.log().line("camera: no camera system; the picture stays black");
  return std::make_shared<WebcamTexture>(system, std::move(deviceName), requested);
}

WebcamTexture::WebcamTexture(CameraSystem* system, std::string deviceName, CameraFormat requested)
    : Texture("WebcamTexture", kInitialSide, kInitialSide, colors::black),
      system_(system),
      deviceName_(std::move(deviceName)),
      requested_(requested) {
  setMipmaps(false);  // a new picture every frame: building mipmaps for it is wasted work
  setWrap(TextureWrap::Clamp);
  if (system_) system_->add(*this);
}

WebcamTexture::~WebcamTexture() {
  if (!system_) return;
  // Stops before unregistering, so the device is closed while openDevice_ still names it.
  if (playing_) system_->stop(*this);
  system_->remove(*this);
}

void WebcamTexture::setDeviceName(std::string name) {
  if (name == deviceName_) return;
  stop();
  deviceName_ = std::move(name);
}

void WebcamTexture::play() {
  if (playing_ || !system_) return;
  // If the start fails, started() is not called and playing_ stays false, so play() can be tried
  // again.
  system_->start(*this);
}

void WebcamTexture::stop() {
  if (!playing_) return;
  // The system reads openDevice_ to know what to close, so the name is cleared afterwards.
  if (system_) system_->stop(*this);
  playing_ = false;
  openDevice_.clear();
}

void WebcamTexture::started(std::string device, CameraFormat format) {
  openDevice_ = std::move(device);
  format_ = format;
  playing_ = true;
}

void WebcamTexture::receive(Image picture, uint64_t frame) {
  // A picture that setPixels refuses counts neither as an update nor as received.
  if (!setPixels(std::move(picture))) return;
  updatedInFrame_ = frame;
  ++pictures_;
}

void WebcamTexture::detachFromSystem() {
  system_ = nullptr;
  playing_ = false;
  openDevice_.clear();
}

}  // namespace qv
