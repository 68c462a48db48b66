// Relative luminance and contrast ratio of sRGB colours.
#include "game/assets/contrast.h"

#include <algorithm>
#include <cmath>

#include "game/assets/palette.h"

namespace game {

namespace {

// Undoes the sRGB curve for each channel, weights the results into a luminance, and compares two
// luminances as a ratio. readableInk() builds on this to choose a caption colour, taking the ratio
// it must reach from the text's size and weight.
float linear(float channel) {
  float c = std::clamp(channel, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float relativeLuminance(const qv::Color& c) {
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrastRatio(const qv::Color& a, const qv::Color& b) {
  float la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

bool largeText(int fontSize, bool bold) { return fontSize >= 24 || (bold && fontSize >= 19); }

float neededContrast(int fontSize, bool bold) { return largeText(fontSize, bold) ? 3.0f : 4.5f; }

qv::Color readableInk(const qv::Color& background, int fontSize, bool bold) {
  const qv::Color white(1.0f), ink = Palette::ui().text;
  const float needed = neededContrast(fontSize, bold);
  // White is tried first, so it wins when both would do. At 4.5:1 it passes up to a background
  // luminance of about 0.18, at 3:1 up to 0.30.
  if (contrastRatio(white, background) >= needed) return white;
  if (contrastRatio(ink, background) >= needed) return ink;
  // Mid-tones: the ink at its deepest, or white where even that reads worse.
  const qv::Color deep = shade(ink, 0.5f);
  return contrastRatio(deep, background) >= contrastRatio(white, background) ? deep : white;
}

}  // namespace game
