// Messages to the ad manager on "publicidadadmob": sent only when that object exists, no receiver required.
#pragma once
#include <string_view>

namespace qv {
class Engine;
}

namespace game {

inline constexpr std::string_view kAdManager = "publicidadadmob";  // the kept object of the ad manager

inline constexpr std::string_view kMuestraCompleto = "MuestraCompleto";  // a full-screen advert
inline constexpr std::string_view kOcultaTodos = "OcultaTodos";          // hide every advert
inline constexpr std::string_view kMuestraBanner = "MuestraBanner";      // show the banner

void sendToAds(qv::Engine& engine, std::string_view message);

}  // namespace game
