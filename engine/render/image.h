// CPU pixels: an RGBA8 picture stored bottom row first (as a GL texture upload or a screen read-back),
// with PNG reading and writing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/color.h"

namespace qv {

// A rectangle of pixels, from the bottom-left corner, y growing upward.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

class Image {
 public:
  static constexpr int kMaxSide = 16384;

  Image() = default;
  // A picture filled with one colour. Sizes outside 0..kMaxSide give an empty image.
  Image(int width, int height, Rgba8 fill = {0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<Rgba8>& pixels() const { return pixels_; }
  std::vector<Rgba8>& mutablePixels() { return pixels_; }

  // (x, y) from the bottom-left. Reads outside give transparent black; writes outside are ignored.
  Rgba8 pixel(int x, int y) const;
  void setPixel(int x, int y, Rgba8 p);
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void fill(Rgba8 p);

  // The part of this image inside `rect` (clipped to the image).
  Image crop(const PixelRect& rect) const;
  // Copies `src` with its bottom-left corner at (x, y), clipped to this image.
  void blit(const Image& src, int x, int y);
  // Drops alpha (every pixel opaque): a 24-bit picture.
  void makeOpaque();
  // The next smaller level of a mipmap chain: half the size each way (never below 1), each pixel the rounded
  // mean of the 2x2 block it covers (2x1 or 1x2 once a side is 1; an odd last row or column is dropped, as
  // a GPU's box filter does). An empty image gives an empty one.
  Image halved() const;
  // True when every pixel equals the first (a blank or uniform screenshot).
  bool uniform() const;

  // PNG files, top row first on disk. Writing with `withAlpha` false stores 24-bit colour.
  // Failures leave the image as it was and return false with the reason in `error`.
  bool savePng(const std::filesystem::path& path, bool withAlpha = true, std::string* error = nullptr) const;
  std::vector<uint8_t> encodePng(bool withAlpha = true) const;
  bool loadPng(const std::filesystem::path& path, std::string* error = nullptr);
  bool decodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

  bool operator==(const Image&) const = default;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba8> pixels_;
};

}  // namespace qv
