// The libraries answer names by the prefix a subsystem registered: what the chat and the match-three paint and
// play is found by name, unknown names are refused, and a prefix has one owner.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/render/texture.h"
#include "game/assets/sounds.h"
#include "game/assets/textures.h"
#include "game/chat/chat_art.h"
#include "game/chat/chat_library.h"
#include "game/install.h"
#include "kits/match3/art.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

// Checks lookup by name in the texture and sound libraries. A chat picture is unknown until
// registerLibraries installs the painters. After that, the first byName of a listed picture must
// give a texture carrying that same name, and a second byName the very same object. Sounds go
// through the same call and must hold samples. The second test registers a painter of its own to
// check who may own a prefix.
TEST(Libraries, EachSubsystemsNamesAreAnsweredAfterRegistration) {
  qv::test::TestWorld w;
  Textures& textures = w.engine.service<Textures>();
  EXPECT_EQ(textures.byName(ChatArt::kCabecera), nullptr) << "nothing is known before the chat registers";
  registerLibraries(w.engine);
  for (std::string_view name : {ChatArt::kCabecera, ChatArt::kFeliz, std::string_view(m3::art::kTile)}) {
    std::shared_ptr<qv::Texture> t = textures.byName(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->name(), name);
    EXPECT_EQ(textures.byName(name), t) << name << " is painted once and shared";
  }
  EXPECT_EQ(textures.byName("chat_no_such_picture"), nullptr) << "the prefix alone is not enough";
  EXPECT_EQ(textures.byName("nobody/knows"), nullptr);

  Sounds& sounds = w.engine.service<Sounds>();
  for (std::string_view name : {kChatBeep, kChatBeepRx}) {
    auto clip = sounds.byName(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->samples(), 0) << name;
  }
  EXPECT_EQ(sounds.byName("chat_no_such_sound"), nullptr);
}

TEST(Libraries, APrefixHasOneOwnerAndMadeTexturesAreAnsweredToo) {
  qv::test::TestWorld w;
  Textures& textures = w.engine.service<Textures>();
  // Answers whatever name it is given with one red pixel, so any name under its prefix is found.
  auto dot = [](std::string_view) -> std::optional<qv::Image> { return qv::Image(1, 1, {255, 0, 0, 255}); };
  EXPECT_TRUE(textures.addPainter("dot/", dot));
  EXPECT_FALSE(textures.addPainter("dot/", dot)) << "a second owner of a prefix is refused";
  // An empty prefix would match every name, so it is refused although nobody owns it.
  EXPECT_FALSE(textures.addPainter("", dot));
  // The swatch comes from the library itself, not from the painter added above, yet byName must
  // return the same object.
  std::shared_ptr<qv::Texture> swatch = textures.swatch(qv::colors::white);
  EXPECT_EQ(textures.byName(swatch->name()), swatch) << "a texture made by a recipe is found by its name";
  EXPECT_NE(textures.byName("dot/any"), nullptr);
}

}  // namespace
}  // namespace game::test
