// Advert messages: the ad manager may be missing (a test scene, a build without adverts); then nothing is sent.
#include "game/state/ad_messages.h"

#include "engine/core/engine.h"

namespace game {

void sendToAds(qv::Engine& engine, std::string_view message) {
  if (qv::GameObject* ads = engine.find(kAdManager)) ads->send(message, {}, qv::Receiver::Optional);
}

}  // namespace game
