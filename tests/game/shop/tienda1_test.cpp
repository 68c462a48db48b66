// The shop on the real room scene: the start-up writes, the rows, buying, wearing and placing with the
// result on the heroine and in the room, the refused purchases, the coin label after closing, and the rows'
// looks that follow the store.
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/assets/textures.h"
#include "game/shop/tienda1.h"
#include "tests/game/state/spine_world.h"

namespace game::test {
namespace {

// Drives the shop through the clicks a player makes and checks the outcome in the store, the
// labels and the scene's objects. A test seeds store keys first and then calls enterRoom, because
// start-up fills in only keys that are absent. It then calls open() and press() with an item
// number, which is also the name of that row's button. What a press does depends on the row's
// caption: "Buy" tries a purchase, "Set" wears or places the item, or undoes that. The column test
// builds its own world for each window size instead of using the fixture.
class ShopTest : public ::testing::Test {
 protected:
  qv::Store& store() { return *world.w.store; }
  tienda1& shop() { return world.get<tienda1>("Interface"); }
  void open() {
    world.click("PulsaBotonTienda");
    world.run(0.5);
  }
  // Presses a row's button, named by its item number.
  void press(int item) { world.click(std::to_string(item)); }
  glm::vec4 buttonColour(int item) { return world.get<qv::UiImage>(std::to_string(item)).colour; }
  // Depth-first search that starts with the root itself and returns the first match, or null.
  // Names such as "TxtPrize" repeat in the cloned rows, so a search of the whole scene could not
  // tell one row's part from another's.
  qv::GameObject* below(qv::GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (qv::Transform* c : root.transform().children())
      if (qv::GameObject* o = below(c->gameObject(), name)) return o;
    return nullptr;
  }
  // Throws when the row or the child is missing, so a renamed part fails with its name and item
  // number instead of through a null pointer.
  qv::GameObject& part(int item, std::string_view child) {
    qv::GameObject* row = shop().fila(item);
    qv::GameObject* o = row ? below(*row, child) : nullptr;
    if (!o) throw std::runtime_error("no " + std::string(child) + " in row " + std::to_string(item));
    return *o;
  }

