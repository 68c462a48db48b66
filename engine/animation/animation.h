// The clip player of the older kind: clips by name, played, cross-faded and stopped by name.
//
// Each clip has its own playing state (time, speed, weight, wrap mode, layer). Playing clips are blended by
// weight; a higher layer takes its weight first and lower layers share what is left; whatever weight is left
// over keeps the value the property had before the player took it over, so a clip faded in from nothing starts
// where the object was. Only the properties of playing clips are written; a stopped player writes nothing.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animated_component.h"
#include "engine/animation/animation_clip.h"

namespace qv {

class PropertyTable;

// What play and crossFade do to the other clips: stop (or fade out) those of the same layer, or all of them.
enum class PlayMode { StopSameLayer, StopAll };

class Animation : public AnimatedComponent {
 public:
  Animation();
  ~Animation() override;

  // Adds a clip under its own name or another; a clip already under that name is stopped and replaced.
  void addClip(std::shared_ptr<const AnimationClip> clip);
  void addClip(std::shared_ptr<const AnimationClip> clip, std::string name);
  bool removeClip(std::string_view name);
  bool hasClip(std::string_view name) const;
  std::vector<std::string> clipNames() const;  // in the order added
  size_t clipCount() const { return states_.size(); }

  // The clip played automatically when the object becomes active, unless the game plays something first.
  const std::string& defaultClip() const { return defaultClip_; }
  bool setDefaultClip(std::string_view name);
  bool playAutomatically() const { return playAutomatically_; }
  void setPlayAutomatically(bool on) { playAutomatically_ = on; }
  // The wrap mode of clips whose own mode is Default; Default here means Once.
  WrapMode wrapMode() const { return wrap_; }
  void setWrapMode(WrapMode mode) { wrap_ = mode; }

  // Plays at once, at full weight; a clip already playing carries on without rewinding. False (and a log
  // line) for an unknown name.
  bool play(PlayMode mode = PlayMode::StopSameLayer);  // the default clip
  bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  // Fades the clip in and the others out over `fadeSeconds`; the others stop once faded out.
  bool crossFade(std::string_view name, float fadeSeconds = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
  // Fades one clip toward a weight without touching the others.
  bool blend(std::string_view name, float targetWeight = 1.0f, float fadeSeconds = 0.3f);
  // Stopping rewinds.
  void stop();
  bool stop(std::string_view name);
  void rewind();
  bool rewind(std::string_view name);
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;
  // The clip the player is showing or fading into: of the playing clips, the one with the highest target
  // weight (the last played or cross-faded to), on the highest layer; "" when nothing plays.
  std::string leadingClip() const;

  // One clip's playing state; false (or 0) for an unknown name.
  bool setSpeed(std::string_view name, float speed);
  float speed(std::string_view name) const;
  bool setClipWrapMode(std::string_view name, WrapMode mode);
  WrapMode clipWrapMode(std::string_view name) const;  // the mode in effect, never Default
  bool setTime(std::string_view name, float seconds);
  float time(std::string_view name) const;
  bool setNormalizedTime(std::string_view name, float normalized);
  float normalizedTime(std::string_view name) const;
  bool setLayer(std::string_view name, int layer);
  float weight(std::string_view name) const;
  float length(std::string_view name) const;

  void step(float dt) override;
  std::unique_ptr<Component> clone() const override;

 protected:
  Animation(const Animation& other, int copyTag);
  void onActiveChanged(bool activeNow) override;

 private:
  struct ClipState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    WrapMode wrap = WrapMode::Default;
    float speed = 1.0f;
    int layer = 0;
    bool playing = false;
    bool entered = false;  // events at the start time still due
    double time = 0.0;     // seconds, not wrapped
    float weight = 0.0f;
    float targetWeight = 0.0f;
    float fadeSpeed = 0.0f;  // weight per second; 0 when not fading
    bool stopWhenFaded = false;
    bool endsNow = false;
  };

  ClipState* find(std::string_view name);
  const ClipState* find(std::string_view name) const;
  ClipState* findForPlay(std::string_view name, const char* verb);
  WrapMode effectiveWrap(const ClipState& s) const;
  void stopOthers(const ClipState& s, PlayMode mode, float fadeSeconds);
  static void stopState(ClipState& s);
  void takeControl() { autoPlayDue_ = false; }
  void advance(ClipState& s, float dt);
  float sampleTime(const ClipState& s) const;
  void blendAndWrite();
  void growBuffers(size_t n);
  size_t blendLayer(const std::vector<ClipState*>& order, size_t first);
  void rememberLive();

  std::vector<ClipState> states_;
  std::string defaultClip_;
  bool playAutomatically_ = true;
  bool autoPlayDue_ = true;
  WrapMode wrap_ = WrapMode::Default;

  std::unique_ptr<PropertyTable> table_;
  std::vector<float> acc_, left_, sumW_, sumWV_;
  std::vector<float> base_;  // what a property showed before the clips now playing took it over
  std::vector<int> touched_, layerTouched_, live_;
  std::vector<uint8_t> seen_, seenInLayer_, isLive_;
  std::vector<AnimationEvent> pending_;
  std::vector<const AnimationEvent*> passed_;
};

}  // namespace qv
