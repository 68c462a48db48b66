// The chat controller over time: start, the polling schedule, drags, the back key, pause, and what the
// routines send and do with their replies (URLs byte for byte through the fake transport).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "tests/game/chat/chat_world.h"
#include "tests/game/chat/fake_chat_server.h"

namespace game::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// fechaAt adds whole seconds only: the cast drops the fraction, so engine time 6.05 gives
// 1700000006.
constexpr int32_t kNow = 1700000000;  // the world's wall clock at its start

// The "fecha" field of a request sent at that engine time: the wall clock moves with the virtual clock.
std::string fechaAt(double engineTime) { return std::to_string(kNow + static_cast<int32_t>(engineTime)); }

// Counts the banner requests the chat sends to the ad manager.
class AdsStandIn : public qv::Behaviour {
 public:
  int banners = 0;
  void MuestraBanner() { ++banners; }
  const qv::MessageTable& messages() const override {
    // Pairs the name with the method, so a call made by name reaches the counter. The table is a
    // function-local static: it is built on first use and the returned reference stays valid.
    static const auto t = qv::MessageTable::make<AdsStandIn>({{"MuestraBanner", &AdsStandIn::MuestraBanner}});
    return t;
  }
};

// Each test gets a fresh world and server. SetUp loads the chat but leaves entering to the test,
// so stored values and canned replies can be put in place before the controller starts.
struct Chat : ::testing::Test {
  void SetUp() override {
    // Installed before the chat loads, so the handler is ready for the first request. The handler
    // keeps its own shared_ptr; this one lets a test change the replies midway.
    server = FakeChatServer::install(*w.fake);
    w.loadChat();
  }
  void enter(const std::string& nick = "Red Fox") { w.enter(nick); }
  // Runs until `t` seconds after the controller started.
  void runTo(double t) {
    while (w.sinceStart() < t) w.step();
  }
  // Turns absolute engine times into seconds since the controller started, the same scale as
  // sinceStart() and runTo().
  std::vector<double> since(const std::vector<SentRequest>& rs) const {
    std::vector<double> out;
    for (const auto& r : rs) out.push_back(r.time - w.started);
    return out;
  }
  size_t oneShots() const { return w.chat->gameObject().get<qv::AudioSource>()->oneShotsPlaying(); }

  ChatWorld w;
  std::shared_ptr<FakeChatServer> server;
};

TEST_F(Chat, StartAnnouncesThePlayerShowsLoadingAndGivesFirstCoins) {
  enter("Muñeca");
  // The default of -1 would show if nothing had been written, so 1200 proves that the key was
  // stored.
  EXPECT_EQ(w.store->getInt("puntos", -1), 1200);
  EXPECT_EQ(w.store->getString("nombre"), "Muñeca");
  ASSERT_EQ(w.fake->requests().size(), 1u);
  EXPECT_EQ(w.fake->requests()[0],
            "http://chat.test/apis/apichat.php?accion=insertacliente&lang=34&nombre=Mu%c3%b1eca&idtel=dev-A"
            "&fecha=1700000000&online=1&lat=0&lon=0");
  EXPECT_TRUE(w.engine.log().contains("Lenguaje: 34"));
  EXPECT_TRUE(w.engine.scene()->findIncludingInactive("PanelCarga")->activeSelf());
  EXPECT_FALSE(w.engine.scene()->findIncludingInactive("PanelPrivado")->activeSelf());
  EXPECT_TRUE(w.chat->Oculta);
  // A reply is handled on a later step, not inside the call that sends the request. The fake
  // server answers "ok" to whatever is not a list request.
  w.step();
  EXPECT_TRUE(w.engine.log().contains("Resultado de la consulta web: ok"));
}

