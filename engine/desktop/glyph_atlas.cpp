// The glyph atlas: shelf packing, emboldening and dirty-region tracking.
#include "engine/desktop/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/desktop/font_measurer.h"

namespace qv {

namespace {
// Turns characters into rectangles of one shared coverage image, cached by code point, raster size
// and boldness. A miss is rasterised, thickened if bold, given a place on a shelf and copied in,
// and the touched area joins the dirty box that the uploader takes. Running out of room only sets
// a flag; the next frame start acts on it by clearing, so beginFrame must run before a frame's
// first glyph is requested.
constexpr int kPad = 1;        // empty pixels around each glyph, so bilinear sampling never bleeds
constexpr int kWhite = 4;      // the white block's side
}  // namespace

// With `largest` left at 0 the clamp lifts it to side_, so the atlas never grows. side_ must stay
// declared before largest_, whose initialiser reads it.
GlyphAtlas::GlyphAtlas(std::shared_ptr<const TrueTypeFont> font, int side, int largest)
    : font_(std::move(font)), side_(std::clamp(side, 64, 8192)), largest_(std::clamp(largest, side_, 8192)) {
  pixels_.assign(static_cast<size_t>(side_) * static_cast<size_t>(side_), 0);
  clear();
}

int GlyphAtlas::rasterSizeFor(float pixelSize) {
  // Written as a negated test so that NaN also lands here, not in lround.
  if (!(pixelSize > 0)) return kMinRasterSize;
  return std::clamp(static_cast<int>(std::lround(pixelSize)), kMinRasterSize, kMaxRasterSize);
}

void GlyphAtlas::clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  glyphs_.clear();
  shelves_.clear();
  for (int y = 0; y < kWhite; ++y)
    for (int x = 0; x < kWhite; ++x) pixels_[static_cast<size_t>(y * side_ + x)] = 255;
  // The middle of the block, (2, 2) in pixels, so bilinear sampling reads nothing but full
  // coverage.
  whiteUv_ = glm::vec2(kWhite * 0.5f) / static_cast<float>(side_);
  nextShelfY_ = 0;
  // The first shelf begins to the right of the white block, so no glyph can overwrite it.
  shelves_.push_back({0, kWhite + kPad, kWhite + kPad});
  nextShelfY_ = kWhite + kPad;
  overflowed_ = false;
  ++generation_;
  markDirty(0, 0, side_, side_);
}

void GlyphAtlas::beginFrame() {
  if (!overflowed_) return;
  if (side_ < largest_) {
    side_ = std::min(side_ * 2, largest_);
    pixels_.assign(static_cast<size_t>(side_) * static_cast<size_t>(side_), 0);
  }
  // Needed after growing too: old UVs were divided by the old side, and clear() drops them and
  // raises the generation.
  clear();
}

void GlyphAtlas::markDirty(int x, int y, int w, int h) {
  glm::ivec2 lo(x, y), hi(x + w, y + h);
  if (!dirty_) {
    dirtyMin_ = lo;
    dirtyMax_ = hi;
  } else {
    dirtyMin_ = glm::min(dirtyMin_, lo);
    dirtyMax_ = glm::max(dirtyMax_, hi);
  }
  dirty_ = true;
}

std::optional<AtlasRect> GlyphAtlas::takeDirty() {
  if (!dirty_) return std::nullopt;
  dirty_ = false;
  return AtlasRect{dirtyMin_.x, dirtyMin_.y, dirtyMax_.x - dirtyMin_.x, dirtyMax_.y - dirtyMin_.y};
}

// Padding goes to the right and below only. A glyph 20 high needs 21 rows and accepts shelves from
// 21 to 30 high (21 + 7 + 2).
std::optional<glm::ivec2> GlyphAtlas::place(int w, int h) {
  int pw = w + kPad, ph = h + kPad;
  // A shelf a little taller than the glyph is fine; a much taller one would waste a row.
  for (Shelf& s : shelves_)
    if (ph <= s.height && s.height <= ph + ph / 3 + 2 && s.x + pw <= side_) {
      glm::ivec2 at(s.x, s.y);
      s.x += pw;
      return at;
    }
  if (nextShelfY_ + ph > side_ || pw > side_) return std::nullopt;
  shelves_.push_back({nextShelfY_, ph, pw});
  glm::ivec2 at(0, nextShelfY_);
  nextShelfY_ += ph;
  return at;
}

void GlyphAtlas::embolden(GlyphBitmap& g, int extra) {
  // Each pixel takes the strongest coverage of itself and the `extra` pixels to its left: strokes thicken
  // to the right by exactly the width the measurer adds.
  int w = g.width + extra;
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(g.height), 0);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t m = 0;
      for (int k = 0; k <= extra; ++k) {
        int sx = x - k;
        if (sx >= 0 && sx < g.width) m = std::max(m, g.coverage[static_cast<size_t>(y * g.width + sx)]);
      }
      out[static_cast<size_t>(y * w + x)] = m;
    }
  g.width = w;
  g.coverage = std::move(out);
}

const AtlasGlyph* GlyphAtlas::glyph(char32_t cp, float pixelSize, bool bold) {
  int raster = rasterSizeFor(pixelSize);
  // Code points fit in 21 bits, the raster size (at most 128) sits above them, and bold takes bit
  // 32, so keys cannot collide.
  uint64_t key = static_cast<uint64_t>(cp) | (static_cast<uint64_t>(raster) << 21) | (uint64_t{bold} << 32);
  // Looked up before the overflow test, so glyphs already placed keep drawing in a full frame.
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  if (overflowed_) return nullptr;

  GlyphBitmap bmp = font_->rasterize(cp, static_cast<float>(raster));
  if (bold && bmp.width > 0) embolden(bmp, static_cast<int>(FontMeasurer::boldExtra(static_cast<float>(raster))));
  AtlasGlyph g;
  g.rasterSize = static_cast<float>(raster);
  if (bmp.width > 0 && bmp.height > 0) {
    std::optional<glm::ivec2> at = place(bmp.width, bmp.height);
    if (!at) {
      overflowed_ = true;
      return nullptr;
    }
    for (int y = 0; y < bmp.height; ++y)
      std::copy_n(&bmp.coverage[static_cast<size_t>(y * bmp.width)], bmp.width,
                  &pixels_[static_cast<size_t>((at->y + y) * side_ + at->x)]);
    markDirty(at->x, at->y, bmp.width, bmp.height);
    float inv = 1.0f / static_cast<float>(side_);
    g.uv0 = glm::vec2(*at) * inv;
    g.uv1 = glm::vec2(*at + glm::ivec2(bmp.width, bmp.height)) * inv;
    g.offset = {static_cast<float>(bmp.left), static_cast<float>(bmp.top)};
    g.size = {static_cast<float>(bmp.width), static_cast<float>(bmp.height)};
    g.blank = false;
  }
  // Blank glyphs are cached as well. The pointer survives later insertions, as unordered_map never
  // moves its elements, but not a clear().
  return &glyphs_.emplace(key, g).first->second;
}

}  // namespace qv
