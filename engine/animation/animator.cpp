// State machine playback: parameters, transitions, cross-fades, layer blending and clip events.
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/animation/property_table.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace qv {

// [SECTION] set-up

namespace {

// Runs a controller's layered state machines on one object. Each step() advances the layers in
// order, lets each take at most one transition, blends their poses over the rest values, writes
// the result through the property table and sends clip events last. Parameters and layers are
// built on first use by ensureRuntime(), so they can be set and queried before the first step; the
// table and pose buffers wait for ensureBound() in step(). Playback times count passes of a state,
// so 1.5 is half-way through the second.
const std::string kNoName;
constexpr double kMaxTime = 1e9;

bool keepTime(float t) { return !std::isfinite(t); }

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {}

Animator::Animator(const Animator& other, int copyTag)
    : AnimatedComponent(other, copyTag), controller_(other.controller_), speed_(other.speed_) {}

Animator::~Animator() = default;

std::unique_ptr<Component> Animator::clone() const { return std::unique_ptr<Component>(new Animator(*this, 0)); }

// Drops everything derived from the old controller, since states, parameters and properties are
// held as indexes that only fit that controller. The next step builds them anew and reads the rest
// values from what the object shows then.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  ready_ = false;
  layers_.clear();
  values_.clear();
  table_.reset();
}

void Animator::ensureRuntime() const {
  if (ready_ || !controller_) return;
  ready_ = true;
  const auto& params = controller_->parameters();
  values_.assign(params.size(), Value{});
  for (size_t i = 0; i < params.size(); ++i)
    values_[i] = Value{params[i].defaultInt, params[i].defaultFloat, params[i].defaultBool};
  layers_.assign(static_cast<size_t>(controller_->layerCount()), Layer{});
  for (int l = 0; l < controller_->layerCount(); ++l) {
    const AnimatorLayer& def = controller_->layer(l);
    layers_[l].weight = def.defaultWeight();
    // The default state counts as just entered, so its events at time 0 are still due on the first
    // step that moves.
    layers_[l].current = Playback{def.defaultState(), 0.0, 0.0, def.defaultState() >= 0};
    resolveTransitions(l);
  }
}

// Turns state and parameter names into indexes once, so that stepping needs no name lookups.
// Any-state transitions go first in the list and so win over those of the current state when both
// are ready.
void Animator::resolveTransitions(int l) const {
  const AnimatorLayer& def = controller_->layer(l);
  std::vector<Transition> any, fromState;
  for (const AnimatorTransition& t : def.transitions()) {
    int from = t.fromAnyState() ? -1 : def.stateIndex(t.from());
    int to = def.stateIndex(t.to());
    if (to < 0 || (!t.fromAnyState() && from < 0)) {
      warn("layer \"" + def.name() + "\": transition " + (t.fromAnyState() ? "from any state" : "\"" + t.from() + "\"") +
           " to \"" + t.to() + "\" names a missing state and is ignored");
      continue;
    }
    Transition r{from, to, {}, &t};
    bool usable = true;
    for (const AnimatorCondition& c : t.conditions()) {
      int p = controller_->parameterIndex(c.parameter);
      // The loop goes on after a missing parameter so that each one is reported; the transition is
      // dropped below, so index -1 never reaches numeric().
      if (p < 0) {
        warn("layer \"" + def.name() + "\": transition to \"" + t.to() + "\" tests a missing parameter \"" +
             c.parameter + "\" and is ignored");
        usable = false;
      }
      r.conditions.push_back(Condition{p, c.mode, c.threshold});
    }
    if (usable) (t.fromAnyState() ? any : fromState).push_back(std::move(r));
  }
  layers_[l].transitions = std::move(any);
  for (Transition& t : fromState) layers_[l].transitions.push_back(std::move(t));
}

// Builds the table and buffers once, along with each layer's cover: the properties that the clips
// of its states animate, each listed once. Blending walks the cover alone, so a layer leaves other
// properties as the layers below set them.
void Animator::ensureBound() {
  if (table_) return;
  table_ = std::make_unique<PropertyTable>(gameObject());
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    std::vector<int>& cover = layers_[l].cover;
    cover.clear();
    for (const AnimatorState& s : controller_->layer(l).states())
      if (s.clip)
        for (int i : table_->clipIndexes(s.clip))
          if (std::find(cover.begin(), cover.end(), i) == cover.end()) cover.push_back(i);
  }
  table_->completeRotations();
  size_t n = table_->size();
  rest_.assign(n, 0.0f);
  restUnknown_.clear();
  for (size_t i = 0; i < n; ++i) restUnknown_.push_back(static_cast<int>(i));
  learnRest();
  result_.assign(n, 0.0f);
  scratch_.assign(n, 0.0f);
  for (Layer& L : layers_) {
    L.pose = rest_;
    L.frozen = rest_;
  }
}

