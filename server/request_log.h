// One line per request: method, path, action, status and handling time; never message texts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace qv {

class RequestLog {
public:
    // `path` empty: standard error. `enabled` false keeps only the notes (start, stop, errors).
    RequestLog(const std::string& path, bool enabled);
    ~RequestLog();

    void request(std::string_view method, std::string_view path, std::string_view action, int status,
                 double micros, std::string_view note);
    void note(std::string_view text);

private:
    std::shared_ptr<spdlog::logger> logger_;
    bool enabled_;
};

}  // namespace qv
