// Watch-a-video buttons appear only when there is a video to watch.
#include "game/ads/boton_video.h"

#include "engine/core/engine.h"
#include "game/ads/menu.h"

namespace game {

void BotonVideo::refresh() {
  qv::GameObject* b = boton.get();
  if (!b) return;
  bool ready = false;
  if (qv::GameObject* ads = engine().find(Menu::kObjectName))
    if (Menu* menu = ads->get<Menu>()) ready = menu->videoReady();
  if (b->activeSelf() != ready) b->setActive(ready);
}

}  // namespace game
