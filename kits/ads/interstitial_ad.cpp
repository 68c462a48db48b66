// Interstitial adverts: load, show once, close after the delay.
#include "kits/ads/interstitial_ad.h"

namespace ads {

// Wraps one advert state that load and show pass on to the shared start functions. It is held by
// shared pointer, so it can outlive this object, and its mutex guards the flags and callbacks.
InterstitialAd::InterstitialAd(Network& network, std::string adUnitId)
    : network_(network), state_(std::make_shared<detail::AdState<Events>>()) {
  state_->adUnitId = std::move(adUnitId);
}

InterstitialAd::~InterstitialAd() { destroy(); }

void InterstitialAd::setEvents(Events events) {
  std::lock_guard lock(state_->mutex);
  state_->events = std::move(events);
}

void InterstitialAd::load(const AdRequest& request) {
  detail::startLoad(network_, state_, AdFormat::Interstitial, request);
}

bool InterstitialAd::isLoaded() const {
  std::lock_guard lock(state_->mutex);
  return state_->loaded && !state_->destroyed;
}

void InterstitialAd::show() { detail::startShow(network_, state_, AdFormat::Interstitial); }

void InterstitialAd::destroy() {
  std::lock_guard lock(state_->mutex);
  // Changed together under the lock, so isLoaded turns false at once and no old callback stays in
  // the state.
  state_->destroyed = true;
  state_->loaded = false;
  state_->events = {};
  ++state_->generation;
}

}  // namespace ads
