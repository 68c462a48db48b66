// The advert network's worker thread, its clock, its fill decisions and its screen model.
#include "kits/ads/ad_network.h"

#include <algorithm>
#include <cmath>

namespace ads {

// The generator is seeded from the member settings_, as the parameter has already been moved from;
// this relies on settings_ being declared before random_.
Network::Network(NetworkSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed), worker_([this] { workerLoop(); }) {}

// The flag is set under the mutex so the worker cannot miss it between testing its condition and
// going to sleep. A job already running is finished before join returns. The destructor must not
// run on the worker itself, since a thread cannot join itself.
Network::~Network() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void Network::workerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || dueLocked(); });
    // Stop is tested before any job is taken, so jobs that are already due are dropped too.
    if (stop_) break;
    // top() is const, and copying the job would copy all it captured. Moving it out is harmless to
    // the queue because the order depends on due and seq alone, and the entry is popped before
    // anyone else can see it.
    Job job = std::move(const_cast<Timed&>(jobs_.top()).job);
    double due = jobs_.top().due;
    jobs_.pop();
    running_ = true;
    runningDue_ = due;
    // The mutex is not recursive, and callbacks may call the network's public methods, which lock
    // it.
    lock.unlock();
    job();  // callbacks run here, on this thread, with no lock of ours held
    // What the job captured is destroyed here, still unlocked, so a destructor may call the
    // network as well. running_ is still true, so waitIdle also waits for this.
    job = nullptr;
    lock.lock();
    running_ = false;
    // The host is woken only when nothing more is due, including jobs the last one has just added.
    if (!dueLocked()) idle_.notify_all();
  }
  // This also releases a host still waiting in waitIdle when the network stops.
  running_ = false;
  idle_.notify_all();
}

bool Network::dueLocked() const { return !jobs_.empty() && jobs_.top().due <= clock_; }

void Network::advanceTo(double seconds) {
  {
    std::lock_guard lock(mutex_);
    // An earlier time is ignored, because due times already handed out must not move into the
    // future again.
    if (seconds > clock_) clock_ = seconds;
  }
  wake_.notify_all();
}

double Network::now() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

// It must not be called from a job: running_ stays true until that job returns, so the wait would
// be for itself.
void Network::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return stop_ || (!running_ && !dueLocked()); });
}

void Network::schedule(double delay, Job job) {
  {
    std::lock_guard lock(mutex_);
    scheduleLocked(delay, std::move(job));
  }
  wake_.notify_all();
}

// The caller holds the mutex and must notify wake_ afterwards unless it is on the worker. For
// example, with the clock at 1.5, a job due at 1.0 that asks for a delay of 0.2 gets 1.2, not 1.7,
// and so still runs within the same waitIdle.
void Network::scheduleLocked(double delay, Job job) {
  // From a job on the worker, the delay counts from that job's own due time, not from wherever the host's
  // clock has got to: a load started by a callback takes its latency, however coarse the host's frames.
  double base = running_ && std::this_thread::get_id() == worker_.get_id() ? runningDue_ : clock_;
  // A negative delay counts as zero, and seq_ makes jobs with equal due times run in the order
  // they were scheduled.
  jobs_.push({base + std::max(0.0, delay), seq_++, std::move(job)});
}

int Network::jobsPending() const {
  std::lock_guard lock(mutex_);
  // The running job has left the queue, so it is added separately.
  return static_cast<int>(jobs_.size()) + (running_ ? 1 : 0);
}

uint64_t Network::nextId() {
  std::lock_guard lock(mutex_);
  // Ids start at 1, which keeps 0 for a view that has none; banners and full-screen views can
  // share this counter.
  return ++ids_;
}

// --- initialisation and configuration ---

void Network::initialize(std::function<void(const InitializationStatus&)> done) {
  double latency;
  bool enabled;
  {
    std::lock_guard lock(mutex_);
    // The settings are copied and the lock released before schedule(), which locks the mutex
    // itself. Later changes to the settings do not affect this initialisation.
    latency = settings_.loadLatency;
    enabled = settings_.enabled;
  }
  schedule(latency, [this, done = std::move(done), latency, enabled] {
    InitializationStatus status;
    // The house adapter serves the game's own adverts from this machine; the exchange would need the network,
    // which this kit never uses, so it always reports itself not ready.
    status.adapters["HouseAdapter"] = {enabled ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady,
                                       enabled ? "Ready" : "Adverts are turned off", latency};
    status.adapters["ExchangeAdapter"] = {AdapterStatus::State::NotReady, "No network access", 0.0};
    {
      // The flag is set before `done` runs and the lock is dropped again, so `done` can already
      // call initialized() and see true.
      std::lock_guard lock(mutex_);
      initialized_ = true;
    }
    if (done) done(status);
  });
}

bool Network::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void Network::setRequestConfiguration(RequestConfiguration config) {
  std::lock_guard lock(mutex_);
  requestConfig_ = std::move(config);
}

RequestConfiguration Network::requestConfiguration() const {
  std::lock_guard lock(mutex_);
  return requestConfig_;
}

