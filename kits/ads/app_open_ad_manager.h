// The ready-made app-open advert manager: keeps one app-open advert loaded and shows it when the player comes
// back to the app, but only while it is fresh (loaded less than the network's appOpenFreshSeconds ago); a
// stale one is dropped and a new one loaded. After it closes, the next one is loaded.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kits/ads/ad_state.h"

namespace ads {

class AppOpenAdManager {
 public:
  struct Events {
    std::function<void()> onLoaded = {};
    std::function<void(const AdError&)> onFailedToLoad = {};
    std::function<void()> onOpening = {};
    std::function<void()> onClosed = {};
    std::function<void(const AdError&)> onFailedToShow = {};
  };

  AppOpenAdManager(Network& network, std::string adUnitId, std::string keyword = {});
  ~AppOpenAdManager();
  AppOpenAdManager(const AppOpenAdManager&) = delete;
  AppOpenAdManager& operator=(const AppOpenAdManager&) = delete;

  void setEvents(Events events);
  // Loads an advert unless one is loading or a fresh one is loaded.
  void loadAd();
  bool isAdAvailable() const;  // loaded and fresh
  bool isShowingAd() const;
  // Shows the advert if one is loaded and fresh; else loads one (stale or none). True when it was shown.
  bool showAdIfAvailable();

 private:
  Network& network_;
  std::shared_ptr<detail::AdState<Events>> state_;
  std::string keyword_;
  std::shared_ptr<bool> showing_ = std::make_shared<bool>(false);  // guarded by state_->mutex
};

}  // namespace ads
