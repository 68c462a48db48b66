// The advert kit's plain values: formats, errors, sizes, requests, the request configuration, adapter states
// and the network's settings.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ads {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
const char* formatName(AdFormat format);

// Why a load or a show failed. Codes follow the usual advert-network meanings.
struct AdError {
  enum Code : int { Internal = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3, Disabled = 4, AlreadyShowing = 5,
                    NotReady = 6, Injected = 7 };
  int code = Internal;
  std::string message;
  std::string describe() const { return "error " + std::to_string(code) + ": " + message; }
};

// A banner's size in density-independent pixels (160 per inch).
struct AdSize {
  int widthDp = 320;
  int heightDp = 50;
  bool adaptive = false;
  static AdSize standardBanner() { return {320, 50, false}; }
  // The adaptive anchored size for a banner `widthDp` wide on a screen whose height is `screenHeightDp`: about
  // an eighth of the screen's height, at least 50 dp on a portrait screen (32 on a landscape one), at most 90.
  static AdSize anchoredAdaptive(int widthDp, int screenHeightDp, bool landscape);
};

enum class AdPosition { Top, Bottom };

enum class ChildDirectedTreatment { Unspecified = -1, No = 0, Yes = 1 };

// Applies to every request made after it is set.
struct RequestConfiguration {
  ChildDirectedTreatment childDirected = ChildDirectedTreatment::Unspecified;
  std::vector<std::string> testDeviceIds;  // devices that get test adverts ("SIMULATOR" stands for any emulator)
};

// One advert request: targeting keywords and extras.
struct AdRequest {
  std::vector<std::string> keywords;
  AdRequest& addKeyword(std::string keyword) {
    if (!keyword.empty()) keywords.push_back(std::move(keyword));
    return *this;
  }
};

// What initialisation reports for each mediation adapter.
struct AdapterStatus {
  enum class State { NotReady, Ready };
  State state = State::NotReady;
  std::string description;
  double latencySeconds = 0.0;
};
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;  // by adapter name, sorted
};

// How often a load is answered with an advert.
struct Fill {
  enum class Mode { Always, Never, Ratio };
  Mode mode = Mode::Always;
  double ratio = 1.0;  // Ratio: the chance of a fill, 0..1
  // "always", "never" or a number from 0 to 1; anything else: false and `out` unchanged.
  static bool parse(std::string_view text, Fill& out);
  std::string describe() const;
};

struct NetworkSettings {
  bool enabled = true;               // off: every load fails with Disabled and nothing is shown
  Fill fill;
  double loadLatency = 0.25;         // seconds from a load (or initialisation) to its callback
  double interstitialCloseDelay = 3.0;  // seconds before an interstitial's close button appears
  double rewardedSeconds = 15.0;     // the rewarded video's countdown; closing before it ends pays nothing
  double appOpenFreshSeconds = 4 * 3600.0;  // an app-open advert older than this is stale and never shown
  uint32_t seed = 1;                 // the fill draws and the choice of creatives
  std::string deviceId;              // this device, compared with the request configuration's test devices

  // Reads "ads.enabled" (on/off), "ads.fill", "ads.latency" (seconds), "ads.interstitialClose",
  // "ads.rewardedSeconds" and "ads.appOpenFresh" through `lookup` (empty text: not set). Values that do not
  // parse keep the default and add a line to `problems`.
  static NetworkSettings fromLookup(const std::function<std::string(std::string_view)>& lookup,
                                    std::vector<std::string>* problems = nullptr);
};

}  // namespace ads
