// A texture shared by materials, sprites and the GUI: a name, RGBA8 pixels, sampling settings and a revision
// that every change bumps so that a GPU backend knows when to upload it again. A texture can also be given the
// function that paints it: then it is painted when something first looks at it, so a library of pictures
// that a player may never choose costs neither the time to paint them nor the memory to hold them.
#pragma once
#include <cstdint>
#include <functional>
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
  // Painted by `paint` on first use (an empty picture becomes one white pixel), and again after
  // `releasePixels`. Not for textures shared between threads before their first use or after a release.
  Texture(std::string name, std::function<Image()> paint);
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
  int width() const { return paint_ && releasedSize_.x ? releasedSize_.x : image().width(); }
  int height() const { return paint_ && releasedSize_.y ? releasedSize_.y : image().height(); }
  float aspect() const { return static_cast<float>(width()) / static_cast<float>(height()); }
  const Image& pixels() const { return image(); }
  // Whether the pixels exist yet (false for a painted texture nobody has looked at, or whose pixels were
  // released).
  bool painted() const { return !paint_; }
  // Frees the pixels of a painted texture while they are still the picture its paint function made (no edit,
  // no setting changed since): a GPU keeps its own copy, and the next look at them paints them again, the
  // same. Its size, mean colour, largest alpha and revision stay. False (and nothing freed) for any other texture.
  bool releasePixels() const;
  uint64_t revision() const { return revision_; }

  TextureFilter filter() const { return filter_; }
  void setFilter(TextureFilter f);
  TextureWrap wrap() const { return wrap_; }
  void setWrap(TextureWrap w);
  bool mipmaps() const { return mipmaps_; }
  void setMipmaps(bool on);

  // Pixels, (x, y) from the bottom-left. Outside the texture: reads give clear, writes are ignored.
  Color pixel(int x, int y) const { return toColor(image().pixel(x, y)); }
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
  // The largest alpha of any pixel, 0..1: 0 for a wholly transparent picture, which shows nothing blended.
  float largestAlpha() const;

 protected:
  Image& mutablePixels() {
    image();
    recipe_ = nullptr;  // edited where no revision shows it: the paint function no longer gives these pixels
    return pixels_;
  }

 private:
  float wrapCoord(float t) const;
  const Image& image() const {
    if (paint_) paintNow();
    return pixels_;
  }
  void paintNow() const;

  std::string name_;
  mutable Image pixels_;
  mutable std::function<Image()> paint_;
  mutable std::function<Image()> recipe_;  // the paint function behind the current pixels, to release them
  mutable uint64_t recipeRevision_ = 0;
  mutable glm::ivec2 releasedSize_{0};
  TextureFilter filter_ = TextureFilter::Bilinear;
  TextureWrap wrap_ = TextureWrap::Repeat;
  bool mipmaps_ = true;
  uint64_t revision_ = firstRevision();
  void summarise() const;  // the mean colour and the largest alpha, once a revision

  mutable uint64_t averageRevision_ = 0;
  mutable Color average_{1.0f};
  mutable float largestAlpha_ = 1.0f;
};

}  // namespace qv
