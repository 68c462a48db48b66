// An axis-aligned box: mesh and renderer bounds for culling and picking, what a collider covers.
#pragma once
#include <span>

#include <glm/glm.hpp>

namespace qv {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size

  static Bounds fromMinMax(glm::vec3 min, glm::vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  // The box around the points; empty input gives a zero box at the origin.
  static Bounds around(std::span<const glm::vec3> points);

  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
  bool contains(glm::vec3 p, float slack = 0.0f) const;
  void encapsulate(glm::vec3 p);
  void encapsulate(const Bounds& b);
  // The box around this box after the transform (its eight corners).
  Bounds transformed(const glm::mat4& m) const;
  bool intersects(const Bounds& b) const;
};

}  // namespace qv
