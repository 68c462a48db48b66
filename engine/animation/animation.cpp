// The clip player: per-clip playing states, fades by weight, layered blending and clip events.
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/property_table.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace qv {

// [SECTION] clips

Animation::Animation() = default;
Animation::~Animation() = default;

// Copies the settings and the clip list but no playback: the copied states take no time, weight or
// fade from the original, and the property table is not taken over.
Animation::Animation(const Animation& other, int copyTag)
    : AnimatedComponent(other, copyTag),
      defaultClip_(other.defaultClip_),
      playAutomatically_(other.playAutomatically_),
      wrap_(other.wrap_) {
  for (const ClipState& s : other.states_) {
    ClipState copy;
    copy.name = s.name;
    copy.clip = s.clip;
    copy.wrap = s.wrap;
    copy.speed = s.speed;
    copy.layer = s.layer;
    states_.push_back(std::move(copy));
  }
}

std::unique_ptr<Component> Animation::clone() const { return std::unique_ptr<Component>(new Animation(*this, 0)); }

void Animation::addClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  // The name is taken first, because the pointer is empty once it has been moved.
  std::string name = clip->name();
  addClip(std::move(clip), std::move(name));
}

void Animation::addClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
  if (!clip) return;
  // A clip under a known name replaces the old one in place. Its playback stops, but the state's
  // wrap, speed and layer stay.
  if (ClipState* s = find(name)) {
    stopState(*s);
    s->clip = std::move(clip);
    return;
  }
  ClipState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  states_.push_back(std::move(s));
}

// defaultClip_ is not cleared when its clip is removed. A later play() of it logs the missing clip
// and returns false.
bool Animation::removeClip(std::string_view name) {
  auto it = std::find_if(states_.begin(), states_.end(), [&](const ClipState& s) { return s.name == name; });
  if (it == states_.end()) return false;
  states_.erase(it);
  return true;
}

bool Animation::hasClip(std::string_view name) const { return find(name) != nullptr; }

std::vector<std::string> Animation::clipNames() const {
  std::vector<std::string> names;
  for (const ClipState& s : states_) names.push_back(s.name);
  return names;
}

bool Animation::setDefaultClip(std::string_view name) {
  if (!find(name)) return false;
  defaultClip_ = std::string(name);
  return true;
}

