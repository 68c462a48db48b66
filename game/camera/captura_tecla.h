// F12 in any scene: a screenshot of the whole window into the pictures folder (where shared pictures go too),
// and a short line on the screen saying where it went, or that it could not be saved. It lives on a kept
// object, "CapturaTecla", made once when the game is installed.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"

namespace qv {
class Engine;
class UiText;
}  // namespace qv

namespace game {

class CapturaTecla : public qv::Behaviour {
 public:
  static constexpr std::string_view kKey = "f12";
  static constexpr std::string_view kObject = "CapturaTecla";
  static constexpr double kShownFor = 2.5;  // seconds the confirmation stays

  qv::ObjectRef Cartel;       // the confirmation's card
  qv::Ref<qv::UiText> Aviso;  // its line

  // Makes the kept object with its canvas, once per engine.
  static CapturaTecla& install(qv::Engine& engine);

  void update() override;
  void Captura();

 private:
  void say(const std::string& words);
  double hideAt_ = -1.0;
};

}  // namespace game
