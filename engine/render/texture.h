// A texture shared by materials, sprites and the GUI: a name, RGBA8 pixels, sampling settings and a revision
// that every change bumps so that a GPU backend knows when to upload it again.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/image.h"
#include "engine/render/revision.h"

namespace qv {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp, Mirror };

class Texture {
 public:
  static constexpr int kMaxSide = 8192;

  // Sizes are clamped to 1..kMaxSide: a texture always has pixels.
  Texture(std::string name, int width, int height, Color fill = colors::white);
  Texture(std::string name, Image pixels);
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> create(std::string name, int width, int height, Color fill = colors::white) {
    return std::make_shared<Texture>(std::move(name), width, height, fill);
  }
  // A 1x1 texture of one colour (plain white for UI carets and untextured materials).
  static std::shared_ptr<Texture> solid(std::string name, Color c) { return create(std::move(name), 1, 1, c); }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  int width() const { return pixels_.width(); }
  int height() const { return pixels_.height(); }
  float aspect() const { return static_cast<float>(width()) / static_cast<float>(height()); }
  const Image& pixels() const { return pixels_; }
  uint64_t revision() const { return revision_; }

  TextureFilter filter() const { return filter_; }
  void setFilter(TextureFilter f);
  TextureWrap wrap() const { return wrap_; }
  void setWrap(TextureWrap w);
  bool mipmaps() const { return mipmaps_; }
  void setMipmaps(bool on);

  // Pixels, (x, y) from the bottom-left. Outside the texture: reads give clear, writes are ignored.
  Color pixel(int x, int y) const { return toColor(pixels_.pixel(x, y)); }
  void setPixel(int x, int y, Color c);
  void fill(Color c);
  // Replaces every pixel; a picture of another size resizes the texture. An empty picture is refused.
  bool setPixels(Image pixels);
  // Copies `src` with its bottom-left at (x, y), clipped (a screen read-back into a mirror texture).
  void copyFrom(const Image& src, int x = 0, int y = 0);
  // New size, pixels cleared to `fill`. Sizes outside 1..kMaxSide are refused.
  bool resize(int width, int height, Color fill = colors::clear);
  // Says "the pixels changed" after edits made outside these setters (a camera feed writing frames).
  void markChanged() { ++revision_; }

  // The colour at texture coordinates uv (0..1 from the bottom-left), with this texture's wrap and filter.
  Color sample(glm::vec2 uv) const;
  // The mean colour of all pixels (cheap stand-in for a texture where sampling is not worth it).
  Color averageColor() const;

 protected:
  Image& mutablePixels() { return pixels_; }

 private:
  float wrapCoord(float t) const;

  std::string name_;
  Image pixels_;
  TextureFilter filter_ = TextureFilter::Bilinear;
  TextureWrap wrap_ = TextureWrap::Repeat;
  bool mipmaps_ = true;
  uint64_t revision_ = firstRevision();
  mutable uint64_t averageRevision_ = 0;
  mutable Color average_{1.0f};
};

}  // namespace qv
