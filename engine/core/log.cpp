// The engine's debug log.
#include "engine/core/log.h"

#include <system_error>

namespace qv {

// Splits text into lines and sends each to a pending buffer, a short recent history and, when
// enabled, stderr and a file. The log owns the file handle and closes it here.
Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::line(std::string_view text) {
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    // The rest after the last newline is written even when empty: "a\n" gives "a" and an empty
    // line.
    if (end == std::string_view::npos) {
      writeOne(text.substr(start));
      return;
    }
    writeOne(text.substr(start, end - start));
    start = end + 1;
  }
}

void Log::writeOne(std::string_view text) {
  // Cap what we keep in memory so a chatty run can't grow without bound between drains.
  constexpr size_t kMaxPending = 100000;
  // When full, new lines are left out of pending_ until a drain, but still reach the other
  // outputs.
  if (pending_.size() < kMaxPending) pending_.emplace_back(text);
  recent_.emplace_back(text);
  if (recent_.size() > kRecent) recent_.pop_front();
  if (console_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
}

void Log::openFile(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) {
    line("log: cannot open " + file.string() + "; logging to the console only");
    return;
  }
  // The old file is closed once the new one has opened, so a failed open leaves it in use.
  if (file_) std::fclose(file_);
  file_ = f;
}

std::vector<std::string> Log::drain() {
  std::vector<std::string> out;
  out.swap(pending_);
  return out;
}

bool Log::contains(std::string_view text) const {
  for (const auto& l : pending_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace qv
