// A material: a shader kind, a render queue and named properties (textures with offset and scale, colours,
// floats, vectors, matrices). Shared by renderers through std::shared_ptr; a renderer's material() gives it a
// copy of its own on first write. Every change bumps the revision so a GPU backend can refresh its uniforms.
//
// Well-known property names: "_MainTex" (main texture), "_Color" (main colour), "_BumpMap" (normal map),
// "_TextureRotation" (a matrix by which the shaders turn texture coordinates about the picture's centre).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/revision.h"
#include "engine/render/texture.h"

namespace qv {

// Toon: the game's banded lighting. Unlit: texture times colour. Sprite and Transparent blend by alpha;
// Sprite also ignores lights.
enum class ShaderKind { Toon, Unlit, Sprite, Transparent };
enum class CullMode { Back, Front, Off };

const char* shaderName(ShaderKind kind);

struct TextureSlot {
  std::shared_ptr<Texture> texture;
  glm::vec2 offset{0.0f};
  glm::vec2 scale{1.0f};
  // The packed form shaders and animation clips use: (scale.x, scale.y, offset.x, offset.y).
  glm::vec4 st() const { return {scale.x, scale.y, offset.x, offset.y}; }
};

class Material {
 public:
  static constexpr int kQueueGeometry = 2000;
  static constexpr int kQueueTransparent = 3000;
  static constexpr int kQueueFirstTransparent = 2501;  // queues from here on are drawn after the opaque ones
  static constexpr const char* kMainTex = "_MainTex";
  static constexpr const char* kColor = "_Color";

  explicit Material(std::string name, ShaderKind shader = ShaderKind::Toon);
  static std::shared_ptr<Material> create(std::string name, ShaderKind shader = ShaderKind::Toon) {
    return std::make_shared<Material>(std::move(name), shader);
  }
  // An independent copy named "<name> (Instance)", as a renderer makes on first write.
  std::shared_ptr<Material> instance() const;
  // An independent copy under the same name.
  std::shared_ptr<Material> copy() const;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  uint64_t revision() const { return revision_; }

  ShaderKind shader() const { return shader_; }
  // Also resets the render queue and culling to the shader's defaults.
  void setShader(ShaderKind kind);
  int renderQueue() const { return queue_; }
  void setRenderQueue(int queue);
  bool transparent() const { return queue_ >= kQueueFirstTransparent; }
  CullMode cull() const { return cull_; }
  void setCull(CullMode c);

  // --- the main texture and colour ---
  const std::shared_ptr<Texture>& mainTexture() const { return texture(kMainTex); }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture(kMainTex, std::move(t)); }
  glm::vec2 mainTextureOffset() const { return textureOffset(kMainTex); }
  bool setMainTextureOffset(glm::vec2 o) { return setTextureOffset(kMainTex, o); }
  glm::vec2 mainTextureScale() const { return textureScale(kMainTex); }
  bool setMainTextureScale(glm::vec2 s) { return setTextureScale(kMainTex, s); }
  Color color() const { return getColor(kColor, colors::white); }
  bool setColor(const Color& c) { return setColor(kColor, c); }

  // --- named properties. Setters refuse non-finite numbers (false, nothing changed). ---
  // The texture under that name; null when unset or absent.
  const std::shared_ptr<Texture>& texture(std::string_view name) const;
  void setTexture(std::string_view name, std::shared_ptr<Texture> t);
  bool hasTexture(std::string_view name) const { return textures_.find(name) != textures_.end(); }
  const TextureSlot* textureSlot(std::string_view name) const;
  glm::vec2 textureOffset(std::string_view name) const;
  bool setTextureOffset(std::string_view name, glm::vec2 offset);
  glm::vec2 textureScale(std::string_view name) const;
  bool setTextureScale(std::string_view name, glm::vec2 scale);
  glm::vec4 textureST(std::string_view name) const;
  bool setTextureST(std::string_view name, glm::vec4 st);

  float getFloat(std::string_view name, float fallback = 0.0f) const;
  bool setFloat(std::string_view name, float v);
  Color getColor(std::string_view name, Color fallback = colors::clear) const;
  bool setColor(std::string_view name, const Color& c);
  glm::vec4 getVector(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f)) const;
  bool setVector(std::string_view name, glm::vec4 v);
  glm::mat4 getMatrix(std::string_view name) const;  // identity when absent
  bool setMatrix(std::string_view name, const glm::mat4& m);

  bool hasProperty(std::string_view name) const;
  bool hasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  bool hasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
  bool hasVector(std::string_view name) const { return vectors_.find(name) != vectors_.end(); }
  bool hasMatrix(std::string_view name) const { return matrices_.find(name) != matrices_.end(); }

  // For backends walking every property.
  template <class T>
  using Map = std::map<std::string, T, std::less<>>;
  const Map<TextureSlot>& textures() const { return textures_; }
  const Map<float>& floats() const { return floats_; }
  const Map<Color>& colors() const { return colors_; }
  const Map<glm::vec4>& vectors() const { return vectors_; }
  const Map<glm::mat4>& matrices() const { return matrices_; }

 private:
  Material(const Material&) = default;
  TextureSlot& slot(std::string_view name);
  void changed() { ++revision_; }

  std::string name_;
  ShaderKind shader_;
  int queue_ = kQueueGeometry;
  CullMode cull_ = CullMode::Back;
  uint64_t revision_ = firstRevision();
  Map<TextureSlot> textures_;
  Map<float> floats_;
  Map<Color> colors_;
  Map<glm::vec4> vectors_;
  Map<glm::mat4> matrices_;
};

class PropertyBlock;

// Whether a sub-mesh drawn in `material` under a renderer's `block` leaves the picture as it was: a blended
// material (transparent queue, Sprite or Transparent shader) whose colour's alpha is 0 or whose main texture is
// wholly transparent. Backends skip such draws (a creature's clean overlay, a blush faded out).
bool showsNothing(const Material& material, const PropertyBlock& block);

}  // namespace qv
