// Inside the kit: the state one advert handle shares with the jobs of the worker thread.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "kits/ads/ad_network.h"

namespace ads::detail {

template <class Events>
struct AdState {
  std::mutex mutex;
  Events events;
  std::string adUnitId;
  bool destroyed = false;
  bool loading = false;
  bool loaded = false;
  uint64_t generation = 0;  // bumped by every load and destroy: an older load's answer is dropped
  Creative creative;
  double loadedAt = 0.0;
  bool shown = false;  // banners: the host asked for it to be on screen

  // A copy of one event callback, taken under the lock; empty once destroyed. Run it with no lock held.
  template <class F>
  F event(F Events::*member) {
    std::lock_guard lock(mutex);
    return destroyed ? F{} : events.*member;
  }
};

// Starts a load: the answer comes on the worker thread after the network's latency.
// `answered`, if given, runs on the worker once the state holds the answer, before the events.
template <class Events>
void startLoad(Network& net, const std::shared_ptr<AdState<Events>>& state, AdFormat format, const AdRequest& request,
               std::function<void()> answered = {}) {
  uint64_t generation;
  {
    std::lock_guard lock(state->mutex);
    if (state->destroyed) return;
    state->loading = true;
    state->loaded = false;
    generation = ++state->generation;
  }
  Network::LoadAnswer answer = net.answerLoad(format, request);
  net.schedule(net.settings().loadLatency, [&net, state, answer, generation, answered] {
    double now = net.now();  // read before taking the state's lock: the network's lock is never taken inside it
    {
      std::lock_guard lock(state->mutex);
      if (state->destroyed || state->generation != generation) return;
      state->loading = false;
      state->loaded = answer.filled;
      state->creative = answer.creative;
      state->loadedAt = now;
    }
    if (answered) answered();
    if (answer.filled) {
      if (auto cb = state->event(&Events::onLoaded)) cb();
    } else if (auto cb = state->event(&Events::onFailedToLoad)) {
      cb(answer.error);
    }
  });
}

// Shows a loaded full-screen advert once: the overlay's opening and closing reach the events, and a refused
// show reports why on the worker. `more` adds the hooks one format hears besides (a rewarded video's reward).
template <class Events>
void startShow(Network& net, const std::shared_ptr<AdState<Events>>& state, AdFormat format,
               const std::function<void(FullScreenHooks&)>& more = {}) {
  Creative creative;
  {
    std::lock_guard lock(state->mutex);
    if (!state->loaded || state->destroyed) return;
    state->loaded = false;
    creative = state->creative;
  }
  FullScreenHooks hooks;
  hooks.opened = [state] { if (auto cb = state->event(&Events::onOpening)) cb(); };
  hooks.closed = [state] { if (auto cb = state->event(&Events::onClosed)) cb(); };
  if (more) more(hooks);
  AdError why;
  if (!net.showFullScreen(format, creative, hooks, &why))
    net.schedule(0.0, [state, why] { if (auto cb = state->event(&Events::onFailedToShow)) cb(why); });
}

}  // namespace ads::detail
