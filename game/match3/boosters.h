// Boosters: counted items of the profile that help on the board.
//
// In-level: a `BoosterButton` on the board screen arms a booster (page "Booster", touch off) by spawning
// its logic object from the content pool; the logic waits for a tap on a fitting slot, plays its
// animation, and only then spends one item: the spoon (`BoosterCut`) clears the slot, the magic finger
// (`BoosterFinger`) turns a plain chip into a random bomb. Any page shown before that (leaving the booster
// page, the level ending) ends the logic with nothing spent and touch on again.
//
// Pre-level: chosen into the kit's bag on the level popup (`SUBoosterLocker` keeps them locked below their
// level and says so); at the level's start one object per chosen booster spends one item and releases its
// effect in portions as the moves or time run out: four pairs of bombs (`SUBoosterBombs`), ten ladybirds
// (`SUBoosterLadybird`).
#pragma once
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "kits/match3/chip.h"
#include "kits/match3/side.h"

namespace qv {
class UiButton;
class UiImage;
class UiText;
}  // namespace qv

namespace m3 {
class BoardView;
class Pages;
class Play;
class PreLevelToggle;
}  // namespace m3

namespace game {

// The inventory ids of the boosters.
namespace BoosterIds {
inline constexpr const char* kSpoon = "spoon";
inline constexpr const char* kFinger = "finger";
inline constexpr const char* kBombs = "bombs";
inline constexpr const char* kLadybird = "ladybird";
}  // namespace BoosterIds

class BoosterButton : public qv::Behaviour {
 public:
  enum class Type { Page = 0, Message = 1 };
  std::string boosterItemId;
  Type type = Type::Page;
  std::string logic_content;  // the content item spawned for Page
  std::string value;          // the message sent for Message
  qv::UiButton* button = nullptr;

  static std::string boosterSelectedId;  // the booster the player picked last

  const qv::MessageTable& messages() const override;
  void awake() override;
  void OnClick();
};

class IBoosterLogic : public qv::Behaviour {
 public:
  bool turnOffController = true;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  virtual void Disable() {}
  void Disable(const std::string& page);
  void TurnController(bool on);

 protected:
  virtual qv::Routine Logic() = 0;
  m3::BoardView* board() const;
  m3::Pages* pages() const;
  // Waits until the player may act has held for more than `seconds` without a break.
  qv::Routine IdleBoard(float seconds);
  // Waits for a tap on a slot that `accepts`, and leaves it in `target_`.
  template <class Accepts>
  qv::Routine Target(Accepts accepts);
  // Puts the tool's picture over the target slot and shows it.
  void showAt(qv::GameObject& tool, m3::Coord at);

  std::optional<m3::Coord> target_;

 private:
  int subscription_ = 0;
  bool ending_ = false;
};

// A tool's animation: the spoon dips and scoops, the finger taps, for `length` seconds of scaled time.
class ToolAnimation : public qv::Behaviour {
 public:
  enum class Kind { Spoon, Finger };
  Kind kind = Kind::Spoon;
  float length = 1.3f;
  void Play();
  bool isPlaying() const { return playing_; }
  void update() override;

 private:
  bool playing_ = false;
  float t_ = 0;
  glm::vec2 home_{0.0f};
};

class BoosterCut : public IBoosterLogic {
 public:
  static constexpr float kWait = 0.91f;  // from the tap to the crush
  qv::GameObject* spoon = nullptr;

 protected:
  qv::Routine Logic() override;
};

class BoosterFinger : public IBoosterLogic {
 public:
  static constexpr float kWait = 2.0f;
  qv::GameObject* finger = nullptr;
  // The bomb for a draw r in [0, 1].
  static m3::ChipKind BombFor(float r);

 protected:
  qv::Routine Logic() override;
};

// The base of the two pre-level boosters: it ends with the level it was spawned for.
class SUBooster : public qv::Behaviour {
 public:
  int total = 0, count = 0;
  void start() override;
  void update() override;

 protected:
  virtual const char* itemId() const = 0;
  virtual int portions() const = 0;
  virtual qv::Routine Release() = 0;
  qv::Routine BoosterRountine();
  qv::Routine IdleBoard(float seconds);
  m3::BoardView* board() const;
  const m3::Play* play_ = nullptr;
};

class SUBoosterBombs : public SUBooster {
 protected:
  const char* itemId() const override { return BoosterIds::kBombs; }
  int portions() const override { return 4; }
  qv::Routine Release() override;
};

class SUBoosterLadybird : public SUBooster {
 protected:
  const char* itemId() const override { return BoosterIds::kLadybird; }
  int portions() const override { return 10; }
  qv::Routine Release() override;
};

// On a pre-level booster button: locked (its "locked" picture, the button off, the booster out of the bag,
// "Unlocks at level N" on its child "LockText") while the current level is below `unlockFrom`.
class SUBoosterLocker : public qv::Behaviour {
 public:
  int unlockFrom = 5;
  std::string lockedIcon;
  qv::UiImage* icon = nullptr;
  std::string unlockedIcon;
  qv::UiButton* button = nullptr;
  m3::PreLevelToggle* sub = nullptr;
  qv::GameObject *selected = nullptr, *unselected = nullptr;
  qv::UiText* lockText = nullptr;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void Apply();
  bool locked() const;

 private:
  bool found_ = false, applying_ = false;
  int subscription_ = 0, bagSubscription_ = 0;
};

// Makes the content items of the boosters ("BoosterCut", "BoosterFinger", "PreLevel bombs", "PreLevel
// ladybird") and the kit shop's packs.
void registerBoosterContent(qv::Engine& engine);
// Spawns one pre-level booster per id in the bag; each takes its id out as it starts.
void spawnPreLevelBoosters(qv::Scene& scene);

}  // namespace game
