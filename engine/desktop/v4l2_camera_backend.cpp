// V4L2 capture with mmap buffers.
#include "engine/desktop/v4l2_camera_backend.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/desktop/camera_frame_decoder.h"

namespace qv {

namespace {

// A signal can interrupt ioctl before it has done its work; EINTR is therefore retried here, and
// callers see just real results and failures.
int xioctl(int fd, unsigned long request, void* arg) {
  int r;
  do r = ioctl(fd, request, arg);
  while (r == -1 && errno == EINTR);
  return r;
}

// The length is bounded by the field's size, so a card name that fills the array without a
// terminating zero does not read past it.
std::string cardName(const v4l2_capability& cap) {
  return std::string(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
}

bool isCapture(const v4l2_capability& cap) {
  // With V4L2_CAP_DEVICE_CAPS set, `capabilities` covers the whole physical device and
  // `device_caps` this one node, so the node's own set decides.
  uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

}  // namespace

V4l2CameraBackend::V4l2CameraBackend(std::filesystem::path devFolder) : folder_(std::move(devFolder)) {}

V4l2CameraBackend::~V4l2CameraBackend() {
  for (auto& [name, s] : open_) stop(s);
}

std::vector<V4l2CameraBackend::Found> V4l2CameraBackend::scan() const {
  std::vector<Found> out;
  // Probes video0 to video63; numbers may have gaps, so a node that does not open is skipped and
  // the search goes on.
  for (int i = 0; i < 64; ++i) {
    std::filesystem::path path = folder_ / ("video" + std::to_string(i));
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    v4l2_capability cap{};
    // Webcams also register metadata nodes that cannot capture pictures; those are left out.
    if (xioctl(fd, VIDIOC_QUERYCAP, &cap) == 0 && isCapture(cap)) {
      std::string name = cardName(cap);
      if (name.empty()) name = path.filename().string();
      // Two identical cameras still get names of their own.
      int same = static_cast<int>(std::count_if(out.begin(), out.end(), [&](const Found& f) {
        // Matching by prefix also counts names that already got a suffix: after "Cam" and "Cam
        // (2)", a third "Cam" counts 2 and becomes "Cam (3)".
        return f.device.name.rfind(name, 0) == 0;
      }));
      if (same > 0) name += " (" + std::to_string(same + 1) + ")";
      out.push_back({{name, false}, path});
    }
    ::close(fd);
  }
  return out;
}

std::vector<CameraDevice> V4l2CameraBackend::devices() {
  known_ = scan();
  std::vector<CameraDevice> out;
  for (const Found& f : known_) out.push_back(f.device);
  return out;
}

std::optional<CameraFormat> V4l2CameraBackend::open(const std::string& device, CameraFormat requested,
                                                    std::string& error) {
  // An earlier stream under this name must be shut first: storing the new one over it at the end
  // would lose its descriptor and mappings.
  close(device);
  // Lets open work before devices() was ever called. A list that already has entries is used as it
  // is, so a camera plugged in later is found after the next devices().
  if (known_.empty()) known_ = scan();
  auto it = std::find_if(known_.begin(), known_.end(), [&](const Found& f) { return f.device.name == device; });
  if (it == known_.end()) {
    error = "no such video device";
    return std::nullopt;
  }
  Stream s;
  s.fd = ::open(it->path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (s.fd < 0) {
    error = it->path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // YUYV first (no decoding library needed), Motion-JPEG for cameras that only stream that at this size.
  v4l2_format fmt{};
  bool set = false;
  for (uint32_t pixel : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG}) {
    fmt = {};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = static_cast<uint32_t>(requested.width);
    fmt.fmt.pix.height = static_cast<uint32_t>(requested.height);
    fmt.fmt.pix.pixelformat = pixel;
    fmt.fmt.pix.field = V4L2_FIELD_NONE;
    // A driver may accept the request yet put another pixel format in its place, so success counts
    // only if the format asked for came back.
    if (xioctl(s.fd, VIDIOC_S_FMT, &fmt) == 0 && fmt.fmt.pix.pixelformat == pixel) {
      set = true;
      break;
    }
  }
  if (!set) {
    ::close(s.fd);
    error = "it offers neither YUYV nor Motion-JPEG pictures";
    return std::nullopt;
  }
  s.pixelFormat = fmt.fmt.pix.pixelformat;
  // The driver may also adjust the size; decoding must use what it settled on, not what was
  // requested.
  s.format = {static_cast<int>(fmt.fmt.pix.width), static_cast<int>(fmt.fmt.pix.height), requested.fps};
  v4l2_streamparm parm{};
  parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  // The interval is a fraction of a second: 30 fps asks for 1/30, and 0 or less is raised to 1/1
  // to keep the denominator above zero.
  parm.parm.capture.timeperframe = {1, static_cast<uint32_t>(std::max(requested.fps, 1))};
  // The driver writes back the interval it chose. A zero numerator would divide by zero, so the
  // requested rate is then kept; 30000/1001 is cut to 29.
  if (xioctl(s.fd, VIDIOC_S_PARM, &parm) == 0 && parm.parm.capture.timeperframe.numerator > 0)
    s.format.fps = static_cast<int>(parm.parm.capture.timeperframe.denominator / parm.parm.capture.timeperframe.numerator);
  if (!startStreaming(s, error)) {
    stop(s);
    return std::nullopt;
  }
  CameraFormat got = s.format;
  // Stream has no destructor, so the moved-from local going out of scope does not close the
  // descriptor now owned by the map.
  open_[device] = std::move(s);
  return got;
}

// Asks for buffers, maps and queues them, then turns the stream on. On failure it leaves what it
// has done so far in `s`, and the caller must pass that to stop().
bool V4l2CameraBackend::startStreaming(Stream& s, std::string& error) {
  v4l2_requestbuffers req{};
  req.count = 4;
  req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  req.memory = V4L2_MEMORY_MMAP;
  if (xioctl(s.fd, VIDIOC_REQBUFS, &req) < 0 || req.count < 2) {
    error = std::string("cannot get capture buffers: ") + std::strerror(errno);
    return false;
  }
  // The driver may grant another number than the four asked for, so the loop follows the count it
  // wrote back.
  for (uint32_t i = 0; i < req.count; ++i) {
    v4l2_buffer buf{};
    buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf.memory = V4L2_MEMORY_MMAP;
    buf.index = i;
    if (xioctl(s.fd, VIDIOC_QUERYBUF, &buf) < 0) {
      error = std::string("cannot query a buffer: ") + std::strerror(errno);
      return false;
    }
    void* p = mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, s.fd, buf.m.offset);
    if (p == MAP_FAILED) {
      error = std::string("cannot map a buffer: ") + std::strerror(errno);
      return false;
    }
    // Recorded before queuing, so that stop() unmaps it even if queuing fails. Pushing in index
    // order also makes the position in `buffers` equal the driver's index, which latestFrame
    // relies on.
    s.buffers.push_back({p, buf.length});
    if (xioctl(s.fd, VIDIOC_QBUF, &buf) < 0) {
      error = std::string("cannot queue a buffer: ") + std::strerror(errno);
      return false;
    }
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (xioctl(s.fd, VIDIOC_STREAMON, &type) < 0) {
    error = std::string("cannot start streaming: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// Streaming ends before the memory is unmapped and the descriptor closed. It copes with a
// half-started stream, as `buffers` lists just what was mapped, and fd = -1 turns a second call
// into a no-op.
void V4l2CameraBackend::stop(Stream& s) {
  if (s.fd < 0) return;
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  xioctl(s.fd, VIDIOC_STREAMOFF, &type);
  for (Buffer& b : s.buffers) munmap(b.start, b.length);
  s.buffers.clear();
  ::close(s.fd);
  s.fd = -1;
}

void V4l2CameraBackend::close(const std::string& device) {
  auto it = open_.find(device);
  if (it == open_.end()) return;
  stop(it->second);
  open_.erase(it);
}

bool V4l2CameraBackend::decode(const Stream& s, const Buffer& b, size_t used, Image& frame) const {
  // The reported byte count is capped at the mapped length, so the span cannot reach beyond the
  // mapping.
  std::span<const uint8_t> data(static_cast<const uint8_t*>(b.start), std::min(used, b.length));
  if (s.pixelFormat == V4L2_PIX_FMT_YUYV) return CameraFrameDecoder::yuyv(data, s.format.width, s.format.height, frame);
  return CameraFrameDecoder::mjpeg(data, frame, static_cast<int>(s.format.width), static_cast<int>(s.format.height));
}

bool V4l2CameraBackend::latestFrame(const std::string& device, double, Image& frame) {
  auto it = open_.find(device);
  if (it == open_.end()) return false;
  Stream& s = it->second;
  // Take every filled buffer, keep the newest: a slow frame never shows an old picture.
  bool have = false;
  v4l2_buffer newest{};
  for (;;) {
    v4l2_buffer buf{};
    buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf.memory = V4L2_MEMORY_MMAP;
    if (xioctl(s.fd, VIDIOC_DQBUF, &buf) < 0) break;  // EAGAIN: nothing more for now
    // The older picture goes back to the driver before its record is overwritten; otherwise that
    // buffer would be lost to capture. With buffers 0, 1 and 2 filled, 0 and 1 are queued again at
    // once and 2 is decoded.
    if (have) xioctl(s.fd, VIDIOC_QBUF, &newest);
    newest = buf;
    have = true;
  }
  if (!have) return false;
  bool ok = newest.index < s.buffers.size() && decode(s, s.buffers[newest.index], newest.bytesused, frame);
  // Queued again after decoding, since the driver may write into a buffer as soon as it has it.
  // This happens even when decoding failed, so a bad picture does not use up a buffer.
  xioctl(s.fd, VIDIOC_QBUF, &newest);
  return ok;
}

}  // namespace qv
