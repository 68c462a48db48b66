// The "chatmain" scene: the nick-name entry panel, the chat controller (inactive until the player enters),
// the loading panel, the invitation panel and the show/hide button.
//
// [SECTION] look: skin, sounds and texture names
// [SECTION] retained-UI helpers
// [SECTION] panels
// [SECTION] the scene
#include "game/scenes/chatmain_scene.h"


#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/assets/sounds.h"
#include "game/chat/chat_art.h"
#include "game/chat/chat_library.h"
#include "game/chat/cuerpochat.h"
#include "game/chat/entrachat.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

// [SECTION] look: skin, sounds and texture names

qv::GuiStyleState state(glm::vec4 text, glm::vec4 fill) { return {text, "", fill}; }

// Starts from a default skin and changes only the label, button, text area and scrollbar styles;
// whatever is not set here keeps the engine's values.
qv::GuiSkin chatSkin() {
  qv::GuiSkin skin;
  skin.label.normal.textColor = glm::vec4(0, 0, 0, 1);
  skin.button.normal = state(glm::vec4(1.0f), theme::kViolet);
  skin.button.hover = state(glm::vec4(1.0f), theme::kVioletHover);
  // The single value fills all four channels, so the pressed caption is slightly transparent as
  // well as slightly darker.
  skin.button.active = state(glm::vec4(0.95f), theme::kVioletDown);
  skin.button.cornerRadius = 7;
  skin.button.padding = {4, 4, 1, 1};
  skin.textArea.normal = state(glm::vec4(0, 0, 0, 1), glm::vec4(1.0f, 1.0f, 1.0f, 0.96f));
  skin.textArea.focused = state(glm::vec4(0, 0, 0, 1), glm::vec4(1.0f, 0.98f, 0.90f, 1.0f));
  skin.textArea.hover = state(glm::vec4(0, 0, 0, 1), glm::vec4(0.98f, 0.97f, 1.0f, 1.0f));
  skin.textArea.cornerRadius = 8;
  skin.textArea.padding = {8, 8, 6, 6};
  skin.verticalScrollbar.normal.backgroundColor = glm::vec4(0.35f, 0.25f, 0.55f, 0.12f);
  // The theme's violet is taken apart to give it an alpha of its own: the thumb at 0.75 stands out
  // from its track at 0.12 and still follows a change of the theme colour.
  skin.verticalScrollbarThumb.normal.backgroundColor = glm::vec4(theme::kViolet.r, theme::kViolet.g, theme::kViolet.b, 0.75f);
  skin.horizontalScrollbar.normal.backgroundColor = glm::vec4(0.35f, 0.25f, 0.55f, 0.12f);
  skin.horizontalScrollbarThumb.normal.backgroundColor = glm::vec4(theme::kViolet.r, theme::kViolet.g, theme::kViolet.b, 0.75f);
  return skin;
}

// Sounds are looked up here and handed over as clips, while pictures are handed over as names.
void dressController(cuerpochat& chat, Sounds& sounds) {
  chat.SkinPrin = chatSkin();
  chat.Beep = sounds.byName(kChatBeep);
  chat.BeepRx = sounds.byName(kChatBeepRx);
  chat.Fondomenu = std::string(ChatArt::kFondomenu);
  chat.Fondomenunicks = std::string(ChatArt::kFondomenunicks);
  chat.cabecera = std::string(ChatArt::kCabecera);
  chat.fondoicon = std::string(ChatArt::kFondoicon);
  chat.Emoticonos = {std::string(ChatArt::kFeliz), std::string(ChatArt::kTriste), std::string(ChatArt::kSorpresa)};
  // Pictures in these lists are told apart by position alone, so a new one belongs at the end:
  // index 0 is kAvatarOtros and index 1 is kAvatarPropio.
  chat.imagenes = {std::string(ChatArt::kAvatarOtros), std::string(ChatArt::kAvatarPropio)};
  chat.IconoManda = std::string(ChatArt::kIconoManda);
}

