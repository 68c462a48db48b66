// libFuzzer target: any bytes as a frame from a V4L2 camera. The first byte picks the format: odd is YUYV,
// with the next two bytes giving a small size, even is Motion-JPEG. A frame that decodes gives a picture of
// the size it says; one that does not leaves the image as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/desktop/camera_frame_decoder.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using qv::fuzz::check;

void yuyv(std::span<const uint8_t> in) {
  if (in.size() < 2) return;
  const int width = (in[0] % 32 + 1) * 2, height = in[1] % 32 + 1;
  const qv::Image before(1, 1, {9, 9, 9, 9});
  qv::Image image = before;
  bool ok = qv::CameraFrameDecoder::yuyv(in.subspan(2), width, height, image);
  check(ok == (in.size() - 2 >= static_cast<size_t>(width) * height * 2));
  check(ok ? image.width() == width && image.height() == height : image == before);
}

void mjpeg(std::span<const uint8_t> in) {
  // The tables go in whole or not at all, and the frame's own bytes stay in their order around them.
  std::vector<uint8_t> fixed = qv::CameraFrameDecoder::withHuffmanTables(in);
  check(fixed.size() >= in.size());
  if (fixed.size() == in.size()) check(std::equal(in.begin(), in.end(), fixed.begin()));

  const qv::Image before(1, 1, {9, 9, 9, 9});
  qv::Image image = before;
  if (qv::CameraFrameDecoder::mjpeg(in, image))
    check(!image.empty() && image.width() <= qv::Image::kMaxSide && image.height() <= qv::Image::kMaxSide);
  else
    check(image == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::span<const uint8_t> rest(data + 1, size - 1);
  if (data[0] & 1)
    yuyv(rest);
  else
    mjpeg(rest);
  return 0;
}
