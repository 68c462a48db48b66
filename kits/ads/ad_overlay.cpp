// The adverts' overlay: the banner strip and the full-screen card, rebuilt from the network's screen model
// before every frame is drawn. Sizes are screen pixels (the canvas is one unit per pixel).
#include "kits/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "kits/ads/ad_network.h"

namespace ads {

namespace {

// Builds two element trees once, in awake(), and afterwards only refills them: lateUpdate() takes
// one snapshot of the network and hands it to the banner pass and the full-screen pass, which
// show, size, colour and word the elements. Presses go the other way, through button handlers that
// call the network, and show on screen only with a later snapshot. The sync methods use the
// element pointers unchecked, so awake() has to run first. The banner pass also reserves the
// banner's band through the UI insets, which are given back when no banner is left or the overlay
// goes away.
glm::vec4 rgba(const std::array<float, 4>& c) { return {c[0], c[1], c[2], c[3]}; }

// Undoes the sRGB curve for each channel, then weighs the linear values by how bright they look.
// The weights add up to 1, so black gives 0 and white 1, while a grey of 0.5 comes out near 0.21.
float luminance(glm::vec3 c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

constexpr glm::vec4 kPlum{0.16f, 0.11f, 0.20f, 1.0f};

// Adds the UiRect at once because frac() and the sync methods dereference it without a check.
qv::GameObject& child(qv::GameObject& parent, const std::string& name) {
  qv::GameObject& o = parent.scene().create(name, &parent);
  o.add<qv::UiRect>();
  return o;
}

qv::UiText& text(qv::GameObject& parent, const std::string& name, int size, glm::vec4 colour, qv::TextAnchor align) {
  qv::GameObject& o = child(parent, name);
  auto& t = o.add<qv::UiText>("", size);
  t.colour = colour;
  t.alignment = align;
  // Captions let the pointer through, so a press on the words reaches the button behind them.
  t.raycastTarget = false;
  t.bold = true;
  return t;
}

// Places an element by its parent's fractions: x0, y0, x1, y1 of the parent's rectangle, y up.
void frac(qv::GameObject& o, float x0, float y0, float x1, float y1) {
  auto& r = *o.get<qv::UiRect>();
  r.anchorMin = {x0, y0};
  r.anchorMax = {x1, y1};
  // With no extra size or offset the rectangle is exactly the anchored area, so it follows its
  // parent when the sync methods resize that.
  r.sizeDelta = {0, 0};
  r.anchoredPosition = {0, 0};
}

// Rounds up, so a countdown shows 1 until the time is really out: 2.1 gives "3". The tiny
// subtraction keeps a rounding error just above 3 from reading as "4", and times already past give
// "0".
std::string seconds(double s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s) - 1e-9))); }

}  // namespace

float contrastRatio(glm::vec3 a, glm::vec3 b) {
  float la = luminance(a), lb = luminance(b);
  // The brighter colour goes on top, so the order of the arguments doesn't matter. The 0.05 keeps
  // black from dividing by zero and sets the top value: white on black is 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec4 captionInk(const std::array<float, 4>& back) {
  glm::vec3 b(back[0], back[1], back[2]);
  // On a yellow of 1, 0.84, 0.25 white reaches about 1.4 and plum about 11, so plum is chosen; a
  // tie goes to white. The background's alpha plays no part.
  return contrastRatio(glm::vec3(1.0f), b) >= contrastRatio(glm::vec3(kPlum), b) ? glm::vec4(1.0f) : kPlum;
}

void AdOverlay::awake() {
  auto& canvas = gameObject().get<qv::Canvas>() ? *gameObject().get<qv::Canvas>() : gameObject().add<qv::Canvas>();
  // The sync methods work out sizes from the screen size in pixels, so any scaling by the canvas
  // would be applied on top of theirs.
  canvas.scaleMode = qv::CanvasScaleMode::ConstantPixelSize;
  canvas.scaleFactor = 1.0f;
  // Over every scene's canvases and the GUI, and over a game's notices in the same layer (the coin notice).
  canvas.sortOrder = qv::Canvas::kOverlaySortOrder + 10;
  canvas.ignoresInsets = true;  // the banner sits in the band it takes from the scenes
  if (!gameObject().get<qv::UiRect>()) gameObject().add<qv::UiRect>().stretch();
  buildBanner();
  buildFullScreen();
}

