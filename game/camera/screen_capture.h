// The screenshot button: the whole screen as a PNG in the app's data folder, taken with the button's own
// buttons hidden, then opened with the system's viewer. While it is being taken the room hides its buttons too
// (the class-wide flag `takeHiResShot`). A shutter flash and the saved file's name follow the picture.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"

namespace qv {
class AudioClip;
class UiImage;
class UiText;
}  // namespace qv

namespace game {

class ScreenCapture : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view TakeHiResShot = "TakeHiResShot";
  };
  static constexpr double kShowAgainAfter = 2.1;  // seconds the buttons stay hidden
  static constexpr double kFlashSeconds = 0.35;

  // --- set in the scene ---
  qv::ObjectRef Botones;                 // the buttons hidden while the picture is taken (optional)
  std::shared_ptr<qv::AudioClip> Beep;   // shutter
  qv::Ref<qv::UiImage> Destello;         // a white veil that flashes after the picture (optional)
  qv::ObjectRef CartelFoto;              // the card that shows the saved file's name for a moment (optional)
  qv::Ref<qv::UiText> NombreFoto;        // its text
  // --- the last file asked for ---
  std::filesystem::path pathToImage;

  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;
  void lateUpdate() override;

  void TakeHiResShot();
  std::string ScreenShotName();
  // Whether the last picture was really written (known from the end of the frame it was taken in).
  bool lastSaved() const { return saved_; }

 private:
  qv::Routine showAgain(std::filesystem::path path);
  bool& flag();

  bool saved_ = false;
  double flashUntil_ = -1.0;
};

}  // namespace game