Animation::ClipState* Animation::find(std::string_view name) {
  for (ClipState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const Animation::ClipState* Animation::find(std::string_view name) const {
  for (const ClipState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

Animation::ClipState* Animation::findForPlay(std::string_view name, const char* verb) {
  ClipState* s = find(name);
  if (!s)
    engine().log().line("animation on '" + gameObject().name() + "': cannot " + verb + " \"" + std::string(name) +
                        "\", no such clip");
  return s;
}

// The first setting that is not Default wins: the state's own, then the clip's, then the
// component's. If all three are Default the clip plays Once.
WrapMode Animation::effectiveWrap(const ClipState& s) const {
  if (s.wrap != WrapMode::Default) return s.wrap;
  if (s.clip->wrapMode() != WrapMode::Default) return s.clip->wrapMode();
  return wrap_ != WrapMode::Default ? wrap_ : WrapMode::Once;
}

// [SECTION] playing

void Animation::stopState(ClipState& s) {
  s.playing = s.entered = s.stopWhenFaded = s.endsNow = false;
  s.time = 0.0;
  s.weight = s.targetWeight = s.fadeSpeed = 0.0f;
}

// Fades out or stops the other playing clips. A fade of 0.25 s gives a speed of 4 per second, so a
// weight of 1 takes 0.25 s to reach 0 and a weight of 0.5 only 0.125 s.
void Animation::stopOthers(const ClipState& keep, PlayMode mode, float fadeSeconds) {
  for (ClipState& s : states_) {
    if (&s == &keep || !s.playing || (mode == PlayMode::StopSameLayer && s.layer != keep.layer)) continue;
    if (fadeSeconds > 0.0f) {
      s.targetWeight = 0.0f;
      s.fadeSpeed = 1.0f / fadeSeconds;
      s.stopWhenFaded = true;
    } else {
      stopState(s);
    }
  }
}

bool Animation::play(PlayMode mode) {
  if (defaultClip_.empty()) {
    engine().log().line("animation on '" + gameObject().name() + "': no default clip to play");
    return false;
  }
  return play(defaultClip_, mode);
}

bool Animation::play(std::string_view name, PlayMode mode) {
  ClipState* s = findForPlay(name, "play");
  if (!s) return false;
  takeControl();
  stopOthers(*s, mode, 0.0f);
  // A clip that is already playing keeps its time and is not entered again, so repeated calls do
  // not restart it.
  if (!s->playing) s->playing = s->entered = true;
  s->weight = s->targetWeight = 1.0f;
  s->fadeSpeed = 0.0f;
  s->stopWhenFaded = s->endsNow = false;
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeSeconds, PlayMode mode) {
  // Written as a negation so that NaN is caught too. A fade that is zero, negative or not finite
  // becomes a plain play().
  if (!(fadeSeconds > 0.0f) || !std::isfinite(fadeSeconds)) return play(name, mode);
  ClipState* s = findForPlay(name, "cross-fade to");
  if (!s) return false;
  takeControl();
  stopOthers(*s, mode, fadeSeconds);
  // Only a stopped clip starts from weight 0. One that is fading out turns round from its current
  // weight, without a jump.
  if (!s->playing) {
    s->playing = s->entered = true;
    s->weight = 0.0f;
  }
  s->targetWeight = 1.0f;
  s->fadeSpeed = 1.0f / fadeSeconds;
  s->stopWhenFaded = s->endsNow = false;
  return true;
}

// Changes this clip's weight and leaves the others as they are. With a target of 0 the clip goes
// on playing unseen, because stopWhenFaded is cleared. A target that is not finite counts as 1.
bool Animation::blend(std::string_view name, float targetWeight, float fadeSeconds) {
  ClipState* s = findForPlay(name, "blend");
  if (!s) return false;
  takeControl();
  if (!s->playing) {
    s->playing = s->entered = true;
    s->weight = 0.0f;
  }
  s->targetWeight = std::isfinite(targetWeight) ? std::clamp(targetWeight, 0.0f, 1.0f) : 1.0f;
  s->stopWhenFaded = false;
  if (fadeSeconds > 0.0f && std::isfinite(fadeSeconds)) {
    s->fadeSpeed = 1.0f / fadeSeconds;
  } else {
    s->weight = s->targetWeight;
    s->fadeSpeed = 0.0f;
  }
  return true;
}

void Animation::stop() {
  takeControl();
  for (ClipState& s : states_) stopState(s);
}

bool Animation::stop(std::string_view name) {
  ClipState* s = find(name);
  if (!s) return false;
  takeControl();
  stopState(*s);
  return true;
}

void Animation::rewind() {
  for (ClipState& s : states_) {
    s.time = 0.0;
    // A playing clip counts as newly entered, as after play(). A stopped one stays stopped.
    s.entered = s.playing;
  }
}

bool Animation::rewind(std::string_view name) {
  ClipState* s = find(name);
  if (!s) return false;
  s->time = 0.0;
  s->entered = s->playing;
  return true;
}

// Picks the highest layer, then the largest target weight, and on a tie the clip added first.
// Comparing targets rather than current weights lets a clip lead from the start of its cross-fade.
// Clips on their way out are skipped, and with none left the name is empty.
std::string Animation::leadingClip() const {
  const ClipState* best = nullptr;
  for (const ClipState& s : states_) {
    if (!s.playing || s.stopWhenFaded) continue;
    if (!best || s.layer > best->layer || (s.layer == best->layer && s.targetWeight > best->targetWeight)) best = &s;
  }
  return best ? best->name : std::string();
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.playing; });
}

bool Animation::isPlaying(std::string_view name) const {
  const ClipState* s = find(name);
  return s && s->playing;
}

// [SECTION] per-clip settings

bool Animation::setSpeed(std::string_view name, float speed) {
  ClipState* s = find(name);
  if (!s || !std::isfinite(speed)) return false;
  s->speed = speed;
  return true;
}

float Animation::speed(std::string_view name) const {
  const ClipState* s = find(name);
  return s ? s->speed : 0.0f;
}

bool Animation::setClipWrapMode(std::string_view name, WrapMode mode) {
  ClipState* s = find(name);
  if (!s) return false;
  s->wrap = mode;
  return true;
}

WrapMode Animation::clipWrapMode(std::string_view name) const {
  const ClipState* s = find(name);
  return s ? effectiveWrap(*s) : WrapMode::Once;
}

bool Animation::setTime(std::string_view name, float seconds) {
  ClipState* s = find(name);
  if (!s || !std::isfinite(seconds)) return false;
  // Moves the time only. The next step looks for events from here on, so those jumped over are not
  // sent.
  s->time = std::clamp(static_cast<double>(seconds), -1e9, 1e9);
  return true;
}

float Animation::time(std::string_view name) const {
  const ClipState* s = find(name);
  return s ? static_cast<float>(s->time) : 0.0f;
}

// 0.5 on a clip of 4 s sets the time to 2 s. setTime() refuses a product that is not finite.
bool Animation::setNormalizedTime(std::string_view name, float normalized) {
  const ClipState* s = find(name);
  return s && setTime(name, normalized * s->clip->length());
}

float Animation::normalizedTime(std::string_view name) const {
  const ClipState* s = find(name);
  if (!s || s->clip->length() <= 0.0f) return 0.0f;
  // Not wrapped: a repeating clip of 2 s that has run for 5 s gives 2.5.
  return static_cast<float>(s->time / s->clip->length());
}

bool Animation::setLayer(std::string_view name, int layer) {
  ClipState* s = find(name);
  if (!s) return false;
  s->layer = layer;
  return true;
}

float Animation::weight(std::string_view name) const {
  const ClipState* s = find(name);
  return s ? s->weight : 0.0f;
}

float Animation::length(std::string_view name) const {
  const ClipState* s = find(name);
  return s ? s->clip->length() : 0.0f;
}

void Animation::onActiveChanged(bool activeNow) {
  // Only leaves a mark. The default clip starts in the next step().
  if (activeNow) autoPlayDue_ = true;
}

// [SECTION] stepping

void Animation::step(float dt) {
  if (!std::isfinite(dt)) dt = 0.0f;
  if (autoPlayDue_) {
    autoPlayDue_ = false;
    if (playAutomatically_ && !defaultClip_.empty()) play(defaultClip_);
  }
  pending_.clear();
  for (ClipState& s : states_)
    if (s.playing) advance(s, dt);
  blendAndWrite();
  for (ClipState& s : states_)
    if (s.endsNow) stopState(s);
  sendEvents(pending_);
}

void Animation::advance(ClipState& s, float dt) {
  if (s.fadeSpeed > 0.0f) {
    // Fades follow the size of dt and ignore the clip's speed and direction. At a fade speed of 4,
    // a step of 0.1 s moves the weight by 0.4.
    float move = s.fadeSpeed * std::abs(dt);
    s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + move)
                                         : std::max(s.targetWeight, s.weight - move);
    // The exact comparison works because min and max return the target itself once it is reached.
    if (s.weight == s.targetWeight) {
      s.fadeSpeed = 0.0f;
      if (s.targetWeight <= 0.0f && s.stopWhenFaded) s.endsNow = true;
    }
  }
  double prev = s.time;
  double delta = static_cast<double>(dt) * s.speed;
  s.time = std::clamp(s.time + delta, -1e9, 1e9);  // absurd speeds must not overflow later float maths
  WrapMode wrap = effectiveWrap(s);
  double len = s.clip->length();
  // No events are sent for a step of zero, for playing backwards, or for a clip that has no weight
  // and is not gaining any.
  if (dt != 0.0f && delta >= 0.0 && (s.weight > 0.0f || s.targetWeight > 0.0f)) {
    passed_.clear();
    s.clip->eventsBetween(prev, s.time, s.entered, wrapRepeats(wrap) ? wrap : WrapMode::Once, passed_);
    for (const AnimationEvent* e : passed_) pending_.push_back(*e);
  }
  // step(0) leaves the mark standing, so the first step that moves time still counts as the entry.
  if (dt != 0.0f) s.entered = false;
  // Forwards the clip ends at its length, backwards at 0. With a length of 2, going from 1.95 to
  // 2.05 ends it. Other modes keep playing until something stops them.
  if (wrap == WrapMode::Once && (delta >= 0.0 ? s.time >= len : s.time <= 0.0)) s.endsNow = true;
}

float Animation::sampleTime(const ClipState& s) const {
  float len = s.clip->length();
  WrapMode wrap = effectiveWrap(s);
  if (wrapRepeats(wrap)) return wrapTime(static_cast<float>(s.time), len, wrap);
  // Holds the end pose: a time of 2.05 on a clip of 2 s samples at 2.
  return std::clamp(static_cast<float>(s.time), 0.0f, std::max(len, 0.0f));
}

void Animation::blendAndWrite() {
  std::vector<ClipState*> order;
  for (ClipState& s : states_)
    if (s.playing && s.weight > 0.0f) order.push_back(&s);
  touched_.clear();
  if (order.empty()) {
    // Nothing is written, so the live marks are cleared and the next blend reads its base values
    // afresh.
    if (table_) rememberLive();
    return;
  }
  if (!table_) table_ = std::make_unique<PropertyTable>(gameObject());
  // Higher layers come first and take their share of the weight before lower ones. The stable sort
  // keeps the order of adding within a layer.
  std::stable_sort(order.begin(), order.end(), [](const ClipState* a, const ClipState* b) { return a->layer > b->layer; });
  // Looks up all the clips before size() is read, so that the buffers cover every index used
  // below.
  for (ClipState* s : order) table_->clipIndexes(s->clip);
  growBuffers(table_->size());
  for (size_t i = 0; i < order.size();) i = blendLayer(order, i);
  for (int k : touched_) {
    // The base is read only when the property was not written in the last step, otherwise the
    // blend would feed on its own output. With base 10 and a clip value of 20 at weight 0.5 the
    // result is 15. Reading that back as the base would give 17.5 next time.
    if (!isLive_[k]) base_[k] = table_->read(k);
    table_->stage(k, acc_[k] + left_[k] * base_[k]);
    // Back to the values growBuffers() starts with, which the next step's blend relies on.
    acc_[k] = 0.0f;
    left_[k] = 1.0f;
    seen_[k] = 0;
  }
  table_->flush();
  rememberLive();
}

// Only ever grows and keeps what is there, as base_ and isLive_ must last from one step to the
// next.
void Animation::growBuffers(size_t n) {
  if (acc_.size() >= n) return;
  acc_.resize(n, 0.0f);
  left_.resize(n, 1.0f);
  sumW_.resize(n, 0.0f);
  sumWV_.resize(n, 0.0f);
  base_.resize(n, 0.0f);
  seen_.resize(n, 0);
  seenInLayer_.resize(n, 0);
  isLive_.resize(n, 0);
}

// Blends the clips of the layer that starts at order[first] into acc_/left_ and returns where the next begins.
// A layer's clips share up to full weight among themselves; what they leave goes to the layers below.
size_t Animation::blendLayer(const std::vector<ClipState*>& order, size_t first) {
  int layer = order[first]->layer;
  layerTouched_.clear();
  size_t i = first;
  for (; i < order.size() && order[i]->layer == layer; ++i) {
    const ClipState& s = *order[i];
    const std::vector<int>& indexes = table_->clipIndexes(s.clip);
    const auto& curves = s.clip->curves();
    float t = sampleTime(s);
    for (size_t c = 0; c < curves.size(); ++c) {
      int k = indexes[c];
      sumW_[k] += s.weight;
      sumWV_[k] += s.weight * curves[c].curve.evaluate(t);
      // Lists each property once, however many clips of the layer drive it.
      if (!seenInLayer_[k]) seenInLayer_[k] = 1, layerTouched_.push_back(k);
    }
  }
  for (int k : layerTouched_) {
    // Weights of 0.5 and 1 sum to 1.5, so the layer takes all that is left and the clips count one
    // third and two thirds. A lone clip at 0.25 takes a quarter and leaves 0.75 for the layers
    // below.
    float take = std::min(sumW_[k], 1.0f) * left_[k];
    // sumW_ cannot be 0 here, since only clips with a weight above 0 are in the order.
    acc_[k] += take * (sumWV_[k] / sumW_[k]);
    left_[k] -= take;
    sumW_[k] = sumWV_[k] = 0.0f;
    seenInLayer_[k] = 0;
    if (!seen_[k]) seen_[k] = 1, touched_.push_back(k);
  }
  return i;
}

void Animation::rememberLive() {
  // Old marks go before new ones are set, so a property that no clip drove in this step loses its
  // mark and its stored base is no longer used.
  for (int k : live_) isLive_[k] = 0;
  for (int k : touched_) isLive_[k] = 1;
  live_ = touched_;
}

}  // namespace qv
