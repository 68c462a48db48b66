// The ad manager: its messages, start-up, the three advert kinds, the reward, and the app-open advert on
// return. Every advert callback's effect is posted to the main thread.
#include "game/ads/menu.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "game/state/ad_messages.h"
#include "kits/ads/ads_system.h"
#include "kits/ads/app_open_ad_manager.h"
#include "kits/ads/banner_view.h"
#include "kits/ads/interstitial_ad.h"
#include "kits/ads/rewarded_ad.h"

namespace game {

static_assert(Menu::kMuestraBanner == kMuestraBanner && Menu::kOcultaTodos == kOcultaTodos &&
              Menu::kMuestraCompleto == kMuestraCompleto, "the senders' names are the manager's names");

const qv::MessageTable& Menu::messages() const {
  static const auto table = qv::MessageTable::make<Menu>({
      {std::string(kMuestraBanner), &Menu::MuestraBanner},
      {std::string(kOcultaTodos), &Menu::OcultaTodos},
      {std::string(kMuestraCompleto), &Menu::MuestraCompleto},
      {std::string(kPreparaCompleto), &Menu::PreparaCompleto},
      {std::string(kMuestraVideo), &Menu::MuestraVideo},
      {std::string(kMuestraVideoMechero), &Menu::MuestraVideoMechero},
      {std::string(kOcultaPuntos), &Menu::OcultaPuntos},
  });
  return table;
}

namespace {

// Settings: the ad unit identifiers, the test device and the targeting keyword.
std::string setting(const qv::Engine& e, std::string_view name, std::string_view fallback) {
  std::string v = e.settings().get(name);
  return v.empty() ? std::string(fallback) : v;
}

}  // namespace

Menu::Menu() : self_(std::make_shared<Menu*>(this)) {}

Menu::~Menu() = default;

std::function<void()> Menu::onMain(std::function<void(Menu&)> effect) {
  qv::MainThreadQueue* queue = &engine().mainThread();
  std::weak_ptr<Menu*> self = self_;
  return [queue, self, effect = std::move(effect)] {
    queue->post([self, effect] {
      if (auto menu = self.lock()) effect(**menu);
    });
  };
}

// --- creation and start-up ---

void Menu::awake() {
  Consentido = false;
  // The first manager stays for the life of the app; a later copy (the title scene loaded again) stops
  // answering at once and goes.
  for (const auto& obj : engine().keptScene().objects())
    for (Menu* other : obj->getAll<Menu>())
      if (other != this && !other->copy_) {
        copy_ = true;
        self_.reset();
        gameObject().setActive(false);
        scene().destroy(gameObject());
        return;
      }
  engine().keep(gameObject());
}

void Menu::start() {
  if (copy_) return;
  auto* system = engine().system<ads::AdsSystem>();
  if (!system) {
    log("Publicidad: no advert network in this build");
    return;
  }
  network_ = &system->network();
  ads::Network& net = *network_;

  // 1. The adapters' states go to the log.
  net.initialize([this, self = std::weak_ptr<Menu*>(self_), queue = &engine().mainThread()](
                     const ads::InitializationStatus& status) {
    std::vector<std::string> lines;
    for (const auto& [name, adapter] : status.adapters)
      lines.push_back("Adapter: " + name +
                      (adapter.state == ads::AdapterStatus::State::Ready ? " is initialized." : " not ready."));
    queue->post([self, lines] {
      if (auto m = self.lock())
        for (const auto& l : lines) (*m)->log(l);
    });
  });
  // 2. The request configuration.
  net.setRequestConfiguration({ads::ChildDirectedTreatment::Unspecified,
                               {"SIMULATOR", setting(engine(), "ads.testDevice", "quorvain-test-device")}});
  // 3. Once initialised, the banner is requested on the main thread, unless "MuestraBanner" made one first
  // (replacing that one would take a banner the player can see off the screen).
  net.initialize([post = onMain([](Menu& m) {
                   if (!m.bannerView) m.RequestBanner();
                 })](const ads::InitializationStatus&) { post(); });
  // 4. The app-open advert.
  appOpen_ = std::make_unique<ads::AppOpenAdManager>(net, setting(engine(), "ads.appOpenUnit", "house/app-open"),
                                                     setting(engine(), "ads.keyword", "virtual pet"));
  appOpen_->setEvents({.onOpening = onMain([](Menu& m) { m.coverGame(); }),
                       .onClosed = onMain([](Menu& m) {
                         m.ViendoCompleto = true;
                         m.uncoverGame();
                       })});
  appOpen_->loadAd();
  // 5. Ready: the first interstitial is asked for shortly.
  Consentido = true;
  invoke(std::string(kPreparaCompleto), 0.2);
  // 6. The rewarded video.
  RequestRewarded();
}

void Menu::onDestroy() {
  self_.reset();  // nothing posted runs after this
  if (network_) uncoverGame();
  bannerView.reset();
  interstitialAd.reset();
  rewardedAd.reset();
  closedVideos_.clear();
  appOpen_.reset();
}

bool Menu::advertsOff() const {
  return engine().settings().get("adverts") == "off" || engine().store().getInt(kNoAdsKey, 0) == 1;
}

ads::AdRequest Menu::request() const {
  return ads::AdRequest{}.addKeyword(setting(engine(), "ads.keyword", "virtual pet"));
}

// --- the full-screen cover ---

void Menu::coverGame() {
  if (savedTimeScale_ >= 0.0f) return;
  savedTimeScale_ = time().timeScale;
  engine().setTimeScale(0.0f);
}

void Menu::uncoverGame() {
  if (savedTimeScale_ < 0.0f) return;
  engine().setTimeScale(savedTimeScale_);
  savedTimeScale_ = -1.0f;
}

// --- the banner ---

void Menu::RequestBanner() {
  if (!network_ || advertsOff()) return;
  bannerView.reset();
  ads::Network& net = *network_;
  ads::AdSize size = ads::AdSize::anchoredAdaptive(net.screenWidthDp(), net.screenHeightDp(), net.landscape());
  bannerView = std::make_unique<ads::BannerView>(net, setting(engine(), "ads.bannerUnit", "house/banner"), size,
                                                 ads::AdPosition::Bottom);
  float height = bannerView->heightInPixels(), width = bannerView->widthInPixels();
  bannerView->setEvents({
      .onLoaded = onMain([height, width](Menu& m) {
        char line[96];
        std::snprintf(line, sizeof line, "Ad Height: %d, width: %d", static_cast<int>(height), static_cast<int>(width));
        m.log(line);
      }),
      .onFailedToLoad = [post = onMain([](Menu& m) { m.log("Banner failed to load"); })](const ads::AdError&) {
        post();
      },
      .onOpening = onMain([](Menu& m) { m.OnAdOpeningEvent.invoke(); }),
      .onClosed = onMain([](Menu& m) { m.OnAdClosedEvent.invoke(); }),
  });
  bannerView->load(request());
}

void Menu::MuestraBanner() {
  if (!Consentido || advertsOff()) return;
  if (!bannerView) RequestBanner();
  if (bannerView) bannerView->show();
}

void Menu::OcultaTodos() {
  if (!Consentido || !bannerView) return;
  bannerView->hide();
}

// --- the interstitial ---

void Menu::RequestInterstitial() {
  if (!network_) return;
  interstitialAd = std::make_unique<ads::InterstitialAd>(
      *network_, setting(engine(), "ads.interstitialUnit", "house/interstitial"));
  interstitialAd->setEvents({
      // Loaded only marks it loaded: it neither claims a full-screen advert was watched (which would keep
      // the first app-open advert away) nor touches the running scene's time scale.
      .onLoaded = onMain([](Menu& m) { m.Cargado = true; }),
      .onFailedToLoad = [post = onMain([](Menu& m) { m.Cargado = false; })](const ads::AdError&) { post(); },
      .onOpening = onMain([](Menu& m) {
        m.Cargado = false;
        m.ViendoCompleto = false;
        m.coverGame();
      }),
      .onClosed = onMain([](Menu& m) {
        m.ViendoCompleto = true;
        m.Cargado = false;  // opening cleared it already: the next one is asked for at once
        m.PreparaCompleto();
        m.uncoverGame();
      }),
  });
  interstitialAd->load(request());
}

void Menu::PreparaCompleto() {
  if (!Consentido || Cargado || advertsOff()) return;
  RequestInterstitial();
}

void Menu::MuestraCompleto() {
  if (!Consentido || advertsOff()) return;
  if (interstitialAd && interstitialAd->isLoaded()) {
    ViendoCompleto = true;
    interstitialAd->show();
  }
}

// --- the rewarded video ---

void Menu::RequestRewarded() {
  if (!network_) return;
  // The closed video is kept until the next one closes: its reward may still be on its way.
  if (rewardedAd) closedVideos_.push_back(std::move(rewardedAd));
  if (closedVideos_.size() > 1) closedVideos_.erase(closedVideos_.begin());
  uint64_t serial = ++videoSerial_;
  rewardedAd = std::make_unique<ads::RewardedAd>(*network_, setting(engine(), "ads.rewardedUnit", "house/rewarded"));
  rewardedAd->setEvents({
      .onFailedToLoad = [post = onMain([](Menu& m) { m.OnAdFailedToLoadEvent.invoke(); })](const ads::AdError&) {
        post();
      },
      .onOpening = onMain([](Menu& m) {
        m.OnAdOpeningEvent.invoke();
        m.coverGame();
      }),
      .onClosed = onMain([serial](Menu& m) {
        if (m.videoSerial_ == serial) m.RequestRewarded();
        m.ViendoCompleto = true;
        m.uncoverGame();
      }),
      .onFailedToShow = [post = onMain([](Menu& m) { m.OnAdFailedToShowEvent.invoke(); })](const ads::AdError&) {
        post();
      },
      .onUserEarnedReward = [post = onMain([serial](Menu& m) { m.PayReward(serial); })](const ads::Reward&) {
        post();
      },
  });
  rewardedAd->load(request());
}

void Menu::MuestraVideo() {
  if (!Consentido || !rewardedAd || !rewardedAd->isLoaded()) return;
  ViendoCompleto = true;
  rewardedAd->show();
}

void Menu::MuestraVideoMechero() { MuestraVideo(); }

bool Menu::videoReady() const {
  return Consentido && rewardedAd && rewardedAd->isLoaded() && network_ && !network_->fullScreenShowing();
}

void Menu::PayReward(uint64_t video) {
  if (!paidVideos_.insert(video).second) return;  // one reward per video
  log("Recompensa recibida");
  qv::Store& store = engine().store();
  store.setInt("puntos", store.getInt("puntos", 0) + kReward);
  store.save();
  if (qv::GameObject* notice = PuntosGanados.get()) {
    notice->setActive(true);
    invoke(std::string(kOcultaPuntos), 3.0);
  }
  ViendoCompleto = true;
}

void Menu::OcultaPuntos() {
  if (qv::GameObject* notice = PuntosGanados.get()) notice->setActive(false);
}

// --- leaving and coming back to the app ---

void Menu::onApplicationPause(bool paused) {
  // On a phone a full-screen advert is an activity of its own: the game pauses when it opens and resumes when
  // it closes, and its callbacks set ViendoCompleto again before that resume. Here the advert is an overlay
  // and the app does not pause under it, so the flag is kept through the player's next pause and read (and
  // cleared) at the resume: the first return after a full-screen advert shows no app-open advert, the next
  // one does.
  if (copy_ || paused) return;
  if (!ViendoCompleto && appOpen_ && !advertsOff()) appOpen_->showAdIfAvailable();
  ViendoCompleto = false;
}

}  // namespace game
