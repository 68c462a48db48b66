// The companion creature's model: a round little toon pet with big eyes, eyelids, two fins, feet and a mouth;
// three body shapes, five skins, the clean, dirty and sick overlays, four mouths, and its animator with the
// posture flags and act states the controllers drive.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace qv {
class AnimatorController;
class GameObject;
class Mesh;
class Scene;
class Texture;
}  // namespace qv

namespace game {

class bixoprincipal;
class animabixojuego;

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
