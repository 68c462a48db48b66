// Web GET on the fake transport: delivery between frames on the virtual clock, failures, callbacks, recorded URLs.
#include <gtest/gtest.h>

#include "tests/engine/web/web_world.h"

namespace qv::test {
namespace {

TEST(Web, ARoutineResumesWithTheReplyOnceItsDelayHasPassed) {
  WebWorld ww;
  ww.fake->setReply("http://srv/apis/apichat.php?accion=recuperamsg&lang=10", FakeReply::ok("[{\"ID\":\"7\"}]", 0.5));
  // The fetcher gets its url before the first step, since the routine reads it only when start
  // runs.
  Fetcher& f = ww.fetch("http://srv/apis/apichat.php?accion=recuperamsg&lang=10");
  ww.w.step();  // start runs, the request goes out
  EXPECT_EQ(ww.web->pending(), 1u);
  // The two runs bracket the 0.5 second delay: nothing may have come at 0.45, and by 0.55 the
  // routine must have resumed.
  ww.w.run(0.45);
  EXPECT_FALSE(f.reply);
  ww.w.run(0.1);
  ASSERT_TRUE(f.reply);
  EXPECT_EQ(*f.reply, "[{\"ID\":\"7\"}]");
  EXPECT_EQ(ww.web->pending(), 0u);
  // Web and the transport each keep their own count, so both must drop to zero once the reply is
  // handed over.
  EXPECT_EQ(ww.fake->inFlight(), 0u);
}

TEST(Web, ANoDelayReplyArrivesInTheNextFrame) {
  WebWorld ww;
  ww.fake->setDefaultReply(FakeReply::ok("ok"));
  Fetcher& f = ww.fetch("http://srv/x");
  ww.w.step();
  uint64_t sentIn = ww.w.engine.time().frameCount;
  EXPECT_FALSE(f.reply);
  ww.w.step();
  ASSERT_TRUE(f.reply);
  // The routine notes the frame right after its co_await, so this pins the frame in which it
  // resumed, one after the request went out.
  EXPECT_EQ(f.replyFrame, sentIn + 1);
}

TEST(Web, EveryRequestedUrlIsRecordedByteForByteInOrder) {
  WebWorld ww;
  std::vector<std::string> urls = {
      "http://srv/apis/apichat.php?accion=insertamsg&nombre=Red+Fox&mensaje=hola%21&idtel=abc&fecha=1700000000&lang=10",
      "http://srv/apis/apichat.php?accion=recuperamsg&fecha=&ultid=&lang=10",
      "http://srv/apis/criatura.php?accion=grabajugador&cliente=abc&nombre=%c3%b1",
      "http://srv/apis/apichat.php?accion=recuperamsg&fecha=&ultid=&lang=10",  // the same again is recorded again
  };
  // No frame is stepped here, so the transport must have been given each URL inside get itself.
  for (const std::string& u : urls) ww.web->get(u, [](const WebResponse&) {});
  // Comparing the whole strings catches any re-encoding, such as "+" turned into "%20", "%c3" into
  // "%C3", or the empty "fecha=" dropped.
  EXPECT_EQ(ww.fake->requests(), urls);
}

struct FailureCase {
  const char* name;
  FakeReply reply;
  WebSettings settings;
  const char* logged;   // part of the one log line
  // When the reply must reach the routine. Under a time limit this is the limit, not the reply's
  // own delay: a reply due at 5.0 with a limit of 1.0 gives 1.0. It must exceed 0.05, which the
  // test subtracts.
  double arrivesAfter;  // virtual seconds
};

class WebFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WebFailures, GiveEmptyTextAndOneLogLine) {
  const FailureCase& c = GetParam();
  // The transport is spelled out only to reach the settings argument behind it.
  WebWorld ww(std::make_unique<FakeTransport>(), c.settings);
  ww.fake->setReply("http://srv/a", c.reply);
  Fetcher& f = ww.fetch("http://srv/a");
  ww.w.step();
  // Discards what was logged up to here, so that the count below sees the failure's line alone.
  ww.w.engine.log().drain();
  // For a case at 0.2 this checks silence up to 0.15 and delivery by 0.25, so a failure may come
  // neither early nor late.
  ww.w.run(c.arrivesAfter - 0.05);
  EXPECT_FALSE(f.reply);
  ww.w.run(0.1);
  ASSERT_TRUE(f.reply) << c.name;
  // The body of a failed reply is withheld too: the 500 case carries HTML and the routine still
  // gets an empty string.
  EXPECT_EQ(*f.reply, "");
  std::vector<std::string> lines = ww.w.engine.log().drain();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("http://srv/a"), std::string::npos);
  EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
}

