// The texture library (a cache per engine) and the painters of general pieces: gradients, patterns,
// swatches, panels, buttons and sprites.
#include "game/assets/textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "game/assets/canvas.h"
#include "game/assets/palette.h"

namespace game {

namespace {

// Cache keys hold the colour as 8-bit channels, so colours that round to the same pixel value
// share a texture. Eight digits and the closing null fit the buffer.
std::string hex(const qv::Color& c) {
  qv::Rgba8 p = qv::toRgba8(c);
  char buf[12];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", p.r, p.g, p.b, p.a);
  return buf;
}

// These words go into the cache key, so two kinds must not share one.
const char* patternName(Pattern p) {
  switch (p) {
    case Pattern::Stripes: return "stripes";
    case Pattern::Dots: return "dots";
    case Pattern::Checks: return "checks";
    case Pattern::Hearts: return "hearts";
    case Pattern::Stars: return "stars";
    case Pattern::Wood: return "wood";
    case Pattern::Tiles: return "tiles";
  }
  return "pattern";
}

// For pictures that must not bleed in from the opposite edge. The texture is the shared one from
// the cache, so the mode holds for everyone who uses that name.
std::shared_ptr<qv::Texture> clamped(std::shared_ptr<qv::Texture> t) {
  t->setWrap(qv::TextureWrap::Clamp);
  return t;
}

}  // namespace

// Returns one shared texture per name, and the name must carry everything that changes the
// picture: for a known name `paint` is ignored.
std::shared_ptr<qv::Texture> Textures::get(const std::string& name, const std::function<qv::Image()>& paint) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  // Painted when first shown: the styling's lists hold every colour and background, most never chosen.
  auto t = std::make_shared<qv::Texture>(name, [paint] {
    qv::Image pixels = paint ? paint() : qv::Image();
    // A missing painter or an empty picture shows up as a single magenta pixel instead of failing.
    if (pixels.empty()) pixels = qv::Image(1, 1, qv::toRgba8(Palette::colour("magenta")));
    return pixels;
  });
  cache_.emplace(name, t);
  return t;
}

bool Textures::addPainter(std::string prefix, Painter paint) {
  if (prefix.empty() || !paint) return false;
  for (const auto& [taken, _] : painters_)
    if (taken == prefix) return false;
  painters_.emplace_back(std::move(prefix), std::move(paint));
  return true;
}

// The cache comes first, then the painters in the order they were added. A painter that gives
// nothing passes the turn to the next matching one, and a name nobody knows is not remembered.
std::shared_ptr<qv::Texture> Textures::byName(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  for (const auto& [prefix, paint] : painters_) {
    if (!name.starts_with(prefix)) continue;
    // This paints at once, unlike get(), since only the painter can tell whether it knows the
    // name. The finished picture then travels inside the closure.
    std::optional<qv::Image> picture = paint(name);
    if (!picture) continue;
    return get(std::string(name), [p = std::move(*picture)] { return p; });
  }
  return nullptr;
}

std::shared_ptr<qv::Texture> Textures::gradient(qv::Color bottom, qv::Color top, int size) {
  return clamped(get("gradient/" + hex(bottom) + "-" + hex(top) + "/" + std::to_string(size),
                     [=] { return paint::gradient(bottom, top, size); }));
}

// Not clamped, unlike the gradient: patterns are drawn to repeat.
std::shared_ptr<qv::Texture> Textures::pattern(Pattern kind, qv::Color base, qv::Color accent, int size) {
  return get(std::string("pattern/") + patternName(kind) + "/" + hex(base) + "-" + hex(accent) + "/" +
                 std::to_string(size),
             [=] { return paint::pattern(kind, base, accent, size); });
}

std::shared_ptr<qv::Texture> Textures::swatch(qv::Color c) {
  return get("swatch/" + hex(c), [=] { return qv::Image(8, 8, qv::toRgba8(c)); });
}

std::shared_ptr<qv::Texture> Textures::panel(const PanelStyle& s) {
  // Widths and depths enter the key in whole tenths: an edge of 3.0 becomes 30. A new style field
  // that changes the picture has to be added here, or differing panels would share one texture.
  std::string name = "panel/" + std::to_string(s.width) + "x" + std::to_string(s.height) + "/" +
                     std::to_string(static_cast<int>(s.radius)) + "/" + hex(s.fill) + hex(s.edge) + hex(s.shadow) +
                     "/" + std::to_string(static_cast<int>(s.edgeWidth * 10)) + "/" +
                     std::to_string(static_cast<int>(s.shadowDepth * 10));
  return clamped(get(name, [=] { return paint::panel(s); }));
}