void AdOverlay::buildBanner() {
  banner_ = &child(gameObject(), "AdBanner");
  bannerBack_ = &banner_->add<qv::UiImage>("", glm::vec4(1));
  banner_->add<qv::UiButton>().onClick.add([this] {
    // The id is read when the press comes, not captured at build time, so this one handler serves
    // whichever banner was drawn last; 0 means none is up.
    if (bannerId_) network_.tapBanner(bannerId_);
  });
  // The "Ad" marker: a small yellow tab at the top left.
  qv::GameObject& tab = child(*banner_, "AdBannerTab");
  frac(tab, 0.0f, 0.62f, 0.045f, 1.0f);
  tab.add<qv::UiImage>("", glm::vec4(1.0f, 0.84f, 0.25f, 1.0f)).raycastTarget = false;
  bannerBadge_ = &text(tab, "AdBannerBadge", 12, {0.25f, 0.2f, 0.1f, 1}, qv::TextAnchor::MiddleCenter);
  frac(bannerBadge_->gameObject(), 0, 0, 1, 1);
  bannerHeadline_ = &text(*banner_, "AdBannerHeadline", 18, glm::vec4(1), qv::TextAnchor::MiddleLeft);
  frac(bannerHeadline_->gameObject(), 0.06f, 0.5f, 0.72f, 0.95f);
  bannerBody_ = &text(*banner_, "AdBannerBody", 13, {1, 1, 1, 0.92f}, qv::TextAnchor::MiddleLeft);
  bannerBody_->bold = false;
  frac(bannerBody_->gameObject(), 0.06f, 0.05f, 0.72f, 0.5f);
  qv::GameObject& action = child(*banner_, "AdBannerAction");
  frac(action, 0.75f, 0.18f, 0.97f, 0.82f);
  bannerAction_ = &action.add<qv::UiImage>("", glm::vec4(1));
  bannerAction_->frame = "rounded";
  // The drawn button is only a picture: a press on it falls through to the strip, whose own button
  // covers the whole banner.
  bannerAction_->raycastTarget = false;
  bannerActionText_ = &text(action, "AdBannerActionText", 15, {0.2f, 0.15f, 0.25f, 1}, qv::TextAnchor::MiddleCenter);
  frac(bannerActionText_->gameObject(), 0, 0, 1, 1);
  banner_->setActive(false);
}

void AdOverlay::buildFullScreen() {
  fullScreen_ = &child(gameObject(), "AdFullScreen");
  frac(*fullScreen_, 0, 0, 1, 1);
  fullScreen_->add<qv::UiImage>("", glm::vec4(0.05f, 0.04f, 0.10f, 0.88f));  // blocks the scene's pointer
  card_ = &child(*fullScreen_, "AdCard");
  cardBack_ = &card_->add<qv::UiImage>("", glm::vec4(1));
  cardBack_->frame = "rounded";
  qv::GameObject& icon = child(*card_, "AdIcon");
  frac(icon, 0.38f, 0.52f, 0.62f, 0.86f);
  cardIcon_ = &icon.add<qv::UiImage>("", glm::vec4(1));
  cardIcon_->frame = "rounded";
  cardIcon_->raycastTarget = false;
  kind_ = &text(icon, "AdKind", 30, glm::vec4(1), qv::TextAnchor::MiddleCenter);
  frac(kind_->gameObject(), 0, 0, 1, 1);
  headline_ = &text(*card_, "AdHeadline", 34, glm::vec4(1), qv::TextAnchor::MiddleCenter);
  frac(headline_->gameObject(), 0.05f, 0.38f, 0.95f, 0.50f);
  body_ = &text(*card_, "AdBody", 20, {1, 1, 1, 0.92f}, qv::TextAnchor::MiddleCenter);
  body_->bold = false;
  frac(body_->gameObject(), 0.08f, 0.25f, 0.92f, 0.38f);
  qv::GameObject& action = child(*card_, "AdAction");
  frac(action, 0.30f, 0.07f, 0.70f, 0.20f);
  cardAction_ = &action.add<qv::UiImage>("", glm::vec4(1));
  cardAction_->frame = "rounded";
  cardAction_->raycastTarget = false;
  actionText_ = &text(action, "AdActionText", 22, {0.2f, 0.15f, 0.25f, 1}, qv::TextAnchor::MiddleCenter);
  frac(actionText_->gameObject(), 0, 0, 1, 1);
  // The marker and the countdown sit on the dark frame above the card.
  badge_ = &text(*fullScreen_, "AdBadge", 18, {0.15f, 0.12f, 0.05f, 1}, qv::TextAnchor::MiddleCenter);
  auto& badgeBack = badge_->gameObject().add<qv::UiImage>("", glm::vec4(1.0f, 0.84f, 0.25f, 1.0f));
  badgeBack.frame = "rounded";
  badgeBack.raycastTarget = false;
  countdown_ = &text(*fullScreen_, "AdCountdown", 20, glm::vec4(1), qv::TextAnchor::MiddleRight);
  close_ = &child(*fullScreen_, "AdClose");
  auto& closeBack = close_->add<qv::UiImage>("", glm::vec4(1, 1, 1, 0.95f));
  closeBack.frame = "rounded";
  close_->add<qv::UiButton>().onClick.add([this] { AdClose(); });
  // Must stay the close button's first child, since syncFullScreen() finds it by that position to
  // set its font size.
  auto& cross = text(*close_, "AdCloseText", 20, {0.2f, 0.15f, 0.25f, 1}, qv::TextAnchor::MiddleCenter);
  cross.text = "Close";
  frac(cross.gameObject(), 0, 0, 1, 1);
  fullScreen_->setActive(false);
}

