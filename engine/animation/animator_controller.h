// The definition of a state machine, shared by every Animator that uses it: parameters, layers, states, transitions.
//
// Scene builders make one in code and hand it to their Animators:
//   auto c = std::make_shared<AnimatorController>();
//   c->addBool("Next");
//   AnimatorLayer& base = c->layer(0);
//   base.addState("WAIT00", wait00);
//   base.addState("WAIT01", wait01);
//   base.addTransition("WAIT00", "WAIT01").whenTrue("Next").fade(0.25f);
//   AnimatorLayer& face = c->addLayer("Face", 0.0f);
//   face.addState("default@face", neutral);
// Names that do not resolve (a transition to a missing state, a condition on a missing parameter) are reported
// by the Animator that binds the controller, and those transitions never fire.
#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace qv {

enum class ParameterType { Float, Int, Bool, Trigger };
const char* parameterTypeName(ParameterType type);

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot test a bool or a trigger; Greater and Less compare an int or a float; Equals and NotEqual an int.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state of length 0
  float speed = 1.0f;
  std::optional<bool> loop;  // unset: the clip's own wrap mode decides
  std::string tag;

  float length() const { return clip ? clip->length() : 0.0f; }
  bool loops() const { return loop ? *loop : (clip && clip->isLooping()); }
};

// A transition from one state (or from any state) to another. All conditions must hold, and with an exit time
// the source state must also have reached it (on a looping state an exit time below 1 is met once per loop).
// Durations and offsets are normalised (fractions of the source's and the destination's length) unless
// fadeSeconds() is used.
class AnimatorTransition {
 public:
  AnimatorTransition(std::string from, std::string to, bool fromAnyState)
      : from_(std::move(from)), to_(std::move(to)), anyState_(fromAnyState) {}

  AnimatorTransition& whenTrue(std::string parameter) { return when(std::move(parameter), ConditionMode::If, 0); }
  AnimatorTransition& whenFalse(std::string parameter) { return when(std::move(parameter), ConditionMode::IfNot, 0); }
  AnimatorTransition& whenTrigger(std::string parameter) { return when(std::move(parameter), ConditionMode::If, 0); }
  AnimatorTransition& whenEquals(std::string parameter, int v) { return when(std::move(parameter), ConditionMode::Equals, float(v)); }
  AnimatorTransition& whenNotEqual(std::string parameter, int v) { return when(std::move(parameter), ConditionMode::NotEqual, float(v)); }
  AnimatorTransition& whenGreater(std::string parameter, float v) { return when(std::move(parameter), ConditionMode::Greater, v); }
  AnimatorTransition& whenLess(std::string parameter, float v) { return when(std::move(parameter), ConditionMode::Less, v); }
  AnimatorTransition& when(std::string parameter, ConditionMode mode, float threshold);

  AnimatorTransition& exitTime(float normalised);   // turns on has-exit-time
  AnimatorTransition& noExitTime();
  AnimatorTransition& fade(float normalised);       // cross-fade, a fraction of the source state's length
  AnimatorTransition& fadeSeconds(float seconds);
  AnimatorTransition& offset(float normalised);     // where the destination starts
  AnimatorTransition& canTransitionToSelf(bool on); // any-state transitions only; off by default

  const std::string& from() const { return from_; }
  const std::string& to() const { return to_; }
  bool fromAnyState() const { return anyState_; }
  const std::vector<AnimatorCondition>& conditions() const { return conditions_; }
  bool hasExitTime() const { return hasExitTime_; }
  float exitTimeValue() const { return exitTime_; }
  float duration() const { return duration_; }
  bool fixedDuration() const { return fixedDuration_; }
  float offsetValue() const { return offset_; }
  bool toSelf() const { return toSelf_; }

 private:
  std::string from_, to_;
  bool anyState_;
  std::vector<AnimatorCondition> conditions_;
  bool hasExitTime_ = false;
  float exitTime_ = 1.0f;
  float duration_ = 0.0f;
  bool fixedDuration_ = false;
  float offset_ = 0.0f;
  bool toSelf_ = false;
};

enum class LayerBlending { Override, Additive };

// One layer's state machine. References returned by the add functions stay valid as more are added.
class AnimatorLayer {
 public:
  AnimatorLayer(std::string name, float weight, LayerBlending blending)
      : name_(std::move(name)), weight_(weight), blending_(blending) {}

  // A state name used twice in one layer throws std::logic_error (a mistake in a scene builder).
  AnimatorState& addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
  AnimatorTransition& addTransition(std::string from, std::string to);
  AnimatorTransition& addAnyStateTransition(std::string to);
  // The state entered when the Animator starts; the first state added unless set. False for an unknown name.
  bool setDefaultState(std::string_view name);

  const std::string& name() const { return name_; }
  float defaultWeight() const { return weight_; }
  LayerBlending blending() const { return blending_; }
  const std::deque<AnimatorState>& states() const { return states_; }
  const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
  int stateIndex(std::string_view name) const;  // -1 when absent
  int defaultState() const { return states_.empty() ? -1 : defaultState_; }

 private:
  std::string name_;
  float weight_;
  LayerBlending blending_;
  std::deque<AnimatorState> states_;
  std::deque<AnimatorTransition> transitions_;
  int defaultState_ = 0;
};

class AnimatorController {
 public:
  // Starts with one override layer of weight 1, "Base Layer".
  AnimatorController();
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  // A parameter name used twice throws std::logic_error.
  void addBool(std::string name, bool initial = false);
  void addInt(std::string name, int initial = 0);
  void addFloat(std::string name, float initial = 0.0f);
  void addTrigger(std::string name);
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  int parameterIndex(std::string_view name) const;  // -1 when absent

  AnimatorLayer& addLayer(std::string name, float weight = 1.0f, LayerBlending blending = LayerBlending::Override);
  AnimatorLayer& layer(int index) { return layers_.at(static_cast<size_t>(index)); }
  const AnimatorLayer& layer(int index) const { return layers_.at(static_cast<size_t>(index)); }
  int layerCount() const { return static_cast<int>(layers_.size()); }
  int layerIndex(std::string_view name) const;  // -1 when absent

 private:
  void addParameter(AnimatorParameter p);

  std::vector<AnimatorParameter> parameters_;
  std::deque<AnimatorLayer> layers_;
};

}  // namespace qv
