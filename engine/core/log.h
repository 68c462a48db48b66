// The engine's debug log: plain lines, no levels, to the console, a file and a buffer the automation drains.
#pragma once
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Writes one line; embedded newlines are kept as separate lines.
  void line(std::string_view text);

  // Also append every line to this file (its folder is created). Failing to open it is logged, not fatal.
  void openFile(const std::filesystem::path& file);
  void setConsole(bool on) { console_ = on; }

  // The lines written since the last call (for the automation's `log` verb and for tests).
  std::vector<std::string> drain();
  // Every line kept since the last drain, without draining.
  const std::vector<std::string>& pending() const { return pending_; }
  // True when some pending line contains the text (tests).
  bool contains(std::string_view text) const;
  // The last kRecent lines, drained or not (the developer panel shows them).
  static constexpr size_t kRecent = 200;
  const std::deque<std::string>& recent() const { return recent_; }

 private:
  void writeOne(std::string_view text);

  bool console_ = true;
  std::FILE* file_ = nullptr;
  std::vector<std::string> pending_;
  std::deque<std::string> recent_;
};

}  // namespace qv
