// Axis-aligned boxes.
#include "engine/core/bounds.h"

#include <cmath>

namespace qv {

// Keeps boxes as centre and half size: growing goes through the min and max corners and back,
// while the tests compare centre distance with half size on every axis, so touching counts as
// inside.
Bounds Bounds::around(std::span<const glm::vec3> points) {
  if (points.empty()) return {};
  glm::vec3 lo = points[0], hi = points[0];
  for (const glm::vec3& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return fromMinMax(lo, hi);
}

bool Bounds::contains(glm::vec3 p, float slack) const {
  glm::vec3 d = glm::abs(p - center);
  return d.x <= extents.x + slack && d.y <= extents.y + slack && d.z <= extents.z + slack;
}

// A default box is a point at the origin, which stays covered: adding (4,0,0) gives centre 2 and
// extent 2 on x.
void Bounds::encapsulate(glm::vec3 p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::encapsulate(const Bounds& b) { *this = fromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }

Bounds Bounds::transformed(const glm::mat4& m) const {
  // The centre moves with the matrix; the extents grow by the absolute values of its linear part.
  glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
  glm::mat3 a(m);
  glm::vec3 e(0.0f);
  // Absolute values stop terms cancelling: a quarter turn about z takes extents (2,1,0) to
  // (1,2,0).
  for (int col = 0; col < 3; ++col) e += glm::abs(a[col]) * extents[col];
  return {c, e};
}

bool Bounds::intersects(const Bounds& b) const {
  glm::vec3 d = glm::abs(center - b.center);
  glm::vec3 r = extents + b.extents;
  return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

}  // namespace qv
