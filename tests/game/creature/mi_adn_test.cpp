// The genome: colour text, reading only present keys, keeping the birth genome, the random draw's ranges, the
// healthy ranges and indexes kept inside their lists.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/store/store.h"
#include "game/creature/mi_adn.h"

namespace game {
namespace {

// Checks the genome's plain functions without a scene: colours to text and back, genes read from
// and written to a store, the random draw, the count of unhealthy genes, and the clamp for list
// indexes. In the game's flow a drawn genome is stored once, gene by gene, and later read over a
// default one, so the store wins wherever it has a key. Reading must therefore accept damaged text
// and missing keys without failing.
TEST(ParseColor, ReadsTheFourPartsAndKeepsThemInRange) {
  // The last part loses its final character before it is read, so 0.55 gives 0.5. A missing part
  // counts as 1, while an empty or unreadable one, nan and inf included, gives 0; the rest is held
  // to 0..1.
  struct Case {
    const char* text;
    glm::vec4 want;
  } cases[] = {
      {"RGBA(0.5, 0.25, 1.0, 1.00)", {0.5f, 0.25f, 1.0f, 1.0f}},  // the last digit before ")" is not read
      {"(1, 0, 0, 1)", {1, 0, 0, 0}},                             // alpha loses its only digit: an empty part
      {"", {0, 1, 1, 1}},                                         // an empty first part, the rest missing
      {"no brackets", {0, 1, 1, 1}},
      {"x(0.2,0.4)", {0.2f, 0, 1, 1}},                              // "0.4" loses its 4 and reads as 0
      {"c( 2.50 , -1.000, blue, 0.55)", {1, 0, 0, 0.5f}},         // kept to 0..1; a word gives 0
      {"(0.1, nan, inf, 0.30)", {0.1f, 0, 0, 0.3f}},
  };
  for (const Case& c : cases) {
    glm::vec4 got = ParseColor(c.text);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-6f) << c.text << " part " << i;
  }
}

TEST(ParseColor, TheStoredFormReadsBackWithinAThousandth) {
  // Alpha is 1, so the digit lost in reading back is only a zero.
  glm::vec4 c{0.123f, 0.6f, 1.0f, 1.0f};
  glm::vec4 back = ParseColor(ColorText(c));
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(back[i], c[i], 1e-3f) << i;
}

TEST(LeeAdn, OnlyPresentKeysReplaceGenesAndTheBirthGenomeIsStoredOnce) {
  auto store = qv::Store::inMemory();
  MiAdn adn;
  adn.Aspecto = 113;
  adn.Forma = 2;
  LeeAdn(*store, adn, true);
  EXPECT_EQ(adn.Aspecto, 113) << "an empty store must not read as zero width";
  EXPECT_EQ(adn.Forma, 2);
  EXPECT_FLOAT_EQ(adn.ColorPiel.r, 0.5f);

  store->setInt("Aspecto", 90);
  store->setString("ColorPiel", "RGBA(0.900, 0.800, 0.700, 1.000)");
  store->setString("Nombre", "Pip");
  LeeAdn(*store, adn, true);
  EXPECT_EQ(adn.Aspecto, 90);
  // Forma has no key yet, so the value set in the struct stays.
  EXPECT_EQ(adn.Forma, 2);
  EXPECT_NEAR(adn.ColorPiel.g, 0.8f, 1e-6f);
  EXPECT_EQ(adn.Nombre, "Pip");

  MiAdn born;
  born.SepOjos = 33;
  born.Aspecto = 101;
  // True means that at least one gene was missing and has been written; the second call finds them
  // all and returns false.
  EXPECT_TRUE(GuardaAdnNuevo(*store, born));
  EXPECT_EQ(store->getInt("SepOjos"), 33);
  EXPECT_EQ(store->getInt("Aspecto"), 90) << "a stored gene is never overwritten";
  EXPECT_EQ(store->getString("ColorPiel"), "RGBA(0.900, 0.800, 0.700, 1.000)");
  EXPECT_FALSE(GuardaAdnNuevo(*store, MiAdn{})) << "everything is stored now";
  EXPECT_FALSE(store->has("Nombre") && store->getString("Nombre") != "Pip");
}

TEST(AsignaClases, EveryGeneReachesBothEndsOfItsRangeAndNoFurther) {
  qv::Random r(11);
  std::set<int> sep, tam, asp, forma, piel, boca;
  float minOjo = 1, maxOjo = 0, minPiel = 1;
  // The widest gene has 65 values, so 6000 draws reach both ends with near certainty, and the
  // fixed seed makes every run the same.
  for (int i = 0; i < 6000; ++i) {
    MiAdn a = AsignaClases(r);
    sep.insert(a.SepOjos);
    tam.insert(a.TamOjo);
    asp.insert(a.Aspecto);
    forma.insert(a.Forma);
    piel.insert(a.Piel);
    boca.insert(a.Boca);
    minOjo = std::min({minOjo, a.ColorOjo.r, a.ColorOjo.g, a.ColorOjo.b});
    maxOjo = std::max({maxOjo, a.ColorOjo.r, a.ColorOjo.g, a.ColorOjo.b});
    // Green is left out because its floor is 0.5, lower than the 0.6 of red and blue.
    minPiel = std::min({minPiel, a.ColorPiel.r, a.ColorPiel.b});
    EXPECT_GE(a.ColorPiel.g, 0.5f);
    EXPECT_EQ(a.ColorOjo.a, 1.0f);
  }
  struct Range {
    const char* gene;
    const std::set<int>& seen;
    int lo, hi;
  } ranges[] = {{"SepOjos", sep, -10, 54}, {"TamOjo", tam, 85, 109}, {"Aspecto", asp, 85, 114},
                {"Forma", forma, 0, 2},    {"Piel", piel, 0, 4},     {"Boca", boca, 0, 3}};
  for (const Range& g : ranges) {
    // A std::set is sorted, so its first and last elements are the smallest and largest value
    // drawn.
    EXPECT_EQ(*g.seen.begin(), g.lo) << g.gene;
    EXPECT_EQ(*g.seen.rbegin(), g.hi) << g.gene;
  }
  EXPECT_GE(minOjo, 0.1f);
  EXPECT_LE(maxOjo, 1.0f);
  EXPECT_GE(minPiel, 0.6f);
}

TEST(MiAdn, GenesOutsideTheirHealthyRangesAreCountedWithInclusiveBounds) {
  // The healthy ranges are -5..45, 90..100 and 87..100, narrower than what can be drawn: -10, 85
  // and 114 are all possible at birth and count as three.
  struct Case {
    int sep, tam, asp, out;
  } cases[] = {{1, 95, 100, 0},  {-5, 90, 87, 0},  {45, 100, 100, 0}, {-6, 95, 100, 1},
               {46, 95, 100, 1}, {1, 89, 100, 1},  {1, 101, 100, 1},  {1, 95, 86, 1},
               {1, 95, 101, 1},  {50, 95, 120, 2}, {-10, 85, 114, 3}};
  for (const Case& c : cases) {
    MiAdn a;
    a.SepOjos = c.sep;
    a.TamOjo = c.tam;
    a.Aspecto = c.asp;
    EXPECT_EQ(a.genesOutOfRange(), c.out) << c.sep << " " << c.tam << " " << c.asp;
  }
}

TEST(IndiceEn, AStoredIndexNeverPointsPastItsList) {
  struct Case {
    // Below zero gives 0 and past the end gives the last index. An empty list also gives 0, which
    // is no valid element, so a caller must check for emptiness itself.
    int index;
    size_t count, want;
  } cases[] = {{-3, 3, 0}, {0, 3, 0}, {2, 3, 2}, {3, 3, 2}, {1 << 30, 5, 4}, {4, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(IndiceEn(c.index, c.count), c.want) << c.index << " of " << c.count;
}

}  // namespace
}  // namespace game
