// Retained-UI canvases drawn over the immediate-mode GUI (adverts) keep the pointer from the GUI's controls;
// the scenes' own canvases, which the GUI is drawn over, do not.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/gui.h"
#include "tests/engine/gui/gui_world.h"
#include "tests/engine/ui/ui_world.h"

namespace qv::test {
namespace {

constexpr glm::ivec2 kScreen{800, 600};
const GuiRect kButton{100, 100, 120, 40};  // GUI pixels, y down

// A retained-UI world with the GUI as well: one behaviour draws a button and counts its clicks, one canvas
// carries the element under test.
struct OverGui {
  UiWorld u{kScreen};
  Gui& gui = u.w.engine.addSystem(std::make_unique<Gui>(u.w.engine));
  int clicks = 0;
  GameObject* canvas = nullptr;
  UiImage* cover = nullptr;

  // `area` in canvas units (the canvas follows an 800x600 reference, so units are pixels here), y up.
  void build(int sortOrder, UiArea area, bool raycastTarget) {
    u.build([&](Scene& s) {
      s.create("hud").add<GuiScript>().draw = [this](Gui& g) {
        if (g.button(kButton, "OK")) ++clicks;
      };
      canvas = &UiWorld::canvas(s, "Overlay", sortOrder);
      GameObject& e = s.create("Cover", canvas);
      e.add<UiRect>().place({0, 0}, {area.x, area.y}, {area.width, area.height});
      e.get<UiRect>()->pivot = {0, 0};
      cover = &e.add<UiImage>();
      cover->raycastTarget = raycastTarget;
    });
  }
  // The platform's pointer is y up.
  static glm::vec2 pixel(glm::vec2 gui) { return {gui.x, static_cast<float>(kScreen.y) - gui.y}; }
  void tapButton() { u.tap(pixel(kButton.center())); }
  // The colour the button's background was painted in, in the last paint pass.
  glm::vec4 buttonFill() const {
    for (const GuiDrawCommand& c : gui.drawList().commands)
      if (c.kind == GuiDrawKind::Fill && c.rect == kButton) return c.colour;
    return glm::vec4(-1.0f);
  }
};

TEST(UiOverGui, OnlyAPointerTakingElementOfAnOverlayCanvasKeepsTheButtonFromBeingPressed) {
  const UiArea everything{0, 0, 800, 600}, farCorner{600, 0, 200, 100};
  struct Case {
    const char* what;
    int sortOrder;
    UiArea area;
    bool raycastTarget;
    bool pressedThrough;
  } cases[] = {
      {"a full-screen advert", Canvas::kOverlaySortOrder, everything, true, false},
      {"a notice far above the adverts", 30000, everything, true, false},
      {"a scene's canvas just under the overlay order", Canvas::kOverlaySortOrder - 1, everything, true, true},
      {"an overlay picture that lets the pointer through", Canvas::kOverlaySortOrder, everything, false, true},
      {"an overlay element in another corner", Canvas::kOverlaySortOrder, farCorner, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverGui o;
    o.build(c.sortOrder, c.area, c.raycastTarget);
    o.tapButton();
    EXPECT_EQ(o.clicks, c.pressedThrough ? 1 : 0);
    o.canvas->setActive(false);  // the advert goes
    o.u.w.step();
    o.tapButton();
    EXPECT_EQ(o.clicks, c.pressedThrough ? 2 : 1) << "pressed once nothing covers it";
  }
}

TEST(UiOverGui, UnderAnAdvertTheButtonShowsNoHoverAndAPressHeldIntoOneIsNoClick) {
  OverGui o;
  o.build(Canvas::kOverlaySortOrder, {0, 0, 800, 600}, true);
  const GuiSkin& skin = o.gui.defaultSkin();
  ASSERT_TRUE(skin.button.hover);
  glm::vec2 on = OverGui::pixel(kButton.center());
  o.u.move(on);
  EXPECT_EQ(o.buttonFill(), skin.button.normal.backgroundColor) << "painted, but not hovered through the advert";

  o.canvas->setActive(false);
  o.u.move(on + glm::vec2(1, 0));
  EXPECT_EQ(o.buttonFill(), skin.button.hover->backgroundColor);

  // Pressed on the button, then an advert comes up before the release.
  o.u.down(on);
  o.canvas->setActive(true);
  o.u.w.step();
  o.u.up(on);
  EXPECT_EQ(o.clicks, 0) << "the release belongs to the advert";
  o.canvas->setActive(false);
  o.u.move(on);
  EXPECT_EQ(o.buttonFill(), skin.button.hover->backgroundColor) << "the cut-off press left the button held";
  o.tapButton();
  EXPECT_EQ(o.clicks, 1);
}

}  // namespace
}  // namespace qv::test
