// Cameras through Video4Linux2: the capture devices under /dev/video*, streamed with memory-mapped buffers
// and read without blocking once a frame; YUYV and Motion-JPEG pictures are decoded into RGBA.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/video/camera_backend.h"

namespace qv {

class V4l2CameraBackend : public CameraBackend {
 public:
  // The folder to look for video devices in (tests may point it elsewhere).
  explicit V4l2CameraBackend(std::filesystem::path devFolder = "/dev");
  ~V4l2CameraBackend() override;

  std::string name() const override { return "V4L2"; }
  std::vector<CameraDevice> devices() override;
  std::optional<CameraFormat> open(const std::string& device, CameraFormat requested, std::string& error) override;
  void close(const std::string& device) override;
  bool latestFrame(const std::string& device, double seconds, Image& frame) override;

 private:
  struct Buffer {
    void* start = nullptr;
    size_t length = 0;
  };
  struct Stream {
    int fd = -1;
    uint32_t pixelFormat = 0;
    CameraFormat format;
    std::vector<Buffer> buffers;
  };
  struct Found {
    CameraDevice device;
    std::filesystem::path path;
  };
  std::vector<Found> scan() const;
  bool startStreaming(Stream& s, std::string& error);
  void stop(Stream& s);
  bool decode(const Stream& s, const Buffer& b, size_t used, Image& frame) const;

  std::filesystem::path folder_;
  std::map<std::string, Stream> open_;
  std::vector<Found> known_;
};

}  // namespace qv
