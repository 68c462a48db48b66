// The heroine's controls in the room.
//
// [SECTION] look
// [SECTION] the heroine's controllers
// [SECTION] the talk-back
// [SECTION] the buttons and the recording indicator
#include "game/scenes/heroine_controls.h"

#include <functional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/assets/heroine_model.h"
#include "game/assets/palette.h"
#include "game/assets/sounds.h"
#include "game/room/face_update.h"
#include "game/room/idle_changer.h"
#include "game/room/interface_heroina.h"
#include "game/room/lip_sync_controller.h"
#include "game/room/micro_control.h"
#include "game/ui/pointer_listener.h"
#include "game/room/interface.h"
#include "game/room/width_placement.h"
#include "game/scenes/room_scene.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

using ui::element;

// [SECTION] look


// Free places in the buttons' canvas (units of its 800 x 480 reference, matched half way, so the canvas is
// always 384000 square units): the body's buttons stacked at the right edge above the games button, the
// face's buttons at the bottom left under the status buttons: side by side on canvases at least 807 units
// wide, stacked on narrower ones, which are at least 476 units tall.
struct Slot {
  glm::vec2 anchor, position;
};
constexpr glm::vec2 kButtonSize{124.0f, 50.0f};
constexpr glm::vec2 kSmallButtonSize{92.0f, 50.0f};
constexpr Slot kPoseSlot{{1, 0}, {-80, 274}};
constexpr Slot kMotionSlot{{1, 0}, {-80, 216}};
constexpr float kSideBySideFrom = 807.0f;
constexpr Slot kFaceSlot{{0, 0}, {58, 36}}, kFaceStacked{{0, 0}, {58, 94}};
constexpr Slot kTalkSlot{{0, 0}, {158, 36}}, kTalkStacked{{0, 0}, {58, 36}};
// The recording indicator, at the top centre under the name and coin panels.
constexpr Slot kIndicatorSlot{{0.5f, 1}, {0, -84}};

// [SECTION] the heroine's controllers

void poses(qv::GameObject& her, qv::Scene& s, const qv::AnimatorController* controller) {
  Sounds& sounds = s.engine().service<Sounds>();
  auto& idle = her.add<IdleChanger>();
  idle.Beep = sounds.click();
  idle.Hola = sounds.hola();
  idle.Frases = sounds.phrases();
  if (controller) idle.animations = heroineMotionClips(*controller);
  // The games panel and the shop: while either is open, taps go to them.
  for (std::string_view panel : {kJuegosVis, kTiendaVis}) idle.Paneles.emplace_back(require(s, panel));
}

void face(qv::GameObject& her, const qv::AnimatorController* controller) {
  auto& f = her.add<FaceUpdate>();
  if (controller) f.animations = heroineFaceClips(*controller);
  f.delayWeight = kFaceFade;
}

void lips(qv::GameObject& her) {
  auto& lip = her.add<LipSyncController>();
  lip.targetName = std::string(HeroineNames::kFace);
  qv::ObjectRef* nodes[] = {&lip.nodeA, &lip.nodeI, &lip.nodeU, &lip.nodeE, &lip.nodeO};
  for (size_t i = 0; i < HeroineNames::kVowelNodes.size(); ++i)
    *nodes[i] = qv::ObjectRef(ui::findBelow(her, HeroineNames::kVowelNodes[i]));
}

void heroine(qv::Scene& s) {
  qv::GameObject* her = require(s, IdleChanger::Obj::Heroine);
  if (!her) return;
  if (!her->get<qv::AudioSource>()) her->add<qv::AudioSource>();
  auto* animator = her->get<qv::Animator>();
  const qv::AnimatorController* controller = animator ? animator->controller().get() : nullptr;
  poses(*her, s, controller);
  face(*her, controller);
  lips(*her);
}

// [SECTION] the talk-back

MicroControl* talkBack(qv::Scene& s) {
  qv::GameObject* o = s.findIncludingInactive(Interface::Obj::Micro);
  if (!o) o = &s.create(std::string(Interface::Obj::Micro));
  auto* src = o->get<qv::AudioSource>();
  if (!src) src = &o->add<qv::AudioSource>();
  src->setLoop(true);
  src->setPitch(kTalkBackPitch);
  return &o->add<MicroControl>();
}

// [SECTION] the buttons and the recording indicator

