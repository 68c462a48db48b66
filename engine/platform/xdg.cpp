// XDG base folders.
#include "engine/platform/xdg.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace qv {

namespace {

// Works out per-user folders from the environment and returns the paths without creating them. One
// helper serves data, cache and state, while the pictures folder comes from its variable, then the
// user's settings file, then a default. Without a HOME value the temporary folder takes its place.
std::filesystem::path home() {
  const char* h = std::getenv("HOME");
  return (h && *h) ? std::filesystem::path(h) : std::filesystem::temp_directory_path();
}

std::filesystem::path base(const char* var, const char* fallback) {
  const char* v = std::getenv(var);
  // The XDG rules ignore relative paths.
  if (v && *v == '/') return std::filesystem::path(v) / "quorvain";
  return home() / fallback / "quorvain";
}

}  // namespace

std::filesystem::path xdgDataDir() { return base("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path xdgCacheDir() { return base("XDG_CACHE_HOME", ".cache"); }
std::filesystem::path xdgStateDir() { return base("XDG_STATE_HOME", ".local/state"); }

std::filesystem::path xdgPicturesDir() {
  if (const char* v = std::getenv("XDG_PICTURES_DIR"); v && *v == '/') return v;
  // user-dirs.dirs holds lines like XDG_PICTURES_DIR="$HOME/Pictures".
  const char* cfg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path dirs = (cfg && *cfg == '/') ? std::filesystem::path(cfg) : home() / ".config";
  // If the file is missing, the first getline fails and the default below applies.
  std::ifstream in(dirs / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    // Drops the 18-character key and the closing quote: a 29-character line ending in "/data/pics"
    // leaves 29 - 18 - 1 = 10 characters.
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME", 0) == 0) return home() / value.substr(value.size() > 6 ? 6 : 5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return home() / "Pictures";
}

}  // namespace qv
