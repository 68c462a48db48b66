// The memory game's pictures: ten faces a player can tell apart by shape alone, found through the library by
// name, and its sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/texture.h"
#include "game/assets/sounds.h"
#include "game/assets/textures.h"
#include "game/install.h"
#include "game/pairs/pairs_art.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

// The face's outline: the dark ink drawn around the shape in the middle of the card, whatever the shape's
// colour (the small corner marks left out).
std::vector<bool> outline(const qv::Image& img) {
  std::vector<bool> mask;
  for (int y = 40; y < img.height() - 40; ++y)
    for (int x = 10; x < img.width() - 10; ++x) {
      qv::Rgba8 p = img.pixel(x, y);
      mask.push_back(p.r < 60 && p.g < 55 && p.b < 65);
    }
  return mask;
}

TEST(PairsArt, TheTenFacesDifferInShapeNotOnlyInColour) {
  std::vector<std::vector<bool>> shapes;
  for (std::string_view name : pairs_art::kFaceNames) shapes.push_back(outline(pairs_art::paint(name)));
  for (size_t a = 0; a < shapes.size(); ++a) {
    size_t area = std::count(shapes[a].begin(), shapes[a].end(), true);
    EXPECT_GT(area, shapes[a].size() / 40) << pairs_art::kFaceNames[a] << " is drawn with a bold outline";
    for (size_t b = a + 1; b < shapes.size(); ++b) {
      size_t both = 0, either = 0;
      for (size_t i = 0; i < shapes[a].size(); ++i) {
        both += shapes[a][i] && shapes[b][i];
        either += shapes[a][i] || shapes[b][i];
      }
      EXPECT_LT(static_cast<double>(both) / static_cast<double>(either), 0.5)
          << pairs_art::kFaceNames[a] << " and " << pairs_art::kFaceNames[b] << " have nearly the same outline";
    }
  }
}

TEST(PairsArt, ThePicturesAndSoundsAreFoundByNameOnceRegistered) {
  qv::test::TestWorld w;
  registerLibraries(w.engine);
  Textures& textures = w.engine.service<Textures>();
  std::vector<std::string_view> names(pairs_art::kFaceNames.begin(), pairs_art::kFaceNames.end());
  names.insert(names.end(), {pairs_art::kBack, pairs_art::kScoreBox, pairs_art::kTable});
  for (std::string_view name : names) {
    std::shared_ptr<qv::Texture> t = textures.byName(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->name(), name);
  }
  EXPECT_EQ(textures.byName("pairs/cara_nada"), nullptr);
  Sounds& sounds = w.engine.service<Sounds>();
  for (std::string_view name : {pairs_art::kTap, pairs_art::kMiss, pairs_art::kPair, pairs_art::kWin, pairs_art::kCoins}) {
    auto clip = sounds.byName(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->samples(), 0) << name;
  }
  EXPECT_EQ(sounds.byName("pairs/nada"), nullptr);
}

}  // namespace
}  // namespace game::test
