// The advert network: a self-contained stand-in for a mobile advertising SDK that needs no network access.
//
// Loads are answered after a latency by the network's own worker thread, where every callback of the kit runs,
// as a real SDK's do: code that reacts to a callback must hand its effects to its own thread. The network's
// clock is driven by its host (advanceTo), so a headless run on a virtual clock stays deterministic: once the
// host calls waitIdle(), every callback due by the clock has run. Between those two calls the worker and the
// host's thread really run side by side.
//
// What is on screen (the banner, a full-screen advert with its close button and countdown) is kept here as a
// model; the engine-side overlay (AdOverlay) draws it and reports the player's presses.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kits/ads/ads_types.h"
#include "kits/ads/creatives.h"

namespace ads {

// A full-screen advert being shown.
struct FullScreenView {
  uint64_t id = 0;
  AdFormat format = AdFormat::Interstitial;  // or Rewarded, AppOpen, Banner (a tapped banner's landing page)
  Creative creative;
  double shownAt = 0.0;
  double closableAt = 0.0;  // the close button appears then
  double rewardAt = -1.0;   // rewarded: when the countdown ends (negative: no reward)
  bool rewardEarned = false;
};

struct BannerViewState {
  uint64_t id = 0;
  Creative creative;
  AdPosition position = AdPosition::Bottom;
  int widthPx = 0, heightPx = 0;
};

// What the overlay draws this frame.
struct ScreenSnapshot {
  double now = 0.0;
  std::optional<FullScreenView> fullScreen;
  std::vector<BannerViewState> banners;  // the visible, loaded ones
};

// Hooks a full-screen advert's owner gives when it is shown; each runs on the worker thread.
struct FullScreenHooks {
  std::function<void()> opened;
  std::function<void()> rewardEarned;  // rewarded only, when the countdown ends while still open
  std::function<void()> closed;
};

class Network {
 public:
  using Job = std::function<void()>;

  explicit Network(NetworkSettings settings = {});
  ~Network();  // stops the worker; callbacks not yet run are dropped
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  // --- the SDK's entry points ---
  // `done` runs on the worker thread once the adapters have answered (after the load latency).
  void initialize(std::function<void(const InitializationStatus&)> done);
  bool initialized() const;
  void setRequestConfiguration(RequestConfiguration config);
  RequestConfiguration requestConfiguration() const;

  // --- the host ---
  // Moves the network's clock to `seconds` (never backwards) and lets the worker run what is due.
  void advanceTo(double seconds);
  double now() const;
  // Blocks until every job due by the clock has run (the host calls it once a frame).
  void waitIdle();
  // The screen the adverts are drawn on, for banner sizes in pixels.
  void setScreen(int widthPx, int heightPx, float dpi);
  float density() const;  // pixels per dp
  int screenWidthDp() const;
  int screenHeightDp() const;
  bool landscape() const;

  NetworkSettings settings() const;
  void setSettings(NetworkSettings settings);  // for loads and shows from now on

  // --- failure injection (tests) ---
  // The next `count` loads of `format` fail with `error` (after the usual latency).
  void failNextLoads(AdFormat format, int count, AdError error = {AdError::Injected, "injected failure"});
  // The next `count` shows of `format` fail to show.
  void failNextShows(AdFormat format, int count);
  // A rewarded video's reward arrives after its closed callback instead of before it (it still arrives).
  void setRewardAfterClose(bool on);

  // --- what happened (tests, the debug panel) ---
  int loadsRequested(AdFormat format) const;
  std::vector<AdRequest> requests() const;  // every request loaded so far, in order
  int jobsPending() const;

  // --- the screen model: the overlay reads it and reports presses (host thread) ---
  ScreenSnapshot snapshot() const;
  bool fullScreenShowing() const;
  // The player pressed close: false (and nothing happens) before the close button has appeared.
  bool closeFullScreen();
  // The player tapped a visible banner: its landing page opens as a full-screen view.
  void tapBanner(uint64_t bannerId);

  // --- for the advert formats ---
  // Runs `job` on the worker thread `delay` seconds from now on the network's clock.
  void schedule(double delay, Job job);
  struct LoadAnswer {
    bool filled = false;
    AdError error;
    Creative creative;
  };
  // Decides a load's answer now (fill, injected failures, enabled) and counts the request.
  LoadAnswer answerLoad(AdFormat format, const AdRequest& request);
  // Puts a full-screen advert on screen; false when it cannot be shown (then nothing was shown).
  bool showFullScreen(AdFormat format, const Creative& creative, FullScreenHooks hooks, AdError* whyNot);
  uint64_t nextId();
  // Banners register their visible state here. `stillVisible` is asked under the network's lock, so a banner
  // destroyed meanwhile on another thread never comes back on screen.
  void putBanner(const BannerViewState& state, FullScreenHooks tapHooks, const std::function<bool()>& stillVisible);
  void removeBanner(uint64_t id);

 private:
  struct Timed {
    double due;
    uint64_t seq;
    Job job;
  };
  struct Later {
    bool operator()(const Timed& a, const Timed& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
  };
  void workerLoop();
  bool dueLocked() const;
  void scheduleLocked(double delay, Job job);
  void endFullScreenLocked(bool byPlayer);
  Creative decorate(Creative c) const;  // marks test adverts

  mutable std::mutex mutex_;
  std::condition_variable wake_;     // the worker: something is due, or stop
  std::condition_variable idle_;     // the host: the worker ran everything due
  std::priority_queue<Timed, std::vector<Timed>, Later> jobs_;
  bool running_ = false;             // the worker is running a job
  double runningDue_ = 0.0;          // the due time of that job
  bool stop_ = false;
  double clock_ = 0.0;
  uint64_t seq_ = 0;
  uint64_t ids_ = 0;

  NetworkSettings settings_;
  RequestConfiguration requestConfig_;
  bool initialized_ = false;
  std::mt19937 random_;
  std::map<AdFormat, int> failLoads_;
  std::map<AdFormat, AdError> failLoadError_;
  std::map<AdFormat, int> failShows_;
  std::map<AdFormat, int> loads_;
  std::vector<AdRequest> requests_;
  bool rewardAfterClose_ = false;

  int screenW_ = 1280, screenH_ = 720;
  float dpi_ = 160.0f;

  std::optional<FullScreenView> fullScreen_;
  FullScreenHooks fullScreenHooks_;
  struct Banner {
    BannerViewState state;
    FullScreenHooks tapHooks;
  };
  std::vector<Banner> banners_;

  std::thread worker_;  // last: it starts once everything above exists
};

}  // namespace ads
