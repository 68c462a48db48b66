// A food on the kitchen's tray. Its stock is kept under its own object name; every food comes with one free
// unit. In front of the heroine it pulses while she can have it, and a tap on it feeds her: it flies to her
// mouth, she chews, and it comes back to its place on the tray.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace qv {
class AudioClip;
class UiText;
}  // namespace qv

namespace game {

class bandejacocina;

class objetoinfla : public qv::Behaviour {
 public:
  struct Obj {
    static constexpr std::string_view Controller = "Interface";
    static constexpr std::string_view Heroine = "chicacocina";
  };
  static constexpr float kCentre = 0.2f;     // |world x| below this: in front of her
  static constexpr float kRayLength = 50.0f;
  static constexpr float kPulseSpeed = 1.5f;
  static constexpr float kPulseReach = 0.5f;
  static constexpr float kMouth = 2.0f;      // world z where the first flight phase ends
  static constexpr float kGone = 10.0f;      // world z where the second one ends

  // --- set in the scene ---
  qv::Ref<qv::UiText> Info;    // the stock, on the food's own canvas
  qv::ObjectRef Lienzo;        // that canvas, hidden during the flight
  std::shared_ptr<qv::AudioClip> Lanza, NoJambre;

  // --- state ---
  std::string Nombre;
  int Stock = 0;
  glm::vec3 Origen{1.0f};  // rest local scale
  glm::vec3 Posini{0.0f};  // rest local position
  bool InvEscala = false;  // false: growing
  int Mueve = 0;           // 0 resting, 1 flying up, 2 flying away

  void start() override;
  void update() override;

  void beepNoHambre();
  void Inventario(int n);

 private:
  void refresh();
  void Infla();
  void Detecta();
  void fly();
  void show();
  void toHeroine(std::string_view message) const;
  int storedStock() const;
  bandejacocina* tray() const;
};

}  // namespace game
