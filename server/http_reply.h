// One HTTP reply as the server's actions produce it, independent of the sockets that carry it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qv {

struct HttpReply {
    int status = 200;
    std::string content_type = "text/plain; charset=utf-8";
    std::string body;
    // When set, sent instead of `body`: a reply body shared by many requests (a cached list).
    std::shared_ptr<const std::string> shared_body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string action = "-";  // for the request log: the action name, never request text
    std::string note;          // for the request log: why a request failed on our side

    const std::string& payload() const { return shared_body ? *shared_body : body; }
};

// A "try again later" reply: the server is busy or its database is unavailable.
inline HttpReply unavailable_reply(std::string why, int retry_after_s) {
    HttpReply reply;
    reply.status = 503;
    reply.body = std::move(why);
    reply.headers.emplace_back("Retry-After", std::to_string(retry_after_s));
    return reply;
}

}  // namespace qv
