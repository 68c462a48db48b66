// CPU pixels: access, crops, copies.
#include "engine/render/image.h"

#include <algorithm>

namespace qv {

// Keeps a picture as one flat array in which pixel (x, y) sits at y * width + x, so the index
// arithmetic relies on the array holding width * height entries. A size the constructor refuses
// leaves both sides at 0, and lookups and crops then find nothing. Region copies clip to a
// half-open range of columns and rows first and then move whole row pieces, while single-pixel
// access checks its bounds each time.
Image::Image(int width, int height, Rgba8 fill) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, fill);
}

Rgba8 Image::pixel(int x, int y) const {
  if (!contains(x, y)) return {0, 0, 0, 0};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::setPixel(int x, int y, Rgba8 p) {
  if (contains(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = p;
}

void Image::fill(Rgba8 p) { std::fill(pixels_.begin(), pixels_.end(), p); }

Image Image::crop(const PixelRect& rect) const {
  int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  // A negative width counts as 0. With a 10-wide image, x = -2 and width 5 give columns 0 to 2,
  // and column 0 of the result is the first one kept, not rect.x.
  int x1 = std::min(rect.x + std::max(rect.width, 0), width_);
  int y1 = std::min(rect.y + std::max(rect.height, 0), height_);
  if (x1 <= x0 || y1 <= y0) return {};
  Image out(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y)
    std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_ + x0, x1 - x0,
                out.pixels_.begin() + static_cast<ptrdiff_t>(y - y0) * out.width_);
  return out;
}

void Image::blit(const Image& src, int x, int y) {
  // The clip is worked out in source coordinates. A 4-wide source at x = -1 starts at its column
  // 1; at x = 8 on a 10-wide image it stops before its column 2.
  int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
  int sx1 = std::min(src.width_, width_ - x), sy1 = std::min(src.height_, height_ - y);
  if (sx1 <= sx0 || sy1 <= sy0) return;
  for (int sy = sy0; sy < sy1; ++sy)
    std::copy_n(src.pixels_.begin() + static_cast<ptrdiff_t>(sy) * src.width_ + sx0, sx1 - sx0,
                pixels_.begin() + static_cast<ptrdiff_t>(sy + y) * width_ + (sx0 + x));
}

void Image::makeOpaque() {
  for (Rgba8& p : pixels_) p.a = 255;
}

Image Image::halved() const {
  if (empty()) return {};
  const int w = std::max(1, width_ / 2), h = std::max(1, height_ / 2);
  const int dx = width_ > 1 ? 1 : 0, dy = height_ > 1 ? 1 : 0;  // a side of 1 has no neighbour to mix in
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Halving rounds down, so 2 * x + 1 stays inside the row: a width of 5 gives 2 output pixels
      // reading columns 0 to 3.
      const Rgba8* row0 = &pixels_[static_cast<size_t>(2 * y) * width_ + 2 * x];
      const Rgba8* row1 = row0 + static_cast<size_t>(dy) * width_;
      // Along a side of 1 the same pixel is taken twice, so four samples always make the mean.
      const Rgba8 q[4] = {row0[0], row0[dx], row1[0], row1[dx]};
      Rgba8& p = out.pixels_[static_cast<size_t>(y) * w + x];
      // Adding 2 before dividing by 4 rounds to nearest: a sum of 6 gives 2, a sum of 5 gives 1.
      for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>((q[0][c] + q[1][c] + q[2][c] + q[3][c] + 2) / 4);
    }
  return out;
}

bool Image::uniform() const {
  // On an empty image the lambda never runs, so front() is not touched and the answer is true.
  return std::all_of(pixels_.begin(), pixels_.end(), [&](Rgba8 p) { return p == pixels_.front(); });
}

}  // namespace qv
