// quorvain: the game.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/runtime/launcher.h"
#include "game/assets/textures.h"
#include "game/chat/chat_art.h"
#include "game/chat/local_chat_server.h"
#include "game/scenes/scene_list.h"
#include "kits/ads/ads_system.h"
#include "kits/match3/art.h"

namespace {

// UI images and GUI textures name their pictures: the render system asks the game's texture library, which
// paints the chat's art the first time it is asked for and answers every texture already made.
void installTextureLibrary(qv::Engine& engine) {
  auto* render = engine.system<qv::RenderSystem>();
  if (!render) return;
  game::Textures& textures = engine.service<game::Textures>();
  render->setTextureLibrary([&textures](std::string_view name) -> std::shared_ptr<qv::Texture> {
    std::string key(name);
    if (textures.has(key)) return textures.get(key, {});
    const auto& art = game::ChatArt::kNames;
    if (std::find(art.begin(), art.end(), name) != art.end())
      return textures.get(key, [name] { return game::ChatArt::paint(name); });
    if (m3::art::isArt(name)) return textures.get(key, [name] { return m3::art::paint(name); });
    return nullptr;
  });
}

}  // namespace

int main(int argc, char** argv) {
  qv::LaunchConfig config;
  config.appName = "quorvain";
  config.description = "Quorvain: look after Nirelle, her room and her little creature";
  config.firstScene = "intro";
  config.registerScenes = game::registerScenes;
  config.prepare = [](qv::Engine& engine, const qv::LaunchOptions& options) {
    installTextureLibrary(engine);
    ads::AdsSystem::install(engine);  // the advert network the ad manager of the title scene uses
    // With the default local server address and nothing answering there, the chat's server runs in-process.
    // Headless runs (tests, automation) leave the shared port alone: they name a --server of their own.
    if (!options.headless) game::ensureLocalChatServer(engine);
  };
  return qv::launch(argc, argv, config);
}
