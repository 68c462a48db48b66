// libFuzzer target: any bytes as a PNG picture (textures and screenshots read back from disk).
// A refusal leaves the image as it was and says why; a picture that is read comes back the same after
// an encode and a decode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "tests/fuzz/fuzz_check.h"

using qv::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  const qv::Image before(2, 1, {1, 2, 3, 4});
  qv::Image image = before;
  std::string error;
  if (!image.decodePng(bytes, &error)) {
    check(!error.empty());
    check(image == before);
    return 0;
  }
  check(!image.empty() && image.width() <= qv::Image::kMaxSide && image.height() <= qv::Image::kMaxSide);
  check(image.pixels().size() == static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));

  qv::Image again;
  check(again.decodePng(image.encodePng(true), &error));
  check(again == image);
  return 0;
}