// A total of 0 means no limit, which the test of the request that never completes relies on.
WebSettings withTimeout(double total) {
  WebSettings s;
  s.totalTimeout = total;
  return s;
}
WebSettings withCap(size_t bytes) {
  WebSettings s;
  s.maxReplyBytes = bytes;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebFailures,
    ::testing::Values(FailureCase{"server error", FakeReply::httpStatus(500, "<html>oops</html>", 0.2), {}, "HTTP 500", 0.2},
                      FailureCase{"not found", FakeReply::httpStatus(404, "", 0.2), {}, "HTTP 404", 0.2},
                      FailureCase{"redirect left over", FakeReply::httpStatus(302, "", 0.2), {}, "HTTP 302", 0.2},
                      FailureCase{"no connection", FakeReply::failure("Couldn't connect to server", 0.3), {},
                                  "Couldn't connect", 0.3},
                      FailureCase{"slow server", FakeReply::ok("late", 5.0), withTimeout(1.0), "timed out", 1.0},
                      FailureCase{"no reply ever", FakeReply::hang(), withTimeout(2.0), "timed out", 2.0},
                      FailureCase{"too large", FakeReply::ok(std::string(2000, 'x'), 0.2), withCap(1000), "larger than",
                                  0.2}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest allows only letters, digits and underscores in these names, so "server error"
      // becomes "server_error". A new row's name must be unique and hold no other punctuation.
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST(Web, AnEmptyTwoHundredIsNotAFailure) {
  WebWorld ww;
  ww.fake->setReply("http://srv/empty", FakeReply::httpStatus(204));
  Fetcher& f = ww.fetch("http://srv/empty");
  ww.w.step(3);
  ASSERT_TRUE(f.reply);
  EXPECT_EQ(*f.reply, "");
  // The awaiting routine gets an empty string for a failure as well, so only the log tells the two
  // apart.
  EXPECT_FALSE(ww.w.engine.log().contains("failed"));
}

TEST(Web, WithoutATimeLimitARequestThatNeverCompletesLeavesItsRoutineWaiting) {
  WebWorld ww(std::make_unique<FakeTransport>(), withTimeout(0));
  ww.fake->setReply("http://srv/void", FakeReply::hang());
  Fetcher& f = ww.fetch("http://srv/void");
  ww.w.run(100.0, 0.1);
  EXPECT_FALSE(f.reply);
  // The request still counts as pending, so it was not quietly given up.
  EXPECT_EQ(ww.web->pending(), 1u);
}

TEST(Web, CallbacksRunInTheOrderRepliesCompleteAndMayChain) {
  WebWorld ww;
  ww.fake->setHandler([](const std::string& url) -> std::optional<FakeReply> {
    if (url.ends_with("slow")) return FakeReply::ok("slow", 0.3);
    if (url.ends_with("fast")) return FakeReply::ok("fast", 0.1);
    return std::nullopt;  // the default 404
  });
  std::vector<std::string> order;
  // Sent first but due last. The fast reply comes at 0.1, its follow-up is answered before 0.3,
  // and this one closes the list.
  ww.web->get("http://srv/slow", [&](const WebResponse& r) { order.push_back(r.text); });
  ww.web->get("http://srv/fast", [&](const WebResponse& r) {
    order.push_back(r.text);
    // Starts a request from inside a callback, so Web must cope with its set of requests growing
    // while it delivers replies.
    ww.web->get("http://srv/next", [&](const WebResponse& r2) { order.push_back("then " + std::to_string(r2.status)); });
  });
  ww.w.run(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "then 404", "slow"}));
}

TEST(Web, ACallbackWithADestroyedOwnerIsNotCalled) {
  WebWorld ww;
  ww.fake->setDefaultReply(FakeReply::ok("x", 0.2));
  GameObject& owner = ww.w.engine.scene()->create("owner");
  int calls = 0;
  // The last argument ties the callback to an object's life; without it the callback would run
  // whatever became of the object.
  ww.web->get("http://srv/a", [&](const WebResponse&) { ++calls; }, &owner);
  ww.web->get("http://srv/b", [&](const WebResponse&) { ++calls; }, &owner);
  ww.w.step();
  // The owner has to go before the replies fall due at 0.2, while both requests are still in
  // flight.
  ww.w.engine.scene()->destroy(owner);
  ww.w.run(0.5);
  EXPECT_EQ(calls, 0);
  // The requests are still seen through and cleared, although nobody is told.
  EXPECT_EQ(ww.web->pending(), 0u);
}

TEST(Web, ARoutineWhoseObjectDiesInFlightNeverResumesAndTheFutureKeepsTheText) {
  WebWorld ww;
  ww.fake->setDefaultReply(FakeReply::ok("late news", 0.5));
  ww.fetch("http://srv/a", "doomed");
  // This request belongs to no object, so its future must fill even though the other request's
  // routine is destroyed.
  Future<std::string> outside = ww.web->get("http://srv/b");
  ww.w.step();
  ww.w.engine.scene()->destroy(*ww.w.engine.scene()->find("doomed"));
  ww.w.run(1.0);  // the reply to the dead routine arrives and is dropped (ASan watches for a resumed corpse)
  EXPECT_EQ(ww.web->pending(), 0u);
  EXPECT_TRUE(outside.ready());
  EXPECT_EQ(outside.value(), "late news");
}

TEST(Web, RequestsInFlightAcrossASceneLoadAreSafe) {
  WebWorld ww;
  ww.w.engine.registerScene("next", [](Scene&) {});
  ww.fake->setDefaultReply(FakeReply::ok("x", 0.5));
  for (int i = 0; i < 5; ++i) ww.fetch("http://srv/" + std::to_string(i), "f" + std::to_string(i));
  ww.w.step();
  // All five requests are in flight here, and their fetchers belong to the scene being left.
  ww.w.engine.loadScene("next");
  ww.w.run(1.0);
  EXPECT_EQ(ww.web->pending(), 0u);
  // Still five, so the scene change made nothing go out a second time.
  EXPECT_EQ(ww.fake->requests().size(), 5u);
}

TEST(Web, RepliesWaitWhileTheAppIsAway) {
  WebWorld ww;
  ww.fake->setDefaultReply(FakeReply::ok("x", 0.1));
  Fetcher& f = ww.fetch("http://srv/a");
  ww.w.step();
  ww.w.platform.requestPause();
  // Runs for ten times the reply's delay, so only the pause can be what holds it back.
  ww.w.run(1.0);
  EXPECT_FALSE(f.reply);
  ww.w.platform.requestResume();
  ww.w.step(2);
  EXPECT_TRUE(f.reply);
}

}  // namespace
}  // namespace qv::test
