// The match-three screens' widgets beside the dynamic labels: the score bar, counter and stars (the bar
// also awards the level's stars as it fills), the combo praise, the level's target description, the
// language menu, the booster page's icon, and small ones: an orientation mask, a slider read from the
// store, the mute icon, sound hooks and the back key.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/ui/ui_event.h"

namespace qv {
class UiButton;
class UiDropdown;
class UiImage;
class UiSlider;
class UiText;
}  // namespace qv

namespace m3 {
class Play;
}

namespace game {

// On a dropdown: one option per language of the localisation table, by its name; choosing one switches the
// table and refreshes every item counter, which refreshes every label.
class LanguagesDropdownMenu : public qv::Behaviour {
 public:
  qv::UiDropdown* menu = nullptr;  // its own dropdown when not set

  void awake() override;
  void OnValueChanged(int value);
};

// On the booster page: the picture of the booster picked (`BoosterButton::boosterSelectedId`), taken from
// `icons` by the booster ids in `names`, each time it shows. An id with no picture leaves it as it was.
class SelectedBoosterIcon : public qv::Behaviour {
 public:
  qv::UiImage* image = nullptr;  // its own image when not set
  std::vector<std::string> icons;
  std::vector<std::string> names;  // booster ids, parallel to icons

  void onEnable() override { Refresh(); }
  void Refresh();
};

enum class StarKind { First = 0, Second = 1, Third = 2 };

// The score bar: fills toward the score (capped at the third star's) at 30% of that score a second of
// unscaled time, and awards each star as the filling passes its score.
class ScoreBar : public qv::Behaviour {
 public:
  qv::UiSlider* slider = nullptr;  // its own slider when not set
  float current = 0, target = 0;
  static qv::UiEvent<StarKind>& onStarGet();  // shared by every bar

  void awake() override;
  void onEnable() override;
  void update() override;
};

// A score that counts up the same way; the label shows it rounded (halves to even).
class ScoreCounter : public qv::Behaviour {
 public:
  qv::UiText* label = nullptr;
  float current = 0, target = 0;

  void awake() override;
  void onEnable() override;
  void update() override;
};

// One of three stars: empty until the running score (or, with `fromCurrentScore` false, the best score of
// the level) reaches its star's score, then full and pulsing until it is enabled again.
class ScoreStar : public qv::Behaviour {
 public:
  qv::UiImage* image = nullptr;
  bool anim = true;  // pulses when filled
  StarKind starType = StarKind::First;
  bool fromCurrentScore = true;
  std::string emptyStar, fullStar;
  float lastUpdate = 0;
  bool filled = false;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  float pulse_ = 0;
};

// The praise after a swap whose cascade made three or more matches: a random entry of the tuning record's
// feedbacks, its text (a localisation key) on the text element, its sound, for `showSeconds`.
class ComboFeedback : public qv::Behaviour {
 public:
  qv::UiText* text = nullptr;        // the text element among its children
  qv::GameObject* panel = nullptr;   // what shows and hides with it (its backdrop); the text's object when not set
  float showSeconds = 1.2f;

  void awake() override;
  void onEnable() override;
  void update() override;
  bool showing() const { return showing_ > 0; }

 private:
  qv::Routine Watch();
  qv::Routine IdleBoard(float seconds);
  float showing_ = 0;
  qv::Random pick_;  // its own: the praise never changes what the board's generators draw
};

// The level's target and limit in words ("Clear 12 jelly tiles. You have 25 moves."), each time it shows and
// on a language switch.
class TargetDescriptionDisplay : public qv::Behaviour {
 public:
  qv::UiText* text = nullptr;

  static std::vector<std::string> RequriedLocalizationKeys();
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void Refresh();

 private:
  int subscription_ = 0;
};

// Shows its direct children only while the screen's orientation is `screenOrientation` (a square screen is
// portrait); it looks again whenever the screen's size changes.
class ScreenOrientationMask : public qv::Behaviour {
 public:
  enum class Orientation { Portrait = 0, Landscape = 1 };
  Orientation screenOrientation = Orientation::Landscape;

  void onEnable() override;
  void update() override;
  void Apply();

 private:
  glm::ivec2 size_{-1};
};

// A slider that shows the stored float under `key` (0 when absent) each time it is enabled.
class SliderValueFromMemory : public qv::Behaviour {
 public:
  std::string key;
  qv::UiSlider* slider = nullptr;
  void onEnable() override;
};

// The match-three's sound switch: the level session's sound source is muted or not, and the icon shows it.
class MuteIcon : public qv::Behaviour {
 public:
  qv::UiImage* image = nullptr;
  std::string on, off;
  void onEnable() override { UpdateIcon(); }
  void UpdateIcon();
  void Toggle();  // mutes or unmutes, then updates the icon
};

// Sound hooks: a sound shot by name (from animation events), and a click sound on a button.
class AudioEvent : public qv::Behaviour {
 public:
  const qv::MessageTable& messages() const override;
  void SoundShot(const std::string& clip);
};
class ButtonSound : public qv::Behaviour {
 public:
  void start() override;
  void OnClick();
};

// The device's back key presses its button.
class AndroidBackButton : public qv::Behaviour {
 public:
  qv::UiButton* button = nullptr;
  void awake() override;
  void update() override;
};

// A named animation clip.
struct Clip {
  std::string name;
  std::string clip;
  friend bool operator==(const Clip& a, const Clip& b) { return a.name == b.name; }
};

}  // namespace game
