// Generated meshes: the basic primitives and two helpers for procedural models (a lathe that turns a
// profile about the y axis, and an extrusion of a flat outline). Sizes follow the usual editor primitives:
// a unit cube, a sphere of diameter 1, a capsule and a cylinder 2 high, a 10 x 10 plane facing +y and a
// unit quad facing -z (towards a camera that looks along +z). Every mesh has normals and uvs; counts
// outside their range are clamped (segments 3..256), sizes must be positive (their magnitude is used).
#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace qv::primitives {

std::shared_ptr<Mesh> cube(float size = 1.0f);
std::shared_ptr<Mesh> box(glm::vec3 size);
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Total height includes the two half-spheres; a height below 2 x radius gives a sphere.
std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Base centred at y = -height/2, tip at +height/2.
std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
std::shared_ptr<Mesh> plane(float size = 10.0f, int subdivisions = 10);
std::shared_ptr<Mesh> quad(float size = 1.0f);
// A ring about the y axis.
std::shared_ptr<Mesh> torus(float ringRadius = 0.5f, float tubeRadius = 0.2f, int segments = 32, int sides = 16);

// Turns a profile of (radius, y) points, bottom to top, about the y axis. Ends with a radius above zero
// are closed by flat caps when `capEnds` is set. Fewer than two points give an empty mesh.
std::shared_ptr<Mesh> lathe(const std::vector<glm::vec2>& profile, int segments = 24, bool capEnds = true);
// A prism from a simple outline in the xy plane (either winding), `depth` deep along z, centred on z = 0.
// Fewer than three points, or an outline with no area, give an empty mesh.
std::shared_ptr<Mesh> extrude(const std::vector<glm::vec2>& outline, float depth);

}  // namespace qv::primitives
