// The retained UI and the GUI onto a 2D draw list: placement with the y flip, masks, textures, fills, text,
// carets; and the pixel probes planned from the same lists.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/desktop/canvas_list.h"
#include "engine/desktop/gui_drawer.h"
#include "engine/desktop/screen_probes.h"
#include "engine/desktop/ui_drawer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

// Drives the retained UI and GUI drawers without a window and reads the resulting ImDrawList back
// as data: positions, colours, texture ids and clip rectangles. A test builds a UiDrawList, often
// through image() and oneBatch(), gives it to Drawing::draw and measures the result with extent()
// or areaIn(). UI rectangles count y up from the bottom of a 400 by 300 screen, while list
// positions and GUI rectangles count y down, so a UI height y appears at 300 - y. The probe tests
// plan their checks from the same kind of lists and compare them with hand-made images.
constexpr glm::vec2 kScreen{400, 300};
// No real texture stands behind this id; it only has to differ from the atlas id 1 and the plain
// id 2, so that a command shows which one it uses.
const ImTextureID kPanelId = reinterpret_cast<ImTextureID>(uintptr_t{7});

// Member order matters, because members are built in the order they are declared: the measurer and
// atlas take the font, the text painter takes both, and the drawers take the painter and the
// lookup. The lookup captures this, so a copied Drawing would still read the original's panel.
struct Drawing {
  std::shared_ptr<const TrueTypeFont> font = [] {
    std::string e;
    return std::shared_ptr<const TrueTypeFont>(TrueTypeFont::loadFirst(TrueTypeFont::standardFiles(), e));
  }();
  FontMeasurer measurer{font};
  GlyphAtlas atlas{font, 512};
  const ImTextureID atlasId = reinterpret_cast<ImTextureID>(uintptr_t{1});
  const ImTextureID plainId = reinterpret_cast<ImTextureID>(uintptr_t{2});
  TextPainter text{atlas, measurer, atlasId};
  std::shared_ptr<Texture> panel = [] {
    Image img(2, 2, {255, 255, 255, 255});
    img.setPixel(0, 0, {0, 0, 255, 255});  // bottom-left blue, the rest white
    return std::make_shared<Texture>("panel", img);
  }();
  DrawTextureLookup lookup = [this](std::string_view name) {
    // Any other name gives an empty DrawTexture, which is how a test gets a picture that cannot be
    // found.
    return name == "panel" ? DrawTexture{kPanelId, panel} : DrawTexture{};
  };
  UiDrawer ui{text, lookup};
  GuiDrawer gui{text, lookup};
  CanvasList canvas;

  // Starts the canvas afresh and returns the canvas's own list, so a reference from an earlier
  // call on the same Drawing shows the newer content. Use two Drawings to compare two results.
  ImDrawList& draw(const UiDrawList& list, double seconds = 0.0) {
    canvas.begin(kScreen, plainId, atlas.whiteUv());
    ui.draw(list, canvas.list(), kScreen, seconds);
    return canvas.list();
  }
};

UiDrawItem image(UiArea rect, glm::vec4 colour = {1, 0, 0, 1}) {
  UiDrawItem it;
  it.kind = UiDrawKind::Image;
  it.rect = rect;
  it.clip = UiArea::everything();
  it.colour = colour;
  return it;
}

UiDrawList oneBatch(std::vector<UiDrawItem> items) {
  UiDrawList l;
  l.batches.push_back({});
  l.batches.back().items = std::move(items);
  return l;
}

// The box around every vertex the list holds.
std::pair<glm::vec2, glm::vec2> extent(const ImDrawList& l) {
  // The box starts inside out, so a list with no vertices gives lo at 1e9 and hi at -1e9. Clip
  // rectangles are not applied: masked geometry counts in full.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const ImDrawVert& v : l.VtxBuffer) {
    lo = glm::min(lo, glm::vec2(v.pos.x, v.pos.y));
    hi = glm::max(hi, glm::vec2(v.pos.x, v.pos.y));
  }
  return {lo, hi};
}

