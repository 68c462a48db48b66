// Renderers: material slots with copy-on-first-write, registration with the render system, animated values.
#include "engine/render/renderer.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace qv {

// Keeps a renderer's material slots, its registration with the RenderSystem and the animated
// values laid over its materials. The shared accessors hand out a slot as it is, while material()
// first replaces it with a copy and marks that in a parallel list of flags. An animated name is
// parsed against the current materials into one of these targets; writes then go to the property
// block, and reads take the block's value before the material's. Parsing happens on each call, so
// a name follows later material changes.
struct Renderer::MaterialTarget {
  enum Kind { Float, ColorChannel, TextureST, Vector } kind;
  std::string name;  // the material property (the texture's name for TextureST)
  int component = 0;
};

namespace {

constexpr std::string_view kMaterialPrefix = "material.";

int channelIndex(char c, std::string_view letters) {
  size_t i = letters.find(c);
  return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

}  // namespace

// system_ is not copied and stays null, so the clone is registered only when it is attached
// itself.
Renderer::Renderer(const Renderer& o, int copyTag)
    : Component(o, copyTag),
      enabled_(o.enabled_),
      materials_(o.materials_),
      owned_(o.materials_.size(), false),  // a clone makes its own copies when it first writes
      castShadows_(o.castShadows_),
      receiveShadows_(o.receiveShadows_),
      sortingLayer_(o.sortingLayer_),
      sortingOrder_(o.sortingOrder_),
      layer_(o.layer_),
      block_(o.block_) {}

Renderer::~Renderer() {
  if (system_) system_->remove(*this);
}

void Renderer::onAttached() {
  system_ = engine().system<RenderSystem>();
  if (system_) system_->add(*this);
}

void Renderer::onDetached() {
  // Clearing the pointer afterwards keeps the destructor from removing this renderer a second
  // time.
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

bool Renderer::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Renderer::say(const std::string& what) const {
  engine().log().line("renderer on '" + gameObject().name() + "': " + what);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial(size_t i) const {
  static const std::shared_ptr<Material> none;  // an immutable empty handle, not state
  return i < materials_.size() ? materials_[i] : none;
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m, size_t i) {
  // The limit keeps a bad index, such as -1 turned into a huge size_t, from growing both lists;
  // 1023 is the last slot accepted.
  if (i >= 1024) {
    say("material slot " + std::to_string(i) + " is out of range");
    return;
  }
  if (i >= materials_.size()) {
    materials_.resize(i + 1);
    owned_.resize(i + 1, false);
  }
  materials_[i] = std::move(m);
  // Without this reset, material() would take the new shared material for the renderer's own and
  // hand it out for writing uncopied.
  owned_[i] = false;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
  materials_ = std::move(list);
  owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::defaultMaterial() const { return Material::create("Default-Material"); }

const std::shared_ptr<Material>& Renderer::material(size_t i) {
  if (i >= 1024) {
    say("material slot " + std::to_string(i) + " is out of range");
    // A reference has to be returned, so a bad index ends up at slot 0 after the log line.
    i = 0;
  }
  if (i >= materials_.size()) {
    materials_.resize(i + 1);
    owned_.resize(i + 1, false);
  }
  if (!owned_[i]) {
    materials_[i] = materials_[i] ? materials_[i]->instance() : defaultMaterial();
    owned_[i] = true;
  }
  // The reference points into materials_, so it does not outlive a call that grows or replaces the
  // list.
  return materials_[i];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) material(i);
  return materials_;
}

Bounds Renderer::worldBounds() const { return localBounds().transformed(transform().localToWorld()); }

// The lowest slot that has the name wins, and its values serve as the base for the whole renderer.
const Material* Renderer::firstWith(std::string_view name, bool texture) const {
  for (const auto& m : materials_)
    if (m && (texture ? m->hasTexture(name) : m->hasProperty(name))) return m.get();
  return nullptr;
}

std::optional<Renderer::MaterialTarget> Renderer::parseMaterialProperty(std::string_view rest) const {
  size_t dot = rest.rfind('.');
  // True only for a single letter after the last dot: "_Color.a" has its dot at 6 and size 8,
  // giving base "_Color" and channel 3.
  if (dot != std::string_view::npos && dot + 2 == rest.size()) {
    std::string_view base = rest.substr(0, dot);
    char c = rest.back();
    if (int ch = channelIndex(c, "rgba"); ch >= 0)
      if (const Material* m = firstWith(base, false); m && m->hasColor(base))
        return MaterialTarget{MaterialTarget::ColorChannel, std::string(base), ch};
    if (int ch = channelIndex(c, "xyzw"); ch >= 0) {
      if (base.size() > 3 && base.ends_with("_ST")) {
        // "_MainTex_ST.z" gives texture "_MainTex" and component 2. If no material has that
        // texture, the name is still tried as a plain vector below.
        std::string_view tex = base.substr(0, base.size() - 3);
        if (firstWith(tex, true)) return MaterialTarget{MaterialTarget::TextureST, std::string(tex), ch};
      }
      if (const Material* m = firstWith(base, false); m && m->hasVector(base))
        return MaterialTarget{MaterialTarget::Vector, std::string(base), ch};
    }
  }
  if (const Material* m = firstWith(rest, false); m && m->hasFloat(rest))
    return MaterialTarget{MaterialTarget::Float, std::string(rest), 0};
  return std::nullopt;
}

bool Renderer::setAnimatedValue(std::string_view property, float value) {
  if (property == "enabled") {
    enabled_ = value > 0.5f;
    return true;
  }
  if (!property.starts_with(kMaterialPrefix)) return false;
  auto t = parseMaterialProperty(property.substr(kMaterialPrefix.size()));
  if (!t) return false;
  // Checked after parsing, so an unknown property is still refused when its value is not finite.
  if (!std::isfinite(value)) return true;  // a broken key frame changes nothing
  // Never null here: parsing succeeded through the same lookup with the same name and flag.
  const Material& base = *firstWith(t->name, t->kind == MaterialTarget::TextureST);
  switch (t->kind) {
    case MaterialTarget::Float: block_.setFloat(t->name, value); break;
    case MaterialTarget::ColorChannel: {
      // Starting from the block's colour keeps channels animated earlier. Over a white material,
      // .a = 0.5 stores (1, 1, 1, 0.5), and a following .r = 0.2 stores (0.2, 1, 1, 0.5).
      Color c = block_.getColor(t->name).value_or(base.getColor(t->name));
      c[t->component] = value;
      block_.setColor(t->name, c);
      break;
    }
    case MaterialTarget::TextureST: {
      // The block holds all four numbers together, so the three that are not animated are filled
      // in from the current tiling and offset.
      glm::vec4 st = block_.resolvedTextureST(base, t->name);
      st[t->component] = value;
      block_.setVector(t->name + "_ST", st);
      break;
    }
    case MaterialTarget::Vector: {
      glm::vec4 v = block_.getVector(t->name).value_or(base.getVector(t->name));
      v[t->component] = value;
      block_.setVector(t->name, v);
      break;
    }
  }
  return true;
}

std::optional<float> Renderer::animatedValue(std::string_view property) const {
  if (property == "enabled") return enabled_ ? 1.0f : 0.0f;
  if (!property.starts_with(kMaterialPrefix)) return std::nullopt;
  auto t = parseMaterialProperty(property.substr(kMaterialPrefix.size()));
  if (!t) return std::nullopt;
  const Material& base = *firstWith(t->name, t->kind == MaterialTarget::TextureST);
  switch (t->kind) {
    case MaterialTarget::Float: return block_.resolvedFloat(base, t->name);
    case MaterialTarget::ColorChannel: return block_.resolvedColor(base, t->name)[t->component];
    case MaterialTarget::TextureST: return block_.resolvedTextureST(base, t->name)[t->component];
    case MaterialTarget::Vector: return block_.getVector(t->name).value_or(base.getVector(t->name))[t->component];
  }
  return std::nullopt;
}

}  // namespace qv
