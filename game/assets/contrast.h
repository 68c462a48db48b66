// Legibility of text on a colour: relative luminance and contrast ratio as screen-reading guidelines define
// them (sRGB), and the ratio a caption needs by its size.
#pragma once
#include "engine/render/color.h"

namespace game {

// 0 for black to 1 for white; alpha is ignored.
float relativeLuminance(const qv::Color& c);
// (lighter + 0.05) / (darker + 0.05): 1 for the same colour up to 21 for black on white.
float contrastRatio(const qv::Color& a, const qv::Color& b);
// Large text (24 px, or 19 px bold, at the reference resolution) needs 3:1, anything smaller 4.5:1.
bool largeText(int fontSize, bool bold);
float neededContrast(int fontSize, bool bold);
// Of white and the theme's ink, the one that reads on `background` (white when both do); on a mid-tone where
// neither reaches, the ink deepened to near black.
qv::Color readableInk(const qv::Color& background, int fontSize, bool bold);

}  // namespace game
