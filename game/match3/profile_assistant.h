// The profile keeper: loads the match-three profile when the scene starts, saves it whenever a page shows,
// refills lives over real time, and runs the first-run start until a level has been won.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/match3/user_profile.h"
#include "kits/match3/debug_panel.h"
#include "kits/match3/pages.h"

namespace game {

class ProfileAssistant : public qv::Behaviour {
 public:
  std::optional<UserProfile> local_profile;
  bool firstStartMenuSkiping = true;  // on the first run, level 1 starts at once
  std::string firstStartInventory;    // "id:count;..." granted on the first run
  qv::Ref<m3::Pages> pages;           // set in the scene: its shown pages save the profile
  qv::Ref<m3::DebugPanel> debugPanel; // set only with the developer setting: the two actions, the items

  const qv::MessageTable& messages() const override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void onDestroy() override;
  void update() override;

  void TryToSaveProfile(const std::string& page);
  void SaveUserInventory();
  void ClearData();
  void UnlockAllLevels();
  void save();  // writes the profile to the store

 private:
  qv::Routine FirstPass();
  qv::Routine LifeSystemRoutine();
  qv::Routine SaveUserInventoryRoutine();
  int subscription_ = 0;
};

// The next-life timer: hours, minutes and seconds ("01:05:09"), "00:00:00" for a time that has come.
std::string lifeTimerText(int64_t secondsLeft);

}  // namespace game