TEST_F(Chat, CoinsAlreadyThereAreKeptAndAnAbsentNickIsGuess) {
  w.store->setInt("puntos", 35);
  w.chat->gameObject().setActive(true);  // straight in, no nick ever stored
  w.step();
  EXPECT_EQ(w.store->getInt("puntos"), 35);
  EXPECT_EQ(w.chat->nombre, "guess");
  // at(0) throws and fails the test if no request went out, where [0] would be undefined
  // behaviour.
  EXPECT_NE(w.fake->requests().at(0).find("&nombre=guess&"), std::string::npos);
}

TEST_F(Chat, ScheduleFirstTickAfterThreeSecondsThenEveryEightWithPlayersOnTicks1_5_10_15) {
  auto& ads = w.engine.scene()->create("publicidadadmob").add<AdsStandIn>();
  enter();
  // Tick 16 is due at 3 + 15 * 8 = 123 s. The extra second covers the lateness the ticks add up,
  // at most about half a second, and stays well short of tick 17 near 131 s.
  runTo(3.0 + 8.0 * 15 + 1.0);
  // This text matches both kinds of message request, the whole conversation ("&lang=" next) and
  // the new-message poll ("&fecha=" next), so there is one match per tick.
  std::vector<double> ticks = since(w.sent("accion=recuperamsg"));
  ASSERT_EQ(ticks.size(), 16u);
  EXPECT_GT(ticks[0], 3.0);
  EXPECT_LE(ticks[0], 3.0 + kFrame + 1e-6);
  for (size_t i = 1; i < ticks.size(); ++i) {
    // The lower bound has no tolerance: the period counts from the frame the last tick really ran
    // on, so lateness adds up and no gap is shorter than 8 s.
    EXPECT_GE(ticks[i] - ticks[i - 1], 8.0) << "tick " << i + 1;
    EXPECT_LE(ticks[i] - ticks[i - 1], 8.0 + 2 * kFrame) << "tick " << i + 1;
  }
  EXPECT_EQ(w.sent("accion=recuperamsg&lang=").size(), 1u) << "the whole conversation once, on the first tick";
  std::vector<int> playerTicks;
  // Exact comparison of doubles works because the players request leaves in the same frame as the
  // tick's message request and carries the same time. A time that matched no tick would come out
  // as 17 and fail the check below.
  for (double t : since(w.sent("accion=recuperaclientes")))
    playerTicks.push_back(static_cast<int>(std::find(ticks.begin(), ticks.end(), t) - ticks.begin()) + 1);
  EXPECT_EQ(playerTicks, (std::vector<int>{1, 5, 10, 15}));
  EXPECT_EQ(w.sent("accion=insertacliente").size(), 1u) << "presence only at start";
  EXPECT_EQ(ads.banners, 1);
  EXPECT_FALSE(w.engine.scene()->findIncludingInactive("PanelCarga")->activeSelf());
  EXPECT_FALSE(w.chat->Oculta);
}

TEST_F(Chat, TheFirstTickWorksWithoutAnAdManager) {
  enter();
  runTo(3.5);
  EXPECT_EQ(w.sent("accion=recuperamsg").size(), 1u);
}

TEST_F(Chat, ADragPostponesTheNextTickByAWholePeriod) {
  enter();
  runTo(3.0 + 6.0);  // 6 s after the first tick
  w.platform.pointerDown({100, 300});
  w.step();
  w.platform.pointerMove({100, 315});
  w.step();
  ASSERT_TRUE(w.chat->isDragging);
  // Read right after the step that recognised the drag, since the postponed tick is measured from
  // here.
  double dragAt = w.sinceStart();
  // Holding the pointer for a second tells the start of the drag from its end. Counted from the
  // release, the next tick would fall just after dragAt + 9 and the run below would see only one.
  w.run(1.0);
  w.platform.pointerUp({100, 315});
  w.step();
  EXPECT_FALSE(w.chat->isDragging);
  runTo(dragAt + 9.0);
  std::vector<double> ticks = since(w.sent("accion=recuperamsg"));
  ASSERT_EQ(ticks.size(), 2u);
  // Without the drag the second tick would have come near 11 s, about two seconds after dragAt,
  // and would fail here.
  EXPECT_GE(ticks[1], dragAt + 8.0);
  EXPECT_LE(ticks[1], dragAt + 8.0 + 2 * kFrame);
}

