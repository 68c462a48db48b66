// The shop's catalogue: 23 items in their fixed order, their prices, their names in nine language rows, the
// buttons' captions, and how the store records that an item is owned and that it is worn or placed.
#pragma once
#include <array>
#include <string_view>

#include "engine/platform/language.h"

namespace qv {
class Store;
}

namespace game::shop {

constexpr int kItems = 23;
constexpr int kLanguages = 9;
constexpr int kPhrases = 5;
constexpr int kEnglishRow = 1;  // the row until the shop starts, and for every language without a row

// Columns of the phrase table the shop uses (1 and 3, "close" and "sell", are kept but unused).
enum Frase { kComprar = 0, kSalir = 1, kLoTienes = 2, kVender = 3, kFijar = 4 };

using Productos = std::array<std::array<std::string_view, kItems>, kLanguages>;
using Frases = std::array<std::array<std::string_view, kPhrases>, kLanguages>;
const Productos& productos();
const Frases& frases();
const std::array<int, kItems>& precios();

// The language row for a system language: Spanish, Catalan and Basque read row 0; French 2, German 3,
// Russian 4, Polish 5, Portuguese 6, Italian 7, Japanese 8; English, Dutch and everything else row 1.
int filaIdioma(qv::SystemLanguage lang);

// How one item's ownership and wearing are stored. A group item is one bit of a mask key ("Gafas",
// "Sombreros", "Vestidos") and worn when the group's worn key holds its number within the group (1..n); a
// single item has a key of its own: 0 not owned, 1 owned and put away, 3 worn or placed.
struct Guardado {
  std::string_view clave;   // the mask key, or the item's own key
  int bit = 0;              // the mask bit; 0 for a single item
  std::string_view actual;  // the group's worn key; empty for a single item
  int numero = 0;           // the item's number within its group, 1..n; 0 for a single item
  bool grupo() const { return bit != 0; }
};
const Guardado& guardado(int item);
bool valido(int item);

// The stored facts, read afresh from the store each time.
bool tiene(const qv::Store& store, int item);
bool puesto(const qv::Store& store, int item);

// The wardrobe keys written at the room's start when they are absent, in the order they are written; a worn
// key goes only with its absent mask key. Returns how many keys it wrote. Nothing is flushed.
int iniciaClaves(qv::Store& store);

// The item's name in a row. An empty entry (item 16 in rows 2 to 8) falls back to the English name, so every
// row has a caption.
std::string_view nombre(int fila, int item);

}  // namespace game::shop
