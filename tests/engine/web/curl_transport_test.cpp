// Web GET over libcurl against a small HTTP server on 127.0.0.1, started inside the test.
#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <set>
#include <thread>

#include "engine/web/curl_transport.h"
#include "tests/engine/web/web_world.h"

namespace qv::test {
namespace {

// A loopback server: /hello, /fail (500), /echo?n=..., /big (100 KB), /late (150 ms), /slow (holds until the
// test ends).
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi there", "text/plain"); });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("<html>oops</html>", "text/html");
    });
    server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("n=" + req.get_param_value("n"), "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(100000, 'z'), "text/plain");
    });
    server_.Get("/late", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      res.set_content("late but here", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
      res.set_content("too late", "text/plain");
    });
    server_.set_tcp_nodelay(true);
    server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LocalServer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  bool bound() const { return port_ > 0; }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

// A loopback port that nobody listens on (bound, then closed again).
int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

WebSettings quick(double totalTimeout = 5.0) {
  WebSettings s;
  s.connectTimeout = 2.0;
  s.totalTimeout = totalTimeout;
  return s;
}

// Runs frames (with a little real time between them, as replies come from a real thread) until `done`,
// giving up after a generous real-time guard so that a fault shows as a failure, not a hung test.
template <class Pred>
bool pump(WebWorld& ww, Pred done) {
  auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ww.w.step();
  }
  return true;
}

TEST(CurlTransport, AGoodReplyReachesTheAwaitingRoutine) {
  LocalServer server;
  ASSERT_TRUE(server.bound());
  WebWorld ww(std::make_unique<CurlTransport>(), quick());
  auto& curl = static_cast<CurlTransport&>(ww.web->transport());
  EXPECT_FALSE(curl.workerStarted());  // started by the first request, not before
  Fetcher& f = ww.fetch(server.url("/hello"));
  ASSERT_TRUE(pump(ww, [&] { return f.reply.has_value(); }));
  EXPECT_TRUE(curl.workerStarted());
  EXPECT_EQ(*f.reply, "hi there");
  EXPECT_FALSE(ww.w.engine.log().contains("failed"));
}

struct Failure {
  const char* name;
  std::string path;  // on the local server; empty: a closed port
  WebSettings settings;
  int status;
  const char* logged;
};

TEST(CurlTransport, FailuresGiveEmptyTextAndOneLogLine) {
  LocalServer server;
  ASSERT_TRUE(server.bound());
  WebSettings capped = quick();
  capped.maxReplyBytes = 1000;
  for (const Failure& c : {Failure{"server error", "/fail", quick(), 500, "HTTP 500"},
                           Failure{"not found", "/nothing-here", quick(), 404, "HTTP 404"},
                           Failure{"refused", "", quick(), 0, "failed: "},
                           Failure{"time-out", "/slow", quick(0.3), 0, "imed out"},
                           Failure{"too large", "/big", capped, 0, "larger than 1000 bytes"}}) {
    WebWorld ww(std::make_unique<CurlTransport>(), c.settings);
    std::string url = c.path.empty() ? "http://127.0.0.1:" + std::to_string(closedPort()) + "/x" : server.url(c.path);
    std::optional<WebResponse> got;
    ww.web->get(url, [&](const WebResponse& r) { got = r; });
    ASSERT_TRUE(pump(ww, [&] { return got.has_value(); })) << c.name;
    EXPECT_EQ(got->text, "") << c.name;
    EXPECT_EQ(got->status, c.status) << c.name;
    EXPECT_FALSE(got->ok());
    std::vector<std::string> lines = ww.w.engine.log().drain();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];
  }
}

TEST(CurlTransport, ManyRequestsAtOnceEachGetTheirOwnReply) {
  LocalServer server;
  ASSERT_TRUE(server.bound());
  WebWorld ww(std::make_unique<CurlTransport>(), quick());
  constexpr int kCount = 150;
  std::vector<std::optional<std::string>> replies(kCount);
  std::vector<Future<std::string>> futures;
  for (int i = 0; i < kCount; ++i) {
    if (i % 2)
      futures.push_back(ww.web->get(server.url("/echo?n=" + std::to_string(i))));
    else
      ww.web->get(server.url("/echo?n=" + std::to_string(i)), [&replies, i](const WebResponse& r) { replies[i] = r.text; });
  }
  ASSERT_TRUE(pump(ww, [&] { return ww.web->pending() == 0; }));
  for (const std::string& line : ww.w.engine.log().drain()) ADD_FAILURE() << line;
  for (int i = 0; i < kCount; i += 2) EXPECT_EQ(replies[i].value_or("missing"), "n=" + std::to_string(i));
  for (int i = 1, k = 0; i < kCount; i += 2, ++k) {
    ASSERT_TRUE(futures[k].ready());
    EXPECT_EQ(futures[k].value(), "n=" + std::to_string(i));
  }
}

// Headless runs hold the frame while a request is in flight: a reply from a real server comes in the frame
// after its request however long it takes in real time (up to the time-out, whose failure comes just as
// promptly), as with the fake transport's immediate replies. Without the hold the frames run ahead of it.
TEST(CurlTransport, WaitingForRepliesDeliversInTheFrameAfterTheRequest) {
  LocalServer server;
  ASSERT_TRUE(server.bound());
  struct Case {
    const char* path;
    bool wait;
    double timeout;
    const char* reply;  // nullptr: not in yet
  } cases[] = {
      {"/late", true, 5.0, "late but here"},
      {"/slow", true, 0.3, ""},  // timed out: the failure is the answer
      {"/late", false, 5.0, nullptr},
  };
  for (const Case& c : cases) {
    WebSettings s = quick(c.timeout);
    s.waitForReplies = c.wait;
    WebWorld ww(std::make_unique<CurlTransport>(), s);
    Fetcher& f = ww.fetch(server.url(c.path));
    ww.w.step();  // the fetcher starts and sends its request
    uint64_t sentIn = ww.w.engine.time().frameCount;
    ww.w.step();
    if (c.reply) {
      ASSERT_TRUE(f.reply.has_value()) << c.path;
      EXPECT_EQ(*f.reply, c.reply) << c.path;
      EXPECT_EQ(f.replyFrame, sentIn + 1) << c.path;
    } else {
      EXPECT_FALSE(f.reply.has_value()) << c.path << ": the frames did not wait";
      ASSERT_TRUE(pump(ww, [&] { return f.reply.has_value(); }));
    }
  }
}

TEST(CurlTransport, TheWorkerStopsCleanlyWithRequestsInFlight) {
  LocalServer server;
  ASSERT_TRUE(server.bound());
  {
    CurlTransport curl;
    for (uint64_t i = 1; i <= 8; ++i) curl.send({i, server.url("/slow"), 2.0, 0.0, 1000}, 0.0);
    // Let the worker get the transfers under way, then go away without waiting for any of them.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<WebResponse> none;
    curl.collect(0.0, none);
    EXPECT_TRUE(none.empty());
  }
  {
    // The same through a whole world: the engine and its Web system go down with routines still waiting.
    WebWorld ww(std::make_unique<CurlTransport>(), quick(0));
    for (int i = 0; i < 4; ++i) ww.fetch(server.url("/slow"), "f" + std::to_string(i));
    ww.w.step(3);
    EXPECT_EQ(ww.web->pending(), 4u);
  }
  CurlTransport unused;  // never started: nothing to stop
  EXPECT_FALSE(unused.workerStarted());
}

}  // namespace
}  // namespace qv::test
