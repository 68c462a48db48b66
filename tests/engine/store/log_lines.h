// Collects what the store writes to its log, for tests that check a line was (or was not) written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store.h"

namespace qv::test {

class LogLines {
 public:
  // The sink refers to this object, which must outlive the store that logs to it.
  LogSink sink() {
    return [this](std::string_view line) { lines_.emplace_back(line); };
  }
  const std::vector<std::string>& lines() const { return lines_; }
  bool empty() const { return lines_.empty(); }
  size_t size() const { return lines_.size(); }
  const std::string& operator[](size_t i) const { return lines_.at(i); }
  std::string all() const {
    std::string out;
    for (const auto& line : lines_) out += line + "\n";
    return out;
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace qv::test
