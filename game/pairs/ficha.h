// One card of the memory game: lying face down with a gentle rock, turning face up and back, locked once its
// pair is found (its face dimmed, still showing), and flying away when the game ends.
#pragma once
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"

namespace game {

class ficha : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view Gira = "Gira";          // turn face up, or back when face up
    static constexpr std::string_view Bloquea = "Bloquea";    // part of a found pair: ignores turns from now on
    static constexpr std::string_view Finaliza = "Finaliza";  // fly away
  };
  struct Obj {
    static constexpr std::string_view Face = "Plane";  // the first child: shows the face, hit while face up
  };

  static constexpr float kDipHeight = -0.15f;       // a turned card drops to this height and rises back
  static constexpr float kRock = 0.04f;             // how far the face-down rock goes, in quaternion x
  static constexpr float kRockSpeed = 0.05f;        // per second
  static constexpr glm::vec4 kDimmed{0.55f, 0.55f, 0.62f, 1.0f};  // a found pair's face colour

  // --- state ---
  bool sentido = false;  // the rock: false rising, true falling
  glm::quat inic{1, 0, 0, 0};
  glm::quat Posgiro{1, 0, 0, 0};
  bool Girado = false;
  glm::vec3 Posini{0.0f};
  bool Girando = false;
  bool Bloqueada = false;
  bool Final = false;
  float VelEscape = 0.0f;
  glm::vec3 DestinoFinal{0.0f};

  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;

  void Gira();
  void Bloquea();
  void Finaliza();

  // Lying face down and still: the only state in which a tap turns it up (the game manager asks).
  bool faceDown() const { return !Girado && !Final; }

 private:
  void flyAway(float dt);
  void turnUp(float dt);
  bool turnBack(float dt);
  void rock(float dt);

  float rock_ = 0.0f;  // the rock's offset from `inic`, in quaternion x
};

// q blended toward `target` by normalised linear interpolation: normalise(q + f (target - q)). The target need
// not be a unit quaternion: a longer one pulls harder.
glm::quat nlerpToward(const glm::quat& q, const glm::quat& target, float f);
// Two rotations that are the same within the usual tolerance (either sign of the quaternion).
bool sameRotation(const glm::quat& a, const glm::quat& b);

}  // namespace game
