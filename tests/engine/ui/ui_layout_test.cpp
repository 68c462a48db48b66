// Anchored layout, canvas scaling, transform scale, and where elements are hit.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui_scroll_view.h"
#include "tests/engine/ui/ui_world.h"

namespace qv::test {
namespace {

// A centred 200x100 box, a 50x50 box in the top-right corner 10 units in, a panel filling the canvas but
// for a 20-unit margin, and a 40x20 box in the panel's bottom-left corner.
void anchoredScene(Scene& s) {
  GameObject& root = UiWorld::canvas(s, "Canvas");
  UiWorld::element(s, "Centre", root, {0.5f, 0.5f}, {0, 0}, {200, 100});
  // The offset applies to the box's own top-right corner, so on an 800x600 screen it spans x
  // 740..790 and y 540..590.
  UiWorld::element(s, "Corner", root, {1, 1}, {-10, -10}, {50, 50});
  GameObject& panel = s.create("Panel", &root);
  // On a stretched rectangle sizeDelta is added to the parent's size, so -40 takes 20 units off
  // each side.
  panel.add<UiRect>().stretch().sizeDelta = {-40, -40};
  UiWorld::element(s, "Inner", panel, {0, 0}, {5, 5}, {40, 20});
}

TEST(UiLayout, AnchoredRectanglesFollowTheScreenSize) {
  // The second screen has another aspect ratio. The scale still follows the width alone, so its
  // canvas is 900 / 2 = 450 units high, not 600.
  struct Case {
    glm::ivec2 screen;
    float ppu;  // pixels per canvas unit: the screen width over the 800 of the reference
  } cases[] = {{{800, 600}, 1.0f}, {{1600, 900}, 2.0f}};
  for (const Case& c : cases) {
    UiWorld u(c.screen);
    u.build(anchoredScene);
    float k = c.ppu, W = static_cast<float>(c.screen.x), H = static_cast<float>(c.screen.y);
    // On 1600x900 this gives {600, 350, 400, 200}: half the screen less half the scaled size.
    EXPECT_EQ(*u.ui.screenRect(u.find("Centre")), (UiArea{W / 2 - 100 * k, H / 2 - 50 * k, 200 * k, 100 * k}));
    EXPECT_EQ(*u.ui.screenRect(u.find("Corner")), (UiArea{W - 60 * k, H - 60 * k, 50 * k, 50 * k}));
    EXPECT_EQ(*u.ui.screenRect(u.find("Panel")), (UiArea{20 * k, 20 * k, W - 40 * k, H - 40 * k}));
    EXPECT_EQ(*u.ui.screenRect(u.find("Inner")), (UiArea{25 * k, 25 * k, 40 * k, 20 * k}));
  }
}

TEST(UiLayout, CanvasScaleMatchesWidthHeightOrABlendOfBoth) {
  // A canvas outside any scene is enough here, since pixelsPerUnit works from the canvas's own
  // settings and the size passed in.
  Canvas c;
  c.referenceResolution = {800, 600};
  // By default the width decides: 1600 / 800 = 2. Matching the height instead gives 600 / 600 = 1.
  EXPECT_FLOAT_EQ(c.pixelsPerUnit({1600, 600}), 2.0f);
  c.matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(c.pixelsPerUnit({1600, 600}), 1.0f);
  c.matchWidthOrHeight = 0.5f;
  // Halfway between 2 and 1 in log space is about 1.414; a plain average would be 1.5.
  EXPECT_FLOAT_EQ(c.pixelsPerUnit({1600, 600}), std::sqrt(2.0f)) << "blended in log space";
  c.scaleMode = CanvasScaleMode::ConstantPixelSize;
  c.scaleFactor = 3.0f;
  EXPECT_FLOAT_EQ(c.pixelsPerUnit({1600, 600}), 3.0f);
}

TEST(UiLayout, TransformScaleShrinksAnElementAndItsChildrenAboutItsPivot) {
  UiWorld u;
  u.build([](Scene& s) {
    GameObject& root = UiWorld::canvas(s, "Canvas");
    GameObject& b = UiWorld::element(s, "Button", root, {0.5f, 0.5f}, {0, 0}, {200, 100});
    // Halved about its centre at (400, 300), the button spans x 350..450 and y 275..325. The label
    // inherits the scale, so its 100x50 units become 50x25 pixels.
    b.transform().setLocalScale({0.5f, 0.5f, 1});
    UiWorld::element(s, "Label", b, {0, 0}, {0, 0}, {100, 50});  // bottom-left quarter
  });
  EXPECT_EQ(*u.ui.screenRect(u.find("Button")), (UiArea{350, 275, 100, 50}));
  EXPECT_EQ(*u.ui.screenRect(u.find("Label")), (UiArea{350, 275, 50, 25}));
}

TEST(UiLayout, ElementsWithoutACanvasHaveNoScreenRectangle) {
  UiWorld u;
  u.build([](Scene& s) { s.create("Loose").add<UiRect>(); });
  EXPECT_FALSE(u.ui.screenRect(u.find("Loose")));
}

// Overlapping full-screen images on canvases of different sort orders.
struct Stack {
  // The scene owns these objects; the pointers are good only as long as it keeps them.
  GameObject *low, *high, *lowChild, *lateSibling;
};

// On an 800x600 screen low covers x 200..600 and y 100..500, lowChild 350..450 by 250..350,
// lateSibling 500..600 by 250..350, and high 0..300 by 0..300. The order of creation matters:
// lateSibling must come after low under the same canvas to lie above it.
Stack stackScene(Scene& s) {
  Stack k;
  GameObject& a = UiWorld::canvas(s, "A", 0);
  GameObject& b = UiWorld::canvas(s, "B", 5);
  k.low = &UiWorld::element(s, "low", a, {0.5f, 0.5f}, {0, 0}, {400, 400});
  k.low->add<UiImage>();
  k.lowChild = &UiWorld::element(s, "lowChild", *k.low, {0.5f, 0.5f}, {0, 0}, {100, 100});
  k.lowChild->add<UiImage>();
  k.lateSibling = &UiWorld::element(s, "lateSibling", a, {0.5f, 0.5f}, {150, 0}, {100, 100});
  k.lateSibling->add<UiImage>();
  k.high = &UiWorld::element(s, "high", b, {0, 0}, {0, 0}, {300, 300});
  k.high->add<UiImage>();
  return k;
}

// A band at the bottom or top of the screen: a scene's canvas lays out in what is left and scales to it, a
// canvas that ignores the insets still covers the whole screen, and a press in the band reaches only that one.
TEST(UiLayout, InsetsTakeABandFromEveryCanvasButOneThatIgnoresThem) {
  struct Case {
    // The order is bottom, then top: {100, 0} moves the area up to y 100 and leaves 500 rows,
    // while {0, 60} keeps y at 0 and leaves 540.
    UiInsets insets;
    float match;
    UiArea area;  // what the scene's canvas is given, in pixels
  } cases[] = {
      {{0, 0}, 0.5f, {0, 0, 800, 600}},
      {{100, 0}, 0.0f, {0, 100, 800, 500}},   // matching width: the same scale, moved up
      {{100, 0}, 1.0f, {0, 100, 800, 500}},   // matching height: smaller
      {{100, 0}, 0.5f, {0, 100, 800, 500}},
      {{0, 60}, 0.5f, {0, 0, 800, 540}},
      {{5000, 0}, 0.5f, {0, 599, 800, 1}},    // larger than the screen: one row is left
  };
  for (const Case& c : cases) {
    UiWorld u;
    u.build([&](Scene& s) {
      GameObject& scene = UiWorld::canvas(s, "Scene");
      scene.get<Canvas>()->matchWidthOrHeight = c.match;
      UiWorld::element(s, "Low", scene, {0, 0}, {0, 0}, {100, 50}).add<UiImage>();
      UiWorld::element(s, "High", scene, {1, 1}, {0, 0}, {100, 50}).add<UiImage>();
      GameObject& over = UiWorld::canvas(s, "Overlay", 10);
      over.get<Canvas>()->ignoresInsets = true;
      UiWorld::element(s, "Strip", over, {0, 0}, {0, 0}, {800, 40}).add<UiImage>();
    });
    u.ui.setInsets(c.insets);
    // The scale is taken from the area that is left, not from the whole screen. With 500 rows it
    // is 1 when matching the width, 500 / 600 = 0.833 when matching the height, and about 0.913
    // halfway.
    float ppu = u.find("Scene").get<Canvas>()->pixelsPerUnit({800, static_cast<int>(c.area.height)});
    std::string at = "insets " + std::to_string(c.insets.bottom) + "/" + std::to_string(c.insets.top) + " match " +
                     std::to_string(c.match);
    UiArea low = *u.ui.screenRect(u.find("Low"));
    EXPECT_FLOAT_EQ(low.x, 0.0f) << at;
    EXPECT_FLOAT_EQ(low.y, c.area.y) << at;
    EXPECT_FLOAT_EQ(low.width, 100 * ppu) << at;
    // An absolute tolerance is used because in the one-row case the height is only about 2.04 at a
    // y near 599, where neighbouring floats are some 0.00006 apart.
    EXPECT_NEAR(low.height, 50 * ppu, 1e-4f) << at;
    UiArea high = *u.ui.screenRect(u.find("High"));
    EXPECT_FLOAT_EQ(high.xMax(), 800.0f) << at;
    EXPECT_FLOAT_EQ(high.yMax(), c.area.yMax()) << at;
    // The canvas may gain units as it shrinks: at scale 0.833 the 800x500 area measures 960x600
    // units.
    glm::vec2 units = u.ui.canvasSize(*u.find("Scene").get<Canvas>());
    EXPECT_FLOAT_EQ(units.x, c.area.width / ppu) << at;
    EXPECT_FLOAT_EQ(units.y, c.area.height / ppu) << at;
    EXPECT_EQ(*u.ui.screenRect(u.find("Strip")), (UiArea{0, 0, 800, 40})) << at << ": the overlay ignores them";
    // The strip covers the bottom 40 rows and sorts above the scene, so it would take the presses
    // below whenever the area starts at y 0.
    u.find("Overlay").get<Canvas>()->setEnabled(false);
    GameObject* inBand = u.ui.raycast({1, c.area.y - 1});
    // With no bottom inset the point would be at y -1, off the screen, so those cases are let
    // through.
    EXPECT_TRUE(c.area.y < 1 || inBand == nullptr) << at << ": the band under the scene's canvas is empty";
    // Half a pixel above the edge still falls inside the area when only one row is left.
    EXPECT_EQ(u.ui.raycast({1, c.area.y + 0.5f}), &u.find("Low")) << at;
  }
}

TEST(UiHitTest, HigherSortOrderThenLaterElementsComeFirst) {
  UiWorld u;
  Stack k;
  u.build([&](Scene& s) { k = stackScene(s); });
  // This point is inside high and low at once; the points after it are chosen the same way, to
  // separate one pair of elements.
  EXPECT_EQ(u.ui.raycast({250, 150}), k.high) << "canvas B is above A";
  EXPECT_EQ(u.ui.raycast({400, 300}), k.lowChild) << "a child is above its parent";
  EXPECT_EQ(u.ui.raycast({540, 300}), k.lateSibling) << "a later sibling is above an earlier one";
  EXPECT_EQ(u.ui.raycast({300, 400}), k.low);
  EXPECT_EQ(u.ui.raycast({700, 550}), nullptr);

  k.high->get<UiImage>()->raycastTarget = false;
  EXPECT_EQ(u.ui.raycast({250, 150}), k.low) << "a graphic that takes no pointer lets it through";
  k.lateSibling->setActive(false);
  EXPECT_EQ(u.ui.raycast({540, 300}), k.low);
  // Disabling A takes low, its child and lateSibling out together, and (400, 300) is outside high.
  u.find("A").get<Canvas>()->setEnabled(false);
  EXPECT_EQ(u.ui.raycast({400, 300}), nullptr) << "a disabled canvas is not hit";
}

TEST(UiHitTest, EqualSortOrdersPutTheLaterCanvasOnTopAndWorldCanvasesAreNeverHit) {
  UiWorld u;
  GameObject *first, *second;
  u.build([&](Scene& s) {
    // Neither canvas is given a sort order, so only the order of creation separates them.
    first = &UiWorld::element(s, "first", UiWorld::canvas(s, "C1"), {0, 0}, {0, 0}, {100, 100});
    first->add<UiImage>();
    second = &UiWorld::element(s, "second", UiWorld::canvas(s, "C2"), {0, 0}, {0, 0}, {100, 100});
    second->add<UiImage>();
  });
  EXPECT_EQ(u.ui.raycast({50, 50}), second);
  u.find("C2").get<Canvas>()->renderMode = CanvasRenderMode::World;
  EXPECT_EQ(u.ui.raycast({50, 50}), first);
  // A world canvas has no place on the screen, so its elements have no screen rectangle either.
  EXPECT_FALSE(u.ui.screenRect(*second));
}

TEST(UiHitTest, TheInputHearsWhenAPressIsOverUi) {
  UiWorld u;
  u.build([](Scene& s) { stackScene(s); });
  // This point is beside all the images, so the press must not count as one on the UI.
  u.down({700, 550});
  EXPECT_FALSE(u.w.engine.input().pointerOverUi());
  u.up({700, 550});
  u.down({400, 300});
  EXPECT_TRUE(u.w.engine.input().pointerOverUi());
  // The pointer is dragged to the same empty point as before, so a flag that followed the pointer
  // instead of the press would turn false here.
  u.move({700, 550});
  EXPECT_TRUE(u.w.engine.input().pointerOverUi()) << "a press that began on UI stays with the UI";
  u.up({700, 550});
  u.w.step();
  EXPECT_FALSE(u.w.engine.input().pointerOverUi());
}

TEST(UiHitTest, AScrollViewClipsWhatItShowsAndWhatCanBeHit) {
  UiWorld u;
  GameObject* row = nullptr;
  u.build([&](Scene& s) {
    GameObject& root = UiWorld::canvas(s, "Canvas");
    GameObject& view = UiWorld::element(s, "View", root, {0, 0}, {100, 100}, {200, 100});
    view.add<UiScrollView>();
    // The row hangs from the view's top edge at y 200 and is 300 high, so it reaches down to y
    // -100, well past the view's bottom at 100. The point (150, 50) is therefore on the row but
    // outside the view.
    row = &UiWorld::element(s, "Row", view, {0, 1}, {0, 0}, {200, 300});
    row->get<UiRect>()->pivot = {0, 1};
    row->add<UiImage>();
  });
  EXPECT_EQ(u.ui.raycast({150, 150}), row);
  EXPECT_EQ(u.ui.raycast({150, 50}), nullptr) << "the part of the row below the view is cut away";
  UiDrawList dl = u.ui.drawList();
  const UiDrawItem* drawn = dl.find(*row, UiDrawKind::Image);
  ASSERT_NE(drawn, nullptr);
  // The item carries the view's rectangle as its clip, the same area that limits what can be hit.
  EXPECT_EQ(drawn->clip, (UiArea{100, 100, 200, 100}));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(UiNestedCanvas, LaysOutInsideItsParentHidesItsPartWhenDisabledAndMaySortApart) {
  UiWorld u;
  GameObject *popup = nullptr, *cover = nullptr;
  u.build([&](Scene& s) {
    GameObject& root = UiWorld::canvas(s, "Root", 0);
    // The page is centred on (500, 300), so the popup in its middle covers x 450..550 and y
    // 250..350.
    GameObject& page = UiWorld::element(s, "Page", root, {0.5f, 0.5f}, {100, 0}, {400, 400});
    page.add<Canvas>();
    popup = &UiWorld::element(s, "Popup", page, {0.5f, 0.5f}, {0, 0}, {100, 100});
    popup->add<UiImage>();
    // The cover fills the screen and is created after the page, so in the root's order it hides
    // the popup.
    cover = &UiWorld::element(s, "Cover", root, {0.5f, 0.5f}, {0, 0}, {800, 600});
    cover->add<UiImage>();
  });
  EXPECT_EQ(*u.ui.screenRect(*popup), (UiArea{450, 250, 100, 100})) << "placed inside the page";
  EXPECT_EQ(u.ui.raycast({500, 300}), cover) << "drawn in the root's order: the later cover is on top";
  Canvas& page = *u.find("Page").get<Canvas>();
  // Until this is set, the nested canvas is sorted with its root. From here on its own order, 1,
  // is compared with the root's 0.
  page.overrideSorting = true;
  page.sortOrder = 1;
  EXPECT_EQ(u.ui.raycast({500, 300}), popup) << "its own sort order lifts it over the root";
  // One batch is for the root with the cover, the other for the page, which now sorts on its own.
  EXPECT_EQ(u.ui.drawList().batches.size(), 2u);
  // Disabling the nested canvas hides just its own part: the popup can be neither hit nor drawn,
  // while the cover still takes the press.
  page.setEnabled(false);
  EXPECT_EQ(u.ui.raycast({500, 300}), cover);
  EXPECT_EQ(u.ui.drawList().find(*popup, UiDrawKind::Image), nullptr);
}

}  // namespace
}  // namespace qv::test
