// The retained UI's draw list and the text it reports.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_world.h"

namespace qv::test {
namespace {

// Checks what the UI reports for drawing: a list of batches ordered by canvas sort order, whose
// items carry a rectangle, a texture or lines of text already wrapped and placed. A test builds
// its scene in a callback, takes a draw list and looks items up by their text. The expected
// numbers follow from anchors, pivots and the canvas scale, with y pointing up. The last test
// takes no draw list and asks which text the UI reports for an object.
TEST(UiDrawList, BatchesFollowSortOrderAndCarryLaidOutText) {
  UiWorld u;
  u.build([](Scene& s) {
    GameObject& top = UiWorld::canvas(s, "Top", 10);
    GameObject& bottom = UiWorld::canvas(s, "Bottom", -1);
    GameObject& label = UiWorld::element(s, "Coins", top, {0, 1}, {10, -10}, {100, 60});
    // With the pivot in the top-left corner, the offset (10, -10) places that corner at (10, 590)
    // on a 600-high screen. A height of 60 then puts the bottom edge at 530.
    label.get<UiRect>()->pivot = {0, 1};
    UiText& t = label.add<UiText>("1200 coins", 20);  // 11 per character, 24 per line
    t.colour = {1, 1, 0, 1};
    UiWorld::element(s, "Back", bottom, {0.5f, 0.5f}, {0, 0}, {800, 600}).add<UiImage>("fondo");
  });
  UiDrawList dl = u.ui.drawList();
  ASSERT_EQ(dl.batches.size(), 2u);
  EXPECT_EQ(dl.batches[0].sortOrder, -1);
  EXPECT_EQ(dl.batches[0].items.at(0).texture, "fondo");
  const UiDrawItem* coins = dl.findText("1200 coins");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->rect, (UiArea{10, 530, 100, 60}));
  ASSERT_EQ(coins->lines.size(), 2u) << "110 wide in 100: wraps";
  EXPECT_EQ(coins->lines[0].text, "1200");
  EXPECT_EQ(coins->lines[0].topLeft, glm::vec2(10, 590));
  // One line height below the first: 590 - 24 = 566.
  EXPECT_EQ(coins->lines[1].topLeft, glm::vec2(10, 566));
  EXPECT_FLOAT_EQ(coins->fontSize, 20);
}

TEST(UiDrawList, HiddenThingsAreLeftOutAndFontsScaleWithTheCanvas) {
  // Twice the 800x600 reference in both directions, so the canvas scale is 2 and a font size of 10
  // is reported as 20.
  UiWorld u({1600, 1200});
  u.build([](Scene& s) {
    GameObject& c = UiWorld::canvas(s, "C");
    UiWorld::element(s, "Big", c, {0.5f, 0.5f}, {0, 0}, {200, 50}).add<UiText>("big", 10);
    UiWorld::element(s, "Gone", c, {0.5f, 0.5f}, {0, 0}, {10, 10}).setActive(false);
    UiWorld::element(s, "Clear", c, {0.5f, 0.5f}, {0, 0}, {10, 10}).add<UiImage>().colour.a = 0;
    GameObject& off = UiWorld::canvas(s, "Off");
    off.get<Canvas>()->setEnabled(false);
    UiWorld::element(s, "Hidden", off, {0.5f, 0.5f}, {0, 0}, {10, 10}).add<UiText>("hidden");
  });
  UiDrawList dl = u.ui.drawList();
  // Only "big" remains: the fully transparent image and the text on the disabled canvas produce no
  // items.
  EXPECT_EQ(dl.size(), 1u);
  EXPECT_FLOAT_EQ(dl.findText("big")->fontSize, 20);
}

TEST(UiDrawList, AWorldCanvasDrawsInItsOwnUnitsWithItsWorldMatrix) {
  UiWorld u;
  u.build([](Scene& s) {
    GameObject& c = s.create("FoodLabel");
    c.transform().setPosition({1, 2, 3});
    c.add<Canvas>().renderMode = CanvasRenderMode::World;
    c.add<UiRect>().sizeDelta = {2, 1};
    GameObject& t = s.create("Info", &c);
    t.add<UiRect>().stretch();
    t.add<UiText>("3", 1);
  });
  UiDrawList dl = u.ui.drawList();
  ASSERT_EQ(dl.batches.size(), 1u);
  EXPECT_TRUE(dl.batches[0].world);
  // The canvas's position appears only here, in the fourth column of the matrix. The item's
  // rectangle stays in canvas units around the origin, so a 2x1 canvas spans -1..1 by -0.5..0.5.
  EXPECT_EQ(dl.batches[0].worldMatrix[3], glm::vec4(1, 2, 3, 1));
  EXPECT_EQ(dl.findText("3")->rect, (UiArea{-1, -0.5f, 2, 1}));
}

TEST(UiText, TextOfPrefersTheElementThenItsFirstActiveTextChild) {
  UiWorld u;
  u.build([](Scene& s) {
    GameObject& c = UiWorld::canvas(s, "C");
    GameObject& b = UiWorld::element(s, "BtnCompra", c, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // The inactive child is created first, so a search that ignored the active state would return
    // "hidden" instead of "Buy".
    GameObject& hidden = s.create("Old", &b);
    hidden.add<UiText>("hidden");
    hidden.setActive(false);
    s.create("Caption", &b).add<UiText>("Buy");
    s.create("Own", &c).add<UiText>("own");
  });
  EXPECT_EQ(u.ui.textOf(u.find("BtnCompra")), "Buy");
  EXPECT_EQ(u.ui.textOf(u.find("Own")), "own");
  EXPECT_EQ(u.ui.textOf(u.find("C")), "Buy") << "depth first: the button's caption comes first";
  EXPECT_FALSE(u.ui.textOf(u.w.engine.scene()->create("Bare")));
}

}  // namespace
}  // namespace qv::test
