// A texture that shows a camera's live picture while it plays. It is an ordinary Texture, so a material can
// take it as its main texture. Until the first picture arrives it is 16x16 black, as its size is unknown.
#pragma once
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/video/camera_device.h"

namespace qv {

class CameraSystem;
class Engine;

class WebcamTexture : public Texture {
 public:
  static constexpr int kInitialSide = 16;

  // A texture for the named camera (empty: the first one) on the engine's camera system.
  static std::shared_ptr<WebcamTexture> create(Engine& engine, std::string deviceName = {},
                                               CameraFormat requested = {});
  WebcamTexture(CameraSystem* system, std::string deviceName, CameraFormat requested);
  ~WebcamTexture() override;

  const std::string& deviceName() const { return deviceName_; }
  // Takes effect at the next play(); a playing texture is stopped first, as a camera is opened by name.
  void setDeviceName(std::string name);
  const CameraFormat& requestedFormat() const { return requested_; }

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // The device actually opened (empty while stopped) and the format it delivers.
  const std::string& openDevice() const { return openDevice_; }
  const CameraFormat& format() const { return format_; }
  // A new picture arrived in this engine frame.
  bool didUpdateThisFrame() const { return updatedInFrame_ != 0 && updatedInFrame_ == currentFrame_; }
  uint64_t picturesReceived() const { return pictures_; }

  // --- used by CameraSystem ---
  void started(std::string device, CameraFormat format);
  void receive(Image picture, uint64_t frame);
  void tick(uint64_t frame) { currentFrame_ = frame; }
  void detachFromSystem();

 private:
  CameraSystem* system_;
  std::string deviceName_;
  CameraFormat requested_;
  std::string openDevice_;
  CameraFormat format_;
  bool playing_ = false;
  uint64_t updatedInFrame_ = 0, currentFrame_ = 0, pictures_ = 0;
};

}  // namespace qv
