// The few settings the game reads (server address, links, advert unit ids): text values by name.
// Set from flags or defaults at start-up; read-only for game code by convention.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace qv {

class Settings {
 public:
  void set(std::string name, std::string value) { values_[std::move(name)] = std::move(value); }
  bool has(std::string_view name) const { return values_.find(name) != values_.end(); }
  std::string get(std::string_view name, std::string_view fallback = {}) const {
    auto it = values_.find(name);
    return it == values_.end() ? std::string(fallback) : it->second;
  }
  const std::map<std::string, std::string, std::less<>>& all() const { return values_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace qv
