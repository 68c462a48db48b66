// The chat and creature actions: one request in, one reply out, with no sockets involved.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/http_reply.h"
#include "server/message_time.h"
#include "server/rate_limiter.h"
#include "server/server_settings.h"

namespace qv {

class ChatStore;
class Query;
struct NewMessage;

class RequestHandler {
public:
    using Clock = std::function<MicroTime()>;

    RequestHandler(const ServerSettings& settings, ChatStore& store, Clock clock);

    // `raw_query` is the target's part after "?", undecoded; `peer` the address the request came
    // from (fetches from the address a player announced from keep it listed). Never throws; may
    // wait for the database.
    HttpReply handle(std::string_view method, std::string_view path, std::string_view raw_query,
                     std::string_view peer = {});
    // The reply when it can be given from memory without waiting for anything (fetches, refusals);
    // nothing when the request must go to handle(). The reply may carry a shared body.
    std::optional<HttpReply> answer_from_memory(std::string_view method, std::string_view path,
                                                std::string_view raw_query, std::string_view peer = {});
    // Takes a request that finishes without holding a thread (a post): true when it did, and then
    // `reply` is called exactly once, at once or later from the store's writer thread. False for
    // every other request.
    bool start_async(std::string_view method, std::string_view path, std::string_view raw_query,
                     std::function<void(HttpReply)> reply);

private:
    std::optional<HttpReply> respond(std::string_view method, std::string_view path, std::string_view raw_query,
                                     std::string_view peer, bool memory_only);
    std::optional<HttpReply> dispatch(std::string_view path, const Query& query, std::string_view peer,
                                      bool memory_only);
    HttpReply announce_player(const Query& query, std::string_view peer);
    HttpReply list_players();
    HttpReply post_message(const Query& query);
    std::optional<HttpReply> fetch_messages(const Query& query, bool memory_only);
    std::optional<HttpReply> whole_public_conversation(bool memory_only);
    HttpReply save_creature(const Query& query);
    void prune_now_and_then(MicroTime now, bool wait = true);
    NewMessage read_post(const Query& query) const;
    std::optional<HttpReply> refuse_too_fast(const std::string& idtel, MicroTime now);
    int max_target_chars() const;

    ServerSettings settings_;
    ChatStore& store_;
    Clock clock_;
    RateLimiter posts_;
    std::atomic<MicroTime> last_prune_{0};
    // Every client fetches the public conversation when it enters the chat: the reply is built
    // once per change of the messages.
    std::mutex whole_mutex_;
    std::int64_t whole_version_ = -1;
    std::shared_ptr<const std::string> whole_body_;
};

}  // namespace qv