// [SECTION] retained-UI helpers

// The chat's texts: dark ink, centred on their parent.
qv::UiText& text(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 pos, glm::vec2 size,
                 const std::string& words, int fontSize, bool bold = false) {
  return ui::label(s, name, parent, {0.5f, 0.5f}, pos, size, words, fontSize, theme::kInk, bold);
}

qv::UiButton& button(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                     glm::vec2 pos, glm::vec2 size, const std::string& caption, glm::vec4 colour) {
  // The dereference relies on ui::flatButton putting a UiButton on the object it returns. No click
  // action is attached here; the caller adds it to onClick.
  return *ui::flatButton(s, name, parent, anchor, pos, size, caption, colour, 22, {}).get<qv::UiButton>();
}

qv::GameObject& card(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 size) {
  // Returns the object rather than the image, so that texts and buttons can be parented to it.
  return ui::rounded(s, name, parent, {0.5f, 0.5f}, {0, 0}, size, theme::kLavenderPanel).gameObject();
}

// [SECTION] panels

struct EntryPanel {
  // Plain pointers to objects the scene owns, meant for wiring while the scene is being built;
  // what must last longer is turned into a Ref or ObjectRef.
  qv::GameObject* panel;
  qv::UiInputField* nick;
  qv::UiButton* enter;
};

// The one panel here left active, so it is what the player meets first. Its fill is opaque, unlike
// a veil that is laid over the chat.
EntryPanel entryPanel(qv::Scene& s, qv::GameObject& canvas) {
  qv::GameObject& panel = ui::fill(s, "PanelEntrada", canvas, glm::vec4(0.97f, 0.88f, 0.95f, 1.0f));
  qv::GameObject& box = card(s, "Tarjeta", panel, {460, 300});
  // Offsets run from the card's centre with y upwards. The card is 300 high and so reaches 150
  // each way: the title sits at 100, the field at 0 and the button at -88.
  text(s, "Titulo", box, {0, 100}, {420, 50}, "Chat", 34, true);
  text(s, "Pregunta", box, {0, 52}, {420, 34}, "Your nick name:", 20);
  qv::GameObject& field = ui::element(s, "nick", box, {0.5f, 0.5f}, {0, 0}, {340, 52});
  field.add<qv::UiImage>("", glm::vec4(1.0f)).frame = "rounded";
  auto& nick = field.add<qv::UiInputField>();
  nick.setCharacterLimit(32);
  nick.fontSize = 22;
  nick.placeholder = "guess";
  qv::UiButton& enter = button(s, "BtnEntraChat", box, {0.5f, 0.5f}, {0, -88}, {220, 58}, "Enter", theme::kViolet);
  return {&panel, &nick, &enter};
}

qv::GameObject& loadingPanel(qv::Scene& s, qv::GameObject& canvas) {
  qv::GameObject& veil = ui::fill(s, "PanelCarga", canvas, theme::kVeil);
  qv::GameObject& box = card(s, "TarjetaCarga", veil, {300, 110});
  text(s, "TextoCarga", box, {0, 0}, {280, 60}, "Loading...", 26, true);
  // Hidden once its contents are in place; activating the veil brings the card and text back with
  // it.
  veil.setActive(false);
  return veil;
}

// The nick text is handed out along with the buttons because its words change with each
// invitation.
struct InvitationPanel {
  qv::GameObject* panel;
  qv::UiText* nick;
  qv::UiButton* accept;
  qv::UiButton* decline;
};