// The screen area the list fills in one colour (anti-aliased fringes, fading to clear, count for none).
float areaIn(const ImDrawList& l, glm::vec4 colour) {
  ImU32 c = toImColour(colour);
  float area = 0.0f;
  for (int i = 0; i + 2 < l.IdxBuffer.Size; i += 3) {
    const ImDrawVert &a = l.VtxBuffer[l.IdxBuffer[i]], &b = l.VtxBuffer[l.IdxBuffer[i + 1]],
                     &e = l.VtxBuffer[l.IdxBuffer[i + 2]];
    if (a.col != c || b.col != c || e.col != c) continue;
    // Half the cross product of two edges, with abs so that the winding does not matter. A 40 by
    // 40 rectangle made of two triangles gives 800 + 800 = 1600; overlapping triangles are counted
    // twice.
    area += std::abs((b.pos.x - a.pos.x) * (e.pos.y - a.pos.y) - (e.pos.x - a.pos.x) * (b.pos.y - a.pos.y)) * 0.5f;
  }
  return area;
}

// What an opaque panel drawn later hides is left out, and a veil under it goes round it: the picture is the
// same, with fewer pixels blended.
TEST(UiDrawer, WhatALaterOpaquePanelHidesIsNotDrawn) {
  const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  UiDrawItem panel = image({0, 0, 200, 200}, blue);
  UiDrawItem rounded = panel;
  rounded.frame = "rounded";
  UiDrawItem clear = image({0, 0, 200, 200}, {0, 0, 1, 0.5f});
  struct Case {
    const char* what;
    std::vector<UiDrawItem> items;
    // The small red squares measure 40 * 40 = 1600. The one at 180 reaches 220, past the panel's
    // edge at 200, and is expected whole although a 20 by 20 corner of it is covered. The 6 by 6
    // one lies in the corner that a rounded frame may leave open, so its 36 must stay.
    float redArea;
  } cases[] = {
      {"under the panel", {image({20, 20, 40, 40}, red), panel}, 0.0f},
      {"reaching out of it", {image({180, 180, 40, 40}, red), panel}, 1600.0f},
      {"under a translucent one", {image({20, 20, 40, 40}, red), clear}, 1600.0f},
      {"drawn after the panel", {panel, image({20, 20, 40, 40}, red)}, 1600.0f},
      {"in a rounded corner", {image({1, 1, 6, 6}, red), rounded}, 36.0f},
      {"in the middle of a rounded one", {image({80, 80, 40, 40}, red), rounded}, 0.0f},
  };
  for (const Case& c : cases) {
    Drawing d;
    EXPECT_NEAR(areaIn(d.draw(oneBatch(c.items)), red), c.redArea, 1.0f) << c.what;
  }
  // Text under the panel goes too; text beside it stays.
  Drawing d;
  UiDrawItem under, beside;
  for (UiDrawItem* t : {&under, &beside}) {
    t->kind = UiDrawKind::Text;
    t->clip = UiArea::everything();
    t->fontSize = 20;
    t->colour = red;
  }
  // This line spans x 40 to 140 and y 80 to 110, wholly inside the 200 by 200 panel, while the
  // other starts at x 240. A red vertex left of 200 can therefore only belong to the hidden text.
  under.rect = {40, 80, 100, 30};
  under.lines = {{"hidden", {40, 110}, 60}};
  beside.rect = {240, 80, 100, 30};
  beside.lines = {{"shown", {240, 110}, 60}};
  ImDrawList& l = d.draw(oneBatch({under, beside, panel}));
  for (const ImDrawVert& v : l.VtxBuffer)
    if (v.col == toImColour(red)) EXPECT_GT(v.pos.x, 200.0f) << "a glyph of the hidden text";
  // Without this the loop above would also pass if no red text had been drawn at all.
  EXPECT_GT(areaIn(l, red), 0.0f);
}

