// A full-screen advert shown between activities. The player can close it once its close button appears, a
// few seconds in. Every event runs on the network's worker thread. One load, one show.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kits/ads/ad_state.h"

namespace ads {

class InterstitialAd {
 public:
  struct Events {
    std::function<void()> onLoaded = {};
    std::function<void(const AdError&)> onFailedToLoad = {};
    std::function<void()> onOpening = {};
    std::function<void()> onClosed = {};
    std::function<void(const AdError&)> onFailedToShow = {};
  };

  InterstitialAd(Network& network, std::string adUnitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  void setEvents(Events events);  // before load: the worker may answer at any time after it
  void load(const AdRequest& request);
  bool isLoaded() const;
  // Shows it if loaded (then it is no longer loaded); else nothing. A refused show raises onFailedToShow.
  void show();
  // No event arrives after this.
  void destroy();
  const std::string& adUnitId() const { return state_->adUnitId; }

 private:
  Network& network_;
  std::shared_ptr<detail::AdState<Events>> state_;
};

}  // namespace ads
