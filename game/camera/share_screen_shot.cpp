// The share button.
#include "game/camera/share_screen_shot.h"

#include <fstream>
#include <system_error>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "game/camera/shot_names.h"

namespace game {

// Shares a picture of the screen taken without the button's canvas. ButtonShare() hides the canvas
// and starts share(), which waits for the end of the frame, reads the pixels, writes them as a PNG
// in the cache folder and calls ShareMethode(). The member destination carries the file's path
// between those two and is empty after a failure. isProcessing keeps a second press from starting
// another capture meanwhile.
const qv::MessageTable& ShareScreenShot::messages() const {
  static const auto table = qv::MessageTable::make<ShareScreenShot>({
      {Msg::ButtonShare, &ShareScreenShot::ButtonShare},
      {Msg::CanvasVisible, &ShareScreenShot::CanvasVisible},
      {Msg::ShareMethode, &ShareScreenShot::ShareMethode},
  });
  return table;
}

// Switches the Canvas component, not its object; without either, nothing happens.
void ShareScreenShot::setCanvas(bool on) {
  qv::GameObject* o = CanvasInt.get();
  if (qv::Canvas* c = o ? o->get<qv::Canvas>() : nullptr) c->setEnabled(on);
}

void ShareScreenShot::CanvasVisible() { setCanvas(true); }

void ShareScreenShot::ButtonShare() {
  setCanvas(false);
  // Queued before the isProcessing check, so a press that is turned away still gets its canvas
  // back.
  invoke(Msg::CanvasVisible, kCanvasBackAfter);
  if (isProcessing) return;
  qv::AudioSource* own = gameObject().get<qv::AudioSource>();
  if (own && Beep) own->playOneShot(Beep);
  startRoutine(share());
}

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);  // a fresh install has no cache folder yet
  if (ec) {
    error = ec.message();
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a write that fails only at this point still shows in
  // the stream test below.
  out.close();
  if (!out) {
    error = "cannot write the file";
    std::filesystem::remove(path, ec);  // no half-written picture left to be shared later
    return false;
  }
  return true;
}

}  // namespace

qv::Routine ShareScreenShot::share() {
  auto* render = engine().system<qv::RenderSystem>();
  // With no render system the size is zero and the picture stays empty, which ends in the failure
  // branch below.
  glm::ivec2 screen = render ? render->screenSize() : glm::ivec2(0);
  width = static_cast<float>(screen.x);
  height = static_cast<float>(screen.y);
  offsetX = offsetY = 0.0f;
  isProcessing = true;
  co_await qv::EndOfFrame{};  // this frame is drawn without the canvas
  qv::Image picture;
  if (render)
    picture = render->readPixels({static_cast<int>(offsetX), static_cast<int>(offsetY), static_cast<int>(width),
                                  static_cast<int>(height)});
  // An empty vector marks a failed read; the test below then skips writeFile and keeps the message
  // already in error.
  std::vector<uint8_t> png = picture.empty() ? std::vector<uint8_t>{} : picture.encodePng(false);
  std::filesystem::path path = freePath(engine().platform().cacheDir(), shareShotName(shotTimeNow(engine())), destination);
  std::string error = png.empty() ? "nothing could be read from the screen" : "";
  if (!png.empty() && writeFile(path, png, error)) {
    // Set before ShareMethode(), which takes the path from this member.
    destination = path;
    engine().platform().openUrl(destination.string());
    ShareMethode();
  } else {
    // Nothing is opened or shared: an older picture must not go out in place of this one.
    log("No se pudo guardar " + path.string() + ": " + error);
    destination.clear();
  }
  // Success and failure both end here, so the button works again. A CanvasVisible message still
  // pending merely enables the canvas once more.
  isProcessing = false;
  setCanvas(true);
}

// Also reachable as a message, so it checks the file itself: destination may be empty, or its file
// may have been deleted since. The error_code overload returns false instead of throwing.
void ShareScreenShot::ShareMethode() {
  std::error_code ec;
  if (destination.empty() || !std::filesystem::is_regular_file(destination, ec)) {
    log("share: no picture to share" + (destination.empty() ? std::string() : " at " + destination.string()));
    return;
  }
  engine().platform().share(destination, std::string(kSubject), std::string(kText) + AndroidUrl);
}

}  // namespace game
