// Camera pictures as drivers deliver them, turned into RGBA images (bottom row first): YUYV 4:2:2, and
// Motion-JPEG, whose frames often leave out the Huffman tables every such camera uses (the standard ones).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/image.h"

namespace qv {

class CameraFrameDecoder {
 public:
  // False (the image left as it was) when the data is too short for the size.
  static bool yuyv(std::span<const uint8_t> data, int width, int height, Image& out);
  // False when the data is not a JPEG picture.
  static bool mjpeg(std::span<const uint8_t> data, Image& out);
  // The frame with the standard Huffman tables put in front of its scan when it has none of its own.
  static std::vector<uint8_t> withHuffmanTables(std::span<const uint8_t> jpeg);
};

}  // namespace qv
