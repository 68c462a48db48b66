// A zombie of the sword game.
#include "game/sword/mueve_zombie.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/state/class_wide.h"
#include "game/sword/chanentrena.h"

namespace game {

namespace {

// Runs one zombie's fight with the heroine and its death. update() measures the distance to her
// and calls attack() when the timer allows; attack() switches the weapon's collider on and
// schedules GuardaArma() to switch it off. Hits arrive as the TakeDamage message, which lowers
// currentHealth and calls die() at zero or less. Swings and hits both restart the timer. Once
// isDead is set, update() just lifts the body and further hits are ignored.
chanentrena* heroineOf(qv::Transform* player) { return player ? player->gameObject().get<chanentrena>() : nullptr; }

// The weapon: the first collider below the zombie tagged as one.
qv::Collider* armaDe(qv::GameObject& zombie) {
  for (qv::Transform* k : zombie.transform().children()) {
    qv::GameObject& o = k->gameObject();
    // A tagged object without a collider does not end the search: its own children are tried next,
    // before its siblings.
    if (o.tag() == MueveZombie::kArmaTag)
      if (auto* c = o.get<qv::Collider>()) return c;
    if (qv::Collider* c = armaDe(o)) return c;
  }
  return nullptr;
}

}  // namespace

const qv::MessageTable& MueveZombie::messages() const {
  static const auto table = qv::MessageTable::make<MueveZombie>({
      {Msg::TakeDamage, &MueveZombie::TakeDamage},
      {Msg::GuardaArma, &MueveZombie::GuardaArma},
  });
  return table;
}

void MueveZombie::awake() {
  if (qv::GameObject* her = find(Obj::Heroine)) player = &her->transform();
  anim = gameObject().get<qv::Animation>();
  rbody = gameObject().get<qv::Rigidbody>();
  if (!Arma) Arma = qv::Ref<qv::Collider>(armaDe(gameObject()));
  if (qv::Collider* w = Arma.get()) w->setEnabled(false);
}

void MueveZombie::update() {
  qv::Transform& t = gameObject().transform();
  if (isDead) {
    t.setPosition(t.position() + glm::vec3(0, 2.0f * time().deltaTime, 0));
    return;
  }
  if (!player) return;
  distancia = glm::distance(t.position(), player->position());
  timer += time().deltaTime;
  // Tested before the range is refreshed, so a swing goes by last frame's answer. The timer also
  // runs while she is far off, so the first swing can come one frame after she steps in.
  if (timer >= timeBetweenAttacks && playerInRange) attack();
  // Between the two limits the old answer stands: at 1.6 she still counts as close if she already
  // did, which stops flicker at the edge.
  if (distancia < kCerca) playerInRange = true;
  else if (distancia > kLejos) playerInRange = false;
}

void MueveZombie::attack() {
  timer = 0.0f;
  chanentrena* her = heroineOf(player);
  if (her && her->EsFinal()) return;
  if (anim) {
    anim->stop();
    anim->play(Clips::Attack, qv::PlayMode::StopSameLayer);
  }
  if (qv::Collider* w = Arma.get()) {
    w->setEnabled(true);
    // A put-away still pending from an earlier swing would cut this one short.
    cancelInvoke(Msg::GuardaArma);
    invoke(Msg::GuardaArma, kArmaDura);
  }
}

void MueveZombie::GuardaArma() {
  if (!Arma) Arma = qv::Ref<qv::Collider>(armaDe(gameObject()));
  if (qv::Collider* w = Arma.get()) w->setEnabled(false);
}

void MueveZombie::TakeDamage(int amount) {
  chanentrena* her = heroineOf(player);
  if (isDead || !her || !her->Atacando()) return;
  timer = 0.0f;
  currentHealth -= amount;
  auto* src = gameObject().get<qv::AudioSource>();
  if (src && SAtaque) src->playOneShot(SAtaque);
  if (rbody && player) {
    glm::vec3 away = gameObject().transform().position() - player->position();
    // At the same point there is no direction, and normalizing would give NaNs.
    if (glm::length(away) > 1e-4f) rbody->addForce(glm::normalize(away) * kEmpuje, qv::ForceMode::Impulse);
  }
  player->gameObject().send(chanentrena::Msg::RecibePuntos, 1);
  if (anim) {
    anim->stop();
    anim->play(Clips::GetHit, qv::PlayMode::StopAll);
  }
  if (currentHealth <= 0) die();
}

void MueveZombie::die() {
  isDead = true;
  if (auto* src = gameObject().get<qv::AudioSource>()) {
    src->setPitch(random().range(0.8f, 1.1f));
    if (sMuere) src->playOneShot(sMuere);
  }
  if (auto* capsule = gameObject().get<qv::CapsuleCollider>()) capsule->setTrigger(true);
  // It floats up out of the fight: no gravity, no push, and its weapon is put away.
  if (rbody) {
    rbody->setVelocity(glm::vec3(0.0f));
    rbody->setKinematic(true);
  }
  GuardaArma();
  cancelInvoke(Msg::GuardaArma);
  // Comes on top of the point TakeDamage() has already sent, so the last hit brings 31.
  player->gameObject().send(chanentrena::Msg::RecibePuntos, 30);
  if (anim) anim->play(Clips::Die, qv::PlayMode::StopAll);
  // update() lifts it 2 units a second, so it is about 8 units up by then.
  gameObject().scene().destroy(gameObject(), 4.0);
  int& numero = engine().service<ClassWide>().EnemigosManager.Numero;
  numero = std::max(0, numero - 1);
}

}  // namespace game
