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
  // Cameras send at most this many pixels a side; a frame claiming more is refused before it is decoded.
  static constexpr int kMaxCameraSide = 4096;
  // False when the data is not a JPEG picture, or (with a stream size given) when its size is not the
  // stream's: a frame's own header is outside input, and a huge claim would stall the frame loop.
  static bool mjpeg(std::span<const uint8_t> data, Image& out, int streamWidth = 0, int streamHeight = 0);
  // The frame with the standard Huffman tables put in front of its scan when it has none of its own.
  static std::vector<uint8_t> withHuffmanTables(std::span<const uint8_t> jpeg);
};

}  // namespace qv
