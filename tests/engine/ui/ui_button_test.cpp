// Buttons and toggles: clicks from the pointer and from the automation, the pressed look, groups.
#include <gtest/gtest.h>

#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_toggle_group.h"
#include "tests/engine/ui/ui_world.h"

namespace qv::test {
namespace {

// A 200x100 button in the middle of an 800x600 screen, with a label child.
struct ButtonScene {
  UiWorld u;
  UiButton* button = nullptr;
  int clicks = 0;
  // The button is centred on (400, 300) and covers x 300..500 and y 250..350, the numbers behind
  // the pointer positions in the tests. The handlers capture this, so a ButtonScene must stay
  // where it was built.
  ButtonScene() {
    u.build([this](Scene& s) {
      GameObject& root = UiWorld::canvas(s, "Canvas");
      button = &UiWorld::button(s, "Play", root, {0, 0}, {200, 100});
      GameObject& label = s.create("Label", &button->gameObject());
      label.add<UiRect>().stretch();
      label.add<UiText>("Play");
    });
    // This has to follow build, whose callback sets button.
    button->onClick.add([this] { ++clicks; });
  }
};

TEST(UiButton, DownAndUpOnItClicksOnceEvenWhenThePressLandsOnItsLabel) {
  ButtonScene b;
  b.u.down({400, 300});  // the label's text takes the hit, the click goes to the button above it
  EXPECT_EQ(b.clicks, 0) << "nothing until release";
  EXPECT_EQ(b.button->state(), UiSelectState::Pressed);
  b.u.up({400, 300});
  EXPECT_EQ(b.clicks, 1);
  // Stepping on without new input must not fire the click again.
  b.u.w.step(3);
  EXPECT_EQ(b.clicks, 1);
}

TEST(UiButton, ReleaseOutsideCancelsAndComingBackBeforeReleaseStillClicks) {
  ButtonScene b;
  b.u.down({400, 300});
  // (700, 500) lies outside the button's 300..500 by 250..350.
  b.u.move({700, 500});
  EXPECT_EQ(b.button->state(), UiSelectState::Normal) << "pressed look only while the pointer is on it";
  b.u.up({700, 500});
  EXPECT_EQ(b.clicks, 0);
  b.u.down({400, 300});
  b.u.move({700, 500});
  // The release point only has to be on the button; it needn't be the point of the press.
  b.u.move({420, 310});
  b.u.up({420, 310});
  EXPECT_EQ(b.clicks, 1);
  b.u.down({700, 500});
  b.u.up({400, 300});
  EXPECT_EQ(b.clicks, 1) << "a press that began elsewhere is no click";
}

TEST(UiButton, PressedAndDisabledLooksTintTheButtonsImageInTheDrawList) {
  ButtonScene b;
  b.button->colours.pressed = {0.5f, 0.5f, 0.5f, 1};
  // A fresh draw list is taken on each call, because the colour depends on the button's state at
  // that moment. The lambda's return type is deduced as a plain value, so the colour is copied out
  // and doesn't refer into the list.
  auto imageColour = [&] { return b.u.ui.drawList().find(b.button->gameObject(), UiDrawKind::Image)->colour; };
  b.button->gameObject().get<UiImage>()->colour = {1, 0.5f, 1, 1};
  EXPECT_EQ(imageColour(), glm::vec4(1, 0.5f, 1, 1));
  b.u.down({400, 300});
  // The tint multiplies the image's own colour channel by channel: (1, 0.5, 1, 1) times (0.5, 0.5,
  // 0.5, 1) gives (0.5, 0.25, 0.5, 1).
  EXPECT_EQ(imageColour(), glm::vec4(0.5f, 0.25f, 0.5f, 1));
  b.u.up({400, 300});
  b.button->interactable = false;
  EXPECT_EQ(imageColour(), b.button->colours.disabled * glm::vec4(1, 0.5f, 1, 1));
}

TEST(UiButton, NotInteractableMeansNoClickFromPointerCodeOrAutomation) {
  ButtonScene b;
  b.button->interactable = false;
  // Three routes are tried in turn: the pointer, the button's own click() and the automation. The
  // last also has to name the reason for its refusal.
  b.u.tap({400, 300});
  EXPECT_FALSE(b.button->click());
  UiOutcome out = b.u.ui.click(b.button->gameObject());
  EXPECT_FALSE(out);
  EXPECT_EQ(out.error, "'Play' is not interactable");
  EXPECT_EQ(b.clicks, 0);
  // Nothing else changes before the next click, so its success shows that the flag alone caused
  // the refusals.
  b.button->interactable = true;
  EXPECT_TRUE(b.u.ui.click(b.button->gameObject()));
  EXPECT_EQ(b.clicks, 1);
}

TEST(UiButton, AutomationRefusesHiddenButtonsAndObjectsThatAreNotButtons) {
  ButtonScene b;
  // The canvas is disabled rather than the button, so the automation has to look at the ancestors
  // too.
  b.u.find("Canvas").get<Canvas>()->setEnabled(false);
  EXPECT_EQ(b.u.ui.click(b.button->gameObject()).error,
            "'Play' is not shown (inactive, disabled canvas or no canvas)");
  b.u.find("Canvas").get<Canvas>()->setEnabled(true);
  // Unlike a pointer press, an automated click on the label isn't passed up to the button above
  // it.
  EXPECT_EQ(b.u.ui.click(b.u.find("Label")).error, "'Label' has no button or toggle");
  EXPECT_EQ(b.u.ui.click("Nowhere").error, "no active object named 'Nowhere'");
  EXPECT_TRUE(b.u.ui.click("Play"));
  EXPECT_EQ(b.clicks, 1);
  b.clicks = 0;
  EXPECT_EQ(b.clicks, 0);
}

TEST(UiButton, HandlersGetTheButtonMayTakeNoArgumentsAndMayRemoveThemselves) {
  ButtonScene b;
  UiButton* seen = nullptr;
  // onceId is declared ahead of the handler because the handler reads it by reference when it
  // runs, by which time add has returned the id.
  int onceId = 0, once = 0;
  b.button->onClick.add([&](UiButton& which) { seen = &which; });
  onceId = b.button->onClick.add([&] {
    ++once;
    // The handler leaves the list while that list is being notified. The second click must skip it
    // and still reach the other two handlers, giving once = 1 and clicks = 2.
    b.button->onClick.remove(onceId);
  });
  b.button->click();
  b.button->click();
  EXPECT_EQ(seen, b.button);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(b.clicks, 2);
}

TEST(UiButton, AHandlerThatDestroysItsOwnButtonIsSafe) {
  ButtonScene b;
  // From the first tap on, b.button points to a destroyed object, so the rest of the test uses
  // only screen positions and a lookup by name.
  b.button->onClick.add([&](UiButton& self) { self.scene().destroyNow(self.gameObject()); });
  b.u.tap({400, 300});
  EXPECT_EQ(b.clicks, 1);
  EXPECT_EQ(b.u.w.engine.find("Play"), nullptr);
  b.u.tap({400, 300});
  EXPECT_EQ(b.clicks, 1);
}

// Three toggles in a row, the first two in a group; each has a check-mark child.
struct ToggleScene {
  UiWorld u;
  UiToggle *a = nullptr, *b = nullptr, *loose = nullptr;
  UiToggleGroup* group = nullptr;
  // Changes in the order the handlers ran, as the toggle's name plus " on" or " off". The group
  // test relies on that order.
  std::vector<std::string> heard;
  // The toggles are centred at x 200, 400 and 600 on y 300, and A starts on. Their handlers are
  // attached before they join the group, so any change that joining caused would appear in heard.
  ToggleScene() {
    u.build([this](Scene& s) {
      GameObject& root = UiWorld::canvas(s, "Canvas");
      group = &root.add<UiToggleGroup>();
      a = &make(s, root, "A", -200, true);
      b = &make(s, root, "B", 0, false);
      loose = &make(s, root, "Loose", 200, false);
      a->setGroup(group);
      b->setGroup(group);
    });
  }
  UiToggle& make(Scene& s, GameObject& root, const std::string& name, float x, bool on) {
    GameObject& o = UiWorld::element(s, name, root, {0.5f, 0.5f}, {x, 0}, {100, 100});
    o.add<UiImage>();
    GameObject& mark = UiWorld::element(s, "Checkmark", o, {0.5f, 0.5f}, {0, 0}, {50, 50});
    mark.add<UiImage>();
    UiToggle& t = o.add<UiToggle>(on);
    t.graphic.set(&mark);
    // The toggle was constructed before it had a graphic, so the mark must be brought in line with
    // the starting state here. The first check of ToggleScene's mark expects alpha 0 with no click
    // made.
    t.refreshGraphic();
    // name is captured by value, because the parameter refers to a string that is gone once the
    // scene is built.
    t.onValueChanged.add([this, name](bool v) { heard.push_back(name + (v ? " on" : " off")); });
    return t;
  }
  float markAlpha(UiToggle& t) { return t.graphic.component<UiImage>()->alpha(); }
};

TEST(UiToggle, ClickFlipsItAndItsCheckMarkShowsOnlyWhileOn) {
  ToggleScene t;
  EXPECT_EQ(t.markAlpha(*t.loose), 0.0f);
  t.u.tap({600, 300});
  EXPECT_TRUE(t.loose->isOn());
  EXPECT_EQ(t.markAlpha(*t.loose), 1.0f);
  EXPECT_NE(t.u.ui.drawList().find(*t.loose->graphic.get(), UiDrawKind::Image), nullptr);
  t.u.tap({600, 300});
  EXPECT_FALSE(t.loose->isOn());
  // At alpha 0 the mark is missing from the draw list altogether, not listed as a transparent
  // item.
  EXPECT_EQ(t.u.ui.drawList().find(*t.loose->graphic.get(), UiDrawKind::Image), nullptr) << "faded out";
  EXPECT_EQ(t.heard, (std::vector<std::string>{"Loose on", "Loose off"}));
}

TEST(UiToggle, AGroupKeepsExactlyOneOnUnlessSwitchingOffIsAllowed) {
  ToggleScene t;
  t.u.tap({400, 300});  // B
  EXPECT_TRUE(t.b->isOn());
  EXPECT_FALSE(t.a->isOn());
  EXPECT_EQ(t.heard, (std::vector<std::string>{"A off", "B on"})) << "the others go off before the handlers hear";
  t.u.tap({400, 300});
  EXPECT_TRUE(t.b->isOn()) << "the last one on stays on";
  // The tap that was just refused now works, and leaves the group with no toggle on.
  t.group->allowSwitchOff = true;
  t.u.tap({400, 300});
  EXPECT_FALSE(t.group->anyOn());
}

TEST(UiToggle, AutomationSetsTheValueAndTellsTheHandlersOnlyOnAChange) {
  ToggleScene t;
  // Both calls succeed, but the second changes nothing, so heard gets a single entry.
  EXPECT_TRUE(t.u.ui.setToggle(t.loose->gameObject(), true));
  EXPECT_TRUE(t.u.ui.setToggle(t.loose->gameObject(), true));
  EXPECT_TRUE(t.u.ui.click(t.a->gameObject())) << "clicking the group's last toggle on is allowed, and does nothing";
  EXPECT_TRUE(t.a->isOn());
  EXPECT_EQ(t.heard, (std::vector<std::string>{"Loose on"}));
  EXPECT_EQ(t.u.ui.setToggle(t.u.find("Canvas"), true).error, "'Canvas' has no toggle");
}

}  // namespace
}  // namespace qv::test
