// Font loading and glyph rasterising with stb_truetype (Debian's libstb).
#include "engine/desktop/true_type_font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace qv {

namespace {
// Length of both lookup tables; code points from here up have no slot and are looked up on each
// call.
constexpr size_t kPlane = 0x10000;
}

std::vector<std::filesystem::path> TrueTypeFont::standardFiles() {
  return {"/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf",
          "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

// Each failure's reason is kept and joined with "; ", but error is written only when no file
// loads, so a success after failures leaves it untouched.
std::unique_ptr<TrueTypeFont> TrueTypeFont::loadFirst(const std::vector<std::filesystem::path>& files,
                                                      std::string& error) {
  std::string reasons;
  for (const auto& f : files) {
    std::string why;
    if (auto font = load(f, why)) return font;
    reasons += (reasons.empty() ? "" : "; ") + why;
  }
  error = reasons.empty() ? "no font files to try" : reasons;
  return nullptr;
}

// munmap needs the mapping's length, so the deleter carries it along with the pointer.
void TrueTypeFont::Unmap::operator()(unsigned char* p) const {
  if (p) munmap(p, size);
}

std::unique_ptr<TrueTypeFont> TrueTypeFont::load(const std::filesystem::path& file, std::string& error) {
  // Opened first for two uses: it proves the file can be read, and it supplies the bytes if
  // mapping does not work out.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  std::unique_ptr<TrueTypeFont> f(new TrueTypeFont());
  f->file_ = file;
  // Mapped read-only and private. Fonts are system files that package updates replace (a new file), not
  // rewrite in place; a file of another kind is read whole instead.
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  // Anything but a regular file, or one whose size cannot be read, gets -1 and goes to the stream
  // below.
  int fd = ec || !std::filesystem::is_regular_file(file, ec) ? -1 : open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0 && size > 0) {
    void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      f->mapping_ = std::unique_ptr<unsigned char, Unmap>(static_cast<unsigned char*>(p), Unmap{size});
      f->mapped_ = f->mapping_.get();
      f->size_ = size;
    }
  }
  // The mapping outlives its descriptor, so closing here is fine whether or not mmap succeeded.
  if (fd >= 0) close(fd);
  if (!f->mapped_) {
    f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f->size_ = f->data_.size();
  }
  // Twelve bytes or fewer are turned away before stb_truetype reads the header.
  int offset = f->size_ > 12 ? stbtt_GetFontOffsetForIndex(f->bytes(), 0) : -1;
  // info_ keeps a pointer into these bytes rather than a copy, so the mapping or data_ must stay
  // unchanged for the font's whole life.
  if (offset < 0 || !stbtt_InitFont(&f->info_, f->bytes(), offset)) {
    error = file.string() + " is not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f->info_, &f->ascent_, &f->descent_, &f->lineGap_);
  // unitsPerEm: ScaleForMappingEmToPixels(1) is 1 / unitsPerEm.
  float perUnit = stbtt_ScaleForMappingEmToPixels(&f->info_, 1.0f);
  // Adding 0.5 rounds to nearest, so a scale of 1/2048 gives 2048 even if the division lands just
  // below it.
  f->unitsPerEm_ = perUnit > 0 ? static_cast<int>(1.0f / perUnit + 0.5f) : 1000;
  f->advances_.assign(kPlane, -1);
  f->glyphs_.assign(kPlane, -1);
  return f;
}

int TrueTypeFont::glyphIndex(char32_t cp) const {
  if (cp < kPlane) {
    int32_t& g = glyphs_[cp];
    // A missing character yields glyph 0, which is not negative, so misses are cached as well.
    // This const method writes to the table, so threads sharing a font need a lock.
    if (g < 0) g = stbtt_FindGlyphIndex(&info_, static_cast<int>(cp));
    return g;
  }
  return stbtt_FindGlyphIndex(&info_, static_cast<int>(cp));
}

int TrueTypeFont::advance(char32_t cp) const {
  auto lookup = [&] {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info_, glyphIndex(cp), &adv, &lsb);
    return adv;
  };
  if (cp >= kPlane) return lookup();
  int32_t& a = advances_[cp];
  if (a < 0) a = lookup();
  return a;
}

GlyphBitmap TrueTypeFont::rasterize(char32_t cp, float pixelSize) const {
  GlyphBitmap out;
  int glyph = glyphIndex(cp);
  float s = scale(pixelSize);
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&info_, glyph, s, s, &x0, &y0, &x1, &y1);
  // Blank glyphs have an empty box and leave with zero sizes and no coverage.
  if (x1 <= x0 || y1 <= y0) return out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.left = x0;
  // The box is relative to the pen with y down: from (1, -12) to (9, 0) it gives 8 by 12 pixels
  // with top = -12, above the baseline.
  out.top = y0;
  out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  stbtt_MakeGlyphBitmap(&info_, out.coverage.data(), out.width, out.height, out.width, s, s, glyph);
  return out;
}

}  // namespace qv
