// Banners: on screen while loaded and shown.
#include "kits/ads/banner_view.h"

#include <cmath>

namespace ads {

namespace {

// Puts the banner on screen when it is loaded and shown, else takes it off. Any thread.
template <class State>
void place(Network& net, const std::shared_ptr<State>& state, uint64_t id, AdSize size, AdPosition position) {
  BannerViewState s;
  bool visible;
  {
    // The flags and the creative are read under one lock, so they belong to the same moment; the
    // network is called only after it is released.
    std::lock_guard lock(state->mutex);
    visible = state->shown && state->loaded && !state->destroyed;
    s.creative = state->creative;
  }
  if (!visible) {
    net.removeBanner(id);
    return;
  }
  s.id = id;
  s.position = position;
  // Dp times density, rounded to whole pixels: 50 dp at density 2.625 is 131.25, so 131.
  // heightInPixels rounds the same way, so a layout built on it matches the banner.
  s.widthPx = static_cast<int>(std::round(size.widthDp * net.density()));
  s.heightPx = static_cast<int>(std::round(size.heightDp * net.density()));
  using Events = BannerView::Events;
  FullScreenHooks tap;
  // The callback is looked up when the tap happens, so a later setEvents counts.
  tap.opened = [state] { if (auto cb = state->event(&Events::onOpening)) cb(); };
  tap.closed = [state] { if (auto cb = state->event(&Events::onClosed)) cb(); };
  // The lock was released above, so a hide or destroy may have come in between; this check lets
  // the network ask again with the current flags.
  net.putBanner(s, tap, [state] {
    std::lock_guard lock(state->mutex);
    return state->shown && state->loaded && !state->destroyed;
  });
}

}  // namespace

BannerView::BannerView(Network& network, std::string adUnitId, AdSize size, AdPosition position)
    : network_(network), state_(std::make_shared<detail::AdState<Events>>()), size_(size), position_(position),
      id_(network.nextId()) {
  state_->adUnitId = std::move(adUnitId);
}

BannerView::~BannerView() { destroy(); }

void BannerView::setEvents(Events events) {
  std::lock_guard lock(state_->mutex);
  state_->events = std::move(events);
}

void BannerView::load(const AdRequest& request) {
  // The closure can run later on the worker, so it captures copies and the shared state rather
  // than this object. The network is a bare pointer and must outlive it.
  Network* net = &network_;
  auto state = state_;
  uint64_t id = id_;
  AdSize size = size_;
  AdPosition position = position_;
  detail::startLoad(network_, state_, AdFormat::Banner, request,
                    [net, state, id, size, position] { place(*net, state, id, size, position); });
}

bool BannerView::isLoaded() const {
  std::lock_guard lock(state_->mutex);
  return state_->loaded && !state_->destroyed;
}

void BannerView::show() {
  {
    std::lock_guard lock(state_->mutex);
    state_->shown = true;
  }
  // Called after the lock is released, because place takes the same mutex.
  refresh();
}

void BannerView::hide() {
  {
    std::lock_guard lock(state_->mutex);
    state_->shown = false;
  }
  refresh();
}

bool BannerView::shown() const {
  std::lock_guard lock(state_->mutex);
  return state_->shown && !state_->destroyed;
}

float BannerView::heightInPixels() const { return std::round(size_.heightDp * network_.density()); }
float BannerView::widthInPixels() const { return std::round(size_.widthDp * network_.density()); }

void BannerView::refresh() { place(network_, state_, id_, size_, position_); }

void BannerView::destroy() {
  {
    // The flags drop before the banner is removed, so a place that reads them afterwards finds it
    // not visible.
    std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
    state_->loaded = false;
    state_->shown = false;
    state_->events = {};
    ++state_->generation;
  }
  network_.removeBanner(id_);
}

}  // namespace ads
