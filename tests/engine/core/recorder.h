// A behaviour that records its life-cycle calls into a shared journal, for order tests.
#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace qv::test {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
 public:
  Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* what) { journal_.push_back(label_ + ":" + what); }
  Journal& journal_;
  std::string label_;
};

// Counts of one kind of entry.
inline int count(const Journal& j, const std::string& entry) {
  int n = 0;
  for (const auto& e : j) n += e == entry;
  return n;
}
inline int indexOf(const Journal& j, const std::string& entry) {
  for (size_t i = 0; i < j.size(); ++i)
    if (j[i] == entry) return static_cast<int>(i);
  return -1;
}

}  // namespace qv::test
