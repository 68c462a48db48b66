// The engine's test bed: a few small scenes that automation scripts drive end to end.
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/primitives.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/launcher.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace {

// Counts taps on its object's messages and keeps a score in the store; waits in a routine.
class Scorer : public qv::Behaviour {
 public:
  // The table is static, so it is built on the first call and shared by every Scorer. The strings
  // are the names a message is sent by; renaming a method leaves them as they are.
  const qv::MessageTable& messages() const override {
    static const auto table = qv::MessageTable::make<Scorer>({
        {"AddPoints", &Scorer::AddPoints},
        {"Greet", &Scorer::Greet},
        {"Later", &Scorer::Later},
    });
    return table;
  }
  // Both scenes with a Scorer write to the same key, so going back and forth between them keeps
  // adding to one count.
  void start() override { engine().store().setInt("starts", engine().store().getInt("starts") + 1); }
  void update() override {
    if (engine().input().backPressed()) {
      log("back pressed in " + scene().name());
      // Index 0 leads to 1 and any other index to 0, so repeated presses alternate between two
      // scenes. The "objects" scene has no Scorer and therefore no such handling.
      engine().loadScene(scene().index() == 0 ? 1 : 0);
    }
  }
  void AddPoints(int n) { engine().store().setInt("puntos", engine().store().getInt("puntos") + n); }
  void Greet(const std::string& who) { log("hola " + who); }
  // Only starts the routine: the message is over before the store is written.
  void Later() { startRoutine(Delayed()); }
  qv::Routine Delayed() {
    // The rest runs a second later, so a script has to let that time pass before it looks for
    // "later" in the store.
    co_await qv::WaitSeconds{1.0};
    engine().store().setString("later", "done");
  }
};

// Walks and rests through its animator's "Walking" parameter; stops its object's particles.
class Dancer : public qv::Behaviour {
 public:
  const qv::MessageTable& messages() const override {
    static const auto table = qv::MessageTable::make<Dancer>({
        {"Walk", &Dancer::Walk},
        {"Rest", &Dancer::Rest},
        {"Frown", &Dancer::Frown},
        {"StopSparks", &Dancer::StopSparks},
    });
    return table;
  }
  // Changes the parameter only; the move to the "Walk" state is made by the controller's
  // transition. An Animator must sit on the same object, which buildObjects sees to.
  void Walk() { gameObject().get<qv::Animator>()->setBool("Walking", true); }
  void Rest() { gameObject().get<qv::Animator>()->setBool("Walking", false); }
  // Layer 1 is "Face", the layer dancerController adds after the base one. That layer has no
  // transitions, so its state is played directly.
  void Frown() { gameObject().get<qv::Animator>()->play("Frown", 1); }
  void StopSparks() {
    // The emitter sits on an object of its own, found by name; in a scene without one the message
    // does nothing.
    if (qv::GameObject* o = scene().find("Sparks")) o->get<qv::ParticleEmitter>()->stop();
  }
};

// The states carry no clips: what can be observed is which state each layer is in. "Walking" must
// stay spelt as in Dancer's Walk and Rest, which set it by name.
std::shared_ptr<qv::AnimatorController> dancerController() {
  auto c = std::make_shared<qv::AnimatorController>();
  c->addBool("Walking");
  qv::AnimatorLayer& base = c->layer(0);
  base.addState("Idle", nullptr);
  base.addState("Walk", nullptr);
  base.addTransition("Idle", "Walk").whenTrue("Walking");
  base.addTransition("Walk", "Idle").whenFalse("Walking");
  qv::AnimatorLayer& face = c->addLayer("Face");
  face.addState("Smile", nullptr);
  face.addState("Frown", nullptr);
  return c;
}

std::shared_ptr<qv::Material> textured(const std::string& material, const std::string& texture) {
  auto m = qv::Material::create(material);
  m->setMainTexture(qv::Texture::create(texture, 4, 4));
  return m;
}

// Objects for the queries: transforms in a hierarchy, names that repeat under different parents, an animator
// with two layers, a renderer with two material slots, a sprite, particles and a UI image.
void buildObjects(qv::Scene& s) {
  qv::GameObject& mover = s.create("Mover");
  mover.transform().setLocalPosition({1.5f, -2.0f, 3.0f});
  mover.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  mover.transform().setLocalScale({2.0f, 2.0f, 2.0f});
  // Mover's scale and quarter turn put the child two units away along the z axis, not one along x,
  // so local and world positions cannot be mistaken for each other.
  s.create("Child", &mover).transform().setLocalPosition({1.0f, 0.0f, 0.0f});

  for (const char* parent : {"Left", "Right"}) {
    qv::GameObject& p = s.create(parent);
    // The first letter picks the side, which puts the two objects named "Button" at x -4 and 4,
    // both at y 1.
    p.transform().setLocalPosition({parent[0] == 'L' ? -4.0f : 4.0f, 0.0f, 0.0f});
    s.create("Button", &p).transform().setLocalPosition({0.0f, 1.0f, 0.0f});
  }
  qv::GameObject& hidden = s.create("Shelf");
  // A third "Button", switched off itself while its parent stays active.
  s.create("Button", &hidden).setActive(false);

  qv::GameObject& dancer = s.create("Dancer");
  dancer.add<qv::Animator>(dancerController());
  dancer.add<Dancer>();

  auto& cube = s.create("Cube").add<qv::MeshRenderer>(qv::primitives::cube());
  cube.setSharedMaterials({textured("Brick", "brick"), textured("Moss", "moss")});
  s.create("Leaf").add<qv::SpriteRenderer>(qv::Sprite::fromTexture(qv::Texture::create("leaf", 8, 8)));
  s.create("Sparks").add<qv::ParticleEmitter>();

  qv::GameObject& canvas = s.create("Canvas");
  canvas.add<qv::Canvas>();
  qv::GameObject& frame = s.create("Frame", &canvas);
  frame.add<qv::UiRect>().place({0.5f, 0.5f}, {0, 0}, {100, 100});
  frame.add<qv::UiImage>("photo-frame");
}

void registerScenes(qv::Engine& engine) {
  // Scorer changes scene by index and not by name, so reordering these registrations can change
  // where the back button leads.
  engine.registerScene("first", [](qv::Scene& s) {
    s.create("Controller").add<Scorer>();
    s.create("Hidden").setActive(false);
  });
  engine.registerScene("second", [](qv::Scene& s) { s.create("Controller").add<Scorer>(); });
  engine.registerScene("objects", buildObjects);
}

}  // namespace

int main(int argc, char** argv) {
  qv::LaunchConfig config;
  config.appName = "quorvain-testbed";
  config.description = "Quorvain engine test bed";
  // Has to be one of the names registered in registerScenes.
  config.firstScene = "first";
  config.registerScenes = registerScenes;
  return qv::launch(argc, argv, config);
}
