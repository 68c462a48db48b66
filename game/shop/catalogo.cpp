// The catalogue's tables. The item's index is its number everywhere: its row's button name, its price, its
// picture and its place in these tables.
#include "game/shop/catalogo.h"

#include "engine/store/store.h"

namespace game::shop {

// Holds the shop's fixed data (names, captions, prices and save keys) and reads or prepares the
// saved state of each item. A device language becomes a row number, which picks the names and
// captions; an item number picks the price and the save entry. That entry tells how ownership and
// wearing are stored: either one key for the item alone, or a bit in a shared mask plus a second
// key with the number of the piece worn. The tables run in parallel, so a new item or language has
// to go into each at the same position.
const Productos& productos() {
  // Rows stand in the order of filaIdioma's results. Item 16 is blank in rows 2 to 8, and nombre
  // fills such gaps from the English row.
  static const Productos table = {{
      {"Gafas 1", "Gafas 2", "Gafas 3", "Sombrero Santa", "Sombrero Bruja", "Sombrero Tela", "Gorro Fiesta",
       "Cinta Pelo", "No Falda", "Chaqueta", "Vestido 1", "Vestido 2", "Vestido 3", "Samurai", "Arco",
       "Vestido sexy", "Orejas gato", "LoL Mask", "Bunny Mask Bio", "Golden Totoro", "Skull dress", "Dragon",
       "Gatito"},
      {"Glasses 1", "Glasses 2", "Glasses 3", "Santa Hat", "Witch Hat", "Hat", "Party Hat", "Hair Ribbon",
       "No Skirt", "Jacket", "Dress 1", "Dress 2", "Dress 3", "Samurai", "Bow", "Sexy Dress", "Cat", "LoL Mask",
       "Bunny Mask Bio", "Golden Totoro", "Skull dress", "Dragon", "Kitty"},
      {"Lunettes 1", "Lunettes 2", "Lunettes 3", "Santa Hat", "Chapeau de sorcière", "Chapeau", "Chapeau de fête",
       "Hair Ribbon", "Non Jupe", "Jacket", "Robe 1", "Robe 2", "Robe 3", "Samurai", "Bow", "Robe 4", "",
       "LoL Mask", "Bunny Mask Bio", "Golden Totoro", "Skull dress", "Dragon", "Kitty"},
      {"Brille 1", "Brille 2", "Brille 3", "Santa Hat", "Hexe-Hut", "Hat Stoff", "Party-Hut", "Hair Ribbon",
       "Nein Rock", "Jacket", "Kleid 1", "Kleid 2", "Kleid 3", "Samurai", "Bow", "Kleid 4", "", "LoL Mask",
       "Bunny Mask Bio", "Golden Totoro", "Skull dress", "Dragon", "Kitty"},
      {"Очки 1", "Очки 2", "Очки 3", "Санта-Hat", "Ведьма Hat", "Шляпа Ткань", "Партия Hat", "лента для волос",
       "Нет юбка", "куртка", "платье 1", "платье 2", "платье 3", "Samurai", "Bow", "платье 4", "", "LoL Mask",
       "Bunny Mask Bio", "Golden Totoro", "Skull dress", "Dragon", "Kitty"},
      {"Okulary 1", "Okulary 2", "Okulary 3", "Czapka", "Czarownica kapelusz", "Hat Fabric", "Kapelusz",
       "Hair Ribbon", "Nie spódnicy", "Bluza", "Sukienka 1", "Sukienka 2", "Sukienka 3", "Samurai", "Bow",
       "Sukienka 4", "", "LoL Mask", "Bunny Mask Bio", "Golden Totoro", "Skull dress", "Dragon", "Kitty"},
      {"Óculos 1", "Óculos 2", "Óculos 3", "Chapéu Pai Natal", "Chapéu da bruxa", "Chapéu de Tecido",
       "Chapéu de Festa", "Fita Cabelo", "No Skirt", "Jacket", "Vestido 1", "Vestido 2", "Vestido 3", "Samurai",
       "Bow", "Vestido 4", "", "LoL Mask", "Bunny Mask Bio", "Golden Totoro", "Skull dress", "Dragon", "Kitty"},
      {"Occhiali 1", "Occhiali 2", "Occhiali 3", "Cappello Natale", "Strega Cappello", "Cappello",
       "Cappello partito", "Nastro capelli", "No Gonna", "Giacca", "Vestito 1", "Vestito 2", "Vestito 3", "Samurai",
       "Bow", "Vestito 4", "", "LoL Mask", "Bunny Mask Bio", "Golden Totoro", "Skull dress", "Dragon", "Kitty"},
      {"メガネ 1", "メガネ 2", "メガネ 3", "サンタクロースの帽子", "魔女の帽子", "ファブリックハット", "パーティーハット",
       "髪のリボン", "スカートを削除", "ジャケット", "ドレス 1", "ドレス 2", "ドレス 3", "日本刀", "Bow", "ドレス 4", "",
       "LoL Mask", "Bunny Mask Bio", "Golden Totoro", "Skull dress", "Dragon", "Kitty"},
  }};
  return table;
}

// Row 5's buy caption "Sprzedam" reads "I will sell" in Polish; it is the game's own caption and the buttons
// tell buy from wear by it, so it stays as it is.
const Frases& frases() {
  // One row per language, in the same order as productos. The columns are buy, close, already
  // owned, sell and set, so a caption moved within its row would change its meaning.
  static const Frases table = {{
      {"Comprar", "Salir", "lo tienes", "Vender", "Fijar"},
      {"Buy", "Close", "you got it", "Sell", "Set"},
      {"acheter", "Sortez", "vous l'avez", "Vendre", "Fixé"},
      {"kaufen", "herausgehen", "Sie haben es", "verkaufen", "setzen"},
      {"купить", "выйти", "Вы получили это", "продать", "указан"},
      {"Sprzedam", "Zostaw", "masz go", "sprzedać", "Ustaw"},
      {"Compre", "Deixar", "Você entendeu", "Vender", "Defina"},
      {"Compra", "Lasciare", "Avete ottenuto", "Vendere", "Fissare"},
      {"買う", "去る", "あなたはそれを得た", "販売", "ピンナップ"},
  }};
  return table;
}

// Prices by item number. Item 10 costs 0 and is also the dress that iniciaClaves gives to a new
// save.
const std::array<int, kItems>& precios() {
  static const std::array<int, kItems> table = {3000,  2000,  2000,  1000,  3000,  4000,  3000,  7000,
                                                20000, 10000, 0,     15000, 25000, 4000,  4000,  30000,
                                                20000, 25000, 30000, 35000, 20000, 50000, 65000};
  return table;
}

// The result indexes both productos and frases, so these numbers must change together with the
// order of their rows. Catalan and Basque share the Spanish row, Dutch the English one, and a
// language not listed gets kEnglishRow.
int filaIdioma(qv::SystemLanguage lang) {
  using L = qv::SystemLanguage;
  switch (lang) {
    case L::Spanish:
    case L::Catalan:
    case L::Basque: return 0;
    case L::English:
    case L::Dutch: return 1;
    case L::French: return 2;
    case L::German: return 3;
    case L::Russian: return 4;
    case L::Polish: return 5;
    case L::Portuguese: return 6;
    case L::Italian: return 7;
    case L::Japanese: return 8;
    default: return kEnglishRow;
  }
}

// Tells where an item is saved. An invalid number yields a shared default entry instead of reading
// past the table, and both results are references to statics that stay valid.
const Guardado& guardado(int item) {
  // In a shared mask each piece has its own power of two, while the worn number just counts up:
  // item 15 is bit 8 but number 4 among the dresses. Players' saves hold these keys, bits and
  // numbers, so changing one would alter what an existing save means.
  static const std::array<Guardado, kItems> table = {{
      {"Gafas", 1, "GafaActual", 1},
      {"Gafas", 2, "GafaActual", 2},
      {"Gafas", 4, "GafaActual", 3},
      {"Sombreros", 1, "SombreroActual", 1},
      {"Sombreros", 2, "SombreroActual", 2},
      {"Sombreros", 4, "SombreroActual", 3},
      {"Sombreros", 8, "SombreroActual", 4},
      {"Cintapelo", 0, {}, 0},
      {"Falda", 0, {}, 0},
      {"Chaqueta", 0, {}, 0},
      {"Vestidos", 1, "VestidoActual", 1},
      {"Vestidos", 2, "VestidoActual", 2},
      {"Vestidos", 4, "VestidoActual", 3},
      {"Espada", 0, {}, 0},
      {"Arco", 0, {}, 0},
      {"Vestidos", 8, "VestidoActual", 4},
      {"Orejas", 0, {}, 0},
      {"Mascara", 0, {}, 0},
      {"MascaraBio", 0, {}, 0},
      {"totoro", 0, {}, 0},
      {"Vestidos", 16, "VestidoActual", 5},
      {"dragon", 0, {}, 0},
      {"gatito", 0, {}, 0},
  }};
  static const Guardado none{};
  return valido(item) ? table[static_cast<size_t>(item)] : none;
}

// Guards the table lookups here, since item numbers are cast to size_t and a negative one would
// turn into a huge index.
bool valido(int item) { return item >= 0 && item < kItems; }

// Tells whether the item is owned, worn or not; an invalid number counts as not owned.
bool tiene(const qv::Store& store, int item) {
  if (!valido(item)) return false;
  const Guardado& g = guardado(item);
  int v = store.getInt(g.clave);
  // With Vestidos at 9 (1 + 8), items 10 and 15 are owned and item 11, bit 2, is not. A key of its
  // own means owned at 1 and owned and worn at 3.
  return g.grupo() ? (v & g.bit) != 0 : (v == 1 || v == 3);
}

// Tells whether the item is worn. For a shared group only the worn number is compared and the mask
// is not consulted, so code that changes one key must keep the other in step.
bool puesto(const qv::Store& store, int item) {
  if (!valido(item)) return false;
  const Guardado& g = guardado(item);
  // Worn numbers start at 1 in the table, so a stored 0 matches no piece of the group.
  return g.grupo() ? store.getInt(g.actual) == g.numero : store.getInt(g.clave) == 3;
}

// Writes starting values only for keys the store lacks, so running it again leaves progress alone.
// Returns the number of keys written: 17 for an empty store, 0 when nothing was missing.
int iniciaClaves(qv::Store& store) {
  int written = 0;
  auto put = [&](std::string_view key, int value) {
    store.setInt(key, value);
    ++written;
  };
  // The mask alone decides: if it exists, neither key is touched. One value serves both keys,
  // which works for 0 (nothing owned or worn) and for 1, where the first piece has both bit 1 and
  // number 1.
  auto group = [&](std::string_view mask, std::string_view worn, int value) {
    if (store.has(mask)) return;
    put(mask, value);
    put(worn, value);
  };
  auto single = [&](std::string_view key) {
    if (!store.has(key)) put(key, 0);
  };
  group("Gafas", "GafaActual", 0);
  group("Sombreros", "SombreroActual", 0);
  for (std::string_view key : {"Cintapelo", "Espada", "Arco", "Falda", "Chaqueta"}) single(key);
  // The starting 1 makes item 10 owned and worn, so a new save begins with a dress on while
  // glasses and hats begin empty.
  group("Vestidos", "VestidoActual", 1);
  for (std::string_view key : {"Orejas", "Mascara", "MascaraBio", "totoro", "dragon", "gatito"}) single(key);
  return written;
}

// Gives the name to show for an item. An invalid item gives an empty view; a row out of range is
// replaced by the English one. The view points into the static table, so it can be kept.
std::string_view nombre(int fila, int item) {
  if (!valido(item)) return {};
  if (fila < 0 || fila >= kLanguages) fila = kEnglishRow;
  std::string_view n = productos()[static_cast<size_t>(fila)][static_cast<size_t>(item)];
  // A blank translation falls back to English: item 16 in the French row comes out as "Cat".
  return n.empty() ? productos()[kEnglishRow][static_cast<size_t>(item)] : n;
}

}  // namespace game::shop
