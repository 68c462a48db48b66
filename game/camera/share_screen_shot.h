// The share button: the screen grabbed without the interface canvas, written as a 24-bit PNG to the app's cache
// folder, opened, and handed to the platform's share facility with a subject and an invitation to the game.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"

namespace qv {
class AudioClip;
}

namespace game {

class ShareScreenShot : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view ButtonShare = "ButtonShare";
    static constexpr std::string_view CanvasVisible = "CanvasVisible";
    static constexpr std::string_view ShareMethode = "ShareMethode";
  };
  static constexpr std::string_view kSubject = "Check this!";
  static constexpr std::string_view kText = "My virtual manga girl, download ";
  static constexpr double kCanvasBackAfter = 2.0;

  // --- set in the scene ---
  std::string AndroidUrl;               // the game's store address, appended to the share text
  std::shared_ptr<qv::AudioClip> Beep;
  qv::ObjectRef CanvasInt;              // carries the interface canvas hidden while the screen is grabbed
  // --- the last share ---
  bool isProcessing = false;
  float width = 0.0f, height = 0.0f, offsetX = 0.0f, offsetY = 0.0f;
  std::filesystem::path destination;

  const qv::MessageTable& messages() const override;

  void ButtonShare();
  void CanvasVisible();
  void ShareMethode();

 private:
  qv::Routine share();
  void setCanvas(bool on);
};

}  // namespace game
