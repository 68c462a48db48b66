// Where camera pictures come from: generated frames (headless) or capture devices (desktop, V4L2).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/video/camera_device.h"

namespace qv {

class CameraBackend {
 public:
  virtual ~CameraBackend() = default;
  virtual std::string name() const = 0;
  virtual std::vector<CameraDevice> devices() = 0;

  // Starts the device; returns the format it really delivers, or nothing with the reason in `error`.
  virtual std::optional<CameraFormat> open(const std::string& device, CameraFormat requested, std::string& error) = 0;
  virtual void close(const std::string& device) = 0;
  // The newest picture since the last call (RGBA, bottom row first) into `frame`; false when there is none
  // new. `seconds` is the frame's real length: a fake device moves its picture on by that much.
  virtual bool latestFrame(const std::string& device, double seconds, Image& frame) = 0;
};

}  // namespace qv
