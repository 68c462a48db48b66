// The kitchen on its real scene: first sight of the stocks, buying, feeding by a tap on the centred food, the
// caps and the refusal when she is full, the tray's drag and its limits, and leaving back to the room.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/care/bandejacocina.h"
#include "game/care/foods.h"
#include "game/care/interfacecocina.h"
#include "game/care/objetoinfla.h"
#include "game/ui/botonvibra.h"
#include "game/ui/controlboton.h"
#include "tests/game/care/care_world.h"
#include "tests/support/screen_box.h"

namespace game::test {
namespace {

// Holds one world for each test, though a test may call enter() several times on it. The store
// outlives those loads, so values carry over unless cleared. The helpers look objects up by name
// at each call, which keeps them valid after a reload.
class Kitchen : public ::testing::Test {
 protected:
  // Stored values the scene should start from have to be set before this call. The extra frame
  // lets the scene settle before anything is read or tapped.
  void enter() {
    world.load("cocina");
    world.step();
  }
  interfacecocina& ctl() { return world.get<interfacecocina>("Interface"); }
  objetoinfla& food(std::string_view name) { return world.get<objetoinfla>(name); }
  // Slides the tray so that `name` stands in front of her.
  void centre(std::string_view name) {
    // Works by moving the tray, which carries its foods along, until the food's world x is 0. With
    // the tray at 1 and the food at 2.5, the tray goes to -1.5 and the food to 0. Setting the
    // position directly means no pointer drag is involved.
    qv::Transform& tray = world.obj("Bandeja").transform();
    glm::vec3 p = tray.position();
    p.x -= food(name).transform().position().x;
    tray.setPosition(p);
  }
  // The frame between centring and tapping lets the scene see the tray's new place before the
  // pointer goes down. The tap itself takes two more frames, so a fed food has already begun its
  // flight when this returns.
  void feed(std::string_view name) {
    centre(name);
    world.step();
    world.tap(name);
  }
  std::string shown(std::string_view label) { return world.get<qv::UiText>(label).text; }

  CareWorld world;
};

TEST_F(Kitchen, FirstSightGivesEveryFoodOneStoredUnitAndShowsTheStoredFoodAndCoins) {
  world.store().setInt("Comida", 42);
  world.store().setInt("puntos", 730);
  world.store().setInt("Crema", -3);
  world.store().setInt("Cake", 4);
  enter();
  for (const Food& f : kFoods) {
    // Three kinds of stock in one pass: a stored -3 counts and shows as 0, a stored 4 is taken as
    // it is, and a key that was never stored becomes 1.
    int want = f.key.name == "Crema" ? 0 : f.key.name == "Cake" ? 4 : 1;
    EXPECT_EQ(food(f.key.name).Stock, want) << f.key.name;
    EXPECT_EQ(food(f.key.name).Info->text, std::to_string(want)) << f.key.name;
  }
  for (const char* fresh : {"Leche", "Galletas", "Donuts", "Sandwich", "Burguer"})
    EXPECT_EQ(world.store().getInt(fresh), 1) << fresh;
  EXPECT_EQ(world.store().getInt("Crema"), -3) << "a stored stock is never rewritten on sight";
  EXPECT_EQ(shown("ComidaInfo"), "42");
  EXPECT_EQ(shown("MonedasInfo"), "730");
  EXPECT_EQ(ctl().Comida(), 42);
}

struct BuyCase {
  const char* button;
  const char* food;
  int coins, coinsAfter, stockAfter;
  bool refused;
};

TEST_F(Kitchen, BuyingTakesThePriceFromTheStoredCoinsOrIsRefusedWithNothingChanged) {
  // Each price can be read from its row: the cake costs 5000 - 4650 = 350, the burger 500, the
  // sandwich 450. Having exactly the price is enough, one coin less is refused. The stock begins
  // at the 1 given on first sight, so a purchase leaves 2 and a refusal leaves 1.
  const BuyCase cases[] = {
      {"CompraCake", "Cake", 5000, 4650, 2, false},    {"CompraBurguer", "Burguer", 500, 0, 2, false},
      {"CompraBurguer", "Burguer", 499, 499, 1, true}, {"CompraSandw", "Sandwich", 450, 0, 2, false},
      {"CompraLeche", "Leche", -5, -5, 1, true},       {"CompraGalletas", "Galletas", 0, 0, 1, true},
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.coins));
    // The cases share one world, so the last case's coins and stocks must go. With the keys
    // absent, entering counts as first sight again.
    world.store().deleteAll();
    world.store().setInt("puntos", c.coins);
    enter();
    // Throws away what entering and the earlier cases logged, so the drain after the purchase
    // holds this purchase's lines alone.
    world.w.engine.log().drain();
    // The button's name is also the message its controller handles, so the case table drives the
    // handler without a pointer.
    world.obj("Interface").send(c.button);
    EXPECT_EQ(world.store().getInt("puntos"), c.coinsAfter);
    EXPECT_EQ(world.store().getInt(c.food), c.stockAfter);
    EXPECT_EQ(world.sounds("Interface"), 1u) << "the purchase sound or the fail sound";
    auto lines = world.w.engine.log().drain();
    bool said = std::find(lines.begin(), lines.end(), "No hay monedas") != lines.end();
    EXPECT_EQ(said, c.refused);
    if (!c.refused) EXPECT_EQ(shown("MonedasInfo"), std::to_string(c.coinsAfter));
  }
}

