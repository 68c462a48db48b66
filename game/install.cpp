// What the game adds to an engine before its first scene.
#include "game/install.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "game/assets/textures.h"
#include "game/camera/captura_tecla.h"
#include "game/chat/chat_library.h"
#include "game/chat/local_chat_server.h"
#include "game/jump/jump_art.h"
#include "game/match3/match3_library.h"
#include "game/musical/musical_art.h"
#include "game/pairs/pairs_art.h"
#include "game/scenes/scene_list.h"
#include "game/sword/sword_library.h"
#include "kits/ads/ads_system.h"

namespace game {

void registerLibraries(qv::Engine& engine) {
  registerChatLibrary(engine);
  registerMatch3Library(engine);
  pairs_art::registerPairsLibrary(engine);
  musical_art::registerLibrary(engine);
  registerSwordLibrary(engine);
  registerJumpLibrary(engine);
}

void install(qv::Engine& engine) {
  registerLibraries(engine);
  // UI images and GUI textures name their pictures: the render system asks the texture library.
  if (auto* render = engine.system<qv::RenderSystem>()) {
    Textures& textures = engine.service<Textures>();
    render->setTextureLibrary([&textures](std::string_view name) { return textures.byName(name); });
  }
  ads::AdsSystem::install(engine);  // the advert network the ad manager of the title scene uses
  registerScenes(engine);
  CapturaTecla::install(engine);  // F12 takes a screenshot in every scene
  // With the default local server address and nothing answering there, the chat's server runs in-process.
  // Headless runs (tests, automation) leave the shared port alone: they name a --server of their own.
  if (engine.platform().backendName() != "headless") ensureLocalChatServer(engine);
}

}  // namespace game
