// A named clip: keyframed curves bound to properties of an object and its children, and timed events.
//
// A binding names a child by its path from the animated object ("" is the object itself, "Body/Head" walks
// names) and a property: "localPosition.x|y|z", "localEulerAngles.x|y|z" (degrees), "localScale.x|y|z",
// "active" (the object is active while the value is above 0.5), or any other name, which is handed to the
// components on that object that implement Animatable ("material._Color.a", "blendShape.mouth_a").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/animation/wrap_mode.h"
#include "engine/core/message.h"

namespace qv {

// A message sent to the behaviours of the animated object when playback passes `time` (once per loop).
struct AnimationEvent {
  float time = 0.0f;
  std::string message;
  MessageArg arg;  // none, int, float or text in practice
  Receiver receiver = Receiver::Optional;
};

struct CurveBinding {
  std::string path;
  std::string property;
  Curve curve;
};

class AnimationClip {
 public:
  // A length of 0 means "up to the last key or event".
  explicit AnimationClip(std::string name, float length = 0.0f, WrapMode wrap = WrapMode::Default);

  const std::string& name() const { return name_; }
  float length() const;
  AnimationClip& setLength(float seconds);
  // Default plays once in a clip player (unless the player says otherwise) and clamps in a state machine.
  WrapMode wrapMode() const { return wrap_; }
  AnimationClip& setWrapMode(WrapMode mode);
  bool isLooping() const { return wrapRepeats(wrap_); }
  AnimationClip& setLooping(bool loop) { return setWrapMode(loop ? WrapMode::Loop : WrapMode::Once); }

  // Binds a curve; a second curve for the same path and property replaces the first.
  AnimationClip& setCurve(std::string path, std::string property, Curve curve);
  bool removeCurve(std::string_view path, std::string_view property);
  const Curve* curve(std::string_view path, std::string_view property) const;
  const std::vector<CurveBinding>& curves() const { return curves_; }

  // Events are kept in time order (equal times in the order added). A non-finite or negative time is refused.
  bool addEvent(AnimationEvent event);
  AnimationClip& addEvent(float time, std::string message, MessageArg arg = {}, Receiver receiver = Receiver::Optional);
  const std::vector<AnimationEvent>& events() const { return events_; }

  // The events passed while playing from clip time `from` to `to` (seconds since the clip's start, not wrapped:
  // 2.5 on a 1 s looping clip is half-way through its third pass). `from` itself counts only when
  // `includeFrom` (the first step after the clip was entered). A repeating clip fires each event once per pass,
  // at most `maxPasses` passes per call; a clip that does not repeat fires events up to its length only.
  void eventsBetween(double from, double to, bool includeFrom, WrapMode mode, std::vector<const AnimationEvent*>& out,
                     int maxPasses = 64) const;

  // Grows with every change, so that players can tell when their cached bindings are stale.
  uint64_t revision() const { return revision_; }

 private:
  void changed();

  std::string name_;
  float length_ = 0.0f;
  float keyedLength_ = 0.0f;  // the last key or event time
  WrapMode wrap_;
  std::vector<CurveBinding> curves_;
  std::vector<AnimationEvent> events_;
  uint64_t revision_ = 0;
};

}  // namespace qv
