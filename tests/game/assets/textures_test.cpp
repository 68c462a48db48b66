// Generated textures: deterministic, of the asked sizes, not blank; the library shares them by name per
// engine; panels have transparent rounded corners and a soft shadow; normal maps encode the relief.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/assets/palette.h"
#include "engine/core/engine.h"
#include "game/assets/textures.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

// Pictures are painted in memory and checked by size, by equality and by single pixels. painters()
// pairs each paint function with the size it must give, and one test runs that whole table twice
// over. The TextureLibrary test asks an engine's Textures service instead, to see when a picture
// is shared, when it is painted and how indexes wrap. The last test checks the Palette lookups
// that the pictures draw on.
struct Painter {
  std::string name;
  std::function<qv::Image()> paint;
  int width, height;
};

// The lambdas run after this function has returned, so they capture the colours by value. A
// reference to a or b would dangle.
std::vector<Painter> painters() {
  qv::Color a = Palette::colour("cream"), b = Palette::colour("heart");
  std::vector<Painter> list = {
      {"gradient", [=] { return paint::gradient(a, b, 64); }, 64, 64},
      {"stripes", [=] { return paint::pattern(Pattern::Stripes, a, b, 128); }, 128, 128},
      {"dots", [=] { return paint::pattern(Pattern::Dots, a, b, 128); }, 128, 128},
      {"checks", [=] { return paint::pattern(Pattern::Checks, a, b, 64); }, 64, 64},
      {"hearts", [=] { return paint::pattern(Pattern::Hearts, a, b, 128); }, 128, 128},
      {"stars", [=] { return paint::pattern(Pattern::Stars, a, b, 128); }, 128, 128},
      {"wood", [=] { return paint::pattern(Pattern::Wood, a, b, 256); }, 256, 256},
      {"tiles", [=] { return paint::pattern(Pattern::Tiles, a, b, 128); }, 128, 128},
      {"heart sprite", [] { return paint::heart(64); }, 64, 64},
      {"sparkle", [] { return paint::sparkle(64); }, 64, 64},
      {"eye", [] { return paint::eye(2, true, Textures::kEyeSize); }, 128, 128},
      {"hair", [] { return paint::hair(1, Textures::kHairSize); }, 256, 256},
      {"face", [] { return paint::face(2, Textures::kFaceSize); }, 256, 256},
      {"dress", [] { return paint::dress(3, Textures::kDressSize); }, 256, 256},
      {"floor", [] { return paint::floor(4, Textures::kFloorSize); }, 256, 256},
  };
  // One entry per backdrop, so a new one in the palette is tested without touching this list.
  // These are the only pictures here that are not square, so they alone would show width and
  // height swapped.
  for (int i = 0; i < static_cast<int>(Palette::backdrops().size()); ++i)
    list.push_back({"background " + std::to_string(i), [i] { return paint::background(i, 512, 256); }, 512, 256});
  return list;
}

TEST(GeneratedTextures, AreDeterministicSizedAndNotBlank) {
  for (const Painter& p : painters()) {
    SCOPED_TRACE(p.name);
    // Painting twice in one process exposes state carried over between calls, such as a random
    // sequence that runs on.
    qv::Image first = p.paint(), second = p.paint();
    EXPECT_EQ(first.width(), p.width);
    EXPECT_EQ(first.height(), p.height);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first.uniform());
  }
}

TEST(GeneratedTextures, EveryBackgroundAndEyeColourIsItsOwnPicture) {
  // Only neighbours are compared, so 13 backdrops make 12 checks; two equal pictures further apart
  // would pass. Stopping at i + 1 keeps the second index in range.
  for (int i = 0; i + 1 < static_cast<int>(Palette::backdrops().size()); ++i)
    EXPECT_FALSE(paint::background(i, 128, 64) == paint::background(i + 1, 128, 64)) << i;
  for (int i = 0; i + 1 < static_cast<int>(Palette::eyeColours().size()); ++i)
    EXPECT_FALSE(paint::eye(i, true, 64) == paint::eye(i + 1, true, 64)) << i;
  EXPECT_FALSE(paint::floor(0, 64) == paint::floor(5, 64));
}

