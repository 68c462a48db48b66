// A rewarded video: a full-screen advert with a countdown. The reward is earned when the countdown ends while
// it is still open; closing it earlier pays nothing. Every event runs on the network's worker thread.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kits/ads/ad_state.h"

namespace ads {

struct Reward {
  std::string type = "coins";
  int amount = 1;
};

class RewardedAd {
 public:
  struct Events {
    std::function<void()> onLoaded = {};
    std::function<void(const AdError&)> onFailedToLoad = {};
    std::function<void()> onOpening = {};
    std::function<void()> onClosed = {};
    std::function<void(const AdError&)> onFailedToShow = {};
    std::function<void(const Reward&)> onUserEarnedReward = {};
  };

  RewardedAd(Network& network, std::string adUnitId);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  void setEvents(Events events);
  void load(const AdRequest& request);
  bool isLoaded() const;
  void show();  // if loaded; a refused show raises onFailedToShow
  void destroy();

 private:
  Network& network_;
  std::shared_ptr<detail::AdState<Events>> state_;
};

}  // namespace ads