TEST_F(Kitchen, AMilkFedTakesAUnitRaisesTheFoodByTenFliesToHerAndIsBackOnTheTray) {
  world.store().setInt("Comida", 30);
  world.store().setInt("Estado", 50);
  enter();
  // A copy of the local position, taken before the tray slides. Feeding moves the tray, so a world
  // position would no longer match once the food is back.
  glm::vec3 rest = food("Leche").transform().localPosition();
  feed("Leche");
  EXPECT_EQ(ctl().Comida(), 40);
  EXPECT_EQ(shown("ComidaInfo"), "40");
  EXPECT_EQ(world.store().getInt("Estado"), 50) << "milk gives no mood";
  EXPECT_EQ(world.store().getInt("Leche"), 0);
  // Mueve tells where the food is: 1 while it flies to her, 2 while she chews, 0 at rest on the
  // tray. The checks below follow it through all three.
  EXPECT_EQ(food("Leche").Mueve, 1);
  EXPECT_FALSE(world.obj("Leche").transform().find("Lienzo")->gameObject().activeSelf()) << "no stock label in flight";
  world.run(0.4);
  EXPECT_EQ(food("Leche").Mueve, 2) << "past her mouth: chewing";
  world.run(0.8);
  EXPECT_EQ(food("Leche").Mueve, 0);
  EXPECT_EQ(food("Leche").transform().localPosition(), rest);
  EXPECT_TRUE(world.obj("Leche").transform().find("Lienzo")->gameObject().activeSelf());
  // The two values are stored at different moments: the milk's stock was written by the feed
  // itself, while the store still has the 30 from before it.
  EXPECT_EQ(world.store().getInt("Comida"), 30) << "the food value is stored only on leaving";

  // The milk still stands in front of her and is at rest, so only the empty stock can be what
  // stops this tap.
  world.tap("Leche");
  EXPECT_EQ(ctl().Comida(), 40) << "no milk left: the tap does nothing";
}

TEST_F(Kitchen, FullSheRefusesTheNextFoodWithHerSoundAndAJumpAndTheFullSoundPlaysOnce) {
  world.store().setInt("Comida", 80);
  world.store().setInt("Estado", 95);
  world.store().setInt("Cake", 2);
  enter();
  feed("Cake");
  // Both values would pass the top and are held there: the cake lifts the food from 80 and the
  // mood from 95, and each stops at 100.
  EXPECT_EQ(ctl().Comida(), 100);
  EXPECT_EQ(world.store().getInt("Estado"), 100);
  EXPECT_TRUE(world.obj("ComidaInfo").get<botonvibra>()->enabled());
  EXPECT_EQ(world.sounds("Interface"), 1u) << "the full sound";
  // Both conditions asserted below matter to the second tap. A cake still in flight could ignore
  // it for another reason, and a sound still playing would spoil the later count of 0.
  world.run(1.5);  // the cake is back and the sound is over
  ASSERT_EQ(food("Cake").Mueve, 0);
  ASSERT_EQ(world.sounds("Interface"), 0u);

  world.tap("Cake");
  EXPECT_EQ(world.store().getInt("Cake"), 1) << "a refused food is not used";
  EXPECT_EQ(food("Cake").Mueve, 0);
  EXPECT_EQ(world.sounds("Cake"), 1u) << "her refusal";
  EXPECT_EQ(world.sounds("Interface"), 0u) << "the full sound plays once only";
  const qv::Animator& her = world.get<qv::Animator>("chicacocina");
  // After the tap's two frames the animator may still be blending into the jump, when it is the
  // next state and not yet the current one.
  EXPECT_TRUE(her.currentState(0) == "JUMP01" || her.nextState(0) == "JUMP01") << "she jumps";
}

