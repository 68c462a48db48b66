// Painters of the rooms: thirteen backgrounds (indoor rooms with a window, and outdoor settings), their
// floors and the floors' relief for normal maps.
#include <algorithm>
#include <cmath>

#include "game/assets/canvas.h"
#include "game/assets/palette.h"
#include "game/assets/textures.h"

namespace game::paint {

namespace {

// Paints the room's backgrounds and floors into images on the processor. A background index
// selects a palette entry and, through the two tables below, a floor kind and either the indoor or
// the outdoor painter. The colour and the relief of a floor are painted separately but read the
// same floor table, which keeps their kinds in step. Noise is seeded from the index, and the
// painters layer from back to front, so the order of the drawing calls matters. Heights in the
// pictures are measured from the bottom edge upward.
enum class Floor { Wood, Tiles, Grass, Sand, Snow, Checks, Carpet };

// Which floor each background stands on.
constexpr Floor kFloors[13] = {Floor::Wood,  Floor::Tiles, Floor::Wood,   Floor::Carpet, Floor::Grass,
                               Floor::Grass, Floor::Sand,  Floor::Wood,   Floor::Tiles,  Floor::Snow,
                               Floor::Checks, Floor::Grass, Floor::Tiles};
// Indexed like kFloors and the palette's backdrops, so a new background needs an entry at the same
// place in each.
constexpr bool kIndoor[13] = {true, true, true, true, false, false, false, false, false, false, true, false, false};

void clouds(Canvas& c, const Noise& n, float amount) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.tint([=](glm::vec2 p) {
    float v = n.fractal(glm::vec2(p.x / w * 5.0f, p.y / h * 3.0f), 4);
    // Noise below 0.55 stays clear sky and 0.8 or more is full cloud. The last factor keeps clouds
    // out of the lowest 35% of the picture and lets them reach full strength at about 68%.
    return std::clamp((v - 0.55f) * 4.0f, 0.0f, 1.0f) * amount * std::clamp((p.y / h - 0.35f) * 3.0f, 0.0f, 1.0f);
  }, qv::colors::white);
}

// Fills everything under a sine crest: the shape function is negative below the line. The crest
// moves between base and base + height as fractions of the picture, and waves is the number of
// crests across the width. The box passed last reaches just to the highest crest.
void hills(Canvas& c, qv::Color colour, float base, float height, float waves, float phase) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.shape([=](glm::vec2 p) {
    float top = h * (base + height * (0.5f + 0.5f * std::sin(p.x / w * waves * 6.2832f + phase)));
    return p.y - top;
  }, colour, {0, 0}, {w, h * (base + height)});
}

void starsAndMoon(Canvas& c, const Backdrop& b, const Noise& n) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  for (int i = 0; i < 60; ++i) {
    // Separate noise columns give x, height and radius, and the stars keep to the upper 65% of the
    // picture.
    glm::vec2 p(n.cell(i, 1) * w, h * (0.35f + 0.65f * n.cell(i, 2)));
    float r = 0.6f + 1.6f * n.cell(i, 3);
    // Every ninth one is a larger four-pointed star, seven of the sixty; the rest are dots.
    if (i % 9 == 0) c.star(p, r * 3.0f, r * 1.2f, 4, b.accent);
    else c.circle(p, r, qv::Color(glm::vec3(b.accent), 0.8f));
  }
  glm::vec2 moon(w * 0.8f, h * 0.78f);
  c.circle(moon, h * 0.09f, qv::Color(1, 0.97f, 0.85f, 0.25f), h * 0.08f);
  c.circle(moon, h * 0.07f, qv::Color(1, 0.97f, 0.85f, 1));
  // A disc in the sky's top colour, shifted up and to the right, bites the full moon into a
  // crescent. It has to be painted after the moon.
  c.circle(moon + glm::vec2(h * 0.03f, h * 0.02f), h * 0.06f, b.top);
}