TEST_F(Chat, BackKeyHidesAtOnceGoesOfflineASecondLaterAndLoadsTheTitleASecondAfterThat) {
  enter();
  runTo(5.0);
  w.platform.keyDown("back");
  w.step();
  w.platform.keyUp("back");
  w.step();
  double releasedAt = w.sinceStart();
  EXPECT_TRUE(w.chat->Oculta);
  EXPECT_TRUE(w.engine.scene()->findIncludingInactive("PanelCarga")->activeSelf());
  // Stops between the two stages: the offline request leaves about 1 s after the release and the
  // title loads about 2 s after it, so the first can be checked before the scene changes.
  runTo(releasedAt + 1.9);
  ASSERT_FALSE(w.inIntro());
  std::vector<SentRequest> offline = w.sent("online=0");
  ASSERT_EQ(offline.size(), 1u);
  double off = offline[0].time - w.started;
  EXPECT_GT(off, releasedAt + 1.0);
  EXPECT_LE(off, releasedAt + 1.0 + 2 * kFrame);
  EXPECT_EQ(offline[0].url,
            "http://chat.test/apis/apichat.php?accion=insertacliente&lang=34&nombre=Red+Fox&idtel=dev-A"
            "&fecha=" + fechaAt(offline[0].time) + "&online=0&lat=0&lon=0");
  EXPECT_NE(fechaAt(offline[0].time), std::to_string(kNow)) << "the wall clock moved on";
  EXPECT_TRUE(w.sent("accion=recuperamsg&fecha=").empty()) << "no poll while leaving";
  w.run(0.2);
  EXPECT_TRUE(w.inIntro());
  EXPECT_NE(w.engine.scene()->find("Intro"), nullptr);
}

TEST_F(Chat, PauseSendsOfflineAndResumeOnline) {
  enter();
  w.step();
  w.platform.requestPause();
  w.step();
  w.platform.requestResume();
  w.step();
  // In sending order: the start, the pause and the resume.
  std::vector<SentRequest> presence = w.sent("accion=insertacliente");
  ASSERT_EQ(presence.size(), 3u);
  EXPECT_NE(presence[1].url.find("&online=0&lat=0&lon=0"), std::string::npos);
  EXPECT_NE(presence[2].url.find("&online=1&lat=0&lon=0"), std::string::npos);
  EXPECT_EQ(w.chat->OnLine, 1);
}

TEST_F(Chat, PostOfRedFoxThenAPollAtOnceAndTheBoxEmptied) {
  enter("Red Fox");
  // Lets the first tick at 3 s and its replies pass. The next timed tick is near 11 s, so a
  // request seen in the next few steps comes from the calls made here.
  runTo(3.5);
  w.chat->Mensaje = "hola!";
  w.chat->SubeMensaje();
  // No step lies between the call and this check: the request is sent inside SubeMensaje itself.
  EXPECT_EQ(w.fake->requests().back(),
            "http://chat.test/apis/apichat.php?accion=insertamsg&nombre=Red+Fox&mensaje=hola%21&idtel=dev-A"
            "&fecha=" + fechaAt(w.engine.time().time) + "&lang=34");
  EXPECT_TRUE(w.engine.log().contains(w.fake->requests().back()));
  EXPECT_EQ(w.chat->Mensaje, "hola!") << "emptied only when the reply is in";
  EXPECT_EQ(oneShots(), 1u) << "the send sound";
  size_t before = w.sent("accion=recuperamsg&fecha=").size();
  w.step(2);
  EXPECT_EQ(w.chat->Mensaje, "");
  EXPECT_EQ(w.sent("accion=recuperamsg&fecha=").size(), before + 1) << "a poll right after the post's reply";
}