TEST_F(Kitchen, AFoodBoughtFromNoneCanBeFedAtOnce) {
  world.store().setInt("puntos", 1000);
  // A stored 0 differs from an absent key: it is no first sight, so no free unit is given and the
  // cake really starts at none.
  world.store().setInt("Cake", 0);
  enter();
  centre("Cake");
  world.step();
  // Bought while the cake already stands in front of her, with no reload or extra frame before the
  // tap. The stock goes 0, 1, 0, which shows the food notices a purchase made during the visit.
  world.obj("Interface").send(interfacecocina::Msg::CompraCake);
  world.tap("Cake");
  EXPECT_EQ(ctl().Comida(), 35);
  EXPECT_EQ(world.store().getInt("Cake"), 0);
}

TEST_F(Kitchen, AUnitBoughtJustBeforeFeedingIsKept) {
  // The cake's key is absent, so the stock runs 1 on entry, 2 when bought and 1 after the feed. A
  // count remembered from before the purchase would end at 0.
  world.store().setInt("puntos", 1000);
  enter();
  centre("Cake");
  world.step();
  world.obj("Interface").send(interfacecocina::Msg::CompraCake);
  ASSERT_EQ(world.store().getInt("Cake"), 2);
  world.tap("Cake");
  EXPECT_EQ(world.store().getInt("Cake"), 1);
  // Checks the stock once more after the scene change, since a stale count written on the way out
  // would overwrite the right one.
  world.obj("Interface").send(interfacecocina::Msg::BotonSalir);
  world.run(0.5);
  EXPECT_EQ(world.store().getInt("Cake"), 1);
}

TEST_F(Kitchen, LeavingStoresTheFoodValueAndTheRoomShowsIt) {
  // Set once, outside the loop, so the second pass starts from what the first stored. The first
  // goes from 50 to 75 and uses up the only donut; the second enters with 75 and no donuts, so its
  // tap feeds nothing and 75 holds again.
  world.store().setInt("Comida", 50);
  for (bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "button");
    enter();
    feed("Donuts");
    int fed = ctl().Comida();
    ASSERT_EQ(fed, 75);
    if (byBackKey) {
      world.pressBack();
    } else {
      world.obj("Interface").send(interfacecocina::Msg::BotonSalir);
      EXPECT_TRUE(world.obj("PanelOscuro").activeSelf());
      EXPECT_TRUE(world.obj("Loading").activeSelf());
    }
    // Read before the room has had time to load, so the value must be stored at the press or key
    // release itself.
    EXPECT_EQ(world.store().getInt("Comida"), fed);
    world.run(0.2);
    ASSERT_EQ(world.scene(), "ActionCheck");
    world.step();
    EXPECT_EQ(world.get<controlboton>("BtnComida").InfoVal, fed) << "the room's food button";
  }
}

// The tray follows the pointer by its distance over half the dpi, one frame late, never past x = 5 while dragged,
// and rests within 4.9 tray units after the release.
TEST_F(Kitchen, TheTrayStopsAtItsLimitsEvenOnAScreenWithNoDpi) {
  // The drag is divided by half the dpi, so a screen reporting 0 would divide by zero. The same
  // limits are expected in both cases.
  for (float dpi : {96.0f, 0.0f}) {
    SCOPED_TRACE("dpi " + std::to_string(dpi));
    world.w.platform.setScreen({800, 480}, dpi);
    enter();
    auto& tray = world.get<bandejacocina>("Bandeja");
    glm::vec2 p{400, 200};
    world.w.platform.pointerDown(p);
    world.step();
    // Forty moves of 20 pixels make 800, which at 96 dpi is 800 / 48, nearly 17 units. That is
    // well past the limit of 5, so the clamp is tested during most of the drag and not just at its
    // end.
    for (int i = 0; i < 40; ++i) {
      p.x += 20.0f;
      world.w.platform.pointerMove(p);
      world.step();
      float x = tray.transform().position().x;
      ASSERT_TRUE(std::isfinite(x));
      EXPECT_LE(x, bandejacocina::kLimit);
    }
    EXPECT_FLOAT_EQ(tray.transform().position().x, bandejacocina::kLimit);
    world.w.platform.pointerUp(p);
    world.step();
    // The scroll position is kept in pixels: 4.9 units times 48 pixels, about 235. The 48 is half
    // of 96 and is expected with a dpi of 0 too, so that screen is treated as if it had 96.
    EXPECT_FLOAT_EQ(tray.scrollPosition.x, 4.9f * 48.0f);
  }
}

