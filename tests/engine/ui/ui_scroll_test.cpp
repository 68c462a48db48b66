// Scroll views dragged by the pointer, behaviours that hear pointer events, and cloning UI templates.
#include <gtest/gtest.h>

#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_toggle.h"
#include "tests/engine/ui/ui_world.h"

namespace qv::test {
namespace {

// A 300x200 view (x 250..550, y 200..400) over a 300x600 column of ten 60-unit rows, each a button.
struct ShopScene {
  UiWorld u;
  UiScrollView* view = nullptr;
  UiRect* content = nullptr;
  std::vector<std::string> clicked;
  // The row handlers capture `this`, so a ShopScene has to stay at the address where it was built;
  // each test keeps it as a local.
  ShopScene() {
    u.build([this](Scene& s) {
      GameObject& root = UiWorld::canvas(s, "Canvas");
      GameObject& v = UiWorld::element(s, "View", root, {0.5f, 0.5f}, {0, 0}, {300, 200});
      v.add<UiImage>();
      view = &v.add<UiScrollView>();
      view->horizontal = false;
      GameObject& c = s.create("Content", &v);
      content = &c.add<UiRect>();
      // The anchors span the view's top edge, so a sizeDelta x of 0 gives the view's full width of
      // 300, while y is the height itself. With the pivot at the top, an anchoredPosition.y of 0
      // shows Row0 and larger values push the column up, to at most 600 - 200 = 400.
      content->anchorMin = {0, 1};
      content->anchorMax = {1, 1};
      content->pivot = {0.5f, 1};
      content->sizeDelta = {0, 600};
      view->content.set(&c);
      for (int i = 0; i < 10; ++i) {
        // Row i starts 60 * i units under the column's top, so Row7 covers 420 to 480. The tests
        // work out the row under a point from this.
        GameObject& row = UiWorld::element(s, "Row" + std::to_string(i), c, {0.5f, 1}, {0, -60.0f * i}, {300, 60});
        row.get<UiRect>()->pivot = {0.5f, 1};
        row.add<UiImage>();
        row.add<UiButton>().onClick.add([this](UiButton& b) { clicked.push_back(b.gameObject().name()); });
      }
    });
  }
};

TEST(UiScrollView, APointerDragMovesTheContentAndCancelsTheRowsClick) {
  ShopScene s;
  EXPECT_FLOAT_EQ(s.view->normalizedPosition().y, 1.0f) << "at the top";
  // 30 pixels under the view's top edge at 400, so inside Row0, which covers y 340 to 400.
  s.u.down({400, 370});  // Row0
  s.u.move({400, 375});
  EXPECT_EQ(s.content->anchoredPosition.y, 0) << "under the threshold";
  // The distance counts from the press at 370, not from the last position: 490 - 370 = 120, so the
  // 5 pixels held back under the threshold are not lost.
  s.u.move({400, 490});
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 120) << "the content catches up with the whole 120 pixels";
  EXPECT_EQ(s.u.ui.raycast({400, 370}), &s.u.find("Row2")) << "two rows further on";
  // A drag of 1630 pixels, far past the range, to reach the clamp at 400.
  s.u.move({400, 2000});
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 400) << "stops when the last row reaches the bottom";
  EXPECT_FLOAT_EQ(s.view->normalizedPosition().y, 0.0f);
  s.u.up({400, 2000});
  EXPECT_TRUE(s.clicked.empty());
  // With the column 400 up, this point lies 400 + 30 = 430 units down it, and 430 / 60 lands in
  // Row7. It also shows that the finished drag does not swallow the next click.
  s.u.tap({400, 370});
  EXPECT_EQ(s.clicked, (std::vector<std::string>{"Row7"})) << "a plain tap still clicks the row under it";
}