NetworkSettings Network::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void Network::setSettings(NetworkSettings settings) {
  std::lock_guard lock(mutex_);
  // The random generator is not reseeded by a new seed here; it continues its sequence.
  settings_ = std::move(settings);
}

// --- screen ---

void Network::setScreen(int widthPx, int heightPx, float dpi) {
  std::lock_guard lock(mutex_);
  screenW_ = std::max(widthPx, 1);
  screenH_ = std::max(heightPx, 1);
  // 160 dpi is one pixel per dp, and using it for a zero or negative dpi keeps the divisions below
  // valid.
  dpi_ = dpi > 0 ? dpi : 160.0f;
}

float Network::density() const {
  std::lock_guard lock(mutex_);
  return dpi_ / 160.0f;
}

int Network::screenWidthDp() const {
  std::lock_guard lock(mutex_);
  // 1080 pixels at 480 dpi have a density of 3 and give 360 dp.
  return static_cast<int>(std::lround(screenW_ / (dpi_ / 160.0f)));
}

int Network::screenHeightDp() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::lround(screenH_ / (dpi_ / 160.0f)));
}

bool Network::landscape() const {
  std::lock_guard lock(mutex_);
  return screenW_ > screenH_;
}

// --- failure injection and records ---

void Network::failNextLoads(AdFormat format, int count, AdError error) {
  std::lock_guard lock(mutex_);
  // The count replaces what was left of an earlier one; zero or less cancels the injection.
  failLoads_[format] = std::max(count, 0);
  failLoadError_[format] = std::move(error);
}

void Network::failNextShows(AdFormat format, int count) {
  std::lock_guard lock(mutex_);
  failShows_[format] = std::max(count, 0);
}

void Network::setRewardAfterClose(bool on) {
  std::lock_guard lock(mutex_);
  rewardAfterClose_ = on;
}

int Network::loadsRequested(AdFormat format) const {
  std::lock_guard lock(mutex_);
  auto it = loads_.find(format);
  return it == loads_.end() ? 0 : it->second;
}

std::vector<AdRequest> Network::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// --- loads ---

Creative Network::decorate(Creative c) const {
  // A test device gets adverts marked as tests; "SIMULATOR" covers every emulator, which this machine is not.
  const auto& ids = requestConfig_.testDeviceIds;
  // The caller holds the mutex. An empty device id is never looked up, so it cannot match an empty
  // entry in the list.
  if (!settings_.deviceId.empty() && std::find(ids.begin(), ids.end(), settings_.deviceId) != ids.end())
    c.badge = "Test Ad";
  return c;
}

// The latency is not applied here; the answer is immediate. The request is counted and recorded
// first, so refused loads show up in the records too. A load refused because adverts are off does
// not use up an injected failure.
Network::LoadAnswer Network::answerLoad(AdFormat format, const AdRequest& request) {
  std::lock_guard lock(mutex_);
  ++loads_[format];
  requests_.push_back(request);
  LoadAnswer a;
  if (!settings_.enabled) {
    a.error = {AdError::Disabled, "Adverts are turned off"};
    return a;
  }
  if (int& n = failLoads_[format]; n > 0) {
    --n;
    a.error = failLoadError_[format];
    return a;
  }
  bool fill = false;
  switch (settings_.fill.mode) {
    case Fill::Mode::Always: fill = true; break;
    case Fill::Mode::Never: fill = false; break;
    // The draw lies from 0 up to but not including 1, so a ratio of 0 never fills, 1 always does
    // and 0.25 fills about one load in four.
    case Fill::Mode::Ratio: fill = std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.fill.ratio; break;
  }
  if (!fill) {
    a.error = {AdError::NoFill, "No fill"};
    return a;
  }
  a.filled = true;
  a.creative = decorate(pickCreative(static_cast<uint32_t>(random_())));
  return a;
}

// --- full-screen adverts ---