// Only tells the network; the card itself is hidden by syncFullScreen() once a snapshot holds no
// full-screen advert.
void AdOverlay::AdClose() { network_.closeFullScreen(); }

void AdOverlay::setInsets(qv::UiInsets insets) {
  if (auto* ui = engine().system<qv::UiSystem>()) ui->setInsets(insets);
}

// Without the overlay no banner is drawn, so the scenes get their whole screen back.
void AdOverlay::onDisable() { setInsets({}); }
// Repeated here so that giving the band back doesn't depend on onDisable() having run before.
void AdOverlay::onDestroy() { setInsets({}); }

void AdOverlay::lateUpdate() {
  // Both passes read this one copy, so the banner and the card show the same moment.
  ScreenSnapshot s = network_.snapshot();
  glm::ivec2 screen = engine().input().screenSize();
  syncBanner(s, screen);
  syncFullScreen(s, screen);
}

void AdOverlay::syncBanner(const ScreenSnapshot& s, glm::ivec2 screen) {
  // One banner at a time is drawn: the newest one placed.
  if (s.banners.empty()) {
    // Clearing the id also disarms the banner's press handler.
    bannerId_ = 0;
    banner_->setActive(false);
    setInsets({});
    return;
  }
  const BannerViewState& b = s.banners.back();
  bannerId_ = b.id;
  banner_->setActive(true);
  auto& r = *banner_->get<qv::UiRect>();
  float h = static_cast<float>(b.heightPx);
  float w = std::min(static_cast<float>(b.widthPx), static_cast<float>(screen.x));
  float y = b.position == AdPosition::Bottom ? 0.0f : 1.0f;
  r.anchorMin = r.anchorMax = {0.5f, y};
  // Anchor and pivot share the same edge point, so the strip grows inwards from the screen's edge
  // whatever its height.
  r.pivot = {0.5f, y};
  r.anchoredPosition = {0, 0};
  r.sizeDelta = {w, h};
  // The scenes' canvases move out of the banner's band in the same frame it appears, so nothing a player
  // can press lies under it.
  setInsets(b.position == AdPosition::Bottom ? qv::UiInsets{h, 0} : qv::UiInsets{0, h});
  bannerBack_->colour = rgba(b.creative.background);
  bannerAction_->colour = rgba(b.creative.accent);
  // Replaces the inks given at build time, which serve only until the first banner is drawn.
  bannerHeadline_->colour = bannerBody_->colour = captionInk(b.creative.background);
  bannerActionText_->colour = captionInk(b.creative.accent);
  bannerBadge_->text = b.creative.badge;
  bannerHeadline_->text = b.creative.headline;
  bannerBody_->text = b.creative.body;
  bannerActionText_->text = b.creative.action;
  // Font sizes follow the strip's height, with floors to keep them legible: 50 pixels give a
  // headline of 18, while 20 pixels would give 7 and are raised to 10.
  bannerHeadline_->fontSize = std::max(10, static_cast<int>(h * 0.36f));
  bannerBody_->fontSize = std::max(8, static_cast<int>(h * 0.26f));
  bannerActionText_->fontSize = std::max(9, static_cast<int>(h * 0.28f));
  bannerBadge_->fontSize = std::max(8, static_cast<int>(h * 0.22f));
}

