// The match-three screens' texts (texts/texts.txt, compiled in) and the one table they live in.
#pragma once
#include <string>
#include <string_view>

#include "kits/match3/localisation.h"

namespace qv {
class Engine;
}

namespace game {

class Match3Texts {
 public:
  static std::string_view text();
  // The engine's table, filled from the game's texts the first time it is asked for and set to the
  // player's language (the one chosen before, else the system's, else English).
  static m3::Localisation& table(qv::Engine& engine);
  static std::string get(qv::Engine& engine, std::string_view key) { return table(engine).get(key); }
};

}  // namespace game