std::shared_ptr<qv::Texture> Textures::button(int width, int height, bool pressed) {
  const UiTheme& ui = Palette::ui();
  PanelStyle s;
  s.width = width;
  s.height = height;
  // Just under half the shorter side, so the ends are nearly round: a height of 50 gives a radius
  // of 21.
  s.radius = static_cast<float>(std::min(width, height)) * 0.42f;
  s.fill = pressed ? ui.buttonPressed : ui.button;
  s.edge = ui.buttonEdge;
  s.shadow = ui.panelShadow;
  s.edgeWidth = 3.0f;
  // A pressed button casts a shallower shadow. As panel() places the body by this depth, it also
  // sits lower, as if pushed in.
  s.shadowDepth = pressed ? 2.0f : 6.0f;
  return panel(s);
}

std::shared_ptr<qv::Texture> Textures::heart() {
  return clamped(get("sprite/heart", [] { return paint::heart(kSpriteSize); }));
}
std::shared_ptr<qv::Texture> Textures::sparkle() {
  return clamped(get("sprite/sparkle", [] { return paint::sparkle(kSpriteSize); }));
}
std::shared_ptr<qv::Texture> Textures::star() {
  return clamped(get("sprite/star", [] { return paint::star(kSpriteSize); }));
}

std::shared_ptr<qv::Texture> Textures::eye(int colour, bool left) {
  int n = static_cast<int>(Palette::eyeColours().size());
  // Wraps any index, negative ones too, since % keeps the sign in C++: with five colours, -1 gives
  // 4 and 7 gives 2. The list must not be empty.
  colour = ((colour % n) + n) % n;
  return clamped(get(std::string("eye/") + (left ? "left/" : "right/") + std::string(Palette::eye(colour).name),
                     [=] { return paint::eye(colour, left, kEyeSize); }));
}

std::shared_ptr<qv::Texture> Textures::hair(int colour) {
  return get("hair/" + std::string(Palette::hair(colour).name), [=] { return paint::hair(colour, kHairSize); });
}

std::shared_ptr<qv::Texture> Textures::skin(int tone) {
  return get("skin/" + std::string(Palette::skinTone(tone).name), [=] { return paint::skin(tone, 64); });
}

std::shared_ptr<qv::Texture> Textures::face(int tone) {
  return get("face/" + std::string(Palette::skinTone(tone).name), [=] { return paint::face(tone, kFaceSize); });
}

std::shared_ptr<qv::Texture> Textures::brows(int tone) {
  const SkinTone& s = Palette::skinTone(tone);
  // One flat colour, copied out of the tone so the closure does not depend on the reference.
  return get("brows/" + std::string(s.name), [c = s.brow] { return qv::Image(16, 16, qv::toRgba8(c)); });
}

std::shared_ptr<qv::Texture> Textures::dress(int index) {
  int n = static_cast<int>(Palette::dressColours().size());
  index = ((index % n) + n) % n;
  return get("dress/" + std::string(Palette::dress(index).name), [=] { return paint::dress(index, kDressSize); });
}

std::shared_ptr<qv::Texture> Textures::background(int index) {
  int n = static_cast<int>(Palette::backdrops().size());
  index = ((index % n) + n) % n;
  return clamped(get("background/" + std::to_string(index),
                     [=] { return paint::background(index, kBackgroundWidth, kBackgroundHeight); }));
}

// Wraps over the backdrops as background() does, so one index picks a matching floor and
// background.
std::shared_ptr<qv::Texture> Textures::floor(int index) {
  int n = static_cast<int>(Palette::backdrops().size());
  index = ((index % n) + n) % n;
  return get("floor/" + std::to_string(index), [=] { return paint::floor(index, kFloorSize); });
}

std::shared_ptr<qv::Texture> Textures::floorNormal(int index) {
  int n = static_cast<int>(Palette::backdrops().size());
  index = ((index % n) + n) % n;
  return get("floor-normal/" + std::to_string(index),
             [=] { return paint::normalMap(paint::floorHeight(index, kFloorSize), 2.0f); });
}

// --- painters of general pieces ---

