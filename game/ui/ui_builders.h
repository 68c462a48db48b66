// The retained-UI pieces every scene builder makes: canvases, anchored elements, full-screen fills, rounded
// panels, labels and buttons, and the look-up of objects made elsewhere in the builder.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace qv {
class Canvas;
}

namespace game::ui {

// The game's canvases are laid out for an 800 x 480 screen and scale to the real one.
inline constexpr glm::vec2 kReferenceResolution{800.0f, 480.0f};

// A root canvas: 800 x 480, scaled by width and height alike unless `matchWidthOrHeight` says otherwise
// (1: by the height only), drawn in `sortOrder`.
qv::Canvas& canvas(qv::Scene& s, const std::string& name, float matchWidthOrHeight = 0.5f, int sortOrder = 0);

// An object under `parent` whose centre sits at `pos` from the `anchor` point, `size` pixels large.
qv::GameObject& element(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size);
// The same, pinned by its `anchor` point: the pivot is the anchor, so `pos` is measured from that corner or edge.
qv::GameObject& pinned(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                       glm::vec2 pos, glm::vec2 size);
// An image of one colour over the whole parent.
qv::GameObject& fill(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec4 colour);
// A rounded panel of one colour.
qv::UiImage& rounded(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, glm::vec4 colour);
// Centred text that lets the pointer through.
qv::UiText& label(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                  glm::vec2 size, const std::string& words, int fontSize, glm::vec4 colour, bool bold = true);
// A rounded button with the press effect and, when it has a caption, a white caption over a soft shadow
// (children "<name>Sombra" and "<name>Texto"); `handler` (when set) runs on click.
qv::GameObject& button(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                       glm::vec2 pos, glm::vec2 size, const std::string& caption, glm::vec4 colour, int fontSize,
                       std::function<void()> handler);
// A flat rounded button pinned by its anchor: a bold white caption ("<name>Texto") over its whole face, no
// shadow and no press effect (the chat's look).
qv::GameObject& flatButton(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                           glm::vec2 pos, glm::vec2 size, const std::string& caption, glm::vec4 colour, int fontSize,
                           std::function<void()> handler);
// A rounded panel of the theme that pops in and shrinks away (`AnimatedPanel` with its standard clips); hidden.
qv::GameObject& animatedCard(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                             glm::vec2 pos, glm::vec2 size);
// The plain coloured panel or button a text is drawn on: its nearest ancestor with an untextured, mostly opaque
// image. Null for text over the 3D view, a picture or a see-through veil.
const qv::UiImage* backdropOf(const qv::GameObject& text);
// Every text of the scene that does not read on its backdrop turns to the ink that does (see readableInk); its
// drop shadow "<name without Texto>Sombra", when it has one, turns light under dark ink.
void readableCaptions(qv::Scene& scene);
// The object itself or the first descendant with that name, inactive ones too.
qv::GameObject* findBelow(qv::GameObject& root, std::string_view name);

}  // namespace game::ui

namespace game {

// An object another part of the builder made, inactive ones too. Missing: strict (test) mode throws, naming the
// scene and the object; a release run logs the line and gets null, and the builder skips what needed it.
qv::GameObject* require(qv::Scene& scene, std::string_view name);

}  // namespace game