// The rest value of a property is what its object showed before the animator first wrote it; an object that
// turns up later (a hat put on, a clone's child) is read when it is first found.
void Animator::learnRest() {
  // The test also stores the value it finds. Entries whose object is still absent keep a rest
  // value of 0 and are tried again on the next step.
  auto known = [this](int i) {
    if (!table_->hasTarget(i)) return false;
    rest_[i] = table_->read(i);
    return true;
  };
  restUnknown_.erase(std::remove_if(restUnknown_.begin(), restUnknown_.end(), known), restUnknown_.end());
}

// Only the found targets are dropped. Rest values already learned stay, so they are not read again
// from an object the animator has been moving.
void Animator::rebind() {
  if (table_) table_->forgetTargets();
}

void Animator::setSpeed(float speed) {
  if (std::isfinite(speed)) speed_ = speed;
}

// [SECTION] logging and lookups

void Animator::warn(const std::string& line) const {
  engine().log().line("animator on '" + gameObject().name() + "': " + line);
}

void Animator::warnOnce(const std::string& key, const std::string& line) const {
  if (warned_.insert(key).second) warn(line);
}

const AnimatorState& Animator::stateOf(int layer, int state) const {
  return controller_->layer(layer).states()[static_cast<size_t>(state)];
}

// Logs its own reason on failure, and the outputs count only when it returns true. With kAnyLayer
// the lowest layer that has the name wins.
bool Animator::findState(std::string_view name, int layer, int& outLayer, int& outState) const {
  ensureRuntime();
  if (!controller_) {
    warn("no controller, cannot play \"" + std::string(name) + "\"");
    return false;
  }
  int count = static_cast<int>(layers_.size());  // layers added after the animator started are not run
  if (layer == kAnyLayer) {
    for (int l = 0; l < count; ++l)
      if (int s = controller_->layer(l).stateIndex(name); s >= 0) {
        outLayer = l;
        outState = s;
        return true;
      }
    warn("no state \"" + std::string(name) + "\"");
    return false;
  }
  if (layer < 0 || layer >= count) {
    warn("no layer " + std::to_string(layer) + " for state \"" + std::string(name) + "\"");
    return false;
  }
  outState = controller_->layer(layer).stateIndex(name);
  if (outState < 0) {
    warn("no state \"" + std::string(name) + "\" in layer " + std::to_string(layer));
    return false;
  }
  outLayer = layer;
  return true;
}

// Accepts either of two types, which lets getBool() read a trigger without consuming it. On
// failure it logs once and gives -1; the setters then do nothing and the getters return false or
// 0.
int Animator::parameter(std::string_view name, ParameterType a, ParameterType b) const {
  ensureRuntime();
  int p = controller_ ? controller_->parameterIndex(name) : -1;
  if (p < 0) {
    warnOnce(std::string(name), "no parameter \"" + std::string(name) + "\"");
    return -1;
  }
  ParameterType t = controller_->parameters()[p].type;
  if (t != a && t != b) {
    warnOnce(std::string(name) + "/" + parameterTypeName(a),
             "parameter \"" + std::string(name) + "\" is a " + parameterTypeName(t) + ", used as " + parameterTypeName(a));
    return -1;
  }
  return p;
}

