// The request log on spdlog: an unregistered logger owned by the server, so two servers in one
// process (tests, the game's built-in one) keep apart.
#include "server/request_log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace qv {

namespace {

std::shared_ptr<spdlog::sinks::sink> make_sink(const std::string& path) {
    if (path.empty()) return std::make_shared<spdlog::sinks::stderr_sink_mt>();
    return std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
}

// A path from a client may hold anything; the log shows it only if it is plain and short.
std::string_view printable_path(std::string_view path) {
    if (path.size() > 64) return "(long path)";
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) return "(odd path)";
    return path;
}

}  // namespace

RequestLog::RequestLog(const std::string& path, bool enabled)
    : logger_(std::make_shared<spdlog::logger>("quorvain-server", make_sink(path))), enabled_(enabled) {
    logger_->set_pattern("%Y-%m-%dT%H:%M:%S.%e %v");
    logger_->flush_on(spdlog::level::warn);
}

RequestLog::~RequestLog() { logger_->flush(); }

void RequestLog::request(std::string_view method, std::string_view path, std::string_view action, int status,
                         double micros, std::string_view note) {
    if (!enabled_ && note.empty()) return;
    if (note.empty())
        logger_->info("{} {} {} {} {}us", printable_path(method), printable_path(path), action, status,
                      static_cast<long long>(micros));
    else
        logger_->warn("{} {} {} {} {}us ({})", printable_path(method), printable_path(path), action, status,
                      static_cast<long long>(micros), note);
}

void RequestLog::note(std::string_view text) {
    logger_->warn("{}", text);
}

}  // namespace qv
