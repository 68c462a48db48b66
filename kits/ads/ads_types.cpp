// The advert kit's plain values: sizes, fill and settings parsing.
#include "kits/ads/ads_types.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ads {

// Turns settings text into checked values, works out adaptive banner sizes and names the formats.
// NetworkSettings::fromLookup() starts from the defaults and overwrites a field only when its text
// parses and lies in range, so a bad value costs no more than a line in the problem list.
const char* formatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app-open";
  }
  return "?";
}

AdSize AdSize::anchoredAdaptive(int widthDp, int screenHeightDp, bool landscape) {
  int width = std::max(widthDp, 1);
  int height = static_cast<int>(std::lround(std::max(screenHeightDp, 1) / 8.0));
  // A portrait screen 800 dp high gives 100, cut to 90. One 360 dp high gives 45, which stands in
  // landscape but is raised to 50 in portrait.
  height = std::clamp(height, landscape ? 32 : 50, 90);
  return {width, height, true};
}

namespace {

bool parseNumber(std::string_view text, double& out) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Parsing stops at the first foreign character, so the end is checked to refuse "0.5s". The text
  // "inf" does parse and is refused as not finite.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

bool Fill::parse(std::string_view text, Fill& out) {
  if (text == "always") {
    out = {Mode::Always, 1.0};
    return true;
  }
  if (text == "never") {
    out = {Mode::Never, 0.0};
    return true;
  }
  double ratio = 0;
  if (!parseNumber(text, ratio) || ratio < 0.0 || ratio > 1.0) return false;
  // The text "1" stays a ratio of 1.0 and doesn't become Always.
  out = {Mode::Ratio, ratio};
  return true;
}

std::string Fill::describe() const {
  switch (mode) {
    case Mode::Always: return "always";
    case Mode::Never: return "never";
    case Mode::Ratio: return std::to_string(ratio);
  }
  return "?";
}

NetworkSettings NetworkSettings::fromLookup(const std::function<std::string(std::string_view)>& lookup,
                                            std::vector<std::string>* problems) {
  NetworkSettings s;
  auto complain = [&](std::string_view name, const std::string& value) {
    if (problems) problems->push_back("advert setting " + std::string(name) + "=\"" + value + "\" ignored");
  };
  if (std::string v = lookup("ads.enabled"); !v.empty()) {
    if (v == "on" || v == "true" || v == "1") s.enabled = true;
    else if (v == "off" || v == "false" || v == "0") s.enabled = false;
    else complain("ads.enabled", v);
  }
  if (std::string v = lookup("ads.fill"); !v.empty())
    if (!Fill::parse(v, s.fill)) complain("ads.fill", v);
  auto seconds = [&](std::string_view name, double& field, double max) {
    std::string v = lookup(name);
    if (v.empty()) return;
    double d = 0;
    // Both bounds are allowed. A latency of "60.5" is reported and leaves the default 0.25.
    if (parseNumber(v, d) && d >= 0.0 && d <= max) field = d;
    else complain(name, v);
  };
  seconds("ads.latency", s.loadLatency, 60.0);
  seconds("ads.interstitialClose", s.interstitialCloseDelay, 60.0);
  seconds("ads.rewardedSeconds", s.rewardedSeconds, 300.0);
  seconds("ads.appOpenFresh", s.appOpenFreshSeconds, 7 * 24 * 3600.0);
  return s;
}

}  // namespace ads
