// A banner advert in a strip at the top or bottom of the screen. It appears once it is both loaded and shown
// (a new banner starts hidden); tapping it opens its landing page as a full-screen view. Every event runs on
// the network's worker thread.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kits/ads/ad_state.h"

namespace ads {

class BannerView {
 public:
  struct Events {
    std::function<void()> onLoaded = {};
    std::function<void(const AdError&)> onFailedToLoad = {};
    std::function<void()> onOpening = {};  // the player tapped it: its landing page opens
    std::function<void()> onClosed = {};   // the landing page closed
  };

  BannerView(Network& network, std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void setEvents(Events events);
  void load(const AdRequest& request);
  bool isLoaded() const;
  void show();
  void hide();
  bool shown() const;
  void destroy();

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  // The banner's size on this screen, in pixels.
  float heightInPixels() const;
  float widthInPixels() const;
  uint64_t id() const { return id_; }

 private:
  void refresh();  // puts the banner on screen or takes it off, by loaded and shown

  Network& network_;
  std::shared_ptr<detail::AdState<Events>> state_;
  AdSize size_;
  AdPosition position_;
  uint64_t id_;
};

}  // namespace ads