TEST(GeneratedTextures, PanelsHaveClearRoundedCornersAndASoftShadow) {
  PanelStyle s;
  s.width = 200;
  s.height = 100;
  s.radius = 30;
  s.fill = Palette::ui().panel;
  s.edge = Palette::ui().panelEdge;
  s.shadow = Palette::ui().panelShadow;
  s.shadowDepth = 6;
  qv::Image img = paint::panel(s);
  // Rows count upwards from the bottom, so y = 99 is the top. With radius 30 the top left arc
  // centres near (30, 70); (3, 96) lies about 37 from it, outside the curve, and must be clear.
  for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 99}, {199, 99}, {3, 96}, {196, 96}}) EXPECT_EQ(img.pixel(x, y).a, 0) << x << "," << y;
  EXPECT_EQ(img.pixel(100, 60).a, 255);
  // Under the panel's bottom edge, in the middle: shadow, neither clear nor solid.
  int shadowAlpha = img.pixel(100, 4).a;
  EXPECT_GT(shadowAlpha, 0);
  EXPECT_LT(shadowAlpha, 255);
  // The edge colour rings the fill.
  qv::Rgba8 edge = qv::toRgba8(s.edge);
  EXPECT_EQ(img.pixel(100, 97).r, edge.r);
}

TEST(GeneratedTextures, NormalMapOfAFlatFloorPointsUpAndGroovesTilt) {
  qv::Image flat(16, 16, {128, 128, 128, 255});
  qv::Image n = paint::normalMap(flat, 2.0f);
  // A flat height has no slope, so the normal is (0, 0, 1). Mapping -1..1 to 0..255 turns 0 into
  // 128 and 1 into 255.
  EXPECT_EQ(n.pixel(5, 5), (qv::Rgba8{128, 128, 255, 255}));
  qv::Image wood = paint::normalMap(paint::floorHeight(0, 64), 2.0f);
  bool tilted = false;
  // Green holds the normal's y part, so walking up one column finds a groove that runs across it.
  // The loop stops at the first tilted pixel.
  for (int y = 0; y < 64 && !tilted; ++y) tilted = wood.pixel(10, y).g != 128;
  EXPECT_TRUE(tilted);
}

TEST(TextureLibrary, SharesEachPictureByNameWithinOneEngine) {
  qv::test::TestWorld w;
  Textures& t = w.engine.service<Textures>();
  EXPECT_EQ(&t, &w.engine.service<Textures>());
  auto hair = t.hair(3);
  // Counted after the first request, so a repeat that added an entry would show.
  size_t count = t.size();
  EXPECT_EQ(t.hair(3), hair);
  EXPECT_EQ(t.size(), count);
  EXPECT_NE(t.hair(4), hair);
  EXPECT_EQ(t.hair(3 + static_cast<int>(Palette::hairColours().size())), hair);  // indexes wrap
  // Negative indexes wrap too, which a bare % in C++ would not do: -1 % 6 is -1, not 5.
  EXPECT_EQ(t.eye(-1, true), t.eye(static_cast<int>(Palette::eyeColours().size()) - 1, true));
  EXPECT_NE(t.eye(0, true), t.eye(0, false));
  EXPECT_EQ(t.button(), t.button());
  // The size is the same in both calls, so the flag alone must be enough to give a separate
  // texture.
  EXPECT_NE(t.button(192, 72, false), t.button(192, 72, true));
  int paints = 0;
  auto once = [&] { ++paints; return qv::Image(4, 4); };
  auto custom = t.get("custom", once);
  t.get("custom", once);
  EXPECT_EQ(paints, 0) << "painted when first looked at, not before";
  // Asking for the width is the first look and sets off the painting. The pixels then come from
  // that same picture, so paints stays at 1.
  EXPECT_EQ(custom->width(), 4);
  EXPECT_EQ(custom->pixels().height(), 4);
  EXPECT_EQ(paints, 1);
  // A painter that gives nothing still leaves a usable (magenta) texture.
  auto broken = t.get("broken", [] { return qv::Image(); });
  EXPECT_EQ(broken->width(), 1);

  qv::test::TestWorld other;
  EXPECT_NE(other.engine.service<Textures>().hair(3), hair);
}

TEST(Palette, LooksUpByNameAndWrapsIndexes) {
  // This ties the test to the table's order: an entry inserted before index 9 breaks it.
  EXPECT_EQ(Palette::colour("heart"), Palette::named()[9].colour);
  EXPECT_EQ(Palette::colour("ui.text"), Palette::ui().text);
  EXPECT_EQ(Palette::colour("no such colour"), Palette::colour("magenta"));
  // Comparing addresses shows that hair() returns a reference into the table, not a copy.
  EXPECT_EQ(&Palette::hair(-1), &Palette::hairColours().back());
  // Exact counts are pinned for skin tones and dresses, while the lists checked with a minimum may
  // grow freely.
  EXPECT_EQ(Palette::skinTones().size(), 3u);
  EXPECT_GE(Palette::hairColours().size(), 6u);
  EXPECT_GE(Palette::eyeColours().size(), 6u);
  EXPECT_GE(Palette::backdrops().size(), 13u);
  EXPECT_EQ(Palette::dressColours().size(), 5u);
}

}  // namespace
}  // namespace game
