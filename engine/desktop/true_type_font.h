// One TrueType font file, mapped into memory (only the parts read take room: a 4 MB font for three scripts
// costs a few hundred KB), with stb_truetype's outline reader: metrics, advances and glyph bitmaps.
// The game uses one font for Latin, Cyrillic and Japanese text.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb_truetype.h>

namespace qv {

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;  // from the pen on the baseline to the bitmap's top-left, pixels, y down
  std::vector<uint8_t> coverage;  // width x height, top row first
};

class TrueTypeFont {
 public:
  // The fonts tried in order when none is asked for: the proportional VL Gothic, the fixed one, DejaVu Sans.
  static std::vector<std::filesystem::path> standardFiles();
  // The first file of the list that reads as a font; null with every reason in `error`.
  static std::unique_ptr<TrueTypeFont> loadFirst(const std::vector<std::filesystem::path>& files, std::string& error);
  static std::unique_ptr<TrueTypeFont> load(const std::filesystem::path& file, std::string& error);

  const std::filesystem::path& file() const { return file_; }
  // Pixels per font unit for a size given as the em square's height in pixels.
  float scale(float pixelSize) const { return pixelSize / static_cast<float>(unitsPerEm_); }
  // Font units.
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }  // negative: below the baseline
  int lineGap() const { return lineGap_; }
  // The horizontal advance in font units (cached: measuring runs every frame).
  int advance(char32_t cp) const;
  bool hasGlyph(char32_t cp) const { return glyphIndex(cp) != 0; }
  int glyphIndex(char32_t cp) const;
  // The glyph's coverage at a size; empty for blank glyphs such as the space.
  GlyphBitmap rasterize(char32_t cp, float pixelSize) const;

 private:
  TrueTypeFont() = default;
  const unsigned char* bytes() const { return mapped_ ? mapped_ : data_.data(); }

  std::filesystem::path file_;
  std::vector<unsigned char> data_;  // the file read whole where it cannot be mapped
  struct Unmap {
    size_t size;
    void operator()(unsigned char* p) const;
  };
  std::unique_ptr<unsigned char, Unmap> mapping_{nullptr, Unmap{0}};
  unsigned char* mapped_ = nullptr;
  size_t size_ = 0;
  stbtt_fontinfo info_{};
  int unitsPerEm_ = 1000;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  // Basic Multilingual Plane lookups, filled on first use; -1 means "not looked up yet".
  mutable std::vector<int32_t> advances_;
  mutable std::vector<int32_t> glyphs_;
};

}  // namespace qv
