// Input fields, dropdowns and sliders.
#include <gtest/gtest.h>

#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_slider.h"
#include "tests/engine/ui/ui_world.h"

namespace qv::test {
namespace {

// A nick-name field in the upper half of the screen and a button below it.
struct FieldScene {
  UiWorld u;
  UiInputField* field = nullptr;
  UiButton* enter = nullptr;
  std::vector<std::string> changes, ends;
  // The field is centred on (400, 400) and covers x 250..550 and y 375..425; the button is centred
  // on (400, 200). The tests tap these two points.
  FieldScene() {
    u.build([this](Scene& s) {
      GameObject& root = UiWorld::canvas(s, "Canvas");
      GameObject& o = UiWorld::element(s, "nick", root, {0.5f, 0.5f}, {0, 100}, {300, 50});
      o.add<UiImage>();
      field = &o.add<UiInputField>();
      field->placeholder = "Your name";
      enter = &UiWorld::button(s, "Enter", root, {0, -100}, {200, 60});
    });
    field->onValueChanged.add([this](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.add([this](const std::string& t) { ends.push_back(t); });
  }
};

TEST(UiInputField, AClickGivesItTheKeyboardAndTypingCountsCharactersNotBytes) {
  FieldScene f;
  // "Zoë" and "日本語" make six characters, so the last one is dropped at the limit of 5.
  f.field->setCharacterLimit(5);
  f.u.typeText("lost");
  EXPECT_EQ(f.field->text(), "") << "not focused yet";
  f.u.tap({400, 400});
  ASSERT_TRUE(f.field->focused());
  EXPECT_EQ(f.u.ui.focusedField(), f.field);
  f.u.typeText("Zoë");
  f.u.typeText("日本語");
  EXPECT_EQ(f.field->text(), "Zoë日本") << "5 characters (10 bytes)";
  f.u.press("backspace");
  EXPECT_EQ(f.field->text(), "Zoë日");
  f.u.press("backspace");
  f.u.press("backspace");
  EXPECT_EQ(f.field->text(), "Zo") << "the two-byte ë goes in one keypress";
  // There is one entry per typed string or keypress, not one per character: "Zoë" arrives whole.
  EXPECT_EQ(f.changes, (std::vector<std::string>{"Zoë", "Zoë日本", "Zoë日", "Zoë", "Zo"}));
  EXPECT_TRUE(f.ends.empty());
}

TEST(UiInputField, ReturnAPressElsewhereOrHidingItEndsTheEdit) {
  FieldScene f;
  f.u.tap({400, 400});
  f.u.typeText("Ana");
  f.u.press("return");
  EXPECT_FALSE(f.field->focused());
  EXPECT_EQ(f.ends, (std::vector<std::string>{"Ana"}));

  // This edit ends without a change to the text, yet it still counts as an ended edit in the total
  // of 3 below.
  f.u.tap({400, 400});
  f.u.tap({400, 200});  // the button
  EXPECT_FALSE(f.field->focused());
  f.u.typeText("x");
  EXPECT_EQ(f.field->text(), "Ana");

  f.u.tap({400, 400});
  // Hiding the field takes effect at once: focus and the end of the edit are checked without a
  // step in between.
  f.field->gameObject().setActive(false);
  EXPECT_FALSE(f.field->focused());
  EXPECT_EQ(f.ends.size(), 3u);
  EXPECT_EQ(f.u.ui.focusedField(), nullptr);
}

TEST(UiInputField, FocusingSelectsAllSoTypingReplacesAStoredName) {
  FieldScene f;
  // Sets the stored name without running the change handlers, as a game would when it fills in a
  // saved value.
  f.field->setTextWithoutNotify("Bob");
  f.u.tap({400, 400});
  f.u.typeText("Eve");
  EXPECT_EQ(f.field->text(), "Eve");
  // The caret stood after "Eve"; one step left puts it between "v" and "e", where the "!" goes in.
  f.u.press("left");
  f.u.typeText("!");
  EXPECT_EQ(f.field->text(), "Ev!e");
}

TEST(UiInputField, AutomationTypesTheWholeTextAndEndsTheEdit) {
  FieldScene f;
  f.field->setCharacterLimit(3);
  f.field->setTextWithoutNotify("old");
  // One call does the whole edit: it replaces "old", cuts the five characters of "ñandú" to the
  // limit of 3, reports the end and gives up the focus.
  ASSERT_TRUE(f.u.ui.type(f.field->gameObject(), "ñandú"));
  EXPECT_EQ(f.field->text(), "ñan");
  EXPECT_EQ(f.ends, (std::vector<std::string>{"ñan"}));
  EXPECT_FALSE(f.field->focused());
  EXPECT_EQ(f.u.ui.textOf(f.field->gameObject()), "ñan");
  EXPECT_EQ(f.u.ui.type(f.enter->gameObject(), "x").error, "'Enter' has no input field");
  // A refused call must leave the earlier text as it was.
  f.field->interactable = false;
  EXPECT_FALSE(f.u.ui.type(f.field->gameObject(), "x"));
  EXPECT_EQ(f.field->text(), "ñan");
}

TEST(UiInputField, DrawsThePlaceholderWhileEmptyAndACaretWhileFocused) {
  FieldScene f;
  UiDrawList before = f.u.ui.drawList();
  const UiDrawItem* hint = before.findText("Your name");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->italic, true);
  f.u.tap({400, 400});
  f.u.typeText("ab");
  UiDrawList dl = f.u.ui.drawList();
  EXPECT_EQ(dl.findText("Your name"), nullptr);
  const UiDrawItem* text = dl.findText("ab");
  const UiDrawItem* caret = dl.find(f.field->gameObject(), UiDrawKind::Caret);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(caret, nullptr);
  // Each character advances 14 * 0.55 = 7.7, so after "ab" the caret is 15.4 to the right of the
  // text's start.
  EXPECT_FLOAT_EQ(caret->rect.x, text->lines[0].topLeft.x + 2 * 14 * 0.55f) << "after two characters";
  // The field is 300 wide around x 400, so its left edge is at 250.
  EXPECT_EQ(text->lines[0].topLeft.x, 250 + 8) << "inside the padding";
}

// A dropdown of three languages above a button it overlaps when open.
struct DropScene {
  UiWorld u;
  UiDropdown* drop = nullptr;
  UiButton* below = nullptr;
  int buttonClicks = 0;
  std::vector<int> values;
  // The dropdown covers x 300..500 and y 280..320, the button x 250..550 and y 220..260. The open
  // list hangs from y 280 down to 160 and so lies over part of the button. Handlers are attached
  // after the options are added, so values holds only what the tests cause.
  DropScene() {
    u.build([this](Scene& s) {
      GameObject& root = UiWorld::canvas(s, "Canvas");
      below = &UiWorld::button(s, "Below", root, {0, -60}, {300, 40});
      GameObject& o = UiWorld::element(s, "Languages", root, {0.5f, 0.5f}, {0, 0}, {200, 40});
      o.add<UiImage>();
      drop = &o.add<UiDropdown>();
      drop->addOptions({"English", "Spanish", "Japanese"});
    });
    below->onClick.add([this] { ++buttonClicks; });
    drop->onValueChanged.add([this](int v) { values.push_back(v); });
  }
};

TEST(UiDropdown, AClickOpensTheListAndAClickOnAnOptionChoosesIt) {
  DropScene d;
  EXPECT_EQ(d.u.ui.textOf(d.drop->gameObject()), "English");
  d.u.tap({400, 300});
  ASSERT_TRUE(d.drop->expanded());
  ASSERT_TRUE(d.u.ui.openDropdown());
  // The list hangs below the dropdown: items at y 240..280, 200..240, 160..200.
  EXPECT_EQ(d.u.ui.openDropdown()->items[2], (UiArea{300, 160, 200, 40}));
  EXPECT_NE(d.u.ui.drawList().findText("Japanese"), nullptr);
  // y 230 is in the second item, which has index 1, and in the button's 220..260 as well.
  d.u.tap({400, 230});  // "Spanish", over the button below
  EXPECT_FALSE(d.drop->expanded());
  EXPECT_EQ(d.drop->value(), 1);
  EXPECT_EQ(d.values, (std::vector<int>{1}));
  EXPECT_EQ(d.u.ui.textOf(d.drop->gameObject()), "Spanish");
  EXPECT_EQ(d.buttonClicks, 0) << "the open list covers the button";
}

TEST(UiDropdown, APressOutsideTheOpenListClosesItAndGoesNoFurther) {
  DropScene d;
  d.u.tap({400, 300});
  d.u.tap({700, 500});
  EXPECT_FALSE(d.drop->expanded());
  d.drop->show();
  d.u.w.step();
  // x 520 is past the list's right edge at 500 but still within the button, which ends at 550. The
  // press is used up by closing the list.
  d.u.tap({520, 240});  // on the button, outside the list: closes the list only
  EXPECT_FALSE(d.drop->expanded());
  EXPECT_TRUE(d.values.empty());
  EXPECT_EQ(d.buttonClicks, 0);
}

TEST(UiDropdown, ValuesAreClampedAndNotifiedOnlyOnAChange) {
  DropScene d;
  // 7 is clamped to 2 and reported, 2 is no change, and -3 is clamped to 0 and reported, which
  // leaves {2, 0}.
  d.drop->setValue(7);
  d.drop->setValue(2);
  d.drop->setValue(-3);
  EXPECT_EQ(d.values, (std::vector<int>{2, 0}));
  d.drop->clearOptions();
  // With no options left there is no valid index, so the value is -1 and the caption is empty.
  EXPECT_EQ(d.drop->value(), -1);
  EXPECT_EQ(d.drop->captionText(), "");
  d.drop->show();
  EXPECT_FALSE(d.drop->expanded()) << "nothing to show";
}

// A 400x40 slider from 0 to 10 in the middle of the screen (x 200..600).
struct SliderScene {
  UiWorld u;
  UiSlider* slider = nullptr;
  std::vector<float> heard;
  SliderScene() {
    u.build([this](Scene& s) {
      GameObject& o = UiWorld::element(s, "Volume", UiWorld::canvas(s, "Canvas"), {0.5f, 0.5f}, {0, 0}, {400, 40});
      slider = &o.add<UiSlider>();
      slider->setRange(0, 10);
    });
    slider->onValueChanged.add([this](float v) { heard.push_back(v); });
  }
};

TEST(UiSlider, APressSetsTheValueAndADragFollowsThePointerAtOnce) {
  SliderScene s;
  s.u.down({300, 300});
  // 100 of 400 pixels from the left edge is a quarter of the range 0..10.
  EXPECT_FLOAT_EQ(s.slider->value(), 2.5f);
  s.u.move({303, 300});  // under the drag threshold: a slider follows anyway
  EXPECT_FLOAT_EQ(s.slider->value(), 2.575f);
  // y 10 is far below the slider; for a horizontal one only x counts once the drag has begun.
  s.u.move({900, 10});
  EXPECT_FLOAT_EQ(s.slider->value(), 10.0f) << "clamped at the end";
  s.u.up({900, 10});
  s.slider->setWholeNumbers(true);
  // (365 - 200) / 400 * 10 = 4.125 before rounding.
  s.u.tap({365, 300});
  EXPECT_FLOAT_EQ(s.slider->value(), 4.0f) << "4.125 rounds to 4";
  // The four are 2.5, 2.575, 10 and 4. Neither the release at the same end nor the switch to whole
  // numbers is reported, as 10 is whole already.
  EXPECT_EQ(s.heard.size(), 4u);
}

TEST(UiSlider, DirectionsAndRangesMapThePointer) {
  SliderScene s;
  UiArea a{0, 0, 100, 50};
  s.slider->direction = UiSliderDirection::RightToLeft;
  // valueAt maps a point within a given rectangle without setting the slider. 25 of 100 from the
  // left is 0.75 from the right, hence 7.5.
  EXPECT_FLOAT_EQ(s.slider->valueAt({25, 10}, a), 7.5f);
  s.slider->direction = UiSliderDirection::BottomToTop;
  // Now only y counts: 10 of 50 is 0.2 of the range.
  EXPECT_FLOAT_EQ(s.slider->valueAt({25, 10}, a), 2.0f);
  s.slider->setRange(10, 0);  // reversed ranges are allowed
  // The value runs from the first bound to the second: 10 + 0.2 * (0 - 10) = 8.
  EXPECT_FLOAT_EQ(s.slider->valueAt({25, 10}, a), 8.0f);
  s.slider->setValue(std::nanf(""));
  // In the reversed range the minimum is the first bound, 10, not the smaller number.
  EXPECT_FLOAT_EQ(s.slider->value(), 10.0f) << "not a number: the minimum";
  UiDrawList dl = s.u.ui.drawList();
  const UiDrawItem* track = dl.find(s.slider->gameObject(), UiDrawKind::Image);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->rect, (UiArea{200, 280, 400, 40}));
}

}  // namespace
}  // namespace qv::test
