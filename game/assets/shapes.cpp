// Generated shapes: sphere grids, strands, ruffled lathes and outline shells.
#include "game/assets/shapes.h"

#include <algorithm>
#include <cmath>

namespace game::shapes {

namespace {
// Generates the curved meshes the models are put together from, by walking a grid of points and
// joining neighbours into quads. A surface is a function from a unit direction to a point, which
// sphereGrid samples by longitude and latitude; strands sweep an oval section along a smoothed
// path, and ruffled lathes turn a profile round the y axis. The builders note the vertex count
// before they add, so several shapes can share one MeshBuilder. Winding and normals have to agree
// on which side is out.
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;

// Finds the slope by sampling the surface half a degree to each side, so it works for whatever
// function is passed, with no formula for its normal.
glm::vec3 surfaceNormal(const Surface& s, float lon, float lat, glm::vec3 p) {
  const float d = 0.5f;
  glm::vec3 du = s(direction(lon + d, lat)) - s(direction(lon - d, lat));
  // Stopping short of the poles keeps the samples from running over the top and down the far side,
  // which would spoil the slope.
  glm::vec3 dv = s(direction(lon, std::min(lat + d, 89.9f))) - s(direction(lon, std::max(lat - d, -89.9f)));
  // Longitude grows towards +x and latitude upward, so du x dv points outward.
  glm::vec3 n = glm::cross(du, dv);
  // Where the surface is pinched to a point there is no usable slope, and the direction from the
  // origin stands in. The tiny y offset keeps a point at the origin itself from being normalised
  // as zero.
  return glm::length(n) < 1e-12f ? glm::normalize(p + glm::vec3(0, 1e-6f, 0)) : glm::normalize(n);
}

}  // namespace

// Angles are in degrees: (0, 0) is +z, longitude 90 is +x and latitude 90 is +y.
glm::vec3 direction(float lon, float lat) {
  float cl = std::cos(lat * kDeg);
  return {std::sin(lon * kDeg) * cl, std::sin(lat * kDeg), std::cos(lon * kDeg) * cl};
}

void sphereGrid(MeshBuilder& b, int sub, const Surface& surface, int segments, int rings, const Keep& keep,
                qv::Color colour, bool inward) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  uint32_t first = static_cast<uint32_t>(b.vertexCount());
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / rings;
    float lat = -90.0f + 180.0f * v;
    // Held just off the poles so that the vertices of the end rows still have distinct directions
    // and a slope to take normals from.
    float latClamped = std::clamp(lat, -89.95f, 89.95f);
    // One column more than there are segments: the first and last lie on the same seam but need u
    // 0 and u 1. A grid of 16 by 12 therefore has 17 * 13 = 221 vertices.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      float lon = (u - 0.5f) * 360.0f;
      glm::vec3 p = surface(direction(lon, latClamped));
      glm::vec3 n = surfaceNormal(surface, lon, latClamped, p);
      b.vertex(p, inward ? -n : n, {u, v}, colour);
    }
  }
  auto at = [&](int r, int s) { return first + static_cast<uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      float lon = ((s + 0.5f) / segments - 0.5f) * 360.0f, lat = -90.0f + 180.0f * (r + 0.5f) / rings;
      // Asked once per cell, at its middle, and an empty keep leaves every cell in. The vertices
      // of dropped cells remain, so the index arithmetic holds.
      if (keep && !keep(lon, lat)) continue;
      // Longitude grows towards +x and latitude upward: (r,s) -> (r,s+1) -> (r+1,s+1) faces outward.
      if (inward) b.quad(sub, at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
      else b.quad(sub, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    }
}

std::shared_ptr<qv::Mesh> ellipsoid(glm::vec3 radii, int segments, int rings) {
  MeshBuilder b;
  sphereGrid(b, 0, [=](glm::vec3 d) { return d * radii; }, segments, rings);
  return b.build("Ellipsoid");
}

// A Catmull-Rom curve that passes through each control point. Four points at 5 per segment give 3
// * 5 + 1 = 16 points; fewer than two points come back unchanged.
std::vector<glm::vec3> smoothPath(const std::vector<glm::vec3>& c, int perSegment) {
  if (c.size() < 2) return c;
  perSegment = std::max(perSegment, 1);
  std::vector<glm::vec3> out;
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    // The curve needs a neighbour beyond each end, so one is made by mirroring the second point
    // through the end point.
    glm::vec3 p0 = i == 0 ? c[0] * 2.0f - c[1] : c[i - 1], p1 = c[i], p2 = c[i + 1];
    glm::vec3 p3 = i + 2 < c.size() ? c[i + 2] : c[i + 1] * 2.0f - c[i];
    for (int k = 0; k < perSegment; ++k) {
      float t = static_cast<float>(k) / perSegment, t2 = t * t, t3 = t2 * t;
      out.push_back(0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                            (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
    }
  }
  // Each segment stops short of its own end, which the next one supplies; the very last point has
  // to be added here.
  out.push_back(c.back());
  return out;
}

namespace {

// Thickness along the strand, with t from root to tip: it swells from rootScale to 1 at widest,
// then shrinks to endScale. With widest 0.4, tipPower 2 and endScale 0, t 0.7 is halfway down the
// taper and gives 0.25. A widest of 0 skips the first branch and so its division.
float sectionScale(const Strand& s, float t) {
  if (t < s.widest) return s.rootScale + (1.0f - s.rootScale) * std::sin(t / s.widest * kPi * 0.5f);
  float k = (t - s.widest) / std::max(1.0f - s.widest, 1e-3f);
  return s.endScale + (1.0f - s.endScale) * std::pow(std::max(1.0f - k, 0.0f), s.tipPower);
}

}  // namespace

void strand(MeshBuilder& b, int sub, const Strand& s, qv::Color colour) {
  // Shares the samples among the segments, with at least 2 each: 24 samples over 5 points make 6
  // per segment.
  int perSegment = std::max(2, s.samples / std::max<int>(1, static_cast<int>(s.path.size()) - 1));
  std::vector<glm::vec3> path = smoothPath(s.path, perSegment);
  if (path.size() < 2) return;
  int sides = std::max(s.sides, 3);
  uint32_t first = static_cast<uint32_t>(b.vertexCount());
  size_t n = path.size();
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    glm::vec3 tangent = glm::normalize(path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0]);
    glm::vec3 out = path[i] - s.centre;
    // Takes the direction away from the centre and removes its part along the path. Width then
    // lies across the strand and thickness points outward, so a flat strand lies against the head
    // or body around that centre.
    out = glm::normalize(out - tangent * glm::dot(out, tangent) + glm::vec3(0, 1e-5f, 0));
    glm::vec3 across = glm::normalize(glm::cross(tangent, out));
    float k = sectionScale(s, t);
    float hw = s.width * 0.5f * k, ht = s.thickness * 0.5f * k;
    for (int j = 0; j <= sides; ++j) {
      float a = 2.0f * kPi * static_cast<float>(j) / sides;
      glm::vec3 p = path[i] + across * (std::cos(a) * hw) + out * (std::sin(a) * ht);
      // Dividing by width and thickness, where the position multiplies, gives the true normal
      // direction of an oval; it isn't of unit length at this point.
      glm::vec3 nrm = across * (std::cos(a) / std::max(s.width, 1e-4f)) + out * (std::sin(a) / std::max(s.thickness, 1e-4f));
      b.vertex(p, nrm, {static_cast<float>(j) / sides, 1.0f - t}, colour);
    }
  }
  auto at = [&](size_t i, int j) { return first + static_cast<uint32_t>(i * (sides + 1) + j); };
  // Joins the rings into a tube without end caps, so an end looks closed only where its scale is
  // close to zero.
  for (size_t i = 0; i + 1 < n; ++i)
    for (int j = 0; j < sides; ++j) b.quad(sub, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
}

std::shared_ptr<qv::Mesh> ruffledLathe(const std::vector<glm::vec2>& profile, int segments, int folds, float depth,
                                       bool doubleSided, float zScale) {
  MeshBuilder b;
  if (profile.size() < 2) return b.build("Ruffle");
  segments = std::max(segments, 8);
  float top = profile.front().y, bottom = profile.back().y;
  auto point = [&](size_t i, int s, float inset) {
    float a = 2.0f * kPi * static_cast<float>(s) / segments;
    float along = (top - profile[i].y) / std::max(top - bottom, 1e-4f);
    // The folds grow from nothing at the top of the profile to full depth at the bottom: a depth
    // of 0.1 moves the hem's radius by up to 10% either way. Folds is a whole number, so the wave
    // meets itself at the seam.
    float r = profile[i].x * (1.0f + depth * along * std::sin(a * folds)) - inset;
    return glm::vec3(std::sin(a) * r, profile[i].y, std::cos(a) * r * zScale);
  };
  for (int side = 0; side < (doubleSided ? 2 : 1); ++side) {
    // The lining sits 0.003 inside the outer layer so that the two don't flicker through each
    // other. Its normals and winding are reversed, and it is tinted a little darker.
    float inset = side == 0 ? 0.0f : 0.003f;
    uint32_t first = static_cast<uint32_t>(b.vertexCount());
    for (size_t i = 0; i < profile.size(); ++i)
      for (int s = 0; s <= segments; ++s) {
        glm::vec3 p = point(i, s, inset);
        glm::vec3 radial = glm::normalize(glm::vec3(p.x, 0.0f, p.z) + glm::vec3(1e-5f, 0, 0));
        float v = 1.0f - (top - profile[i].y) / std::max(top - bottom, 1e-4f);
        b.vertex(p, side == 0 ? radial : -radial, {static_cast<float>(s) / segments, v},
                 side == 0 ? qv::colors::white : qv::Color(0.8f, 0.8f, 0.8f, 1));
      }
    auto at = [&](size_t i, int s) { return first + static_cast<uint32_t>(i * (segments + 1) + s); };
    for (size_t i = 0; i + 1 < profile.size(); ++i)
      for (int s = 0; s < segments; ++s) {
        if (side == 0) b.quad(0, at(i, s), at(i + 1, s), at(i + 1, s + 1), at(i, s + 1));
        else b.quad(0, at(i, s), at(i, s + 1), at(i + 1, s + 1), at(i + 1, s));
      }
  }
  auto mesh = b.build("Ruffle", false);
  return mesh;
}

std::shared_ptr<qv::Mesh> outlineShell(const qv::Mesh& mesh, float thickness) {
  auto shell = mesh.copy();
  shell->setName(mesh.name() + " outline");
  std::vector<glm::vec3> normals = mesh.normals();
  // Vertices doubled at seams and hard edges have to move the same way, or the shell would split
  // open there when it is pushed out.
  weldNormals(normals, mesh.positions());
  std::vector<glm::vec3> p = mesh.positions();
  for (size_t i = 0; i < p.size() && i < normals.size(); ++i) p[i] += normals[i] * thickness;
  std::vector<glm::vec2> uvs = mesh.uvs();
  std::vector<qv::Color> colours = mesh.colors();
  shell->setPositions(std::move(p));
  shell->setNormals(std::move(normals));
  shell->setUvs(std::move(uvs));
  shell->setColors(std::move(colours));
  shell->clearBlendShapes();
  // One sub-mesh: the whole shell takes the outline material.
  shell->setSubMeshes({{0, static_cast<uint32_t>(shell->indices().size())}});
  // The points have moved outward, so the bounds copied from the source mesh no longer fit.
  shell->recalculateBounds();
  return shell;
}

}  // namespace game::shapes
