// The desktop session's part inside the engine: hands the platform the engine's log for as long as the engine
// lives, and takes it back when the engine goes (the platform outlives it).
#pragma once
#include "engine/core/system.h"

namespace qv {

class Engine;
class SdlPlatform;

class DesktopLink : public System {
 public:
  DesktopLink(Engine& engine, SdlPlatform& platform);
  ~DesktopLink() override;
  DesktopLink(const DesktopLink&) = delete;
  DesktopLink& operator=(const DesktopLink&) = delete;

  SdlPlatform& platform() const { return platform_; }

 private:
  SdlPlatform& platform_;
};

}  // namespace qv
