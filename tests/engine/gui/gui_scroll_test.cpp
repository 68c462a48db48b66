// GUI scroll views: clamping, dragging the content and the thumb, and clicks inside them.
#include <gtest/gtest.h>

#include "tests/engine/gui/gui_world.h"

namespace qv::test {
namespace {

// A 200x100 view over 180x500 of content, with a button at the top of the content.
struct ScrollProbe {
  glm::vec2 pos{0, 0};
  GuiScrollOptions options;
  int clicks = 0;
  // At 180 wide the content fits the 185 pixels left beside the vertical bar, so nothing scrolls
  // sideways. 500 pixels in a 100-pixel view leave positions 0 to 400.
  GuiRect view{0, 0, 180, 500};
  void attach(GuiWorld& g) {
    // The draw runs in each pass of a frame and feeds the returned position back in. It captures
    // this probe by pointer, so the probe must stay in place while frames run.
    g.script->draw = [this](Gui& gui) {
      pos = gui.beginScrollView({100, 100, 200, 100}, pos, view, options);
      clicks += gui.button({10, 10, 100, 30}, "row");
      gui.label({0, 480, 100, 20}, "last");
      gui.endScrollView();
    };
  }
};

TEST(GuiScrollView, ClampsThePositionAndOffsetsAndClipsTheContent) {
  GuiWorld g;
  ScrollProbe s;
  s.pos = {50, 1000};
  s.attach(g);
  g.frame();
  EXPECT_EQ(s.pos, glm::vec2(0, 400)) << "content fits across; 500 - 100 down";
  const GuiDrawCommand* last = g.gui.drawList().findText("last");
  ASSERT_NE(last, nullptr);
  // View top 100 plus content y 480, less the scroll of 400, plus 2 of label padding: 182.
  EXPECT_FLOAT_EQ(last->rect.y, 100 + 480 - 400 + 2);
  EXPECT_EQ(last->clip, (GuiRect{100, 100, 185, 100})) << "the vertical bar takes 15 pixels";
  EXPECT_EQ(g.gui.drawList().findText("row"), nullptr) << "scrolled out of sight";
}

TEST(GuiScrollView, DraggingTheContentScrollsItAndCancelsTheButtonUnderThePress) {
  GuiWorld g;
  ScrollProbe s;
  s.attach(g);
  g.down({150, 120});  // on the button
  g.frame();
  g.move({150, 115});  // below the drag threshold: still a press
  g.frame();
  EXPECT_EQ(s.pos.y, 0);
  // The scroll is measured from the press at y 120, not from where the threshold was crossed, so y
  // 60 gives 60.
  g.move({150, 60});
  g.frame();
  EXPECT_FLOAT_EQ(s.pos.y, 60) << "content follows the pointer";
  g.move({150, -900});
  g.frame();
  EXPECT_FLOAT_EQ(s.pos.y, 400) << "and stops at the end";
  g.up({150, -900});
  g.frame();
  EXPECT_EQ(s.clicks, 0);

  // The first half left the view at 400 with the button out of sight, so the position goes back to
  // the top before the tap.
  s.pos = {0, 0};
  g.down({150, 120});
  g.frame();
  g.move({152, 118});
  g.frame();
  g.up({152, 118});
  g.frame();
  EXPECT_EQ(s.clicks, 1) << "a small wobble is still a tap";
}

TEST(GuiScrollView, ContentDragCanBeTurnedOffForViewsTheBehaviourScrollsItself) {
  GuiWorld g;
  ScrollProbe s;
  s.options.dragContent = false;
  s.attach(g);
  // This point is content (150, 80), clear of the button, so an unchanged position can't be put
  // down to a control taking the press.
  g.down({250, 180});
  g.frame();
  g.move({250, 120});
  g.frame();
  g.up({250, 120});
  g.frame();
  EXPECT_EQ(s.pos.y, 0);
}

TEST(GuiScrollView, TheThumbDragsAndAPressOnTheTrackJumps) {
  GuiWorld g;
  ScrollProbe s;
  s.attach(g);
  g.frame();
  // Track: x 285..300, y 100..200; thumb 100 * 100 / 500 = 20 long, travel 80 for 400 of scroll.
  g.down({292, 105});
  g.frame();
  g.move({292, 145});
  g.frame();
  EXPECT_FLOAT_EQ(s.pos.y, 200) << "40 of 80 travel is half of the scroll";
  g.up({292, 145});
  g.frame();
  // The thumb now covers y 140 to 160, so 199 is on bare track. Centring its 20 pixels there asks
  // for a travel of 89, which is clamped to 80, the full 400 of scroll.
  g.down({292, 199});
  g.frame();
  EXPECT_FLOAT_EQ(s.pos.y, 400) << "the thumb centres on a press on the track, clamped";
  g.up({292, 199});
  g.frame();
  EXPECT_EQ(s.clicks, 0);
}

TEST(GuiScrollView, NoBarsWhenTheContentFitsAndNestedViewsScrollTheInnerOne) {
  GuiWorld g;
  glm::vec2 outer{0, 0}, inner{0, 0};
  g.script->draw = [&](Gui& gui) {
    outer = gui.beginScrollView({0, 0, 400, 300}, outer, {0, 0, 380, 1000});
    inner = gui.beginScrollView({10, 10, 200, 100}, inner, {0, 0, 200, 100});
    gui.endScrollView();
    gui.endScrollView();
  };
  g.frame();
  EXPECT_EQ(g.gui.drawList().count(GuiDrawKind::Fill), 2u) << "only the outer view's track and thumb";
  g.down({50, 50});  // over the inner view, which cannot scroll
  g.frame();
  g.move({50, 0});
  g.frame();
  EXPECT_EQ(outer.y, 0) << "the innermost view under the press owns the drag";
  g.up({50, 0});
  g.frame();
  // Outside the inner view's 10 to 210 by 10 to 110, so the outer view takes this drag: 250 to 150
  // scrolls it by 100.
  g.down({300, 250});
  g.frame();
  g.move({300, 150});
  g.frame();
  EXPECT_FLOAT_EQ(outer.y, 100);
}

}  // namespace
}  // namespace qv::test
