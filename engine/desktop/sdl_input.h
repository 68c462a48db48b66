// Turns SDL events into the engine's Input: the mouse (or the first finger) as the primary pointer with y up
// from the bottom-left, named keys, typed text, and the window events that pause and resume the app.
// A game controller stands in for a phone's tilt: its left stick's x is the accelerometer's x (-1..1, a small
// dead zone in the middle), and the whole stick is Input::stick(); its d-pad is the arrow keys ("left", "right",
// "up", "down"), its A button "space", and B and X the keys "pad b" and "pad x".
// It needs no window, so tests feed it hand-made SDL events.
#pragma once
#include <cstdint>
#include <utility>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/core/platform.h"

namespace qv {

class Input;

class SdlInput {
 public:
  // The drawable's size in pixels and the window's size in SDL's coordinates (they differ on high-dpi screens).
  void setSizes(glm::ivec2 drawable, glm::ivec2 window);
  glm::ivec2 drawableSize() const { return drawable_; }

  // Applies one event. Window events add to `events`; F11 sets fullscreenRequested().
  void apply(const SDL_Event& e, Input& input, PlatformEvents& events);

  // The window point (SDL's coordinates, y down) as an engine pixel position (y up, pixel centres).
  glm::vec2 toEngine(glm::vec2 windowPoint) const;
  // A touch position (0..1 across the window, y down) as an engine pixel position.
  glm::vec2 touchToEngine(glm::vec2 normalized) const;

  bool fullscreenRequested() { return std::exchange(fullscreenRequest_, false); }
  // Away: the system has suspended the app, or (unless the app runs in the background) the window has lost
  // the focus or is minimised. Each change of it is reported once as a pause or a resume.
  bool away() const { return suspended_ || (!runInBackground_ && (minimized_ || !focused_)); }
  void setRunInBackground(bool on) { runInBackground_ = on; }
  // Reports a change of away() that no event brought (the setting changed while the window was away).
  void settle(PlatformEvents& events) { reportAway(events); }

 private:
  void applyWindow(const SDL_WindowEvent& w, PlatformEvents& events);
  void applyKey(const SDL_KeyboardEvent& k, Input& input);
  void applyFinger(const SDL_TouchFingerEvent& f, Input& input);
  void applyController(const SDL_Event& e, Input& input);
  void reportAway(PlatformEvents& events);

  glm::ivec2 drawable_{1280, 720};
  glm::ivec2 window_{1280, 720};
  bool mouseHeld_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  bool focused_ = true;      // a window manager may never send the first focus event: assume we have it
  bool minimized_ = false;
  bool suspended_ = false;   // SDL_APP_WILLENTERBACKGROUND until SDL_APP_DIDENTERFOREGROUND (mobile systems)
  bool runInBackground_ = false;
  bool reportedAway_ = false;
  bool fullscreenRequest_ = false;
  SDL_JoystickID stickOwner_ = -1;  // the controller whose stick last moved the tilt or the stick
};

}  // namespace qv
