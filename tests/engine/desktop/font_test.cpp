// The font: metrics for Latin, Cyrillic and Japanese, bold widths, and the glyph atlas's packing and refills.
#include <gtest/gtest.h>

#include <set>

#include "engine/desktop/font_measurer.h"
#include "engine/desktop/glyph_atlas.h"
#include "engine/gui/text_layout.h"

namespace qv {
namespace {

// The static's initialiser runs once, so the font is read a single time and shared by the tests; a
// failed load is reported by the first caller only, and later ones get the same null pointer.
std::shared_ptr<const TrueTypeFont> font() {
  static std::shared_ptr<const TrueTypeFont> f = [] {
    std::string error;
    std::shared_ptr<const TrueTypeFont> loaded = TrueTypeFont::loadFirst(TrueTypeFont::standardFiles(), error);
    EXPECT_TRUE(loaded) << error;
    return loaded;
  }();
  return f;
}

TEST(Font, CoversLatinCyrillicAndJapanese) {
  auto f = font();
  ASSERT_TRUE(f);
  for (char32_t cp : {U'A', U'ñ', U'Ж', U'я', U'あ', U'ア', U'字', U'！'}) EXPECT_TRUE(f->hasGlyph(cp)) << int(cp);
  EXPECT_TRUE(f->rasterize(U' ', 20).coverage.empty());
  GlyphBitmap a = f->rasterize(U'字', 20);
  EXPECT_GT(a.width, 10);
  EXPECT_GT(a.height, 10);
}

TEST(Font, UnreadableFilesAreReportedAndTheNextIsTried) {
  std::string error;
  EXPECT_FALSE(TrueTypeFont::load("/no/such/font.ttf", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  EXPECT_FALSE(TrueTypeFont::load("/etc/hostname", error));
  // The first path fails and the second is used, so this needs the first of the standard font
  // files to be installed on the machine.
  auto f = TrueTypeFont::loadFirst({"/no/such/font.ttf", TrueTypeFont::standardFiles().front()}, error);
  EXPECT_TRUE(f);
}

TEST(FontMeasurer, WidthsScaleWithSizeAndBoldAddsAFixedWidthPerGlyph) {
  FontMeasurer m(font());
  struct Case {
    const char* text;
    int glyphs;
  };
  for (Case c : {Case{"Hello", 5}, Case{"Привет", 6}, Case{"こんにちは", 5}}) {
    float w20 = m.width(c.text, 20, false), w40 = m.width(c.text, 40, false);
    EXPECT_GT(w20, 20.0f) << c.text;
    // Doubling the size must double the width to within 0.01, which advances rounded to whole
    // pixels at each size could break.
    EXPECT_NEAR(w40, 2 * w20, 0.01f) << c.text;
    // The extra is counted per glyph, not per UTF-8 byte: the six letters of the Cyrillic word
    // take 12 bytes but add 6 x boldExtra(20).
    EXPECT_NEAR(m.width(c.text, 20, true) - w20, c.glyphs * FontMeasurer::boldExtra(20), 0.01f) << c.text;
  }
  // A proportional font: an i is narrower than an m; ideographs are about one em.
  EXPECT_LT(m.width("i", 20, false), m.width("m", 20, false));
  EXPECT_NEAR(m.width("字", 20, false), 20.0f, 3.0f);
  EXPECT_GT(m.lineHeight(20, false), 20.0f);
  EXPECT_LT(m.lineHeight(20, false), 32.0f);
  EXPECT_EQ(m.width("", 20, false), 0.0f);
  EXPECT_EQ(m.width("abc", 0, false), 0.0f);
}

TEST(FontMeasurer, WrapsLikeTheLayoutSays) {
  FontMeasurer m(font());
  auto lines = TextLayout::lines(m, "the quick brown fox jumps over the lazy dog", {20, false}, 150);
  ASSERT_GT(lines.size(), 2u);
  for (const TextLine& l : lines) EXPECT_LE(l.width, 150.0f) << l.text;
}

TEST(GlyphAtlas, PacksGlyphsWithoutOverlapAndKeepsAWhiteCorner) {
  GlyphAtlas atlas(font(), 512);
  EXPECT_EQ(atlas.pixels()[0], 255);
  // Texture coordinates are fractions of the side, so multiplying by 512 gives a pixel, looked up
  // as y * 512 + x in a row-by-row buffer of one byte per pixel.
  glm::ivec2 white = glm::ivec2(atlas.whiteUv() * 512.0f);
  EXPECT_EQ(atlas.pixels()[static_cast<size_t>(white.y * 512 + white.x)], 255);
  std::vector<std::pair<glm::vec2, glm::vec2>> boxes;
  for (char32_t cp : std::u32string(U"AbcЖяあ字")) {
    for (float size : {12.0f, 24.0f}) {
      const AtlasGlyph* g = atlas.glyph(cp, size, false);
      ASSERT_TRUE(g);
      ASSERT_FALSE(g->blank);
      EXPECT_EQ(g->rasterSize, size);
      boxes.push_back({g->uv0 * 512.0f, g->uv1 * 512.0f});
      EXPECT_EQ(atlas.glyph(cp, size, false), g) << "asked twice, made once";
    }
  }
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      // Two boxes are apart when one ends before or where the other begins on either axis: x
      // ranges 0 to 10 and 10 to 18 share an edge but no pixel.
      bool apart = boxes[i].second.x <= boxes[j].first.x || boxes[j].second.x <= boxes[i].first.x ||
                   boxes[i].second.y <= boxes[j].first.y || boxes[j].second.y <= boxes[i].first.y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  EXPECT_TRUE(atlas.glyph(U' ', 12, false)->blank);
}

TEST(GlyphAtlas, BoldGlyphsAreWiderBySizeAndHugeTextReusesTheLargestRaster) {
  GlyphAtlas atlas(font(), 1024);
  // Copied by value, so the comparison doesn't depend on the first pointer outlasting the second
  // call.
  const AtlasGlyph regular = *atlas.glyph(U'l', 40, false);
  const AtlasGlyph bold = *atlas.glyph(U'l', 40, true);
  EXPECT_EQ(bold.size.x - regular.size.x, FontMeasurer::boldExtra(40));
  EXPECT_EQ(atlas.glyph(U'W', 400, false)->rasterSize, GlyphAtlas::kMaxRasterSize);
  EXPECT_EQ(GlyphAtlas::rasterSizeFor(13.4f), 13);
  EXPECT_EQ(GlyphAtlas::rasterSizeFor(-3.0f), GlyphAtlas::kMinRasterSize);
}

TEST(GlyphAtlas, WhenFullItSkipsGlyphsForTheFrameAndStartsAfreshAtTheNext) {
  GlyphAtlas atlas(font(), 128);
  // Drops any dirty region left from construction, so that what is taken at the end comes from
  // this test's glyphs and the restart.
  atlas.takeDirty();
  uint64_t generation = atlas.generation();
  int made = 0;
  const AtlasGlyph* last = nullptr;
  // About 4 x 4 cells of 30 pixels fit into a side of 128, so 200 ideographs are far more than it
  // takes to run out of room, and glyph then answers null.
  for (char32_t cp = U'一'; cp < U'一' + 200; ++cp) {
    last = atlas.glyph(cp, 30, false);
    if (!last) break;
    ++made;
  }
  EXPECT_EQ(last, nullptr);
  EXPECT_GT(made, 4);
  EXPECT_TRUE(atlas.overflowed());
  EXPECT_EQ(atlas.generation(), generation) << "nothing handed out this frame moves";
  atlas.beginFrame();
  EXPECT_FALSE(atlas.overflowed());
  EXPECT_GT(atlas.generation(), generation);
  EXPECT_NE(atlas.glyph(U'一', 30, false), nullptr);
  std::optional<AtlasRect> dirty = atlas.takeDirty();
  ASSERT_TRUE(dirty);
  EXPECT_EQ(dirty->width, 128);  // the cleared atlas goes up whole
  // Taking the region also clears it, so a second call has nothing left to hand over.
  EXPECT_FALSE(atlas.takeDirty());
}

TEST(GlyphAtlas, AnAtlasThatFillsUpGrowsToItsLargestAndThenStartsAfresh) {
  GlyphAtlas atlas(font(), 128, 256);
  auto fill = [&atlas] {
    int made = 0;
    // A glyph that finds no room ends the loop before made is raised, so the count holds successes
    // only.
    for (char32_t cp = U'一'; cp < U'一' + 400 && atlas.glyph(cp, 30, false); ++cp) ++made;
    return made;
  };
  int small = fill();
  ASSERT_TRUE(atlas.overflowed());
  EXPECT_EQ(atlas.side(), 128) << "glyphs handed out this frame keep their place";
  atlas.beginFrame();
  EXPECT_EQ(atlas.side(), 256);
  EXPECT_EQ(atlas.pixels().size(), 256u * 256u);
  EXPECT_NEAR(atlas.whiteUv().x, 2.0f / 256.0f, 1e-6f) << "texture coordinates follow the new side";
  int large = fill();
  // Doubling the side gives four times the area; asking for more than three times as many glyphs
  // leaves some slack for space lost in packing.
  EXPECT_GT(large, 3 * small);
  atlas.beginFrame();
  EXPECT_EQ(atlas.side(), 256) << "no larger than its largest";
  EXPECT_FALSE(atlas.overflowed());
  EXPECT_EQ(atlas.takeDirty()->width, 256);
}

}  // namespace
}  // namespace qv