namespace paint {

qv::Image gradient(qv::Color bottom, qv::Color top, int size) {
  size = std::clamp(size, 2, 1024);
  Canvas c(size, size);
  c.verticalGradient(bottom, top);
  return c.image();
}

namespace {

// Diagonal stripes along x + y. At 64 pixels the period is 16, with accent from 4 to 12, so half
// is covered. Four periods fit the width, which makes the edges meet; the added 0.5 softens the
// border by a pixel.
void stripes(Canvas& c, qv::Color accent) {
  float w = c.width() / 8.0f;
  c.tint([=](glm::vec2 p) {
    float t = std::fmod(p.x + p.y, 2.0f * w);
    return std::clamp(std::min(t, 2.0f * w - t) - w * 0.5f + 0.5f, 0.0f, 1.0f);
  }, accent);
}

void dots(Canvas& c, qv::Color accent) {
  float cellSize = c.width() / 4.0f;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      float shift = (j % 2) * cellSize * 0.5f;
      glm::vec2 centre((i + 0.5f) * cellSize + shift, (j + 0.5f) * cellSize);
      // In the shifted rows the last dot is centred on the right edge. The copy one width to the
      // left draws its other half, so the pattern repeats without a seam.
      for (float dx : {-1.0f, 0.0f}) c.circle(centre + glm::vec2(dx * c.width(), 0.0f), cellSize * 0.2f, accent);
    }
}

// An even number of cells keeps the alternation going across the edge when the texture repeats.
void checks(Canvas& c, qv::Color accent) {
  float cellSize = c.width() / 4.0f;
  c.tint([=](glm::vec2 p) {
    int i = static_cast<int>(p.x / cellSize), j = static_cast<int>(p.y / cellSize);
    return ((i + j) % 2) ? 0.6f : 0.0f;
  }, accent);
}

void scatter(Canvas& c, qv::Color accent, bool heartsNotStars) {
  float cellSize = c.width() / 3.0f;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      glm::vec2 centre((i + 0.5f + (j % 2) * 0.5f) * cellSize, (j + 0.5f) * cellSize);
      centre.x = std::fmod(centre.x, static_cast<float>(c.width()));
      if (heartsNotStars) c.heart(centre, cellSize * 0.45f, accent);
      else c.star(centre, cellSize * 0.28f, cellSize * 0.12f, 5, accent);
    }
}

void wood(Canvas& c, qv::Color base, qv::Color accent) {
  Noise n(7);
  float plank = c.height() / 4.0f;
  c.paint([=](glm::vec2 p) {
    int row = static_cast<int>(p.y / plank);
    // One noise step spans a third of the width but only a twenty-fourth of the height, so the
    // grain runs along the plank. The row offset gives each plank its own grain.
    float grain = n.fractal(glm::vec2(p.x / c.width() * 3.0f + row * 17.0f, p.y / plank * 6.0f), 3);
    // Turns the smooth noise into bands, as the sine passes through several cycles while the noise
    // changes.
    float rings = 0.5f + 0.5f * std::sin(grain * 18.0f);
    qv::Color col = mix(base, accent, 0.25f * rings + 0.15f * n.cell(row, 3));
    float edge = std::fmod(p.y, plank);
    if (edge < 1.5f) col = mix(col, accent, 0.7f);
    // Shifts the joint by 0.37 of the width per row so that joints don't line up: at 64 pixels,
    // row 1 has its joint near x = 41.
    float joint = std::fmod(p.x + row * c.width() * 0.37f, static_cast<float>(c.width()));
    if (joint < 1.5f) col = mix(col, accent, 0.6f);
    return col;
  });
}

void tiles(Canvas& c, qv::Color base, qv::Color accent) {
  float cellSize = c.width() / 4.0f;
  c.paint([=](glm::vec2 p) {
    glm::vec2 q = glm::mod(p, glm::vec2(cellSize));
    // Distance to the nearest tile edge. Under 2 is grout, so two neighbours make a joint 4 pixels
    // wide, also across the texture's border.
    float grout = std::min(std::min(q.x, cellSize - q.x), std::min(q.y, cellSize - q.y));
    float shine = 0.08f * (q.x + q.y) / (2.0f * cellSize);
    qv::Color tile = mix(base, qv::colors::white, shine);
    return grout < 2.0f ? accent : tile;
  });
}

}  // namespace

qv::Image pattern(Pattern kind, qv::Color base, qv::Color accent, int size) {
  size = std::clamp(size, 16, 512);
  // Filled with the base first: stripes, dots, checks and the scattered shapes only lay accent
  // over it, while wood and tiles repaint every pixel.
  Canvas c(size, size, base);
  switch (kind) {
    case Pattern::Stripes: stripes(c, accent); break;
    case Pattern::Dots: dots(c, accent); break;
    case Pattern::Checks: checks(c, accent); break;
    case Pattern::Hearts: scatter(c, accent, true); break;
    case Pattern::Stars: scatter(c, accent, false); break;
    case Pattern::Wood: wood(c, base, accent); break;
    case Pattern::Tiles: tiles(c, base, accent); break;
  }
  return c.image();
}

