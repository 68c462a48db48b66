// The chat's painted textures: one for every name the screen draws, each with something to see.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/texture.h"
#include "game/chat/chat_art.h"

namespace game {
namespace {

// Walks the whole texture list once, collecting names while counting nearly opaque and nearly
// clear pixels, then checks that the names the screen uses are among those collected. Painting by
// name is checked last: an unknown name gives an empty result, and painting the same name twice
// gives equal ones.
TEST(ChatArt, EveryTextureTheScreenNamesIsPainted) {
  std::set<std::string> names;
  for (const auto& t : ChatArt::textures()) {
    names.insert(t->name());
    int opaque = 0, clear = 0;
    for (int y = 0; y < t->height(); ++y)
      for (int x = 0; x < t->width(); ++x) {
        float a = t->pixel(x, y).a;
        opaque += a > 0.99f;
        clear += a < 0.01f;
      }
    // Integer division: a 64 by 64 texture has 4096 pixels, so at least 82 of them must be opaque.
    EXPECT_GT(opaque, t->width() * t->height() / 50) << t->name();
    EXPECT_FALSE(t->pixels().uniform()) << t->name();
    if (t->name() == ChatArt::kFeliz || t->name() == ChatArt::kIconoManda) {
      EXPECT_GT(clear, 0) << t->name() << ": icons are cut out, not squares";
    }
  }
  for (auto n : {ChatArt::kFondomenu, ChatArt::kFondomenunicks, ChatArt::kCabecera, ChatArt::kFondoicon,
                 ChatArt::kFeliz, ChatArt::kTriste, ChatArt::kSorpresa, ChatArt::kAvatarOtros,
                 ChatArt::kAvatarPropio, ChatArt::kIconoManda})
    EXPECT_TRUE(names.count(std::string(n))) << n;
  EXPECT_TRUE(ChatArt::paint("chat_no_such_texture").empty());
  EXPECT_EQ(ChatArt::paint(ChatArt::kFeliz), ChatArt::paint(ChatArt::kFeliz)) << "painted the same every time";
}

}  // namespace
}  // namespace game
