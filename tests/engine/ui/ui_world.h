// A headless world with the UI system, plus builders for canvases and elements.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "tests/support/test_world.h"

namespace qv::test {

struct UiWorld {
  explicit UiWorld(glm::ivec2 screen = {800, 600}) : ui(w.engine.addSystem(std::make_unique<UiSystem>(w.engine))) {
    w.platform.setScreen(screen, 96.0f);
  }

  // Loads a scene built by `f` and runs one frame, so the input knows the screen size.
  Scene& build(const std::function<void(Scene&)>& f) {
    Scene& s = w.load("ui", f);
    w.step();
    return s;
  }

  // A root canvas with an 800x600 reference that follows the screen's width.
  static GameObject& canvas(Scene& s, const std::string& name, int sortOrder = 0) {
    GameObject& o = s.create(name);
    Canvas& c = o.add<Canvas>();
    c.sortOrder = sortOrder;
    return o;
  }
  // An element anchored (with its pivot) at `anchor` of its parent, `pos` from there, of a fixed size.
  static GameObject& element(Scene& s, const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                             glm::vec2 size) {
    GameObject& o = s.create(name, &parent);
    o.add<UiRect>().place(anchor, pos, size);
    return o;
  }
  // A centred image with a button on it.
  static UiButton& button(Scene& s, const std::string& name, GameObject& parent, glm::vec2 pos, glm::vec2 size) {
    GameObject& o = element(s, name, parent, {0.5f, 0.5f}, pos, size);
    o.add<UiImage>();
    return o.add<UiButton>();
  }

  void down(glm::vec2 p) { w.platform.pointerDown(p); w.step(); }
  void move(glm::vec2 p) { w.platform.pointerMove(p); w.step(); }
  void up(glm::vec2 p) { w.platform.pointerUp(p); w.step(); }
  void tap(glm::vec2 p) { down(p); up(p); }
  void press(const std::string& key) {
    w.platform.keyDown(key);
    w.step();
    w.platform.keyUp(key);
  }
  void typeText(const std::string& t) { w.platform.typeText(t); w.step(); }
  GameObject& find(const std::string& name) { return *w.engine.find(name); }

  TestWorld w;
  UiSystem& ui;
};

}  // namespace qv::test