void window(Canvas& c, const Backdrop& b, int index) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  glm::vec2 lo(w * 0.62f, h * 0.38f), hi(w * 0.86f, h * 0.86f);
  c.roundedRect(lo - 6.0f, hi + 6.0f, 14, qv::colors::white);
  // The view is painted on a canvas of its own, so the gradient and the clouds' fade go by the
  // height of the pane and not of the wall.
  Canvas sky(static_cast<int>(hi.x - lo.x), static_cast<int>(hi.y - lo.y));
  sky.verticalGradient(qv::Color(0.8f, 0.93f, 1, 1), qv::Color(0.45f, 0.72f, 0.98f, 1));
  clouds(sky, Noise(static_cast<uint32_t>(index) + 11), 0.9f);
  for (int y = 0; y < sky.height(); ++y)
    for (int x = 0; x < sky.width(); ++x) c.blend(static_cast<int>(lo.x) + x, static_cast<int>(lo.y) + y, sky.get(x, y));
  // The glazing bars come after the sky, which would otherwise cover them.
  c.line({(lo.x + hi.x) * 0.5f, lo.y}, {(lo.x + hi.x) * 0.5f, hi.y}, 5, qv::colors::white);
  c.line({lo.x, (lo.y + hi.y) * 0.5f}, {hi.x, (lo.y + hi.y) * 0.5f}, 5, qv::colors::white);
  // Curtains gathered at each side.
  for (float side : {0.0f, 1.0f}) {
    float x = side == 0 ? lo.x - 14 : hi.x + 14;
    c.ellipse({x, (lo.y + hi.y) * 0.5f + 10}, {18, (hi.y - lo.y) * 0.58f}, b.accent);
    c.ellipse({x - 4, (lo.y + hi.y) * 0.5f + 14}, {6, (hi.y - lo.y) * 0.5f}, mix(b.accent, qv::colors::white, 0.35f));
  }
}

qv::Image indoor(const Backdrop& b, int index, int width, int height) {
  Canvas c(width, height);
  c.verticalGradient(b.bottom, b.top);
  static constexpr Pattern papers[] = {Pattern::Hearts, Pattern::Dots, Pattern::Stripes, Pattern::Stars};
  // The paper's ground is fully transparent, so the wall's gradient shows between the motifs. Four
  // papers take turns by index: background 10 gives 10 % 4 = 2, the stripes.
  qv::Image paper = pattern(papers[index % 4], qv::Color(1, 1, 1, 0), qv::Color(glm::vec3(b.accent), 0.45f), 64);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) c.blend(x, y, qv::toColor(paper.pixel(x % 64, y % 64)));
  window(c, b, index);
  // Wainscot and skirting board.
  float k = static_cast<float>(height);
  // Boxes start 2 pixels outside the picture so that no edge shows at the border. The panel ends
  // at 24% of the height, well under the window at 38%, and the skirting goes over it last.
  c.roundedRect({-2, -2}, {width + 2.0f, k * 0.24f}, 0, mix(b.bottom, qv::colors::white, 0.5f));
  c.line({0, k * 0.24f}, {static_cast<float>(width), k * 0.24f}, 6, mix(b.accent, b.floor, 0.4f));
  c.roundedRect({-2, -2}, {width + 2.0f, k * 0.05f}, 0, b.floorLine);
  return c.image();
}

qv::Image outdoor(const Backdrop& b, int index, int width, int height) {
  Canvas c(width, height);
  c.verticalGradient(b.bottom, b.top);
  Noise n(static_cast<uint32_t>(index) * 31u + 7u);
  std::string_view name = b.name;
  // The look is chosen by the palette's name, so renaming a backdrop there changes what is painted
  // here.
  bool night = name == "night" || name == "starlight";
  if (night) starsAndMoon(c, b, n);
  else clouds(c, n, 0.85f);
  float k = static_cast<float>(height);
  if (name == "sunset") {
    c.circle({width * 0.3f, k * 0.42f}, k * 0.2f, qv::Color(1, 0.9f, 0.6f, 0.4f), k * 0.1f);
    c.circle({width * 0.3f, k * 0.42f}, k * 0.12f, qv::Color(1, 0.85f, 0.5f, 1));
  }
  // The sea fills the lower 42% and the sand covers its lowest 12%. It returns early because the
  // hills below would hide both.
  if (name == "beach") {
    c.roundedRect({-2, -2}, {width + 2.0f, k * 0.42f}, 0, qv::Color(0.3f, 0.7f, 0.9f, 1));
    for (int i = 0; i < 12; ++i)
      c.line({i * width / 12.0f, k * 0.3f + 8 * n.cell(i, 4)}, {i * width / 12.0f + 24, k * 0.3f + 8 * n.cell(i, 4)}, 2,
             qv::Color(1, 1, 1, 0.7f));
    c.roundedRect({-2, -2}, {width + 2.0f, k * 0.12f}, 0, b.floor);
    return c.image();
  }
  // The far hills are blended towards the sky and have crests at 18 to 34% of the height; the
  // nearer ones, at 10 to 22%, are painted over them in the full colour.
  hills(c, mix(b.accent, b.top, 0.35f), 0.18f, 0.16f, 1.5f, 0.7f);
  hills(c, b.accent, 0.1f, 0.12f, 2.3f, 2.1f);
  if (name == "garden" || name == "forest") {
    for (int i = 0; i < 24; ++i) {
      glm::vec2 p(n.cell(i, 8) * width, k * (0.04f + 0.1f * n.cell(i, 9)));
      qv::Color petal = i % 3 == 0 ? qv::Color(1, 0.7f, 0.8f, 1) : (i % 3 == 1 ? qv::Color(1, 1, 1, 1) : qv::Color(1, 0.9f, 0.4f, 1));
      for (int a = 0; a < 5; ++a) {
        // 1.2566 is a fifth of a full turn in radians, one step per petal.
        float ang = a * 1.2566f;
        c.circle(p + 4.0f * glm::vec2(std::cos(ang), std::sin(ang)), 3.2f, petal);
      }
      c.circle(p, 2.4f, qv::Color(1, 0.8f, 0.3f, 1));
    }
  }
  return c.image();
}

}  // namespace