TEST(UiScrollView, NormalizedPositionMovesTheContentAndDisabledAxesStayPut) {
  ShopScene s;
  std::vector<float> heard;
  s.view->onValueChanged.add([&](glm::vec2 n) { heard.push_back(n.y); });
  // 1 is the top and 0 the bottom, so the offset is (1 - 0.5) * 400 = 200. Setting the position
  // from code notifies the listeners too, once.
  s.view->setNormalizedPosition({0, 0.5f});
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 200);
  EXPECT_EQ(heard, (std::vector<float>{0.5f}));
  // Negative y goes towards the top: 200 - 1000 is clamped to 0. The 80 in x is dropped because
  // the scene turns horizontal off.
  s.view->scrollBy({80, -1000});
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 0) << "back at the top, and no further";
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.x, 0) << "horizontal scrolling is off";
  // The result tells whether the content moved; here the clamp leaves it at 0.
  EXPECT_FALSE(s.view->scrollBy({0, -10})) << "nothing hidden above the top";
}

TEST(UiScrollView, DragsScaleWithTheCanvas) {
  ShopScene s;
  s.u.w.platform.setScreen({1600, 1200}, 96);  // two pixels per unit
  // A frame has to pass so that the canvas takes on the new scale before the press.
  s.u.w.step();
  // In canvas units this is (400, 380), 20 under the view's top edge and so on Row0.
  s.u.down({800, 760});
  s.u.move({800, 960});
  EXPECT_FLOAT_EQ(s.content->anchoredPosition.y, 100) << "200 pixels are 100 units";
  s.u.up({800, 960});
}

// A behaviour that shrinks its object while pressed, as the press effect of the room's buttons does.
class PressEffect : public Behaviour, public UiPointerHandler {
 public:
  std::vector<std::string> heard;
  void onPointerDown(const UiPointerEvent&) override {
    heard.push_back("down");
    // Nothing scales the object back, so every further press takes another tenth: 100, 90, 81.
    transform().setLocalScale(transform().localScale() * 0.9f);
  }
  void onPointerUp(const UiPointerEvent&) override { heard.push_back("up"); }
  void onPointerClick(const UiPointerEvent& e) override {
    heard.push_back("click");
    // Kept so that the test can look at the area after the event has gone.
    area = e.area;
  }
  UiArea area;
};

