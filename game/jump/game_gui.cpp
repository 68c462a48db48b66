/*
 * Shows the score each frame and opens the end panel once, when the shared state becomes gameover.
 * The coins and the record are stored separately by CheckHighscore, on GameControl's message. The
 * best score is read at start and then left alone, so the panel can compare against the value from
 * before this game. Reinicia and Salir both leave the scene, and leaving_ lets only the first of
 * them act.
 */
#include "game/jump/game_gui.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/store/store.h"
#include "engine/ui/ui_text.h"
#include "game/jump/jump_keys.h"
#include "game/jump/jump_rules.h"
#include "game/jump/jump_state.h"
#include "game/scenes/scene_names.h"

namespace game {

namespace {

void show(const qv::ObjectRef& o, bool on) {
  if (qv::GameObject* g = o.get()) g->setActive(on);
}

void say(const qv::Ref<qv::UiText>& t, const std::string& words) {
  if (qv::UiText* u = t.get()) u->text = words;
}

}  // namespace

const qv::MessageTable& GameGUI::messages() const {
  static const auto table = qv::MessageTable::make<GameGUI>({
      {Msg::CheckHighscore, &GameGUI::CheckHighscore},
      {Msg::Reinicia, &GameGUI::Reinicia},
      {Msg::Salir, &GameGUI::Salir},
  });
  return table;
}

JumpShared& GameGUI::shared() const { return engine().service<JumpShared>(); }

void GameGUI::start() {
  // The score lives in an engine service, so a replay has to clear it here.
  shared().score = 0;
  qv::Store& store = engine().store();
  bestScore = store.has(keys::kBestScorePlatforms) ? store.getInt(keys::kBestScorePlatforms) : 0;
  show(PanelFin, false);
  show(PanelOscuro, false);
  Final = false;
  say(MejorInicio, "Best: " + std::to_string(bestScore));
}

void GameGUI::update() {
  if (engine().input().backReleased()) {
    show(PanelFin, false);
    Salir();
  }
  JumpShared& js = shared();
  say(Marcador, std::to_string(js.score));
  if (js.gameState == GameState::gameover && !Final) {
    show(PanelOscuro, true);
    show(PanelFin, true);
    Final = true;
    say(ScorePan, std::to_string(js.score));
    say(BestScorePan, std::to_string(bestScore));
    show(NewRecordTxt, js.score > bestScore);
    say(PagoPan, "+" + std::to_string(jump::payout(js.score)) + " coins");
  }
}

void GameGUI::CheckHighscore() {
  int score = shared().score;
  qv::Store& store = engine().store();
  store.setInt(keys::kPuntos, store.getInt(keys::kPuntos) + jump::payout(score));
  // bestScore keeps its old value: update still needs it to decide whether to show the record
  // sign.
  if (score > bestScore) store.setInt(keys::kBestScorePlatforms, score);
  store.save();
}

void GameGUI::Reinicia() {
  if (leaving_) return;
  leaving_ = true;
  show(PanelFin, false);
  show(PanelOscuro, false);
  engine().loadScene(scene().index());
}

void GameGUI::Salir() {
  if (leaving_) return;
  leaving_ = true;
  // The start card is shown at time scale 0, so normal speed is restored before Sale begins its
  // wait.
  engine().setTimeScale(1.0f);
  show(PanelOscuro, true);
  show(PanelFin, false);
  show(Loading, true);
  show(Jugador, false);
  startRoutine(Sale());
}

qv::Routine GameGUI::Sale() {
  show(PanelFin, false);
  // Leaves the loading picture up for half a second before the room is loaded.
  co_await qv::WaitSeconds(kLeaveDelay);
  engine().loadScene(scenes::kRoomIndex);
}

}  // namespace game
