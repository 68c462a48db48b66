// The ad manager `Menu` on "publicidadadmob": owns the banner, the interstitial and the rewarded video, asks the
// app-open advert manager to load and show, and pays 150 coins into "puntos" for a watched video.
//
// It lives on an object kept across scene loads; a later copy (the title scene is loaded again) takes itself
// out at once. Every advert callback arrives on the advert kit's own thread; the manager posts each one's
// effects to the main thread (Engine::mainThread), so they run at the start of the next frame.
//
// Adverts can be turned off (the setting "adverts" = "off", or the store key "SinAnuncios" = 1 from the
// options toggle): then no banner, no interstitial and no app-open advert; rewarded videos still play when
// the player asks for one.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_event.h"

namespace ads {
class AppOpenAdManager;
class BannerView;
class InterstitialAd;
class Network;
class RewardedAd;
struct AdRequest;
}  // namespace ads

namespace game {

class Menu : public qv::Behaviour {
 public:
  static constexpr std::string_view kObjectName = "publicidadadmob";
  static constexpr std::string_view kMuestraBanner = "MuestraBanner";
  static constexpr std::string_view kOcultaTodos = "OcultaTodos";
  static constexpr std::string_view kMuestraCompleto = "MuestraCompleto";
  static constexpr std::string_view kPreparaCompleto = "PreparaCompleto";
  static constexpr std::string_view kMuestraVideo = "MuestraVideo";
  static constexpr std::string_view kMuestraVideoMechero = "MuestraVideoMechero";
  static constexpr std::string_view kOcultaPuntos = "OcultaPuntos";
  static constexpr std::string_view kNoAdsKey = "SinAnuncios";  // 1: the player turned adverts off
  static constexpr int kReward = 150;

  Menu();
  ~Menu() override;

  std::unique_ptr<ads::BannerView> bannerView;
  std::unique_ptr<ads::InterstitialAd> interstitialAd;
  std::unique_ptr<ads::RewardedAd> rewardedAd;
  bool Consentido = false;
  bool Cargado = false;
  bool ViendoCompleto = false;
  qv::ObjectRef PuntosGanados;
  qv::UiEvent<> OnAdOpeningEvent, OnAdClosedEvent, OnAdFailedToLoadEvent, OnAdFailedToShowEvent;

  const qv::MessageTable& messages() const override;
  void awake() override;
  void start() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

  void MuestraBanner();
  void OcultaTodos();
  void MuestraCompleto();
  void PreparaCompleto();
  void MuestraVideo();
  void MuestraVideoMechero();
  void OcultaPuntos();

  // A rewarded video is loaded and nothing covers the screen: watch-a-video buttons show then.
  bool videoReady() const;
  bool advertsOff() const;
  bool isCopy() const { return copy_; }
  ads::Network* network() const { return network_; }

 private:
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewarded();
  void PayReward(uint64_t video);
  ads::AdRequest request() const;
  // Wraps an effect for a callback of the kit's thread: the effect runs on the main thread, and only while
  // this manager is alive.
  std::function<void()> onMain(std::function<void(Menu&)> effect);
  void coverGame();    // a full-screen advert opened: the game's clocks stand still under it
  void uncoverGame();  // it closed: the time scale the game had comes back

  ads::Network* network_ = nullptr;
  std::unique_ptr<ads::AppOpenAdManager> appOpen_;
  std::shared_ptr<Menu*> self_;  // posted effects hold it weakly
  bool copy_ = false;
  float savedTimeScale_ = -1.0f;  // >= 0 while a full-screen advert covers the game
  uint64_t videoSerial_ = 0;
  std::set<uint64_t> paidVideos_;
  // Videos already closed whose reward may still arrive: kept until the next video closes.
  std::vector<std::unique_ptr<ads::RewardedAd>> closedVideos_;
};

}  // namespace game
