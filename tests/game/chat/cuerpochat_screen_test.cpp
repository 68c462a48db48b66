// The chat screen as the GUI's paint pass records it, and what the player does on it: scrolling, typing,
// the player list, invitations (accepting, declining and remembering), hiding, and the entry panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/ui/ui_text.h"
#include "game/chat/chat_art.h"
#include "game/chat/declined_invitations.h"
#include "tests/game/chat/chat_world.h"
#include "tests/game/chat/fake_chat_server.h"

namespace game::test {
namespace {

// Drives the chat scene against a scripted server and checks the GUI's recorded draw list, that
// is, what a frame painted. The fixture installs the server before the scene loads, and open()
// sets the conversation, enters and runs until the first fetch is on the screen. Tests then act
// through taps, typed text, panel clicks or direct calls, and step a frame before reading the list
// again, since it shows the last painted state. Requests are checked in the world's log or the
// fake transport's own list.
constexpr double kFrame = 1.0 / 60.0;

// Gives the draws of one texture in painting order. The pointers lead into the list passed in and
// hold only while it is unchanged, so call this again after a step.
std::vector<const qv::GuiDrawCommand*> drawn(const qv::GuiDrawList& dl, std::string_view texture) {
  std::vector<const qv::GuiDrawCommand*> out;
  for (const auto& c : dl.commands)
    if (c.kind == qv::GuiDrawKind::Texture && c.texture == texture) out.push_back(&c);
  return out;
}

struct Screen : ::testing::Test {
  void SetUp() override {
    // The world was built without a transport, so it made a fake one and w.fake is set.
    server = FakeChatServer::install(*w.fake);
    w.loadChat();
  }
  // Enters as "Red Fox" and runs past the first tick until the conversation is on the screen.
  void open(const std::vector<Msg>& conversation) {
    // Must be set before entering, so that the first fetch already finds it.
    server->conversation = messages(conversation);
    // The first tick comes three seconds after the controller starts; the extra three frames leave
    // room for the reply to arrive and be painted.
    w.enter("Red Fox");
    while (w.sinceStart() < 3.0 + 3 * kFrame) w.step();
  }
  const qv::GuiDrawList& dl() const { return w.gui->drawList(); }
  size_t count(std::string_view texture) const { return drawn(dl(), texture).size(); }
  // Includes inactive objects, because a hidden panel is an inactive one. The name must exist in
  // the scene, as the result is dereferenced at once.
  qv::GameObject& find(const char* name) { return *w.engine.scene()->findIncludingInactive(name); }
  bool invitationShowing() { return find("PanelPrivado").activeSelf(); }
  // GUI coordinates (y down) to the platform's (y up).
  glm::vec2 at(float x, float yDown) const { return {x, 480.0f - yDown}; }
  // Takes platform coordinates, so GUI positions go through at() first. Press and release get a
  // frame each, so that the GUI sees them as two events.
  void tap(glm::vec2 p) {
    w.platform.pointerDown(p);
    w.step();
    w.platform.pointerUp(p);
    w.step();
  }

  ChatWorld w;
  std::shared_ptr<FakeChatServer> server;
};

TEST_F(Screen, ScaleFollowsTheScreenHeight) {
  open({{"1", "Ana", "hi", "dev-B", ""}});
  EXPECT_FLOAT_EQ(w.chat->scrfactor, 0.85f);
  EXPECT_EQ(w.chat->SkinPrin.button.fontSize, 17);
  auto column = drawn(dl(), ChatArt::kFondomenu);
  ASSERT_EQ(column.size(), 1u);
  // At a scale of 0.85 this is 400 design units, and the header's 42.5 is 50. The column's width
  // is instead three quarters of the 800-pixel screen.
  EXPECT_FLOAT_EQ(column[0]->rect.height, 340.0f);
  EXPECT_FLOAT_EQ(column[0]->rect.width, 600.0f);
  auto header = drawn(dl(), ChatArt::kCabecera);
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0]->rect, (qv::GuiRect{0, 0, 800, 42.5f}));
  const qv::GuiDrawCommand* nick = dl().findText("Red Fox");
  ASSERT_NE(nick, nullptr);
  EXPECT_EQ(nick->colour, glm::vec4(1, 1, 0, 1));
  EXPECT_FLOAT_EQ(nick->fontSize, 13.0f);
}