TEST(UiDrawer, AVeilUnderAnOpaquePanelIsDrawnAroundIt) {
  const glm::vec4 veil{0.1f, 0.0f, 0.1f, 0.5f}, card{1, 1, 1, 1};
  Drawing d;
  ImDrawList& alone = d.draw(oneBatch({image({0, 0, 400, 300}, veil)}));
  EXPECT_NEAR(areaIn(alone, veil), 400.0f * 300.0f, 1.0f);
  Drawing e;
  ImDrawList& l = e.draw(oneBatch({image({0, 0, 400, 300}, veil), image({100, 50, 200, 150}, card)}));
  // 120000 for the whole screen less 30000 for the card leaves 90000. Veil pieces that overlapped
  // each other would push the sum above that.
  EXPECT_NEAR(areaIn(l, veil), 400.0f * 300.0f - 200.0f * 150.0f, 1.0f) << "all but the card's rectangle";
  EXPECT_NEAR(areaIn(l, card), 200.0f * 150.0f, 1.0f);
  // The pieces around the card must still reach the screen's outer edges.
  auto [lo, hi] = extent(l);
  EXPECT_NEAR(lo.x, 0, 0.6f);
  EXPECT_NEAR(hi.y, 300, 0.6f);
}

TEST(UiDrawer, PlacesRectanglesWithYFlippedToTheTopLeft) {
  Drawing d;
  ImDrawList& l = d.draw(oneBatch({image({10, 20, 100, 50})}));
  auto [lo, hi] = extent(l);
  // Anti-aliased fills fringe by half a pixel.
  EXPECT_NEAR(lo.x, 10, 0.6f);
  // The UI rectangle runs from y 20 to 70, so on screen it goes from 300 - 70 = 230 at the top to
  // 300 - 20 = 280 at the bottom.
  EXPECT_NEAR(lo.y, 300 - 70, 0.6f);
  EXPECT_NEAR(hi.x, 110, 0.6f);
  EXPECT_NEAR(hi.y, 300 - 20, 0.6f);
}

TEST(UiDrawer, MasksBecomeClipRectanglesAndTexturesTheirOwnCommands) {
  Drawing d;
  UiDrawItem it = image({0, 0, 200, 200});
  it.texture = "panel";
  it.clip = {50, 100, 100, 50};
  ImDrawList& l = d.draw(oneBatch({it}));
  bool found = false;
  for (const ImDrawCmd& c : l.CmdBuffer)
    if (c.TextureId == kPanelId && c.ElemCount > 0) {
      found = true;
      // ImGui keeps a clip as its min and max corners, not as a size. The mask spans x 50 to 150
      // and y 100 to 150, which flips to 150 to 200 on screen.
      EXPECT_EQ(c.ClipRect.x, 50);
      EXPECT_EQ(c.ClipRect.y, 300 - 150);
      EXPECT_EQ(c.ClipRect.z, 150);
      EXPECT_EQ(c.ClipRect.w, 300 - 100);
    }
  EXPECT_TRUE(found);
  // The picture's top row (v = 1) at the top of the screen rectangle.
  float topY = 1e9f, topV = 0;
  for (const ImDrawVert& v : l.VtxBuffer)
    if (v.pos.y < topY) {
      topY = v.pos.y;
      topV = v.uv.y;
    }
  // The mask does not trim vertices: the rectangle's top is at 300 - 200 = 100, above the clip's
  // top at 150.
  EXPECT_EQ(topY, 100.0f);
  EXPECT_EQ(topV, 1.0f);
}

TEST(UiDrawer, UnknownTexturesAndOffScreenMasksFallBackQuietly) {
  Drawing d;
  UiDrawItem missing = image({0, 0, 50, 50});
  missing.texture = "nowhere";
  UiDrawItem hidden = image({0, 0, 50, 50});
  // This mask starts at 500, beyond the 400 by 300 screen, so nothing of the item can show.
  hidden.clip = {500, 500, 10, 10};
  ImDrawList& l = d.draw(oneBatch({missing, hidden}));
  // A name the lookup does not know must end up on the plain id, not on the empty id of the
  // DrawTexture it returned.
  for (const ImDrawCmd& c : l.CmdBuffer) EXPECT_EQ(c.TextureId, d.plainId);
  EXPECT_FALSE(l.VtxBuffer.empty());
}

TEST(UiDrawer, HorizontalFillsKeepTheirShareOfTheRectangleAndPicture) {
  Drawing d;
  UiDrawItem it = image({0, 0, 200, 100});
  it.texture = "panel";
  it.fill = UiFill::Horizontal;
  // A quarter of 200 puts the right edge at x 50. The picture is cut rather than squeezed, so u at
  // that edge is 0.25 and not 1.
  it.fillAmount = 0.25f;
  ImDrawList& l = d.draw(oneBatch({it}));
  auto [lo, hi] = extent(l);
  EXPECT_NEAR(hi.x, 50, 0.6f);
  float maxU = 0;
  for (const ImDrawVert& v : l.VtxBuffer)
    if (v.pos.x > 49) maxU = std::max(maxU, v.uv.x);
  EXPECT_NEAR(maxU, 0.25f, 1e-4f);
}

