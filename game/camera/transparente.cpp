// The live camera picture on "PlanoFondo".
#include "game/camera/transparente.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_text.h"
#include "engine/video/camera_system.h"
#include "engine/video/webcam_texture.h"

namespace game {

const qv::MessageTable& transparente::messages() const {
  static const auto table = qv::MessageTable::make<transparente>({
      {Msg::EnciendeCam, &transparente::EnciendeCam},
      {Msg::ApagaCamara, &transparente::ApagaCamara},
      {Msg::ConmutaCamara, &transparente::ConmutaCamara},
      {Msg::Rota, &transparente::Rota},
  });
  return table;
}

namespace {

qv::Material* planeMaterial(qv::GameObject& o) {
  qv::Renderer* r = o.get<qv::Renderer>();
  return r ? r->material().get() : nullptr;
}

}  // namespace

void transparente::start() {
  webcamTexture = qv::WebcamTexture::create(engine());
  if (auto* cams = engine().system<qv::CameraSystem>()) devices = cams->devices();
  baseRotation = transform().localRotation();
  Escala = transform().localScale();
  CualCam = 0;
  if (qv::Material* m = planeMaterial(gameObject())) ownPicture_ = m->mainTexture();
  if (qv::GameObject* b = BtnCamara.get()) b->setActive(devices.size() > 1);
  if (devices.empty()) {
    log("camera: none on this device");
    notice(std::string(kNoCamera));
    return;
  }
  EnciendeCam();
}

void transparente::EnciendeCam() {
  if (devices.empty() || !webcamTexture) return;
  const std::string& name = devices[static_cast<size_t>(CualCam)].name;
  webcamTexture->setDeviceName(name);
  log(name);
  if (!webcamTexture->isPlaying()) webcamTexture->play();
  qv::Material* m = planeMaterial(gameObject());
  if (!webcamTexture->isPlaying()) {
    // Listed but busy or broken: the plane keeps its own picture rather than turning black.
    if (m) m->setMainTexture(ownPicture_);
    notice(cannotOpen(name));
    return;
  }
  if (m) m->setMainTexture(webcamTexture);
  notice({});
}

void transparente::ApagaCamara() {
  if (!webcamTexture || !webcamTexture->isPlaying()) return;
  log("Camara apagada");
  webcamTexture->stop();
}

void transparente::ConmutaCamara() {
  ApagaCamara();
  if (CualCam == 0) {
    CualCam = 1;
    glm::vec3 s = transform().localScale();
    s.x = -s.x;  // the second (front) camera shows mirrored, as a mirror would
    transform().setLocalScale(s);
  } else {
    CualCam = 0;
    transform().setLocalScale(Escala);
    transform().setLocalRotation(baseRotation);
  }
  // Only the first two cameras are used: with one camera the switch keeps the first.
  if (static_cast<size_t>(CualCam) >= devices.size()) CualCam = 0;
  EnciendeCam();
}

void transparente::Rota() {
  qv::Material* m = planeMaterial(gameObject());
  if (!m) return;
  m->setMatrix("_TextureRotation", glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
}

bool transparente::pictureShowing() const {
  if (!webcamTexture || !webcamTexture->isPlaying()) return false;
  const qv::Renderer* r = gameObject().get<qv::Renderer>();
  return r && r->sharedMaterial() && r->sharedMaterial()->mainTexture() == webcamTexture;
}

// Leaving the scene (or the plane being switched off) lets go of the camera.
void transparente::onDisable() {
  ApagaCamara();
  resumeOnReturn_ = false;
}

// The camera is not watching while the app is away.
void transparente::onApplicationPause(bool paused) {
  if (paused) {
    resumeOnReturn_ = webcamTexture && webcamTexture->isPlaying();
    ApagaCamara();
  } else if (resumeOnReturn_) {
    resumeOnReturn_ = false;
    EnciendeCam();
  }
}

void transparente::notice(const std::string& words) {
  if (qv::UiText* t = Aviso.get()) t->text = words;
  if (qv::GameObject* p = AvisoPanel.get()) p->setActive(!words.empty());
}

}  // namespace game