TEST_F(Screen, BeforeTheConversationArrivesOnlyTheMessageColumnIsPainted) {
  w.enter("Red Fox");
  // Nothing is painted while Oculta is set, so it is cleared by hand to see a frame from before
  // the first fetch.
  w.chat->Oculta = false;
  w.step();
  EXPECT_EQ(count(ChatArt::kFondomenu), 1u);
  EXPECT_EQ(count(ChatArt::kCabecera), 0u);
  EXPECT_EQ(count(ChatArt::kFondomenunicks), 0u);
}

TEST_F(Screen, AnEmptyConversationDrawsNothingAnUnusableOneDrawsNoRows) {
  open({});
  EXPECT_EQ(w.chat->contalin, 0);
  EXPECT_TRUE(dl().commands.empty());

  // A reply that is not a message list sets contalin to -1, which is kept apart from the 0 of an
  // empty list: here the frame of the screen is still painted, only without rows.
  server->conversation = "Service Unavailable";
  // Fetches at once instead of waiting for the next poll; the two frames let the reply in and
  // paint its result.
  w.chat->CargaDatos();
  w.step(2);
  EXPECT_EQ(w.chat->contalin, -1);
  EXPECT_EQ(count(ChatArt::kFondomenu), 1u);
  EXPECT_EQ(count(ChatArt::kFondomenunicks), 2u) << "player column and input strip";
  EXPECT_EQ(count(ChatArt::kCabecera), 1u);
  EXPECT_EQ(count(ChatArt::kFondoicon), 0u);
}