// [SECTION] parameters

void Animator::setBool(std::string_view name, bool value) {
  if (int p = parameter(name, ParameterType::Bool, ParameterType::Bool); p >= 0) values_[p].b = value;
}

bool Animator::getBool(std::string_view name) const {
  int p = parameter(name, ParameterType::Bool, ParameterType::Trigger);
  return p >= 0 && values_[p].b;
}

void Animator::setInteger(std::string_view name, int value) {
  if (int p = parameter(name, ParameterType::Int, ParameterType::Int); p >= 0) values_[p].i = value;
}

int Animator::getInteger(std::string_view name) const {
  int p = parameter(name, ParameterType::Int, ParameterType::Int);
  return p >= 0 ? values_[p].i : 0;
}

void Animator::setFloat(std::string_view name, float value) {
  int p = parameter(name, ParameterType::Float, ParameterType::Float);
  if (p < 0) return;
  // A NaN would fail Greater, Less and Equals but pass NotEqual, so it must not reach the
  // conditions.
  if (!std::isfinite(value)) {
    warnOnce(std::string(name) + "/finite", "parameter \"" + std::string(name) + "\" refuses a value that is not finite");
    return;
  }
  values_[p].f = value;
}

float Animator::getFloat(std::string_view name) const {
  int p = parameter(name, ParameterType::Float, ParameterType::Float);
  return p >= 0 ? values_[p].f : 0.0f;
}

// Stays set from step to step until a transition that tests it is taken or resetTrigger() clears
// it.
void Animator::setTrigger(std::string_view name) {
  if (int p = parameter(name, ParameterType::Trigger, ParameterType::Trigger); p >= 0) values_[p].b = true;
}

void Animator::resetTrigger(std::string_view name) {
  if (int p = parameter(name, ParameterType::Trigger, ParameterType::Trigger); p >= 0) values_[p].b = false;
}

bool Animator::hasParameter(std::string_view name) const {
  return controller_ && controller_->parameterIndex(name) >= 0;
}

// [SECTION] switching states

double Animator::stateSeconds(int layer, int state) const {
  if (state < 0) return 0.0;
  const AnimatorState& s = stateOf(layer, state);
  double speed = std::abs(s.speed);
  // Seconds for one pass at the state's own speed, leaving out the animator's: a 2 s state at
  // speed -0.5 takes 4 s. At a speed near 0 the division would blow up, so the plain length is
  // used.
  return speed > 1e-6 ? s.length() / speed : s.length();
}

// Relative fades are measured against the state that dominates the pose, which from half-way
// through a running fade is the one coming in.
double Animator::sourceSeconds(int layer) const {
  const Layer& L = layers_[layer];
  bool nextLeads = L.fading && L.fadeElapsed >= 0.5f * L.fadeDuration;
  return stateSeconds(layer, nextLeads ? L.next.state : L.current.state);
}

// The offset is in passes, not seconds. The new playback is marked as entered, so events exactly
// at the offset are sent too.
void Animator::startState(int layer, int state, float seconds, double offset) {
  Layer& L = layers_[layer];
  offset = std::clamp(offset, -kMaxTime, kMaxTime);
  Playback in{state, offset, offset, true};
  // Written this way round so that a NaN duration cuts as well. A cut also ends any running fade.
  if (!(seconds > 0.0f)) {
    L.current = in;
    L.next = Playback{};
    L.fading = L.fromFrozen = false;
    return;
  }
  if (L.fading) {
    // Interrupting a fade: go on from exactly what the layer showed, so nothing jumps.
    if (L.fadeElapsed >= 0.5f * L.fadeDuration) L.current = L.next;
    // Before the first step there is no pose yet, and the fade then blends from the current state
    // itself. Otherwise the frozen pose stands in for the current state, which no longer advances.
    L.fromFrozen = !L.pose.empty();
    L.frozen = L.pose;
  }
  L.next = in;
  L.fading = true;
  L.fadeElapsed = 0.0f;
  L.fadeDuration = seconds;
}

