// The genome: colour text, reading present keys only, storing the birth genome, the random draw.
#include "game/creature/mi_adn.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/random.h"
#include "engine/store/store.h"
#include "game/creature/creature_keys.h"

namespace game {
namespace {

// Turns a creature's genome into stored values and back, and draws new ones at random.
// AsignaClases makes a genome, GuardaAdnNuevo stores the genes the store still lacks, and LeeAdn
// reads back those present. Colours travel as text through ColorText and ParseColor, while the
// whole-number genes go through one table shared by reading and writing.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A decimal number with "." as its mark, nothing else around it but blanks; 0 when it is not one.
float part(std::string_view s) {
  s = trim(s);
  // from_chars does not accept a leading plus sign, so it is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0.0f;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  // The number must use up the whole piece: in the fixed format "1e-2" stops at the "e" and so
  // counts as 0. The finite test is needed because from_chars also accepts "nan" and "inf".
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return 0.0f;
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// Both bounds are allowed values. SepOjos 50, TamOjo 95 and Aspecto 86 give 2.
int MiAdn::genesOutOfRange() const {
  int n = 0;
  if (SepOjos < -5 || SepOjos > 45) ++n;
  if (TamOjo < 90 || TamOjo > 100) ++n;
  if (Aspecto < 87 || Aspecto > 100) ++n;
  return n;
}

glm::vec4 ParseColor(std::string_view text) {
  size_t open = text.find('(');
  size_t close = text.find(')');
  // Signed positions let -1 stand for a missing bracket, and let the length go negative where
  // unsigned arithmetic would wrap.
  long a = open == std::string_view::npos ? -1 : static_cast<long>(open);
  long b = close == std::string_view::npos ? -1 : static_cast<long>(close);
  long from = a + 1;
  long length = b - a - 2;
  std::string_view inner;
  if (length > 0 && from + length <= static_cast<long>(text.size())) inner = text.substr(from, length);
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t comma = inner.find(',', start);
    parts.push_back(inner.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Components beyond the pieces found stay 1, and pieces after the fourth are ignored.
  glm::vec4 c(1.0f);
  for (size_t i = 0; i < parts.size() && i < 4; ++i) c[static_cast<int>(i)] = part(parts[i]);
  return c;
}

std::string ColorText(glm::vec4 c) {
  char buf[80];
  auto q = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", q(c.r), q(c.g), q(c.b), q(c.a));
  return buf;
}

namespace {

// The whole-number genes and where each is stored, read and written in this one order.
struct IntGene {
  StoreKey key;
  // A pointer to member lets one loop reach each gene, so a gene added to the table is both read
  // and stored.
  int32_t MiAdn::*field;
};
const IntGene kIntGenes[] = {
    {keys::kGenSepOjos, &MiAdn::SepOjos}, {keys::kGenTamOjos, &MiAdn::TamOjo}, {keys::kGenAspecto, &MiAdn::Aspecto},
    {keys::kGenForma, &MiAdn::Forma},     {keys::kGenPiel, &MiAdn::Piel},     {keys::kGenBoca, &MiAdn::Boca},
};

}  // namespace

void LeeAdn(const qv::Store& store, MiAdn& adn, bool withName) {
  using namespace keys;
  if (store.has(kGenColorOjo)) adn.ColorOjo = ParseColor(store.getString(kGenColorOjo));
  if (store.has(kGenColorPiel)) adn.ColorPiel = ParseColor(store.getString(kGenColorPiel));
  // An absent key leaves the value adn already had, so the caller's values act as defaults.
  for (const auto& [key, field] : kIntGenes)
    if (store.has(key)) adn.*field = store.getInt(key);
  if (withName) adn.Nombre = store.getString(kGenNombre);
}

// Present keys are never overwritten. The store may then differ from adn, and LeeAdn gives the
// values that count. The name is not written.
bool GuardaAdnNuevo(qv::Store& store, const MiAdn& adn) {
  using namespace keys;
  bool wrote = false;
  auto text = [&](StoreKey key, glm::vec4 c) {
    if (store.has(key)) return;
    store.setString(key, ColorText(c));
    wrote = true;
  };
  text(kGenColorOjo, adn.ColorOjo);
  text(kGenColorPiel, adn.ColorPiel);
  for (const auto& [key, field] : kIntGenes) {
    if (store.has(key)) continue;
    store.setInt(key, adn.*field);
    wrote = true;
  }
  return wrote;
}

MiAdn AsignaClases(qv::Random& r) {
  MiAdn adn;
  // Braces evaluate left to right, so the order of draws is fixed; moving a line changes the
  // genome a given seed yields.
  adn.ColorOjo = {r.range(0.1f, 1.0f), r.range(0.1f, 1.0f), r.range(0.1f, 1.0f), 1.0f};
  adn.ColorPiel = {r.range(0.6f, 1.0f), r.range(0.5f, 1.0f), r.range(0.6f, 1.0f), 1.0f};
  adn.SepOjos = r.range(-10, 55);
  adn.TamOjo = r.range(85, 110);
  adn.Aspecto = r.range(85, 115);
  // The bounds 3, 5 and 4 match the numbers of shapes, skins and mouths in CreatureArt.
  adn.Forma = r.range(0, 3);
  adn.Piel = r.range(0, 5);
  adn.Boca = r.range(0, 4);
  return adn;
}

size_t IndiceEn(int32_t index, size_t count) {
  // For an empty list the result 0 is no valid index, so callers check for that. Otherwise -2 of 5
  // gives 0 and 7 of 5 gives 4.
  if (count == 0 || index < 0) return 0;
  return std::min(static_cast<size_t>(index), count - 1);
}

}  // namespace game
