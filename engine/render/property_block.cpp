// Renderer overrides of material values.
#include "engine/render/property_block.h"

#include "engine/render/material.h"

namespace qv {

namespace {
// Keeps named floats, colours and vectors in separate maps and lays them over a material: the
// resolved reads take the block's value if present and otherwise ask the material. Setters and
// clear() share one revision counter, so a reader can compare numbers to notice a change. This
// helper searches by string_view without building a string, which the maps' std::less<> ordering
// permits.
template <class M>
auto lookup(const M& map, std::string_view name) -> std::optional<typename M::mapped_type> {
  auto it = map.find(name);
  if (it == map.end()) return std::nullopt;
  return it->second;
}
}  // namespace

void PropertyBlock::clear() {
  floats_.clear();
  colors_.clear();
  vectors_.clear();
  // Counts on instead of restarting, so an emptied block does not show an earlier revision again.
  ++revision_;
}

void PropertyBlock::setFloat(std::string_view name, float v) {
  floats_.insert_or_assign(std::string(name), v);
  // Rises even when the same value is written again.
  ++revision_;
}

void PropertyBlock::setColor(std::string_view name, const Color& c) {
  colors_.insert_or_assign(std::string(name), c);
  ++revision_;
}

void PropertyBlock::setVector(std::string_view name, glm::vec4 v) {
  vectors_.insert_or_assign(std::string(name), v);
  ++revision_;
}

std::optional<float> PropertyBlock::getFloat(std::string_view name) const { return lookup(floats_, name); }
std::optional<Color> PropertyBlock::getColor(std::string_view name) const { return lookup(colors_, name); }
std::optional<glm::vec4> PropertyBlock::getVector(std::string_view name) const { return lookup(vectors_, name); }

float PropertyBlock::resolvedFloat(const Material& material, std::string_view name, float fallback) const {
  // Tests presence, not value: an override of 0 still wins.
  if (auto v = getFloat(name)) return *v;
  return material.getFloat(name, fallback);
}

Color PropertyBlock::resolvedColor(const Material& material, std::string_view name, Color fallback) const {
  if (auto v = getColor(name)) return *v;
  return material.getColor(name, fallback);
}

glm::vec4 PropertyBlock::resolvedTextureST(const Material& material, std::string_view texture) const {
  // For "_MainTex" the key is "_MainTex_ST".
  auto it = vectors_.find(std::string(texture) + "_ST");
  if (it != vectors_.end()) return it->second;
  return material.textureST(texture);
}

}  // namespace qv
