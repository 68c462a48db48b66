// The built-in models, read on first use and kept for the process.
#include "game/assets/models.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace game {

// Finds a model by a linear search of the built-in files, parses it and caches the shared pointer
// by name, so later calls return the same object. One lock covers lookup and parsing, so two
// threads asking at once cannot parse a model twice.
std::shared_ptr<const qv::GltfModel> builtInModel(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const qv::GltfModel>, std::less<>> read;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = read.find(name); it != read.end()) return it->second;
  for (const ModelFile& f : builtInModels()) {
    if (f.name != name) continue;
    std::string error;
    auto model = qv::GltfModel::fromMemory(f.bytes.data(), f.bytes.size(), &error);
    if (!model) throw std::runtime_error("the built-in model " + std::string(name) + " cannot be read: " + error);
    // Only a successful read is stored; after a failure the next call tries again.
    read.emplace(std::string(name), model);
    return model;
  }
  throw std::runtime_error("no built-in model named " + std::string(name) + ": run scripts/art " + std::string(name));
}

std::shared_ptr<const qv::GltfModel> heroineModel() { return builtInModel("heroine"); }

}  // namespace game
