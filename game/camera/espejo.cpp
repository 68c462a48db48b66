// The mirror's texture.
#include "game/camera/espejo.h"

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace game {

void espejo::start() {
  RenderedTexture = qv::RenderTexture::create("espejo", kWidth, kHeight);
  qv::Camera* cam = gameObject().get<qv::Camera>();
  if (!cam) {
    log("espejo: no camera on '" + gameObject().name() + "': the mirror stays blank");
    return;
  }
  // The camera draws straight into the texture: the mirror shows this frame's view, not a copy of the screen.
  cam->setTargetTexture(RenderedTexture);
  if (Mat) Mat->setMainTexture(RenderedTexture);
}

void espejo::onDestroy() {
  if (qv::Camera* cam = gameObject().get<qv::Camera>(); cam && cam->targetTexture() == RenderedTexture)
    cam->setTargetTexture(nullptr);
}

}  // namespace game
