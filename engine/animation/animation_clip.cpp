// Clip curves, length and the events passed by a span of playback.
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace qv {

// Keeps a clip's curves, events, length and revision number, and finds the events that a span of
// playback passes. Each successful edit ends in changed(), which raises the revision and works out
// again the last keyed time that length() falls back on. Events stay sorted by time, and both
// changed() and eventsBetween() rely on that order.
AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap) : name_(std::move(name)), wrap_(wrap) {
  setLength(length);
}

// An explicit length wins even when it is shorter than the keys: with length 1 and an event at 2 s
// the clip is 1 s long and that event does not fire.
float AnimationClip::length() const { return length_ > 0.0f ? length_ : keyedLength_; }

AnimationClip& AnimationClip::setLength(float seconds) {
  length_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
  changed();
  return *this;
}

AnimationClip& AnimationClip::setWrapMode(WrapMode mode) {
  wrap_ = mode;
  changed();
  return *this;
}

AnimationClip& AnimationClip::setCurve(std::string path, std::string property, Curve curve) {
  for (CurveBinding& b : curves_)
    if (b.path == path && b.property == property) {
      b.curve = std::move(curve);
      changed();
      return *this;
    }
  curves_.push_back(CurveBinding{std::move(path), std::move(property), std::move(curve)});
  changed();
  return *this;
}

bool AnimationClip::removeCurve(std::string_view path, std::string_view property) {
  auto it = std::find_if(curves_.begin(), curves_.end(),
                         [&](const CurveBinding& b) { return b.path == path && b.property == property; });
  if (it == curves_.end()) return false;
  curves_.erase(it);
  changed();
  return true;
}

const Curve* AnimationClip::curve(std::string_view path, std::string_view property) const {
  for (const CurveBinding& b : curves_)
    if (b.path == path && b.property == property) return &b.curve;
  return nullptr;
}

bool AnimationClip::addEvent(AnimationEvent event) {
  // Checked before the search below, because a NaN time would break the ordering it relies on.
  if (!std::isfinite(event.time) || event.time < 0.0f) return false;
  auto it = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(it, std::move(event));
  changed();
  return true;
}

AnimationClip& AnimationClip::addEvent(float time, std::string message, MessageArg arg, Receiver receiver) {
  addEvent(AnimationEvent{time, std::move(message), std::move(arg), receiver});
  return *this;
}

void AnimationClip::changed() {
  ++revision_;
  keyedLength_ = 0.0f;
  for (const CurveBinding& b : curves_) keyedLength_ = std::max(keyedLength_, b.curve.lastTime());
  if (!events_.empty()) keyedLength_ = std::max(keyedLength_, events_.back().time);
}

void AnimationClip::eventsBetween(double from, double to, bool includeFrom, WrapMode mode,
                                  std::vector<const AnimationEvent*>& out, int maxPasses) const {
  if (events_.empty() || !std::isfinite(from) || !std::isfinite(to)) return;
  if (!(to >= from) || (to == from && !includeFrom)) return;
  // The start is normally left out so that back-to-back spans share no event: steps from 0 to 0.5
  // and from 0.5 to 1 send an event at 0.5 once.
  auto inside = [&](double p) { return (includeFrom ? p >= from : p > from) && p <= to; };
  double len = length();
  if (len <= 1e-6) {  // nothing to pass through: a zero-length clip fires its events when it is entered
    if (includeFrom)
      for (const AnimationEvent& e : events_) out.push_back(&e);
    return;
  }
  if (!wrapRepeats(mode)) {
    for (const AnimationEvent& e : events_)
      if (e.time <= len && inside(e.time)) out.push_back(&e);
    return;
  }
  bool pingPong = mode == WrapMode::PingPong;
  double last = std::floor(to / len);
  // After a long jump only the latest passes count: from 0 to 100 on a 1 s clip with 64 passes,
  // last is 100 and first is 37, so passes 37 to 100 are scanned.
  double first = std::max(std::floor(from / len), last - (maxPasses - 1));
  int passes = static_cast<int>(std::min(last - first + 1.0, static_cast<double>(maxPasses)));
  for (int k = 0; k < passes; ++k) {
    double pass = first + k;
    // Odd passes of a ping-pong run from end to start, so their events are walked in reverse to
    // keep the output in playing order.
    bool backwards = pingPong && std::fmod(std::abs(pass), 2.0) == 1.0;
    size_t n = events_.size();
    for (size_t i = 0; i < n; ++i) {
      const AnimationEvent& e = events_[backwards ? n - 1 - i : i];
      if (e.time > len) continue;
      double local = backwards ? len - e.time : e.time;
      // A ping-pong turn is one instant: the event there belongs to the pass that ends on it.
      if (pingPong && pass > 0 && local == 0.0) continue;
      if (inside(pass * len + local)) out.push_back(&e);
    }
  }
}

}  // namespace qv