qv::Image background(int index, int width, int height) {
  int n = static_cast<int>(Palette::backdrops().size());
  // An index out of range takes the nearest background instead of failing, and the picture's sides
  // are held to 32 to 2048.
  index = std::clamp(index, 0, n - 1);
  const Backdrop& b = Palette::backdrop(index);
  width = std::clamp(width, 32, 2048);
  height = std::clamp(height, 32, 2048);
  return kIndoor[index] ? indoor(b, index, width, height) : outdoor(b, index, width, height);
}

// A grey picture in which lighter means higher, the source of a floor's normal map. The size is
// held to 16 to 1024.
qv::Image floorHeight(int index, int size) {
  index = std::clamp(index, 0, 12);
  size = std::clamp(size, 16, 1024);
  Noise n(static_cast<uint32_t>(index) + 300u);
  Canvas c(size, size);
  float k = static_cast<float>(size);
  Floor kind = kFloors[index];
  c.paint([&](glm::vec2 p) {
    float v = 0.6f;
    switch (kind) {
      // Four boards to a tile, parted by a groove 2 pixels wide; at size 256 each board is 64
      // pixels.
      case Floor::Wood: v = std::fmod(p.y, k / 4.0f) < 2.0f ? 0.2f : 0.6f + 0.05f * n.value(p / 6.0f); break;
      case Floor::Tiles:
      case Floor::Checks: {
        glm::vec2 q = glm::mod(p, glm::vec2(k / 4.0f));
        // Distance to the nearest edge of the cell. Being under 2.5 on both sides of an edge makes
        // a joint about 5 pixels wide.
        float g = std::min(std::min(q.x, k / 4.0f - q.x), std::min(q.y, k / 4.0f - q.y));
        v = g < 2.5f ? 0.25f : 0.65f;
        break;
      }
      // The noise is stretched three times as long in y as in x, which reads as blades.
      case Floor::Grass: v = n.fractal(glm::vec2(p.x / 3.0f, p.y / 9.0f), 3); break;
      case Floor::Sand: v = 0.5f + 0.3f * std::sin(p.y / k * 40.0f + 3.0f * n.value(p / 20.0f)); break;
      case Floor::Snow: v = n.fractal(p / 24.0f, 3); break;
      case Floor::Carpet: v = 0.5f + 0.3f * n.cell(static_cast<int>(p.x), static_cast<int>(p.y)); break;
    }
    return qv::Color(v, v, v, 1);
  });
  return c.image();
}

// Wood, tiles and checks come from the shared patterns; grass, sand, snow and carpet fall through
// to the noise painter below.
qv::Image floor(int index, int size) {
  index = std::clamp(index, 0, 12);
  size = std::clamp(size, 16, 1024);
  const Backdrop& b = Palette::backdrop(index);
  Noise n(static_cast<uint32_t>(index) + 500u);
  switch (kFloors[index]) {
    case Floor::Wood: return pattern(Pattern::Wood, b.floor, b.floorLine, size);
    case Floor::Tiles: return pattern(Pattern::Tiles, b.floor, b.floorLine, size);
    case Floor::Checks: return pattern(Pattern::Checks, b.floor, b.floorLine, size);
    default: break;
  }
  Canvas c(size, size);
  c.paint([&](glm::vec2 p) {
    float v = kFloors[index] == Floor::Grass ? n.fractal(glm::vec2(p.x / 3.0f, p.y / 9.0f), 3)
                                              : n.fractal(p / 12.0f, 3);
    // Stretches the contrast: noise under about 0.21 is the plain floor colour, over about 0.93
    // the plain line colour, and 0.5 mixes in 40% of the line colour.
    return mix(b.floor, b.floorLine, std::clamp(v * 1.4f - 0.3f, 0.0f, 1.0f));
  });
  return c.image();
}

}  // namespace game::paint
