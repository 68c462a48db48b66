// The display-only creature: the stored genome on every part, breathing, a fin flap every tenth second, a
// blink at every fifth, eyes that follow the finger, fins raised or lowered on request, and the take-off.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "game/creature/mi_adn.h"

namespace qv {
class Mesh;
class Renderer;
class Texture;
}  // namespace qv

namespace game {

class animabixojuego : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view Despegar = "Despegar";
    static constexpr std::string_view AletaUp = "AletaUp";
    static constexpr std::string_view AletaDn = "AletaDn";
  };
  struct Obj {
    static constexpr std::string_view OjoDer = "OjoDer";
    static constexpr std::string_view OjoIzq = "OjoIzq";
    static constexpr std::string_view AletaDer = "AletaDer";
    static constexpr std::string_view AletaIzq = "AletaIzq";
    static constexpr std::string_view Boca = "Boca";
    static constexpr std::string_view PieDer = "PieDer";
    static constexpr std::string_view PieIzq = "PieIzq";
  };

  // --- set in the scene ---
  qv::ObjectRef ParpadoDer, ParpadoIzq;  // eyelids: active means closed
  qv::Renderer* Malla = nullptr;         // the creature's own body renderer
  qv::Renderer* MatOjoDer = nullptr;     // the irises
  qv::Renderer* MatOjoIzq = nullptr;
  qv::Renderer* MatPiel = nullptr;       // a further skin-coloured part
  std::vector<std::shared_ptr<qv::Mesh>> Aspectos;
  std::vector<std::shared_ptr<qv::Texture>> Pieles;
  std::vector<std::shared_ptr<qv::Texture>> Bocas;

  // --- state ---
  std::vector<MiAdn> ADN;
  int Bixoactual = 0;
  glm::quat Ojo1{1, 0, 0, 0}, Ojo2{1, 0, 0, 0};
  glm::quat Aleta1{1, 0, 0, 0}, Aleta2{1, 0, 0, 0};
  bool InvEscala = false;
  bool InvAleta = true;
  float TCerrado = 0.0f;
  bool Despega = false;

  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;

  void Despegar() { Despega = true; }
  void AletaUp();
  void AletaDn();
  void CierraOjos();
  void AbreOjos();
  void FijaAdn(int c);
  bool ojosCerrados() const;

 private:
  qv::GameObject* part(std::string_view name) const;
  glm::vec3 posicion_{0.0f}, escala_{1.0f}, escalaOjo_{1.0f}, escalaBoca_{1.0f};
  glm::vec3 posOjoDer_{0.0f}, posOjoIzq_{0.0f};
};

}  // namespace game
