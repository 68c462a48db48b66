// Textures: pixels, sampling settings, revision counting and CPU sampling for the software raster.
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
int clampSide(int v) { return std::clamp(v, 1, Texture::kMaxSide); }
}  // namespace

Texture::Texture(std::string name, int width, int height, Color fill)
    : name_(std::move(name)), pixels_(clampSide(width), clampSide(height), toRgba8(fill)) {}

Texture::Texture(std::string name, Image pixels) : name_(std::move(name)) {
  // An empty or oversized picture is replaced whole by one white pixel, not cropped, so sampling
  // has at least one pixel to read.
  if (pixels.empty() || pixels.width() > kMaxSide || pixels.height() > kMaxSide) pixels = Image(1, 1, {255, 255, 255, 255});
  pixels_ = std::move(pixels);
}

Texture::Texture(std::string name, std::function<Image()> paint) : name_(std::move(name)), paint_(std::move(paint)) {
  // Without a function there is nothing to paint later, so the pixel must exist now. recipe_ stays
  // empty, so releasePixels refuses this texture.
  if (!paint_) pixels_ = Image(1, 1, {255, 255, 255, 255});
}

void Texture::paintNow() const {
  // Painting is not a change: the texture always showed this picture, it was only not looked at yet.
  std::function<Image()> paint = std::move(paint_);
  // Cleared before the call, so a look at this texture from inside the paint function does not
  // start painting again through image().
  paint_ = nullptr;
  Image pixels = paint();
  if (pixels.empty() || pixels.width() > kMaxSide || pixels.height() > kMaxSide) pixels = Image(1, 1, {255, 255, 255, 255});
  pixels_ = std::move(pixels);
  recipe_ = std::move(paint);
  // Any later bump of revision_ breaks this match, and releasePixels then keeps the edited pixels.
  recipeRevision_ = revision_;
  releasedSize_ = {0, 0};
}

bool Texture::releasePixels() const {
  if (paint_ || !recipe_ || revision_ != recipeRevision_) return false;
  summarise();  // kept: renderers ask for both every frame (outline shades, skipping what shows nothing)
  // Stored before the image is emptied, so width() and height() can answer without painting again.
  releasedSize_ = {pixels_.width(), pixels_.height()};
  pixels_ = Image();
  // Copied, so recipe_ stays set. A non-empty paint_ is what marks the texture as unpainted and
  // makes image() call paintNow().
  paint_ = recipe_;
  return true;
}

void Texture::setFilter(TextureFilter f) {
  // Setting the current value again must not bump the revision: that would ask for another upload
  // and stop releasePixels from freeing the pixels.
  if (f == filter_) return;
  filter_ = f;
  ++revision_;
}

void Texture::setWrap(TextureWrap w) {
  if (w == wrap_) return;
  wrap_ = w;
  ++revision_;
}

void Texture::setMipmaps(bool on) {
  if (on == mipmaps_) return;
  mipmaps_ = on;
  ++revision_;
}

void Texture::setPixel(int x, int y, Color c) {
  // image() paints a pending picture first, so the edit lands on it and is not painted over later.
  if (!image().contains(x, y)) return;
  pixels_.setPixel(x, y, toRgba8(c));
  ++revision_;
}

void Texture::fill(Color c) {
  image();  // its size is the painted picture's
  pixels_.fill(toRgba8(c));
  ++revision_;
}

bool Texture::setPixels(Image pixels) {
  if (pixels.empty() || pixels.width() > kMaxSide || pixels.height() > kMaxSide) return false;
  // The whole picture is replaced, so a pending paint is dropped unrun, and the old recipe can no
  // longer restore these pixels.
  paint_ = nullptr;
  recipe_ = nullptr;
  pixels_ = std::move(pixels);
  ++revision_;
  return true;
}

void Texture::copyFrom(const Image& src, int x, int y) {
  image();
  pixels_.blit(src, x, y);
  ++revision_;
}

bool Texture::resize(int width, int height, Color fill) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  paint_ = nullptr;
  recipe_ = nullptr;
  pixels_ = Image(width, height, toRgba8(fill));
  ++revision_;
  return true;
}

float Texture::wrapCoord(float t) const {
  if (!std::isfinite(t)) return 0.0f;
  switch (wrap_) {
    case TextureWrap::Clamp: return std::clamp(t, 0.0f, 1.0f);
    case TextureWrap::Mirror: {
      // The pattern repeats every 2: 1.25 gives 0.75, and -0.25 gives 0.25.
      float m = std::fmod(std::fabs(t), 2.0f);
      return m > 1.0f ? 2.0f - m : m;
    }
    case TextureWrap::Repeat: break;
  }
  // Subtracting the floor also brings negatives into range: -0.25 becomes 0.75.
  return t - std::floor(t);
}

Color Texture::sample(glm::vec2 uv) const {
  int w = width(), h = height();
  float u = wrapCoord(uv.x) * w, v = wrapCoord(uv.y) * h;
  auto at = [&](int x, int y) {
    if (wrap_ == TextureWrap::Repeat) {
      // The second modulo handles negatives: x = -1 with w = 4 gives 3, so filtering blends across
      // the seam.
      x = ((x % w) + w) % w;
      y = ((y % h) + h) % h;
    } else {
      x = std::clamp(x, 0, w - 1);
      y = std::clamp(y, 0, h - 1);
    }
    return toColor(image().pixel(x, y));
  };
  if (filter_ == TextureFilter::Point) return at(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
  // Texel centres lie at half coordinates. With width 4 and u = 0.5, fu is 1.5, so texels 1 and 2
  // mix equally. Trilinear takes this path too.
  float fu = u - 0.5f, fv = v - 0.5f;
  int x0 = static_cast<int>(std::floor(fu)), y0 = static_cast<int>(std::floor(fv));
  float tx = fu - x0, ty = fv - y0;
  Color bottom = glm::mix(at(x0, y0), at(x0 + 1, y0), tx);
  Color top = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return glm::mix(bottom, top, ty);
}

void Texture::summarise() const {
  // Both getters share one pass over the pixels per revision.
  if (averageRevision_ == revision_) return;
  glm::dvec4 sum(0.0);
  uint8_t largest = 0;
  for (Rgba8 p : image().pixels()) {
    sum += glm::dvec4(p);
    largest = std::max(largest, p.a);
  }
  average_ = Color(sum / (255.0 * static_cast<double>(pixels_.pixels().size())));
  largestAlpha_ = largest / 255.0f;
  averageRevision_ = revision_;
}

Color Texture::averageColor() const {
  summarise();
  return average_;
}

float Texture::largestAlpha() const {
  summarise();
  return largestAlpha_;
}

}  // namespace qv
