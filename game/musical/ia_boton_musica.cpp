// A beat button. It is done the moment it is tapped or runs out (`muerto`); everything after that, a second
// tap, the time-out that was already due in the same frame, is ignored, so a button scores or costs once.
#include "game/musical/ia_boton_musica.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/musical/salabaile.h"
#include "game/ui/animated_panel.h"
#include "game/ui/ui_builders.h"

namespace game {

const qv::MessageTable& IABotonMusica::messages() const {
  static const auto table = qv::MessageTable::make<IABotonMusica>({
      {Msg::BotonPulsado, &IABotonMusica::BotonPulsado},
      {Msg::Destruye, &IABotonMusica::Destruye},  // its time-out, a delayed call
  });
  return table;
}

std::unique_ptr<qv::Component> IABotonMusica::clone() const {
  auto copy = std::make_unique<IABotonMusica>();
  copy->spr = spr;
  copy->beep = beep;
  copy->beep2 = beep2;
  copy->campo = campo;
  return copy;
}

// [SECTION] life cycle

void IABotonMusica::awake() {
  qv::GameObject& self = gameObject();
  micanvas = qv::ObjectRef(&self);
  qv::GameObject* pic = ui::findBelow(self, Obj::Imagen);
  img = qv::Ref<qv::UiImage>(pic ? pic->get<qv::UiImage>() : nullptr);
  qv::GameObject* ring = ui::findBelow(self, Obj::Anillo);
  anillo = qv::Ref<qv::UiImage>(ring ? ring->get<qv::UiImage>() : nullptr);
  panel = qv::ObjectRef(ui::findBelow(self, Obj::Panel));
}

void IABotonMusica::start() {
  // Any picture but the last; with one picture that one, with none the template's own.
  if (!spr.empty()) {
    int last = static_cast<int>(spr.size()) - 1;
    if (qv::UiImage* i = img.get()) i->texture = spr[static_cast<size_t>(random().range(0, last))];
  }
  playPanel(AnimatedPanel::kShowClip);
  invoke(Msg::Destruye, kWindow);
  muerto = false;
  pulsado = false;
  nacido_ = time().time;
  int x = random().range(kMinX, kMaxX);
  int y = random().range(0, kMaxY);
  if (auto* r = gameObject().get<qv::UiRect>()) r->anchoredPosition = glm::vec2(x, y) * campo;
}

void IABotonMusica::update() {
  // The ring closes in from twice the button's size and meets its rim as the time runs out.
  if (qv::UiImage* ring = anillo.get()) {
    float left = muerto ? 0.0f : queda();
    float size = 1.0f + kRingReach * left;
    ring->gameObject().transform().setLocalScale({size, size, 1.0f});
    ring->colour.a = muerto ? 0.0f : 1.0f - 0.6f * left;
  }
  if (!pulsado) return;
  float k = std::clamp(20.0f * time().deltaTime, 0.0f, 1.0f);
  qv::Transform& t = transform();
  t.setLocalScale(t.localScale() * (1.0f - k));
}

float IABotonMusica::queda() const {
  double left = 1.0 - (time().time - nacido_) / kWindow;
  return static_cast<float>(std::clamp(left, 0.0, 1.0));
}

// [SECTION] tapped or timed out

void IABotonMusica::BotonPulsado() {
  if (muerto) return;
  muerto = true;
  pulsado = true;
  if (auto* src = gameObject().get<qv::AudioSource>()) src->setPitch(random().range(kMinPitch, kMaxPitch));
  play(beep);
  if (qv::GameObject* floor = find(salabaile::Obj::Controller)) floor->send(salabaile::Msg::HaPulsadoBoton);
  cancelInvoke(Msg::Destruye);
  if (qv::GameObject* c = micanvas.get()) scene().destroy(*c, kGone);
}

void IABotonMusica::Destruye() {
  if (muerto) return;
  muerto = true;
  play(beep2);
  if (qv::GameObject* floor = find(salabaile::Obj::Controller)) floor->send(salabaile::Msg::BotonPerdido);
  playPanel(AnimatedPanel::kHideClip);
  if (qv::GameObject* c = micanvas.get()) scene().destroy(*c, kGone);
}

// [SECTION] helpers

void IABotonMusica::play(const std::shared_ptr<qv::AudioClip>& clip) const {
  auto* src = gameObject().get<qv::AudioSource>();
  if (src && clip && src->isActiveAndEnabled()) src->playOneShot(clip);
}

void IABotonMusica::playPanel(const char* clip) const {
  qv::GameObject* p = panel.get();
  auto* a = p ? p->get<qv::Animation>() : nullptr;
  if (!a || !a->hasClip(clip)) return;
  a->stop();
  a->play(clip);
}

void pulsaBotonMusica(qv::GameObject& part) {
  for (qv::Transform* t = &part.transform(); t; t = t->parent())
    if (auto* b = t->gameObject().get<IABotonMusica>()) {
      b->BotonPulsado();
      return;
    }
}

}  // namespace game