void Animator::switchTo(std::string_view name, int layer, float amount, bool normalised, float time) {
  int l = 0, s = 0;
  if (!findState(name, layer, l, s)) return;
  Layer& L = layers_[l];
  if (!std::isfinite(amount) || amount < 0.0f) amount = 0.0f;
  // A normalised 0.25 out of a 2 s state at speed 1 lasts 0.5 s. When the source has no length,
  // the target's is used.
  double seconds = normalised ? amount * (sourceSeconds(l) > 1e-6 ? sourceSeconds(l) : stateSeconds(l, s)) : amount;
  // With no finite time given, asking again for the state already playing or fading in does not
  // restart it, so the call can be repeated every frame; a zero duration just completes the fade.
  // A finite time starts the state again.
  if (keepTime(time)) {
    if (!L.fading && L.current.state == s) return;
    if (L.fading && L.next.state == s) {
      if (seconds <= 0.0) {  // finish the fade at once
        L.current = L.next;
        L.next = Playback{};
        L.fading = L.fromFrozen = false;
      }
      return;
    }
    time = 0.0f;
  }
  startState(l, s, static_cast<float>(seconds), time);
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
  switchTo(state, layer, 0.0f, false, normalizedTime);
}

void Animator::crossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTime) {
  switchTo(state, layer, normalizedDuration, true, normalizedTime);
}

void Animator::crossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedTime) {
  switchTo(state, layer, seconds, false, normalizedTime);
}

// [SECTION] layers and queries

int Animator::layerCount() const { return controller_ ? controller_->layerCount() : 0; }

int Animator::layerIndex(std::string_view name) const { return controller_ ? controller_->layerIndex(name) : -1; }

std::string Animator::layerName(int layer) const {
  return layer >= 0 && layer < layerCount() ? controller_->layer(layer).name() : std::string();
}

float Animator::getLayerWeight(int layer) const {
  ensureRuntime();
  return layer >= 0 && layer < static_cast<int>(layers_.size()) ? layers_[layer].weight : 0.0f;
}

void Animator::setLayerWeight(int layer, float weight) {
  ensureRuntime();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
    warnOnce("layer/" + std::to_string(layer), "no layer " + std::to_string(layer));
    return;
  }
  if (std::isfinite(weight)) layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

// During a fade this is normally still the state being left. The result is a reference, either
// into the controller or to kNoName, so copy it if the controller may change.
const std::string& Animator::currentState(int layer) const {
  ensureRuntime();
  if (layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].current.state < 0) return kNoName;
  return stateOf(layer, layers_[layer].current.state).name;
}

const std::string& Animator::nextState(int layer) const {
  ensureRuntime();
  if (layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[layer].fading) return kNoName;
  return stateOf(layer, layers_[layer].next.state).name;
}

bool Animator::isInState(int layer, std::string_view name) const {
  const std::string& cur = currentState(layer);
  return !cur.empty() && cur == name;
}

bool Animator::isTag(int layer, std::string_view tag) const {
  AnimatorStateInfo info = currentStateInfo(layer);
  return info.valid && info.tag == tag;
}

float Animator::normalizedTime(int layer) const { return currentStateInfo(layer).normalizedTime; }

bool Animator::isInTransition(int layer) const {
  ensureRuntime();
  return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].fading;
}

