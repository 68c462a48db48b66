// GUI passes, buttons, groups and the scale matrix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/gui/gui_world.h"

namespace qv::test {
namespace {

TEST(GuiPasses, EachFrameRunsLayoutThenOneInputPassPerEventThenPaint) {
  GuiWorld g;
  std::vector<GuiEventType> seen;
  g.script->draw = [&](Gui& gui) { seen.push_back(gui.event().type); };
  g.frame();
  EXPECT_EQ(seen, (std::vector<GuiEventType>{GuiEventType::Layout, GuiEventType::Repaint}));

  seen.clear();
  // Input is queued here and delivered by the next frame, in the order it was sent. The two
  // characters of "hé" take three bytes but give two KeyDown passes, and backspace adds the third.
  g.down({10, 10});
  g.w.platform.typeText("hé");
  g.w.platform.keyDown("backspace");
  g.frame();
  EXPECT_EQ(seen, (std::vector<GuiEventType>{GuiEventType::Layout, GuiEventType::MouseDown, GuiEventType::KeyDown,
                                             GuiEventType::KeyDown, GuiEventType::KeyDown, GuiEventType::Repaint}))
      << "one pass per typed character and per editing key";

  seen.clear();
  // The press from the previous step has not been released yet, which is why this movement arrives
  // as MouseDrag.
  g.move({30, 10});
  g.frame();
  g.up({30, 10});
  g.frame();
  EXPECT_EQ(seen, (std::vector<GuiEventType>{GuiEventType::Layout, GuiEventType::MouseDrag, GuiEventType::Repaint,
                                             GuiEventType::Layout, GuiEventType::MouseUp, GuiEventType::Repaint}));
}

TEST(GuiPasses, OnlyThePaintPassRecordsAndEachFrameStartsAFreshList) {
  GuiWorld g;
  int calls = 0;
  g.script->draw = [&](Gui& gui) {
    ++calls;
    gui.label({0, 0, 100, 20}, "hello");
    gui.box({0, 30, 100, 20}, "box");
  };
  g.down({5, 5});
  g.frame();
  // Layout, the mouse press and the paint each call the draw, so the label and box are issued
  // three times, yet the list below holds just one text command for each.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(g.gui.drawList().count(GuiDrawKind::Text), 2u);
  g.frame();
  EXPECT_EQ(g.gui.drawList().count(GuiDrawKind::Text), 2u) << "not accumulated across frames";
  // With no draw function nothing is recorded, so an empty list shows that the frame drops the old
  // commands even when no new ones replace them.
  g.script->draw = nullptr;
  g.frame();
  EXPECT_TRUE(g.gui.drawList().commands.empty());
}

// A button that records the passes in which it returned true.
struct ButtonProbe {
  GuiRect rect{100, 100, 80, 30};
  int trues = 0;
  bool enabled = true;
  void attach(GuiWorld& g) {
    g.script->draw = [this](Gui& gui) {
      gui.setEnabled(enabled);
      // The button marks the event as used before it returns true, so code after it in the same
      // pass already sees Used and not the mouse release.
      if (gui.button(rect, "OK")) {
        EXPECT_EQ(gui.event().type, GuiEventType::Used) << "the release is used by the button";
        ++trues;
      }
    };
  }
};

TEST(GuiButton, TrueExactlyOnceInTheReleasePassOfAPressOnIt) {
  GuiWorld g;
  ButtonProbe b;
  b.attach(g);
  g.down({120, 110});
  g.frame();
  g.move({125, 112});
  g.frame();
  EXPECT_EQ(b.trues, 0) << "press and drag do not click";
  g.up({125, 112});
  g.frame();
  EXPECT_EQ(b.trues, 1);
  // Two frames without input: a click that stayed set after its release pass would raise the count
  // here.
  g.frame();
  g.frame();
  EXPECT_EQ(b.trues, 1);
}

TEST(GuiButton, NoClickWhenReleasedOutsidePressedOutsideOrDisabled) {
  struct Case {
    const char* name;
    glm::vec2 downAt, upAt;
    bool enabled;
  } cases[] = {
      {"released outside", {120, 110}, {300, 300}, true},
      {"pressed outside, released on it", {300, 300}, {120, 110}, true},
      {"disabled", {120, 110}, {120, 110}, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own world, so a press held or a control owned in one case can't affect
    // the next.
    GuiWorld g;
    ButtonProbe b;
    b.enabled = c.enabled;
    b.attach(g);
    g.down(c.downAt);
    g.frame();
    g.up(c.upAt);
    g.frame();
    EXPECT_EQ(b.trues, 0) << c.name;
  }
}

TEST(GuiButton, PressAndReleaseInOneFrameIsOneClick) {
  GuiWorld g;
  ButtonProbe b;
  b.attach(g);
  // Both events reach the same frame, as a MouseDown pass followed by a MouseUp pass. The button
  // has to remember the press from one pass to the next, not just from frame to frame.
  g.down({120, 110});
  g.up({120, 110});
  g.frame();
  EXPECT_EQ(b.trues, 1);
}

TEST(GuiButton, HeldButtonPaintsItsActiveLookOnlyWhileThePointerIsOnIt) {
  GuiWorld g;
  GuiStyle style = g.gui.defaultSkin().button;
  style.normal.backgroundColor = {0, 0, 1, 1};
  // Without a hover look, blue can come only from the normal state and red only from the active
  // one, so the colour tells which state was painted.
  style.hover.reset();
  style.active = GuiStyleState{glm::vec4(1), "", {1, 0, 0, 1}};
  g.script->draw = [&](Gui& gui) { gui.button({100, 100, 80, 30}, "OK", style); };
  // The button's background is the first command recorded, ahead of its caption. The list is read
  // anew at each call because every frame rebuilds it.
  auto background = [&] { return g.gui.drawList().commands.at(0).colour; };
  g.frame();
  EXPECT_EQ(background(), glm::vec4(0, 0, 1, 1));
  g.down({120, 110});
  g.frame();
  EXPECT_EQ(background(), glm::vec4(1, 0, 0, 1));
  g.move({400, 400});
  g.frame();
  EXPECT_EQ(background(), glm::vec4(0, 0, 1, 1)) << "dragged off: normal look";
}

TEST(GuiButton, TwoBehavioursDoNotShareAClick) {
  GuiWorld g;
  GuiScript* second = &g.w.engine.scene()->create("second").add<GuiScript>();
  int first = 0, other = 0;
  // Both buttons cover the same rectangle, so the click at (10, 10) hits either one. The sum below
  // catches a double click, and the separate check on the first shows which behaviour got it.
  g.script->draw = [&](Gui& gui) { first += gui.button({0, 0, 50, 50}, "a"); };
  second->draw = [&](Gui& gui) { other += gui.button({0, 0, 50, 50}, "b"); };
  g.frame();  // the new behaviour starts
  g.down({10, 10});
  g.frame();
  g.up({10, 10});
  g.frame();
  EXPECT_EQ(first + other, 1) << "the first control to take the press owns it";
  EXPECT_EQ(first, 1);
}

TEST(GuiGroup, OffsetsAndClipsWhatIsInsideItAndNests) {
  GuiWorld g;
  bool clicked = false;
  g.script->draw = [&](Gui& gui) {
    gui.beginGroup({100, 50, 200, 100});
    // Relative to the outer group, so its origin on screen is (110, 70). The 100-wide label inside
    // it is cut to this group's 50 by 40.
    gui.beginGroup({10, 20, 50, 40});
    gui.label({5, 5, 100, 20}, "inner");
    gui.endGroup();
    gui.label({0, 90, 50, 30}, "edge");
    // On screen the button spans (250, 130) to (350, 230), but the group ends at (300, 150). The
    // result is gathered with |= because the button returns true in the release pass alone, and a
    // plain assignment would lose that in the paint pass that follows.
    clicked |= gui.button({150, 80, 100, 100}, "half");  // only its top-left part shows
    gui.endGroup();
    gui.label({0, 0, 10, 10}, "outside");
  };
  g.frame();
  const GuiDrawList& dl = g.gui.drawList();
  const GuiDrawCommand* inner = dl.findText("inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->rect.position(), glm::vec2(100 + 10 + 5 + 2, 50 + 20 + 5 + 2)) << "label padding is 2";
  EXPECT_EQ(inner->clip, (GuiRect{110, 70, 50, 40}));
  EXPECT_EQ(dl.findText("edge")->clip, (GuiRect{100, 50, 200, 100}));
  // Once both groups are closed the clip is the whole 1280 by 720 screen again.
  EXPECT_EQ(dl.findText("outside")->clip, (GuiRect{0, 0, 1280, 720}));

  g.down({320, 145});  // inside the button's rectangle but outside the group's clip
  g.frame();
  g.up({320, 145});
  g.frame();
  EXPECT_FALSE(clicked) << "the clipped-away part of a control takes no input";
  g.down({260, 140});
  g.frame();
  g.up({260, 140});
  g.frame();
  EXPECT_TRUE(clicked);
}

TEST(GuiGroup, AnUnclosedGroupIsLoggedAndDoesNotLeakIntoTheNextBehaviour) {
  GuiWorld g;
  GuiScript* second = &g.w.engine.scene()->create("second").add<GuiScript>();
  g.script->draw = [](Gui& gui) { gui.beginGroup({100, 100, 10, 10}); };
  second->draw = [](Gui& gui) {
    gui.label({0, 0, 50, 20}, "free");
    gui.endGroup();  // unmatched: logged, ignored
  };
  g.frame();
  g.frame();
  const GuiDrawCommand* free = g.gui.drawList().findText("free");
  ASSERT_NE(free, nullptr);
  // Only the label's padding of 2 remains. Had the first behaviour's group leaked, the text would
  // sit at (102, 102) and be clipped to 10 by 10.
  EXPECT_EQ(free->rect.position(), glm::vec2(2, 2));
  EXPECT_TRUE(g.w.engine.log().contains("onGui of 'hud' left a group or scroll view open"));
  EXPECT_TRUE(g.w.engine.log().contains("endGroup without a matching beginGroup"));
}

TEST(GuiMatrix, ScalesDrawingFontsAndHitTesting) {
  GuiWorld g;
  int clicks = 0;
  // This style adds no padding, so the recorded rectangle is exactly the label's own, doubled.
  GuiStyle plain = GuiStyle::none();
  plain.fontSize = 10;
  g.script->draw = [&](Gui& gui) {
    gui.setMatrix(GuiMatrix::scaled(2.0f));
    gui.label({10, 10, 100, 20}, "big", plain);
    clicks += gui.button({100, 100, 50, 20}, "b");
  };
  g.frame();
  const GuiDrawCommand* big = g.gui.drawList().findText("big");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->rect, (GuiRect{20, 20, 200, 40}));
  EXPECT_FLOAT_EQ(big->fontSize, 20.0f);
  // Scale 2 times three characters at 5.5 each for font size 10: 33 pixels.
  EXPECT_FLOAT_EQ(big->lines.at(0).width, 2 * 3 * 5.5f);
  g.down({120, 110});  // inside the unscaled rectangle, outside the scaled one
  g.up({120, 110});
  g.frame();
  EXPECT_EQ(clicks, 0);
  // The scaled button covers (200, 200) to (300, 240), so this press and release land on it.
  g.down({250, 210});
  g.up({250, 210});
  g.frame();
  EXPECT_EQ(clicks, 1);
}

TEST(GuiState, SkinColourAndMatrixAreResetForEveryBehaviourCall) {
  GuiWorld g;
  GuiSkin mine;
  mine.label.fontSize = 33;
  int fontSeen = 0;
  g.script->draw = [&](Gui& gui) {
    // Read before the skin is replaced. The frame's last call is the paint pass, after the layout
    // pass has already set 33, so a 0 here shows the reset happens between passes and not just
    // between frames.
    fontSeen = gui.skin().label.fontSize;
    gui.setSkin(mine);
    gui.setColor({1, 0, 0, 1});
    gui.label({0, 0, 100, 50}, "x");
  };
  g.frame();
  EXPECT_EQ(fontSeen, 0) << "each call starts on the default skin";
  const GuiDrawCommand* x = g.gui.drawList().findText("x");
  EXPECT_FLOAT_EQ(x->fontSize, 33.0f);
  EXPECT_EQ(x->colour, glm::vec4(1, 0, 0, 1));
}

TEST(GuiDraw, TexturesTakeTheTintAndEmptyNamesDrawNothing) {
  GuiWorld g;
  g.script->draw = [](Gui& gui) {
    gui.setColor({1, 1, 1, 0.5f});
    gui.drawTexture({10, 20, 30, 40}, "cabecera");
    // An empty name records no command, which leaves two: the first texture and the group's image.
    gui.drawTexture({10, 20, 30, 40}, "");
    gui.beginGroup({0, 100, 50, 50}, GuiContent::texture("fondo"));
    gui.endGroup();
  };
  g.frame();
  const auto& cmds = g.gui.drawList().commands;
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].texture, "cabecera");
  EXPECT_EQ(cmds[0].rect, (GuiRect{10, 20, 30, 40}));
  EXPECT_EQ(cmds[0].colour.a, 0.5f);
  EXPECT_EQ(cmds[1].texture, "fondo");
  EXPECT_EQ(cmds[1].rect, (GuiRect{0, 100, 50, 50})) << "a group's image fills it";
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(GuiSkin, StandardStylesAreFoundByNameAndCustomOnesCanBeAdded) {
  GuiSkin skin;
  // The lookup returns the address of the skin's own member, not a copy, so a change made through
  // the pointer shows up in skin.label.
  ASSERT_EQ(skin.find("label"), &skin.label);
  skin.find("label")->fontSize = 13;  // what the chat does to its skin on every pass
  EXPECT_EQ(skin.label.fontSize, 13);
  EXPECT_EQ(skin.find("score"), nullptr);
  GuiStyle score("score");
  score.bold = true;
  skin.add(score);
  ASSERT_NE(skin.find("score"), nullptr);
  EXPECT_TRUE(skin.find("score")->bold);
  GuiStyle box("box");
  box.fontSize = 20;
  skin.add(box);
  EXPECT_EQ(skin.box.fontSize, 20) << "adding a standard name replaces the standard style";
  GuiSkin copy = skin;
  // Guards against a lookup that keeps pointers to members: copied as they are, those would still
  // lead to the first skin's styles, and edits to the copy would change the original.
  EXPECT_EQ(copy.find("label"), &copy.label) << "a copy finds its own styles";
}

}  // namespace
}  // namespace qv::test
