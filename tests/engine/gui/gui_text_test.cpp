// Text: UTF-8 stepping, line breaking, measured heights and sizes, editing, and GUI text areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/text_editor.h"
#include "engine/gui/text_layout.h"
#include "engine/gui/utf8.h"
#include "tests/engine/gui/gui_world.h"

namespace qv::test {
namespace {
using namespace std::string_literals;

TEST(Utf8, CountsCutsAndRepairsByCharacters) {
  const std::string text = "añ日😀b";  // 1, 2, 3, 4 and 1 bytes
  EXPECT_EQ(utf8::length(text), 5u);
  EXPECT_EQ(utf8::prefix(text, 3), "añ日");
  EXPECT_EQ(utf8::substr(text, 3, 1), "😀");
  EXPECT_EQ(utf8::prefix(text, 99), text);
  // The replacement is U+FFFD, bytes EF BF BD, so repaired text can be longer than its input: the
  // three surrogate bytes below become nine. Code that limits by bytes must measure after the
  // repair.
  struct Bad {
    std::string in, out;
  } bad[] = {
      {"a\xC3", "a\xEF\xBF\xBD"},              // cut in the middle of a character
      {"\xE6\x97", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // two stray bytes: one replacement each
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // overlong slash
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a UTF-16 surrogate
      {"ok\xEF\xBF\xBD", "ok\xEF\xBF\xBD"},     // a real replacement character stays
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(utf8::sanitize(b.in), b.out) << b.in;
    EXPECT_TRUE(utf8::isValid(b.out));
  }
  EXPECT_FALSE(utf8::isValid("a\xC3"));
}

TEST(TextLayout, BreaksAtSpacesWordsAndNewlines) {
  MonospaceMeasurer m;
  TextFont f{10, false};  // 5.5 per character
  // A line exactly as wide as the limit still fits: four characters at 5.5 are the full 22. A
  // carriage return with its newline counts as one break, so the newline after it yields an empty
  // line.
  struct Case {
    std::string text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaa bbb ccc", 40, {"aaa bbb", "ccc"}},         // 7 chars = 38.5 fit
      {"aaa bbb ccc", 0, {"aaa bbb ccc"}},             // no wrapping
      {"aaaaaaaaaa", 22, {"aaaa", "aaaa", "aa"}},      // a long word breaks between characters
      {"ab\ncd", 100, {"ab", "cd"}},
      {"ab\r\n\ncd", 100, {"ab", "", "cd"}},
      {"", 100, {""}},
      {"aaa   ", 20, {"aaa"}},                         // trailing spaces that overflow are dropped
      {"  aa", 100, {"  aa"}},                         // leading spaces are kept
      {"日本語の文", 20, {"日本", "語の", "文"}},      // full width: 10 each
  };
  for (const Case& c : cases) {
    auto lines = TextLayout::lines(m, c.text, f, c.width);
    std::vector<std::string> got;
    for (auto& l : lines) {
      got.push_back(l.text);
      // Width 0 means no wrapping, so there is no limit to check. A single character can't be
      // broken further and is exempt, since it has to go on some line even if it is too wide.
      if (c.width > 0 && utf8::length(l.text) > 1) {
        EXPECT_LE(l.width, c.width) << c.text;
      }
    }
    EXPECT_EQ(got, c.lines) << "'" << c.text << "' at " << c.width;
  }
}

TEST(GuiMeasure, CalcHeightFollowsWrappingFontAndPadding) {
  GuiWorld g;
  GuiStyle s("label");
  s.fontSize = 10;  // 5.5 per character, 12 per line
  s.wordWrap = true;
  // "aaa bbb" is 38.5 wide and fits in 40, so "ccc" goes to a second line: 2 * 12. At 100 the
  // whole 60.5 fits on one.
  EXPECT_FLOAT_EQ(g.gui.calcHeight(s, "aaa bbb ccc", 40), 24);
  EXPECT_FLOAT_EQ(g.gui.calcHeight(s, "aaa bbb ccc", 100), 12);
  // Left and right come first, then top and bottom. The sides take 10 from the width of 50,
  // leaving 40 to wrap in, and the other two add 6 to the height.
  s.padding = {5, 5, 3, 3};
  EXPECT_FLOAT_EQ(g.gui.calcHeight(s, "aaa bbb ccc", 50), 24 + 6) << "padding narrows the wrap width";
  s.bold = true;  // 6 per character: "aaa bbb" is 42, over 40
  // No two words share a line any more, so there are three lines: 3 * 12 plus the padding.
  EXPECT_FLOAT_EQ(g.gui.calcHeight(s, "aaa bbb ccc", 50), 36 + 6);
  s.wordWrap = false;
  EXPECT_FLOAT_EQ(g.gui.calcHeight(s, "aaa bbb ccc", 10), 12 + 6) << "without wrapping, one line";
  s.fontSize = 0;
  // A font size of 0 stands for the default size; a line is 1.2 times the font size high.
  EXPECT_FLOAT_EQ(g.gui.calcHeight(s, "x", 10), GuiStyle::kDefaultFontSize * 1.2f + 6);
}

TEST(GuiMeasure, CalcSizeMeasuresTheWidestUnwrappedLine) {
  GuiWorld g;
  GuiStyle s("label");
  s.fontSize = 20;
  s.wordWrap = true;  // ignored: a size is measured on one line per paragraph
  s.padding = {1, 2, 3, 4};
  glm::vec2 size = g.gui.calcSize(s, "ab\nabcd");
  // The wider line has four characters at 11 each, plus 1 and 2 of side padding: 47. The height is
  // two lines of 24 plus 3 and 4: 55.
  EXPECT_FLOAT_EQ(size.x, 4 * 11 + 3);
  EXPECT_FLOAT_EQ(size.y, 2 * 24 + 7);
  // A fixed height replaces the measured one, padding included: the result is 50, not 57.
  s.fixedHeight = 50;
  EXPECT_FLOAT_EQ(g.gui.calcSize(s, "ab").y, 50);
}

TEST(GuiMeasure, PaintedLinesMatchTheMeasuredHeightAndAlignment) {
  GuiWorld g;
  GuiStyle s = GuiStyle::none();
  s.fontSize = 10;
  s.wordWrap = true;
  s.alignment = TextAnchor::LowerRight;
  g.script->draw = [&](Gui& gui) { gui.label({0, 0, 40, 100}, "aaa bbb ccc", s); };
  g.frame();
  const GuiDrawCommand* t = g.gui.drawList().findText("aaa bbb ccc");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->lines.size(), 2u);
  EXPECT_EQ(t->lines[1].text, "ccc");
  EXPECT_FLOAT_EQ(t->lines[1].position.y + 12, 100) << "last line sits on the bottom";
  EXPECT_FLOAT_EQ(t->lines[1].position.x, 40 - 16.5f) << "right aligned";
  // The first line starts at 100 - 24 = 76, which ties painting to measuring: if the two wrapped
  // differently, the text would not fill exactly the height that was measured.
  EXPECT_FLOAT_EQ(t->lines[0].position.y, 100 - g.gui.calcHeight(s, "aaa bbb ccc", 40));
}

TEST(TextEditor, TypingRespectsALimitInCharactersAndBackspaceRemovesOneCharacter) {
  TextEditor e;
  e.setLimit(4);
  EXPECT_TRUE(e.type("añ"));
  // Two places are left of the four, so the first two characters go in and "xyz" is dropped. The
  // call still returns true because the text changed; it returns false once nothing fits.
  EXPECT_TRUE(e.type("日😀xyz"));
  EXPECT_EQ(e.text(), "añ日😀") << "4 characters, 10 bytes";
  EXPECT_FALSE(e.type("q")) << "full";
  EXPECT_TRUE(e.backspace());
  EXPECT_EQ(e.text(), "añ日");
  // The caret counts characters, not bytes: 3 here, where the text has six bytes.
  EXPECT_EQ(e.caret(), 3u);
  // Two steps left put the caret at 1, just after the "a". Backspace then removes the "a" and
  // leaves the caret at 0, so delete takes the "ñ" that follows it.
  e.key("left");
  e.key("left");
  EXPECT_TRUE(e.backspace());
  EXPECT_EQ(e.text(), "ñ日");
  EXPECT_TRUE(e.key("delete") == TextEditor::Result::Changed);
  EXPECT_EQ(e.text(), "日");
  e.key("home");
  EXPECT_FALSE(e.backspace()) << "nothing before the caret";
  EXPECT_TRUE(e.type("\x01\t"s + "a\xC3")) << "control characters are dropped, broken bytes repaired";
  EXPECT_EQ(e.text(), "a\xEF\xBF\xBD日");
}

TEST(TextEditor, SelectAllIsReplacedByTypingAndReturnDependsOnLines) {
  TextEditor e;
  e.setText("old name");
  e.selectAll();
  e.type("N");
  EXPECT_EQ(e.text(), "N");
  e.selectAll();
  e.backspace();
  EXPECT_EQ(e.text(), "");
  EXPECT_EQ(e.key("return"), TextEditor::Result::Submit);
  e.setMultiline(true);
  EXPECT_EQ(e.key("return"), TextEditor::Result::Changed);
  // The carriage return is stored as a newline, so with the one from the return key the text has
  // four characters.
  e.type("a\rb");
  EXPECT_EQ(e.text(), "\na\nb");
  // Cutting four characters to two also has to pull the caret back from 4 to 2, or it would point
  // past the end of the text.
  e.setLimit(2);
  EXPECT_EQ(e.text(), "\na") << "a new limit cuts the text";
  EXPECT_EQ(e.caret(), 2u);
}

// A text area bound to a string the way a chat input box is.
struct AreaProbe {
  std::string text;
  int maxLength = 5;
  GuiRect rect{10, 10, 200, 60};
  void attach(GuiWorld& g) {
    // The caller owns the string: each pass hands it in and stores what comes back, so edits made
    // in a key pass are already there for the paint pass of the same frame.
    g.script->draw = [this](Gui& gui) { text = gui.textArea(rect, text, maxLength); };
  }
};

TEST(GuiTextArea, TakesFocusOnPressAndTypesUpToItsLimit) {
  GuiWorld g;
  AreaProbe a;
  a.attach(g);
  // Typing that arrives without focus is discarded, not kept: none of it appears once the area
  // gains focus below.
  g.w.platform.typeText("ignored");
  g.frame();
  EXPECT_EQ(a.text, "") << "no focus, no typing";
  g.down({20, 20});
  g.up({20, 20});
  g.frame();
  EXPECT_TRUE(g.gui.hasKeyboardFocus());
  g.w.platform.typeText("ñandú!");
  g.frame();
  EXPECT_EQ(a.text, "ñandú") << "5 characters";
  g.w.platform.keyDown("backspace");
  g.frame();
  g.w.platform.keyUp("backspace");
  EXPECT_EQ(a.text, "ñand");
  // The line break counts towards the limit: four characters are left after the backspace, so it
  // takes the fifth and last place.
  g.w.platform.keyDown("return");
  g.frame();
  EXPECT_EQ(a.text, "ñand\n") << "a text area keeps line breaks";
  EXPECT_EQ(g.gui.drawList().count(GuiDrawKind::Caret), 1u);
}

TEST(GuiTextArea, TextLongerThanTheLimitIsCutAndFocusEndsOnAPressElsewhere) {
  GuiWorld g;
  AreaProbe a;
  a.text = "abcdefgh";
  a.attach(g);
  g.frame();
  EXPECT_EQ(a.text, "abcde") << "cut even without focus";
  g.down({20, 20});
  g.up({20, 20});
  g.frame();
  // Well outside the area, which ends at (210, 70), so this press takes the focus away and the "z"
  // typed later goes nowhere.
  g.down({600, 600});
  g.up({600, 600});
  g.frame();
  EXPECT_FALSE(g.gui.hasKeyboardFocus());
  g.w.platform.typeText("z");
  g.frame();
  EXPECT_EQ(a.text, "abcde");
}

TEST(GuiTextArea, TheCallerMayChangeTheTextWhileItIsFocused) {
  GuiWorld g;
  AreaProbe a;
  a.maxLength = 200;
  a.attach(g);
  g.down({20, 20});
  g.up({20, 20});
  g.frame();
  g.w.platform.typeText("hello");
  g.frame();
  // The area must go by the string it is handed, not by what it held after the last key. If it
  // kept its own text, the next character would give "hellox".
  a.text.clear();  // sent: the box empties
  g.w.platform.typeText("x");
  g.frame();
  EXPECT_EQ(a.text, "x");
}

TEST(GuiTextArea, FocusIsDroppedWhenTheControlIsNoLongerDrawn) {
  GuiWorld g;
  AreaProbe a;
  a.attach(g);
  g.down({20, 20});
  g.up({20, 20});
  g.frame();
  ASSERT_TRUE(g.gui.hasKeyboardFocus());
  // With no draw function the area is not called during the next frame, and that absence is what
  // ends its focus; no press elsewhere is involved.
  g.script->draw = nullptr;
  g.frame();
  EXPECT_FALSE(g.gui.hasKeyboardFocus());
}

TEST(GuiTextField, ReturnDoesNotAddALine) {
  GuiWorld g;
  std::string text = "ab";
  g.script->draw = [&](Gui& gui) { text = gui.textField({0, 0, 100, 20}, text); };
  g.down({5, 5});
  g.up({5, 5});
  g.frame();
  // Return and "c" reach the field in the same frame, in that order. A stored line break would
  // show as "ab\nc".
  g.w.platform.keyDown("return");
  g.w.platform.typeText("c");
  g.frame();
  EXPECT_EQ(text, "abc");
}

}  // namespace
}  // namespace qv::test
