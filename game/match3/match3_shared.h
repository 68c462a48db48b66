// What the match-three classes share between their instances, one set per engine: the level registry,
// the slot registry, the board background, the current level, the shared keeper and session, the clock.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "game/match3/date_time.h"
#include "game/match3/user_profile.h"
#include "kits/match3/level.h"

namespace game {

class ProfileAssistant;
class LevelSession;
class ServiceAssistant;
class Slot;

// An engine service: `engine.service<Match3Shared>()`.
class Match3Shared {
 public:
  explicit Match3Shared(qv::Engine& engine) : clock(WallClock::of(engine.platform())) {}

  std::map<int, m3::LevelDesc> levels;        // Level.all: by level number, first description kept
  std::optional<int> currentLevel;            // the current level description's number
  std::map<m3::Coord, Slot*> slots;           // Slot.all, filled by Slot::Initialize
  std::string background;                     // FieldBackground.background: a texture name, "" for none
  ProjectParameters parameters;               // ProjectParameters' shared instance
  ProfileAssistant* profileAssistant = nullptr;
  LevelSession* session = nullptr;
  ServiceAssistant* serviceAssistant = nullptr;
  WallClock clock;  // the platform's wall clock; tests fix it

  const m3::LevelDesc* current() const {
    if (!currentLevel) return nullptr;
    auto it = levels.find(*currentLevel);
    return it == levels.end() ? nullptr : &it->second;
  }
};

}  // namespace game
