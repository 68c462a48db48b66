// The chat controller: server routines, the per-frame steps and the chat screen.
//
// [SECTION] message table
// [SECTION] buttons and entry points
// [SECTION] server routines
// [SECTION] start and per-frame steps
// [SECTION] the chat screen (GUI passes)
// [SECTION] helpers
#include "game/chat/cuerpochat.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/platform/language.h"
#include "engine/ui/ui_text.h"
#include "engine/web/web.h"
#include "game/chat/chat_requests.h"
#include "game/chat/url_codec.h"
#include "game/scenes/scene_names.h"
#include "game/state/ad_messages.h"
#include "game/chat/chat_keys.h"

namespace game {
namespace {

// Runs the chat from two sides that meet in shared members. update() handles the back key, a timed
// poll and scrolling; the poll starts routines that wait for a server reply and store it in objeto
// and objetocli. onGui() draws those lists in several passes, measures where the last row ends and
// notes the last message held, which the next poll and the automatic scroll then use. Oculta hides
// the drawing while a panel is up, and Destino selects the conversation, empty being the public
// one.
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kOwnHeader{0.8f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr const char* kResult = "Resultado de la consulta web: ";

// Counted from TEnvia, so setting TEnvia to now() anywhere postpones the next tick by the full
// period.
constexpr double kTickSeconds = 8.0;
// Used twice on the way out: from the back key to Sale(), and from Sale() to the scene change.
constexpr double kLeaveSeconds = 1.0;
constexpr float kDragStart = 10.0f;  // pixels of vertical travel before a press scrolls the messages

int whole(float v) { return static_cast<int>(std::trunc(v)); }

// Each emoticon marker draws its face once, at its first occurrence.
struct Marker {
  const char* text;
  int face;
};
// The longer markers don't contain the shorter ones, so a text with both ":-)" and ":)" gets two
// faces, while ":) :)" gets one. `face` is the index into Emoticonos.
constexpr Marker kMarkers[] = {{":-)", 0}, {":)", 0}, {":-(", 1}, {":(", 1}, {":O", 2}};

}  // namespace

// [SECTION] message table

const qv::MessageTable& cuerpochat::messages() const {
  // Built on the first call and shared by all instances; a method has to be listed here to be
  // reached through this table.
  static const auto table = qv::MessageTable::make<cuerpochat>({
      {Msg::SubeMensaje, &cuerpochat::SubeMensaje},
      {Msg::AceptaPrivado, &cuerpochat::AceptaPrivado},
      {Msg::NoAceptaPrivado, &cuerpochat::NoAceptaPrivado},
      {Msg::MuestraTienda, &cuerpochat::MuestraTienda},
      {Msg::Sale, &cuerpochat::Sale},
      {Msg::SubeCliente, &cuerpochat::SubeCliente},
      {Msg::CargaClientes, &cuerpochat::CargaClientes},
      {Msg::CargaDatos, &cuerpochat::CargaDatos},
      {Msg::CargaPendientes, &cuerpochat::CargaPendientes},
  });
  return table;
}

// [SECTION] buttons and entry points

void cuerpochat::SubeMensaje() {
  playSound(Beep);
  startRoutine(SubeNube());
}

void cuerpochat::AceptaPrivado() {
  Destino = Solicitante;
  setActive(PanelPrivado, false);
  Oculta = false;
}

void cuerpochat::NoAceptaPrivado() {
  // Every invitation this inviter has in the list goes: the panel would only come back for the next one.
  if (objeto) {
    // Matching on the device identifier as well as the inviter leaves this inviter's public
    // messages out of the list.
    std::string me = idDispositivo();
    for (size_t i = 0; i < objeto->size(); ++i)
      if (objeto->value(i, "destino") == me && objeto->value(i, "idtel") == invitador_)
        rechazadas_.add(invitador_, objeto->value(i, "ID"));
    // Saved at once, so that start() can load the refusals the next time the chat opens.
    rechazadas_.save(engine().store());
  }
  invitador_.clear();
  Destino.clear();
  Solicitante.clear();
  setActive(PanelPrivado, false);
  Oculta = false;
}

// Only the drawing is toggled: update() doesn't look at Oculta, so the polls go on behind whatever
// is shown.
void cuerpochat::MuestraTienda() {
  playSound(Beep);
  Oculta = !Oculta;
}

// OnLine must be 0 before SubeCliente(), which sends it as this player's presence. Resetting
// TEnvia keeps a tick from coming in during the second before the intro loads.
void cuerpochat::Sale() {
  Oculta = true;
  OnLine = 0;
  TEnvia = now();
  SubeCliente();
  startRoutine(LoadIntroLater());
}

// Each of these four starts a separate routine without waiting for an earlier one, so two requests
// of the same kind can be under way together.
void cuerpochat::SubeCliente() { startRoutine(ISubeCli()); }
void cuerpochat::CargaClientes() { startRoutine(ICargaCli()); }
void cuerpochat::CargaDatos() { startRoutine(BajaNube()); }
void cuerpochat::CargaPendientes() { startRoutine(CargaP()); }

// [SECTION] server routines

qv::Routine cuerpochat::ISubeCli() {
  Lengua = qv::languageNumber(qv::parseLanguage(engine().platform().systemLanguage()));
  int32_t fecha = ChatRequests::sendTime(engine().platform().wallClock());
  std::string url =
      ChatRequests::insertaCliente(servidor(), Lengua, nombre, idDispositivo(), fecha, OnLine, latitud, longitud);
  log(url);
  std::string reply = co_await pide(url);
  log(kResult + reply);
}

qv::Routine cuerpochat::ICargaCli() {
  std::string reply = co_await pide(ChatRequests::recuperaClientes(servidor(), Lengua));
  objetocli = JsonList::parse(reply);
  contalincli = objetocli->count();
  co_await qv::WaitSeconds{0.1};
}

// The sent message isn't added to the list here. It comes back through the poll started at the
// end, like everyone else's, so it shows up without waiting for the next tick.
qv::Routine cuerpochat::SubeNube() {
  int32_t fecha = ChatRequests::sendTime(engine().platform().wallClock());
  std::string url = ChatRequests::insertaMsg(servidor(), nombre, Mensaje, idDispositivo(), fecha, Destino, Lengua);
  log(url);
  std::string reply = co_await pide(url);
  log(kResult + reply);
  Mensaje.clear();
  CargaPendientes();
}

// Replaces the whole list, unlike CargaP(), which only appends to it.
qv::Routine cuerpochat::BajaNube() {
  std::string reply = co_await pide(ChatRequests::recuperaMsg(servidor(), Destino, Lengua));
  log(kResult + reply);
  objeto = JsonList::parse(reply);
  contalin = objeto->count();
  // The identifiers have to follow the list: a stale one would make appendNew() drop a message
  // that is no longer held.
  heldIds_.clear();
  for (size_t i = 0; i < objeto->size(); ++i) heldIds_.insert(objeto->value(i, "ID"));
  log("Numero de registros: " + std::to_string(contalin));
  // posultimomsg is measured as the rows are drawn. Raised before that, the flag could meet an
  // old, short distance and be dropped by scrollToNewest() without any scrolling.
  co_await qv::WaitSeconds{0.2};
  ajustandopos = true;
}

// Asks for what follows the last message held, as noted by messageColumn(). Until a conversation
// has been drawn both marks are unset and go out as empty values.
qv::Routine cuerpochat::CargaP() {
  std::string url = ChatRequests::recuperaPendientes(servidor(), UltimaFecha.value_or(""),
                                                     UltimoMsgID.value_or(""), Destino, Lengua);
  log(url);
  std::string reply = co_await pide(url);
  JsonList news = JsonList::parse(reply);
  log(kResult + reply + ", ultimo id: " + UltimoMsgID.value_or("") + ", cuantos: " +
      std::to_string(news.count()));
  if (news.count() > 0) {
    playSound(BeepRx);
    // Before BajaNube() has delivered a list there is nothing to append to, and the news is only
    // announced by the sound.
    if (objeto) {
      appendNew(news);
      log("Pendientes cargados_" + std::to_string(news.count()));
      // Taken from the list and not from news.count(), since appendNew() may skip entries: three
      // arrivals with one already held add two rows.
      contalin = static_cast<int>(objeto->size());
      ajustandopos = true;
    }
  }
  co_await qv::WaitSeconds{0.1};
}

// The presence request started by Sale() gets this second before the scene changes.
qv::Routine cuerpochat::LoadIntroLater() {
  co_await qv::WaitSeconds{kLeaveSeconds};
  engine().loadScene(scenes::kIntro);
}

// A poll that overlaps another (the one after a post and a timed one) can bring the same message twice.
void cuerpochat::appendNew(const JsonList& news) {
  for (size_t i = 0; i < news.size(); ++i) {
    std::string id = news.value(i, "ID");
    // insert() reports false for an identifier already held: with 7 and 8 in the list, news of 8
    // and 9 adds only 9. Entries without an ID can't be compared and are appended.
    if (!id.empty() && !heldIds_.insert(id).second) continue;
    objeto->append(news.entry(i));
  }
}

// [SECTION] start and per-frame steps

void cuerpochat::start() {
  Lengua = qv::languageNumber(qv::parseLanguage(engine().platform().systemLanguage()));
  log("Lenguaje: " + std::to_string(Lengua));
  OnLine = 1;
  setActive(PanelCarga, true);
  setActive(PanelPrivado, false);
  // Puts the first tick about 3 seconds away instead of 8; the loading panel stays up until then.
  TEnvia = now() - 5.0;
  // The polls go on while the window is in the background; for as long as the chat runs.
  if (!keepsRunning_) {
    // The earlier setting is saved once only. A second start() would otherwise save the `true` set
    // here, and onDestroy() would restore the wrong value.
    keepsRunning_ = true;
    ranInBackground_ = engine().runInBackground();
    engine().setRunInBackground(true);
  }
  qv::Store& store = engine().store();
  // Tests for the key and not for a zero, so a player who has spent everything isn't given the
  // starting points again.
  if (!store.has(keys::kPuntos)) store.setInt(keys::kPuntos, 1200);
  nombre = store.has(keys::kNick) ? store.getString(keys::kNick) : "guess";
  rechazadas_.load(store);
  SubeCliente();
  latitud = 0.0f;
  longitud = 0.0f;
  Oculta = true;
}

void cuerpochat::update() {
  backKey();
  // TSalir above zero means that leaving is pending. It is cleared before Sale() so that the exit
  // runs once.
  if (TSalir > 0.0 && now() - TSalir > kLeaveSeconds) {
    TSalir = 0.0;
    Sale();
  }
  if (now() - TEnvia > kTickSeconds) timerTick();
  scrollToNewest();
  touchScroll();
}

void cuerpochat::onDestroy() {
  if (keepsRunning_) engine().setRunInBackground(ranInBackground_);
}

// The presence is sent at once in both directions, without waiting for a tick.
void cuerpochat::onApplicationPause(bool paused) {
  OnLine = paused ? 0 : 1;
  SubeCliente();
}

// The engine's running time, used for intervals only; the dates sent to the server come from the
// wall clock.
double cuerpochat::now() const { return time().time; }

// TEnvia is reset along with TSalir because a tick in the meantime would find the loading panel
// showing, take it down and bring the chat back.
void cuerpochat::backKey() {
  if (!engine().input().backReleased()) return;
  TSalir = now();
  TEnvia = now();
  setActive(PanelCarga, true);
  Oculta = true;
}

// The first tick loads the whole conversation and the players; later ones ask only for new
// messages, and every fifth also refreshes the players, about every 40 seconds.
void cuerpochat::timerTick() {
  TEnvia = now();
  // The panel goes down whether or not the first reply is in; onGui() draws no chat while contalin
  // is 0.
  if (showing(PanelCarga)) {
    setActive(PanelCarga, false);
    Oculta = false;
  }
  if (++contacli == 5) {
    contacli = 0;
    CargaClientes();
  }
  if (PrimeraVez) {
    CargaDatos();
    CargaClientes();
    PrimeraVez = false;
    sendToAds(engine(), kMuestraBanner);
  } else {
    CargaPendientes();
  }
}

// Each frame moves by a share of posultimomsg itself, not of what exceeds the limit, so the motion
// doesn't die out near the goal. At s = 1, with 600 pixels and a 0.02 s frame, t is 0.04 and the
// list moves 24.
void cuerpochat::scrollToNewest() {
  float s = scrfactor;
  if (ajustandopos && posultimomsg > 334.0f * s) {
    float t = std::clamp(2.0f * time().deltaTime, 0.0f, 1.0f);
    float y = scrollPosition.y;
    scrollPosition.y = y + (y + posultimomsg - y) * t;
  }
  if (posultimomsg <= 335.0f * s) ajustandopos = false;
}

// A press notes the position, more than 10 pixels of vertical travel turns it into a drag, and
// from the next frame on the list follows the pointer until release. Shorter travel leaves the
// list alone, so a tap doesn't scroll it.
void cuerpochat::touchScroll() {
  const qv::Input& in = engine().input();
  glm::vec2 p = in.pointerPosition();
  if (in.pointerPressed()) {
    startTouch = p;
  } else if (in.pointerReleased()) {
    isDragging = false;
  } else if (in.pointerHeld() && !isDragging) {
    if (std::abs(p.y - startTouch.y) > kDragStart) {
      isDragging = true;
      // Otherwise scrollToNewest() would keep pulling the list against the finger.
      ajustandopos = false;
      TEnvia = now();  // a finger on the list postpones the next poll by a whole period
    }
  } else if (in.pointerHeld()) {
    int W = in.screenSize().x;
    // Only the left three quarters, the message side, move the list.
    if (p.x < static_cast<float>((3 * W) / 4)) {
      scrollPosition.y = scrollPosition.y - (startTouch.y - p.y);
      // Moving the start along makes each frame add only its own travel: from 300 to 320 adds 20,
      // then from 320 to 325 adds 5.
      startTouch = p;
    }
  }
}

// [SECTION] the chat screen (GUI passes)

void cuerpochat::onGui() {
  if (Oculta) return;
  qv::Gui* gui = engine().system<qv::Gui>();
  if (!gui) return;
  // The screen less the advert banner's band: the chat scales to it and stays inside it.
  qv::GuiRect area = gui->safeArea();
  // Layout sizes are written for a height of 480 and multiplied by s. An area 960 high gives s =
  // 1.7; the input strip's background ends at 510 * s, which is 867, inside the area.
  float s = area.height * 0.85f / 480.0f;
  scrfactor = s;
  prepareSkin(*gui, s);
  if (contalin == 0) return;
  int width = static_cast<int>(area.width);
  float W = static_cast<float>(width);
  float Wm = static_cast<float>((3 * width) / 4);
  float Hp = 400.0f * s;
  gui->beginGroup(area);
  // On false, messageColumn() has already closed its own group and scroll view, so the endGroup()
  // below still matches the group opened here.
  if (messageColumn(*gui, s, W, Wm, Hp)) {
    playerColumn(*gui, s, W, Wm, Hp);
    inputStrip(*gui, s, W, Wm, Hp);
    header(*gui, s, W, Wm);
  }
  gui->endGroup();
}

// Runs at the start of each drawn pass because the methods after it change the label and button
// sizes as they go.
void cuerpochat::prepareSkin(qv::Gui& gui, float s) {
  gui.setSkin(SkinPrin);
  SkinPrin.button.fontSize = whole(20 * s);
  SkinPrin.toggle.fontSize = whole(12 * s);
  SkinPrin.label.fontSize = whole(12 * s);
  SkinPrin.horizontalScrollbar.fixedWidth = 0;
  SkinPrin.horizontalScrollbar.fixedHeight = static_cast<float>(whole(14 * s));
  SkinPrin.horizontalScrollbarThumb.fixedHeight = static_cast<float>(whole(12 * s));
  SkinPrin.horizontalScrollbarThumb.fixedWidth = static_cast<float>(whole(20 * s));
  SkinPrin.verticalScrollbar.fixedWidth = static_cast<float>(whole(14 * s));
  SkinPrin.verticalScrollbarThumb.fixedWidth = static_cast<float>(whole(12 * s));
}

// False when the pass ended inside the column (no conversation yet): nothing else is drawn then.
bool cuerpochat::messageColumn(qv::Gui& gui, float s, float /*W*/, float Wm, float Hp) {
  gui.beginGroup({0, 0, Wm, Hp}, qv::GuiContent::texture(Fondomenu));
  qv::GuiScrollOptions fingerScrolls;
  fingerScrolls.dragContent = false;  // touchScroll() moves the list itself
  scrollPosition = gui.beginScrollView({0, 64 * s, Wm, Hp - 80 * s}, scrollPosition,
                                       {0, 0, Wm - 15 * s, static_cast<float>(contalin) * 50 * s}, fingerScrolls);
  SkinPrin.label.fontSize = whole(12 * s);
  SkinPrin.label.fixedWidth = SkinPrin.label.fixedHeight = 0;
  // Taken from the last entry held, even if the current conversation doesn't show it, so the next
  // poll continues from the end of the whole list.
  if (objeto && contalin > 0 && !objeto->empty()) {
    size_t last = objeto->size() - 1;
    UltimaFecha = objeto->value(last, "fecha");
    UltimoMsgID = objeto->value(last, "ID");
  }
  float O = 0;
  if (gui.isRepaint() && contalin > 0) {
    if (!messageRows(gui, s, Wm, O)) return false;
  } else {
    reserveRowIds(gui);
  }
  SkinPrin.label.normal.textColor = kBlack;
  // In the paint pass this is the end of the last row relative to the top of the view. With s = 1,
  // rows 900 high and a scroll of 500 it is 416, above the 334 at which scrollToNewest() starts to
  // move.
  posultimomsg = static_cast<float>(whole(16 * s + O - scrollPosition.y));
  gui.endScrollView();
  gui.endGroup();
  return true;
}

// O is the running height of the rows; drawRow() advances it and the caller reads the total.
bool cuerpochat::messageRows(qv::Gui& gui, float s, float Wm, float& O) {
  for (int i = 0; i < contalin; ++i) {
    SkinPrin.label.normal.textColor = kBlack;
    SkinPrin.label.fontSize = whole(13 * s);
    SkinPrin.label.bold = false;
    // A copy, because drawRow() makes the label bold and smaller for the name line while the
    // message text must be measured and drawn in this style.
    Estilo = SkinPrin.label;
    auto at = static_cast<size_t>(i);
    if (!objeto || !objeto->has(at)) {
      gui.endScrollView();
      gui.endGroup();
      return false;
    }
    // Has to come before the shown() test: an invitation is addressed to this device, so the
    // public conversation doesn't draw it.
    if (Destino.empty()) checkInvitation(at);
    if (shown(at)) drawRow(gui, at, s, Wm, O);
  }
  return true;
}

// The rows are drawn in the paint pass only, but controls are told apart by call order: the other passes
// make the same number of (empty) calls, so the buttons and the text area below keep their identity.
void cuerpochat::reserveRowIds(qv::Gui& gui) {
  if (!objeto || contalin <= 0) return;
  // The conditions and the two labels per row must match messageRows() and drawRow(); a control
  // added to a row there needs its empty twin here.
  for (size_t i = 0; i < static_cast<size_t>(contalin) && objeto->has(i); ++i)
    if (shown(i)) {
      gui.label({}, {});
      gui.label({}, {});
    }
}

// Skips the message while the panel is already up, so a second invitation can't replace the
// inviter being asked about. An empty device identifier is ruled out first, as it would equal the
// empty `destino` of a public message.
void cuerpochat::checkInvitation(size_t i) {
  std::string me = idDispositivo();
  if (me.empty() || !PanelPrivado || objeto->value(i, "destino") != me || showing(PanelPrivado) || mine(i)) return;
  std::string inviter = objeto->value(i, "idtel");
  if (rechazadas_.contains(inviter, objeto->value(i, "ID"))) return;
  Solicitante = objeto->value(i, "nombre");
  invitador_ = inviter;
  if (qv::UiText* t = NickPrivado.get()) t->text = Solicitante;
  setActive(PanelPrivado, true);
  // The chat stays hidden until one of the panel's two answers shows it again.
  Oculta = true;
}

void cuerpochat::drawRow(qv::Gui& gui, size_t i, float s, float Wm, float& O) {
  std::string t = UrlCodec::decode(objeto->value(i, "msg"));
  float h = gui.calcHeight(Estilo, t, 150 * s);
  float next = O + static_cast<float>(whole(h + 21 * s));
  // A row wholly outside the view would be clipped away: skip its text layout, keep its control ids.
  float top = scrollPosition.y, bottom = top + 400 * s;
  // The margins cover what reaches past the row: the name starts 3 * s above O and the text box
  // ends at O + 64 * s. At s = 1 and a scroll of 500, a row at 400 with h = 16 ends at 480 and is
  // skipped.
  if (O + h + 64 * s < top || O - 3 * s > bottom) {
    gui.label({}, {});
    gui.label({}, {});
    // A skipped row still takes its height, or the rows below and posultimomsg would shift.
    O = next;
    return;
  }
  bool own = mine(i);
  gui.drawTexture({42 * s, O + 15 * s, Wm - 65 * s, h}, fondoicon);
  gui.drawTexture({5 * s, O + s, 28 * s, 24 * s}, own ? imagenes[1] : imagenes[0]);
  gui.label({45 * s, O + 16 * s, Wm - 70 * s, 48 * s}, t, Estilo);
  drawEmoticons(gui, t, s, O);
  SkinPrin.label.fontSize = whole(12 * s);
  SkinPrin.label.bold = true;
  SkinPrin.label.normal.textColor = own ? kOwnHeader : kBlack;
  gui.label({45 * s, O - 3 * s, 150 * s, 48 * s},
            objeto->value(i, "fechacad") + " " + UrlCodec::decode(objeto->value(i, "nombre")));
  O = next;
}

void cuerpochat::drawEmoticons(qv::Gui& gui, const std::string& t, float s, float O) {
  for (const Marker& m : kMarkers) {
    size_t at = t.find(m.text);
    if (at == std::string::npos) continue;
    // The width of the text before the marker, in the style it was drawn with, places the face
    // over the marker: in "Hola :)" the marker is at 5, so "Hola " is measured.
    float p = gui.calcSize(Estilo, std::string_view(t).substr(0, at)).x;
    gui.drawTexture({45 * s + p, O + 14 * s, 22 * s, 22 * s}, Emoticonos[static_cast<size_t>(m.face)]);
  }
}

void cuerpochat::playerColumn(qv::Gui& gui, float s, float W, float Wm, float Hp) {
  float Wp = W - Wm;
  gui.beginGroup({Wm, 0, Wp, Hp}, qv::GuiContent::texture(Fondomenunicks));
  qv::GuiScrollOptions noDrag;
  noDrag.dragContent = false;
  scrollPositionNicks = gui.beginScrollView({0, 64 * s, Wp, Hp - 80 * s}, scrollPositionNicks,
                                            {0, 0, Wp, static_cast<float>(contalincli) * 19 * s}, noDrag);
  SkinPrin.label.fontSize = SkinPrin.button.fontSize = whole(13 * s);
  float Y = 0;
  for (int i = 0; i < contalincli; ++i) {
    SkinPrin.label.fontSize = whole(12 * s);
    SkinPrin.label.bold = true;
    Estilo = SkinPrin.label;
    // Measuring a fixed word gives every row the same height, whatever the name.
    float r = gui.calcHeight(Estilo, "nicks", 150 * s);
    auto at = static_cast<size_t>(i);
    if (objetocli && objetocli->has(at) && (Destino.empty() || Destino == objetocli->value(at, "idtel"))) {
      qv::GuiRect b{4 * s, 5 * s + Y, Wp - SkinPrin.verticalScrollbarThumb.fixedWidth, 14 * s};
      if (gui.button(b, UrlCodec::decode(objetocli->value(at, "nombre")))) CargaClientes();
    }
    // Advances for players left out as well, so a lone name in a private conversation keeps its
    // place in the list.
    Y += static_cast<float>(whole(r));
  }
  gui.endScrollView();
  gui.endGroup();
}

void cuerpochat::inputStrip(qv::Gui& gui, float s, float W, float Wm, float Hp) {
  gui.beginGroup({0, Hp + 5 * s, W, Hp + 105 * s});
  gui.drawTexture({0, 0, W, 105 * s}, Fondomenunicks);
  SkinPrin.label.normal.textColor = kRed;
  SkinPrin.label.fontSize = whole(13 * s);
  gui.label({5 * s, 0, Wm, 36 * s}, "Msg:");
  SkinPrin.textArea.fontSize = whole(14 * s);
  SkinPrin.textArea.normal.textColor = kBlack;
  // These styles are optional and are set only if the skin has them, so that the text stays black
  // while the field is focused or under the pointer.
  if (SkinPrin.textArea.focused) SkinPrin.textArea.focused->textColor = kBlack;
  if (SkinPrin.textArea.hover) SkinPrin.textArea.hover->textColor = kBlack;
  SkinPrin.button.fontSize = whole(20 * s);
  // The field's text lives in Mensaje: it goes in and comes back edited on each pass, so clearing
  // Mensaje empties the field.
  Mensaje = gui.textArea({5 * s, 22 * s, Wm - 5 * s, 65 * s}, Mensaje, 200);
  if (gui.button({Wm, 23 * s, W - Wm - 2 * s, 63 * s}, qv::GuiContent::texture(IconoManda))) SubeMensaje();
  gui.endGroup();
}

// Drawn last; the band is 50 * s high and both lists begin at 64 * s, so it doesn't cover them.
void cuerpochat::header(qv::Gui& gui, float s, float W, float Wm) {
  gui.drawTexture({0, 0, W, 50 * s}, cabecera);
  SkinPrin.label.fontSize = whole(16 * s);
  SkinPrin.label.normal.textColor = kYellow;
  gui.label({10 * s, 14 * s, Wm, 34 * s}, nombre);
}

// [SECTION] helpers

std::string cuerpochat::servidor() const { return engine().settings().get("server", kDefaultServer); }

std::string cuerpochat::idDispositivo() const { return engine().platform().deviceId(); }

// Like mine(), needs objeto to be set; the row loops check that before calling.
bool cuerpochat::shown(size_t i) const { return objeto->value(i, "destino") == Destino; }

bool cuerpochat::mine(size_t i) const { return objeto->value(i, "idtel") == idDispositivo(); }

void cuerpochat::playSound(const std::shared_ptr<qv::AudioClip>& clip) {
  auto* source = gameObject().get<qv::AudioSource>();
  if (source && clip && source->isActiveAndEnabled()) source->playOneShot(clip);
}

void cuerpochat::setActive(const qv::ObjectRef& obj, bool on) {
  if (qv::GameObject* o = obj.get()) o->setActive(on);
}

// Reads the object's own flag, and a reference that leads nowhere counts as not showing.
bool cuerpochat::showing(const qv::ObjectRef& obj) {
  qv::GameObject* o = obj.get();
  return o && o->activeSelf();
}

qv::Future<std::string> cuerpochat::pide(const std::string& url) {
  if (qv::Web* web = engine().system<qv::Web>()) return web->get(url);
  log("chat: no web system, request not sent: " + url);
  qv::Future<std::string> none;
  // Fulfilled before it is returned, so the waiting routine goes on with an empty reply instead of
  // hanging.
  none.fulfil({});
  return none;
}

}  // namespace game
