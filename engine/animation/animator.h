// The state-machine animation component: runs an AnimatorController's layers on its object and children.
//
// Each step every layer advances its current state (and, while cross-fading, the state it fades into), takes
// at most one transition whose conditions hold, and samples its clips; a layer's pose is the current state's
// values blended toward the next state's by fade progress. Layers are then laid over the rest pose (the values
// the properties had when the Animator first ran) in order: an override layer lerps the result so far toward its
// pose by its weight, an additive layer adds its difference from the rest pose times its weight. Every property
// any clip of the controller animates is written each step, so a state that does not animate a property shows
// its rest value. Events of the clips passed are sent to the behaviours of this object after the pose is written.
//
// Normalised times are in state lengths: 0.5 is half-way through the first pass, 2.25 a quarter into the third.
// Bad names never change anything: unknown states are logged at each call, unknown parameters once per name.
#pragma once
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animated_component.h"
#include "engine/animation/animator_controller.h"

namespace qv {

class PropertyTable;

struct AnimatorStateInfo {
  bool valid = false;           // false when the layer has no such state (index out of range, not fading)
  std::string name;
  std::string tag;
  float normalizedTime = 0.0f;  // unbounded: the whole part counts the passes made
  float length = 0.0f;          // seconds of one pass at speed 1
  float speed = 1.0f;
  bool loop = false;
};

class Animator : public AnimatedComponent {
 public:
  // As a normalised time: "not given" (keep a state that is already playing, start others at 0).
  static constexpr float kKeepTime = -INFINITY;
  // As a layer: the first layer that has the named state.
  static constexpr int kAnyLayer = -1;

  explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);
  ~Animator() override;

  // A new controller restarts every layer at its default state and takes the current values as the rest pose.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Parameters. A wrong name or a name of another type is logged once and ignored; getters then give 0/false.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;  // also reads a trigger
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool hasParameter(std::string_view name) const;

  // Switches at once. Without a time, a state that is already current carries on where it is.
  void play(std::string_view state, int layer = kAnyLayer, float normalizedTime = kKeepTime);
  // Fades from what the layer shows now into the state over a fraction of the current state's length (of the
  // destination's when the layer has nothing playing); 0 switches at once. Without a time, a state that is
  // already current (or already being faded into) is left alone.
  void crossFade(std::string_view state, float normalizedDuration, int layer = kAnyLayer,
                 float normalizedTime = kKeepTime);
  void crossFadeInFixedTime(std::string_view state, float seconds, int layer = kAnyLayer,
                            float normalizedTime = kKeepTime);

  int layerCount() const;
  int layerIndex(std::string_view name) const;  // -1 when absent
  std::string layerName(int layer) const;
  float getLayerWeight(int layer) const;
  void setLayerWeight(int layer, float weight);  // clamped to 0..1

  const std::string& currentState(int layer = 0) const;  // "" when the layer has no state
  bool isInState(int layer, std::string_view name) const;
  bool isTag(int layer, std::string_view tag) const;
  float normalizedTime(int layer = 0) const;
  bool isInTransition(int layer = 0) const;
  const std::string& nextState(int layer = 0) const;  // "" when not cross-fading
  AnimatorStateInfo currentStateInfo(int layer = 0) const;
  AnimatorStateInfo nextStateInfo(int layer = 0) const;
  bool hasState(int layer, std::string_view name) const;  // kAnyLayer looks in every layer

  float speed() const { return speed_; }
  void setSpeed(float speed);

  // Finds the animated children again (after objects under this one were replaced or renamed).
  void rebind();

  void step(float dt) override;
  std::unique_ptr<Component> clone() const override;

 protected:
  Animator(const Animator& other, int copyTag);

 private:
  struct Playback {
    int state = -1;
    double time = 0.0;   // normalised
    double prev = 0.0;   // normalised time before this step's advance
    bool entered = false;  // events at the start time still due
  };
  struct Condition {
    int parameter;
    ConditionMode mode;
    float threshold;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    std::vector<Condition> conditions;
    const AnimatorTransition* def;
  };
  struct Layer {
    Playback current, next;
    bool fading = false;
    bool fromFrozen = false;  // an interrupted fade goes on from the pose shown when it was interrupted
    float fadeElapsed = 0.0f, fadeDuration = 0.0f;
    float weight = 1.0f;
    std::vector<Transition> transitions;  // any-state ones first
    std::vector<int> cover;               // the property indexes the layer's clips animate
    std::vector<float> pose, frozen;
  };
  struct Value {
    int i = 0;
    float f = 0.0f;
    bool b = false;
  };

  void ensureRuntime() const;
  void resolveTransitions(int layer) const;
  void ensureBound();
  void learnRest();
  const AnimatorState& stateOf(int layer, int state) const;
  bool findState(std::string_view name, int layer, int& outLayer, int& outState) const;
  int parameter(std::string_view name, ParameterType a, ParameterType b) const;
  void warn(const std::string& line) const;
  void warnOnce(const std::string& key, const std::string& line) const;

  void startState(int layer, int state, float seconds, double offset);
  void switchTo(std::string_view name, int layer, float seconds, bool normalisedSeconds, float time);
  double stateSeconds(int layer, int state) const;
  double sourceSeconds(int layer) const;
  void advanceLayer(int layer, float dt);
  void advancePlayback(int layer, Playback& p, float dt);
  void takeTransition(int layer);
  bool exitReached(int layer, const Playback& p, float exitTime) const;
  bool conditionsHold(const Transition& t) const;
  float numeric(int parameter) const;
  void evaluate();
  void sampleInto(int layer, const Playback& p, std::vector<float>& out);
  AnimatorStateInfo infoOf(int layer, const Playback& p) const;

  std::shared_ptr<const AnimatorController> controller_;
  float speed_ = 1.0f;

  // Runtime state; built from the controller on first use (also by const queries, hence mutable).
  mutable bool ready_ = false;
  mutable std::vector<Layer> layers_;
  mutable std::vector<Value> values_;
  mutable std::set<std::string, std::less<>> warned_;

  // Property bindings; built on the first step, once the object's children exist.
  std::unique_ptr<PropertyTable> table_;
  std::vector<float> rest_, result_, scratch_;
  std::vector<int> restUnknown_;  // properties whose object has not been found yet
  std::vector<AnimationEvent> pending_;
  std::vector<const AnimationEvent*> passed_;
};

}  // namespace qv