AnimatorStateInfo Animator::infoOf(int layer, const Playback& p) const {
  if (p.state < 0) return {};
  const AnimatorState& s = stateOf(layer, p.state);
  return AnimatorStateInfo{true, s.name, s.tag, static_cast<float>(p.time), s.length(), s.speed, s.loops()};
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
  ensureRuntime();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  return infoOf(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
  ensureRuntime();
  if (layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[layer].fading) return {};
  return infoOf(layer, layers_[layer].next);
}

bool Animator::hasState(int layer, std::string_view name) const {
  if (!controller_) return false;
  if (layer == kAnyLayer) {
    for (int l = 0; l < controller_->layerCount(); ++l)
      if (controller_->layer(l).stateIndex(name) >= 0) return true;
    return false;
  }
  return layer >= 0 && layer < controller_->layerCount() && controller_->layer(layer).stateIndex(name) >= 0;
}

// [SECTION] stepping

void Animator::step(float dt) {
  if (!controller_) return;
  ensureRuntime();
  ensureBound();
  if (!restUnknown_.empty()) learnRest();
  float scaled = std::isfinite(dt) ? dt * speed_ : 0.0f;
  pending_.clear();
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) advanceLayer(l, scaled);
  evaluate();
  // Sent only now, so that handlers find this frame's pose in place and a state change they ask
  // for does not fall in the middle of the layer loop.
  sendEvents(pending_);
}

void Animator::advanceLayer(int layer, float dt) {
  Layer& L = layers_[layer];
  // Under a frozen pose the old state is not shown, so it stands still and sends no events.
  if (!L.fromFrozen) advancePlayback(layer, L.current, dt);
  if (L.fading) {
    advancePlayback(layer, L.next, dt);
    // Counted by size, so that a fade also ends when time runs backwards.
    L.fadeElapsed += std::abs(dt);
    if (L.fadeElapsed >= L.fadeDuration) {
      L.current = L.next;
      L.next = Playback{};
      L.fading = L.fromFrozen = false;
    }
  }
  // Transitions wait until no fade is running; a fade that ended just above lets one be taken in
  // this same step.
  if (!L.fading) takeTransition(layer);
}

void Animator::advancePlayback(int layer, Playback& p, float dt) {
  p.prev = p.time;
  // Returning before the entered mark is cleared keeps the start events due until time moves.
  if (p.state < 0 || dt == 0.0f) return;
  const AnimatorState& s = stateOf(layer, p.state);
  double len = s.length();
  double advance = static_cast<double>(dt) * s.speed;
  // At speed 1, 0.5 s on a 2 s state adds 0.25. A state without length gains a whole pass per
  // moving step, so from time 0 an exit time of 1 is reached at once.
  p.time += len > 1e-6 ? advance / len : (advance != 0.0 ? 1.0 : 0.0);
  p.time = std::clamp(p.time, -kMaxTime, kMaxTime);  // absurd speeds must not overflow later float maths
  if (s.clip && advance >= 0.0) {
    WrapMode mode = !s.loops() ? WrapMode::Once
                    : s.clip->wrapMode() == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
    passed_.clear();
    s.clip->eventsBetween(p.prev * len, p.time * len, p.entered, mode, passed_);
    for (const AnimationEvent* e : passed_) pending_.push_back(*e);
  }
  p.entered = false;
}

// A loop with an exit time below 1 offers it once per pass, in the step that crosses it: for 0.75,
// going from 1.7 to 1.8 raises the floor from 0 to 1, while 1.8 to 1.9 leaves it at 1. Otherwise
// the exit stays open once reached, so 2 on a loop means after two passes.
bool Animator::exitReached(int layer, const Playback& p, float exitTime) const {
  if (stateOf(layer, p.state).loops() && exitTime < 1.0f)
    return std::floor(p.time - exitTime) > std::floor(p.prev - exitTime);
  return p.time >= exitTime;
}

float Animator::numeric(int parameter) const {
  const Value& v = values_[parameter];
  switch (controller_->parameters()[parameter].type) {
    case ParameterType::Float: return v.f;
    case ParameterType::Int: return static_cast<float>(v.i);
    default: return v.b ? 1.0f : 0.0f;
  }
}