TEST_F(Chat, AnEmptyMessageIsPostedToo) {
  enter();
  w.chat->Mensaje.clear();
  w.chat->SubeMensaje();
  EXPECT_NE(w.fake->requests().back().find("&mensaje=&idtel=dev-A&"), std::string::npos);
}

TEST_F(Chat, FirstPollBeforeAnyListCarriesEmptySincePoint) {
  enter();
  w.chat->CargaPendientes();
  EXPECT_EQ(w.fake->requests().back(), "http://chat.test/apis/apichat.php?accion=recuperamsg&fecha=&ultid=&lang=34");
  // An empty conversation draws nothing, so the since-point stays unset for the timed polls too.
  runTo(12.0);
  // The tick at 3 s asks for the whole conversation and does not match this text. The two polls
  // are the direct call above and the tick near 11 s.
  std::vector<SentRequest> polls = w.sent("accion=recuperamsg&fecha=");
  ASSERT_GE(polls.size(), 2u);
  EXPECT_EQ(polls.back().url, "http://chat.test/apis/apichat.php?accion=recuperamsg&fecha=&ultid=&lang=34");
  EXPECT_EQ(w.chat->contalin, 0);
}

TEST_F(Chat, PollsEchoTheNewestShownMessage) {
  server->conversation = messages({{"1", "Ana", "hi", "dev-B", ""}, {"2", "Ana", "there", "dev-B", ""}});
  server->news.push_back(messages({{"3", "Ana", "more", "dev-B", ""}}));
  enter();
  runTo(12.0);
  std::vector<SentRequest> polls = w.sent("accion=recuperamsg&fecha=");
  ASSERT_EQ(polls.size(), 1u);
  // The since-point is the "fecha" and ID of the last entry shown. Message 2 carries "f2", so the
  // poll near 11 s sends f2 and 2; its reply brings message 3, and the poll near 19 s sends f3 and
  // 3.
  EXPECT_EQ(polls[0].url, "http://chat.test/apis/apichat.php?accion=recuperamsg&fecha=f2&ultid=2&lang=34");
  runTo(20.0);
  EXPECT_EQ(w.sent("accion=recuperamsg&fecha=").back().url,
            "http://chat.test/apis/apichat.php?accion=recuperamsg&fecha=f3&ultid=3&lang=34");
}

TEST_F(Chat, WholeConversationReplacesTheListAndLogsItsCount) {
  server->conversation = messages({{"1", "Ana", "hi", "dev-B", ""}, {"2", "Ana", "yo", "dev-B", ""}});
  enter();
  // The tick may come a frame after 3.0 s and its reply is handled on a later step. The half frame
  // keeps the stop away from a frame boundary, where rounding could decide.
  runTo(3.0 + 2.5 * kFrame);
  ASSERT_TRUE(w.chat->objeto.has_value());
  EXPECT_EQ(w.chat->contalin, 2);
  EXPECT_TRUE(w.engine.log().contains("Numero de registros: 2"));

  server->conversation = "<html>502</html>";
  w.chat->CargaDatos();
  w.step(2);
  // contalin takes the reply's count, where -1 marks an unusable reply, while the list itself is
  // replaced by one of size 0. Code that loops up to contalin must cope with -1.
  EXPECT_EQ(w.chat->contalin, -1);
  EXPECT_EQ(w.chat->objeto->size(), 0u) << "an unusable reply leaves an empty list";
}

