// The camera view "realidad": a camera looking at a plane that fills the view, "PlanoFondo", which shows the
// device camera's live picture (or, with no camera, a soft pastel picture of its own and a notice). The
// interface canvas holds the exit, switch-camera, turn, screenshot and share buttons; the shutter flash and the
// saved file's name sit above it.
//
// [SECTION] look
// [SECTION] the view in 3D
// [SECTION] the interface
// [SECTION] the scene
#include "game/scenes/realidad_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/settings.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/assets/sounds.h"
#include "game/camera/fills_view.h"
#include "game/camera/interfacerealidad.h"
#include "game/camera/screen_capture.h"
#include "game/camera/share_screen_shot.h"
#include "game/camera/transparente.h"
#include "game/creature/bixoprincipal.h"
#include "game/creature/creature_model.h"
#include "game/state/menuini.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

// [SECTION] look

// The plane's own picture: a pastel sky-to-blush gradient with soft dots, shown when no camera picture is.
qv::Image ownPicture() {
  const int w = 320, h = 240, cell = 64;
  qv::Image img(w, h);
  const glm::vec4 top = theme::kSky, bottom = theme::kBlush;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float t = static_cast<float>(y) / (h - 1);
      glm::vec4 c = bottom + (top - bottom) * t;
      // Soft round dots on a staggered grid, with a smooth edge.
      int row = y / cell;
      float dx = static_cast<float>((x + (row % 2) * cell / 2) % cell) - cell / 2.0f;
      float dy = static_cast<float>(y % cell) - cell / 2.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      float dot = std::clamp(9.0f - d, 0.0f, 1.5f) / 1.5f;
      c = glm::mix(c, glm::vec4(1.0f), 0.55f * dot);
      c.a = 1.0f;
      img.setPixel(x, y, qv::toRgba8(c));
    }
  return img;
}

// [SECTION] the view in 3D

constexpr float kPlaneDistance = 6.0f;

void cameraAndLight(qv::Scene& s) {
  qv::GameObject& cam = s.create("Main Camera");
  cam.setTag(qv::Camera::kMainCameraTag);
  auto& c = cam.add<qv::Camera>();
  c.setFieldOfView(60.0f);
  c.setClearFlags(qv::CameraClear::SolidColor);
  c.setBackgroundColor({0.1f, 0.08f, 0.14f, 1.0f});
  cam.transform().setPosition({0.0f, 1.0f, 3.0f});
  cam.transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // looking along -z, as in the room

  qv::GameObject& sun = s.create("Directional Light");
  auto& l = sun.add<qv::Light>(qv::LightType::Directional);
  l.setIntensity(1.1f);
  sun.transform().setEulerAngles({40.0f, 155.0f, 0.0f});
}

// The picture plane fills the view at the screen's shape; it is unlit and drawn from both sides,
// as the mirrored picture turns it round.
qv::GameObject& plane(qv::Scene& s) {
  qv::GameObject& o = s.create(std::string(transparente::Obj::Plano));
  auto m = qv::Material::create("PlanoFondo", qv::ShaderKind::Unlit);
  m->setCull(qv::CullMode::Off);
  m->setMainTexture(std::make_shared<qv::Texture>("PlanoFondoPropio", ownPicture()));
  o.add<qv::MeshRenderer>(qv::primitives::quad(1.0f), m);
  const float height = 2.0f * kPlaneDistance * 0.57735f * 1.04f;  // tan(30 degrees), with a margin
  o.transform().setLocalPosition({0.0f, 1.0f, 3.0f - kPlaneDistance});
  o.transform().setEulerAngles({0.0f, 180.0f, 0.0f});
  o.transform().setLocalScale({height * 16.0f / 9.0f, height, 1.0f});
  // As wide as the screen's shape, from the first frame and after every resize (at 21:9 a width fixed when the
  // scene was built left bands at the sides).
  o.add<FillsView>().height = height;
  return o;
}

// [SECTION] the interface

struct Interface {
  qv::GameObject* canvas;
  qv::GameObject* buttons;
  qv::GameObject* btnCamara;
  qv::GameObject* notice;
  qv::UiText* noticeText;
  qv::GameObject* overlay;
};

template <class T, class F>
std::function<void()> call(qv::Ref<T> ref, F method) {
  return [ref, method] {
    if (T* t = ref.get()) (t->*method)();
  };
}

