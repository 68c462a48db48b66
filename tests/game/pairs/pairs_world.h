// The game's world on the memory game: its cards by number, their faces, taps on them and on the end screen.
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "game/pairs/ficha.h"
#include "game/pairs/gamemanager.h"
#include "tests/support/game_world.h"

namespace game::test {

struct PairsWorld : GameWorld {
  qv::Store& store() { return *w.store; }
  void enter(uint32_t seed = 1) {
    w.engine.random().setSeed(seed);
    load("juegoparejas");
    step();
  }
  gamemanager& gm() { return get<gamemanager>(gamemanager::Obj::Controller); }
  qv::GameObject& card(int n) { return obj("Ficha" + std::to_string(n)); }
  ficha& f(int n) { return *card(n).get<ficha>(); }
  // The face texture a card shows when turned up.
  const qv::Texture* face(int n) {
    auto* r = card(n).transform().find("Plane")->gameObject().get<qv::MeshRenderer>();
    return r->sharedMaterial() ? r->sharedMaterial()->mainTexture().get() : nullptr;
  }
  int partner(int n) {
    for (int m = 1; m <= gamemanager::kCards; ++m)
      if (m != n && face(m) == face(n)) return m;
    return 0;
  }
  // Two cards with different faces.
  std::pair<int, int> mismatch() { return {1, partner(1) == 3 ? 5 : 3}; }

  glm::vec2 screenOf(glm::vec3 at) {
    glm::vec3 p = qv::Camera::main(w.engine)->worldToScreenPoint(at);
    return {p.x, p.y};
  }
  void tapScreen(glm::vec2 at) {
    w.platform.pointerDown(at);
    step();
    w.platform.pointerUp(at);
    step();
  }
  // A tap on the middle of a card, where it lies at rest.
  void tap(int n) { tapScreen(screenOf(f(n).Posini)); }
  // A tap on where the card is now (flying away, say).
  void tapWhereItIs(int n) { tapScreen(screenOf(card(n).transform().position())); }
  // Turns a pair up; the second tap comes after the first card has settled.
  void turnPair(int a, int b) {
    tap(a);
    run(0.4);
    tap(b);
  }
  // Clears the board pair by pair, leaving the pair of card `keep` (0: none) for the caller.
  void clearBoard(int keep = 0) {
    std::vector<bool> done(gamemanager::kCards + 1, false);
    if (keep) done[keep] = done[partner(keep)] = true;
    for (int n = 1; n <= gamemanager::kCards; ++n) {
      if (done[n]) continue;
      int m = partner(n);
      done[n] = done[m] = true;
      turnPair(n, m);
      run(0.2);
    }
  }
  // Where a card lies on the screen in GUI terms (y down from the top).
  glm::vec2 guiOf(int n) {
    glm::vec2 p = screenOf(f(n).Posini);
    return {p.x, static_cast<float>(w.engine.input().screenSize().y) - p.y};
  }
  // The end screen's "Play" button, where it will be drawn.
  qv::GuiRect playButton() {
    glm::ivec2 size = w.engine.input().screenSize();
    float s = gamemanager::scaleFor(size.x, size.y);
    return {size.x / 4.0f, static_cast<float>(size.y / 3) + 90 * s, size.x / 2.0f, 50 * s};
  }
  // A card for which `want` holds, 0 when none does.
  template <class Pred>
  int cardWhere(Pred want) {
    for (int n = 1; n <= gamemanager::kCards; ++n)
      if (want(n)) return n;
    return 0;
  }

  // The texts the GUI drew in its last paint pass.
  bool drew(std::string_view text) { return w.engine.system<qv::Gui>()->drawList().findText(text) != nullptr; }
  const qv::GuiDrawCommand* button(std::string_view caption) {
    return w.engine.system<qv::Gui>()->drawList().findText(caption);
  }
  // A press and release on the GUI text of a button (GUI y runs down from the top, the pointer's up from the bottom).
  void press(std::string_view caption) {
    const qv::GuiDrawCommand* c = button(caption);
    if (!c) throw std::runtime_error("no button " + std::string(caption));
    glm::vec2 centre = c->rect.center();
    tapScreen({centre.x, static_cast<float>(w.engine.input().screenSize().y) - centre.y});
  }
};

}  // namespace game::test