TEST_F(Kitchen, ADragThatEndsOnTheCentredFoodIsADragNotAFeed) {
  enter();
  // No centring is needed: the donuts already stand in front of her when the scene opens, and the
  // check before the release relies on it.
  glm::vec2 at = world.screenOf(world.obj("Donuts").transform().position() + glm::vec3(0, 0.1f, 0));
  world.w.platform.pointerDown(at);
  world.step();
  // The pointer goes out 30 pixels and comes back, so its start and end alone look like a tap. The
  // second 0 gives the tray, which follows one frame late, time to arrive.
  for (float dx : {15.0f, 30.0f, 15.0f, 0.0f, 0.0f}) {
    world.w.platform.pointerMove({at.x + dx, at.y});
    world.step();
  }
  // Without this the release might simply miss the food, and the untouched stock would prove
  // nothing.
  ASSERT_NEAR(world.obj("Donuts").transform().position().x, 0.0f, 0.05f) << "back in front of her";
  world.w.platform.pointerUp(at);
  world.step();
  EXPECT_EQ(world.store().getInt("Donuts"), 1);
  EXPECT_EQ(food("Donuts").Mueve, 0);
}

// The box round what a decoration draws, as the camera puts it on the screen.
qv::UiArea onScreen(qv::Engine& e, qv::GameObject& o) { return qv::test::screenBox(e, o, qv::test::BoxOf::ObjectOnly); }

class KitchenLayout : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  // The kitchen laid out on this screen, with a banner of that height along the bottom, settled for two frames.
  static void open(CareWorld& world, glm::ivec2 screen, float banner) {
    // The screen takes its shape before the scene loads, while the banner's inset is set on the
    // loaded scene. The two frames let both reach the layout before anything is measured.
    world.w.platform.setScreen(screen, 160.0f);
    world.load("cocina");
    world.w.engine.system<qv::UiSystem>()->setInsets({banner, 0});
    world.step(2);
  }
};

// The pills, the way out and the hint along the top stay clear of the window, the fridge, the shelf and its
// jars and the lamp, at every window shape from 4:3 to 21:9, with and without a banner at the bottom.
TEST_P(KitchenLayout, TheTopCaptionsSitClearOfTheDecorations) {
  const glm::ivec2 screen = GetParam();
  // The banner is an eighth of the screen's height but at most 90: 60 on a 480 high screen, and 90
  // rather than 135 on one of 1080.
  for (float banner : {0.0f, std::min(screen.y / 8.0f, 90.0f)}) {
    CareWorld world;
    open(world, screen, banner);
    auto* ui = world.w.engine.system<qv::UiSystem>();
    std::vector<std::string> decorations{"MarcoVentana", "Nevera", "Estante", "Lampara", "LamparaCable"};
    for (int i = 0; i < 3; ++i) {
      decorations.push_back("Tarro" + std::to_string(i));
      decorations.push_back("Tapa" + std::to_string(i));
    }
    for (const char* caption : {"ComidaInfoPanel", "MonedasInfoPanel", "BotonSalir", "Ayuda"}) {
      qv::GameObject& c = world.obj(caption);
      qv::UiArea a = ui->screenRect(c).value_or(qv::UiArea{});
      // The text's box can be wider than its words, so it is narrowed to the measured line about
      // its centre. The scale is the height on screen over the height in the layout: 40 shown as
      // 60 gives 1.5, and a font of 20 is measured at 30.
      if (auto* t = c.get<qv::UiText>()) {  // a bare caption: the box its line of text takes
        float scale = a.height / c.get<qv::UiRect>()->sizeDelta.y;
        float w = ui->measurer().width(t->text, t->fontSize * scale, t->bold);
        a = {a.center().x - w / 2, a.y, w, a.height};
      }
      // A caption with no area would overlap nothing and pass each check below, so it has to fail
      // here first.
      ASSERT_GT(a.width * a.height, 0.0f) << caption;
      for (const std::string& d : decorations) {
        qv::UiArea both = a.intersect(onScreen(world.w.engine, world.obj(d)));
        EXPECT_EQ(both.width * both.height, 0.0f) << caption << " on " << d << " (banner " << banner << ")";
      }
    }
  }
}

