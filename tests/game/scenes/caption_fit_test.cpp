// Every caption of every scene (hidden panels too) as the window lays it out, with the real font: a button's
// caption takes the lines it asks for (one, unless it breaks a line itself) and no text breaks inside a word, at the smallest scale a canvas gets (4:3 with the
// advert banner up) and on the wide shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/desktop/font_measurer.h"
#include "engine/gui/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "tests/support/game_world.h"

namespace game::test {
namespace {

std::shared_ptr<const qv::TextMeasurer> realFont() {
  static std::shared_ptr<const qv::TextMeasurer> m = [] {
    std::string error;
    std::shared_ptr<const qv::TrueTypeFont> font = qv::TrueTypeFont::loadFirst(qv::TrueTypeFont::standardFiles(), error);
    EXPECT_TRUE(font) << error;
    return std::make_shared<qv::FontMeasurer>(font);
  }();
  return m;
}

std::vector<std::string> words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

struct Shape {
  glm::ivec2 screen;
  float banner;  // the advert banner's band at the bottom, pixels
};

class CaptionFitTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CaptionFitTest, ButtonCaptionsTakeOneLineAndNoWordBreaks) {
  for (Shape shape : {Shape{{640, 480}, 60}, Shape{{800, 480}, 0}, Shape{{1920, 1080}, 0}, Shape{{2560, 1080}, 90}}) {
    SCOPED_TRACE(std::to_string(shape.screen.x) + "x" + std::to_string(shape.screen.y) + " banner " +
                 std::to_string(static_cast<int>(shape.banner)));
    GameWorld world;
    world.w.platform.setScreen(shape.screen, 160.0f);
    auto* ui = world.w.engine.system<qv::UiSystem>();
    ui->setMeasurer(realFont());
    ui->setInsets({shape.banner, 0});
    world.load(GetParam());
    world.step(2);
    const qv::UiLayout geometry = ui->geometry();
    int buttons = 0;
    for (const auto& o : world.w.engine.scene()->objects()) {
      const auto* text = o->get<qv::UiText>();
      if (!text || !o->activeSelf() || text->text.empty() || !text->wrap) continue;
      auto at = geometry.place(*o);
      if (!at || at->root->renderMode == qv::CanvasRenderMode::World) continue;
      const float pixels = at->map.scale.y;
      auto lines = qv::TextLayout::lines(ui->measurer(), text->text, {text->fontSize * pixels, text->bold}, at->screen.width);
      const qv::GameObject* parent = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr;
      if (parent && parent->get<qv::UiButton>()) {
        ++buttons;
        const size_t asked = 1 + static_cast<size_t>(std::count(text->text.begin(), text->text.end(), '\n'));
        EXPECT_EQ(lines.size(), asked) << '"' << text->text << "\" (" << o->name() << ") wraps in its "
                                       << at->screen.width << " px";
      }
      std::vector<std::string> laid;
      for (const auto& l : lines)
        for (std::string& w : words(l.text)) laid.push_back(std::move(w));
      EXPECT_EQ(laid, words(text->text)) << '"' << text->text << "\" (" << o->name() << ") breaks inside a word";
    }
    if (GetParam() == "ActionCheck") {
      EXPECT_GT(buttons, 20) << "the walk found the buttons";
    }
  }
}

std::vector<std::string> sceneNames() {
  std::vector<std::string> out;
  for (const SceneRow& row : sceneTable()) out.emplace_back(row.name);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Scenes, CaptionFitTest, ::testing::ValuesIn(sceneNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace game::test
