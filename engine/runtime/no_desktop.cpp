// openDesktop for builds without the desktop backend.
#include "engine/runtime/desktop_session.h"

namespace qv {

std::optional<DesktopSession> openDesktop(const LaunchOptions&, const std::filesystem::path&, std::string& error) {
  error = "this build has no desktop backend";
  return std::nullopt;
}

}  // namespace qv
