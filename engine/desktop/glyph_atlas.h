// Glyphs rasterised on demand into one coverage texture, at the pixel size they are drawn at (so text is
// crisp at any window size), packed on shelves. A white block in the corner lets shapes share the texture.
// When it fills up, the glyphs asked for after that are skipped for the frame and the atlas starts afresh
// at the next one, twice the side while it is below its largest: the UV of a glyph already handed out never
// changes within a frame. Starting small keeps a screen of Latin text to a quarter of the memory.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/desktop/true_type_font.h"

namespace qv {

struct AtlasGlyph {
  glm::vec2 uv0{0.0f}, uv1{0.0f};  // top-left and bottom-right in the texture (v down, like the pixels)
  glm::vec2 offset{0.0f};          // from the pen on the baseline to the bitmap's top-left, at raster size, y down
  glm::vec2 size{0.0f};            // bitmap size at raster size
  float rasterSize = 0.0f;         // the pixel size it was rasterised at
  bool blank = true;               // nothing to draw (a space)
};

struct AtlasRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kMaxRasterSize = 128;  // bigger text scales these up
  static constexpr int kMinRasterSize = 4;

  // `side` to begin with, growing to `largest` (at least `side`) as it fills.
  explicit GlyphAtlas(std::shared_ptr<const TrueTypeFont> font, int side = 2048, int largest = 0);

  // The glyph as drawn at `pixelSize`. Null when the atlas is full for this frame.
  const AtlasGlyph* glyph(char32_t cp, float pixelSize, bool bold);
  static int rasterSizeFor(float pixelSize);
  // Starts a frame: an atlas that overflowed is cleared now (and grows, if it may).
  void beginFrame();

  int side() const { return side_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // side x side, top row first
  // The region written since the last call (to upload); nothing when unchanged.
  std::optional<AtlasRect> takeDirty();
  // The texture coordinate of a pixel of full coverage.
  glm::vec2 whiteUv() const { return whiteUv_; }
  uint64_t generation() const { return generation_; }
  size_t glyphCount() const { return glyphs_.size(); }
  bool overflowed() const { return overflowed_; }

 private:
  struct Shelf {
    int y, height, x;
  };
  void clear();
  std::optional<glm::ivec2> place(int w, int h);
  void markDirty(int x, int y, int w, int h);
  static void embolden(GlyphBitmap& g, int extra);

  std::shared_ptr<const TrueTypeFont> font_;
  int side_, largest_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  glm::vec2 whiteUv_{0.0f};
  bool overflowed_ = false;
  bool dirty_ = false;
  glm::ivec2 dirtyMin_{0}, dirtyMax_{0};
  uint64_t generation_ = 1;
};

}  // namespace qv