TEST(UiPointerHandler, BehavioursHearDownUpAndClickAndDisabledOnesHearNothing) {
  UiWorld u;
  PressEffect* fx = nullptr;
  UiButton* button = nullptr;
  u.build([&](Scene& s) {
    button = &UiWorld::button(s, "Talk", UiWorld::canvas(s, "Canvas"), {0, 0}, {100, 100});
    fx = &button->gameObject().add<PressEffect>();
  });
  int clicks = 0;
  button->onClick.add([&] { ++clicks; });
  u.down({400, 300});
  EXPECT_FLOAT_EQ(u.ui.screenRect(button->gameObject())->width, 90) << "the element shrinks with its scale";
  u.up({400, 300});
  // The click comes after the release, so a handler can undo its pressed look before the click
  // acts.
  EXPECT_EQ(fx->heard, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_EQ(clicks, 1);
  // The area is the one after the press shrank the element: 90 wide around (400, 300), so it
  // starts at 400 - 45 = 355 and 300 - 45 = 255.
  EXPECT_EQ(fx->area, (UiArea{355, 255, 90, 90}));
  // Disabling the behaviour silences only that behaviour; the button on the same object goes on
  // counting, for the tap and for the automation's click alike.
  fx->setEnabled(false);
  u.tap({400, 300});
  EXPECT_EQ(fx->heard.size(), 3u);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(u.ui.click(button->gameObject()));
  EXPECT_EQ(clicks, 3);
}

TEST(UiPointerHandler, ABehaviourAloneMakesAnObjectClickableByTheAutomation) {
  UiWorld u;
  PressEffect* fx = nullptr;
  u.build([&](Scene& s) {
    // No UiButton here: the handler has to be enough for click() to accept the object, and it gets
    // the whole down, up, click sequence.
    GameObject& o = UiWorld::element(s, "Beat", UiWorld::canvas(s, "Canvas"), {0.5f, 0.5f}, {0, 0}, {50, 50});
    o.add<UiImage>();
    fx = &o.add<PressEffect>();
  });
  u.w.step();  // the behaviour starts
  ASSERT_TRUE(u.ui.click(u.find("Beat")));
  EXPECT_EQ(fx->heard, (std::vector<std::string>{"down", "up", "click"}));
}

TEST(UiClone, ACopiedRowKeepsItsLooksAndHandlersAndLinksIntoItsOwnChildren) {
  UiWorld u;
  GameObject* tmpl = nullptr;
  std::vector<std::string> pressed;
  u.build([&](Scene& s) {
    GameObject& root = UiWorld::canvas(s, "Canvas");
    // 200 above the centre, so the template covers y 470 to 530. Once the copy is moved to the
    // centre it covers 270 to 330, and a tap at 300 can hit only the copy.
    tmpl = &UiWorld::element(s, "Row", root, {0.5f, 0.5f}, {0, 200}, {300, 60});
    tmpl->add<UiImage>("panel", glm::vec4(0.2f, 0.4f, 0.6f, 1)).frame = "rounded";
    // The handler takes the name from the button it is given, so a copied handler reports the
    // copy's name and not the template's.
    tmpl->add<UiButton>().onClick.add([&](UiButton& b) { pressed.push_back(b.gameObject().name()); });
    GameObject& mark = UiWorld::element(s, "Mark", *tmpl, {0, 0.5f}, {20, 0}, {30, 30});
    mark.add<UiImage>();
    UiToggle& t = tmpl->add<UiToggle>();
    // A link to a child of the template. Cloning has to redirect it to the matching child of the
    // copy, or toggling a copy would drive the template's mark.
    t.graphic.set(&mark);
    GameObject& label = s.create("Text", tmpl);
    label.add<UiRect>().stretch();
    label.add<UiText>("Hat", 20);
  });
  Scene& s = *u.w.engine.scene();
  GameObject& root = u.find("Canvas");
  GameObject& copy = s.clone(*tmpl, &root);
  copy.setName("7");
  copy.get<UiRect>()->anchoredPosition = {0, 0};

  EXPECT_EQ(copy.get<UiImage>()->texture, "panel");
  EXPECT_EQ(copy.get<UiImage>()->frame, "rounded");
  EXPECT_EQ(u.ui.textOf(copy), "Hat");
  UiToggle* t = copy.get<UiToggle>();
  ASSERT_NE(t->graphic.get(), nullptr);
  EXPECT_EQ(t->graphic.get()->transform().parent(), &copy.transform()) << "the copy's own check mark";
  // One tap serves both the button and the toggle, as they share an object.
  u.tap({400, 300});
  EXPECT_EQ(pressed, (std::vector<std::string>{"7"}));
  EXPECT_TRUE(t->isOn());
  EXPECT_FALSE(tmpl->get<UiToggle>()->isOn());
  EXPECT_EQ(tmpl->get<UiToggle>()->graphic.get()->transform().parent(), &tmpl->transform());
}

TEST(UiClone, ACopiedCanvasIsLaidOutAndHit) {
  UiWorld u;
  GameObject* tmpl = nullptr;
  u.build([&](Scene& s) {
    tmpl = &UiWorld::canvas(s, "BotonPulsa", 3);
    UiWorld::button(s, "Beat", *tmpl, {0, 0}, {80, 80});
    // The copy is made from an inactive template, so it needs its own setActive. The template
    // stays inactive, yet canvases() still counts it, hence 2 below.
    tmpl->setActive(false);
  });
  GameObject& copy = u.w.engine.scene()->clone(*tmpl);
  copy.setActive(true);
  int clicks = 0;
  // Added after cloning and to the copy's child alone, so a count of 1 proves the copy was hit.
  copy.transform().child(0)->gameObject().get<UiButton>()->onClick.add([&] { ++clicks; });
  EXPECT_EQ(u.ui.canvases().size(), 2u);
  u.tap({400, 300});
  EXPECT_EQ(clicks, 1);
  u.w.engine.scene()->destroy(copy);
  u.w.step();
  EXPECT_EQ(u.ui.canvases().size(), 1u) << "a destroyed canvas leaves the UI system";
}

}  // namespace
}  // namespace qv::test
