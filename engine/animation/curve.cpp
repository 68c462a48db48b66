// Curve evaluation (cubic Hermite between keys) and key editing.
#include "engine/animation/curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

namespace {

// Builds, edits and samples a curve held as keys sorted by time, no two within kSameTime of each
// other. Keys enter through addKey, which keeps that order, and both the lookups and the slope
// divisions rely on it. Sampling maps the time into the key range, finds the segment around it and
// blends its two keys.
constexpr float kSameTime = 1e-6f;

bool sameTime(float a, float b) { return std::abs(a - b) <= kSameTime; }

}  // namespace

Curve::Curve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) addKey(k);
}

Curve Curve::constant(float t0, float t1, float value) {
  Curve c;
  c.addKey(t0, value);
  c.addKey(t1, value);
  return c;
}

Curve Curve::linear(float t0, float v0, float t1, float v1) { return linear({{t0, v0}, {t1, v1}}); }

Curve Curve::linear(std::initializer_list<std::pair<float, float>> points) {
  Curve c;
  for (const auto& [t, v] : points) c.addKey(t, v);
  c.setLinearTangents();
  return c;
}

// addKey(time, value) leaves both tangents at 0, which makes the ease: going from 0 to 10, a
// quarter of the time gives 1.5625 and half gives 5.
Curve Curve::easeInOut(float t0, float v0, float t1, float v1) {
  Curve c;
  c.addKey(t0, v0);
  c.addKey(t1, v1);
  return c;
}

Curve Curve::stepped(std::initializer_list<std::pair<float, float>> points) {
  Curve c;
  for (const auto& [t, v] : points) c.addKey(t, v);
  c.setStepped();
  return c;
}

int Curve::addKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) return -1;
  // Finds the first key not earlier than key.time - kSameTime; if that one does not collide, no
  // later one can.
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t - kSameTime; });
  if (it != keys_.end() && sameTime(it->time, key.time)) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

int Curve::moveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
  // Collisions are checked before the erase, so a refused move leaves the curve as it was.
  for (int i = 0; i < length(); ++i)
    if (i != index && sameTime(keys_[i].time, key.time)) return -1;
  keys_.erase(keys_.begin() + index);
  return addKey(key);
}

bool Curve::removeKey(int index) {
  if (index < 0 || index >= length()) return false;
  keys_.erase(keys_.begin() + index);
  return true;
}

Curve& Curve::setLinearTangents() {
  for (size_t i = 0; i + 1 < keys_.size(); ++i) {
    float slope = (keys_[i + 1].value - keys_[i].value) / (keys_[i + 1].time - keys_[i].time);
    keys_[i].outTangent = slope;
    keys_[i + 1].inTangent = slope;
  }
  // The ends continue their segment's slope (only seen by looping neighbours and tangent edits).
  if (keys_.size() >= 2) {
    keys_.front().inTangent = keys_.front().outTangent;
    keys_.back().outTangent = keys_.back().inTangent;
  }
  return *this;
}

Curve& Curve::setSmoothTangents() {
  size_t n = keys_.size();
  // At an end the key itself stands in for the missing neighbour. Values 0, 1, 4 at times 0, 1, 2
  // give slopes 1, 2, 3. A lone key is skipped, as it would divide 0 by 0.
  for (size_t i = 0; i < n && n >= 2; ++i) {
    const Keyframe& a = keys_[i == 0 ? 0 : i - 1];
    const Keyframe& b = keys_[i + 1 == n ? n - 1 : i + 1];
    float slope = (b.value - a.value) / (b.time - a.time);
    keys_[i].inTangent = keys_[i].outTangent = slope;
  }
  return *this;
}

Curve& Curve::setStepped() {
  for (Keyframe& k : keys_) k.inTangent = k.outTangent = std::numeric_limits<float>::infinity();
  return *this;
}

float Curve::evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
  float t = wrapped(time);
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The first key later than t; the end checks above ensure that a key precedes it. A t exactly on
  // a key falls in the segment that key starts, so a stepped curve changes right at the key.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  return segment(static_cast<size_t>(it - keys_.begin()) - 1, t);
}

float Curve::wrapped(float time) const {
  float first = keys_.front().time, last = keys_.back().time;
  if (time >= first && time <= last) return time;
  WrapMode mode = time < first ? preWrap_ : postWrap_;
  if (!wrapRepeats(mode)) return time;  // clamped by the caller
  // With keys from 1 to 2, time 2.25 lies 1.25 past the first key: Loop gives 1.25, PingPong 1.75.
  return first + wrapTime(time - first, last - first, mode);
}

float Curve::segment(size_t i, float time) const {
  const Keyframe& a = keys_[i];
  const Keyframe& b = keys_[i + 1];
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float dt = b.time - a.time;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // The Hermite basis with h00 = 1 - h01 folded in, so that a flat segment gives its value exactly.
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes over time while s runs from 0 to 1, hence the factor dt.
  return a.value + h01 * (b.value - a.value) + dt * (h10 * a.outTangent + h11 * b.inTangent);
}

}  // namespace qv
