// The room's games and shop panels. Hiding is finished from the panel's own frame step, which still runs
// while the hide clip plays because the panel stays active until then.
#include "game/ui/animated_panel.h"

#include <memory>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/engine.h"

namespace game {

// Shows and hides a panel on request, with hiding_ linking the request to the frame that completes
// it. Oculta() sets the flag and starts the hide clip; update() waits for that clip to stop and
// then deactivates the panel. Muestra() clears the flag, so showing a panel on its way out keeps
// it active.
const qv::MessageTable& AnimatedPanel::messages() const {
  static const auto table = qv::MessageTable::make<AnimatedPanel>({
      {Msg::Muestra, &AnimatedPanel::Muestra},
      {Msg::Oculta, &AnimatedPanel::Oculta},
  });
  return table;
}

qv::Animation* AnimatedPanel::clips() const { return gameObject().get<qv::Animation>(); }

bool AnimatedPanel::shown() const { return gameObject().activeSelf() && !hiding_; }

void AnimatedPanel::Muestra() {
  hiding_ = false;
  gameObject().setActive(true);
  qv::Animation* a = clips();
  if (a && a->hasClip(kShowClip)) {
    a->stop();
    a->play(kShowClip);
  }
}

void AnimatedPanel::Oculta() {
  qv::Animation* a = clips();
  // An inactive panel gets no update() to finish the job, so it is switched off here, as it is
  // without a clip.
  if (!gameObject().activeInHierarchy() || !a || !a->hasClip(kHideClip)) {
    hiding_ = false;
    gameObject().setActive(false);
    return;
  }
  hiding_ = true;
  a->stop();
  a->play(kHideClip);
}

void AnimatedPanel::update() {
  if (!hiding_) return;
  qv::Animation* a = clips();
  if (a && a->isPlaying(kHideClip)) return;
  hiding_ = false;
  gameObject().setActive(false);
}

void AnimatedPanel::addStandardClips(qv::Animation& anim, float showSeconds, float hideSeconds) {
  auto pop = [](float t) {
    // Overshoots before settling: with 0.28 s it starts at 0.82, reaches 1.05 at 0.182 s and ends
    // at 1.
    qv::Curve c{{0.0f, 0.82f, 0, 0}, {t * 0.65f, 1.05f, 0, 0}, {t, 1.0f, 0, 0}};
    return c;
  };
  auto shrink = [](float t) {
    // Swells slightly first: with 0.2 s it reaches 1.04 at 0.06 s, then shrinks to 0.
    qv::Curve c{{0.0f, 1.0f, 0, 0}, {t * 0.3f, 1.04f, 0, 0}, {t, 0.0f, 0, 0}};
    return c;
  };
  auto show = std::make_shared<qv::AnimationClip>(kShowClip, showSeconds, qv::WrapMode::Once);
  show->setCurve("", "localScale.x", pop(showSeconds)).setCurve("", "localScale.y", pop(showSeconds));
  auto hide = std::make_shared<qv::AnimationClip>(kHideClip, hideSeconds, qv::WrapMode::Once);
  hide->setCurve("", "localScale.x", shrink(hideSeconds)).setCurve("", "localScale.y", shrink(hideSeconds));
  anim.addClip(show);
  anim.addClip(hide);
  // Muestra() and Oculta() start the clips themselves.
  anim.setPlayAutomatically(false);
}

}  // namespace game
