// A beat button of the dance floor: it pops up at a random place with a random picture and a ring that closes
// over its time window; a tap scores (it shrinks away), running out of time costs points (it hides). Either
// way it is done for good: whichever comes first wins, also within one frame.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace qv {
class AudioClip;
class UiImage;
}  // namespace qv

namespace game {

class IABotonMusica : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view BotonPulsado = "BotonPulsado";
    static constexpr std::string_view Destruye = "Destruye";
  };
  // Its parts, found below its own object (a copy's fields would otherwise point into the template).
  struct Obj {
    static constexpr std::string_view Panel = "Panel";    // carries the show and hide clips
    static constexpr std::string_view Imagen = "Imagen";  // the picture, the part a tap lands on
    static constexpr std::string_view Anillo = "Anillo";  // the ring closing in on it over its time window
  };

  static constexpr double kWindow = 2.5;  // seconds to tap it
  static constexpr double kGone = 0.5;    // seconds it takes to shrink or hide before it is destroyed
  static constexpr float kRingReach = 1.0f;  // the ring starts this many button sizes out from the rim
  static constexpr float kMinPitch = 0.7f, kMaxPitch = 1.4f;
  // The random place, in the button field's units (x from -150 to 149, y from 0 to 599).
  static constexpr int kMinX = -150, kMaxX = 150, kMaxY = 600;

  // --- set in the scene ---
  std::vector<std::string> spr;              // pictures to choose from (texture names); the last is never chosen
  std::shared_ptr<qv::AudioClip> beep, beep2;  // hit and miss
  glm::vec2 campo{1.0f, 1.0f};                 // canvas units per field unit, along x and y

  // --- state ---
  qv::ObjectRef micanvas;  // the button's own object, destroyed when it is done
  qv::Ref<qv::UiImage> img;
  qv::Ref<qv::UiImage> anillo;
  qv::ObjectRef panel;
  bool muerto = false;   // tapped or timed out
  bool pulsado = false;  // tapped: shrinking away

  const qv::MessageTable& messages() const override;
  void awake() override;
  void start() override;
  void update() override;
  // A copy carries the settings; its parts are found again below the copy.
  std::unique_ptr<qv::Component> clone() const override;

  void BotonPulsado();
  void Destruye();

  // The fraction of its time window left, 1 when it appears, 0 when it runs out.
  float queda() const;

 private:
  void play(const std::shared_ptr<qv::AudioClip>& clip) const;
  void playPanel(const char* clip) const;

  double nacido_ = 0.0;  // when it appeared (scaled seconds since start)
};

// The tap handler a beat button's picture calls: the button the tapped part belongs to.
void pulsaBotonMusica(qv::GameObject& part);

}  // namespace game
