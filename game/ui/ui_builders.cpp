// The retained-UI pieces shared by the scene builders.
#include "game/ui/ui_builders.h"

#include "engine/animation/animation.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/animated_panel.h"
#include "game/ui/pointer_listener.h"
#include "game/ui/theme.h"
#include "game/assets/contrast.h"

namespace game::ui {

qv::Canvas& canvas(qv::Scene& s, const std::string& name, float matchWidthOrHeight, int sortOrder) {
  auto& c = s.create(name).add<qv::Canvas>();
  c.referenceResolution = kReferenceResolution;
  c.matchWidthOrHeight = matchWidthOrHeight;
  c.sortOrder = sortOrder;
  return c;
}

qv::GameObject& pinned(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                       glm::vec2 pos, glm::vec2 size) {
  qv::GameObject& o = s.create(name, &parent);
  // The pivot is left as place() sets it; element() differs from this only by overriding it.
  o.add<qv::UiRect>().place(anchor, pos, size);
  return o;
}

qv::GameObject& fill(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec4 colour) {
  qv::GameObject& o = s.create(name, &parent);
  o.add<qv::UiRect>().stretch();
  o.add<qv::UiImage>("", colour);
  return o;
}

qv::GameObject& element(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size) {
  qv::GameObject& o = s.create(name, &parent);
  // The pivot is moved to the centre after place(), so that `pos` means the centre whatever the
  // anchor: anchor {0, 1} with pos {62, 20} puts the centre 62 pixels from the left edge.
  o.add<qv::UiRect>().place(anchor, pos, size).pivot = {0.5f, 0.5f};
  return o;
}

qv::UiImage& rounded(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, glm::vec4 colour) {
  // The result is the image, not its object; callers that need the object, such as animatedCard,
  // go through gameObject().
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
  t.raycastTarget = false;
  return t;
}

qv::GameObject& button(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                       glm::vec2 pos, glm::vec2 size, const std::string& caption, glm::vec4 colour, int fontSize,
                       std::function<void()> handler) {
  qv::GameObject& o = element(s, name, parent, anchor, pos, size);
  o.add<qv::UiImage>("", colour).frame = "rounded";
  auto& b = o.add<qv::UiButton>();
  // An empty std::function throws when called, so it is never registered; a button without a
  // handler simply does nothing of its own on click.
  if (handler) b.onClick.add(std::move(handler));
  o.add<PointerListener>();
  if (!caption.empty()) {
    // The shadow is made before the caption and sits 1.5 pixels right of it and below it. Its
    // alpha of 0.18 also matters to readableCaptions, which leaves texts under 0.5 alone and finds
    // this one by its "Sombra" name.
    label(s, name + "Sombra", o, {0.5f, 0.5f}, {1.5f, -1.5f}, size, caption, fontSize, {0, 0, 0, 0.18f});
    label(s, name + "Texto", o, {0.5f, 0.5f}, {0, 0}, size, caption, fontSize, glm::vec4(1.0f));
  }
  return o;
}

qv::GameObject& flatButton(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                           glm::vec2 pos, glm::vec2 size, const std::string& caption, glm::vec4 colour, int fontSize,
                           std::function<void()> handler) {
  qv::GameObject& o = pinned(s, name, parent, anchor, pos, size);
  o.add<qv::UiImage>("", colour).frame = "rounded";
  auto& b = o.add<qv::UiButton>();
  if (handler) b.onClick.add(std::move(handler));
  // The caption is built by hand because label() gives a fixed size, while this one stretches with
  // the button. Unlike button(), it makes the text object even for an empty caption.
  qv::GameObject& caption_ = s.create(name + "Texto", &o);
  caption_.add<qv::UiRect>().stretch();
  auto& t = caption_.add<qv::UiText>(caption, fontSize);
  t.colour = glm::vec4(1.0f);
  t.bold = true;
  t.alignment = qv::TextAnchor::MiddleCenter;
  t.raycastTarget = false;
  return o;
}

qv::GameObject& animatedCard(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                             glm::vec2 pos, glm::vec2 size) {
  qv::GameObject& o = rounded(s, name, parent, anchor, pos, size, theme::ui().panel).gameObject();
  AnimatedPanel::addStandardClips(o.add<qv::Animation>());
  o.add<AnimatedPanel>();
  // The card starts inactive, so later look-ups have to use a search that includes inactive
  // objects, as require() does.
  o.setActive(false);
  return o;
}

const qv::UiImage* backdropOf(const qv::GameObject& text) {
  // The walk starts at the parent, so an image on the text's own object is not considered.
  // Ancestors without an image or with alpha below 0.5 are passed over; the first one at 0.5 or
  // more settles the answer, and a textured one gives null even if a plain panel lies further up.
  for (const qv::Transform* t = text.transform().parent(); t; t = t->parent())
    if (const auto* img = t->gameObject().get<qv::UiImage>())
      if (img->colour.a >= 0.5f) return img->texture.empty() ? img : nullptr;
  return nullptr;
}

// It works on the objects present at the time of the call, so it belongs after the texts and their
// panels have been built. A second run leaves the shadows alone, since both colours given to them
// stay below the 0.5 alpha limit.
void readableCaptions(qv::Scene& scene) {
  for (const auto& o : scene.objects()) {
    auto* text = o->get<qv::UiText>();
    if (!text || text->colour.a < 0.5f) continue;  // shadows and faint decorations
    const qv::UiImage* back = backdropOf(*o);
    if (!back || contrastRatio(text->colour, back->colour) >= neededContrast(text->fontSize, text->bold)) continue;
    glm::vec4 ink = readableInk(back->colour, text->fontSize, text->bold);
    // Only the hue changes; the text keeps its own alpha.
    text->colour = glm::vec4(glm::vec3(ink), text->colour.a);
    const std::string& name = o->name();
    const std::string_view suffix = "Texto";
    // The length test comes first because the subtraction after it is unsigned and would wrap on a
    // shorter name. It also rules out a text called just "Texto", which has no stem to build a
    // shadow name from.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    qv::GameObject* parent = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr;
    if (!parent) continue;
    // "BtnOkTexto" becomes "BtnOkSombra", the name button() gives the shadow.
    std::string shadowName = name.substr(0, name.size() - suffix.size()) + "Sombra";
    // Just the siblings are searched, so an equally named shadow under another button is not
    // touched.
    for (qv::Transform* c : parent->transform().children())
      if (c->gameObject().name() == shadowName)
        if (auto* shadow = c->gameObject().get<qv::UiText>())
          shadow->colour = relativeLuminance(ink) < 0.5f ? glm::vec4(1, 1, 1, 0.35f) : glm::vec4(0, 0, 0, 0.18f);
  }
}

// The search is depth first: a match deep inside an earlier child wins over a direct child that
// comes later. With duplicate names the order of the children therefore decides.
qv::GameObject* findBelow(qv::GameObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (qv::Transform* c : root.transform().children())
    if (qv::GameObject* o = findBelow(c->gameObject(), name)) return o;
  return nullptr;
}

}  // namespace game::ui

namespace game {

qv::GameObject* require(qv::Scene& scene, std::string_view name) {
  if (qv::GameObject* o = scene.findIncludingInactive(name)) return o;
  // When strictFailure returns, the caller gets null and must test for it before using the object.
  scene.engine().strictFailure("scene '" + scene.name() + "' has no object '" + std::string(name) + "'");
  return nullptr;
}

}  // namespace game
