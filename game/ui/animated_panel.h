// A panel that animates in and out: showing activates it and plays its show clip; hiding plays the hide clip
// and deactivates the panel when that clip has ended (at once when there is none).
#pragma once
#include <string_view>
#include <string>

#include "engine/core/behaviour.h"

namespace qv {
class Animation;
}

namespace game {

class AnimatedPanel : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view Muestra = "Muestra";
    static constexpr std::string_view Oculta = "Oculta";
  };

  static constexpr const char* kShowClip = "Muestra";
  static constexpr const char* kHideClip = "Oculta";

  const qv::MessageTable& messages() const override;
  void update() override;

  void Muestra();
  void Oculta();
  // Active and not on its way out.
  bool shown() const;
  bool hiding() const { return hiding_; }

  // Pop-in and shrink-away clips on the local scale, for a clip player on a panel.
  static void addStandardClips(qv::Animation& anim, float showSeconds = 0.28f, float hideSeconds = 0.2f);

 private:
  qv::Animation* clips() const;

  bool hiding_ = false;
};

}  // namespace game
