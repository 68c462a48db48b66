// The companion creature's model (art/creature.py, built in from art/models/creature.glb): a round little toon
// pet with cat ears, big eyes, eyelids, two fins, feet and a mouth; three body shapes, five skins, the clean,
// dirty and sick overlays, four mouths, and its animator with the posture flags and act states the
// controllers drive.
//
// Hierarchy under the creature's own object (names are what the controllers, clips and tests look up):
//   Cuerpo                       the animated pivot
//     Modelo                     the scale node (the creature's height)
//       Malla                    the body: material 0 the skin "PielBixo", 1 the state overlay "EstadoBixo",
//                                2 the cream tummy and inner ears "Barriga", 3 the blush "Rubor"
//       OjoDer, OjoIzq           eye nodes: <eye>Blanco, <eye>Iris (materials "<eye>Iris" and "Pupila"),
//                                <eye>Brillo, <eye>Brillo2
//       ParpadoDer, ParpadoIzq   eyelids, inactive while the eyes are open
//       Boca                     the painted mouth ("BocaBixo")
//       AletaDer, AletaIzq       fins, resting turned -80 degrees about x
//       PieDer, PieIzq           feet
// The fins, feet and lids wear the body's skin material, so the genome's colour shows on all of them.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace qv {
class AnimatorController;
class GltfModel;
class GameObject;
class Mesh;
class Scene;
class Texture;
}  // namespace qv

namespace game {

class bixoprincipal;
class animabixojuego;

struct CreatureNames {
  static constexpr std::string_view kBody = "Cuerpo";
  // The nodes whose meshes are the body shapes, by Forma.
  static constexpr std::array<std::string_view, 3> kShapes = {"Malla", "Forma1", "Forma2"};
  // Parts below the creature's object, by path.
  static constexpr std::string_view kLidR = "Cuerpo/Modelo/ParpadoDer";
  static constexpr std::string_view kLidL = "Cuerpo/Modelo/ParpadoIzq";
  static constexpr std::array<std::string_view, 15> kParts = {
      "Cuerpo/Modelo", "Cuerpo/Modelo/Malla", "Cuerpo/Modelo/OjoDer", "Cuerpo/Modelo/OjoIzq",
      "Cuerpo/Modelo/OjoDer/OjoDerIris", "Cuerpo/Modelo/OjoIzq/OjoIzqIris", "Cuerpo/Modelo/OjoDer/OjoDerBlanco",
      "Cuerpo/Modelo/OjoIzq/OjoIzqBlanco", kLidR, kLidL, "Cuerpo/Modelo/Boca", "Cuerpo/Modelo/AletaDer", "Cuerpo/Modelo/AletaIzq", "Cuerpo/Modelo/PieDer",
      "Cuerpo/Modelo/PieIzq"};
  // The model's materials the game replaces with its own, by name.
  static constexpr std::array<std::string_view, 11> kMaterials = {
      "PielBixo", "EstadoBixo", "Barriga", "Rubor", "OjoBlanco", "OjoDerIris", "OjoIzqIris", "Pupila", "Brillo",
      "Pestana", "BocaBixo"};
  // The fins' resting turn about x, from which the display creature's flap swings them.
  static constexpr float kFinRestX = -80.0f;
};

// The built-in model (read once).
std::shared_ptr<const qv::GltfModel> creatureModel();

struct CreatureArt {
  std::vector<std::shared_ptr<qv::Mesh>> shapes;     // 3 bodies, each with the skin and an overlay sub-mesh
  std::vector<std::shared_ptr<qv::Texture>> skins;   // 5
  std::vector<std::shared_ptr<qv::Texture>> mouths;  // 4
  std::shared_ptr<qv::Texture> clean, dirty, sick;   // overlays for the body's second material
};

// The shared art, made once per engine.
const CreatureArt& creatureArt(qv::Scene& scene);
std::shared_ptr<const qv::AnimatorController> creatureAnimator();

// The named parts of a built creature.
struct CreatureParts {
  qv::GameObject* root = nullptr;
  qv::GameObject* body = nullptr;  // "Cuerpo": the animated pivot under the root
  qv::GameObject* mesh = nullptr;  // "Malla": the body renderer (two materials)
  qv::GameObject* eyeR = nullptr;  // "OjoDer"
  qv::GameObject* eyeL = nullptr;  // "OjoIzq"
  qv::GameObject* lidR = nullptr;  // "ParpadoDer", inactive while the eyes are open
  qv::GameObject* lidL = nullptr;
  qv::GameObject* finR = nullptr;  // "AletaDer"
  qv::GameObject* finL = nullptr;
  qv::GameObject* mouth = nullptr; // "Boca"
  qv::GameObject* footR = nullptr; // "PieDer"
  qv::GameObject* footL = nullptr;
};

// The model under an object named `name`, standing on its local origin, facing +z, about `height` tall.
CreatureParts buildCreatureModel(qv::Scene& scene, const std::string& name, qv::GameObject* parent = nullptr,
                                 float height = 0.5f);

// The cared-for creature: the model, its collider (named as the object, so touches find it), sound source,
// animator, sounds and art on a `bixoprincipal`. The happy particles "Particulas" come with it.
bixoprincipal& buildCareCreature(qv::Scene& scene, std::string_view name, glm::vec3 position, float height = 0.5f);

// The display-only creature.
animabixojuego& buildDisplayCreature(qv::Scene& scene, std::string_view name, glm::vec3 position, float height);

}  // namespace game
