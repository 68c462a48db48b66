// The kitchen's controller on "Interface": the coins and the food value on screen, buying food, feeding the
// heroine the food a tray object sends, her refusal when full, and the way back to the room.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/state/class_wide.h"

namespace qv {
class AudioClip;
class AudioSource;
class UiText;
}  // namespace qv

namespace game {

class interfacecocina : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view AjustaComida = "AjustaComida";    // text: the food eaten
    static constexpr std::string_view MuestraComida = "MuestraComida";  // int: the food value to show
    static constexpr std::string_view BotonSalir = "BotonSalir";
    static constexpr std::string_view CompraLeche = "CompraLeche";
    static constexpr std::string_view CompraGalletas = "CompraGalletas";
    static constexpr std::string_view CompraCrema = "CompraCrema";
    static constexpr std::string_view CompraDonuts = "CompraDonuts";
    static constexpr std::string_view CompraCake = "CompraCake";
    static constexpr std::string_view CompraBurguer = "CompraBurguer";
    static constexpr std::string_view CompraSandw = "CompraSandw";
  };
  struct Obj {
    static constexpr std::string_view Controller = "Interface";
    static constexpr std::string_view Heroine = "chicacocina";  // carries the face controller
    static constexpr std::string_view Music = "Musica";
  };
  static constexpr int kFull = 100;

  // --- set in the scene ---
  qv::Ref<qv::UiText> MonedasInfo;  // coins
  qv::Ref<qv::UiText> ComidaInfo;   // food value; carries a botonvibra, on while she is full
  qv::ObjectRef Loading;            // shown while leaving
  qv::ObjectRef PanelOscuro;        // dark overlay while leaving
  std::shared_ptr<qv::AudioClip> Beep, CerrarMenu, CompraFail, CompraOk, Comida100;

  const qv::MessageTable& messages() const override;
  void awake() override;
  void start() override;
  void update() override;

  // The food value, shared by every kitchen controller.
  int Comida() const { return shared_->Comida; }

  void CompraLeche();
  void CompraGalletas();
  void CompraCrema();
  void CompraDonuts();
  void CompraCake();
  void CompraBurguer();
  void CompraSandw();
  // Takes `cost` coins from the stored balance; the new balance, or a negative number (nothing taken).
  int AjustaMonedas(int cost);
  void AjustaComida(const std::string& food);
  void MuestraComida(int value);
  void BotonSalir();

  void soloBeep();
  void cerrarmenuBeep();
  void BeepFail();
  void BeepCash();
  void BeepComida100();

 private:
  void buy(std::string_view food);
  void play(const std::shared_ptr<qv::AudioClip>& clip) const;

  ClassWide::InterfacecocinaFields* shared_ = nullptr;
  bool leaving_ = false;
};

}  // namespace game