Interface interfaceCanvas(qv::Scene& s, qv::Ref<transparente> plano, qv::Ref<interfacerealidad> ctl,
                          qv::Ref<ScreenCapture> shot, qv::Ref<ShareScreenShot> share) {
  qv::GameObject& canvas = ui::canvas(s, std::string(kCanvasRealidad)).gameObject();
  qv::GameObject& buttons = s.create(std::string(kBotonesRealidad), &canvas);
  buttons.add<qv::UiRect>().stretch();
  ui::button(s, "BotonSalir", buttons, {0, 1}, {70, -40}, {110, 50}, "Back", theme::ui().button, 22,
             call(ctl, &interfacerealidad::BotonSalir));
  qv::GameObject& sw = ui::button(s, std::string(kBtnCamara), buttons, {1, 1}, {-70, -40}, {110, 50}, "Switch",
                                  theme::kSky, 22, call(plano, &transparente::ConmutaCamara));
  ui::button(s, "BtnRota", buttons, {1, 1}, {-190, -40}, {110, 50}, "Turn", theme::kLilac, 22,
             call(plano, &transparente::Rota));
  ui::button(s, "BtnCaptura", buttons, {0.5f, 0}, {-70, 45}, {120, 56}, "Photo", theme::kPeach, 22,
             call(shot, &ScreenCapture::TakeHiResShot));
  ui::button(s, "BtnCompartir", buttons, {0.5f, 0}, {70, 45}, {120, 56}, "Share", theme::kMint, 22,
             call(share, &ShareScreenShot::ButtonShare));

  // What went wrong with the camera, under the top buttons, clear of the creature.
  qv::GameObject& notice = ui::rounded(s, std::string(kAvisoCamara), canvas, {0.5f, 1}, {0, -98}, {560, 60},
                                       theme::kPill).gameObject();
  notice.get<qv::UiImage>()->raycastTarget = false;
  qv::UiText& words = ui::label(s, "AvisoCamaraTexto", notice, {0.5f, 0.5f}, {0, 0}, {540, 52}, "", 20, theme::kInk);
  notice.setActive(false);

  qv::GameObject& overlay = ui::fill(s, "PanelOscuro", canvas, {0.12f, 0.05f, 0.12f, 0.5f});
  overlay.setActive(false);
  return {&canvas, &buttons, &sw, &notice, &words, &overlay};
}

// The flash and the file name are on a canvas of their own, above the interface and never part of a picture.
void shutterCanvas(qv::Scene& s, ScreenCapture& shot) {
  qv::GameObject& canvas = ui::canvas(s, "CanvasFlash", 0.5f, 20).gameObject();
  qv::GameObject& flash = ui::fill(s, "Destello", canvas, {1.0f, 1.0f, 1.0f, 0.8f});
  flash.get<qv::UiImage>()->raycastTarget = false;
  qv::GameObject& pill = ui::rounded(s, "NombreFotoFondo", canvas, {0.5f, 0}, {0, 110}, {420, 40}, theme::kPill)
                             .gameObject();
  pill.get<qv::UiImage>()->raycastTarget = false;
  qv::UiText& name = ui::label(s, "NombreFoto", pill, {0.5f, 0.5f}, {0, 0}, {400, 36}, "", 18, theme::kInk);
  shot.Destello = qv::Ref<qv::UiImage>(flash.get<qv::UiImage>());
  shot.NombreFoto = qv::Ref<qv::UiText>(&name);
  shot.CartelFoto = qv::ObjectRef(&pill);
}

// [SECTION] the scene

}  // namespace

void buildRealidad(qv::Scene& s) {
  Sounds& sounds = s.engine().service<Sounds>();
  cameraAndLight(s);
  qv::GameObject& planeObj = plane(s);
  transparente& plano = planeObj.add<transparente>();
  // The creature's camera-view variant in front of the picture, on the right, whole at 4:3 and above the photo
  // and share buttons (a banner lifts them) at every shape: as if it stood in the player's own room. It turns to
  // the finger and keeps looking where it was last touched.
  bixoprincipal& pet = buildCareCreature(s, bixoprincipal::Obj::Camera, {-0.62f, 0.72f, 1.5f}, 0.5f);
  pet.transform().setEulerAngles({0.0f, 28.0f, 0.0f});  // facing the camera

  qv::GameObject& ctlObj = s.create(std::string(interfacerealidad::Obj::Controller));
  ctlObj.add<qv::AudioSource>();
  interfacerealidad& ctl = ctlObj.add<interfacerealidad>();
  ctl.Beep = sounds.click();

  // Both picture takers live outside the canvas they hide, so hiding it never stops them.
  qv::GameObject& shotObj = s.create(std::string(kScreenCapture));
  shotObj.add<qv::AudioSource>();
  ScreenCapture& shot = shotObj.add<ScreenCapture>();
  shot.Beep = sounds.click();
  qv::GameObject& shareObj = s.create(std::string(kShareScreenShot));
  shareObj.add<qv::AudioSource>();
  ShareScreenShot& share = shareObj.add<ShareScreenShot>();
  share.Beep = sounds.click();
  share.AndroidUrl = s.engine().settings().get(menuini::kLinkRate);

  Interface ui = interfaceCanvas(s, qv::Ref<transparente>(&plano), qv::Ref<interfacerealidad>(&ctl),
                                 qv::Ref<ScreenCapture>(&shot), qv::Ref<ShareScreenShot>(&share));
  plano.BtnCamara = qv::ObjectRef(ui.btnCamara);
  plano.AvisoPanel = qv::ObjectRef(ui.notice);
  plano.Aviso = qv::Ref<qv::UiText>(ui.noticeText);
  ctl.PanelOscuro = qv::ObjectRef(ui.overlay);
  shot.Botones = qv::ObjectRef(ui.buttons);
  share.CanvasInt = qv::ObjectRef(ui.canvas);
  shutterCanvas(s, shot);
}

}  // namespace game
