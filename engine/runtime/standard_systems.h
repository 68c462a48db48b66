// The engine systems every executable installs, and the automation hooks that use them.
#pragma once
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/microphone_backend.h"
#include "engine/automation/script_runner.h"
#include "engine/web/web_transport.h"

namespace qv {

class Engine;

// The device-facing parts; null ones get the headless stand-ins (or, for the web, libcurl).
struct StandardBackends {
  std::unique_ptr<AudioBackend> audio;
  std::unique_ptr<MicrophoneBackend> microphone;
  std::unique_ptr<WebTransport> web;
};

// Adds the standard systems in their frame order. Call before the first scene loads.
void installStandardSystems(Engine& engine, StandardBackends backends = {});
// Hooks for the script runner: taps on colliders and UI rectangles, clicks, toggles, typing, texts, screenshots.
AutomationHooks automationHooks(Engine& engine);

}  // namespace qv