TEST(UiDrawer, RadialFillCoversItsShareClockwiseFromTheTop) {
  Drawing d;
  UiDrawItem it = image({100, 100, 100, 100});
  it.fill = UiFill::Radial;
  it.fillAmount = 0.25f;  // the top-right quarter
  ImDrawList& l = d.draw(oneBatch({it}));
  auto [lo, hi] = extent(l);
  // The rectangle covers 100 to 200 on both screen axes, with its centre at (150, 150). A quarter
  // turn clockwise from the top stays right of and above that centre.
  EXPECT_NEAR(lo.x, 150, 0.01f);
  EXPECT_NEAR(hi.x, 200, 0.01f);
  EXPECT_NEAR(lo.y, 100, 0.01f);  // screen y down: the top half is 100..150
  EXPECT_NEAR(hi.y, 150, 0.01f);
}

TEST(UiDrawer, TextPutsOneQuadPerVisibleGlyphInsideItsLine) {
  Drawing d;
  UiDrawItem t;
  t.kind = UiDrawKind::Text;
  t.clip = UiArea::everything();
  t.fontSize = 20;
  t.text = "Hi ЖЯ";
  // The line's position is its top-left corner in UI coordinates, so y 200 becomes 100 on screen
  // and the glyphs hang below it.
  t.lines.push_back({"Hi ЖЯ", {30, 200}, d.measurer.width("Hi ЖЯ", 20, false)});
  ImDrawList& l = d.draw(oneBatch({t}));
  // Five characters less the space leave four quads, each with 4 vertices and 6 indices: 16 and 24
  // in all.
  EXPECT_EQ(l.VtxBuffer.size(), 4u * 4);  // the space draws nothing
  size_t glyphIndices = 0;
  for (const ImDrawCmd& c : l.CmdBuffer)
    if (c.TextureId == d.atlasId) glyphIndices += c.ElemCount;
  EXPECT_EQ(glyphIndices, 4u * 6) << "glyphs carry the atlas, shapes the plain id";
  auto [lo, hi] = extent(l);
  EXPECT_GE(lo.x, 30);
  EXPECT_LE(hi.x, 30 + t.lines[0].width + 1);
  EXPECT_GE(lo.y, 100);  // below the line's top (300 - 200)
  EXPECT_LE(hi.y, 100 + d.measurer.lineHeight(20, false));
}

TEST(UiDrawer, CaretBlinksAndWorldCanvasesAreLeftToTheirOwnPass) {
  Drawing d;
  UiDrawItem caret = image({10, 10, 2, 20});
  caret.kind = UiDrawKind::Caret;
  UiDrawList list = oneBatch({caret});
  list.batches.push_back({});
  list.batches.back().world = true;
  list.batches.back().items.push_back(image({0, 0, 10, 10}));
  EXPECT_FALSE(d.draw(list, 0.2).VtxBuffer.empty());
  // At 0.2 seconds the caret shows and at 0.8 it does not. The empty list proves the second point
  // as well, since a world batch drawn here would have left vertices behind.
  EXPECT_TRUE(d.draw(list, 0.8).VtxBuffer.empty());
}

TEST(GuiDrawer, DrawsCommandsInGuiPixelsWithTheirClip) {
  Drawing d;
  GuiDrawList g;
  GuiDrawCommand box;
  box.kind = GuiDrawKind::Fill;
  // GUI rectangles already count y down, so there is no flip: the box runs from 10 to 10 + 40 =
  // 50.
  box.rect = {10, 10, 80, 40};
  box.clip = {0, 0, 50, 300};
  box.cornerRadius = 8;
  g.commands.push_back(box);
  // Drawing::draw runs only the UI drawer, so the GUI tests must begin the canvas themselves.
  d.canvas.begin(kScreen, d.plainId, d.atlas.whiteUv());
  d.gui.draw(g, d.canvas.list(), kScreen, 0);
  const ImDrawList& l = d.canvas.list();
  auto [lo, hi] = extent(l);
  EXPECT_NEAR(lo.y, 10, 0.6f);
  EXPECT_NEAR(hi.y, 50, 0.6f);
  bool clipped = false;
  // Commands without elements draw nothing, so their clip proves nothing. The expected right edge
  // is the clip's x 0 plus its width 50.
  for (const ImDrawCmd& c : l.CmdBuffer) clipped |= c.ElemCount > 0 && c.ClipRect.z == 50;
  EXPECT_TRUE(clipped);
}

