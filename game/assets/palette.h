// The game's named colours (skin, hair, eyes, UI theme, backgrounds) and its standard materials.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/color.h"
#include "engine/render/material.h"

namespace game {

struct NamedColour {
  std::string_view name;
  qv::Color colour;
};

// A skin tone: the lit colour, the colour of its shadow band, the cheeks' blush and the brows drawn on it.
struct SkinTone {
  std::string_view name;
  qv::Color base, shade, blush, brow;
};

// Hair and eyes: the main colour with a darker and a lighter partner for strands, irises and highlights.
struct Swatch {
  std::string_view name;
  qv::Color dark, base, light;
};

// A room's backdrop: wall and floor colours plus a pattern accent.
struct Backdrop {
  std::string_view name;
  qv::Color top, bottom, accent, floor, floorLine;
};

// The warm pastel theme of the menus and panels.
struct UiTheme {
  qv::Color panel, panelEdge, panelShadow;
  qv::Color button, buttonPressed, buttonDisabled, buttonEdge;
  qv::Color text, textLight, accent, accentAlt, accentSoft;
};

class Palette {
 public:
  static std::span<const SkinTone> skinTones();
  static std::span<const Swatch> hairColours();
  static std::span<const Swatch> eyeColours();
  static std::span<const Backdrop> backdrops();
  static std::span<const Swatch> dressColours();
  static const UiTheme& ui();
  // Fixed colours of the model and effects: "outline", "lash", "mouth", "tongue", "sock", "shoe", "heart"...
  static std::span<const NamedColour> named();
  // A colour by name from named() or the UI theme ("ui.panel", "ui.text"...); magenta when unknown, so a
  // typo shows at a glance.
  static qv::Color colour(std::string_view name);

  // Index lookups that never fail: an index outside the list wraps around (negative ones too).
  static const SkinTone& skinTone(int index);
  static const Swatch& hair(int index);
  static const Swatch& eye(int index);
  static const Backdrop& backdrop(int index);
  static const Swatch& dress(int index);
};

// Blends two colours; t = 0 gives a.
qv::Color mix(const qv::Color& a, const qv::Color& b, float t);
// Multiplies the colour channels, keeping alpha.
qv::Color shade(const qv::Color& c, float factor);

// The standard materials. Toon takes lights in bands; unlit shows the texture as it is; sprite blends by
// alpha and ignores lights; outline draws the back faces of an inflated copy of a mesh in one dark colour.
std::shared_ptr<qv::Material> toonMaterial(std::string name, qv::Color colour,
                                           std::shared_ptr<qv::Texture> texture = nullptr);
std::shared_ptr<qv::Material> unlitMaterial(std::string name, qv::Color colour,
                                            std::shared_ptr<qv::Texture> texture = nullptr);
std::shared_ptr<qv::Material> spriteMaterial(std::string name, std::shared_ptr<qv::Texture> texture,
                                             qv::Color colour = qv::colors::white);
std::shared_ptr<qv::Material> transparentMaterial(std::string name, qv::Color colour,
                                                  std::shared_ptr<qv::Texture> texture = nullptr);
std::shared_ptr<qv::Material> outlineMaterial(std::string name = "Contorno");

}  // namespace game
