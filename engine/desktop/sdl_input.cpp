// SDL events to Input.
#include "engine/desktop/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/input.h"
#include "engine/desktop/key_names.h"

namespace qv {

// Translates SDL events into calls on Input and flags in PlatformEvents. apply() sorts events by
// type; the mouse and the first finger share one pointer, and whichever presses first holds it
// until release. Mouse and touch positions are scaled by the sizes set here, so these must be
// current before events are applied. Focus, minimise and suspend events only change state flags,
// from which reportAway() works out pauses and resumes.
void SdlInput::setSizes(glm::ivec2 drawable, glm::ivec2 window) {
  // At least 1 each way, because toEngine() divides by the window size.
  drawable_ = glm::max(drawable, glm::ivec2(1));
  window_ = glm::max(window, glm::ivec2(1));
}

// With a 2560x1440 drawable in a 1280x720 window, the point (100, 50) becomes pixel (200, 100) and
// comes out as (200.5, 1339.5).
glm::vec2 SdlInput::toEngine(glm::vec2 p) const {
  glm::vec2 scale = glm::vec2(drawable_) / glm::vec2(window_);
  glm::vec2 px = p * scale;
  // SDL reports the pixel a mouse is on; the engine's positions are that pixel's centre, counted upward.
  return {px.x + 0.5f, static_cast<float>(drawable_.y) - px.y - 0.5f};
}

// A touch is a continuous position, so no half pixel is added: (0.25, 0.25) on a 1280x720 drawable
// gives (320, 540).
glm::vec2 SdlInput::touchToEngine(glm::vec2 n) const {
  glm::vec2 size(drawable_);
  return {n.x * size.x, size.y - n.y * size.y};
}

void SdlInput::apply(const SDL_Event& e, Input& input, PlatformEvents& events) {
  switch (e.type) {
    case SDL_QUIT:
      events.quit = true;
      break;
    case SDL_WINDOWEVENT:
      applyWindow(e.window, events);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      // Both events land here; only the one for entering the background sets the flag, the other
      // clears it.
      suspended_ = e.type == SDL_APP_WILLENTERBACKGROUND;
      reportAway(events);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as fingers; SDL's mouse copies of them would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      mouseHeld_ = true;
      input.pointerDown(toEngine({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only when its press was accepted. One that was ignored during a touch
      // must not lift the finger's pointer.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
      mouseHeld_ = false;
      input.pointerUp(toEngine({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
      break;
    case SDL_MOUSEMOTION:
      // While a finger is the pointer, mouse motion would drag it away from the touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
      input.pointerMove(toEngine({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
      break;
    case SDL_MOUSEWHEEL: {
      float notches = static_cast<float>(e.wheel.y);
      // With a flipped direction SDL reports the opposite sign, so negating it gives the same
      // meaning for both settings.
      input.addWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      applyFinger(e.tfinger, input);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      applyKey(e.key, input);
      break;
    case SDL_TEXTINPUT:
      input.addTypedText(e.text.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      applyController(e, input);
      break;
    default:
      break;
  }
}

void SdlInput::applyFinger(const SDL_TouchFingerEvent& f, Input& input) {
  glm::vec2 at = touchToEngine({f.x, f.y});
  if (f.type == SDL_FINGERDOWN) {
    // The first finger down is the pointer until it lifts; other fingers are not modelled.
    if (fingerDown_ || mouseHeld_) return;
    fingerDown_ = true;
    finger_ = f.fingerId;
    input.pointerDown(at);
    return;
  }
  // Drops the other fingers, and also a finger whose press was refused, so each pointerUp() here
  // matches an earlier pointerDown().
  if (!fingerDown_ || f.fingerId != finger_) return;
  if (f.type == SDL_FINGERMOTION) {
    input.pointerMove(at);
  } else {
    fingerDown_ = false;
    input.pointerUp(at);
  }
}

void SdlInput::applyController(const SDL_Event& e, Input& input) {
  constexpr float kDeadZone = 0.15f;
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Opened so that its events flow; SDL closes what is left open when it quits.
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerOpen(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Only the controller that last moved the stick resets it; unplugging another one leaves the
      // current tilt alone.
      if (e.cdevice.which == stickOwner_) {  // a stick pulled out mid-tilt leaves the tilt level and the stick still
        glm::vec3 a = input.acceleration();
        input.setAcceleration({0.0f, a.y, a.z});
        input.setStick(glm::vec2(0.0f));
        stickOwner_ = -1;
      }
      // Here `which` is an instance id, whereas in the added event it is a device index, so the
      // open controller has to be looked up first.
      if (SDL_GameController* c = SDL_WasInit(SDL_INIT_GAMECONTROLLER) ? SDL_GameControllerFromInstanceID(e.cdevice.which) : nullptr)
        SDL_GameControllerClose(c);
      return;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
      // The axis runs from -32768 to 32767, so the lowest value divides to just under -1 and needs
      // the clamp.
      float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      // Values past the dead zone are not rescaled: 4000 gives 0.12 and becomes 0, while 6000
      // stays at about 0.18.
      if (std::abs(v) < kDeadZone) v = 0.0f;
      glm::vec2 s = input.stick();
      stickOwner_ = e.caxis.which;
      // Each event carries one axis, so the other is kept from the current stick. The vertical
      // axis leaves the tilt untouched.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {  // SDL's y grows downward
        input.setStick({s.x, -v});
        return;
      }
      input.setStick({v, s.y});
      glm::vec3 a = input.acceleration();
      input.setAcceleration({v, a.y, a.z});
      return;
    }
    default: {
      const char* name = nullptr;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: name = "left"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: name = "right"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: name = "up"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: name = "down"; break;
        case SDL_CONTROLLER_BUTTON_A: name = "space"; break;
        case SDL_CONTROLLER_BUTTON_B: name = "pad b"; break;
        case SDL_CONTROLLER_BUTTON_X: name = "pad x"; break;
        // Other buttons have no key name and are dropped before the press or release below.
        default: return;
      }
      if (e.type == SDL_CONTROLLERBUTTONDOWN)
        input.keyDown(name);
      else
        input.keyUp(name);
    }
  }
}

void SdlInput::applyKey(const SDL_KeyboardEvent& k, Input& input) {
  // F11 only leaves a request for the caller to collect, and it still goes on as a key if
  // keyName() has a name for it. Ignoring repeats stops a held F11 from toggling over and over.
  if (k.type == SDL_KEYDOWN && k.keysym.sym == SDLK_F11 && !k.repeat) fullscreenRequest_ = true;
  std::string name = keyName(k.keysym.sym, k.keysym.scancode);
  if (name.empty()) return;
  if (k.type == SDL_KEYUP) {
    input.keyUp(name);
    return;
  }
  // Repeats get through only for names that repeatsWhileHeld() accepts; for the rest, holding the
  // key counts as one press.
  if (k.repeat) {
    if (!repeatsWhileHeld(name)) return;
    input.keyUp(name);  // a held key is only "pressed" again once it has been let go
  }
  input.keyDown(name);
}

void SdlInput::applyWindow(const SDL_WindowEvent& w, PlatformEvents& events) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
    case SDL_WINDOWEVENT_CLOSE: events.quit = true; break;
    // Events that cannot change the away state or close the window skip the report below.
    default: return;
  }
  reportAway(events);
}

// Compares away() with the last state reported, so several causes at once, such as minimising and
// losing focus, give one pause. If focus is lost and regained in one poll, the first call sets
// events.pause and the second clears it, leaving neither flag set.
void SdlInput::reportAway(PlatformEvents& events) {
  bool now = away();
  if (now == reportedAway_) return;
  reportedAway_ = now;
  // A pause and a resume in the same poll cancel out: the app never really left.
  if (now) {
    if (events.resume) events.resume = false; else events.pause = true;
  } else {
    if (events.pause) events.pause = false; else events.resume = true;
  }
}

}  // namespace qv
