// The advert network's place in the frame: the clock at the start, the worker's catch-up at the end.
#include "kits/ads/ads_system.h"

#include "engine/core/engine.h"
#include "kits/ads/ad_overlay.h"

namespace ads {

namespace {

NetworkSettings settingsOf(qv::Engine& engine) {
  std::vector<std::string> problems;
  NetworkSettings s = NetworkSettings::fromLookup(
      [&engine](std::string_view name) { return engine.settings().get(name); }, &problems);
  for (const auto& p : problems) engine.log().line(p);
  s.seed = engine.config().seed;
  s.deviceId = engine.platform().deviceId();
  return s;
}

}  // namespace

AdsSystem::AdsSystem(qv::Engine& engine) : AdsSystem(engine, settingsOf(engine)) {}

AdsSystem::AdsSystem(qv::Engine& engine, NetworkSettings settings)
    : engine_(engine), network_(std::make_unique<Network>(std::move(settings))) {}

AdsSystem::~AdsSystem() {
  // The overlay's object belongs to the kept scene, which is gone by now; the worker stops with the network.
  network_.reset();
}

AdsSystem& AdsSystem::install(qv::Engine& engine) {
  if (auto* s = engine.system<AdsSystem>()) return *s;
  return engine.addSystem(std::make_unique<AdsSystem>(engine));
}

void AdsSystem::ensureOverlay() {
  if (overlay_) return;
  qv::GameObject& o = engine_.keptScene().create("AdOverlay");
  o.add<AdOverlay>(*network_);
  overlay_ = qv::ObjectRef(&o);
}

void AdsSystem::sceneLoaded(qv::Scene&) { ensureOverlay(); }

void AdsSystem::beginFrame() {
  ensureOverlay();
  glm::ivec2 screen = engine_.input().screenSize();
  network_->setScreen(screen.x, screen.y, engine_.input().dpi());
  network_->advanceTo(engine_.time().realtimeSinceStartup);
}

void AdsSystem::endOfFrame() { network_->waitIdle(); }

}  // namespace ads
