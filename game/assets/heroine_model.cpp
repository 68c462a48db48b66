// Assembles the heroine: her model (art/heroine.py, built in) with the game's materials on it, the worn items,
// the colliders and the animation state machine.
#include "game/assets/heroine_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/assets/heroine_parts.h"
#include "game/assets/models.h"
#include "game/assets/heroine_wear.h"
#include "game/assets/palette.h"
#include "game/assets/shapes.h"
#include "game/assets/textures.h"

namespace game {

// The parent is given at creation, so the position is relative to it.
qv::GameObject& addNode(qv::Scene& scene, const std::string& name, qv::GameObject& parent, glm::vec3 localPosition) {
  qv::GameObject& o = scene.create(name, &parent);
  o.transform().setLocalPosition(localPosition);
  return o;
}

// The rim is a child with no offset of its own, so it moves, hides and goes with the part. A null
// outline material or a null mesh gives a part without a rim.
qv::GameObject& addPart(qv::Scene& scene, const std::string& name, qv::GameObject& parent, glm::vec3 localPosition,
                        std::shared_ptr<qv::Mesh> mesh, std::vector<std::shared_ptr<qv::Material>> materials,
                        const std::shared_ptr<qv::Material>& outline, float outlineWidth) {
  qv::GameObject& o = addNode(scene, name, parent, localPosition);
  auto& r = o.add<qv::MeshRenderer>(mesh);
  r.setSharedMaterials(std::move(materials));
  if (outline && mesh) {
    qv::GameObject& rim = scene.create(name + "_outline", &o);
    rim.add<qv::MeshRenderer>(shapes::outlineShell(*mesh, outlineWidth), outline);
  }
  return o;
}

// The names given here are keys: gameMaterial() uses them to swap the model's materials and
// collect() to find them again. A renamed material must change in all three places. Where a
// texture carries the colour, the tint is white so that it shows unaltered.
HeroineMaterials makeHeroineMaterials(Textures& t, const HeroineLook& look) {
  HeroineMaterials m;
  m.hair = toonMaterial(std::string(HeroineNames::kHairMaterial), qv::colors::white, t.hair(look.hairColour));
  m.leftEye = unlitMaterial(std::string(HeroineNames::kLeftEyeMaterial), qv::colors::white, t.eye(look.eyeColour, true));
  m.rightEye = unlitMaterial(std::string(HeroineNames::kRightEyeMaterial), qv::colors::white, t.eye(look.eyeColour, false));
  m.skin = toonMaterial(std::string(HeroineNames::kSkinMaterial), qv::colors::white, t.skin(look.skinTone));
  m.face = toonMaterial(std::string(HeroineNames::kFaceMaterial), qv::colors::white, t.face(look.skinTone));
  m.brows = unlitMaterial(std::string(HeroineNames::kBrowMaterial), qv::colors::white, t.brows(look.skinTone));
  m.dress = toonMaterial(std::string(HeroineNames::kDressMaterial), qv::colors::white, t.dress(look.dress));
  m.lash = unlitMaterial("Pestanas", Palette::colour("lash"));
  m.mouth = unlitMaterial("Boca", qv::colors::white);
  // Starts with alpha 0, so the blush is invisible until something raises it.
  m.blush = transparentMaterial("Sonrojo", qv::Color(glm::vec3(Palette::colour("blush")), 0.0f));
  m.sock = toonMaterial("Calcetines", Palette::colour("sock"));
  m.shoe = toonMaterial("Zapatos", Palette::colour("shoe"));
  m.bloomers = toonMaterial("Enagua", Palette::colour("bloomers"));
  m.ribbon = toonMaterial("Cinta", Palette::colour("ribbon"));
  // Left null when outlines are off; dress() and addPart() take that null as the sign to build no
  // shells.
  if (look.outlines) m.outline = outlineMaterial();
  return m;
}

namespace {

void addColliders(qv::Scene& scene, qv::GameObject& root) {
  // Legs and skirt on the root: a tap there is a poke. Body and head on the reference: holding there strokes.
  root.add<qv::BoxCollider>(glm::vec3(0.5f, 0.44f, 0.4f), glm::vec3(0.0f, 0.22f, 0.0f));
  // Read as full heights, the box spans y 0 to 0.44 and this capsule 0.44 to 1.68 (1.06 plus or
  // minus 0.62), so the poke and stroke zones meet without overlapping. Moving one means moving
  // the other.
  qv::GameObject& body = scene.create(std::string(HeroineNames::kBodyCollider), &root);
  body.add<qv::CapsuleCollider>(0.3f, 1.24f, qv::CapsuleCollider::Axis::Y, glm::vec3(0.0f, 1.06f, 0.0f));
}

// The game's material for a material of the model, by name; null for one the game leaves as modelled.
std::shared_ptr<qv::Material> gameMaterial(const HeroineMaterials& m, std::string_view name) {
  // Holds pointers to the members, so building the table copies no shared_ptr; only the match is
  // copied on return. The outline is absent because dress() applies it to shells it creates
  // itself.
  const std::pair<std::string_view, const std::shared_ptr<qv::Material>*> table[] = {
      {HeroineNames::kHairMaterial, &m.hair}, {HeroineNames::kLeftEyeMaterial, &m.leftEye},
      {HeroineNames::kRightEyeMaterial, &m.rightEye}, {HeroineNames::kSkinMaterial, &m.skin},
      {HeroineNames::kFaceMaterial, &m.face}, {HeroineNames::kBrowMaterial, &m.brows},
      {HeroineNames::kDressMaterial, &m.dress}, {"Pestanas", &m.lash}, {"Boca", &m.mouth}, {"Sonrojo", &m.blush},
      {"Calcetines", &m.sock}, {"Zapatos", &m.shoe}, {"Enagua", &m.bloomers}, {"Cinta", &m.ribbon}};
  for (const auto& [n, mat] : table)
    if (n == name) return *mat;
  return nullptr;
}

// Puts the game's materials on every renderer of the model, and an outline shell on each rigid part when the
// renderer draws none of its own.
void dress(qv::Scene& scene, qv::GameObject& o, const HeroineMaterials& m) {
  // The copy also ends the recursion: if the new shell were among the children, it would be
  // dressed, receive a shell of its own, and so on without end.
  std::vector<qv::Transform*> children = o.transform().children();  // before an outline joins them
  if (auto* r = o.get<qv::Renderer>()) {
    // Works on a copy of the list and hands it back whole, so each material keeps its slot. Empty
    // slots and names the game does not know stay as the model has them.
    std::vector<std::shared_ptr<qv::Material>> mats = r->sharedMaterials();
    for (auto& mat : mats)
      if (mat)
        if (auto ours = gameMaterial(m, mat->name())) mat = ours;
    r->setSharedMaterials(std::move(mats));
    // Asks for a MeshRenderer and not just a Renderer, because a shell is a fixed mesh that could
    // not follow bones or blend shapes.
    auto* rigid = o.get<qv::MeshRenderer>();
    if (m.outline && rigid && rigid->sharedMesh())
      scene.create(o.name() + "_outline", &o).add<qv::MeshRenderer>(shapes::outlineShell(*rigid->sharedMesh(), 0.005f), m.outline);
  }
  for (qv::Transform* c : children) dress(scene, c->gameObject(), m);
}

}  // namespace

// The order matters. dress() runs before the worn items are hung, so those keep their own
// materials and get no shells from it. The regrouping comes after it too, and changes the paths by
// which the moved parts are found.
qv::GameObject& buildHeroine(qv::Scene& scene, const HeroineLook& look) {
  Textures& textures = scene.engine().service<Textures>();
  HeroineMaterials m = makeHeroineMaterials(textures, look);
  std::shared_ptr<const qv::GltfModel> model = heroineModel();
  std::vector<qv::GameObject*> tops = model->instantiate(scene);
  // The model may have several top nodes; only the one with the root name is set up as the
  // heroine. If two had that name, the last would win.
  qv::GameObject* found = nullptr;
  for (qv::GameObject* top : tops)
    if (top->name() == HeroineNames::kRoot) found = top;
  // Everything below hangs on this node, so a model without it stops the build here instead of
  // giving a half-made heroine.
  if (!found) throw std::runtime_error("the heroine model has no node named nirelle");
  qv::GameObject& root = *found;
  dress(scene, root, m);
  // Parts that show and hide with another one (the model's exporter keeps them beside it).
  for (auto [part, with] : {std::pair{"Hips/Enagua", "Hips/Falda"}, {"Hips/Spine/Head/Peluca5_Lazos", "Hips/Spine/Head/Peluca5"}}) {
    // Once under the other part, the frill goes with the skirt and the hair ties with the tails
    // when those are switched off; left beside them, the ties would stay in the air in every other
    // style. Afterwards the ties are at Hips/Spine/Head/Peluca5/Peluca5_Lazos. A pair with either
    // part absent is left alone.
    qv::Transform* p = root.transform().find(part);
    qv::Transform* w = root.transform().find(with);
    if (p && w) p->setParent(w, true);
  }
  // The scene starts in the long style: pieces 0, 1 and 2 with both fringes.
  for (std::string_view piece : {"Peluca3", "Peluca4", "Peluca5"})
    if (qv::Transform* t = root.transform().find("Hips/Spine/Head/" + std::string(piece))) t->gameObject().setActive(false);
  hangHeroineWear(root);
  addColliders(scene, root);
  root.add<qv::Animator>(buildHeroineController());
  return root;
}

namespace {

// The reverse of gameMaterial(): walks the tree from the parent down and files each material under
// its name. It does not look at the active flag, so hidden hair pieces count too. A later match
// replaces an earlier one, so a worn item whose material reuses one of these names could take the
// entry.
void collect(qv::GameObject& o, HeroineMaterials& m) {
  for (auto* r : o.getAll<qv::Renderer>())
    for (const auto& mat : r->sharedMaterials()) {
      if (!mat) continue;
      const std::string& n = mat->name();
      if (n == HeroineNames::kHairMaterial) m.hair = mat;
      else if (n == HeroineNames::kLeftEyeMaterial) m.leftEye = mat;
      else if (n == HeroineNames::kRightEyeMaterial) m.rightEye = mat;
      else if (n == HeroineNames::kSkinMaterial) m.skin = mat;
      else if (n == HeroineNames::kFaceMaterial) m.face = mat;
      else if (n == HeroineNames::kBrowMaterial) m.brows = mat;
      else if (n == HeroineNames::kDressMaterial) m.dress = mat;
      else if (n == "Pestanas") m.lash = mat;
      else if (n == "Boca") m.mouth = mat;
      else if (n == "Sonrojo") m.blush = mat;
      else if (n == "Calcetines") m.sock = mat;
      else if (n == "Zapatos") m.shoe = mat;
      else if (n == "Enagua") m.bloomers = mat;
      else if (n == "Cinta") m.ribbon = mat;
      else if (n == "Contorno") m.outline = mat;
    }
  for (qv::Transform* c : o.transform().children()) collect(c->gameObject(), m);
}

}  // namespace

// Nothing is cached: each call walks the whole tree, so keep the result if it is needed often. The
// pointers are the very materials on the renderers, so a change made through them shows on all
// parts that share them. outline stays null when no renderer uses a material named Contorno.
HeroineMaterials heroineMaterials(qv::GameObject& heroine) {
  HeroineMaterials m;
  collect(heroine, m);
  return m;
}

// Positions in the result count only the clips that are kept. With states A, blink, B, clip B is
// at 1 although its state is at 2. Callers rely on fixed numbers, so a new state with a clip must
// go after the existing ones.
std::vector<std::shared_ptr<const qv::AnimationClip>> heroineFaceClips(const qv::AnimatorController& c) {
  std::vector<std::shared_ptr<const qv::AnimationClip>> out;
  // A controller without the face layer gives a negative index and so an empty list, not an error.
  int layer = c.layerIndex(HeroineNames::kFaceLayer);
  if (layer < 0) return out;
  for (const qv::AnimatorState& s : c.layer(layer).states())
    if (s.name != HeroineNames::kBlinkFace && s.clip) out.push_back(s.clip);
  return out;
}

}  // namespace game