// The scenes' canvases (a coin notice at 900 among them), the GUI, then the adverts' canvas: the order in which
// the overlay's colours first appear in the list is the order they are painted in. Each picture lies partly
// over the one before, so none is wholly hidden and left out.
UiDrawList scenesAndAdvert() {
  UiDrawList l;
  auto batch = [&l](int sortOrder, glm::vec4 colour) {
    // The pictures are 100 wide and start at 40, 100, 160 and 220, so each overlaps the one before
    // by 40.
    float x = 40.0f + 60.0f * static_cast<float>(l.batches.size());
    l.batches.push_back({});
    l.batches.back().sortOrder = sortOrder;
    l.batches.back().items.push_back(image({x, 100, 100, 100}, colour));
  };
  batch(0, {1, 0, 0, 1});
  batch(Canvas::kOverlaySortOrder - 100, {1, 1, 0, 1});
  // A canvas exactly at kOverlaySortOrder already goes over the GUI; the one 100 below it goes
  // under.
  batch(Canvas::kOverlaySortOrder, {0, 0, 1, 1});
  batch(30000, {1, 0, 1, 1});
  return l;
}

GuiDrawList guiFill(GuiRect rect, glm::vec4 colour) {
  GuiDrawList g;
  GuiDrawCommand c;
  c.kind = GuiDrawKind::Fill;
  c.rect = rect;
  c.clip = {0, 0, kScreen.x, kScreen.y};
  c.colour = colour;
  g.commands.push_back(c);
  return g;
}

TEST(ScreenOverlay, TheGuiIsPaintedOverTheScenesCanvasesAndUnderTheAdverts) {
  Drawing d;
  GuiDrawList gui = guiFill({0, 0, 400, 300}, {0, 1, 0, 1});
  UiDrawList canvases = scenesAndAdvert();
  // The plan is made from the canvases alone, so the opaque GUI fill does not remove the red and
  // yellow pictures beneath it, and both must still come first in the list. One plan serves both
  // calls below.
  std::vector<UiPlannedItem> plan = planScreenOverlay(canvases, kScreen);
  d.canvas.begin(kScreen, d.plainId, d.atlas.whiteUv());
  drawScreenOverlay(d.ui, plan, d.gui, &gui, d.canvas.list(), kScreen, 0);
  std::vector<ImU32> order;
  // Vertices are appended in painting order, so noting each colour where it first appears gives
  // the order of the layers.
  for (const ImDrawVert& v : d.canvas.list().VtxBuffer)
    if (std::find(order.begin(), order.end(), v.col) == order.end()) order.push_back(v.col);
  auto col = [](glm::vec4 c) { return toImColour(c); };
  EXPECT_EQ(order, (std::vector<ImU32>{col({1, 0, 0, 1}), col({1, 1, 0, 1}), col({0, 1, 0, 1}), col({0, 0, 1, 1}),
                                       col({1, 0, 1, 1})}));

  // With no GUI the canvases keep their own order.
  d.canvas.begin(kScreen, d.plainId, d.atlas.whiteUv());
  drawScreenOverlay(d.ui, plan, d.gui, nullptr, d.canvas.list(), kScreen, 0);
  ASSERT_FALSE(d.canvas.list().VtxBuffer.empty());
  EXPECT_EQ(d.canvas.list().VtxBuffer[0].col, col({1, 0, 0, 1}));
  EXPECT_EQ(d.canvas.list().VtxBuffer.back().col, col({1, 0, 1, 1}));
}

