// The jump game's screen, on the main camera: the score while playing, the best score before play, the end panel
// (score, best, the record sign), paying the coins at game over, playing again and leaving for the room.
#pragma once
#include <string_view>

#include "engine/core/behaviour.h"

namespace qv {
class UiText;
}

namespace game {

struct JumpShared;

class GameGUI : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view CheckHighscore = "CheckHighscore";
    static constexpr std::string_view Reinicia = "Reinicia";
    static constexpr std::string_view Salir = "Salir";
  };
  static constexpr double kLeaveDelay = 0.5;

  // --- set in the scene ---
  qv::Ref<qv::UiText> Marcador;     // the score while playing
  qv::Ref<qv::UiText> ScorePan;     // the end panel's score
  qv::Ref<qv::UiText> BestScorePan; // the end panel's best (before this game)
  qv::Ref<qv::UiText> MejorInicio;  // the best, shown on the start card
  qv::Ref<qv::UiText> PagoPan;      // the coins this game paid
  qv::ObjectRef NewRecordTxt;
  qv::ObjectRef PanelOscuro;
  qv::ObjectRef PanelFin;
  qv::ObjectRef Loading;
  qv::ObjectRef Jugador;

  // --- state ---
  int bestScore = 0;
  bool Final = false;

  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;

  void CheckHighscore();
  void Reinicia();
  void Salir();

 private:
  qv::Routine Sale();
  JumpShared& shared() const;
  bool leaving_ = false;
};

}  // namespace game
