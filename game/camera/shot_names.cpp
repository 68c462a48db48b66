// Picture file names from the local time.
#include "game/camera/shot_names.h"

#include <cstdio>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/platform.h"

namespace game {

// Copies the platform's local clock into a plain struct, formats it as one of two picture names,
// and settles clashes on disk. The names resolve only to the second, so a caller that must not
// overwrite passes the formatted name on through freePath.
ShotTime shotTimeNow(qv::Engine& engine) {
  qv::LocalTime t = engine.platform().localTime();
  return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

std::string screenShotName(const ShotTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "screen_%04d%02d%02d_%02d%02d%02d.png", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

std::string shareShotName(const ShotTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "quorvain%04d-%02d-%02d-%02d%02d%02d.png", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

std::filesystem::path freePath(const std::filesystem::path& folder, const std::string& name,
                               const std::filesystem::path& taken) {
  std::filesystem::path first = folder / name;
  auto used = [&taken](const std::filesystem::path& p) {
    std::error_code ec;
    // With an error_code, exists() reports a failed query as false instead of throwing, so such a
    // name counts as free.
    return p == taken || std::filesystem::exists(p, ec);
  };
  if (!used(first)) return first;
  // Split so that the number lands before the extension: "a.png" becomes "a_2.png", then
  // "a_3.png".
  const std::string stem = first.stem().string(), ext = first.extension().string();
  for (int n = 2;; ++n) {
    std::filesystem::path p = folder / (stem + "_" + std::to_string(n) + ext);
    if (!used(p)) return p;
  }
}

}  // namespace game
