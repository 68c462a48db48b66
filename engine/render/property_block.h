// Per-renderer overrides of material values, written by animation clips. They sit on top of whatever
// material the renderer uses, so an animated face keeps following its shared material's texture changes.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/revision.h"

namespace qv {

class Material;

class PropertyBlock {
 public:
  bool empty() const { return floats_.empty() && colors_.empty() && vectors_.empty(); }
  void clear();
  uint64_t revision() const { return revision_; }

  void setFloat(std::string_view name, float v);
  void setColor(std::string_view name, const Color& c);
  // Vectors include texture tiling and offset under "<texture>_ST": (scale.x, scale.y, offset.x, offset.y).
  void setVector(std::string_view name, glm::vec4 v);
  std::optional<float> getFloat(std::string_view name) const;
  std::optional<Color> getColor(std::string_view name) const;
  std::optional<glm::vec4> getVector(std::string_view name) const;

  // What a shader sees for `material` under this block.
  float resolvedFloat(const Material& material, std::string_view name, float fallback = 0.0f) const;
  Color resolvedColor(const Material& material, std::string_view name, Color fallback = colors::white) const;
  glm::vec4 resolvedTextureST(const Material& material, std::string_view texture) const;

  template <class T>
  using Map = std::map<std::string, T, std::less<>>;
  const Map<float>& floats() const { return floats_; }
  const Map<Color>& colors() const { return colors_; }
  const Map<glm::vec4>& vectors() const { return vectors_; }

 private:
  Map<float> floats_;
  Map<Color> colors_;
  Map<glm::vec4> vectors_;
  uint64_t revision_ = firstRevision();
};

}  // namespace qv
