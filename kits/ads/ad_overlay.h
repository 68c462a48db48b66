// The adverts on screen: a behaviour on the kept object "AdOverlay" that draws the network's screen model with
// the retained UI, over everything else, and reports the player's presses.
//
// Objects (for scripts and tests): "AdBanner" (the strip; a press opens its landing page), "AdFullScreen" (the
// full-screen advert, which blocks the pointer), "AdBadge" (its "Ad" marker), "AdCountdown" (the close or
// reward countdown), "AdClose" (the close button, there once it may be pressed).
#pragma once
#include <array>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"

namespace ads {

class Network;

// The ink a caption on `back` reads best in: white or a deep plum, whichever contrasts more (relative
// luminance, as the contrast guidelines measure it). The creatives' colours vary, so no one ink fits all.
glm::vec4 captionInk(const std::array<float, 4>& back);
// The contrast ratio of two opaque colours, 1 to 21.
float contrastRatio(glm::vec3 a, glm::vec3 b);

class AdOverlay : public qv::Behaviour {
 public:
  explicit AdOverlay(Network& network) : network_(network) {}
  void awake() override;
  void lateUpdate() override;
  void onDisable() override;
  void onDestroy() override;

  // The close button's handler.
  void AdClose();

 private:
  void setInsets(qv::UiInsets insets);  // the band the banner takes from the scenes' canvases
  void buildBanner();
  void buildFullScreen();
  void syncBanner(const struct ScreenSnapshot& s, glm::ivec2 screen);
  void syncFullScreen(const struct ScreenSnapshot& s, glm::ivec2 screen);

  Network& network_;
  qv::GameObject* banner_ = nullptr;
  qv::GameObject* fullScreen_ = nullptr;
  qv::GameObject* card_ = nullptr;
  qv::GameObject* close_ = nullptr;
  qv::UiImage* bannerBack_ = nullptr;
  qv::UiImage* bannerAction_ = nullptr;
  qv::UiText* bannerBadge_ = nullptr;
  qv::UiText* bannerHeadline_ = nullptr;
  qv::UiText* bannerBody_ = nullptr;
  qv::UiText* bannerActionText_ = nullptr;
  qv::UiImage* cardBack_ = nullptr;
  qv::UiImage* cardAction_ = nullptr;
  qv::UiImage* cardIcon_ = nullptr;
  qv::UiText* badge_ = nullptr;
  qv::UiText* headline_ = nullptr;
  qv::UiText* body_ = nullptr;
  qv::UiText* actionText_ = nullptr;
  qv::UiText* countdown_ = nullptr;
  qv::UiText* kind_ = nullptr;
  uint64_t bannerId_ = 0;
};

}  // namespace ads
