// The chat's textures, painted with signed distances and 4x supersampling so that edges stay smooth.
#include "game/chat/chat_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/render/texture.h"

namespace game {
namespace {

using Paint = std::function<qv::Color(glm::vec2)>;  // a colour for a point in 0..1, y up

// Source-over of a colour with coverage `a` onto `dst`.
qv::Color over(qv::Color dst, qv::Color src, float a) {
  float sa = std::clamp(src.a * a, 0.0f, 1.0f);
  float oa = sa + dst.a * (1.0f - sa);
  if (oa <= 0.0f) return qv::colors::clear;
  glm::vec3 rgb = (glm::vec3(src) * sa + glm::vec3(dst) * dst.a * (1.0f - sa)) / oa;
  return {rgb, oa};
}

// Coverage of a shape from its signed distance (negative inside), with an edge `soft` wide.
float inside(float distance, float soft) { return std::clamp(0.5f - distance / soft, 0.0f, 1.0f); }

float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float roundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  glm::vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// A ring of width w on the circle's arc between angles a0 and a1 (radians, 0 along +x).
float arc(glm::vec2 p, glm::vec2 c, float r, float w, float a0, float a1) {
  glm::vec2 d = p - c;
  float ang = std::atan2(d.y, d.x);
  if (ang < a0 || ang > a1) {
    glm::vec2 e0 = c + r * glm::vec2(std::cos(a0), std::sin(a0)), e1 = c + r * glm::vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - w;
  }
  return std::abs(glm::length(d) - r) - w;
}

// Whether p lies in the triangle abc, whichever way round its corners go.
bool triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
  float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

qv::Image picture(int w, int h, const Paint& paint) {
  qv::Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      qv::Color sum(0.0f);
      for (int s = 0; s < 4; ++s) {
        glm::vec2 uv{(x + 0.25f + 0.5f * (s % 2)) / w, (y + 0.25f + 0.5f * (s / 2)) / h};
        qv::Color c = paint(uv);
        sum += qv::Color(glm::vec3(c) * c.a, c.a);
      }
      sum /= 4.0f;
      qv::Color c = sum.a > 0 ? qv::Color(glm::vec3(sum) / sum.a, sum.a) : qv::colors::clear;
      img.setPixel(x, y, qv::toRgba8(c));
    }
  return img;
}

qv::Color mix(qv::Color a, qv::Color b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// A pale vertical gradient with a faint polka-dot pattern; `aspect` is width over height, so dots stay round.
Paint backdrop(qv::Color top, qv::Color bottom, qv::Color dot, float aspect, float rows) {
  return [=](glm::vec2 p) {
    qv::Color c = mix(bottom, top, p.y);
    if (rows <= 0) return c;
    glm::vec2 cell = glm::fract(glm::vec2(p.x * aspect, p.y) * rows) - glm::vec2(0.5f);
    return over(c, dot, inside(glm::length(cell) - 0.12f, 0.06f));
  };
}

qv::Color header(glm::vec2 p) {
  qv::Color c = mix({0.52f, 0.36f, 0.84f, 1}, {0.95f, 0.52f, 0.72f, 1}, p.x);
  c = mix(c, {1, 1, 1, 1}, 0.18f * std::max(0.0f, p.y - 0.5f) * 2.0f);  // a soft shine on top
  return over(c, {1, 1, 1, 0.65f}, p.y < 0.06f ? 1.0f : 0.0f);          // a light edge below
}

// A wide pill: the screen stretches it over a whole row, a line or a few high.
qv::Color bubble(glm::vec2 p) {
  constexpr float kAspect = 256.0f / 24.0f;
  glm::vec2 q{p.x * kAspect, p.y};
  glm::vec2 centre{kAspect * 0.5f, 0.5f}, half{kAspect * 0.5f - 0.06f, 0.42f};
  qv::Color c = over(qv::colors::clear, {0.35f, 0.2f, 0.5f, 0.16f},
                     inside(roundedBox(q, centre - glm::vec2(0, 0.05f), half, 0.40f), 0.12f));
  c = over(c, {1, 1, 1, 1}, inside(roundedBox(q, centre, half, 0.40f), 0.05f));
  return over(c, {0.88f, 0.83f, 1.0f, 1}, inside(std::abs(roundedBox(q, centre, half, 0.40f)) - 0.02f, 0.04f));
}

enum class Mouth { Smile, Frown, Open };

qv::Color face(glm::vec2 p, Mouth mouth) {
  const qv::Color ink{0.30f, 0.18f, 0.12f, 1};
  qv::Color c = over(qv::colors::clear, {0.85f, 0.55f, 0.10f, 1}, inside(circle(p, {0.5f, 0.5f}, 0.47f), 0.03f));
  c = over(c, {1.0f, 0.85f, 0.25f, 1}, inside(circle(p, {0.5f, 0.5f}, 0.43f), 0.03f));
  c = over(c, {1, 0.6f, 0.6f, 0.5f}, inside(circle(p, {0.27f, 0.42f}, 0.07f), 0.05f));  // cheeks
  c = over(c, {1, 0.6f, 0.6f, 0.5f}, inside(circle(p, {0.73f, 0.42f}, 0.07f), 0.05f));
  c = over(c, ink, inside(circle(p, {0.36f, 0.60f}, 0.05f), 0.03f));
  c = over(c, ink, inside(circle(p, {0.64f, 0.60f}, 0.05f), 0.03f));
  float m = mouth == Mouth::Smile   ? arc(p, {0.5f, 0.45f}, 0.18f, 0.03f, -2.6f, -0.55f)
            : mouth == Mouth::Frown ? arc(p, {0.5f, 0.18f}, 0.16f, 0.03f, 0.7f, 2.45f)
                                    : std::abs(circle(p, {0.5f, 0.30f}, 0.08f)) - 0.03f;
  return over(c, ink, inside(m, 0.03f));
}

qv::Color avatar(glm::vec2 p, qv::Color skin, bool ears) {
  const qv::Color ink{0.20f, 0.14f, 0.24f, 1};
  qv::Color c = qv::colors::clear;
  if (ears) {  // cat ears for the player's own avatar
    qv::Color ear = mix(skin, ink, 0.25f);
    c = over(c, ear, triangle(p, {0.12f, 0.55f}, {0.20f, 0.96f}, {0.46f, 0.76f}) ? 1.0f : 0.0f);
    c = over(c, ear, triangle(p, {0.88f, 0.55f}, {0.80f, 0.96f}, {0.54f, 0.76f}) ? 1.0f : 0.0f);
  }
  c = over(c, mix(skin, ink, 0.25f), inside(circle(p, {0.5f, 0.46f}, 0.42f), 0.03f));
  c = over(c, skin, inside(circle(p, {0.5f, 0.46f}, 0.38f), 0.03f));
  c = over(c, ink, inside(segment(p, {0.37f, 0.52f}, {0.37f, 0.58f}, 0.04f), 0.03f));
  c = over(c, ink, inside(segment(p, {0.63f, 0.52f}, {0.63f, 0.58f}, 0.04f), 0.03f));
  return over(c, ink, inside(arc(p, {0.5f, 0.42f}, 0.12f, 0.025f, -2.5f, -0.65f), 0.03f));
}

// The send button is about 3.7 times wider than high: the plane sits in a square in the middle.
constexpr int kSendWidth = 148, kSendHeight = 40;

qv::Color sendIcon(glm::vec2 uv) {
  constexpr float kAspect = static_cast<float>(kSendWidth) / kSendHeight;
  glm::vec2 p{(uv.x - 0.5f) * kAspect + 0.5f, uv.y};
  glm::vec2 tip{0.90f, 0.78f}, tail{0.08f, 0.56f}, fold{0.42f, 0.40f}, keel{0.52f, 0.10f};
  qv::Color c = over(qv::colors::clear, {1, 1, 1, 1}, triangle(p, tail, tip, fold) ? 1.0f : 0.0f);
  c = over(c, {0.86f, 0.82f, 0.98f, 1}, triangle(p, fold, tip, keel) ? 1.0f : 0.0f);
  return over(c, {0.62f, 0.50f, 0.90f, 1}, inside(segment(p, fold, tip, 0.015f), 0.02f));
}

}  // namespace

qv::Image ChatArt::paint(std::string_view name) {
  if (name == kFondomenu)
    return picture(192, 108, backdrop({0.97f, 0.94f, 1.0f, 1}, {1.0f, 0.93f, 0.96f, 1}, {1, 1, 1, 0.7f}, 192.0f / 108, 9));
  // Shared by the tall player column and the wide input strip: no pattern to stretch.
  if (name == kFondomenunicks) return picture(64, 64, backdrop({0.88f, 0.93f, 1.0f, 1}, {0.82f, 0.87f, 0.99f, 1}, {}, 1, 0));
  if (name == kCabecera) return picture(256, 32, header);
  if (name == kFondoicon) return picture(256, 24, bubble);
  if (name == kFeliz) return picture(64, 64, [](glm::vec2 p) { return face(p, Mouth::Smile); });
  if (name == kTriste) return picture(64, 64, [](glm::vec2 p) { return face(p, Mouth::Frown); });
  if (name == kSorpresa) return picture(64, 64, [](glm::vec2 p) { return face(p, Mouth::Open); });
  if (name == kAvatarOtros) return picture(64, 64, [](glm::vec2 p) { return avatar(p, {0.55f, 0.82f, 0.86f, 1}, false); });
  if (name == kAvatarPropio) return picture(64, 64, [](glm::vec2 p) { return avatar(p, {0.98f, 0.70f, 0.80f, 1}, true); });
  if (name == kIconoManda) return picture(kSendWidth, kSendHeight, sendIcon);
  return {};
}

std::vector<std::shared_ptr<qv::Texture>> ChatArt::textures() {
  std::vector<std::shared_ptr<qv::Texture>> out;
  for (std::string_view n : kNames) {
    auto t = std::make_shared<qv::Texture>(std::string(n), paint(n));
    t->setWrap(qv::TextureWrap::Clamp);
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace game
