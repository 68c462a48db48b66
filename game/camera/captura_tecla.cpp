// The F12 screenshot.
#include "game/camera/captura_tecla.h"

#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/platform.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/camera/shot_names.h"

namespace game {
namespace {

// Takes a screenshot on F12 and reports the result on a small card. install() builds the canvas,
// card and text on a kept object and hands their references to the component. From then on
// update() watches the key and Captura() asks the render system for the picture. The capture's
// callback passes the outcome to say(), which shows the card and sets hideAt_, the time at which
// update() hides it again.
constexpr int kSortOrder = 29000;  // over every scene's canvases, under the store's notice

}  // namespace

CapturaTecla& CapturaTecla::install(qv::Engine& engine) {
  qv::Scene& kept = engine.keptScene();
  // A repeated install returns the existing component, so the key has one listener and the screen
  // one card.
  if (qv::GameObject* o = kept.findIncludingInactive(kObject))
    if (CapturaTecla* c = o->get<CapturaTecla>()) return *c;
  qv::GameObject& root = kept.create(std::string(kObject));
  qv::Canvas& canvas = root.add<qv::Canvas>();
  canvas.sortOrder = kSortOrder;
  canvas.referenceResolution = {800.0f, 480.0f};
  canvas.matchWidthOrHeight = 0.5f;
  root.add<qv::UiRect>().stretch();

  // A small dark card low in the middle, clear of the scenes' corner buttons; it lets the pointer through.
  qv::GameObject& card = kept.create("CapturaTeclaFondo", &root);
  card.add<qv::UiRect>().place({0.5f, 0.0f}, {0.0f, 100.0f}, {440.0f, 30.0f});
  qv::UiImage& back = card.add<qv::UiImage>("", glm::vec4(0.12f, 0.08f, 0.14f, 0.8f));
  back.frame = "rounded";
  back.raycastTarget = false;
  qv::GameObject& line = kept.create("CapturaTeclaTexto", &card);
  line.add<qv::UiRect>().stretch();
  qv::UiText& text = line.add<qv::UiText>("", 15);
  text.colour = glm::vec4(1.0f, 0.95f, 0.98f, 1.0f);
  text.bold = true;
  text.alignment = qv::TextAnchor::MiddleCenter;
  text.wrap = false;
  text.raycastTarget = false;
  // Hidden until say() has words to show; the root stays active, since the component added to it
  // below must keep reading the key.
  card.setActive(false);

  CapturaTecla& c = root.add<CapturaTecla>();
  c.Aviso = qv::Ref<qv::UiText>(&text);
  c.Cartel = qv::ObjectRef(&card);
  return c;
}

void CapturaTecla::update() {
  if (engine().input().keyPressed(kKey)) Captura();
  // A negative hideAt_ means no hiding is due. A message shown at 10.0 s hides at 12.5 s; another
  // at 11.0 s moves that to 13.5 s.
  if (hideAt_ >= 0.0 && time().realtimeSinceStartup >= hideAt_) {
    hideAt_ = -1.0;
    if (qv::GameObject* card = Cartel.get()) card->setActive(false);
  }
}

void CapturaTecla::Captura() {
  auto* render = engine().system<qv::RenderSystem>();
  if (!render) return;
  std::filesystem::path folder = engine().platform().picturesDir();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::path path = freePath(folder, screenShotName(shotTimeNow(engine())));
  // The line shows from the frame after the picture, so it is never in it.
  qv::Ref<CapturaTecla> self(this);
  // The callback holds a Ref instead of a bare pointer, because this component may be gone by the
  // time the result arrives; then nothing is said.
  render->requestCapture(path, [self, path](bool written, const std::string& error) {
    if (CapturaTecla* me = self.get())
      me->say(written ? "Screenshot saved: " + path.filename().string() : "Screenshot not saved: " + error);
  });
}

void CapturaTecla::say(const std::string& words) {
  if (qv::UiText* t = Aviso.get()) t->text = words;
  if (qv::GameObject* card = Cartel.get()) card->setActive(true);
  hideAt_ = time().realtimeSinceStartup + kShownFor;
}

}  // namespace game