void AdOverlay::syncFullScreen(const ScreenSnapshot& s, glm::ivec2 screen) {
  if (!s.fullScreen) {
    fullScreen_->setActive(false);
    return;
  }
  const FullScreenView& v = *s.fullScreen;
  fullScreen_->setActive(true);
  float sh = static_cast<float>(screen.y), sw = static_cast<float>(screen.x);
  // The shorter side decides, so turning the device keeps the text size: 1920x1080 and 1080x1920
  // both give 2.25.
  float unit = std::min(sw, sh) / 480.0f;  // 1 at 800x480
  // The card: most of the screen's height, at most as wide as 1.3 times its height.
  float ch = sh * 0.78f, cw = std::min(sw * 0.86f, ch * 1.3f);
  auto& cr = *card_->get<qv::UiRect>();
  cr.anchorMin = cr.anchorMax = {0.5f, 0.5f};
  // At 800x480 the height sets the width, about 487 by 374; at 480x800 the limit of 86 percent of
  // the screen's width takes over, about 413 by 624.
  cr.sizeDelta = {cw, ch};
  // Moved down to make room for the row above: on a screen 480 high the card's top edge lies 168
  // above the centre and the row's middle about 214.
  cr.anchoredPosition = {0, -sh * 0.04f};
  cardBack_->colour = rgba(v.creative.background);
  cardIcon_->colour = rgba(v.creative.accent);
  cardAction_->colour = rgba(v.creative.accent);
  headline_->colour = body_->colour = captionInk(v.creative.background);
  kind_->colour = actionText_->colour = captionInk(v.creative.accent);
  kind_->text = v.format == AdFormat::Rewarded ? "Video" : "Play";
  kind_->fontSize = static_cast<int>(22 * unit);
  headline_->text = v.creative.headline;
  headline_->fontSize = static_cast<int>(30 * unit);
  body_->text = v.creative.body;
  body_->fontSize = static_cast<int>(17 * unit);
  actionText_->text = v.creative.action;
  actionText_->fontSize = static_cast<int>(19 * unit);

  float top = sh * 0.5f - sh * 0.055f;  // the row above the card, from the centre
  auto& br = *badge_->gameObject().get<qv::UiRect>();
  br.anchorMin = br.anchorMax = {0.5f, 0.5f};
  // A marker of up to two bytes, such as "Ad", gets the narrow tab; longer wording gets the wide
  // one.
  br.sizeDelta = {(v.creative.badge.size() > 2 ? 90.0f : 44.0f) * unit, 28 * unit};
  // Positions are those of the element's middle, so half its own width is added to line its left
  // edge up with the card's.
  br.anchoredPosition = {-cw * 0.5f + br.sizeDelta.x * 0.5f, top};
  badge_->text = v.creative.badge;
  badge_->fontSize = static_cast<int>(17 * unit);

  // The tolerance lets a clock that falls short by a rounding error count as having arrived. This
  // one flag also decides the countdown's words and place, so they change in the same frame as the
  // button.
  bool closable = s.now + 1e-9 >= v.closableAt;
  close_->setActive(closable);
  auto& xr = *close_->get<qv::UiRect>();
  xr.anchorMin = xr.anchorMax = {0.5f, 0.5f};
  xr.sizeDelta = {96 * unit, 32 * unit};
  xr.anchoredPosition = {cw * 0.5f - xr.sizeDelta.x * 0.5f, top};
  close_->transform().children().front()->gameObject().get<qv::UiText>()->fontSize = static_cast<int>(17 * unit);

  std::string words;
  // A rewarded video counts down to its reward, even when the close button is already there. The
  // other formats count down to the button and then show nothing.
  if (v.format == AdFormat::Rewarded) {
    bool done = v.rewardEarned || s.now + 1e-9 >= v.rewardAt;
    words = done ? "Reward earned" : "Reward in " + seconds(v.rewardAt - s.now) + " s";
  } else if (!closable) {
    words = "Close in " + seconds(v.closableAt - s.now) + " s";
  }
  countdown_->text = words;
  countdown_->fontSize = static_cast<int>(18 * unit);
  auto& tr = *countdown_->gameObject().get<qv::UiRect>();
  tr.anchorMin = tr.anchorMax = {0.5f, 0.5f};
  // Half the card wide and centred a quarter to the right, the box ends at the card's right edge,
  // where its right-aligned text sits. With the button there it moves left by 96 + 12 units: at
  // 800x480 its right edge goes from 243 to 135.
  tr.sizeDelta = {cw * 0.5f, 32 * unit};
  // Left of the close button when there is one, else at the card's right edge.
  tr.anchoredPosition = {cw * 0.25f - (closable ? xr.sizeDelta.x + 12 * unit : 0.0f), top};
}

}  // namespace ads
