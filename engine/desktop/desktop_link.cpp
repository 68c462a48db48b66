// Log hand-over between the platform and the engine.
#include "engine/desktop/desktop_link.h"

#include "engine/core/engine.h"
#include "engine/desktop/sdl_platform.h"

namespace qv {

DesktopLink::DesktopLink(Engine& engine, SdlPlatform& platform) : platform_(platform) {
  platform_.setLog([&engine](std::string_view line) { engine.log().line(line); });
}

DesktopLink::~DesktopLink() {
  platform_.setLog({});
}

}  // namespace qv
