// The retained-UI pieces shared by the scene builders.
#include "game/scenes/ui_builders.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "game/room/pointer_listener.h"

namespace game::ui {

// Makes the small UI pieces that scene builders put together. A bare object with a centred
// rectangle comes first; panels, captions and buttons add their components to it, and a button
// carries its captions as children. Two name lookups go with them, one walking down from a given
// object, the other searching the whole scene and reporting a miss.
qv::GameObject& element(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size) {
  qv::GameObject& o = s.create(name, &parent);
  // The centred pivot makes `pos` the middle of the piece, so a caption at {0, 0} with its
  // button's size covers that button exactly.
  o.add<qv::UiRect>().place(anchor, pos, size).pivot = {0.5f, 0.5f};
  return o;
}

qv::UiImage& rounded(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, glm::vec4 colour) {
  auto& img = element(s, name, parent, anchor, pos, size).add<qv::UiImage>("", colour);
  img.frame = "rounded";
  return img;
}

qv::UiText& label(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                  glm::vec2 size, const std::string& words, int fontSize, glm::vec4 colour, bool bold) {
  auto& t = element(s, name, parent, anchor, pos, size).add<qv::UiText>(words, fontSize);
  t.colour = colour;
  t.bold = bold;
  t.alignment = qv::TextAnchor::MiddleCenter;
  // Captions lie over their button, so they must not catch the pointer or the button beneath would
  // miss the press.
  t.raycastTarget = false;
  return t;
}

qv::GameObject& button(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                       glm::vec2 pos, glm::vec2 size, const std::string& caption, glm::vec4 colour, int fontSize,
                       std::function<void()> handler) {
  qv::GameObject& o = element(s, name, parent, anchor, pos, size);
  o.add<qv::UiImage>("", colour).frame = "rounded";
  o.add<qv::UiButton>().onClick.add(std::move(handler));
  o.add<PointerListener>();
  // Without a caption, as on a plain colour swatch, no children are made and `fontSize` goes
  // unused.
  if (!caption.empty()) {
    label(s, name + "Sombra", o, {0.5f, 0.5f}, {1.5f, -1.5f}, size, caption, fontSize, {0, 0, 0, 0.18f});
    label(s, name + "Texto", o, {0.5f, 0.5f}, {0, 0}, size, caption, fontSize, glm::vec4(1.0f));
  }
  return o;
}

// Searches depth first, parent before children, so with duplicate names the earliest in that order
// wins.
qv::GameObject* findBelow(qv::GameObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (qv::Transform* c : root.transform().children())
    if (qv::GameObject* o = findBelow(c->gameObject(), name)) return o;
  return nullptr;
}

}  // namespace game::ui

namespace game {

// Null is returned only when strictFailure comes back instead of throwing, so callers still have
// to test the result.
qv::GameObject* require(qv::Scene& scene, std::string_view name) {
  if (qv::GameObject* o = scene.findIncludingInactive(name)) return o;
  scene.engine().strictFailure("scene '" + scene.name() + "' has no object '" + std::string(name) + "'");
  return nullptr;
}

}  // namespace game
