// The level map's popups: the daily spin wheel (at most once a day, while the reward is due) and the
// rate-the-app request (from level 10, until the player answers it), with the buttons of their pages and the
// update panel's.
#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/match3/date_time.h"
#include "kits/match3/pages.h"
#include "kits/match3/wheel.h"

namespace qv {
class Engine;
class UiText;
}  // namespace qv

namespace game {

struct ProjectParameters;
class UserProfile;

enum class AppPlatform { IPhone, Other };

class ServiceAssistant : public qv::Behaviour {
 public:
  static constexpr const char* kRated = "Rated";
  // The local day ("2026-12-25") the wheel was last offered: it shows once a day even across scene loads.
  static constexpr const char* kWheelOfferedDay = "SpinWheel_offered";
  static constexpr const char* kAppStorePrefix = "https://apps.apple.com/app/id";

  bool rate_it_showed = false;
  bool daily_reward_showed = false;
  qv::Ref<m3::Pages> pages;
  qv::Ref<m3::SpinWheel> wheel;        // the "SpinWheel" page's wheel, its sectors the parameters' rewards
  qv::Ref<qv::UiText> wheelResult;     // what the wheel gave
  qv::ObjectRef spinButton;            // hidden once the wheel has given its gift
  std::vector<qv::UiText*> sectorCaptions;  // each sector's gift, redrawn when the language changes

  const qv::MessageTable& messages() const override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  // The back key on the wheel closes it, on the rating prompt answers "later"; the map's own back key
  // (to the room) is the next press.
  void update() override;

  void LevelMapPopup(const std::string& page);
  void RateIt();
  void Later();
  void NoThanks();
  void DownloadUpdate();
  void Quit();
  // The wheel page's buttons: spin (once per showing) and back to the map.
  void Spin();
  void CloseWheel();

  static std::string GetAppLink(AppPlatform platform, bool native, const std::string& appId);
  std::string GetAppLink(bool native) const;

  // The next time the daily reward falls due after `now` (local): today at `hour`:00, else tomorrow.
  static DateTime nextDailyReward(const DateTime& now, int hour);
  // Adds each "id:count" grant to the profile; the grants that did not parse are left out and false returned.
  static bool grant(UserProfile& profile, const std::vector<std::string>& items);
  // What a sector gives, in the player's language: "Lives +1", "Bombs +2, Ladybirds +1".
  static std::string rewardCaption(qv::Engine& engine, const std::vector<std::string>& items);
  // The developer panel's two actions, by their captions.
  static constexpr const char* kClearData = "Clear Data";
  static constexpr const char* kUnlockAllLevels = "Unlock all levels";

 private:
  qv::Routine LevelMapPopupRoutine(std::string page);
  qv::Routine BackRoutine(std::string page);
  void landed(int sector);
  void rated();
  int subscription_ = 0;
  int wheelSubscription_ = 0;
  int refreshSubscription_ = 0;
  void captionSectors();
};

}  // namespace game
