// Colour tables of the game's look and the four standard materials.
#include "game/assets/palette.h"

#include <array>

namespace game {

namespace {

using qv::Color;

// Keeps the colour tables as compile-time constants and hands out spans and references into them,
// which stay valid for the whole run. Lookups go either by index, wrapped into the table's range,
// or by name through a linear search. The material helpers below build a new material on each
// call, so objects that should share one must pass the same pointer around.
constexpr Color rgb(int r, int g, int b, int a = 255) {
  return Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
               static_cast<float>(a) / 255.0f);
}

// Tan, peach and fair. The third is the scene's own until the player picks a tone.
constexpr std::array<SkinTone, 3> kSkin{{
    {"tan", rgb(214, 160, 120), rgb(184, 124, 96), rgb(226, 112, 112), rgb(84, 52, 40)},
    {"peach", rgb(252, 220, 196), rgb(236, 182, 160), rgb(250, 140, 140), rgb(120, 76, 58)},
    {"fair", rgb(255, 236, 224), rgb(248, 204, 194), rgb(255, 160, 170), rgb(150, 96, 80)},
}};

// Each row lists dark, base, light, in the field order of Swatch. The position is the index that
// hair() takes, so a row inserted in the middle changes the colour that later indexes give.
constexpr std::array<Swatch, 8> kHair{{
    {"caramel", rgb(140, 78, 52), rgb(196, 122, 78), rgb(240, 184, 130)},
    {"sakura", rgb(214, 104, 140), rgb(250, 160, 190), rgb(255, 214, 228)},
    {"lavender", rgb(120, 96, 176), rgb(176, 150, 226), rgb(222, 208, 255)},
    {"sky", rgb(70, 120, 200), rgb(120, 180, 240), rgb(196, 230, 255)},
    {"honey", rgb(210, 150, 60), rgb(250, 210, 110), rgb(255, 240, 180)},
    {"raven", rgb(34, 30, 52), rgb(66, 60, 96), rgb(130, 126, 176)},
    {"mint", rgb(60, 160, 140), rgb(120, 214, 190), rgb(200, 250, 236)},
    {"cherry", rgb(150, 30, 50), rgb(210, 64, 80), rgb(255, 140, 140)},
}};

// Same row order as the hair table. The size is written out, so it must grow with a new row; a
// size larger than the rows would leave blank swatches at the end.
constexpr std::array<Swatch, 8> kEyes{{
    {"amber", rgb(120, 52, 20), rgb(214, 120, 40), rgb(255, 212, 120)},
    {"emerald", rgb(20, 90, 60), rgb(46, 170, 110), rgb(170, 250, 190)},
    {"sapphire", rgb(24, 50, 130), rgb(60, 120, 220), rgb(160, 210, 255)},
    {"violet", rgb(70, 30, 120), rgb(150, 90, 210), rgb(220, 180, 255)},
    {"rose", rgb(130, 30, 70), rgb(226, 90, 140), rgb(255, 190, 210)},
    {"cocoa", rgb(60, 32, 24), rgb(130, 78, 50), rgb(214, 160, 110)},
    {"teal", rgb(16, 90, 100), rgb(40, 170, 180), rgb(160, 240, 240)},
    {"gold", rgb(120, 80, 10), rgb(220, 170, 40), rgb(255, 236, 150)},
}};

// Thirteen rooms. The last two also have their own special sets in the room.
constexpr std::array<Backdrop, 13> kBackdrops{{
    {"pink bedroom", rgb(255, 214, 226), rgb(255, 236, 240), rgb(255, 180, 200), rgb(222, 170, 130), rgb(190, 136, 100)},
    {"mint room", rgb(196, 240, 222), rgb(232, 252, 244), rgb(150, 220, 196), rgb(236, 220, 190), rgb(200, 180, 150)},
    {"lemon room", rgb(255, 240, 180), rgb(255, 250, 226), rgb(255, 214, 120), rgb(214, 160, 120), rgb(176, 124, 90)},
    {"lilac room", rgb(224, 210, 255), rgb(244, 238, 255), rgb(196, 176, 250), rgb(200, 190, 220), rgb(160, 150, 190)},
    {"sky", rgb(120, 190, 250), rgb(214, 240, 255), rgb(255, 255, 255), rgb(150, 210, 120), rgb(110, 176, 90)},
    {"garden", rgb(160, 220, 250), rgb(230, 250, 220), rgb(120, 200, 110), rgb(120, 190, 90), rgb(90, 150, 70)},
    {"beach", rgb(110, 200, 240), rgb(200, 240, 250), rgb(255, 240, 200), rgb(250, 226, 170), rgb(226, 196, 140)},
    {"sunset", rgb(250, 150, 120), rgb(255, 214, 160), rgb(255, 110, 130), rgb(170, 110, 120), rgb(130, 80, 96)},
    {"night", rgb(30, 30, 80), rgb(90, 70, 150), rgb(255, 240, 170), rgb(70, 70, 120), rgb(50, 50, 90)},
    {"snow", rgb(190, 214, 240), rgb(245, 250, 255), rgb(255, 255, 255), rgb(236, 244, 255), rgb(200, 214, 236)},
    {"candy", rgb(255, 190, 230), rgb(200, 240, 255), rgb(255, 250, 160), rgb(255, 210, 230), rgb(240, 160, 200)},
    {"forest", rgb(90, 160, 110), rgb(200, 236, 190), rgb(60, 120, 80), rgb(130, 100, 70), rgb(100, 76, 52)},
    {"starlight", rgb(16, 14, 50), rgb(60, 40, 110), rgb(255, 220, 250), rgb(40, 36, 80), rgb(80, 70, 140)},
}};

// The light partner is close to white in each row. With five rows, dress(5) wraps back to
// strawberry.
constexpr std::array<Swatch, 5> kDress{{
    {"strawberry", rgb(220, 90, 120), rgb(255, 150, 170), rgb(255, 240, 244)},
    {"blueberry", rgb(60, 90, 180), rgb(130, 170, 240), rgb(240, 246, 255)},
    {"matcha", rgb(80, 150, 90), rgb(160, 220, 160), rgb(250, 255, 240)},
    {"lemonade", rgb(220, 170, 40), rgb(255, 224, 110), rgb(255, 252, 236)},
    {"grape", rgb(110, 60, 160), rgb(190, 140, 230), rgb(250, 240, 255)},
}};

// Filled by position, so the order must match the fields of UiTheme; swapping two lines still
// compiles and silently swaps their colours. The third, panelShadow, is the one see-through entry:
// alpha 90 of 255 is about 0.35.
constexpr UiTheme kUi{
    rgb(255, 248, 238),  // panel: warm cream
    rgb(246, 190, 170),  // panel edge: peach
    rgb(120, 60, 80, 90),
    rgb(255, 150, 160),  // button: coral pink
    rgb(236, 118, 136),
    rgb(214, 200, 204),
    rgb(255, 255, 255),
    rgb(96, 56, 76),     // text: soft plum
    rgb(255, 255, 255),
    rgb(130, 210, 190),  // mint
    rgb(255, 214, 110),  // lemon
    rgb(255, 226, 232),  // blush
};

// Some entries repeat theme colours: cream equals the panel, plum the text and mint the accent.
// They are separate copies, so changing the theme leaves these as they are.
constexpr std::array<NamedColour, 16> kNamed{{
    {"outline", rgb(92, 52, 62)},
    {"lash", rgb(58, 34, 44)},
    {"mouth", rgb(196, 72, 88)},
    {"tongue", rgb(250, 130, 140)},
    {"sclera", rgb(255, 255, 255)},
    {"sock", rgb(255, 255, 255)},
    {"shoe", rgb(176, 60, 80)},
    {"bloomers", rgb(255, 250, 250)},
    {"ribbon", rgb(250, 110, 140)},
    {"heart", rgb(255, 96, 140)},
    {"star", rgb(255, 220, 90)},
    {"blush", rgb(255, 130, 150)},
    {"cream", rgb(255, 248, 238)},
    {"plum", rgb(96, 56, 76)},
    {"mint", rgb(130, 210, 190)},
    {"magenta", rgb(255, 0, 255)},
}};

template <class T, size_t N>
const T& wrapped(const std::array<T, N>& list, int index) {
  int n = static_cast<int>(N);
  // In C++ the remainder of a negative number is negative or zero, hence the added n and the
  // second remainder. With 13 backdrops, index -1 gives -1, then 12, the last one; index 15 gives
  // 2, then 15, then 2 again.
  return list[static_cast<size_t>(((index % n) + n) % n)];
}

}  // namespace

