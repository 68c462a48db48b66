// The boosters' and the HUD's pictures, painted by code: the spoon, the magic finger and the padlock of a
// locked booster ("m3/booster/spoon", "m3/booster/finger", "m3/booster/locked"), and the score's stars,
// full and empty ("m3/star/full", "m3/star/empty"). The pre-level bombs and ladybirds show the board's own
// bomb and ladybird pictures.
#pragma once
#include <string_view>

#include "engine/render/image.h"

namespace m3::boosterArt {

inline constexpr const char* kSpoon = "m3/booster/spoon";
inline constexpr const char* kFinger = "m3/booster/finger";
inline constexpr const char* kLocked = "m3/booster/locked";
inline constexpr const char* kStarFull = "m3/star/full";
inline constexpr const char* kStarEmpty = "m3/star/empty";

bool isArt(std::string_view name);
qv::Image paint(std::string_view name);  // empty for a name it does not know

}  // namespace m3::boosterArt
