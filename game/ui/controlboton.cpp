// The status buttons of the room (and of the creature): "SetInfo" shows a value as "NN%".
#include "game/ui/controlboton.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ui/botonvibra.h"

namespace game {

// Keeps one status value and shows it on a label, a level bar and a warning ring. SetInfo() stores
// the value, refreshes label and bar, and stamps the time; update() compares those stamps with the
// clock to hide the label and end the pulse. The ring is lit from update() and put out in
// SetInfo().
const qv::MessageTable& controlboton::messages() const {
  static const auto table = qv::MessageTable::make<controlboton>({
      {Msg::SetInfo, &controlboton::SetInfo},
      {Msg::BotonPulsado, &controlboton::BotonPulsado},
  });
  return table;
}

void controlboton::setShown(qv::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

bool controlboton::labelShown() const { return InfoBtn && InfoBtn->gameObject().activeSelf(); }
bool controlboton::ringShown() const { return Aro && Aro->gameObject().activeSelf(); }

void controlboton::start() {
  EsteBtn = qv::Ref<qv::UiButton>(gameObject().get<qv::UiButton>());
  qv::UiText* label = nullptr;
  for (qv::Transform* child : transform().children())
    if ((label = child->gameObject().getInChildren<qv::UiText>(true))) break;
  InfoBtn = qv::Ref<qv::UiText>(label);
  if (Aro) setShown(&Aro->gameObject(), false);
  InfoVal = kStartValue;
  SetInfo(kStartValue);
}

void controlboton::SetInfo(int info) {
  float now = static_cast<float>(time().time);
  // Must run before InfoVal is overwritten. Going from 29 to 30 fires it; a second 30 does not, as
  // InfoVal is then already 30.
  if (info == kClearAt && InfoVal <= kClearAt - 1) {
    if (ringShown()) {
      auto* source = gameObject().get<qv::AudioSource>();
      if (source && SonidoVibra && source->isActiveAndEnabled()) source->playOneShot(SonidoVibra);
    }
    if (Aro) setShown(&Aro->gameObject(), false);
    setPulse(true);
    Vibrando = now;
  }
  InfoVal = info;
  TMuestra = now;
  // The bar is limited to 0..1 but the label is not: 130 fills the bar and reads "130%".
  if (Nivel) Nivel->fillAmount = std::clamp(static_cast<float>(info) / 100.0f, 0.0f, 1.0f);
  if (!InfoBtn) return;
  setShown(&InfoBtn->gameObject(), true);
  InfoBtn->transform().setLocalScale({1.3f, 1.1f, 1.0f});
  InfoBtn->text = std::to_string(info) + "%";
}

// Sending the stored value again brings the label back for another kLabelSeconds and cannot start
// a pulse.
void controlboton::BotonPulsado() { SetInfo(InfoVal); }

void controlboton::update() {
  float now = static_cast<float>(time().time);
  easeLabel();
  if (TMuestra > 0 && time().timeSinceLevelLoad > 2.0 && now - TMuestra > kLabelSeconds) {
    if (InfoBtn) setShown(&InfoBtn->gameObject(), false);
    // Marks the label as hidden, so this block rests until the next SetInfo().
    TMuestra = -1.0f;
  }
  if (Vibrando > 0 && now - Vibrando > kPulseSeconds) {
    Vibrando = 0.0f;
    setPulse(false);
  }
  if (Aro && !ringShown() && InfoVal < kRingBelow) setShown(&Aro->gameObject(), true);
}

void controlboton::easeLabel() {
  if (!labelShown()) return;
  qv::Transform& t = InfoBtn->transform();
  glm::vec3 s = t.localScale();
  if (s.x <= 1.0f) return;
  // The cap stops a long frame from overshooting 1. With 0.02 s, k is 0.1 and a width of 1.3
  // becomes 1.27.
  float k = std::min(1.0f, time().deltaTime * 5.0f);
  t.setLocalScale(s + (glm::vec3(1.0f) - s) * k);
}

void controlboton::setPulse(bool on) {
  if (auto* pulse = gameObject().get<botonvibra>()) pulse->setEnabled(on);
}

}  // namespace game
