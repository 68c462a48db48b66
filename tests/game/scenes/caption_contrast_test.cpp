// Every text the player reads on a button or a panel, in every scene of the list (hidden panels too), reaches
// the contrast its size needs against the colour it sits on.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/assets/contrast.h"
#include "game/assets/palette.h"
#include "game/ui/ui_builders.h"
#include "tests/support/game_world.h"

namespace game::test {
namespace {

TEST(Contrast, RatiosOfKnownPairs) {
  struct Case {
    qv::Color a, b;
    float ratio;
  } cases[] = {
      {qv::Color(1, 1, 1, 1), qv::Color(0, 0, 0, 1), 21.0f},
      {qv::Color(0, 0, 0, 1), qv::Color(1, 1, 1, 1), 21.0f},       // the order does not matter
      {qv::Color(0.5f, 0.2f, 0.9f, 1), qv::Color(0.5f, 0.2f, 0.9f, 0.3f), 1.0f},  // nor does alpha
      {qv::Color(1, 1, 1, 1), qv::Color(0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1), 4.48f},
      {qv::Color(1, 1, 1, 1), qv::Color(1, 0, 0, 1), 4.0f},
      {qv::Color(1, 1, 1, 1), qv::Color(0, 0, 1, 1), 8.59f},
  };
  for (const Case& c : cases) EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01f);
}

TEST(Contrast, LargeTextNeedsThreeAndTheRestFourAndAHalf) {
  struct Case {
    int size;
    bool bold;
    float needed;
  } cases[] = {{24, false, 3.0f}, {23, false, 4.5f}, {19, true, 3.0f}, {18, true, 4.5f}, {19, false, 4.5f}, {66, true, 3.0f}};
  for (const Case& c : cases) EXPECT_EQ(neededContrast(c.size, c.bold), c.needed) << c.size << (c.bold ? " bold" : "");
  // Where white cannot reach, the ink can: pastel buttons get ink, deep ones keep white.
  EXPECT_EQ(readableInk(Palette::ui().panel, 20, false), Palette::ui().text);
  EXPECT_EQ(readableInk(qv::Color(0.35f, 0.2f, 0.45f, 1), 20, false), qv::Color(1.0f));
}

class CaptionContrastTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CaptionContrastTest, EveryCaptionReadsOnItsBackdrop) {
  GameWorld world;
  world.load(GetParam());
  world.step(3);
  int checked = 0;
  for (const auto& o : world.w.engine.scene()->objects()) {
    const auto* text = o->get<qv::UiText>();
    // A text hidden on its own is not read (the stars of a locked level); one in a closed panel is, once open.
    if (!text || !o->activeSelf() || text->colour.a < 0.5f || text->text.empty()) continue;
    const qv::UiImage* back = ui::backdropOf(*o);
    if (!back) continue;
    ++checked;
    float ratio = contrastRatio(text->colour, back->colour);
    EXPECT_GE(ratio, neededContrast(text->fontSize, text->bold))
        << '"' << text->text << "\" (" << o->name() << ", " << text->fontSize << (text->bold ? " px bold" : " px")
        << ") on " << back->gameObject().name();
  }
  if (GetParam() == "intro" || GetParam() == "ActionCheck") {
    EXPECT_GT(checked, 10) << "the walk found the captions";
  }
}

std::vector<std::string> sceneNames() {
  std::vector<std::string> out;
  for (const SceneRow& row : sceneTable()) out.emplace_back(row.name);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Scenes, CaptionContrastTest, ::testing::ValuesIn(sceneNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace game::test
