// The advert network inside the engine: owns the network, drives its clock from the engine's real-time clock
// at the start of every frame and waits for its worker at the end of the frame (so the worker's callbacks run
// side by side with the frame, and whatever they post to the main thread runs in the next frame at the latest),
// and keeps the overlay that draws the adverts.
//
//   auto* ads = engine.system<ads::AdsSystem>();  // null when the game runs without adverts
//   ads::RewardedAd video(ads->network(), unitId);
#pragma once
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/system.h"
#include "kits/ads/ad_network.h"

namespace qv {
class Engine;
class GameObject;
}

namespace ads {

class AdsSystem : public qv::System {
 public:
  // The network's settings come from the engine's settings ("ads.*", see NetworkSettings::fromLookup), with
  // the engine's seed and the platform's device id.
  explicit AdsSystem(qv::Engine& engine);
  AdsSystem(qv::Engine& engine, NetworkSettings settings);
  ~AdsSystem() override;

  Network& network() { return *network_; }
  // Adds the system unless it is there; returns it.
  static AdsSystem& install(qv::Engine& engine);

  void beginFrame() override;
  void endOfFrame() override;
  void sceneLoaded(qv::Scene&) override;

 private:
  void ensureOverlay();

  qv::Engine& engine_;
  std::unique_ptr<Network> network_;
  qv::ObjectRef overlay_;
};

}  // namespace ads