// The span views the static table without copying it, so callers may keep it.
std::span<const SkinTone> Palette::skinTones() { return kSkin; }
std::span<const Swatch> Palette::hairColours() { return kHair; }
std::span<const Swatch> Palette::eyeColours() { return kEyes; }
std::span<const Backdrop> Palette::backdrops() { return kBackdrops; }
std::span<const Swatch> Palette::dressColours() { return kDress; }
const UiTheme& Palette::ui() { return kUi; }
std::span<const NamedColour> Palette::named() { return kNamed; }

// Tries the fixed colours first, then the theme; the match is exact, including case and the "ui."
// prefix. The colour is returned by value.
qv::Color Palette::colour(std::string_view name) {
  for (const NamedColour& n : kNamed)
    if (n.name == name) return n.colour;
  // Ties each theme field to its public name by hand. A field added to UiTheme needs a row here
  // too, or its name gives magenta.
  const std::pair<std::string_view, Color> ui[] = {
      {"ui.panel", kUi.panel},           {"ui.panelEdge", kUi.panelEdge},   {"ui.panelShadow", kUi.panelShadow},
      {"ui.button", kUi.button},         {"ui.buttonPressed", kUi.buttonPressed},
      {"ui.buttonDisabled", kUi.buttonDisabled},                            {"ui.buttonEdge", kUi.buttonEdge},
      {"ui.text", kUi.text},             {"ui.textLight", kUi.textLight},   {"ui.accent", kUi.accent},
      {"ui.accentAlt", kUi.accentAlt},   {"ui.accentSoft", kUi.accentSoft},
  };
  for (const auto& [key, c] : ui)
    if (key == name) return c;
  // The same value as the "magenta" entry, so a caller cannot tell that name from an unknown one
  // by the result.
  return rgb(255, 0, 255);
}