TEST_F(Screen, OwnMessagesHaveTheSecondAvatarAndADarkRedHeader) {
  // dev-A is the device id ChatWorldOptions gives by default, so the second message is the
  // player's own.
  open({{"1", "Ana", "hello", "dev-B", ""}, {"2", "Red Fox", "hi Ana", "dev-A", ""}});
  auto others = drawn(dl(), ChatArt::kAvatarOtros), own = drawn(dl(), ChatArt::kAvatarPropio);
  ASSERT_EQ(others.size(), 1u);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_LT(others[0]->rect.y, own[0]->rect.y) << "rows in list order, top to bottom";
  EXPECT_EQ(count(ChatArt::kFondoicon), 2u);
  const qv::GuiDrawCommand* theirs = dl().findText("10:1 Ana");
  const qv::GuiDrawCommand* mine = dl().findText("10:2 Red Fox");
  ASSERT_TRUE(theirs && mine);
  EXPECT_EQ(theirs->colour, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(mine->colour, glm::vec4(0.8f, 0, 0, 1));
  EXPECT_TRUE(mine->bold);
  EXPECT_FLOAT_EQ(mine->fontSize, 10.0f);
  const qv::GuiDrawCommand* text = dl().findText("hi Ana");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->colour, glm::vec4(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(text->fontSize, 11.0f);
  EXPECT_FALSE(text->bold);
}

TEST_F(Screen, EmoticonsAppearOncePerMarkerAtTheFirstOccurrence) {
  // Each kind of face is drawn once per message, so ":) twice :)" gives one icon, and the forms
  // with a hyphen give the same faces as those without.
  struct Case {
    const char* text;
    std::vector<std::string_view> faces;  // left to right
  } cases[] = {
      {"so happy :) :(", {ChatArt::kFeliz, ChatArt::kTriste}},
      {":) twice :)", {ChatArt::kFeliz}},
      {"wow :O", {ChatArt::kSorpresa}},
      {":-( and :-)", {ChatArt::kTriste, ChatArt::kFeliz}},
      {"no faces here", {}},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh world, since the conversation is set before entering and read after
    // the first tick.
    ChatWorld local;
    auto srv = FakeChatServer::install(*local.fake);
    srv->conversation = messages({{"1", "Ana", c.text, "dev-B", ""}});
    local.loadChat();
    local.enter("Red Fox");
    while (local.sinceStart() < 3.0 + 3 * kFrame) local.step();
    std::vector<std::pair<float, std::string>> icons;
    for (const auto& cmd : local.gui->drawList().commands)
      for (auto face : {ChatArt::kFeliz, ChatArt::kTriste, ChatArt::kSorpresa})
        if (cmd.kind == qv::GuiDrawKind::Texture && cmd.texture == face) icons.push_back({cmd.rect.x, cmd.texture});
    // Painting order need not be reading order, so the icons are sorted by x before being compared
    // with the faces from left to right.
    std::sort(icons.begin(), icons.end());
    ASSERT_EQ(icons.size(), c.faces.size()) << c.text;
    for (size_t i = 0; i < icons.size(); ++i) EXPECT_EQ(icons[i].second, c.faces[i]) << c.text;
  }
}

TEST_F(Screen, APrivateConversationShowsOnlyItsOwnEntries) {
  // The last field is the target: empty for a public message, otherwise the conversation it
  // belongs to. An empty Destino shows the first entry and "Ana" shows only the second.
  open({{"1", "Ana", "public words", "dev-B", ""}, {"2", "Ana", "private words", "dev-B", "Ana"}});
  EXPECT_NE(dl().findText("public words"), nullptr);
  EXPECT_EQ(dl().findText("private words"), nullptr);
  w.chat->Destino = "Ana";
  w.step();
  EXPECT_EQ(dl().findText("public words"), nullptr);
  EXPECT_NE(dl().findText("private words"), nullptr);
}

TEST_F(Screen, AnInvitationShowsThePanelAndAcceptingEntersThePrivateConversation) {
  // Fields are id, name, text, sender's device and target. Only the third entry is an invitation:
  // it comes from another device and is addressed to this one. The second goes the other way and
  // must not raise the panel.
  open({{"1", "Ana", "hi all", "dev-B", ""}, {"2", "Red Fox", "talk?", "dev-A", "dev-B"},
        {"3", "Ana Li", "come in", "dev-B", "dev-A"}});
  w.step();
  ASSERT_TRUE(invitationShowing());
  EXPECT_TRUE(w.chat->Oculta);
  EXPECT_EQ(w.chat->Solicitante, "Ana+Li") << "the name as received, not decoded";
  EXPECT_EQ(find("NickPrivado").get<qv::UiText>()->text, "Ana+Li");
  ASSERT_TRUE(w.ui->click(find("AceptaPrivado")));
  w.step();
  EXPECT_FALSE(invitationShowing());
  EXPECT_FALSE(w.chat->Oculta);
  EXPECT_EQ(w.chat->Destino, "Ana+Li");
  // Polls directly instead of waiting for the tick. The request must carry the newest id received,
  // 3, and the accepted name with its plus sign unchanged; 34 is the language number for Spanish.
  w.chat->CargaPendientes();
  EXPECT_NE(w.fake->requests().back().find("&ultid=3&destino=Ana+Li&lang=34"), std::string::npos);
  w.chat->SubeMensaje();
  EXPECT_NE(w.fake->requests().back().find("&destino=Ana+Li&lang=34"), std::string::npos);
  w.step();
  EXPECT_EQ(dl().findText("hi all"), nullptr) << "public messages are hidden in a private conversation";
}

TEST_F(Screen, ADeclinedInvitationDoesNotComeBackNotEvenInTheNextVisit) {
  // Two invitations from one inviter are waiting, so a single refusal has to cover both.
  open({{"1", "Ana", "come in", "dev-B", "dev-A"}, {"2", "Ana", "please", "dev-B", "dev-A"}});
  w.step();
  ASSERT_TRUE(invitationShowing());
  ASSERT_TRUE(w.ui->click(find("NoAceptaPrivado")));
  w.run(1.0);
  EXPECT_FALSE(invitationShowing()) << "neither invitation of this inviter comes back";
  EXPECT_FALSE(w.chat->Oculta);
  EXPECT_EQ(w.chat->Destino, "");
  EXPECT_EQ(w.chat->Solicitante, "");
  // One line per refused invitation: the inviter's device id, a tab and the message id. Keeping
  // the message id is what lets a later invitation from the same device through.
  EXPECT_EQ(w.store->getString(DeclinedInvitations::kKey), "dev-B\t1\ndev-B\t2\n");

  // Loading again replaces the scene and points w.chat and w.entra at the new objects, while the
  // store lives on in the world. enter() also restarts sinceStart().
  w.loadChat();  // the next visit fetches the same conversation again
  w.enter("Red Fox");
  while (w.sinceStart() < 4.0) w.step();
  EXPECT_FALSE(invitationShowing());

  // Id 3 is not among the stored refusals, and eight seconds is long enough for a poll to fetch
  // it.
  server->news.push_back(messages({{"3", "Ana", "one more try", "dev-B", "dev-A"}}));
  w.run(8.0);
  EXPECT_TRUE(invitationShowing()) << "a new invitation is a new question";
}

TEST_F(Screen, OwnInvitationsAndOthersPrivateMessagesAreNoInvitation) {
  // The first entry is addressed to this device but also sent by it; the second is addressed to a
  // third device.
  open({{"1", "Red Fox", "to myself", "dev-A", "dev-A"}, {"2", "Ana", "to Bo", "dev-B", "dev-C"}});
  w.step();
  EXPECT_FALSE(invitationShowing());
  EXPECT_FALSE(w.chat->Oculta);
}

TEST_F(Screen, PlayerButtonsReloadThePlayerListAndFollowThePrivateTarget) {
  server->players = players({{"Ana Li", "dev-B"}, {"Bo", "dev-C"}});
  open({{"1", "Ana", "hi", "dev-B", ""}});
  ASSERT_NE(dl().findText("Ana Li"), nullptr);
  ASSERT_NE(dl().findText("Bo"), nullptr);
  // The chat has already fetched the list by itself, so only the increase caused by the tap
  // counts.
  size_t before = w.sent("accion=recuperaclientes").size();
  // The message column is 600 pixels wide, so x = 650 falls in the player column beside it.
  tap(at(650, 64));  // the first name of the player column
  EXPECT_EQ(w.sent("accion=recuperaclientes").size(), before + 1);
  // Here the target is a device id, and only the player with that id, Bo, stays in the list.
  w.chat->Destino = "dev-C";
  w.step();
  EXPECT_EQ(dl().findText("Ana Li"), nullptr);
  EXPECT_NE(dl().findText("Bo"), nullptr);
}

TEST_F(Screen, TheInputBoxTakesAtMostTwoHundredCharacters) {
  open({{"1", "Ana", "hi", "dev-B", ""}});
  // The tap gives the text box the focus; typed text would otherwise have nowhere to go.
  tap(at(100, 390));
  // All 250 characters arrive in one frame, so the limit has to cut a single long input and not
  // just refuse further keys.
  w.platform.typeText(std::string(250, 'a'));
  w.step();
  EXPECT_EQ(w.chat->Mensaje, std::string(200, 'a'));
  EXPECT_EQ(dl().count(qv::GuiDrawKind::Caret), 1u) << "the box keeps its identity across the frame's passes";
  tap(at(720, 400));  // the send button
  EXPECT_NE(w.sent("accion=insertamsg").back().url.find("&mensaje=" + std::string(200, 'a') + "&"),
            std::string::npos);
}

TEST_F(Screen, ScrollToNewestThenFingerScrollingInTheMessageColumnOnly) {
  // Thirty rows are far more than the column can show at once, so there is something to scroll.
  std::vector<Msg> many;
  for (int i = 1; i <= 30; ++i) many.push_back({std::to_string(i), "Ana", "line " + std::to_string(i), "dev-B", ""});
  open(many);
  w.run(0.15);
  EXPECT_FALSE(w.chat->ajustandopos) << "the list settles for 0.2 s first";
  EXPECT_EQ(w.chat->scrollPosition.y, 0.0f);
  // Together with the 0.15 s above this passes the 0.2 s of settling, so the automatic scroll has
  // begun.
  w.run(0.1);
  EXPECT_TRUE(w.chat->ajustandopos);
  EXPECT_GT(w.chat->scrollPosition.y, 0.0f);
  w.run(6.0);
  EXPECT_FALSE(w.chat->ajustandopos);
  // The automatic scroll has ended with posultimomsg within 335 * 0.85 = 284.75 pixels.
  EXPECT_LE(w.chat->posultimomsg, 335 * w.chat->scrfactor);
  float y0 = w.chat->scrollPosition.y;
  // Also leaves room for the drag of 60 pixels below, which would otherwise stop at the top of the
  // list.
  ASSERT_GT(y0, 100.0f) << "scrolled down to the newest";
  EXPECT_NE(dl().findText("line 30"), nullptr);
  EXPECT_EQ(dl().findText("line 1"), nullptr) << "rows scrolled far out of view are not laid out";

  w.platform.pointerDown({100, 300});
  w.step();
  w.platform.pointerMove({100, 285});  // starts the drag, moves nothing yet
  w.step();
  EXPECT_FLOAT_EQ(w.chat->scrollPosition.y, y0);
  // The movement counts from where the finger went down, not from where the drag was recognised:
  // 300 - 240 = 60 pixels, not 285 - 240 = 45.
  w.platform.pointerMove({100, 240});  // a finger going down shows earlier messages
  w.step();
  EXPECT_FLOAT_EQ(w.chat->scrollPosition.y, y0 - 60.0f);
  w.platform.pointerMove({700, 200});  // over the player column: nothing moves
  w.step();
  EXPECT_FLOAT_EQ(w.chat->scrollPosition.y, y0 - 60.0f);
  // The release happens outside the message column and must still end the drag.
  w.platform.pointerUp({700, 200});
  w.step();
  EXPECT_FALSE(w.chat->isDragging);
}

// The advert banner takes a band of the screen from the canvases; the chat's GUI screen stays clear of it too,
// scales to what is left, and its controls answer where they are drawn.
TEST(ChatBanner, TheChatScreenFitsBetweenTheBannerBandsAndItsSendButtonWorksThere) {
  struct Case {
    qv::UiInsets band;  // bottom, top
  } cases[] = {{{0, 0}}, {{50, 0}}, {{0, 40}}, {{90, 30}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bottom " << c.band.bottom << ", top " << c.band.top);
    ChatWorld w;
    auto srv = FakeChatServer::install(*w.fake);
    srv->conversation = messages({{"1", "Ana", "hello there", "dev-B", ""}});
    srv->players = players({{"Ana", "dev-B"}});
    w.loadChat();
    // Set before entering, so that the bands are in place when the chat controller starts.
    w.ui->setInsets(c.band);
    w.enter("Red Fox");
    while (w.sinceStart() < 3.0 + 3 * kFrame) w.step();
    const qv::GuiDrawList& dl = w.gui->drawList();
    ASSERT_EQ(drawn(dl, ChatArt::kCabecera).size(), 1u);
    float top = c.band.top, bottom = 480.0f - c.band.bottom;  // GUI y runs down
    // The scale follows the height left between the bands: with 90 below and 30 above, 360 pixels
    // remain and the scale is 360 * 0.85 / 480 = 0.6375.
    EXPECT_FLOAT_EQ(w.chat->scrfactor, (bottom - top) * 0.85f / 480.0f);
    float lowest = 0.0f;
    for (const qv::GuiDrawCommand& cmd : dl.commands) {
      // Rows in a scrolled list may reach beyond their view, so only the part left after clipping
      // is held against the bands; commands with nothing visible are skipped.
      qv::GuiRect shows = cmd.rect.intersect(cmd.clip);
      if (shows.width <= 0 || shows.height <= 0) continue;
      EXPECT_GE(shows.y, top - 0.01f) << cmd.texture << cmd.text;
      EXPECT_LE(shows.yMax(), bottom + 0.01f) << cmd.texture << cmd.text;
      lowest = std::max(lowest, shows.yMax());
    }
    // Guards against a chat that stays clear of the bands merely by being too small. With 90 below
    // and 30 above, something must reach lower than 30 + 0.85 * 360 = 336.
    EXPECT_GT(lowest, top + 0.85f * (bottom - top)) << "the chat fills what is left, down to its input strip";
    EXPECT_FLOAT_EQ(drawn(dl, ChatArt::kCabecera)[0]->rect.y, top) << "the header sits right under a top band";

    // Typing into the box and pressing the send icon where they are drawn.
    auto send = drawn(dl, ChatArt::kIconoManda);
    ASSERT_EQ(send.size(), 1u);
    glm::vec2 icon = send[0]->rect.center();
    float boxY = icon.y;  // the text box runs beside the icon
    auto tap = [&](glm::vec2 gui) {
      // The flip uses the full screen height, not the height between the bands, because pointer
      // positions are given for the whole screen.
      glm::vec2 p{gui.x, 480.0f - gui.y};
      w.platform.pointerDown(p);
      w.step();
      w.platform.pointerUp(p);
      w.step();
    };
    tap({100, boxY});
    w.platform.typeText("hi");
    w.step();
    ASSERT_EQ(w.chat->Mensaje, "hi");
    size_t posts = w.sent("accion=insertamsg").size();
    tap(icon);
    EXPECT_EQ(w.sent("accion=insertamsg").size(), posts + 1);
  }
}

TEST_F(Screen, TheToggleButtonHidesAndShowsTheChatWithABeep) {
  open({{"1", "Ana", "hi", "dev-B", ""}});
  auto* source = w.chat->gameObject().get<qv::AudioSource>();
  // Taken before the clicks, because earlier sounds may still be playing. The two beeps are
  // started a frame apart, so both are still counted at the end.
  size_t sounds = source->oneShotsPlaying();
  ASSERT_TRUE(w.ui->click(find("MuestraTienda")));
  w.step();
  EXPECT_TRUE(w.chat->Oculta);
  EXPECT_TRUE(dl().commands.empty());
  ASSERT_TRUE(w.ui->click(find("MuestraTienda")));
  w.step();
  EXPECT_FALSE(w.chat->Oculta);
  EXPECT_EQ(count(ChatArt::kCabecera), 1u);
  EXPECT_EQ(source->oneShotsPlaying(), sounds + 2);
}

TEST_F(Screen, TheEntryPanelOffersTheStoredNickAndStoresWhatIsTyped) {
  w.store->setString("nombre", "Ana");
  // SetUp loaded the scene before the name was stored; loading again lets the entry panel start
  // with it.
  w.loadChat();
  EXPECT_EQ(w.entra->nick.get()->text(), "Ana");
  w.entra->nick.get()->setText("");
  ASSERT_TRUE(w.ui->click(find("BtnEntraChat")));
  w.step();
  // Tells a stored empty name from a missing key, as does the fallback "x" in the next check.
  EXPECT_TRUE(w.store->has("nombre"));
  EXPECT_EQ(w.store->getString("nombre", "x"), "") << "an empty name is stored too";
  EXPECT_TRUE(find("Chat").activeSelf());
  EXPECT_FALSE(find("PanelEntrada").activeSelf());
  EXPECT_TRUE(find("PanelCarga").activeSelf());
  EXPECT_EQ(w.chat->nombre, "");
}

}  // namespace
}  // namespace game::test
