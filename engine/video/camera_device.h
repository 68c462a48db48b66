// A camera of the device as the game lists it, and the picture format asked of it.
#pragma once
#include <string>

namespace qv {

struct CameraDevice {
  std::string name;
  bool frontFacing = false;
};

struct CameraFormat {
  int width = 640;
  int height = 480;
  int fps = 30;
  bool operator==(const CameraFormat&) const = default;
};

}  // namespace qv
