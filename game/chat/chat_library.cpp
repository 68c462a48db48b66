// The chat's painters and sound makers, registered by prefix.
#include "game/chat/chat_library.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "game/assets/sounds.h"
#include "game/assets/textures.h"
#include "game/chat/chat_art.h"

namespace game {
namespace {

// A short sine chirp from one pitch to another with a soft attack and decay.
std::shared_ptr<qv::AudioClip> chirp(std::string_view name, double from, double to, double seconds) {
  constexpr int kRate = 44100;
  auto n = static_cast<size_t>(seconds * kRate);
  std::vector<float> pcm(n);
  // Summing the phase sample by sample keeps the wave continuous while the pitch slides; each step
  // adds the angle for the pitch at that moment.
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / static_cast<double>(n);
    phase += 2.0 * std::numbers::pi * (from + (to - from) * t) / kRate;
    // The attack reaches full level at t = 0.05, about 6 ms into a 0.12 s chirp, and the squared
    // decay brings the end close to zero, so neither end clicks.
    double envelope = std::min(1.0, t * 20.0) * std::pow(1.0 - t, 2.0);
    pcm[i] = static_cast<float>(0.35 * envelope * std::sin(phase));
  }
  return qv::AudioClip::fromPcm(std::string(name), std::move(pcm), 1, kRate);
}

}  // namespace

void registerChatLibrary(qv::Engine& engine) {
  engine.service<Textures>().addPainter(std::string(kChatPrefix), [](std::string_view name) -> std::optional<qv::Image> {
    const auto& art = ChatArt::kNames;
    // The sounds share this prefix, so a name such as "chat_beep" is turned down here instead of
    // being painted as an empty image.
    if (std::find(art.begin(), art.end(), name) == art.end()) return std::nullopt;
    return ChatArt::paint(name);
  });
  engine.service<Sounds>().addMaker(std::string(kChatPrefix), [](std::string_view name) -> std::shared_ptr<qv::AudioClip> {
    // A sent message rises in pitch and a received one falls, so the two can be told apart by ear.
    if (name == kChatBeep) return chirp(name, 880.0, 1320.0, 0.12);
    if (name == kChatBeepRx) return chirp(name, 1175.0, 784.0, 0.18);
    return nullptr;
  });
}

}  // namespace game
