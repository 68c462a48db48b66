// Request handling without sockets: the poll with no news, the whole conversation, a post.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "server/chat_store.h"
#include "server/request_handler.h"

namespace {

// A database with `messages` messages in a fresh temp folder, and a handler over it.
class Fixture {
public:
    // mkdtemp replaces the X's in place, so it needs a writable string, and each fixture gets its
    // own folder.
    explicit Fixture(int messages) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        settings_.db_path = (dir_ / "chat.db").string();
        settings_.posts_per_minute = 0;
        store_ = std::make_unique<qv::ChatStore>(settings_.db_path, false);
        // The handler is built over *store_, so the store has to exist first.
        handler_ = std::make_unique<qv::RequestHandler>(settings_, *store_, qv::system_now);
        // Fills the store through the same request that BM_Post measures.
        for (int i = 0; i < messages; ++i) post();
    }
    // Takes things down in reverse: the handler before the store it was given, and the folder only
    // when both are gone.
    ~Fixture() {
        handler_.reset();
        store_.reset();
        std::filesystem::remove_all(dir_);
    }

    qv::HttpReply post() {
        return handler_->handle("GET", "/apis/apichat.php",
                                "accion=insertamsg&nombre=Red+Fox&mensaje=message+with+some+words%21&idtel=bench-1"
                                "&fecha=1700000000&lang=34");
    }
    qv::HttpReply get(const std::string& query) { return handler_->handle("GET", "/apis/apichat.php", query); }
    qv::ChatStore& store() { return *store_; }

private:
    std::filesystem::path dir_;
    qv::ServerSettings settings_;
    std::unique_ptr<qv::ChatStore> store_;
    std::unique_ptr<qv::RequestHandler> handler_;
};

// Builds the poll of a client that already holds the newest message. The store must hold at least
// one message, since at(0) needs an element.
std::string since_newest(qv::ChatStore& store) {
    const auto newest = store.newest("", 1)->at(0);
    return "accion=recuperamsg&fecha=" + qv::format_fecha(newest.time) + "&ultid=" + std::to_string(newest.id) +
           "&lang=34";
}

void BM_PollNoNews(benchmark::State& state) {
    Fixture f(100);
    // Built once, outside the timed loop. The polls post nothing, so the since-point stays the
    // newest message throughout.
    const std::string query = since_newest(f.store());
    for (auto _ : state) benchmark::DoNotOptimize(f.get(query));
}
BENCHMARK(BM_PollNoNews);

// A since-point one message back: the answer needs the database.
void BM_PollOneNew(benchmark::State& state) {
    Fixture f(100);
    const auto held = f.store().newest("", 2)->at(0);
    const std::string query = "accion=recuperamsg&fecha=" + qv::format_fecha(held.time) +
                              "&ultid=" + std::to_string(held.id) + "&lang=34";
    for (auto _ : state) benchmark::DoNotOptimize(f.get(query));
}
BENCHMARK(BM_PollOneNew);

// The query carries neither fecha nor ultid, so it names no since-point.
void BM_WholeConversation100(benchmark::State& state) {
    Fixture f(100);
    for (auto _ : state) benchmark::DoNotOptimize(f.get("accion=recuperamsg&lang=34"));
}
BENCHMARK(BM_WholeConversation100);

// Starts without the 100 messages the other benchmarks load, and every iteration sends the same
// post.
void BM_Post(benchmark::State& state) {
    Fixture f(0);
    for (auto _ : state) benchmark::DoNotOptimize(f.post());
}
BENCHMARK(BM_Post);

}  // namespace

BENCHMARK_MAIN();
