// The retained-UI pieces every scene builder makes: anchored elements, rounded panels, labels and buttons.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace game::ui {

// An object under `parent` whose centre sits at `pos` from the `anchor` point, `size` pixels large.
qv::GameObject& element(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size);
// A rounded panel of one colour.
qv::UiImage& rounded(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, glm::vec4 colour);
// Centred text that lets the pointer through.
qv::UiText& label(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                  glm::vec2 size, const std::string& words, int fontSize, glm::vec4 colour, bool bold = true);
// A rounded button with the press effect and, when it has a caption, a white caption over a soft shadow
// (children "<name>Sombra" and "<name>Texto"); `handler` runs on click.
qv::GameObject& button(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                       glm::vec2 pos, glm::vec2 size, const std::string& caption, glm::vec4 colour, int fontSize,
                       std::function<void()> handler);
// The object itself or the first descendant with that name, inactive ones too.
qv::GameObject* findBelow(qv::GameObject& root, std::string_view name);

}  // namespace game::ui

namespace game {

// An object another part of the builder made, inactive ones too. Missing: strict (test) mode throws, naming the
// scene and the object; a release run logs the line and gets null, and the builder skips what needed it.
qv::GameObject* require(qv::Scene& scene, std::string_view name);

}  // namespace game
