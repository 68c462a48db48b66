// The room controller's styling: hair colour and style, eye colour, skin tone, the room's background and its
// two special settings, the sword, and every worn item and placed companion. It sits on "Interface" beside the
// controller, which keeps the four persisted looks (Pelo, Ojos, TipoPeloCorto, Fondo) and reaches the styling
// through InterfaceEstilo::Enlace at room start, on the shop and when the heroine is let go.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/room/room_styling.h"

namespace qv {
class Material;
class Texture;
}  // namespace qv

namespace game {

class Interface;

class InterfaceEstilo : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view PulsaBotonPelo = "PulsaBotonPelo";
    static constexpr std::string_view CambiaColorPelo = "CambiaColorPelo";
    static constexpr std::string_view PulsaBotonPeloCorto = "PulsaBotonPeloCorto";
    static constexpr std::string_view BtnPeloCorto = "BtnPeloCorto";
    static constexpr std::string_view BtnPeloLargo = "BtnPeloLargo";
    static constexpr std::string_view BtnPeloMedio = "BtnPeloMedio";
    static constexpr std::string_view BtnPeloFlequillo = "BtnPeloFlequillo";
    static constexpr std::string_view BtnPeloCasco = "BtnPeloCasco";
    static constexpr std::string_view BtnPeloElfo = "BtnPeloElfo";
    static constexpr std::string_view AjustaMelena = "AjustaMelena";
    static constexpr std::string_view OcultaFlequillo = "OcultaFlequillo";
    static constexpr std::string_view PulsaBotonOjos = "PulsaBotonOjos";
    static constexpr std::string_view CambiaPiel = "CambiaPiel";
    static constexpr std::string_view PulsaBotonPaisaje = "PulsaBotonPaisaje";
    static constexpr std::string_view AjustaPaisaje = "AjustaPaisaje";
    static constexpr std::string_view AsignaObjetos = "AsignaObjetos";
  };
  // The objects it looks up by name.
  struct Obj {
    static constexpr std::string_view Heroine = "nirelle";
    static constexpr std::string_view Music = "MusicaFondo";
  };

  using TextureList = std::vector<std::shared_ptr<qv::Texture>>;
  using ObjectList = std::vector<qv::ObjectRef>;
  static constexpr float kCloseUpFieldOfView = 13.8f;
  static constexpr int kSkinToneAtStart = 2;
  static constexpr int kHairStyles = 5;  // 0 short, 1 long, 2 medium, 3 fringe or helmet piece, 4 elf piece

  // What the controller calls. It finds this behaviour on its own object each time, so the link never dangles.
  class Enlace : public RoomStyling {
   public:
    void AplicaLooks(Interface& room) override;
    void ColocaObjetos(Interface& room) override;
    void CambiaEspada(Interface& room, bool enmano) override;
  };

  // --- set in the scene (lists count from 0) ---
  // Hair: the material every piece shares and its colours; Interface::Pelo indexes them.
  std::shared_ptr<qv::Material> Pelo;
  TextureList ColorPelo;
  // Eyes: one material and one list per side, same length and order; Interface::Ojos indexes them.
  std::shared_ptr<qv::Material> OjoIzq, OjoDer;
  TextureList ColorIzq, ColorDer;
  ObjectList Pelucas;     // hair pieces combined by the style table; at least six
  ObjectList Flequillos;  // the two fringes
  qv::ObjectRef PanelColores, panelPelos;
  // Skin of the body, face and eyebrows: one texture per tone in each list, same order.
  std::shared_ptr<qv::Material> Piel, Rostro, Cejas;
  TextureList TexturasPiel, TexturasRostro, TexturasCejas;
  // The room: background and floor textures and floor normal maps, one per background; Interface::Fondo
  // indexes them. PaisajesObj: the ordinary room set, then the settings of backgrounds 11 and 12.
  std::shared_ptr<qv::Material> Fondo, Suelo;
  TextureList FondoTxt, SueloTxt, AlfaSuelo;
  ObjectList PaisajesObj;
  // Dress textures: entry 0 is the default dress, entry n - 1 is dress n.
  std::shared_ptr<qv::Material> Ropa;
  TextureList TexturasRopa;
  ObjectList Gafas;      // glasses 1 to 3
  ObjectList Sombreros;  // hats 1 to 4
  qv::ObjectRef Lazo, Falda, Chaquet, Arco, Espada, Espada2, Orejas, Mascara, MascaraBio;
  qv::ObjectRef totoro, dragon, gatito;
  ObjectList Objetos;  // room objects switched by AsignaObjetos
  int RopaIdx = 0;     // bit i set hides Objetos[i]; scene data, never changed here

  // --- state ---
  int PielEstilo = kSkinToneAtStart;  // not persisted

  const qv::MessageTable& messages() const override;
  void awake() override;

  // Button handlers and the operations they share.
  void PulsaBotonPelo();
  void CambiaColorPelo(int cual);
  void PulsaBotonPeloCorto();
  void BtnPeloCorto();
  void BtnPeloLargo();
  void BtnPeloMedio();
  void BtnPeloFlequillo();
  void BtnPeloCasco();
  void BtnPeloElfo();
  void AjustaMelena();
  void OcultaFlequillo(bool si);
  void PulsaBotonOjos();
  void CambiaPiel(int color);
  void PulsaBotonPaisaje();
  void AjustaPaisaje();
  void AsignaObjetos();

  // Called by the controller through Enlace (the controller answers their messages itself).
  void AplicaLooks();
  void ColocaObjetos();
  void CambiaEspada(bool enmano);

 private:
  // The controller on the same object: it holds the looks' indexes. Looked up each time, so never stale.
  Interface* room() const;
  void pressStyle(int style);
  void hairTexture();
  void eyeTextures();
  void swordAtRest();
  void click();
  // Sets the material's texture when the index is in the list; otherwise logs and leaves it as it is.
  bool applyTexture(const std::shared_ptr<qv::Material>& material, std::string_view property,
                    const TextureList& list, int index, std::string_view what) const;
  int wardrobe(std::string_view key) const;
};

}  // namespace game
