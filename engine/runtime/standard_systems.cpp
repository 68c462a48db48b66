// Installs the standard systems and wires the automation to them.
#include "engine/runtime/standard_systems.h"

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/headless_microphone_backend.h"
#include "engine/audio/microphone.h"
#include "engine/core/engine.h"
#include "engine/web/curl_transport.h"
#include "engine/web/web.h"

namespace qv {

void installStandardSystems(Engine& engine, StandardBackends b) {
  // Order matters where two systems use the same hook: web replies and UI hit tests come in at the start of
  // the frame, before the behaviours run.
  engine.addSystem(std::make_unique<Web>(engine, b.web ? std::move(b.web) : std::make_unique<CurlTransport>()));
  engine.addSystem(std::make_unique<AudioSystem>(
      engine, b.audio ? std::move(b.audio) : std::make_unique<HeadlessAudioBackend>()));
  engine.addSystem(std::make_unique<Microphone>(
      engine, b.microphone ? std::move(b.microphone) : std::make_unique<HeadlessMicrophoneBackend>()));
  engine.addSystem(std::make_unique<AnimationSystem>(engine));
}

AutomationHooks automationHooks(Engine& /*engine*/) { return {}; }

}  // namespace qv
