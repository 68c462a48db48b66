// The heroine's sword in the sword game.
#include "game/sword/armaplayer.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/sword/mueve_zombie.h"

namespace game {

// Trigger and solid contacts both end in toca, which tests the tag before the name, so an object
// tagged as an enemy never reaches the coffin branch.
void armaplayer::onTriggerEnter(qv::Collider& other) { toca(other.gameObject()); }

void armaplayer::onCollisionEnter(const qv::Collision& c) {
  if (c.gameObject) toca(*c.gameObject);
}

void armaplayer::toca(qv::GameObject& other) {
  if (other.tag() == Obj::EnemyTag) {
    log(other.name());
    other.send(MueveZombie::Msg::TakeDamage, kDanio, qv::Receiver::Optional);
  } else if (other.name() == Obj::Coffin) {
    log(other.name());
    // Without an AudioSource here or a clip in Golpe, the touch is only logged.
    if (auto* src = gameObject().get<qv::AudioSource>(); src && Golpe) src->playOneShot(Golpe);
  }
}

}  // namespace game
