// The catalogue's rules: the language rows, what the keys say is owned and worn, and the start-up writes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/store/store.h"
#include "game/shop/catalogo.h"

namespace game::shop {
namespace {

TEST(Catalogo, SystemLanguagesPickTheirRowAndEveryOtherPicksEnglish) {
  using L = qv::SystemLanguage;
  const std::pair<L, int> cases[] = {
      {L::Spanish, 0}, {L::Catalan, 0},    {L::Basque, 0},  {L::English, 1}, {L::Dutch, 1},
      {L::Korean, 1},  {L::Unknown, 1},    {L::Chinese, 1}, {L::French, 2},  {L::German, 3},
      {L::Russian, 4}, {L::Polish, 5},     {L::Portuguese, 6}, {L::Italian, 7}, {L::Japanese, 8},
  };
  for (auto [lang, row] : cases) EXPECT_EQ(filaIdioma(lang), row) << qv::languageName(lang);
}

TEST(Catalogo, CaptionsOfTheRowsTheShopIsTestedIn) {
  EXPECT_EQ(frases()[0][kComprar], "Comprar");
  EXPECT_EQ(frases()[0][kFijar], "Fijar");
  EXPECT_EQ(frases()[1][kLoTienes], "you got it");
  EXPECT_EQ(frases()[5][kComprar], "Sprzedam");
  EXPECT_EQ(frases()[5][kFijar], "Ustaw");
  // The buttons tell buy from wear by the caption: the two must differ in every row.
  for (int row = 0; row < kLanguages; ++row) EXPECT_NE(frases()[row][kComprar], frases()[row][kFijar]) << row;
}

// Each group's bits are distinct single bits, and its worn numbers run 1..n in item order, as the room
// reads them (glasses 1..3, hats 1..4, dresses 1..5).
TEST(Catalogo, GroupsUseDistinctBitsAndWornNumbersInItemOrder) {
  std::map<std::string_view, std::pair<int, int>> seen;  // key -> (bits so far, last number)
  std::set<std::string_view> singles;
  for (int i = 0; i < kItems; ++i) {
    const Guardado& g = guardado(i);
    if (!g.grupo()) {
      EXPECT_TRUE(singles.insert(g.clave).second) << "two items share " << g.clave;
      continue;
    }
    auto& [bits, last] = seen[g.clave];
    EXPECT_EQ(g.bit & (g.bit - 1), 0) << i;
    EXPECT_EQ(bits & g.bit, 0) << i;
    EXPECT_EQ(g.numero, last + 1) << i;
    EXPECT_EQ(g.bit, 1 << (g.numero - 1)) << i;
    bits |= g.bit;
    last = g.numero;
  }
  EXPECT_EQ(seen["Gafas"].second, 3);
  EXPECT_EQ(seen["Sombreros"].second, 4);
  EXPECT_EQ(seen["Vestidos"].second, 5);
  EXPECT_EQ(singles.size(), 11u);
}

TEST(Catalogo, OwnedAndWornFollowTheKeys) {
  auto store = qv::Store::inMemory();
  store->setInt("Vestidos", 13);  // bits 1, 4, 8
  store->setInt("VestidoActual", 3);
  store->setInt("dragon", 1);
  store->setInt("gatito", 3);
  store->setInt("totoro", 2);  // even: not a value the shop writes, and not owned
  const struct {
    int item;
    bool owned, worn;
  } cases[] = {
      {10, true, false}, {11, false, false}, {12, true, true}, {15, true, false}, {20, false, false},
      {21, true, false}, {22, true, true},   {19, false, false}, {0, false, false}, {-1, false, false},
      {23, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tiene(*store, c.item), c.owned) << c.item;
    EXPECT_EQ(puesto(*store, c.item), c.worn) << c.item;
  }
}

TEST(Catalogo, StartWritesEveryAbsentWardrobeKeyOnce) {
  auto store = qv::Store::inMemory();
  EXPECT_EQ(iniciaClaves(*store), 17);
  EXPECT_EQ(store->getInt("Vestidos"), 1);
  EXPECT_EQ(store->getInt("VestidoActual"), 1);
  for (const char* key : {"Gafas", "GafaActual", "Sombreros", "SombreroActual", "Cintapelo", "Falda", "Chaqueta",
                          "Espada", "Arco", "Orejas", "Mascara", "MascaraBio", "totoro", "dragon", "gatito"}) {
    EXPECT_TRUE(store->has(key)) << key;
    EXPECT_EQ(store->getInt(key), 0) << key;
  }
  EXPECT_FALSE(store->has("puntos")) << "the coins are the balance's business";
  EXPECT_EQ(iniciaClaves(*store), 0) << "a second start writes nothing";
}

TEST(Catalogo, PresentKeysAreNeverResetAndAWornKeyGoesOnlyWithItsMask) {
  auto store = qv::Store::inMemory();
  store->setInt("Vestidos", 0);  // present at 0: not the first dress again
  store->setInt("Gafas", 4);     // owned, worn key absent: stays absent
  store->setInt("dragon", 3);
  store->setInt("Espada", 0);
  iniciaClaves(*store);
  EXPECT_EQ(store->getInt("Vestidos"), 0);
  EXPECT_FALSE(store->has("VestidoActual"));
  EXPECT_EQ(store->getInt("Gafas"), 4);
  EXPECT_FALSE(store->has("GafaActual"));
  EXPECT_EQ(store->getInt("dragon"), 3);
  EXPECT_TRUE(store->has("SombreroActual"));
}

TEST(Catalogo, EveryRowNamesEveryItemAndTheEmptyCatFallsBackToEnglish) {
  for (int row = 0; row < kLanguages; ++row)
    for (int i = 0; i < kItems; ++i) EXPECT_FALSE(nombre(row, i).empty()) << row << " " << i;
  EXPECT_EQ(productos()[2][16], "") << "the table keeps its empty entry";
  EXPECT_EQ(nombre(2, 16), "Cat");
  EXPECT_EQ(nombre(0, 16), "Orejas gato");
  EXPECT_EQ(nombre(8, 13), "日本刀");
  EXPECT_EQ(nombre(9, 4), "Witch Hat") << "a row out of range reads English";
}

}  // namespace
}  // namespace game::shop