// An empty list holds, so a transition with only an exit time needs nothing else.
bool Animator::conditionsHold(const Transition& t) const {
  for (const Condition& c : t.conditions) {
    float v = numeric(c.parameter);
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v != 0.0f; break;
      case ConditionMode::IfNot: ok = v == 0.0f; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::takeTransition(int layer) {
  Layer& L = layers_[layer];
  int cur = L.current.state;
  for (const Transition& t : L.transitions) {
    if (t.from >= 0 && t.from != cur) continue;
    // Without this, an any-state transition whose conditions stay true would restart its own state
    // again and again.
    if (t.from < 0 && t.to == cur && !t.def->toSelf()) continue;
    if (t.def->hasExitTime() && (cur < 0 || !exitReached(layer, L.current, t.def->exitTimeValue()))) continue;
    if (!conditionsHold(t)) continue;
    // Triggers are spent only once the whole transition is certain. Parameters are shared by the
    // layers, so a trigger spent here is already clear for the layers advanced after this one.
    for (const Condition& c : t.conditions)
      if (controller_->parameters()[c.parameter].type == ParameterType::Trigger) values_[c.parameter].b = false;
    double source = sourceSeconds(layer) > 1e-6 ? sourceSeconds(layer) : stateSeconds(layer, t.to);
    double seconds = t.def->fixedDuration() ? t.def->duration() : t.def->duration() * source;
    startState(layer, t.to, static_cast<float>(seconds), t.def->offsetValue());
    return;
  }
}

// [SECTION] blending and writing

void Animator::sampleInto(int layer, const Playback& p, std::vector<float>& out) {
  const Layer& L = layers_[layer];
  // Properties the layer covers but this state's clip lacks go back to rest; otherwise they would
  // keep the value of whatever was sampled into the buffer before.
  for (int i : L.cover) out[i] = rest_[i];
  if (p.state < 0) return;
  const AnimatorState& s = stateOf(layer, p.state);
  if (!s.clip) return;
  const std::vector<int>& indexes = table_->clipIndexes(s.clip);
  double len = s.length();
  float t = 0.0f;
  if (len > 1e-6) {
    double raw = p.time * len;
    WrapMode mode = s.clip->wrapMode() == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
    // A state that does not loop holds its ends: time 1.5 on a 2 s state gives 3 s, clamped to 2.
    t = s.loops() ? wrapTime(static_cast<float>(raw), static_cast<float>(len), mode)
                  : static_cast<float>(std::clamp(raw, 0.0, len));
  }
  const auto& curves = s.clip->curves();
  for (size_t c = 0; c < curves.size() && c < indexes.size(); ++c)
    if (static_cast<size_t>(indexes[c]) < out.size()) out[indexes[c]] = curves[c].curve.evaluate(t);
}

void Animator::evaluate() {
  std::copy(rest_.begin(), rest_.end(), result_.begin());
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    Layer& L = layers_[l];
    if (L.fromFrozen) {
      for (int i : L.cover) L.pose[i] = L.frozen[i];
    } else {
      sampleInto(l, L.current, L.pose);
    }
    if (L.fading) {
      sampleInto(l, L.next, scratch_);
      float p = L.fadeDuration > 0.0f ? std::clamp(L.fadeElapsed / L.fadeDuration, 0.0f, 1.0f) : 1.0f;
      for (int i : L.cover) L.pose[i] += (scratch_[i] - L.pose[i]) * p;
    }
    float w = L.weight;
    // Skipped only after its pose is built, since a fade interrupted later freezes that pose.
    if (w <= 0.0f) continue;
    // With a rest value of 10, 20 from the layers below, a pose of 14 and weight 0.5, an additive
    // layer gives 20 + 4 * 0.5 = 22 and an overriding one 20 - 6 * 0.5 = 17.
    bool additive = controller_->layer(l).blending() == LayerBlending::Additive;
    for (int i : L.cover)
      result_[i] = additive ? result_[i] + (L.pose[i] - rest_[i]) * w : result_[i] + (L.pose[i] - result_[i]) * w;
  }
  // The whole table is staged, so a property whose layers are all at weight 0 is given its rest
  // value again.
  for (size_t i = 0; i < result_.size(); ++i) table_->stage(static_cast<int>(i), result_[i]);
  table_->flush();
}

}  // namespace qv
