// The screenshot button.
#include "game/camera/screen_capture.h"

#include <algorithm>
#include <system_error>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/camera/shot_names.h"
#include "game/state/class_wide.h"

namespace game {

const qv::MessageTable& ScreenCapture::messages() const {
  static const auto table = qv::MessageTable::make<ScreenCapture>({
      {Msg::TakeHiResShot, &ScreenCapture::TakeHiResShot},
  });
  return table;
}

bool& ScreenCapture::flag() { return engine().service<ClassWide>().ScreenCapture.takeHiResShot; }

void ScreenCapture::start() {
  flag() = false;
  if (qv::UiImage* d = Destello.get()) d->gameObject().setActive(false);
  if (qv::GameObject* c = CartelFoto.get()) c->setActive(false);
}

void ScreenCapture::TakeHiResShot() { flag() = true; }

std::string ScreenCapture::ScreenShotName() { return screenShotName(shotTimeNow(engine())); }

// After every update of the frame (the room's among them, which hides its buttons while the flag is set).
void ScreenCapture::lateUpdate() {
  if (!flag()) return;
  if (qv::GameObject* b = Botones.get()) b->setActive(false);
  qv::AudioSource* own = gameObject().get<qv::AudioSource>();
  if (own && Beep) own->playOneShot(Beep);
  pathToImage = freePath(engine().platform().dataDir(), ScreenShotName(), pathToImage);
  saved_ = false;
  log("Grabando...");
  auto* render = engine().system<qv::RenderSystem>();
  if (!render) {
    log("No se pudo grabar " + pathToImage.string() + ": nothing draws the screen");
  } else {
    // "Grabada" only once the file is really there: a capture that fails says so instead.
    qv::Ref<ScreenCapture> self(this);
    std::filesystem::path path = pathToImage;
    render->requestCapture(path, [self, path](bool written, const std::string& error) {
      ScreenCapture* me = self.get();
      if (!me) return;
      me->saved_ = written;
      me->log(written ? std::string("Grabada") : "No se pudo grabar " + path.string() + ": " + error);
    });
  }
  startRoutine(showAgain(pathToImage));
}

qv::Routine ScreenCapture::showAgain(std::filesystem::path path) {
  flag() = false;
  co_await qv::NextFrame{};  // the picture was taken at the end of the last frame: now the flash may show
  if (saved_) {
    flashUntil_ = time().time + kFlashSeconds;
    if (qv::UiImage* d = Destello.get()) d->gameObject().setActive(true);
    if (qv::UiText* n = NombreFoto.get()) n->text = path.filename().string();
    if (qv::GameObject* c = CartelFoto.get()) c->setActive(true);
  }
  co_await qv::WaitSeconds{static_cast<float>(kShowAgainAfter)};
  if (saved_ && path == pathToImage) {
    log("abriendo..." + path.string());
    engine().platform().openUrl(path.string());
  }
  if (qv::GameObject* c = CartelFoto.get()) c->setActive(false);
  if (qv::GameObject* b = Botones.get()) b->setActive(true);
}

// The flash fades out over its moment.
void ScreenCapture::update() {
  qv::UiImage* d = Destello.get();
  if (!d || !d->gameObject().activeSelf()) return;
  double left = flashUntil_ - time().time;
  if (left <= 0.0) {
    d->gameObject().setActive(false);
    return;
  }
  d->colour.a = static_cast<float>(std::clamp(left / kFlashSeconds, 0.0, 1.0)) * 0.8f;
}

}  // namespace game