bool Network::showFullScreen(AdFormat format, const Creative& creative, FullScreenHooks hooks, AdError* whyNot) {
  // One lock covers the checks and the taking of the screen, so two threads cannot both show an
  // advert. The hooks are only queued here, never called.
  std::unique_lock lock(mutex_);
  auto refuse = [&](int code, std::string why) {
    if (whyNot) *whyNot = {code, std::move(why)};
    return false;
  };
  if (!settings_.enabled) return refuse(AdError::Disabled, "Adverts are turned off");
  if (fullScreen_) return refuse(AdError::AlreadyShowing, "Another full-screen advert is showing");
  // Shows refused above do not use up an injected failure.
  if (int& n = failShows_[format]; n > 0) {
    --n;
    return refuse(AdError::Injected, "injected show failure");
  }
  FullScreenView v;
  v.id = ++ids_;
  v.format = format;
  v.creative = creative;
  v.shownAt = clock_;
  // Only an interstitial makes the player wait for the close button; the other formats can be
  // closed at once, a rewarded one before its reward is due.
  v.closableAt = clock_ + (format == AdFormat::Interstitial ? settings_.interstitialCloseDelay : 0.0);
  if (format == AdFormat::Rewarded) v.rewardAt = clock_ + settings_.rewardedSeconds;
  fullScreen_ = v;
  fullScreenHooks_ = hooks;
  scheduleLocked(0.0, [opened = hooks.opened] {
    if (opened) opened();
  });
  if (v.rewardAt >= 0) {
    scheduleLocked(settings_.rewardedSeconds, [this, id = v.id] {
      std::function<void()> pay;
      {
        std::lock_guard inner(mutex_);
        // The advert may have been closed, and another opened, before this job runs. The id tells
        // them apart, so an old countdown never pays for a new advert.
        if (!fullScreen_ || fullScreen_->id != id || fullScreen_->rewardEarned) return;
        fullScreen_->rewardEarned = true;
        // In reward-after-close mode the reward is only marked as earned; endFullScreenLocked pays
        // it.
        if (!rewardAfterClose_) pay = fullScreenHooks_.rewardEarned;
      }
      if (pay) pay();
    });
  }
  lock.unlock();
  wake_.notify_all();
  return true;
}

bool Network::fullScreenShowing() const {
  std::lock_guard lock(mutex_);
  return fullScreen_.has_value();
}

bool Network::closeFullScreen() {
  {
    std::lock_guard lock(mutex_);
    // Closing is allowed from exactly closableAt onwards.
    if (!fullScreen_ || clock_ < fullScreen_->closableAt) return false;
    endFullScreenLocked(true);
  }
  wake_.notify_all();
  return true;
}

void Network::endFullScreenLocked(bool /*byPlayer*/) {
  // The view and hooks are taken out and the screen freed before the callbacks are queued, so a
  // closed hook can show the next advert. The caller holds the mutex, has checked that a view
  // exists and notifies the worker.
  FullScreenView v = *fullScreen_;
  FullScreenHooks hooks = std::move(fullScreenHooks_);
  fullScreen_.reset();
  fullScreenHooks_ = {};
  // The countdown has run out on screen even if its job has not run yet: the reward is due.
  bool rewardNow = false, rewardLater = false;
  if (v.rewardAt >= 0) {
    // With rewardAt at 30, closing at 31 before the countdown job has run still pays, while
    // closing at 12 pays nothing. If rewardEarned is already set, the job has paid or left the
    // payment to the branch below, so the reward is not paid twice.
    bool earnedUnpaid = !v.rewardEarned && clock_ >= v.rewardAt;
    if (earnedUnpaid) (rewardAfterClose_ ? rewardLater : rewardNow) = true;
    else if (v.rewardEarned && rewardAfterClose_) rewardLater = true;
  }
  // A single job holds all the calls, which fixes their order around closed.
  scheduleLocked(0.0, [hooks = std::move(hooks), rewardNow, rewardLater] {
    if (rewardNow && hooks.rewardEarned) hooks.rewardEarned();
    if (hooks.closed) hooks.closed();
    if (rewardLater && hooks.rewardEarned) hooks.rewardEarned();
  });
}

// --- banners ---

void Network::putBanner(const BannerViewState& state, FullScreenHooks tapHooks,
                        const std::function<bool()>& stillVisible) {
  std::lock_guard lock(mutex_);
  // The check runs with the mutex held, so it must not call a network method that locks.
  if (stillVisible && !stillVisible()) return;
  for (auto& b : banners_)
    if (b.state.id == state.id) {
      // A banner with a known id is replaced in place and keeps its position in the list.
      b = {state, std::move(tapHooks)};
      return;
    }
  banners_.push_back({state, std::move(tapHooks)});
}

void Network::removeBanner(uint64_t id) {
  std::lock_guard lock(mutex_);
  std::erase_if(banners_, [id](const Banner& b) { return b.state.id == id; });
}

void Network::tapBanner(uint64_t bannerId) {
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(banners_.begin(), banners_.end(), [&](const Banner& b) { return b.state.id == bannerId; });
    // A tap is ignored when the banner has gone or a full-screen view is already open.
    if (it == banners_.end() || fullScreen_) return;
    FullScreenView v;
    v.id = ++ids_;
    v.format = AdFormat::Banner;
    v.creative = it->state.creative;
    v.shownAt = v.closableAt = clock_;
    fullScreen_ = v;
    // The hooks are copied, as the banner stays listed and can be tapped again. Closing the page
    // goes through closeFullScreen, which runs the closed hook.
    fullScreenHooks_ = it->tapHooks;
    scheduleLocked(0.0, [opened = it->tapHooks.opened] {
      if (opened) opened();
    });
  }
  wake_.notify_all();
}

ScreenSnapshot Network::snapshot() const {
  // Clock, view and banners are copied under one lock, so they belong to the same moment.
  std::lock_guard lock(mutex_);
  ScreenSnapshot s;
  s.now = clock_;
  s.fullScreen = fullScreen_;
  for (const auto& b : banners_) s.banners.push_back(b.state);
  return s;
}

}  // namespace ads
