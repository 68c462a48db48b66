// Rewarded videos: load, show once with a countdown, pay when the countdown ends.
#include "kits/ads/rewarded_ad.h"

namespace ads {

// Runs a rewarded advert through the shared load and show functions, keeping its flags and
// callbacks in a mutex-guarded state that can outlive this object. On show it adds a hook of its
// own, the reward.
RewardedAd::RewardedAd(Network& network, std::string adUnitId)
    : network_(network), state_(std::make_shared<detail::AdState<Events>>()) {
  state_->adUnitId = std::move(adUnitId);
}

RewardedAd::~RewardedAd() { destroy(); }

void RewardedAd::setEvents(Events events) {
  std::lock_guard lock(state_->mutex);
  state_->events = std::move(events);
}

void RewardedAd::load(const AdRequest& request) { detail::startLoad(network_, state_, AdFormat::Rewarded, request); }

bool RewardedAd::isLoaded() const {
  std::lock_guard lock(state_->mutex);
  return state_->loaded && !state_->destroyed;
}

void RewardedAd::show() {
  detail::startShow(network_, state_, AdFormat::Rewarded, [state = state_](FullScreenHooks& hooks) {
    // The callback is fetched when the reward is earned, not when the advert opens. Reward{} pays
    // the defaults, 1 of "coins".
    hooks.rewardEarned = [state] {
      if (auto cb = state->event(&Events::onUserEarnedReward)) cb(Reward{});
    };
  });
}

void RewardedAd::destroy() {
  std::lock_guard lock(state_->mutex);
  state_->destroyed = true;
  state_->loaded = false;
  state_->events = {};
  ++state_->generation;
}

}  // namespace ads
