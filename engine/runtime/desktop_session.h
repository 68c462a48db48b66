// The desktop backend as the launcher sees it: a window platform, device backends, and what to attach.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/platform.h"
#include "engine/runtime/standard_systems.h"

namespace qv {

class Engine;
class Image;
struct LaunchOptions;

struct DesktopSession {
  std::unique_ptr<Platform> platform;    // the SDL window, input and system services
  StandardBackends backends;             // audio out, microphone capture
  // Runs after the standard systems exist: the renderer, UI and GUI drawing, cameras, the font.
  std::function<void(Engine&)> attach;
  // Gives the window its icon.
  std::function<void(const Image&)> setIcon;
};

// Opens the window and the devices. Without a display: nullopt and the reason in `error`.
// Defined by engine/desktop (engine/desktop/desktop_session.cpp), which the runtime links.
std::optional<DesktopSession> openDesktop(const LaunchOptions& options, const std::filesystem::path& dataDir,
                                          std::string& error);

}  // namespace qv
