// The device's cameras for the game: the device list, and the live camera textures fed once a frame from
// whichever backend the platform gave (generated pictures headless, V4L2 on the desktop).
//
//   auto cam = WebcamTexture::create(engine);           // the first camera, 640x480 asked
//   material->setMainTexture(cam); cam->play();          // the picture follows the camera from the next frame
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/video/camera_backend.h"
#include "engine/video/camera_device.h"

namespace qv {

class Engine;
class WebcamTexture;

class CameraSystem : public System {
 public:
  CameraSystem(Engine& engine, std::unique_ptr<CameraBackend> backend);
  ~CameraSystem() override;
  CameraSystem(const CameraSystem&) = delete;
  CameraSystem& operator=(const CameraSystem&) = delete;

  // The cameras the device has now (none is a normal answer).
  std::vector<CameraDevice> devices() const;
  CameraBackend& backend() const { return *backend_; }

  // Feeds every playing texture its newest picture.
  void beginFrame() override;

  // --- used by WebcamTexture ---
  void add(WebcamTexture& t);
  void remove(WebcamTexture& t);
  // Opens the device for a texture; false (and one log line) when there is no such camera or it fails.
  bool start(WebcamTexture& t);
  void stop(WebcamTexture& t);
  void log(const std::string& line) const;

 private:
  // A device name as the texture asked for it: empty means the first camera.
  std::string resolve(const std::string& requested) const;

  Engine& engine_;
  std::unique_ptr<CameraBackend> backend_;
  std::vector<WebcamTexture*> textures_;
};

}  // namespace qv
