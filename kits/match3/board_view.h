// The board on screen: a behaviour on a UI element that plays one level (a `Play`) and shows it as scene
// objects: tiles, jelly, jam, slots holding chips, blocks, effects and score bubbles. It takes swaps by a drag
// or by two taps, bounces invalid swaps back, shows a hint after the player has been idle, runs the time limit,
// and tells the game what happened through `BoardHooks`.
//
// Objects under the board element, in drawing order: "Tiles", "Floor" (jelly and jam), "Slots" (one "Slot x y"
// per cell; a slot's chip is its child "Chip"), "Blocks", "Effects", "Hints".
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_pointer_handler.h"
#include "kits/match3/play.h"

namespace m3 {

// A chip's scene object: what it shows and where it is on its way to its slot.
class ChipView : public qv::Behaviour {
 public:
  Chip chip;
  qv::GameObject* slot = nullptr;  // the slot object holding it (none while it is being crushed)
  bool busy() const { return dying_ || glm::length(offset_) > 0.001f; }

 private:
  friend class BoardView;
  glm::vec2 offset_{0.0f};  // from its slot's centre, in board units; moves to zero
  float pop_ = 1.0f;        // scale while appearing
  bool dying_ = false;
  float dieTime_ = 0.0f;
};

// What the game does when the board does something. Every hook has a default that is enough for a test.
class BoardHooks {
 public:
  virtual ~BoardHooks() = default;
  virtual void slotCreated(qv::GameObject& /*slot*/, const Cell& /*cell*/) {}
  virtual void slotsReady(const Board& /*board*/) {}  // every slot of the board exists
  // A chip goes into a slot (or leaves its slot when `slot` is null). The default re-parents its object.
  virtual void placeChip(ChipView& chip, qv::GameObject* slot);
  virtual void jellyCreated(qv::GameObject& /*jelly*/, const Cell& /*cell*/) {}
  // A jelly layer went; the game may show it itself (true), or the board swaps the picture and removes the
  // last layer (false).
  virtual bool jellyCrushed(qv::GameObject& /*jelly*/, int /*layersLeft*/) { return false; }
  virtual void blockCreated(qv::GameObject& /*block*/, const Cell& /*cell*/) {}
  // A block lost a layer; the game may show it itself (true), or the board does (false).
  virtual bool blockCrushed(qv::GameObject& /*block*/, int /*layersLeft*/) { return false; }
  virtual void bombMade(ChipView& /*bomb*/) {}
  virtual void scored(qv::GameObject* /*slot*/, int /*points*/) {}
  virtual void levelStarted(const LevelDesc& /*level*/) {}
  virtual void moveMade(const Play& /*play*/) {}  // a swap counted, or a cascade finished
  virtual void levelEnded(const Play& /*play*/) {}
  virtual void soundShot(std::string_view /*name*/) {}
};

class BoardView : public qv::Behaviour, public qv::UiPointerHandler {
 public:
  // --- tuning ---
  float swapDuration = 0.2f;   // seconds a swap (and its bounce) takes
  float tickSeconds = 0.08f;   // seconds between gravity ticks of a cascade
  float hintDelay = 5.0f;      // idle seconds before the hint shows
  bool squareCombination = true;

  const qv::MessageTable& messages() const override;
  void update() override;

  // Starts a level with a seed for its random source; the hooks object must outlive the board.
  void startLevel(const LevelDesc& level, uint32_t seed, BoardHooks* hooks);
  Play* play() { return play_.get(); }
  const Play* play() const { return play_.get(); }
  bool idle() const { return phase_ == Phase::Idle; }
  bool busy() const { return phase_ != Phase::Idle && phase_ != Phase::Ended; }

  // A swap as the player makes it: false when it cannot start (not idle, not neighbours). An invalid swap
  // starts too: it bounces back and costs no move.
  bool trySwap(Coord a, Coord b);
  void PlayHint();  // plays the hinted move (automation and tests)
  std::optional<Move> hint() const { return hint_; }
  float cellSize() const { return cell_; }
  qv::GameObject* slotObject(Coord c) const;
  qv::GameObject* chipObject(Coord c) const;
  // The player may act now: the level is being played and the board is idle.
  bool mayAct() const { return play_ && play_->playing() && phase_ == Phase::Idle; }
  // The touch controller's switch. While it is off the board takes no swaps; each press on a cell is kept
  // for `takeTap` (a booster waiting for its target).
  void setTouch(bool on);
  bool touch() const { return touch_; }
  std::optional<Coord> takeTap() { return std::exchange(tap_, std::nullopt); }
  // A booster's change to the board, made only while the player may act: `change` answers whether it did
  // anything; then the board settles as after a swap (the level may end), but no move is spent.
  bool boost(const std::function<bool(Board&)>& change);
  // A cell's centre in the board element's units, and the layer booster pictures go on.
  glm::vec2 cellCentre(Coord c) const { return centre(c); }
  qv::GameObject* effectsLayer() const { return effects_; }
  // The cell under a point of the board element's screen rectangle, or none.
  std::optional<Coord> cellAt(glm::vec2 pixel, const qv::UiArea& area) const;

  // --- pointer ---
  void onPointerDown(const qv::UiPointerEvent& e) override;
  void onPointerClick(const qv::UiPointerEvent& e) override;
  bool handlesDrag() const override { return true; }
  void onBeginDrag(const qv::UiPointerEvent& e) override { onDrag(e); }
  void onDrag(const qv::UiPointerEvent& e) override;

 private:
  enum class Phase { Idle, Swap, SwapBack, Cascade, Ended };

  void build();
  void clear();
  glm::vec2 centre(Coord c) const;
  qv::GameObject& makeChip(const Chip& chip, Coord at, glm::vec2 offset, float pop);
  void sync();                       // chip objects follow the model's chips
  void applyEvents();                // effects, jelly, blocks, jam, scores
  void effect(const char* texture, Coord at, float size, float life, glm::vec2 to = {});
  void bubble(Coord at, int points);
  void animate(float dt);
  void showHint(bool on);
  void select(std::optional<Coord> c);
  void endMove();
  void logHint();

  std::unique_ptr<Play> play_;
  BoardHooks defaultHooks_;
  BoardHooks* hooks_ = &defaultHooks_;
  Phase phase_ = Phase::Ended;
  float phaseTime_ = 0.0f;
  float idleTime_ = 0.0f;
  float cell_ = 48.0f;
  Move swapping_{};
  std::optional<Coord> pressed_, selected_;
  bool dragUsed_ = false;
  bool touch_ = true;
  std::optional<Coord> tap_;
  bool boosting_ = false;
  std::optional<Move> hint_;
  bool hintShown_ = false;
  int cascadeSteps_ = 0;
  qv::GameObject *tiles_ = nullptr, *floor_ = nullptr, *slots_ = nullptr, *blocks_ = nullptr, *effects_ = nullptr,
                 *hints_ = nullptr;
  std::vector<qv::GameObject*> slotObjects_;   // by cell index
  std::vector<qv::GameObject*> floorObjects_;  // jelly by cell index
  std::vector<qv::GameObject*> jamObjects_;
  std::vector<qv::GameObject*> blockObjects_;
  std::map<uint32_t, ChipView*> chips_;        // by chip id
  struct Effect {
    qv::GameObject* obj;
    float age, life;
    glm::vec2 from, to;
    float size;
    bool text;
  };
  std::vector<Effect> effectsLive_;
};

}  // namespace m3
