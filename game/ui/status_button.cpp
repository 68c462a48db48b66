// The status button's parts.
#include "game/ui/status_button.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/assets/palette.h"
#include "game/ui/botonvibra.h"
#include "game/ui/controlboton.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game::ui {

// The name must start with a three-letter prefix, because substr(3) swaps it for another: "BtnX"
// gives "AroX", "BarraX" and "NivelX". A name shorter than three characters makes substr throw.
qv::GameObject& statusButton(qv::Scene& s, qv::GameObject& canvas, const std::string& name,
                             const std::string& caption, float y, glm::vec4 colour,
                             const std::shared_ptr<qv::AudioClip>& chime) {
  qv::UiImage& ring = rounded(s, "Aro" + name.substr(3), canvas, {0, 1}, {62, y}, {98, 98}, theme::kRing);
  // At 98 against the button's 82 the ring shows 8 pixels all round, and it must not take the
  // pointer there.
  ring.raycastTarget = false;
  qv::GameObject& o = element(s, name, canvas, {0, 1}, {62, y}, {82, 82});
  o.add<qv::UiImage>("", colour).frame = "rounded";
  auto& b = o.add<qv::UiButton>();
  o.add<qv::AudioSource>();
  auto& info = o.add<controlboton>();
  info.Aro = qv::Ref<qv::UiImage>(&ring);
  info.SonidoVibra = chime;
  o.add<botonvibra>().setEnabled(false);
  qv::Ref<controlboton> ref(&info);
  b.onClick.add([ref] {
    // The Ref is tested on each click, so an empty one makes the click do nothing.
    if (ref) ref->BotonPulsado();
  });
  qv::UiText& value = label(s, "Info", o, {1, 0.5f}, {52, 0}, {90, 44}, "", 28, theme::ui().text);
  // The text box and the track below both begin 7 pixels right of the button (52 - 45 and 45 -
  // 38), so left alignment lines the number up with the bar.
  value.alignment = qv::TextAnchor::MiddleLeft;
  // The level under the value, there at all times: a pill track and the need's share of it in a deeper shade.
  qv::UiImage& track = rounded(s, "Barra" + name.substr(3), o, {1, 0.5f}, {45, -31}, {76, 12}, theme::kPill);
  track.raycastTarget = false;
  // 70 x 6 centred in 76 x 12 leaves a 3 pixel rim of the track.
  qv::GameObject& level = element(s, "Nivel" + name.substr(3), track.gameObject(), {0.5f, 0.5f}, {0, 0}, {70, 6});
  auto& fill = level.add<qv::UiImage>("", shade(colour, 0.8f));
  fill.fill = qv::UiFill::Horizontal;
  // The value is a percentage and fillAmount a share: 50 would become 0.5.
  fill.fillAmount = controlboton::kStartValue / 100.0f;
  fill.raycastTarget = false;
  info.Nivel = qv::Ref<qv::UiImage>(&fill);
  label(s, name + "Texto", o, {0.5f, 0.5f}, {0, 0}, {82, 40}, caption, 19, glm::vec4(1.0f));
  return o;
}

}  // namespace game::ui
