// The game's sounds: interface blips, chimes, whooshes, the farewell, a relaxed sigh, a pulse, soft music
// loops and the heroine's voice. Effects and music are synthesised; the voice is read from WAV files spoken
// by espeak-ng at build time when it was there, and otherwise made of little synthesised chirps. Each clip is
// made once per engine and shared by name. A music loop takes tens of milliseconds to synthesise: a scene asks
// for it with musicSoon(), which makes it on a worker thread while the scene is built and first drawn.
#pragma once
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace qv {
class Engine;
}

namespace game {

enum class Music { Title, Room, Play };

class Sounds {
 public:
  // Idle phrases; the first and the last are the greeting's echo and the goodbye, which the idle timer skips.
  static constexpr int kPhraseCount = 6;

  // The engine's sound library is its service, `engine.service<Sounds>()`: speech is looked for in the build's
  // speech folder. A library of another folder (tests) is made with `engine.emplaceService<Sounds>(folder)`.
  Sounds();
  explicit Sounds(std::filesystem::path speechFolder);

  using Make = std::function<std::shared_ptr<qv::AudioClip>()>;
  std::shared_ptr<qv::AudioClip> get(const std::string& name, const Make& make);
  // The same clip, made on a worker thread when it is not made yet (`make` must then touch nothing shared):
  // for an AudioSource to take at the end of the frame (AudioSource::setClip(PendingClip)). A get() of the
  // name meanwhile waits for it.
  qv::PendingClip soon(const std::string& name, Make make);
  // Clips made or being made.
  size_t size() const { return cache_.size() + pending_.size(); }

  // Clips a subsystem makes on demand, by their names' prefix ("chat_"): `make` answers the names it knows and
  // gives null for the rest. A second maker for a prefix taken already is refused (false).
  using Maker = std::function<std::shared_ptr<qv::AudioClip>(std::string_view name)>;
  bool addMaker(std::string prefix, Maker make);
  // A clip by name: one made already, else one a maker of its prefix makes now; null when nobody knows it.
  std::shared_ptr<qv::AudioClip> byName(std::string_view name);

  std::shared_ptr<qv::AudioClip> click();
  std::shared_ptr<qv::AudioClip> chime();
  std::shared_ptr<qv::AudioClip> whoosh();
  std::shared_ptr<qv::AudioClip> pop();
  std::shared_ptr<qv::AudioClip> sparkle();
  std::shared_ptr<qv::AudioClip> adios();   // "Adios": a friendly two-note goodbye
  std::shared_ptr<qv::AudioClip> relax();   // a contented sigh
  std::shared_ptr<qv::AudioClip> pulse();   // a soft double beat, for a button that pulses
  std::shared_ptr<qv::AudioClip> music(Music which);
  qv::PendingClip musicSoon(Music which);

  // The heroine's voice.
  std::shared_ptr<qv::AudioClip> hola();
  std::vector<std::shared_ptr<qv::AudioClip>> phrases();
  // True when the voice came from spoken WAV files (false: synthesised chirps).
  bool spokenVoice();
  const std::filesystem::path& speechFolder() const { return speechFolder_; }

 private:
  std::shared_ptr<qv::AudioClip> voice(const std::string& file, int syllables, uint32_t seed);

  std::filesystem::path speechFolder_;
  std::map<std::string, std::shared_ptr<qv::AudioClip>, std::less<>> cache_;
  std::map<std::string, qv::PendingClip, std::less<>> pending_;  // being made on a worker thread
  std::vector<std::pair<std::string, Maker>> makers_;
  int spoken_ = -1;  // unknown until a voice clip is loaded
};

// The recipes behind the library, pure and deterministic.
namespace recipes {
std::shared_ptr<qv::AudioClip> click();
std::shared_ptr<qv::AudioClip> chime();
std::shared_ptr<qv::AudioClip> whoosh();
std::shared_ptr<qv::AudioClip> pop();
std::shared_ptr<qv::AudioClip> sparkle();
std::shared_ptr<qv::AudioClip> adios();
std::shared_ptr<qv::AudioClip> relax();
std::shared_ptr<qv::AudioClip> pulse();
std::shared_ptr<qv::AudioClip> music(Music which);
// A made-up babble of `syllables` rising and falling chirps in her voice's range.
std::shared_ptr<qv::AudioClip> chirps(std::string name, int syllables, uint32_t seed);
}  // namespace recipes

}  // namespace game
