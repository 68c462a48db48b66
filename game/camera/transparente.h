// The camera picture behind the camera view: "PlanoFondo" opens a camera of the device and shows its live picture
// on its own material, switches between the first two cameras (the second shown mirrored) and can turn the
// picture by 90 degrees. With no camera, or one that will not open, the plane keeps its own picture and a short
// notice says why. The camera never runs while the app is paused or after the scene is left.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/video/camera_device.h"

namespace qv {
class Texture;
class UiText;
class WebcamTexture;
}  // namespace qv

namespace game {

class transparente : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view EnciendeCam = "EnciendeCam";
    static constexpr std::string_view ApagaCamara = "ApagaCamara";
    static constexpr std::string_view ConmutaCamara = "ConmutaCamara";
    static constexpr std::string_view Rota = "Rota";
  };
  struct Obj {
    static constexpr std::string_view Plano = "PlanoFondo";
  };
  // The notices shown over the view instead of a black plane.
  static constexpr std::string_view kNoCamera = "No camera found: the view shows its own picture.";
  static std::string cannotOpen(const std::string& camera) { return "The camera \"" + camera + "\" could not be opened."; }

  // --- set in the scene ---
  qv::ObjectRef BtnCamara;       // the switch-camera button: shown only with two cameras or more
  qv::ObjectRef AvisoPanel;      // the notice's card, hidden while a picture shows
  qv::Ref<qv::UiText> Aviso;     // its line
  // --- set at start ---
  std::shared_ptr<qv::WebcamTexture> webcamTexture;
  std::vector<qv::CameraDevice> devices;
  int CualCam = 0;               // the camera in use: 0 or 1
  glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 Escala{1.0f};

  const qv::MessageTable& messages() const override;
  void start() override;
  void onDisable() override;
  void onApplicationPause(bool paused) override;

  void EnciendeCam();
  void ApagaCamara();
  void ConmutaCamara();
  void Rota();

  bool pictureShowing() const;

 private:
  void notice(const std::string& words);

  std::shared_ptr<qv::Texture> ownPicture_;  // the plane's texture as built, shown whenever no camera is
  bool resumeOnReturn_ = false;              // the camera was running when the app was paused
};

}  // namespace game
