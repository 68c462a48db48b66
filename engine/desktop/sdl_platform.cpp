// The desktop platform.
#include "engine/desktop/sdl_platform.h"

#include <chrono>
#include <ctime>   // Required for: localtime_r() and tm_gmtoff, the zone's offset
#include <thread>

#include "engine/core/input.h"

namespace qv {

// Joins the SDL window, input translation, clock, frame pacer and desktop services into one
// Platform. In a frame, pollInput() feeds events to Input and returns pauses, resumes and quits,
// and present() swaps the buffers and then tells the pacer. Log lines from here and from SDL meet
// in log(), which holds early ones until setLog() supplies a receiver.
SdlPlatform::SdlPlatform(std::unique_ptr<SdlWindow> window, SdlPlatformConfig config)
    : window_(std::move(window)),
      config_(std::move(config)),
      services_({config_.folders.pictures}),
      pacer_([this] { return now(); },
             [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {
  // now() counts from this reading, so its seconds start near zero.
  startCounter_ = SDL_GetPerformanceCounter();
  counterPeriod_ = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  services_.setLog([this](std::string_view l) { log(l); });
  SDL_LogSetOutputFunction(&SdlPlatform::sdlLogLine, this);
  sdlInput_.setSizes(window_->drawableSize(), window_->windowSize());
  // Game controllers steer like a tilted phone (SdlInput); one plugged in already is announced as added.
  controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllers_) log(std::string("desktop: no game controllers (") + SDL_GetError() + ")");
}

SdlPlatform::~SdlPlatform() {
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The hook holds a pointer to this object, so it is removed before the object goes away.
  SDL_LogSetOutputFunction(nullptr, nullptr);
}

void SdlPlatform::sdlLogLine(void* self, int, SDL_LogPriority, const char* message) {
  std::string line = std::string("SDL: ") + (message ? message : "");
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  static_cast<SdlPlatform*>(self)->log(line);
}

void SdlPlatform::setLog(LogFn log) {
  log_ = std::move(log);
  // An empty function leaves the kept lines in place for a later receiver.
  if (!log_) return;
  for (const std::string& l : early_) log_(l);
  early_.clear();
}

// Without a receiver the first 200 lines are kept and later ones dropped, which bounds the memory
// used.
void SdlPlatform::log(std::string_view line) {
  if (log_)
    log_(line);
  else if (early_.size() < 200)
    early_.emplace_back(line);
}

double SdlPlatform::now() {
  return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) * counterPeriod_;
}

double SdlPlatform::wallClock() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Gives seconds east of UTC at that moment, so daylight saving is included: 3600 for UTC+1, 7200
// for the same zone an hour ahead in summer. A failed conversion counts as UTC.
int SdlPlatform::utcOffsetAt(double utcSeconds) {
  std::time_t t = static_cast<std::time_t>(wholeSeconds(utcSeconds));
  std::tm parts{};
  if (!localtime_r(&t, &parts)) return 0;
  return static_cast<int>(parts.tm_gmtoff);
}

PlatformEvents SdlPlatform::pollInput(Input& input) {
  services_.poll();
  PlatformEvents events;
  sdlInput_.setSizes(window_->drawableSize(), window_->windowSize());
  SDL_Event e;
  // While the app is away nothing runs: wait for the window to come back instead of spinning.
  auto take = [&](const SDL_Event& ev) {
    if (!filter_ || !filter_(ev)) sdlInput_.apply(ev, input, events);
  };
  // Waits at most 100 ms, so the caller still gets control regularly. The event that ends the wait
  // is already off SDL's queue and must be applied here.
  if (sdlInput_.away() && SDL_WaitEventTimeout(&e, 100)) take(e);
  while (SDL_PollEvent(&e)) take(e);
  sdlInput_.settle(events);   // the run-in-background setting may have changed what counts as away
  if (sdlInput_.fullscreenRequested()) window_->setFullscreen(!window_->fullscreen());
  while (!injected_.empty()) {
    // Taken off the queue before it runs, so an event may inject another, which then runs in this
    // same loop.
    auto ev = std::move(injected_.front());
    injected_.pop_front();
    ev(input);
  }
  // Events or the fullscreen switch may have resized the window since the first reading, and Input
  // should get the current size.
  sdlInput_.setSizes(window_->drawableSize(), window_->windowSize());
  input.setScreen(sdlInput_.drawableSize(), config_.dpi);
  return events;
}

void SdlPlatform::present() {
  window_->swap();
  pacer_.frameShown();
}

}  // namespace qv
