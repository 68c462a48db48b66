// What the jump game's classes share: the game state every behaviour checks and the running score. One set per
// engine (`engine.service<JumpShared>()`), never statics, so two engines in one test process stay apart.
#pragma once

namespace game {

enum class GameState { playing = 0, gameover = 1, inicio = 2 };

struct JumpShared {
  GameState gameState = GameState::inicio;  // GameControl's
  int score = 0;                            // GameGUI's: the greatest whole height of the running game
};

}  // namespace game
