// The title's and the room's music loops are synthesised on a worker while the scene is built and first drawn:
// they are taken at the end of the first frame and loop from there, the same clips the recipes make.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/assets/sounds.h"
#include "game/scenes/scene_names.h"
#include "tests/support/game_world.h"

namespace game::test {
namespace {

struct SceneMusic {
  std::string_view scene;
  Music music;
  const char* clip;
};

class SceneMusicTest : public ::testing::TestWithParam<SceneMusic> {};

TEST_P(SceneMusicTest, TheLoopMadeMeanwhilePlaysFromTheFirstFrame) {
  const SceneMusic& c = GetParam();
  GameWorld world;
  world.load(c.scene);
  qv::AudioSource& music = *world.obj("MusicaFondo").get<qv::AudioSource>();
  EXPECT_TRUE(music.clipPending()) << "made on a worker, not while the scene was built";
  EXPECT_TRUE(music.isPlaying());
  world.step();
  ASSERT_TRUE(music.clip());
  EXPECT_EQ(music.clip()->name(), c.clip);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.loop());
  EXPECT_EQ(music.clip()->copySamples(), recipes::music(c.music)->copySamples());
  world.run(0.5);
  EXPECT_NEAR(music.time(), 0.5, 0.05);
  // Shared with the library: asking for it again makes nothing new.
  EXPECT_EQ(world.w.engine.service<Sounds>().music(c.music), music.clip());
}

INSTANTIATE_TEST_SUITE_P(TitleAndRoom, SceneMusicTest,
                         ::testing::Values(SceneMusic{scenes::kIntro, Music::Title, "music-title"},
                                           SceneMusic{scenes::kActionCheck, Music::Room, "music-room"}));

}  // namespace
}  // namespace game::test
