// The base of everything drawn in the 3D scene: materials (shared, or the renderer's own copies), shadow
// flags, sorting, a layer for camera culling masks, and the per-renderer overrides animation writes.
//
// Animated properties (Animatable):
//   "enabled"                       the enabled flag (> 0.5 is on)
//   "material.<float>"              a float of the materials, e.g. "material._Glossiness"
//   "material.<colour>.r|g|b|a"     a colour channel, e.g. "material._Color.a"
//   "material.<texture>_ST.x|y|z|w" texture tiling (x, y) and offset (z, w), e.g. "material._MainTex_ST.z"
//   "material.<vector>.x|y|z|w"     a vector component
// They go into the renderer's PropertyBlock, never into a material: a renderer that shares its material keeps
// sharing it, and changes made to that material (a new hair texture) still show under the animated values.
// A property none of the renderer's materials has is refused (false), so a wrong clip is reported.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/animatable.h"
#include "engine/core/component.h"
#include "engine/core/bounds.h"
#include "engine/render/material.h"
#include "engine/render/property_block.h"

namespace qv {

class RenderSystem;

enum class RendererKind { Mesh, SkinnedMesh, Sprite, Particles };

class Renderer : public Component, public Animatable {
 public:
  ~Renderer() override;
  virtual RendererKind kind() const = 0;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isActiveAndEnabled() const;

  // --- materials: one per sub-mesh ---
  size_t materialCount() const { return materials_.size(); }
  // The material in use in slot i (after material() that is the renderer's own copy). Null when none.
  const std::shared_ptr<Material>& sharedMaterial(size_t i = 0) const;
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  // Uses `m` as given in slot i (the list grows to reach it); the renderer does not own it.
  void setSharedMaterial(std::shared_ptr<Material> m, size_t i = 0);
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> list);
  // The renderer's own material in slot i: copied from the shared one on first call, so changing it touches
  // no other renderer. An empty slot gets a fresh default material.
  const std::shared_ptr<Material>& material(size_t i = 0);
  // Every slot as the renderer's own copy.
  const std::vector<std::shared_ptr<Material>>& materials();
  void setMaterial(std::shared_ptr<Material> m, size_t i = 0) { setSharedMaterial(std::move(m), i); }
  bool ownsMaterial(size_t i = 0) const { return i < owned_.size() && owned_[i]; }

  // --- drawing settings ---
  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool on) { castShadows_ = on; }
  bool receiveShadows() const { return receiveShadows_; }
  void setReceiveShadows(bool on) { receiveShadows_ = on; }
  // Among blended renderers: the sorting layer first (RenderSystem's layer list), then the order, lower first.
  const std::string& sortingLayer() const { return sortingLayer_; }
  void setSortingLayer(std::string name) { sortingLayer_ = std::move(name); }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  // 0..31: a camera draws the renderer when its culling mask has this bit.
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

  const PropertyBlock& propertyBlock() const { return block_; }
  PropertyBlock& propertyBlock() { return block_; }

  // Bounds of what is drawn, in the object's space and in world space.
  virtual Bounds localBounds() const = 0;
  Bounds worldBounds() const;

  bool setAnimatedValue(std::string_view property, float value) override;
  std::optional<float> animatedValue(std::string_view property) const override;

  // --- driven by RenderSystem ---
  void detachFromSystem() { system_ = nullptr; }

 protected:
  Renderer() = default;
  Renderer(const Renderer& other, int copyTag);
  void onAttached() override;
  void onDetached() override;
  // The material an empty slot gets from material(): toon white, or a sprite material for sprites.
  virtual std::shared_ptr<Material> defaultMaterial() const;
  void say(const std::string& what) const;

 private:
  struct MaterialTarget;  // a parsed "material.*" property
  std::optional<MaterialTarget> parseMaterialProperty(std::string_view rest) const;
  const Material* firstWith(std::string_view name, bool texture) const;

  bool enabled_ = true;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
  std::string sortingLayer_ = "Default";
  int sortingOrder_ = 0;
  int layer_ = 0;
  PropertyBlock block_;
  RenderSystem* system_ = nullptr;
};

}  // namespace qv
