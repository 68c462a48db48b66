// The game's side of a level being played: it starts the current level on the board (a life is spent
// first), gives the board's slots, generators, teleports and jelly their game pieces, and settles a won or
// lost level in the profile: the life back, "FirstPass", the best score, the next level, the result page.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_event.h"
#include "kits/match3/board_view.h"
#include "kits/match3/pages.h"

namespace qv {
class UiText;
}

namespace game {

class DinaLabel;
class Jelly;
class Slot;

class LevelSession : public qv::Behaviour, public m3::BoardHooks, public m3::ChipSource {
 public:
  // --- set in the scene ---
  qv::Ref<m3::BoardView> board;
  qv::Ref<m3::Pages> pages;
  qv::ObjectRef movesLabel, timeLabel;  // the HUD shows one: moves left, or time left
  qv::Ref<qv::UiText> limitTitle;
  qv::Ref<DinaLabel> targetLabel;       // filled by the level's target kind
  std::vector<qv::Ref<qv::UiText>> starTexts;  // show the stars earned so far

  const qv::MessageTable& messages() const override;
  void awake() override;
  void start() override;
  void onDestroy() override;
  void update() override;

  // The board controller's start of the current level description.
  void StartCurrentLevel();
  void BtnMapa();      // back to the level list
  void BtnOtraVez();   // play the current level again
  m3::Play* play() { return board ? board->play() : nullptr; }
  void refresh();
  void showScore(Slot& slot, int points);

  // --- the board's hooks ---
  void slotCreated(qv::GameObject& slot, const m3::Cell& cell) override;
  void slotsReady(const m3::Board& b) override;
  void placeChip(m3::ChipView& chip, qv::GameObject* slot) override;
  void jellyCreated(qv::GameObject& jelly, const m3::Cell& cell) override;
  void blockCreated(qv::GameObject& block, const m3::Cell& cell) override;
  bool blockCrushed(qv::GameObject& block, int layersLeft) override;
  void bombMade(m3::ChipView& bomb) override;
  bool jellyCrushed(qv::GameObject& jelly, int layersLeft) override;
  void levelStarted(const m3::LevelDesc& level) override;
  void moveMade(const m3::Play& play) override;
  void levelEnded(const m3::Play& play) override;
  void soundShot(std::string_view name) override;
  // The board's generators ask the slot's generator for each new chip.
  m3::Chip next(m3::Board& board, m3::Coord at) override;

 private:
  std::vector<Slot*> slots_;
  std::map<m3::Coord, Jelly*> jellies_;
  float timeShown_ = -1;
  int pageSubscription_ = 0;
};

}  // namespace game