  SpineWorld world;
};

TEST_F(ShopTest, FreshStoreGetsTheFirstCoinsTheFirstDressAndEveryWardrobeKey) {
  world.enterRoom();
  EXPECT_EQ(store().getInt("puntos"), 5000);
  EXPECT_EQ(store().getInt("Vestidos"), 1);
  EXPECT_EQ(store().getInt("VestidoActual"), 1);
  for (const char* key : {"Gafas", "GafaActual", "Sombreros", "SombreroActual", "Cintapelo", "Falda", "Chaqueta",
                          "Espada", "Arco", "Orejas", "Mascara", "MascaraBio", "totoro", "dragon", "gatito"})
    EXPECT_TRUE(store().has(key) && store().getInt(key) == 0) << key;
  EXPECT_EQ(world.text("tPuntos"), "5000") << "the room's first frame picks up the shop's coins";
}

TEST_F(ShopTest, KeysAlreadyPresentAreLeftAsTheyAre) {
  store().setInt("puntos", 0);
  store().setInt("Vestidos", 0);
  // 6 is bits 2 and 4, that is hats 2 and 3 owned; hat 3 is the one worn.
  store().setInt("Sombreros", 6);
  store().setInt("SombreroActual", 3);
  store().setInt("gatito", 1);
  world.enterRoom();
  EXPECT_EQ(store().getInt("puntos"), 0);
  EXPECT_EQ(store().getInt("Vestidos"), 0);
  // The mask was already present, so start-up must not add its worn key either.
  EXPECT_FALSE(store().has("VestidoActual"));
  EXPECT_EQ(store().getInt("Sombreros"), 6);
  EXPECT_EQ(store().getInt("SombreroActual"), 3);
  EXPECT_EQ(store().getInt("gatito"), 1);
  EXPECT_TRUE(world.active("Sombrero3")) << "the worn hat shows from the room's start";
}

TEST_F(ShopTest, RowsAreClonedFromTheTemplateOnePerItemDownTheColumn) {
  // Bit 2 is the second pair of glasses, item 1.
  store().setInt("Gafas", 2);
  world.enterRoom();
  open();
  qv::GameObject& tpl = world.obj("PTienda");
  EXPECT_FALSE(tpl.activeSelf());
  // The hidden template marks the place of row 0; the others hang below it in steps of 144 units,
  // so item 22 sits 3168 lower.
  glm::vec2 top = tpl.get<qv::UiRect>()->anchoredPosition;
  for (int i = 0; i < shop::kItems; ++i) {
    qv::GameObject* row = shop().fila(i);
    ASSERT_NE(row, nullptr) << i;
    EXPECT_TRUE(row->activeInHierarchy()) << i;
    EXPECT_EQ(row->transform().parent(), tpl.transform().parent()) << i;
    EXPECT_EQ(row->get<qv::UiRect>()->anchoredPosition, top - glm::vec2(0, 144.0f * i)) << i;
    EXPECT_EQ(world.ui->textOf(part(i, "TxtPrize")), std::to_string(shop::precios()[i])) << i;
    EXPECT_EQ(world.ui->textOf(part(i, "Text")), std::string(shop::nombre(1, i))) << i;
    EXPECT_EQ(&part(i, std::to_string(i)), below(*row, std::to_string(i))) << "the button is named by its item";
  }
  // Owned rows (the first dress, glasses 2) offer wearing on a black button; the rest offer buying.
  for (int i : {1, 10}) {
    EXPECT_EQ(shop().caption(i), "Set") << i;
    EXPECT_EQ(buttonColour(i), tienda1::kNegro) << i;
  }
  for (int i : {0, 2, 4, 21}) {
    EXPECT_EQ(shop().caption(i), "Buy") << i;
    EXPECT_NE(buttonColour(i), tienda1::kNegro) << i;
  }
}

TEST_F(ShopTest, BuyingTheWitchHatThenWearingAndTakingItOff) {
  world.enterRoom();
  open();
  EXPECT_FALSE(world.active("Sombrero2"));
  press(4);
  // The hat costs 3000: 5000 - 3000 = 2000.
  EXPECT_EQ(store().getInt("puntos"), 2000);
  // It is hat 2 of its group, so its bit is 1 << 1 = 2.
  EXPECT_EQ(store().getInt("Sombreros"), 2);
  EXPECT_EQ(shop().caption(4), "Set");
  EXPECT_EQ(buttonColour(4), tienda1::kNegro) << "the bought row looks owned at once";
  EXPECT_EQ(world.text("Mensaje"), "");
  EXPECT_EQ(world.text("PuntosTotales"), "2000");
  EXPECT_EQ(store().getInt("SombreroActual"), 0) << "buying does not wear";

  // The same button now wears the hat, since its caption changed to "Set".
  press(4);
  EXPECT_EQ(store().getInt("SombreroActual"), 2);
  EXPECT_TRUE(world.active("Sombrero2")) << "she wears it at once, with the shop open";
  EXPECT_EQ(world.text("Mensaje"), "Witch Hat");
  press(3);  // not owned: a buy of the Santa hat, 1000 of the 2000 left
  EXPECT_EQ(store().getInt("puntos"), 1000);
  // Item 3 is owned after the press above, so this one wears it: the worn number goes from 2 to 1
  // and replaces the witch hat.
  press(3);
  EXPECT_EQ(store().getInt("SombreroActual"), 1) << "one hat of the group at a time";
  EXPECT_TRUE(world.active("Sombrero1"));
  EXPECT_FALSE(world.active("Sombrero2"));
  // Pressing the item already worn takes it off, stored as number 0.
  press(3);
  EXPECT_EQ(store().getInt("SombreroActual"), 0);
  EXPECT_FALSE(world.active("Sombrero1"));
  EXPECT_EQ(store().getInt("puntos"), 1000) << "wearing costs nothing";
}

TEST_F(ShopTest, RefusedPurchasesChangeNothing) {
  // 250 short of the ribbon's 7000, the amount the message must name.
  store().setInt("puntos", 6750);
  world.enterRoom();
  open();
  press(7);  // the hair ribbon, 7000
  EXPECT_EQ(world.text("Mensaje"), " need 250");
  EXPECT_EQ(store().getInt("puntos"), 6750);
  EXPECT_EQ(store().getInt("Cintapelo"), 0);
  EXPECT_EQ(shop().caption(7), "Buy");
  EXPECT_EQ(world.text("PuntosTotales"), "6750");

  // Owned behind the shop's back: the row still offers buying, and buying it again is refused.
  store().setInt("Sombreros", 2);
  // 6750 would cover the price of 3000, so the refusal can only come from the hat being owned
  // already.
  press(4);
  EXPECT_EQ(world.text("Mensaje"), " you got it");
  EXPECT_EQ(store().getInt("puntos"), 6750);
  EXPECT_EQ(store().getInt("Sombreros"), 2);
  EXPECT_EQ(shop().caption(4), "Buy");
}

TEST_F(ShopTest, PlacingTheDragonInTheRoomAndPuttingItAway) {
  // 1 means owned but put away; placing adds 2, giving 3, and putting it away returns to 1.
  store().setInt("dragon", 1);
  world.enterRoom();
  open();
  EXPECT_FALSE(world.active("dragon"));
  press(21);
  EXPECT_EQ(store().getInt("dragon"), 3);
  EXPECT_TRUE(world.active("dragon"));
  EXPECT_EQ(world.text("Mensaje"), "Dragon");
  press(21);
  EXPECT_EQ(store().getInt("dragon"), 1);
  EXPECT_FALSE(world.active("dragon"));
}

TEST_F(ShopTest, AnItemNumberNoRowHasChangesNothing) {
  world.enterRoom();
  std::map<std::string, int> before;
  // Read after enterRoom, so the start-up writes are already part of the values compared.
  for (const char* key : {"puntos", "GafaActual", "VestidoActual", "dragon"}) before[key] = store().getInt(key);
  // Items run from 0 to 22, so 23 and -1 are the nearest numbers outside on either side.
  shop().Fijar(23);
  shop().Fijar(-1);
  EXPECT_FALSE(shop().Compra(23));
  for (auto& [key, value] : before) EXPECT_EQ(store().getInt(key), value) << key;
}

TEST_F(ShopTest, CoinsThatArriveWhileTheShopIsOpenShowAtOnce) {
  // Just below the 3000 of glasses 1, so the 150 coins that arrive later carry the balance across
  // the price.
  store().setInt("puntos", 2950);
  world.enterRoom();
  open();
  auto greyed = [&](int i) { return part(i, "TxtPrize").get<qv::UiText>()->colour == shop().PrecioCorto; };
  EXPECT_TRUE(greyed(0));
  store().setInt("puntos", 3100);  // a rewarded video paid 150
  // A single frame must be enough for the open shop to notice the new balance.
  world.step();
  EXPECT_EQ(world.text("PuntosTotales"), "3100");
  EXPECT_FALSE(greyed(0)) << "glasses 1 (3000) are within reach now";
}

TEST_F(ShopTest, TheRoomsCoinLabelShowsTheBalanceAsSoonAsTheShopCloses) {
  world.enterRoom();
  open();
  press(4);
  world.click("CierraTienda");
  // No frames are run between the click and this check, so closing itself has to bring the label
  // up to date.
  EXPECT_EQ(world.text("tPuntos"), "2000");
}

TEST_F(ShopTest, RowsMarkWhatIsWornAndGreyPricesTheBalanceDoesNotReach) {
  world.enterRoom();
  open();
  auto greyed = [&](int i) { return part(i, "TxtPrize").get<qv::UiText>()->colour == shop().PrecioCorto; };
  EXPECT_TRUE(part(10, "Puesto").activeSelf()) << "the first dress is worn from the start";
  EXPECT_FALSE(part(4, "Puesto").activeSelf());
  EXPECT_FALSE(greyed(0));  // 3000 of 5000
  EXPECT_TRUE(greyed(7));   // 7000
  EXPECT_FALSE(greyed(10)) << "an owned item is never short";
  press(4);  // 2000 left
  EXPECT_TRUE(greyed(0));
  // Item 4 costs 3000 and only 2000 is left, but it is owned now, so its price is not greyed.
  EXPECT_FALSE(greyed(4));
  EXPECT_TRUE(part(4, "Comprado").activeSelf()) << "the bought cue";
  world.run(1.5);
  EXPECT_FALSE(part(4, "Comprado").activeSelf()) << "the cue is short";
  press(4);
  EXPECT_TRUE(part(4, "Puesto").activeSelf());
  // Dress 1 is worn, so this press removes it and its number falls to 0.
  press(10);
  EXPECT_FALSE(part(10, "Puesto").activeSelf()) << "dress 1 taken off";
  EXPECT_EQ(store().getInt("VestidoActual"), 0);
}

// Every row shows a picture of its own item, drawn from the room's models: none is blank, and no two are the
// same (the dresses differ only by their pattern, the no-skirt item by its sign over the skirt).
TEST_F(ShopTest, EveryRowShowsAPictureOfItsOwnItem) {
  world.enterRoom();
  open();
  Textures& textures = world.w.engine.service<Textures>();
  std::vector<qv::Image> pictures;
  for (int i = 0; i < shop::kItems; ++i) {
    // The image holds a texture name, not a texture; the library resolves it to the pixels.
    const std::string& name = part(i, "Image").get<qv::UiImage>()->texture;
    std::shared_ptr<qv::Texture> tex = textures.byName(name);
    ASSERT_TRUE(tex) << i << " " << name;
    const qv::Image& img = tex->pixels();
    int opaque = 0;
    for (const qv::Rgba8& p : img.pixels()) opaque += p.a > 200;
    // More than one pixel in forty must be nearly solid: a picture of 200 by 200 would need over
    // 1000.
    EXPECT_GT(opaque, img.width() * img.height() / 40) << "item " << i << " is (nearly) blank";
    EXPECT_EQ(img.pixel(0, 0).a, 0) << "item " << i << ": the corner stays transparent";
    // Compares with all earlier pictures, so the 23 items are checked in 253 pairs.
    for (size_t j = 0; j < pictures.size(); ++j) EXPECT_NE(img, pictures[j]) << "items " << j << " and " << i;
    pictures.push_back(img);
  }
}

// The column scrolls with the wheel far enough to bring every row wholly into view, where a press reaches its
// button and the name, the price and the caption are at least 14 pixels high, at every window size.
TEST(ShopColumn, TheWheelBringsEveryRowIntoReachAtEveryWindowSize) {
  for (glm::ivec2 size : {glm::ivec2(800, 480), glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(2400, 1080)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    SpineWorld world;
    // The size is set before the room is entered, so the scene is built for that window.
    world.w.platform.setScreen(size, 160.0f);
    world.enterRoom();
    world.click("PulsaBotonTienda");
    world.run(0.5);
    tienda1& shop = world.get<tienda1>("Interface");
    qv::UiLayout layout(size);
    const qv::UiArea view = layout.place(world.obj("Lista"))->screen;
    auto screenOf = [&](qv::GameObject& o) { return layout.place(o)->screen; };
    for (int i = 0; i < shop::kItems; ++i) {
      qv::GameObject& button = world.obj(std::to_string(i));
      auto inView = [&] {
        // Measured afresh on each call, since the wheel moves the button between calls. The half
        // pixel allows for rounding at the edges.
        qv::UiArea b = screenOf(button);
        return b.y >= view.y - 0.5f && b.yMax() <= view.yMax() + 0.5f;
      };
      // Scrolls on from where the previous row left the column, and stops as soon as the button
      // fits. The cap of 60 turns makes an unreachable row fail below instead of looping forever.
      for (int turns = 0; turns < 60 && !inView(); ++turns) {
        // The pointer is put over the list on each turn so that the wheel acts on the column.
        world.w.platform.pointerMove(view.center());
        world.w.platform.queue([](qv::Input& in) { in.addWheel(-1.0f); });
        world.step();
      }
      ASSERT_TRUE(inView()) << "row " << i << " never came into view";
      qv::GameObject* hit = world.ui->raycast(screenOf(button).center());
      // The ray may hit something drawn on the button, such as its caption, so the walk climbs the
      // parents until it meets the button or runs out.
      while (hit && hit != &button)
        hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr;
      EXPECT_EQ(hit, &button) << "a press on row " << i << " reaches its button";
      for (const char* part : {"Text", "TxtPrize"}) {
        qv::GameObject* o = shop.fila(i);
        for (qv::Transform* c : o->transform().children())
          if (c->gameObject().name() == part) {
            auto placed = layout.place(c->gameObject());
            // Font size is in canvas units and the scale turns it into pixels: size 28 at scale
            // 0.5 gives exactly 14.
            float px = placed->map.scale.y * static_cast<float>(c->gameObject().get<qv::UiText>()->fontSize);
            EXPECT_GE(px, 14.0f) << part << " of row " << i;
          }
      }
    }
    // And back up to the first row with the wheel the other way.
    for (int turns = 0; turns < 60; ++turns) {
      // There is no early stop here: the turns keep pushing once the top is reached, and the first
      // row must still lie inside the view.
      world.w.platform.pointerMove(view.center());
      world.w.platform.queue([](qv::Input& in) { in.addWheel(3.0f); });
      world.step();
    }
    qv::UiArea first = screenOf(world.obj("0"));
    EXPECT_LE(first.yMax(), view.yMax() + 0.5f);
    EXPECT_GE(first.y, view.y - 0.5f);
  }
}

// A drag over the column moves it; a short drag that starts on a button moves it too and buys nothing.
TEST_F(ShopTest, DraggingTheColumnScrollsItWithoutPressingAButton) {
  world.enterRoom();
  open();
  qv::UiLayout layout(world.w.engine.input().screenSize());
  glm::vec2 at = layout.place(world.obj("1"))->screen.center();
  float before = world.obj("Contenido").get<qv::UiRect>()->anchoredPosition.y;
  world.w.platform.pointerDown(at);
  // The press gets a frame of its own, so the gesture starts on the button of item 1 before any
  // movement.
  world.step();
  // Six moves of 25 pixels, one per frame, make the 150 pixels at which the pointer is released.
  for (int k = 1; k <= 6; ++k) {
    world.w.platform.pointerMove(at + glm::vec2(0, 25.0f * k));
    world.step();
  }
  world.w.platform.pointerUp(at + glm::vec2(0, 150));
  world.step();
  EXPECT_GT(world.obj("Contenido").get<qv::UiRect>()->anchoredPosition.y, before + 50.0f) << "150 pixels of drag, in canvas units";
  // Item 1 is not owned, so a press taken for a click would have spent coins or set a bit in
  // "Gafas".
  EXPECT_EQ(store().getInt("puntos"), 5000);
  EXPECT_EQ(store().getInt("Gafas"), 0);
}

}  // namespace
}  // namespace game::test