InvitationPanel invitationPanel(qv::Scene& s, qv::GameObject& canvas) {
  qv::GameObject& veil = ui::fill(s, "PanelPrivado", canvas, theme::kVeil);
  qv::GameObject& box = card(s, "TarjetaPrivado", veil, {480, 250});
  text(s, "Invita", box, {0, 78}, {440, 34}, "Private chat invitation from", 20);
  // Starts blank: the line above it reads "Private chat invitation from", and the name is filled
  // in through the reference the controller receives.
  qv::UiText& nick = text(s, "NickPrivado", box, {0, 34}, {440, 44}, "", 28, true);
  nick.colour = theme::kVioletDown;
  // The two buttons sit 220 apart and are 190 wide, which leaves a gap of 30 between them.
  qv::UiButton& accept = button(s, "AceptaPrivado", box, {0.5f, 0.5f}, {-110, -62}, {190, 58}, "Accept", theme::kViolet);
  qv::UiButton& decline = button(s, "NoAceptaPrivado", box, {0.5f, 0.5f}, {110, -62}, {190, 58}, "No, thanks", theme::kRosePale);
  veil.setActive(false);
  return {&veil, &nick, &accept, &decline};
}

// [SECTION] the scene

// The chat screen scales with the height, so does its scene interface.
qv::GameObject& rootCanvas(qv::Scene& s) { return ui::canvas(s, "Canvas", 1.0f).gameObject(); }

}  // namespace

// Objects are made before anything that refers to them, and the click actions are added last, once
// the component they call exists. The two scripts share the loading panel and the chat object
// through references set here, so a panel that is replaced must be handed over again.
void buildChatmain(qv::Scene& s) {
  qv::GameObject& canvas = rootCanvas(s);
  EntryPanel entry = entryPanel(s, canvas);

  // The controller sits on a UI element so that its show/hide button appears and goes with it.
  qv::GameObject& chatObj = s.create("Chat", &canvas);
  // Stretched over the canvas, so the button anchored to this object's top right corner lands in
  // the corner of the screen.
  chatObj.add<qv::UiRect>().stretch();
  chatObj.add<qv::AudioSource>();
  cuerpochat& chat = chatObj.add<cuerpochat>();
  dressController(chat, s.engine().service<Sounds>());
  // The click actions capture this Ref and test it before each call. The invitation buttons hang
  // from the canvas, not from the chat object, so they can still exist after the controller has
  // gone.
  qv::Ref<cuerpochat> chatRef(&chat);
  // Anchored at the top right, where negative offsets move it inwards.
  qv::UiButton& toggle = button(s, "MuestraTienda", chatObj, {1, 1}, {-58, -22}, {104, 36}, "Chat", theme::kRosePale);
  toggle.onClick.add([chatRef] { if (chatRef) chatRef->MuestraTienda(); });

  qv::GameObject& loading = loadingPanel(s, canvas);
  InvitationPanel invite = invitationPanel(s, canvas);
  chat.PanelCarga = qv::ObjectRef(&loading);
  chat.PanelPrivado = qv::ObjectRef(invite.panel);
  chat.NickPrivado = qv::Ref<qv::UiText>(invite.nick);
  // Neither answer closes the panel here; the controller has its own reference to it.
  invite.accept->onClick.add([chatRef] { if (chatRef) chatRef->AceptaPrivado(); });
  invite.decline->onClick.add([chatRef] { if (chatRef) chatRef->NoAceptaPrivado(); });
  // Switched off only after the wiring is complete. This hides the toggle button too, but not the
  // loading and invitation panels, which are siblings.
  chatObj.setActive(false);

  // A root object of its own, so it stays active while the chat is off and can switch it on
  // through the reference below.
  auto& entra = s.create("EntraChat").add<entrachat>();
  entra.Chat = qv::ObjectRef(&chatObj);
  entra.Panel = qv::ObjectRef(entry.panel);
  entra.Loading = qv::ObjectRef(&loading);
  entra.nick = qv::Ref<qv::UiInputField>(entry.nick);
  qv::Ref<entrachat> entraRef(&entra);
  // The entry script is reached through a Ref for the same reason as the controller: the button
  // belongs to another object and may outlive it.
  entry.enter->onClick.add([entraRef] { if (entraRef) entraRef->BtnEntraChat(); });
}

}  // namespace game