qv::UiText& caption(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 offset, glm::vec2 size,
                    const std::string& words, int fontSize, glm::vec4 colour) {
  auto& t = element(s, name, parent, {0.5f, 0.5f}, offset, size).add<qv::UiText>(words, fontSize);
  t.colour = colour;
  t.bold = true;
  t.alignment = qv::TextAnchor::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

qv::GameObject& button(qv::Scene& s, qv::GameObject& canvas, const std::string& name, Slot slot, glm::vec2 size,
                       const std::string& words, glm::vec4 colour, std::function<void()> handler) {
  qv::GameObject& o = element(s, name, canvas, slot.anchor, slot.position, size);
  o.add<qv::UiImage>("", colour).frame = "rounded";
  o.add<qv::UiButton>().onClick.add(std::move(handler));
  o.add<PointerListener>();
  caption(s, name + "Sombra", o, {1.5f, -1.5f}, size, words, 21, {0, 0, 0, 0.18f});
  caption(s, name + "Texto", o, {0, 0}, size, words, 21, glm::vec4(1.0f));
  return o;
}

// Side by side on wide canvases, stacked on narrow ones.
void placeByWidth(qv::GameObject& o, qv::GameObject& canvas, Slot wide, Slot narrow) {
  auto& p = o.add<WidthPlacement>();
  p.canvas = qv::Ref<qv::Canvas>(canvas.get<qv::Canvas>());
  p.wideFrom = kSideBySideFrom;
  p.wide = {wide.anchor, wide.position};
  p.narrow = {narrow.anchor, narrow.position};
}

// A pill at the top centre: a red dot and "Listening...", shown while she records.
qv::GameObject& indicator(qv::Scene& s, qv::GameObject& canvas) {
  qv::GameObject& pill = element(s, "GrabandoImg", canvas, kIndicatorSlot.anchor, kIndicatorSlot.position, {196, 44});
  auto& back = pill.add<qv::UiImage>("", theme::kPillBright);
  back.frame = "rounded";
  back.raycastTarget = false;
  qv::GameObject& dot = element(s, "GrabandoPunto", pill, {0, 0.5f}, {26, 0}, {20, 20});
  auto& red = dot.add<qv::UiImage>("", theme::kRecording);
  red.frame = "rounded";
  red.raycastTarget = false;
  caption(s, "GrabandoTexto", pill, {14, 0}, {150, 40}, "Listening...", 21, theme::kRecording);
  return pill;
}

void buttons(qv::Scene& s, qv::GameObject& canvas, MicroControl* micro) {
  qv::GameObject* room = require(s, Interface::Obj::Controller);
  if (!room) return;
  qv::Ref<InterfaceHeroina> ctl(&room->add<InterfaceHeroina>());
  qv::Ref<MicroControl> talk(micro);
  button(s, canvas, "PulsaBotonPoses", kPoseSlot, kButtonSize, "Pose", theme::kMint, [ctl] {
    if (ctl) ctl->PulsaBotonPoses();
  });
  button(s, canvas, "PulsaBotonAnima", kMotionSlot, kButtonSize, "Moves", theme::kSun, [ctl] {
    if (ctl) ctl->PulsaBotonAnima();
  });
  qv::GameObject& faces = button(s, canvas, "PulsaBotonGestos", kFaceSlot, kSmallButtonSize, "Faces", theme::kRose, [ctl] {
    if (ctl) ctl->PulsaBotonGestos();
  });
  placeByWidth(faces, canvas, kFaceSlot, kFaceStacked);
  // The talk button: the room's close-up, then the recording.
  qv::GameObject& talkButton = button(s, canvas, "PulsaBotonHabla", kTalkSlot, kSmallButtonSize, "Talk", theme::kBerry,
                                      [ctl, talk] {
                                        if (ctl) ctl->PulsaBotonHabla();
                                        if (talk) talk->Graba();
                                      });
  placeByWidth(talkButton, canvas, kTalkSlot, kTalkStacked);
}

}  // namespace

void addHeroineControls(qv::Scene& s) {
  heroine(s);
  MicroControl* micro = talkBack(s);
  qv::GameObject* canvas = require(s, kCanvasBotones);
  if (!canvas) return;
  micro->GrabandoImg = qv::ObjectRef(&indicator(s, *canvas));
  buttons(s, *canvas, micro);
}

}  // namespace game