TEST_F(Chat, NewMessagesAppendWithOneSoundAndALogLine) {
  server->conversation = messages({{"1", "Ana", "hi", "dev-B", ""}});
  enter();
  runTo(3.5);
  ASSERT_EQ(w.chat->contalin, 1);
  // A baseline, because the first load may have left sounds playing; the checks below compare
  // against it.
  size_t sounds = oneShots();

  server->news.push_back("[]");
  w.chat->CargaPendientes();
  w.step(2);
  EXPECT_EQ(w.chat->contalin, 1);
  EXPECT_EQ(oneShots(), sounds) << "no sound for an empty reply";
  EXPECT_TRUE(w.engine.log().contains("Resultado de la consulta web: [], ultimo id: 1, cuantos: 0"));

  server->news.push_back(messages({{"2", "Ana", "a", "dev-B", ""}, {"3", "Bo", "b", "dev-C", ""},
                                   {"4", "Ana", "c", "dev-B", ""}}));
  w.chat->CargaPendientes();
  w.step(2);
  EXPECT_EQ(w.chat->contalin, 4);
  EXPECT_EQ(w.chat->objeto->value(3, "ID"), "4");
  EXPECT_EQ(oneShots(), sounds + 1);
  EXPECT_TRUE(w.engine.log().contains("Pendientes cargados_3"));
  // The id logged is still 1 although the reply ends with message 4: the line shows the
  // since-point from before the new entries were added.
  EXPECT_TRUE(w.engine.log().contains(", ultimo id: 1, cuantos: 3"));

  server->news.push_back("not json");
  w.chat->CargaPendientes();
  w.step(2);
  EXPECT_EQ(w.chat->contalin, 4) << "an unusable poll changes nothing";
  EXPECT_TRUE(w.engine.log().contains(", cuantos: -1"));
}

TEST_F(Chat, OverlappingPollsDoNotShowAMessageTwice) {
  server->conversation = messages({{"1", "Ana", "hi", "dev-B", ""}});
  enter();
  runTo(3.5);
  std::string reply = messages({{"2", "Ana", "a", "dev-B", ""}});
  // One copy for each poll. Both polls are sent before either reply is handled, so both ask from
  // message 1 and both bring message 2; the second copy must not raise the count to 3.
  server->news = {reply, reply};
  w.chat->CargaPendientes();
  w.chat->CargaPendientes();
  w.step(2);
  EXPECT_EQ(w.chat->contalin, 2);
}

TEST_F(Chat, NewMessagesBeforeTheConversationAreDroppedAfterTheSound) {
  enter();
  server->news.push_back(messages({{"9", "Ana", "early", "dev-B", ""}}));
  w.chat->CargaPendientes();
  w.step(2);
  EXPECT_FALSE(w.chat->objeto.has_value());
  // contalin moves to 1 with no list behind it, so it does not prove that objeto is set; check
  // objeto itself.
  EXPECT_EQ(w.chat->contalin, 1);
  EXPECT_EQ(oneShots(), 1u);
  EXPECT_FALSE(w.engine.log().contains("Pendientes cargados_"));
}

TEST_F(Chat, AFailedRequestIsLoggedAndChangesNothing) {
  server->conversation = messages({{"1", "Ana", "hi", "dev-B", ""}});
  enter();
  runTo(3.5);
  // Replaces the fake server's handler, so from here on each request fails.
  w.fake->setHandler([](const std::string&) { return qv::FakeReply::failure("connection refused"); });
  w.chat->CargaPendientes();
  w.chat->Mensaje = "lost";
  w.chat->SubeMensaje();
  w.step(3);
  EXPECT_EQ(w.chat->contalin, 1);
  EXPECT_EQ(w.chat->Mensaje, "") << "a failed post still empties the box";
  // A failed request goes on as an empty text, which counts as -1 like other unusable replies.
  EXPECT_TRUE(w.engine.log().contains("Resultado de la consulta web: , ultimo id: 1, cuantos: -1"));
}

TEST_F(Chat, PlayersReplaceTheListWhole) {
  server->players = players({{"Ana", "dev-B"}, {"Bo", "dev-C"}});
  enter();
  runTo(3.5);
  EXPECT_EQ(w.chat->contalincli, 2);
  server->players = "garbage";
  w.chat->CargaClientes();
  w.step(2);
  // Unlike a new-message poll, a players reply replaces what was held even when it is unusable.
  EXPECT_EQ(w.chat->contalincli, -1);
  EXPECT_EQ(w.chat->objetocli->size(), 0u);
}

}  // namespace
}  // namespace game::test
