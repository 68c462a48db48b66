// A test scene that uses everything the desktop renderer draws: a toon-lit figure and creature with outlines,
// a skinned blend-shape body, point and spot lights, a textured floor, a sprite, particles, a mirror drawn by a
// second camera into a 400x300 render texture, a retained-UI bar with texts in three scripts and the
// immediate-mode GUI. The benchmark measures it; screenshots of it show what the renderer can do.
#pragma once
#include "engine/core/scene.h"

namespace qv::showcase {

inline constexpr const char* kSceneName = "showcase";

void build(Scene& scene);

}  // namespace qv::showcase
