// The game's generated textures: gradients, patterns, swatches, UI panels and buttons, sprites, eyes, hair,
// skin and face, dresses, room backgrounds with their floors and floor normal maps. Each is painted once per
// engine, on first use, and shared by name afterwards, so scenes that load again reuse the same pictures.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace qv {
class Engine;
}

namespace game {

enum class Pattern { Stripes, Dots, Checks, Hearts, Stars, Wood, Tiles };

struct PanelStyle {
  int width = 256, height = 128;
  float radius = 28.0f;  // corner radius in pixels
  qv::Color fill, edge, shadow;
  float edgeWidth = 4.0f;
  float shadowDepth = 6.0f;  // how far the soft shadow falls below the panel, in pixels
};

class Textures {
 public:
  // Sizes of the generated pictures.
  static constexpr int kEyeSize = 128;
  static constexpr int kHairSize = 256;
  static constexpr int kFaceSize = 256;
  static constexpr int kDressSize = 256;
  static constexpr int kBackgroundWidth = 512, kBackgroundHeight = 256;
  static constexpr int kFloorSize = 256;
  static constexpr int kSpriteSize = 64;

  // The engine's texture library is its service: `engine.service<Textures>()`.

  // The texture under `name`, painted by `paint` the first time it is asked for.
  std::shared_ptr<qv::Texture> get(const std::string& name, const std::function<qv::Image()>& paint);
  bool has(const std::string& name) const { return cache_.count(name) != 0; }

  // Pictures a subsystem paints on demand, by their names' prefix ("chat_", "m3/"): `paint` answers the names
  // it knows and gives nothing for the rest. A second painter for a prefix taken already is refused (false).
  using Painter = std::function<std::optional<qv::Image>(std::string_view name)>;
  bool addPainter(std::string prefix, Painter paint);
  // A texture by name, as UI images and GUI textures ask for it: one made already, else one a painter of its
  // prefix paints now; null when nobody knows the name.
  std::shared_ptr<qv::Texture> byName(std::string_view name);
  size_t size() const { return cache_.size(); }

  // --- general pieces ---
  std::shared_ptr<qv::Texture> gradient(qv::Color bottom, qv::Color top, int size = 64);
  std::shared_ptr<qv::Texture> pattern(Pattern kind, qv::Color base, qv::Color accent, int size = 128);
  std::shared_ptr<qv::Texture> swatch(qv::Color c);
  std::shared_ptr<qv::Texture> panel(const PanelStyle& style);
  // A button in the UI theme: rounded, with a glossy top and a soft shadow; pressed sits lower and darker.
  std::shared_ptr<qv::Texture> button(int width = 192, int height = 72, bool pressed = false);
  std::shared_ptr<qv::Texture> heart();     // the heart particle
  std::shared_ptr<qv::Texture> sparkle();   // a four-pointed twinkle
  std::shared_ptr<qv::Texture> star();      // a five-pointed star

  // --- the heroine ---
  std::shared_ptr<qv::Texture> eye(int colour, bool left);
  std::shared_ptr<qv::Texture> hair(int colour);
  std::shared_ptr<qv::Texture> skin(int tone);
  std::shared_ptr<qv::Texture> face(int tone);
  std::shared_ptr<qv::Texture> brows(int tone);
  std::shared_ptr<qv::Texture> dress(int index);

  // --- rooms ---
  std::shared_ptr<qv::Texture> background(int index);
  std::shared_ptr<qv::Texture> floor(int index);
  std::shared_ptr<qv::Texture> floorNormal(int index);

 private:
  std::map<std::string, std::shared_ptr<qv::Texture>, std::less<>> cache_;
  std::vector<std::pair<std::string, Painter>> painters_;
};

// The painters behind the library, pure and deterministic (tests compare two runs).
namespace paint {
qv::Image gradient(qv::Color bottom, qv::Color top, int size);
qv::Image pattern(Pattern kind, qv::Color base, qv::Color accent, int size);
qv::Image panel(const PanelStyle& style);
qv::Image heart(int size);
qv::Image sparkle(int size);
qv::Image star(int size);
qv::Image eye(int colour, bool left, int size);
qv::Image hair(int colour, int size);
qv::Image skin(int tone, int size);
qv::Image face(int tone, int size);
qv::Image dress(int index, int size);
qv::Image background(int index, int width, int height);
qv::Image floorHeight(int index, int size);  // grey heights: the floor's relief
qv::Image floor(int index, int size);
qv::Image normalMap(const qv::Image& heights, float strength);
}  // namespace paint

}  // namespace game
