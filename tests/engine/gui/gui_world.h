// A headless world with the GUI system and one behaviour whose onGui runs a test's drawing function.
#pragma once
#include <functional>
#include <memory>

#include "engine/gui/gui.h"
#include "tests/support/test_world.h"

namespace qv::test {

class GuiScript : public Behaviour {
 public:
  std::function<void(Gui&)> draw;
  void onGui() override {
    if (draw) draw(*engine().system<Gui>());
  }
};

struct GuiWorld {
  GuiWorld() : gui(w.engine.addSystem(std::make_unique<Gui>(w.engine))) {
    w.load("gui", [this](Scene& s) { script = &s.create("hud").add<GuiScript>(); });
  }
  // Pointer helpers in GUI coordinates (y down); the platform wants y up.
  glm::vec2 flip(glm::vec2 p) const { return {p.x, 720.0f - p.y}; }
  void down(glm::vec2 p) { w.platform.pointerDown(flip(p)); }
  void move(glm::vec2 p) { w.platform.pointerMove(flip(p)); }
  void up(glm::vec2 p) { w.platform.pointerUp(flip(p)); }
  void frame() { w.step(); }

  TestWorld w;
  Gui& gui;
  GuiScript* script = nullptr;
};

}  // namespace qv::test
