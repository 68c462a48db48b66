// This frame's input: the primary pointer, the back key, named keys, the accelerometer and the screen.
// The platform feeds it once per frame; behaviours only read it.
#pragma once
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace qv {

class Input {
 public:
  // Pointer (mouse or first touch), in pixels from the bottom-left corner: y grows upward.
  bool pointerPressed() const { return pressed_; }    // went down this frame
  bool pointerHeld() const { return held_; }          // is down
  bool pointerReleased() const { return released_; }  // went up this frame
  glm::vec2 pointerPosition() const { return position_; }
  glm::vec2 pointerDelta() const { return position_ - previousPosition_; }
  // Mouse-wheel notches turned this frame: positive away from the player (scroll up), negative towards.
  float wheel() const { return wheel_; }

  bool backPressed() const { return keyPressed("back"); }
  bool backReleased() const { return keyReleased("back"); }
  bool keyPressed(std::string_view name) const { return has(pressedKeys_, name); }
  bool keyHeld(std::string_view name) const { return has(heldKeys_, name); }
  bool keyReleased(std::string_view name) const { return has(releasedKeys_, name); }

  glm::vec3 acceleration() const { return acceleration_; }  // in g; lying flat is (0, 0, -1)
  // A game controller's left stick: x to the right, y up (away from the player), each -1..1; 0 at rest or
  // without a controller.
  glm::vec2 stick() const { return stick_; }
  glm::ivec2 screenSize() const { return screen_; }
  float dpi() const { return dpi_; }

  // Text typed this frame (UTF-8), for focused input fields.
  const std::string& typedText() const { return typed_; }

  // --- fed by the platform ---
  void beginFrame() {
    pressed_ = released_ = false;
    wheel_ = 0.0f;
    overUi_ = overOverlay_ = false;  // each frame's UI hit test says it again
    previousPosition_ = position_;
    pressedKeys_.clear();
    releasedKeys_.clear();
    typed_.clear();
  }
  void pointerDown(glm::vec2 p) {
    position_ = p;
    if (!held_) pressed_ = true;
    held_ = true;
  }
  void pointerMove(glm::vec2 p) { position_ = p; }
  void addWheel(float notches) { wheel_ += notches; }
  void pointerUp(glm::vec2 p) {
    position_ = p;
    if (held_) released_ = true;
    held_ = false;
  }
  void keyDown(const std::string& name) {
    if (!heldKeys_.count(name)) pressedKeys_.insert(name);
    heldKeys_.insert(name);
  }
  void keyUp(const std::string& name) {
    if (heldKeys_.erase(name)) releasedKeys_.insert(name);
  }
  void setAcceleration(glm::vec3 a) { acceleration_ = a; }
  void setStick(glm::vec2 s) { stick_ = s; }
  void setScreen(glm::ivec2 size, float dpi) {
    screen_ = size;
    dpi_ = dpi;
  }
  void addTypedText(std::string_view text) { typed_ += text; }
  // A UI element took this press: the 3D scene should not react to it.
  void setPointerOverUi(bool over) { overUi_ = over; }
  bool pointerOverUi() const { return overUi_; }
  // The pointer is on an element drawn over the immediate-mode GUI (an advert): the GUI leaves it alone.
  void setPointerOverOverlay(bool over) { overOverlay_ = over; }
  bool pointerOverOverlay() const { return overOverlay_; }

 private:
  static bool has(const std::set<std::string, std::less<>>& s, std::string_view n) { return s.find(n) != s.end(); }

  bool pressed_ = false, held_ = false, released_ = false, overUi_ = false, overOverlay_ = false;
  glm::vec2 position_{0.0f}, previousPosition_{0.0f};
  float wheel_ = 0.0f;
  std::set<std::string, std::less<>> pressedKeys_, heldKeys_, releasedKeys_;
  glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
  glm::vec2 stick_{0.0f};
  glm::ivec2 screen_{1280, 720};
  float dpi_ = 96.0f;
  std::string typed_;
};

}  // namespace qv
