// Generated cameras for headless runs and tests: each one shows a moving pastel pattern with its own hue, so
// a test can tell two cameras' pictures apart and see that the picture moves. No devices is a valid setup.
#pragma once
#include <string>
#include <vector>

#include "engine/video/camera_backend.h"

namespace qv {

struct FakeCamera {
  CameraDevice device;
  float hue = 0.0f;         // 0..1: the colour family of its picture
  CameraFormat native{320, 240, 30};  // what it delivers whatever is asked
  bool failsToOpen = false; // a device that is listed but busy
};

class FakeCameraBackend : public CameraBackend {
 public:
  // A back camera and a front camera, as on a phone.
  static std::vector<FakeCamera> defaultCameras();
  // `count` cameras: the back one, the front one, then "Camera 3" and on, each with its own hue. 0: none.
  static std::vector<FakeCamera> cameras(int count);

  explicit FakeCameraBackend(std::vector<FakeCamera> cameras = defaultCameras());

  std::string name() const override { return "fake"; }
  std::vector<CameraDevice> devices() override;
  std::optional<CameraFormat> open(const std::string& device, CameraFormat requested, std::string& error) override;
  void close(const std::string& device) override;
  bool latestFrame(const std::string& device, double seconds, Image& frame) override;

  bool isOpen(const std::string& device) const;
  // Renders the picture a camera shows at `time` seconds (tests compare against it).
  static Image picture(const FakeCamera& camera, CameraFormat format, double time);

 private:
  struct Slot {
    FakeCamera camera;
    bool open = false;
    CameraFormat format;
    double time = 0.0;
    double sinceFrame = 0.0;
    bool first = true;
  };
  Slot* find(const std::string& device);
  const Slot* find(const std::string& device) const;

  std::vector<Slot> slots_;
};

}  // namespace qv
