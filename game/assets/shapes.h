// Generated shapes for the models: deformable spheres, swept strands (hair locks, tails, ribbons), ruffled
// lathes (skirts, frills), outline shells, smooth paths.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/mesh.h"
#include "game/assets/mesh_builder.h"

namespace game::shapes {

// A point on a surface for a direction from its centre (a unit vector).
using Surface = std::function<glm::vec3(glm::vec3 direction)>;
// Whether the patch of the sphere at (longitude, latitude) in degrees is kept; longitude 0 faces +z and grows
// towards +x, latitude 90 is the top.
using Keep = std::function<bool(float longitude, float latitude)>;

glm::vec3 direction(float longitudeDeg, float latitudeDeg);

// A sphere-like grid over `surface`, u = 0.5 at the front (+z), the seam at the back, v = 0 at the bottom.
// With `inward` the grid faces its centre (the inside of a shell).
void sphereGrid(MeshBuilder& b, int subMesh, const Surface& surface, int segments, int rings,
                const Keep& keep = nullptr, qv::Color colour = qv::colors::white, bool inward = false);
std::shared_ptr<qv::Mesh> ellipsoid(glm::vec3 radii, int segments = 20, int rings = 14);

// A smooth path through control points (Catmull-Rom), `perSegment` samples between two of them.
std::vector<glm::vec3> smoothPath(const std::vector<glm::vec3>& controls, int perSegment);

// A lock of hair or any tapering ribbon: an elliptic section swept along a path, `width` across and
// `thickness` along the outward direction (away from `centre`), tapering to a point at the end.
struct Strand {
  std::vector<glm::vec3> path;  // control points, root first
  glm::vec3 centre{0.0f};       // what "outward" points away from
  float width = 0.05f;
  float thickness = 0.015f;
  float rootScale = 0.8f;       // section at the root, relative to the widest point
  float widest = 0.25f;         // where along the strand the section is widest (0..1)
  float tipPower = 0.9f;        // how the taper bends: below 1 keeps the strand full longer
  float endScale = 0.0f;        // section at the end: 0 is a point, 1 a blunt cut
  int sides = 8;
  int samples = 14;
};
void strand(MeshBuilder& b, int subMesh, const Strand& s, qv::Color colour = qv::colors::white);

// A lathe about y whose radius waves `folds` times around (depth a fraction of the radius, growing towards
// the bottom), with an inner surface when `doubleSided`. Profile points (radius, y) from top to bottom.
std::shared_ptr<qv::Mesh> ruffledLathe(const std::vector<glm::vec2>& profile, int segments, int folds, float depth,
                                       bool doubleSided, float zScale = 1.0f);

// A shell of the mesh pushed out along its (welded) normals: drawn with front faces culled it is the dark
// rim of a toon outline.
std::shared_ptr<qv::Mesh> outlineShell(const qv::Mesh& mesh, float thickness);

}  // namespace game::shapes
