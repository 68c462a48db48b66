// Primitive and procedural meshes. Triangles are wound to face the way their vertex normals point.
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::primitives {

namespace {

// Builds meshes from formulas: the public functions tidy their sizes and counts, feed points into
// a local Builder and return the mesh that its finish() makes. Round shapes other than the torus
// go through revolve(), which turns a profile about the y axis, with disc() closing flat ends; box
// and quad use face(), and extrude() cuts its outline up with triangulate(). Triangles pass
// through Builder::tri, which drops flat ones and corrects the winding, so its callers may list
// corners in either direction. Vertices must be added before the triangles that index them.
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

int clampSegments(int n, int lo = 3) { return std::clamp(n, lo, 256); }
// A negative size counts by its magnitude, so -3 gives 3; zero, infinity and NaN give the
// fallback.
float positive(float v, float fallback) { return std::isfinite(v) && v != 0.0f ? std::fabs(v) : fallback; }

// Collects vertices and triangles; drops triangles with no area and winds the rest to match their normals.
class Builder {
 public:
  // The normal may have any length except zero, which cannot be normalised. The returned index
  // stays valid because vertices are only ever appended.
  uint32_t vertex(glm::vec3 pos, glm::vec3 normal, glm::vec2 uv) {
    p_.push_back(pos);
    n_.push_back(glm::normalize(normal));
    uv_.push_back(uv);
    return static_cast<uint32_t>(p_.size() - 1);
  }
  // The three vertices must already exist, as their positions and normals are read here.
  void tri(uint32_t a, uint32_t b, uint32_t c) {
    glm::vec3 ab = p_[b] - p_[a], ac = p_[c] - p_[a];
    glm::vec3 face = glm::cross(ab, ac);
    // No area, relative to the edges (sin^2 of the corner angle), so the test holds at any size.
    float area2 = glm::dot(face, face);
    // The squared cross product is |ab|^2 |ac|^2 sin^2, so the limit 1e-10 drops corners whose
    // sine is about 1e-5 or less. Collapsed quads at poles and tips rely on this.
    if (area2 == 0.0f || area2 <= 1e-10f * glm::dot(ab, ab) * glm::dot(ac, ac)) return;
    // The summed vertex normals say which side is outside; swapping two corners turns the triangle
    // over when it faces the other way.
    if (glm::dot(face, n_[a] + n_[b] + n_[c]) < 0.0f) std::swap(b, c);
    idx_.insert(idx_.end(), {a, b, c});
  }
  // Corners go round the edge, split along a-c. If two neighbouring corners coincide, one half is
  // dropped and the other still fills the gap.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
  uint32_t size() const { return static_cast<uint32_t>(p_.size()); }

  // Moves the arrays out, so call it once and last. With nothing added it still returns a mesh,
  // just an empty one.
  std::shared_ptr<Mesh> finish(std::string name) {
    auto m = Mesh::create(std::move(name));
    m->setPositions(std::move(p_));
    m->setNormals(std::move(n_));
    m->setUvs(std::move(uv_));
    m->setIndices(std::move(idx_));
    return m;
  }

 private:
  std::vector<glm::vec3> p_, n_;
  std::vector<glm::vec2> uv_;
  std::vector<uint32_t> idx_;
};

// A point of a profile turned about the y axis: radius, height, the normal in the (radius, y) plane, v.
struct ProfilePoint {
  float r, y;
  glm::vec2 normal;
  float v;
};

// Lays one row of vertices per profile point and joins neighbouring rows with quads. Indices start
// from the builder's current size, so it can follow other parts in the same mesh.
void revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t first = b.size();
  // One column more than segments: the last repeats the first position with u = 1 instead of 0.
  // Sharing the column would squeeze the whole texture backwards into the final segment.
  uint32_t cols = static_cast<uint32_t>(segments) + 1;
  for (const ProfilePoint& pt : profile)
    for (int j = 0; j <= segments; ++j) {
      float a = kTau * static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(a), s = std::sin(a);
      b.vertex({pt.r * c, pt.y, pt.r * s}, {pt.normal.x * c, pt.normal.y, pt.normal.x * s},
               {static_cast<float>(j) / static_cast<float>(segments), pt.v});
    }
  for (uint32_t k = 0; k + 1 < profile.size(); ++k)
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      // With 24 segments a row has 25 vertices, so k = 1, j = 0 joins first + 25 to first + 50,
      // directly above it.
      uint32_t a = first + k * cols + j, up = a + cols;
      b.quad(a, a + 1, up + 1, up);
    }
}

