// A watch-a-video button's keeper: shows the button only while the ad manager has a rewarded video loaded
// (and nothing covers the screen), and hides it otherwise. It sits on the button's parent, so it keeps
// running while the button is hidden.
#pragma once
#include "engine/core/behaviour.h"

namespace game {

class BotonVideo : public qv::Behaviour {
 public:
  qv::ObjectRef boton;  // the button; its click sends "MuestraVideo" (or "MuestraVideoMechero")
  void onEnable() override { refresh(); }  // a panel that opens shows the button's state at once
  void start() override { refresh(); }
  void update() override { refresh(); }

 private:
  void refresh();
};

}  // namespace game
