// Materials: shader defaults and named properties.
#include "engine/render/material.h"

#include <cmath>

#include "engine/render/property_block.h"

namespace qv {

namespace {

// Holds a material's properties in one map per value type and keeps non-finite numbers out of
// them. The checked setters test the whole value before touching a map, then store it and bump the
// revision; getters look names up without inserting and fall back when one is absent. Choosing a
// shader overwrites queue and culling, so custom values for those must be set after it. The
// closing function combines material and property block to tell whether a draw can be skipped.
bool finite(float v) { return std::isfinite(v); }
bool finite(glm::vec2 v) { return finite(v.x) && finite(v.y); }
bool finite(glm::vec4 v) { return finite(v.x) && finite(v.y) && finite(v.z) && finite(v.w); }
bool finite(const glm::mat4& m) { return finite(m[0]) && finite(m[1]) && finite(m[2]) && finite(m[3]); }

// Gives a pointer to the stored value, or null when the name is absent, const when the map is. The
// maps' transparent comparison lets a string_view be searched without building a string.
template <class M>
auto* findIn(M& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

const char* shaderName(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Toon: return "toon";
    case ShaderKind::Unlit: return "unlit";
    case ShaderKind::Sprite: return "sprite";
    case ShaderKind::Transparent: return "transparent";
  }
  return "?";
}

Material::Material(std::string name, ShaderKind shader) : name_(std::move(name)), shader_(shader) {
  // The initialiser sets only the shader; this call brings queue and culling in line with it, as a
  // Sprite needs 3000 and Off instead of the member defaults.
  setShader(shader);
  // Every shader has a main texture slot and a main colour, so that code and clips can always reach them.
  textures_.emplace(kMainTex, TextureSlot{});
  colors_.emplace(kColor, colors::white);
  revision_ = firstRevision();
}

std::shared_ptr<Material> Material::copy() const {
  // The copy constructor is private, so make_shared could not reach it. Property maps are
  // duplicated, but their texture pointers still refer to the same Texture objects.
  auto m = std::shared_ptr<Material>(new Material(*this));
  // Replaces the revision number copied from the source material.
  m->revision_ = firstRevision();
  return m;
}

std::shared_ptr<Material> Material::instance() const {
  auto m = copy();
  // The suffix is added each time: an instance of "Skin (Instance)" is named "Skin (Instance)
  // (Instance)".
  m->name_ += " (Instance)";
  return m;
}

void Material::setShader(ShaderKind kind) {
  shader_ = kind;
  bool blended = kind == ShaderKind::Sprite || kind == ShaderKind::Transparent;
  queue_ = blended ? kQueueTransparent : kQueueGeometry;
  // Transparent blends like Sprite but still culls back faces; only Sprite shows both sides.
  cull_ = kind == ShaderKind::Sprite ? CullMode::Off : CullMode::Back;
  changed();
}

void Material::setRenderQueue(int queue) {
  // The queue alone decides transparent(): a Toon material set to 2600 counts as transparent,
  // since the limit is 2501.
  queue_ = queue < 0 ? 0 : (queue > 5000 ? 5000 : queue);
  changed();
}

void Material::setCull(CullMode c) {
  cull_ = c;
  changed();
}

const std::shared_ptr<Texture>& Material::texture(std::string_view name) const {
  // The function returns a reference, so an absent name needs an object that outlives the call.
  static const std::shared_ptr<Texture> none;  // an immutable empty handle, not state
  const TextureSlot* s = textureSlot(name);
  return s ? s->texture : none;
}

const TextureSlot* Material::textureSlot(std::string_view name) const { return findIn(textures_, name); }

// Creates a missing slot with offset 0 and scale 1. It does not bump the revision, so callers do
// that after writing. Setting just an offset under a new name therefore makes hasTexture true
// while the texture is still null.
TextureSlot& Material::slot(std::string_view name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  return it->second;
}

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> t) {
  // A null texture empties the slot but keeps it, along with its offset and scale.
  slot(name).texture = std::move(t);
  changed();
}

glm::vec2 Material::textureOffset(std::string_view name) const {
  const TextureSlot* s = textureSlot(name);
  return s ? s->offset : glm::vec2(0.0f);
}

bool Material::setTextureOffset(std::string_view name, glm::vec2 offset) {
  if (!finite(offset)) return false;
  slot(name).offset = offset;
  changed();
  return true;
}

glm::vec2 Material::textureScale(std::string_view name) const {
  const TextureSlot* s = textureSlot(name);
  return s ? s->scale : glm::vec2(1.0f);
}

bool Material::setTextureScale(std::string_view name, glm::vec2 scale) {
  if (!finite(scale)) return false;
  slot(name).scale = scale;
  changed();
  return true;
}

glm::vec4 Material::textureST(std::string_view name) const {
  const TextureSlot* s = textureSlot(name);
  return s ? s->st() : glm::vec4(1, 1, 0, 0);
}

bool Material::setTextureST(std::string_view name, glm::vec4 st) {
  // Tested before slot() runs, so a refused value leaves no new slot behind. For (2, 1, 0.5, 0)
  // the scale becomes (2, 1) and the offset (0.5, 0).
  if (!finite(st)) return false;
  TextureSlot& s = slot(name);
  s.scale = {st.x, st.y};
  s.offset = {st.z, st.w};
  changed();
  return true;
}

float Material::getFloat(std::string_view name, float fallback) const {
  const float* v = findIn(floats_, name);
  return v ? *v : fallback;
}

bool Material::setFloat(std::string_view name, float v) {
  if (!finite(v)) return false;
  floats_.insert_or_assign(std::string(name), v);
  changed();
  return true;
}

Color Material::getColor(std::string_view name, Color fallback) const {
  const Color* v = findIn(colors_, name);
  return v ? *v : fallback;
}

bool Material::setColor(std::string_view name, const Color& c) {
  if (!finite(c)) return false;
  colors_.insert_or_assign(std::string(name), c);
  changed();
  return true;
}

glm::vec4 Material::getVector(std::string_view name, glm::vec4 fallback) const {
  const glm::vec4* v = findIn(vectors_, name);
  return v ? *v : fallback;
}

bool Material::setVector(std::string_view name, glm::vec4 v) {
  if (!finite(v)) return false;
  vectors_.insert_or_assign(std::string(name), v);
  changed();
  return true;
}

glm::mat4 Material::getMatrix(std::string_view name) const {
  const glm::mat4* v = findIn(matrices_, name);
  return v ? *v : glm::mat4(1.0f);
}

bool Material::setMatrix(std::string_view name, const glm::mat4& m) {
  if (!finite(m)) return false;
  matrices_.insert_or_assign(std::string(name), m);
  changed();
  return true;
}

// The maps are independent, so one name may exist in several of them with different types.
// "_MainTex" and "_Color" are present from construction, even with no texture assigned.
bool Material::hasProperty(std::string_view name) const {
  return hasTexture(name) || hasFloat(name) || hasColor(name) || hasVector(name) || hasMatrix(name);
}

bool showsNothing(const Material& m, const PropertyBlock& block) {
  // Queue and shader are both tested because setRenderQueue can separate them: a Sprite moved to
  // queue 2000 still counts as blended, as does a Toon material at 3000.
  bool blended = m.transparent() || m.shader() == ShaderKind::Sprite || m.shader() == ShaderKind::Transparent;
  // An opaque material is never skipped, even when its colour has alpha 0.
  if (!blended) return false;
  if (block.resolvedColor(m, Material::kColor).a <= 0.0f) return true;
  const std::shared_ptr<Texture>& t = m.mainTexture();
  // Without a main texture, only the colour's alpha can make the draw skippable.
  return t && t->largestAlpha() <= 0.0f;
}

}  // namespace qv
