// Building state machine definitions.
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qv {

// Fills in a state machine definition: parameters and layers go into the controller, states and
// transitions into a layer, and chained setters refine the transition just added. Transitions keep
// their states as names that are not looked up here, so they can be added before the states they
// name. The default state is looked up at once, so its state must already exist. Lookups scan in
// order of adding and give the first match, or -1.
const char* parameterTypeName(ParameterType type) {
  switch (type) {
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Bool: return "bool";
    case ParameterType::Trigger: return "trigger";
  }
  return "?";
}

namespace {

// Has to run before the clamping below: std::clamp hands a NaN back, and std::max lets positive
// infinity through.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

AnimatorTransition& AnimatorTransition::when(std::string parameter, ConditionMode mode, float threshold) {
  conditions_.push_back(AnimatorCondition{std::move(parameter), mode, threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::exitTime(float normalised) {
  hasExitTime_ = true;
  // -0.5 becomes 0, while NaN or an infinity becomes 1, the end of the first pass.
  exitTime_ = std::max(0.0f, finiteOr(normalised, 1.0f));
  return *this;
}

AnimatorTransition& AnimatorTransition::noExitTime() {
  hasExitTime_ = false;
  return *this;
}

AnimatorTransition& AnimatorTransition::fade(float normalised) {
  // Shares its field with fadeSeconds(), so the last call wins: fade(0.25f) then fadeSeconds(2.0f)
  // leaves 2 seconds.
  duration_ = std::max(0.0f, finiteOr(normalised, 0.0f));
  fixedDuration_ = false;
  return *this;
}

AnimatorTransition& AnimatorTransition::fadeSeconds(float seconds) {
  duration_ = std::max(0.0f, finiteOr(seconds, 0.0f));
  fixedDuration_ = true;
  return *this;
}

AnimatorTransition& AnimatorTransition::offset(float normalised) {
  // Unlike durations, a negative offset is kept.
  offset_ = finiteOr(normalised, 0.0f);
  return *this;
}

AnimatorTransition& AnimatorTransition::canTransitionToSelf(bool on) {
  toSelf_ = on;
  return *this;
}

AnimatorState& AnimatorLayer::addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
  // Must come before the name is moved from below.
  if (stateIndex(name) >= 0)
    throw std::logic_error("layer \"" + name_ + "\" has two states named \"" + name + "\"");
  states_.push_back(AnimatorState{std::move(name), std::move(clip), finiteOr(speed, 1.0f), std::nullopt, {}});
  return states_.back();
}

AnimatorTransition& AnimatorLayer::addTransition(std::string from, std::string to) {
  transitions_.emplace_back(std::move(from), std::move(to), false);
  return transitions_.back();
}

AnimatorTransition& AnimatorLayer::addAnyStateTransition(std::string to) {
  // The true flag marks the any-state case; the empty source name is only a filler.
  transitions_.emplace_back(std::string(), std::move(to), true);
  return transitions_.back();
}

bool AnimatorLayer::setDefaultState(std::string_view name) {
  int i = stateIndex(name);
  if (i < 0) return false;
  // An index is enough because states are only ever appended.
  defaultState_ = i;
  return true;
}

int AnimatorLayer::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimatorController::AnimatorController() { addLayer("Base Layer", 1.0f); }

void AnimatorController::addParameter(AnimatorParameter p) {
  // Names are shared across types: addBool("Next") followed by addTrigger("Next") throws.
  if (parameterIndex(p.name) >= 0) throw std::logic_error("parameter \"" + p.name + "\" is defined twice");
  parameters_.push_back(std::move(p));
}

void AnimatorController::addBool(std::string name, bool initial) {
  addParameter(AnimatorParameter{std::move(name), ParameterType::Bool, 0.0f, 0, initial});
}

void AnimatorController::addInt(std::string name, int initial) {
  addParameter(AnimatorParameter{std::move(name), ParameterType::Int, 0.0f, initial, false});
}

void AnimatorController::addFloat(std::string name, float initial) {
  addParameter(AnimatorParameter{std::move(name), ParameterType::Float, initial, 0, false});
}

void AnimatorController::addTrigger(std::string name) {
  addParameter(AnimatorParameter{std::move(name), ParameterType::Trigger, 0.0f, 0, false});
}

int AnimatorController::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimatorLayer& AnimatorController::addLayer(std::string name, float weight, LayerBlending blending) {
  // A weight of 1.5 becomes 1, -1 becomes 0 and NaN becomes 1.
  layers_.emplace_back(std::move(name), std::clamp(finiteOr(weight, 1.0f), 0.0f, 1.0f), blending);
  return layers_.back();
}

int AnimatorController::layerIndex(std::string_view name) const {
  // Layer names may repeat, unlike those of parameters; the earliest layer is found.
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name() == name) return static_cast<int>(i);
  return -1;
}

}  // namespace qv