// The seven buy buttons stay whole on the screen and apart, whatever its shape.
TEST_P(KitchenLayout, TheBuyButtonsStayOnScreenApart) {
  const glm::ivec2 screen = GetParam();
  CareWorld world;
  open(world, screen, 0.0f);
  auto* ui = world.w.engine.system<qv::UiSystem>();
  // Holds the buttons already checked. Comparing each new one with these covers each pair once, 21
  // pairs for seven buttons.
  std::vector<qv::UiArea> seen;
  for (std::string_view name : {interfacecocina::Msg::CompraLeche, interfacecocina::Msg::CompraGalletas,
                                interfacecocina::Msg::CompraCrema, interfacecocina::Msg::CompraDonuts,
                                interfacecocina::Msg::CompraCake, interfacecocina::Msg::CompraSandw,
                                interfacecocina::Msg::CompraBurguer}) {
    qv::UiArea a = ui->screenRect(world.obj(name)).value_or(qv::UiArea{});
    EXPECT_GT(a.width, 0.0f) << name;
    EXPECT_GE(a.x, 0.0f) << name;
    EXPECT_LE(a.xMax(), static_cast<float>(screen.x)) << name;
    for (const qv::UiArea& other : seen) {
      qv::UiArea both = a.intersect(other);
      EXPECT_EQ(both.width * both.height, 0.0f) << name;
    }
    seen.push_back(a);
  }
}

// Each food's stock badge (a small canvas in the world) as the camera shows it.
qv::UiArea badgeOnScreen(qv::Engine& e, qv::GameObject& lienzo) {
  const qv::Camera* cam = qv::Camera::main(e);
  glm::vec2 half = lienzo.get<qv::UiRect>()->sizeDelta * 0.5f;
  glm::mat4 m = lienzo.transform().localToWorld();
  // Starts inside out, so the first corner replaces both ends and the others only widen the box.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
    // Each corner goes from the canvas's own units to the world and then to the screen. The w of 1
    // keeps the badge's position in the transform. Projecting all four corners gives a box that
    // encloses the badge even when the camera sees it at an angle.
    glm::vec3 p = cam->worldToScreenPoint(glm::vec3(m * glm::vec4(corner * half, 0.0f, 1.0f)));
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The badges sit low on the tray, below the counter's back edge (the counter and the tray hide her from there
// down, so none sits on her dress) and above the buy buttons, with and without a banner at the bottom.
TEST_P(KitchenLayout, TheStockBadgesSitOnTheTrayBelowHerAndAboveTheBuyButtons) {
  const glm::ivec2 screen = GetParam();
  for (float banner : {0.0f, std::min(screen.y / 8.0f, 90.0f)}) {
    SCOPED_TRACE("banner " + std::to_string(banner));
    CareWorld world;
    open(world, screen, banner);
    auto* ui = world.w.engine.system<qv::UiSystem>();
    // Screen y grows upwards here, so yMax is the upper edge: a badge must end below the counter's
    // and begin above the buttons'.
    const float counterTop = onScreen(world.w.engine, world.obj("Mesa")).yMax();
    float buttonsTop = 0.0f;
    for (std::string_view name : {interfacecocina::Msg::CompraLeche, interfacecocina::Msg::CompraBurguer})
      buttonsTop = std::max(buttonsTop, ui->screenRect(world.obj(name)).value_or(qv::UiArea{}).yMax());
    int shown = 0;
    for (const Food& f : kFoods) {
      qv::Transform* lienzo = world.obj(f.key.name).transform().find("Lienzo");
      ASSERT_TRUE(lienzo) << f.key.name;
      qv::UiArea b = badgeOnScreen(world.w.engine, lienzo->gameObject());
      // The tray is wider than some screens show, and a badge wholly past the left or right edge
      // has no place to judge. One that is partly visible is still checked.
      if (b.xMax() < 0.0f || b.x > static_cast<float>(screen.x)) continue;  // a food slid off the screen
      ++shown;
      EXPECT_LE(b.yMax(), counterTop) << f.key.name << "'s badge above the counter's back edge, on her";
      EXPECT_GE(b.y, buttonsTop) << f.key.name << "'s badge on the buy buttons";
    }
    // Guards the skip above: if the foods were all off the screen, the loop would check nothing
    // and still pass.
    EXPECT_GE(shown, 3);
  }
}

// Runs each KitchenLayout test once per screen. The last argument names the runs by size, such as
// 640x480, because test names may hold only letters, digits and underscores and must differ from
// one another.
INSTANTIATE_TEST_SUITE_P(Screens, KitchenLayout,
                         ::testing::Values(glm::ivec2{640, 480}, glm::ivec2{1024, 768}, glm::ivec2{800, 480},
                                           glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}, glm::ivec2{2560, 1080}),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace game::test
