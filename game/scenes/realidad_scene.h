// The builder of the camera view "realidad": the live camera picture on "PlanoFondo" behind the scene, the
// switch, turn, screenshot, share and exit buttons, the camera notice and the controller "interfacerealidad".
#pragma once
#include <string_view>

namespace qv {
class Scene;
}

namespace game {

void buildRealidad(qv::Scene& scene);

// Objects of the camera view that tests and scripts look for.
inline constexpr std::string_view kCanvasRealidad = "CanvasRealidad";  // the interface canvas (hidden to share)
inline constexpr std::string_view kBotonesRealidad = "Botones";        // the buttons (hidden for a screenshot)
inline constexpr std::string_view kBtnCamara = "BtnCamara";
inline constexpr std::string_view kAvisoCamara = "AvisoCamara";
inline constexpr std::string_view kScreenCapture = "ScreenCapture";
inline constexpr std::string_view kShareScreenShot = "ShareScreenShot";

}  // namespace game
