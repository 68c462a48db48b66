// libFuzzer target: any path and query through the request handler, on a real SQLite store.
// Whatever comes in, the reply is one of the statuses we mean, and every fetch stays valid JSON.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "server/chat_store.h"
#include "server/request_handler.h"

namespace {

struct World {
    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-fuzz-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        settings.db_path = (dir / "chat.db").string();
        settings.posts_per_minute = 0;
        settings.log_requests = false;
        store = std::make_unique<qv::ChatStore>(settings.db_path, false);
        handler = std::make_unique<qv::RequestHandler>(settings, *store, [this] { return now += 1'000'000; });
    }
    ~World() {
        handler.reset();
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
    qv::ServerSettings settings;
    qv::MicroTime now = 1'700'000'000'000'000;
    std::unique_ptr<qv::ChatStore> store;
    std::unique_ptr<qv::RequestHandler> handler;
};

void check_fetch(const std::string& body) {
    const auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (!parsed.is_array()) std::abort();
    for (const auto& entry : parsed)
        for (const auto& [key, value] : entry.items())
            if (!value.is_string()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;  // one store for the whole run, so inputs build on each other's messages
    if (size == 0) return 0;
    const std::string_view path = data[0] % 2 ? "/apis/criatura.php" : "/apis/apichat.php";
    const std::string_view query(reinterpret_cast<const char*>(data + 1), size - 1);
    const qv::HttpReply reply = world.handler->handle("GET", path, query);
    switch (reply.status) {
    case 200:
        if (reply.content_type.starts_with("application/json")) check_fetch(reply.body);
        break;
    case 400:
    case 404:
    case 429:
        break;
    default:
        std::abort();  // a 500 means the store refused something the checks let through
    }
    return 0;
}
