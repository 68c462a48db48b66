// Interstitial adverts: load, show once, close after the delay.
#include "kits/ads/interstitial_ad.h"

namespace ads {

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

void InterstitialAd::show() {
  Creative creative;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->loaded || state_->destroyed) return;
    state_->loaded = false;
    creative = state_->creative;
  }
  auto state = state_;
  FullScreenHooks hooks;
  hooks.opened = [state] { if (auto cb = state->event(&Events::onOpening)) cb(); };
  hooks.closed = [state] { if (auto cb = state->event(&Events::onClosed)) cb(); };
  AdError why;
  if (!network_.showFullScreen(AdFormat::Interstitial, creative, hooks, &why))
    network_.schedule(0.0, [state, why] { if (auto cb = state->event(&Events::onFailedToShow)) cb(why); });
}

void InterstitialAd::destroy() {
  std::lock_guard lock(state_->mutex);
  state_->destroyed = true;
  state_->loaded = false;
  state_->events = {};
  ++state_->generation;
}

}  // namespace ads