// Adds its own rim vertices instead of sharing the side's, because the flat normal differs and the
// edge must stay sharp.
void disc(Builder& b, float y, float radius, bool facingUp, int segments) {
  glm::vec3 n(0, facingUp ? 1 : -1, 0);
  uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = b.size();
  for (int j = 0; j < segments; ++j) {
    float a = kTau * static_cast<float>(j) / static_cast<float>(segments);
    float c = std::cos(a), s = std::sin(a);
    b.vertex({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  // The rim needs no seam column, since its uvs are a flat circle around (0.5, 0.5). The modulo
  // closes the fan: with 24 segments, j = 23 joins rim vertex 23 to 0.
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
    b.tri(centre, first + j, first + (j + 1) % static_cast<uint32_t>(segments));
}

// u and v are half-edges, so the rectangle measures 2|u| by 2|v|, with uv (0, 0) at centre - u -
// v.
void face(Builder& b, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
  uint32_t a = b.vertex(centre - u - v, normal, {0, 0});
  uint32_t c = b.vertex(centre + u - v, normal, {1, 0});
  uint32_t d = b.vertex(centre + u + v, normal, {1, 1});
  uint32_t e = b.vertex(centre - u + v, normal, {0, 1});
  b.quad(a, c, d, e);
}

// Shoelace sum, positive for a counter-clockwise outline. The square (0,0), (1,0), (1,1), (0,1)
// sums to 2 and returns 1; the reverse order returns -1.
float signedArea(const std::vector<glm::vec2>& pts) {
  float a = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) {
    const glm::vec2 &p = pts[i], &q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return 0.5f * a;
}

float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Needs a counter-clockwise triangle. Points on an edge count as inside, so a corner that touches
// a candidate ear also blocks it.
bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return cross2(b - a, p - a) >= 0 && cross2(c - b, p - b) >= 0 && cross2(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon: triangles as index triples into `pts`.
std::vector<uint32_t> triangulate(const std::vector<glm::vec2>& pts) {
  std::vector<uint32_t> left(pts.size()), out;
  for (uint32_t i = 0; i < left.size(); ++i) left[i] = i;
  // Bounds the search when no ear can be found, as with a self-crossing outline; the part still
  // left then gets no triangles. A square allows 24 tries.
  size_t guard = pts.size() * pts.size() + 8;
  size_t i = 0;
  while (left.size() > 3 && guard-- > 0) {
    size_t n = left.size();
    uint32_t ia = left[(i + n - 1) % n], ib = left[i % n], ic = left[(i + 1) % n];
    glm::vec2 a = pts[ia], b = pts[ib], c = pts[ic];
    // A positive turn means a convex corner. Reflex and straight corners are passed over, though
    // they may become ears once a neighbour is clipped.
    bool ear = cross2(b - a, c - b) > 1e-9f;
    for (size_t k = 0; ear && k < n; ++k) {
      uint32_t q = left[k];
      if (q != ia && q != ib && q != ic && insideTriangle(pts[q], a, b, c)) ear = false;
    }
    if (ear) {
      out.insert(out.end(), {ia, ib, ic});
      // Only the tip ib goes; ia and ic become neighbours. A square thus gives one ear plus the
      // last three corners: two triangles.
      left.erase(left.begin() + static_cast<ptrdiff_t>(i % n));
    } else {
      ++i;
    }
  }
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

}  // namespace

std::shared_ptr<Mesh> box(glm::vec3 size) {
  // Halved because face() takes half-edges. A zero component is not replaced by a default: the
  // faces it flattens are dropped by the area test.
  glm::vec3 h = glm::abs(size) * 0.5f;
  Builder b;
  // Each side has four vertices of its own, 24 in total, so normals stay flat and every side shows
  // the full 0..1 uv range.
  face(b, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, {1, 0, 0});
  face(b, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {-1, 0, 0});
  face(b, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, {0, 1, 0});
  face(b, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, -1, 0});
  face(b, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
  face(b, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
  return b.finish("Cube");
}

std::shared_ptr<Mesh> cube(float size) { return box(glm::vec3(positive(size, 1.0f))); }

std::shared_ptr<Mesh> sphere(float radius, int segments, int rings) {
  radius = positive(radius, 0.5f);
  segments = clampSegments(segments);
  rings = clampSegments(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    // Latitude runs from -90 to 90 degrees; with 16 rings, i = 8 is the equator.
    float lat = std::numbers::pi_v<float> * (static_cast<float>(i) / rings - 0.5f);
    // The poles are set by hand because the cosine of a rounded half pi is not exactly zero, and
    // the end rows must meet in one point.
    glm::vec2 n = i == 0 ? glm::vec2(0, -1) : (i == rings ? glm::vec2(0, 1) : glm::vec2(std::cos(lat), std::sin(lat)));
    profile.push_back({radius * n.x, radius * n.y, n, static_cast<float>(i) / rings});
  }
  Builder b;
  revolve(b, profile, segments);
  return b.finish("Sphere");
}

std::shared_ptr<Mesh> capsule(float radius, float height, int segments, int rings) {
  radius = positive(radius, 0.5f);
  height = positive(height, 2.0f);
  segments = clampSegments(segments);
  rings = clampSegments(rings, 2);
  // The length left between the half-spheres. Radius 0.5 and height 2 give straight = 1 and total
  // = 2.
  float straight = std::max(0.0f, height - 2.0f * radius);
  float total = straight + 2.0f * radius;
  std::vector<ProfilePoint> profile;
  float half = std::numbers::pi_v<float> * 0.5f;
  auto add = [&](float lat, float centreY) {
    // The poles sit exactly on the axis, so their triangles collapse cleanly.
    glm::vec2 n = lat <= -half ? glm::vec2(0, -1) : (lat >= half ? glm::vec2(0, 1) : glm::vec2(std::cos(lat), std::sin(lat)));
    float y = centreY + radius * n.y;
    // v follows height instead of the row number, so the texture is spread over domes and straight
    // part alike: at y = -0.5 with total 2 it is 0.25.
    profile.push_back({radius * n.x, y, n, (y + total * 0.5f) / total});
  };
  for (int i = 0; i <= rings; ++i) add(-half + half * static_cast<float>(i) / rings, -straight * 0.5f);
  // The upper dome starts with its own equator row. The strip between the two equators forms the
  // straight side, and vanishes when straight is 0.
  for (int i = 0; i <= rings; ++i) add(half * static_cast<float>(i) / rings, straight * 0.5f);
  Builder b;
  revolve(b, profile, segments);
  return b.finish("Capsule");
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
  radius = positive(radius, 0.5f);
  height = positive(height, 2.0f);
  segments = clampSegments(segments);
  Builder b;
  // Both points have the same sideways normal, so the side shades round while the discs keep their
  // own flat normals.
  revolve(b, {{radius, -height * 0.5f, {1, 0}, 0}, {radius, height * 0.5f, {1, 0}, 1}}, segments);
  disc(b, height * 0.5f, radius, true, segments);
  disc(b, -height * 0.5f, radius, false, segments);
  return b.finish("Cylinder");
}

std::shared_ptr<Mesh> cone(float radius, float height, int segments) {
  radius = positive(radius, 0.5f);
  height = positive(height, 1.0f);
  segments = clampSegments(segments);
  // Perpendicular to the slope (-radius, height). Radius 3 and height 4 give (0.8, 0.6), tilted
  // upwards as the side is.
  glm::vec2 n = glm::normalize(glm::vec2(height, radius));
  Builder b;
  // The tip is a full row at radius 0, so each column keeps its own normal there instead of
  // sharing one.
  revolve(b, {{radius, -height * 0.5f, n, 0}, {0, height * 0.5f, n, 1}}, segments);
  disc(b, -height * 0.5f, radius, false, segments);
  return b.finish("Cone");
}

std::shared_ptr<Mesh> plane(float size, int subdivisions) {
  size = positive(size, 10.0f);
  int n = std::clamp(subdivisions, 1, 256);
  Builder b;
  // A grid of (n + 1)^2 vertices, 121 for n = 10, with u along x and v along z.
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      float u = static_cast<float>(j) / n, v = static_cast<float>(i) / n;
      b.vertex({(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
    }
  uint32_t cols = static_cast<uint32_t>(n) + 1;
  for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j) {
      uint32_t a = i * cols + j;
      b.quad(a, a + 1, a + cols + 1, a + cols);
    }
  return b.finish("Plane");
}

std::shared_ptr<Mesh> quad(float size) {
  float h = positive(size, 1.0f) * 0.5f;
  Builder b;
  // The half-edges span a rectangle facing +z, against the given normal, so tri() turns both
  // triangles over while u still runs along +x.
  face(b, {0, 0, 0}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
  return b.finish("Quad");
}

std::shared_ptr<Mesh> torus(float ringRadius, float tubeRadius, int segments, int sides) {
  ringRadius = positive(ringRadius, 0.5f);
  // A tube thicker than the ring would cross the y axis, so it is cut back: ring 0.5 with tube 0.7
  // uses 0.5.
  tubeRadius = std::min(positive(tubeRadius, 0.2f), ringRadius);
  segments = clampSegments(segments);
  sides = clampSegments(sides);
  Builder b;
  // Both directions repeat their first vertices at the end, for the uv seams: 32 segments and 16
  // sides give 33 x 17 = 561 vertices.
  for (int i = 0; i <= segments; ++i) {
    float u = kTau * static_cast<float>(i) / segments;
    glm::vec3 centre(ringRadius * std::cos(u), 0, ringRadius * std::sin(u));
    for (int j = 0; j <= sides; ++j) {
      float v = kTau * static_cast<float>(j) / sides;
      // v turns around the tube: 0 points away from the y axis, a quarter turn points up.
      glm::vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
      b.vertex(centre + tubeRadius * n, n, {static_cast<float>(i) / segments, static_cast<float>(j) / sides});
    }
  }
  uint32_t cols = static_cast<uint32_t>(sides) + 1;
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
      uint32_t a = i * cols + j;
      b.quad(a, a + cols, a + cols + 1, a + 1);
    }
  return b.finish("Torus");
}

std::shared_ptr<Mesh> lathe(const std::vector<glm::vec2>& profileIn, int segments, bool capEnds) {
  segments = clampSegments(segments);
  std::vector<glm::vec2> pts;
  for (glm::vec2 p : profileIn)
    if (std::isfinite(p.x) && std::isfinite(p.y) && (pts.empty() || glm::distance(pts.back(), p) > 1e-6f))
      pts.push_back({std::fabs(p.x), p.y});
  Builder b;
  if (pts.size() < 2) return b.finish("Lathe");
  // Each point's normal averages the outward normals of the segments either side of it.
  std::vector<glm::vec2> segNormal;
  std::vector<float> along{0.0f};
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    glm::vec2 t = pts[i + 1] - pts[i];
    // The tangent turned right, which is outward when the profile runs bottom to top: (0, 1) gives
    // (1, 0). A profile running downwards gets inward normals.
    segNormal.push_back(glm::normalize(glm::vec2(t.y, -t.x)));
    along.push_back(along.back() + glm::length(t));
  }
  std::vector<ProfilePoint> profile;
  for (size_t i = 0; i < pts.size(); ++i) {
    glm::vec2 n = i == 0 ? segNormal.front() : (i + 1 == pts.size() ? segNormal.back() : segNormal[i - 1] + segNormal[i]);
    // Where the profile doubles straight back, the two normals cancel and have no direction to
    // normalise; the next segment's normal is used instead.
    if (glm::length(n) < 1e-6f) n = segNormal[std::min(i, segNormal.size() - 1)];
    // v is the share of the profile's length travelled so far, so unevenly spaced points do not
    // stretch the texture.
    profile.push_back({pts[i].x, pts[i].y, glm::normalize(n), along[i] / along.back()});
  }
  revolve(b, profile, segments);
  // The higher end's cap faces up and the lower one down. With ends at equal height, > here and >=
  // below make the first face down and the last up.
  if (capEnds && pts.front().x > 1e-6f) disc(b, pts.front().y, pts.front().x, pts.front().y > pts.back().y, segments);
  if (capEnds && pts.back().x > 1e-6f) disc(b, pts.back().y, pts.back().x, pts.back().y >= pts.front().y, segments);
  return b.finish("Lathe");
}

std::shared_ptr<Mesh> extrude(const std::vector<glm::vec2>& outlineIn, float depth) {
  depth = positive(depth, 1.0f);
  std::vector<glm::vec2> pts;
  for (glm::vec2 p : outlineIn)
    if (std::isfinite(p.x) && std::isfinite(p.y) && (pts.empty() || glm::distance(pts.back(), p) > 1e-6f))
      pts.push_back(p);
  // An outline may repeat its first point to close itself; the copy goes, since later loops wrap
  // round by modulo.
  if (pts.size() > 1 && glm::distance(pts.front(), pts.back()) <= 1e-6f) pts.pop_back();
  Builder b;
  float area = pts.size() >= 3 ? signedArea(pts) : 0.0f;
  if (std::fabs(area) < 1e-9f) return b.finish("Extrusion");
  // Counter-clockwise order is needed twice: triangulate() finds ears by it, and the side normals
  // point outwards only with it.
  if (area < 0) std::reverse(pts.begin(), pts.end());
  glm::vec2 lo = pts[0], hi = pts[0];
  for (glm::vec2 p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The floor keeps the uv division finite for a very narrow outline.
  glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
  float z = depth * 0.5f;
  std::vector<uint32_t> tris = triangulate(pts);
  // Both caps use the same triangle list; tri() turns the one at -z over because its normals point
  // the other way.
  for (float side : {-1.0f, 1.0f}) {
    uint32_t first = b.size();
    for (glm::vec2 p : pts) b.vertex({p.x, p.y, side * z}, {0, 0, side}, (p - lo) / span);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) b.tri(first + tris[t], first + tris[t + 1], first + tris[t + 2]);
  }
  float perimeter = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) perimeter += glm::distance(pts[i], pts[(i + 1) % pts.size()]);
  float run = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) {
    glm::vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
    glm::vec2 e = q - p;
    // The edge turned right: the bottom edge (1, 0) gives (0, -1), away from the shape.
    glm::vec3 n = glm::normalize(glm::vec3(e.y, -e.x, 0));
    // u measures the way round the outline; on a unit square the second edge runs from 0.25 to
    // 0.5.
    float u0 = run / perimeter, u1 = (run + glm::length(e)) / perimeter;
    run += glm::length(e);
    // Four new vertices per edge keep corners sharp and let the last edge end at u = 1 while the
    // first starts at 0.
    uint32_t a = b.vertex({p.x, p.y, -z}, n, {u0, 0}), c = b.vertex({q.x, q.y, -z}, n, {u1, 0});
    uint32_t d = b.vertex({q.x, q.y, z}, n, {u1, 1}), f = b.vertex({p.x, p.y, z}, n, {u0, 1});
    b.quad(a, c, d, f);
  }
  return b.finish("Extrusion");
}

}  // namespace qv::primitives