const SkinTone& Palette::skinTone(int index) { return wrapped(kSkin, index); }
const Swatch& Palette::hair(int index) { return wrapped(kHair, index); }
const Swatch& Palette::eye(int index) { return wrapped(kEyes, index); }
const Backdrop& Palette::backdrop(int index) { return wrapped(kBackdrops, index); }
const Swatch& Palette::dress(int index) { return wrapped(kDress, index); }

// t is not clamped: between channels 0.2 and 0.6, t = 0.5 gives 0.4, while t = 1.5 runs past b to
// 0.8.
qv::Color mix(const qv::Color& a, const qv::Color& b, float t) { return a + (b - a) * t; }
// A factor above 1 brightens, and the product is not clamped here: 0.8 times 1.5 gives 1.2.
qv::Color shade(const qv::Color& c, float factor) { return qv::Color(glm::vec3(c) * factor, c.a); }

std::shared_ptr<qv::Material> toonMaterial(std::string name, qv::Color colour, std::shared_ptr<qv::Texture> texture) {
  auto m = qv::Material::create(std::move(name), qv::ShaderKind::Toon);
  m->setColor(colour);
  // Without a texture the material keeps whatever main texture it was created with.
  if (texture) m->setMainTexture(std::move(texture));
  return m;
}

std::shared_ptr<qv::Material> unlitMaterial(std::string name, qv::Color colour, std::shared_ptr<qv::Texture> texture) {
  auto m = qv::Material::create(std::move(name), qv::ShaderKind::Unlit);
  m->setColor(colour);
  if (texture) m->setMainTexture(std::move(texture));
  return m;
}

// Texture comes before colour here, the reverse of the other helpers, because a sprite is mainly
// its picture and the colour defaults to white.
std::shared_ptr<qv::Material> spriteMaterial(std::string name, std::shared_ptr<qv::Texture> texture, qv::Color colour) {
  auto m = qv::Material::create(std::move(name), qv::ShaderKind::Sprite);
  m->setColor(colour);
  if (texture) m->setMainTexture(std::move(texture));
  return m;
}

// How see-through the result is comes from the alpha of the colour passed in, so an opaque colour
// needs its alpha lowered first.
std::shared_ptr<qv::Material> transparentMaterial(std::string name, qv::Color colour,
                                                  std::shared_ptr<qv::Texture> texture) {
  auto m = qv::Material::create(std::move(name), qv::ShaderKind::Transparent);
  m->setColor(colour);
  if (texture) m->setMainTexture(std::move(texture));
  return m;
}

std::shared_ptr<qv::Material> outlineMaterial(std::string name) {
  auto m = qv::Material::create(std::move(name), qv::ShaderKind::Unlit);
  m->setColor(Palette::colour("outline"));
  // Dropping the front faces leaves the far side of the enlarged copy, which shows only as a rim
  // around the real mesh. With back faces culled instead, the copy would cover the model. The
  // caller supplies the enlarged mesh; this sets only colour and culling.
  m->setCull(qv::CullMode::Front);
  return m;
}

}  // namespace game