TEST(ScreenProbes, AGuiOverTheScreenHidesTheScenesPicturesButNotTheAdvertsOverIt) {
  Drawing d;
  std::vector<ScreenProbe> probes =
      ScreenProbes::plan(scenesAndAdvert(), guiFill({0, 0, 400, 300}, {0, 1, 0, 1}), d.lookup, {400, 300});
  // The blue picture spans x 160 to 260 and the magenta one starts at 220, so blue still has 160
  // to 220 free for its probe.
  ASSERT_EQ(probes.size(), 2u) << "the scenes' two pictures lie under the GUI";
  EXPECT_EQ(probes[0].expected, Rgba8(0, 0, 255, 255));
  EXPECT_EQ(probes[1].expected, Rgba8(255, 0, 255, 255));
}

TEST(ScreenProbes, ProbeOpaquePicturesWhereNothingCoversThemAndCatchWhatIsMissing) {
  Drawing d;
  UiDrawItem red = image({100, 100, 200, 100}, {1, 0, 0, 1});
  UiDrawItem faint = image({0, 0, 50, 50}, {0, 1, 0, 0.5f});  // see-through: no probe
  UiDrawItem cover = image({150, 100, 150, 100}, {0, 0, 1, 1});  // covers the red one's right part
  UiDrawList list = oneBatch({red, faint, cover});
  GuiDrawList gui;
  std::vector<ScreenProbe> probes = ScreenProbes::plan(list, gui, d.lookup, {400, 300});
  ASSERT_EQ(probes.size(), 2u);
  const ScreenProbe& p = probes[0];
  EXPECT_EQ(p.expected, Rgba8(255, 0, 0, 255));
  EXPECT_LT(p.box.x, 150) << "a point the blue one does not cover";
  Image shot(400, 300, {0, 0, 255, 255});
  // The shot is blue except for the strip x 100 to 149, where red stays uncovered. Painting it
  // 250, 5, 0 instead of pure red checks that small colour differences are tolerated. Rows 100 to
  // 199 lie in the middle of 300, so they are the same counted from either end.
  for (int y = 100; y < 200; ++y)
    for (int x = 100; x < 150; ++x) shot.setPixel(x, y, {250, 5, 0, 255});
  EXPECT_TRUE(ScreenProbes::check(shot, probes).empty());
  Image blank(400, 300, {0, 0, 0, 255});
  auto failures = ScreenProbes::check(blank, probes);
  // Black matches neither the red nor the blue probe, so each of them must report a failure.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("colour missing"), std::string::npos);
}

TEST(ScreenProbes, TexturedPicturesExpectTheirTexelAndTextsExpectInk) {
  Drawing d;
  UiDrawItem pic = image({0, 0, 100, 100}, {1, 1, 1, 1});
  pic.texture = "panel";
  UiDrawItem t;
  t.kind = UiDrawKind::Text;
  t.clip = UiArea::everything();
  t.colour = {0.2f, 0.1f, 0.3f, 1};
  t.fontSize = 20;
  t.lines.push_back({"Hello", {200, 250}, 50});
  std::vector<ScreenProbe> probes = ScreenProbes::plan(oneBatch({pic, t}), {}, d.lookup, {400, 300});
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0].kind, ScreenProbe::Kind::Colour);
  EXPECT_EQ(probes[1].kind, ScreenProbe::Kind::Ink);
  // Probe boxes count y up like the UI: the text line's top is at 250 and the box starts 24 below
  // it.
  EXPECT_EQ(probes[1].box.y, 226);
  // Stored and read back as they were.
  test::TempDir dir;
  std::filesystem::path file = dir.path() / "shot.png.probes";
  ASSERT_TRUE(ScreenProbes::write(file, probes, nullptr));
  std::vector<ScreenProbe> back;
  ASSERT_TRUE(ScreenProbes::read(file, back, nullptr));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].box, probes[1].box);
  EXPECT_EQ(back[0].expected, probes[0].expected);
  // These items name no element, and the probe comes back from the file with a question mark in
  // its place.
  EXPECT_EQ(back[0].element, "?");
  // Opening the stream replaces the stored probes with a line that has too few fields. The
  // temporary stream closes at the end of this statement, so the text is on disk before read opens
  // the file.
  std::ofstream(file) << "colour 1 2\n";
  std::string error;
  EXPECT_FALSE(ScreenProbes::read(file, back, &error));
  EXPECT_NE(error.find("bad probe line"), std::string::npos);
}

}  // namespace
}  // namespace qv
