// App-open adverts: one kept loaded, shown only while fresh.
#include "kits/ads/app_open_ad_manager.h"

namespace ads {

// Keeps one app-open advert in a shared state: loadAd() fills it unless one is loading or still
// fresh, showAdIfAvailable() takes it out and hands it to the network, and the closing hook loads
// the next. Hooks and worker jobs share ownership of the state and may outlive the manager; the
// network is only referenced and must outlive both. Network calls are made outside the state's
// lock.
AppOpenAdManager::AppOpenAdManager(Network& network, std::string adUnitId, std::string keyword)
    : network_(network), state_(std::make_shared<detail::AdState<Events>>()), keyword_(std::move(keyword)) {
  state_->adUnitId = std::move(adUnitId);
}

AppOpenAdManager::~AppOpenAdManager() {
  std::lock_guard lock(state_->mutex);
  state_->destroyed = true;
  // Also lets go of whatever the host's callbacks captured.
  state_->events = {};
}

void AppOpenAdManager::setEvents(Events events) {
  std::lock_guard lock(state_->mutex);
  state_->events = std::move(events);
}

void AppOpenAdManager::loadAd() {
  double fresh = network_.settings().appOpenFreshSeconds;
  double now = network_.now();
  {
    std::lock_guard lock(state_->mutex);
    if (state_->loading) return;
    // Age must be strictly below the limit: with 14400 seconds, an advert loaded at 100 is stale
    // at 14500.
    if (state_->loaded && now - state_->loadedAt < fresh) return;
  }
  detail::startLoad(network_, state_, AdFormat::AppOpen, AdRequest{}.addKeyword(keyword_));
}

bool AppOpenAdManager::isAdAvailable() const {
  double fresh = network_.settings().appOpenFreshSeconds;
  double now = network_.now();
  std::lock_guard lock(state_->mutex);
  return state_->loaded && !state_->destroyed && now - state_->loadedAt < fresh;
}

bool AppOpenAdManager::isShowingAd() const {
  std::lock_guard lock(state_->mutex);
  return *showing_;
}

bool AppOpenAdManager::showAdIfAvailable() {
  if (isShowingAd()) return false;
  if (!isAdAvailable()) {
    {
      std::lock_guard lock(state_->mutex);
      state_->loaded = false;  // a stale one is dropped
    }
    loadAd();
    return false;
  }
  Creative creative;
  {
    std::lock_guard lock(state_->mutex);
    // Taken before the network is asked, so one advert is never offered twice; a refused show
    // therefore loads another.
    state_->loaded = false;
    creative = state_->creative;
    *showing_ = true;
  }
  // The hooks capture these copies instead of the manager, which may be gone when the advert
  // closes.
  auto state = state_;
  auto showing = showing_;
  Network* net = &network_;
  std::string keyword = keyword_;
  FullScreenHooks hooks;
  hooks.opened = [state] { if (auto cb = state->event(&Events::onOpening)) cb(); };
  hooks.closed = [state, showing, net, keyword] {
    {
      std::lock_guard lock(state->mutex);
      *showing = false;
      // The showing flag is cleared even then, but no event is sent and no further advert is
      // loaded.
      if (state->destroyed) return;
    }
    if (auto cb = state->event(&Events::onClosed)) cb();
    detail::startLoad(*net, state, AdFormat::AppOpen, AdRequest{}.addKeyword(keyword));  // the next one
  };
  AdError why;
  if (!network_.showFullScreen(AdFormat::AppOpen, creative, hooks, &why)) {
    {
      std::lock_guard lock(state_->mutex);
      *showing_ = false;
    }
    network_.schedule(0.0, [state, why] { if (auto cb = state->event(&Events::onFailedToShow)) cb(why); });
    loadAd();
    return false;
  }
  return true;
}

}  // namespace ads
