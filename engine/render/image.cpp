// CPU pixels: access, crops, copies.
#include "engine/render/image.h"

#include <algorithm>

namespace qv {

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

bool Image::uniform() const {
  return std::all_of(pixels_.begin(), pixels_.end(), [&](Rgba8 p) { return p == pixels_.front(); });
}

}  // namespace qv