qv::Image panel(const PanelStyle& s) {
  int w = std::clamp(s.width, 8, 1024), h = std::clamp(s.height, 8, 1024);
  Canvas c(w, h);
  // At most a quarter of the height, so a deep shadow can't eat up a small panel.
  float depth = std::clamp(s.shadowDepth, 0.0f, h * 0.25f);
  float margin = depth + 2.0f;
  // y grows upwards. For a height of 64 and a depth of 6 the body spans 14 to 62 and the shadow 8
  // to 56; the margin leaves room for the blur.
  glm::vec2 lo(margin, margin + depth), hi(w - margin, h - 2.0f);
  // The shadow: the same shape, lower and blurred by a wide soft edge.
  c.roundedRect(lo - glm::vec2(0, depth), hi - glm::vec2(0, depth), s.radius, s.shadow, depth * 1.5f + 1.0f);
  c.roundedRect(lo, hi, s.radius, s.edge);
  glm::vec2 in(s.edgeWidth);
  // The fill covers all but a rim of the edge colour. Its radius shrinks by the rim's width so
  // that the rim stays even around the corners.
  c.roundedRect(lo + in, hi - in, std::max(s.radius - s.edgeWidth, 0.0f), s.fill);
  // A soft gloss over the top half.
  glm::vec2 glossLo(lo.x + s.edgeWidth * 2, (lo.y + hi.y) * 0.5f), glossHi = hi - in * 2.0f;
  c.roundedRect(glossLo, glossHi, std::max(s.radius - s.edgeWidth * 2, 0.0f), qv::Color(1, 1, 1, 0.22f), 3.0f);
  return c.image();
}

qv::Image heart(int size) {
  Canvas c(size, size);
  glm::vec2 centre = c.size() * 0.5f;
  // Later shapes cover earlier ones, so the glow comes first and the small highlight last.
  c.heart(centre, size * 0.92f, qv::Color(1, 1, 1, 0.35f), size * 0.08f);  // glow
  c.heart(centre, size * 0.8f, Palette::colour("heart"));
  c.ellipse(centre + glm::vec2(-size * 0.17f, size * 0.12f), glm::vec2(size * 0.09f, size * 0.06f),
            qv::Color(1, 1, 1, 0.8f));
  return c.image();
}

qv::Image sparkle(int size) {
  Canvas c(size, size);
  glm::vec2 centre = c.size() * 0.5f;
  c.circle(centre, size * 0.3f, qv::Color(1, 1, 0.9f, 0.25f), size * 0.2f);
  // Four points and a very small inner radius make thin rays over the soft disc.
  c.star(centre, size * 0.48f, size * 0.08f, 4, qv::Color(1, 1, 0.95f, 1));
  return c.image();
}

qv::Image star(int size) {
  Canvas c(size, size);
  glm::vec2 centre = c.size() * 0.5f;
  c.star(centre, size * 0.47f, size * 0.22f, 5, Palette::colour("star"));
  c.star(centre + glm::vec2(-size * 0.04f, size * 0.05f), size * 0.2f, size * 0.09f, 5, qv::Color(1, 1, 1, 0.6f));
  return c.image();
}

// Reads heights from the red channel and turns slopes into normals; a larger strength makes the
// relief steeper.
qv::Image normalMap(const qv::Image& heights, float strength) {
  int w = heights.width(), h = heights.height();
  qv::Image out(w, h);
  // Neighbours wrap around, so x = -1 reads the last column and the map repeats without a visible
  // edge.
  auto height = [&](int x, int y) { return heights.pixel((x + w) % w, (y + h) % h).r / 255.0f; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float dx = (height(x + 1, y) - height(x - 1, y)) * strength;
      float dy = (height(x, y + 1) - height(x, y - 1)) * strength;
      // The normal leans away from rising ground. With strength 2, neighbours of 0.4 and 0.6 give
      // dx = 0.4 and a normal of about (-0.37, 0, 0.93).
      glm::vec3 n = glm::normalize(glm::vec3(-dx, -dy, 1.0f));
      // Maps -1..1 to 0..1 for storage, so flat ground becomes (0.5, 0.5, 1).
      out.setPixel(x, y, qv::toRgba8(qv::Color(n * 0.5f + 0.5f, 1.0f)));
    }
  return out;
}

}  // namespace paint

}  // namespace game
