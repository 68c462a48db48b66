// The sound library and its recipes.
#include "game/assets/sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/wav_file.h"
#include "engine/core/engine.h"
#include "game/assets/synth.h"

#ifndef QV_SPEECH_DIR
#define QV_SPEECH_DIR ""
#endif

namespace game {

Sounds::Sounds() : Sounds(std::filesystem::path(QV_SPEECH_DIR)) {}

// The path is only kept here. voice() joins file names to it later, so building the library reads
// no speech file.
Sounds::Sounds(std::filesystem::path speechFolder) : speechFolder_(std::move(speechFolder)) {}

namespace {
// Runs a recipe and puts a silent clip in place of a missing recipe or a null result, so get() and
// soon() treat failure alike.
std::shared_ptr<qv::AudioClip> madeOrSilent(const std::string& name, const Sounds::Make& make) {
  auto clip = make ? make() : nullptr;
  return clip ? clip : qv::AudioClip::silence(name, 1, 1, Synth::kSampleRate);
}
}  // namespace

// Looks for a finished clip first, then for one a worker is making, and runs `make` only when both
// fail. For a known name `make` is ignored, so one name must stand for one recipe.
std::shared_ptr<qv::AudioClip> Sounds::get(const std::string& name, const Make& make) {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  std::shared_ptr<qv::AudioClip> clip;
  if (auto p = pending_.find(name); p != pending_.end()) {
    // Blocks until the worker is done. The pointer is copied out before the erase, which destroys
    // the map's future.
    clip = p->second.get();
    pending_.erase(p);
  } else {
    clip = madeOrSilent(name, make);
  }
  cache_.emplace(name, clip);
  return clip;
}

// The maps have no lock, so this and the other lookups belong on one thread. The worker touches
// neither map: an entry stays in pending_, even when finished, until get() moves it to cache_.
qv::PendingClip Sounds::soon(const std::string& name, Make make) {
  if (auto it = cache_.find(name); it != cache_.end()) {
    // A finished clip is wrapped in a future that is ready at once, so callers handle both cases
    // the same way.
    std::promise<std::shared_ptr<qv::AudioClip>> made;
    made.set_value(it->second);
    return made.get_future().share();
  }
  if (auto p = pending_.find(name); p != pending_.end()) return p->second;
  // The launch policy is explicit because the default one may put the work off until somebody
  // waits. The lambda owns its name and recipe, as it outlives this call. Releasing the last copy
  // of such a future waits for the worker, so destroying the library can block too.
  qv::PendingClip clip = std::async(std::launch::async, [name, make = std::move(make)] { return madeOrSilent(name, make); }).share();
  pending_.emplace(name, clip);
  return clip;
}

bool Sounds::addMaker(std::string prefix, Maker make) {
  if (prefix.empty() || !make) return false;
  // Only an identical prefix is refused. "chat_" and "chat_a" can both be registered, and byName()
  // then asks them in the order they were added.
  for (const auto& [taken, _] : makers_)
    if (taken == prefix) return false;
  makers_.emplace_back(std::move(prefix), std::move(make));
  return true;
}

std::shared_ptr<qv::AudioClip> Sounds::byName(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  for (const auto& [prefix, make] : makers_) {
    if (!name.starts_with(prefix)) continue;
    // A null answer lets the next matching maker try. Unlike get(), nothing silent is cached for
    // an unknown name, so a later call asks the makers again.
    if (auto clip = make(name)) {
      cache_.emplace(std::string(name), clip);
      return clip;
    }
  }
  return nullptr;
}

std::shared_ptr<qv::AudioClip> Sounds::click() { return get("click", recipes::click); }
std::shared_ptr<qv::AudioClip> Sounds::chime() { return get("chime", recipes::chime); }
std::shared_ptr<qv::AudioClip> Sounds::whoosh() { return get("whoosh", recipes::whoosh); }
std::shared_ptr<qv::AudioClip> Sounds::pop() { return get("pop", recipes::pop); }
std::shared_ptr<qv::AudioClip> Sounds::sparkle() { return get("sparkle", recipes::sparkle); }
std::shared_ptr<qv::AudioClip> Sounds::adios() { return get("Adios", recipes::adios); }
std::shared_ptr<qv::AudioClip> Sounds::relax() { return get("Relax", recipes::relax); }
std::shared_ptr<qv::AudioClip> Sounds::pulse() { return get("pulse", recipes::pulse); }

namespace {
const char* musicName(Music which) {
  // Indexed by the enum's value, so the order must follow Music. The same list stands in
  // recipes::music() and has to change with this one.
  static const char* names[] = {"music-title", "music-room", "music-play"};
  return names[static_cast<int>(which)];
}
}  // namespace

std::shared_ptr<qv::AudioClip> Sounds::music(Music which) {
  return get(musicName(which), [which] { return recipes::music(which); });
}

// Uses the same name as music(), so a later music() call picks up the clip under way instead of
// making it twice. `which` is captured by value because the recipe runs after this returns.
qv::PendingClip Sounds::musicSoon(Music which) {
  return soon(musicName(which), [which] { return recipes::music(which); });
}

// The key comes from the file's stem: "hola.wav" is cached as "voice-hola". Syllables and seed
// matter only when the file can't be loaded and chirps stand in.
std::shared_ptr<qv::AudioClip> Sounds::voice(const std::string& file, int syllables, uint32_t seed) {
  std::string name = std::filesystem::path(file).stem().string();
  // Capturing by reference works because get() runs the recipe before it returns; soon() would
  // need copies. spoken_ changes only when this runs, not when the clip comes from the cache.
  return get("voice-" + name, [&]() -> std::shared_ptr<qv::AudioClip> {
    if (!speechFolder_.empty()) {
      qv::WavFile::Loaded loaded = qv::WavFile::load(speechFolder_ / file);
      if (loaded) {
        spoken_ = 1;
        return loaded.clip;
      }
    }
    spoken_ = 0;
    return recipes::chirps(name, syllables, seed);
  });
}

std::shared_ptr<qv::AudioClip> Sounds::hola() { return voice("hola.wav", 2, 7); }

std::vector<std::shared_ptr<qv::AudioClip>> Sounds::phrases() {
  // One count for each phrase file, "frase0.wav" to "frase5.wav". If kPhraseCount grows without
  // this list, the new entries are 0, which chirps() raises to 1. The seeds 100 to 105 give each
  // phrase its own babble.
  static constexpr int kSyllables[kPhraseCount] = {4, 7, 7, 8, 9, 5};
  std::vector<std::shared_ptr<qv::AudioClip>> out;
  for (int i = 0; i < kPhraseCount; ++i)
    out.push_back(voice("frase" + std::to_string(i) + ".wav", kSyllables[i], 100u + static_cast<uint32_t>(i)));
  return out;
}

bool Sounds::spokenVoice() {
  // Nothing is known before a voice clip has been made, so the greeting is loaded to find out.
  if (spoken_ < 0) hola();
  return spoken_ == 1;
}

namespace recipes {

namespace {

// Levels and fades the buffer before it is turned into a clip; the other order would hand on the
// raw mix.
std::shared_ptr<qv::AudioClip> done(Synth& s, const char* name, float peak = 0.8f) {
  s.finish(peak);
  return s.clip(name);
}

// With no sustain the note dies away by itself, and the release matters only if the note ends
// before its decay does.
Envelope pluck(double decay, double release = 0.05) { return {0.002, decay, 0.0f, release}; }

}  // namespace

std::shared_ptr<qv::AudioClip> click() {
  Synth s(0.06);
  s.add(Note{Wave::Sine, 1900, 1300, 0.0, 0.04, 0.6f, pluck(0.035, 0.01)});
  s.add(NoiseBurst{0.0, 0.01, 0.15f, pluck(0.008, 0.004), 6000});
  return done(s, "click", 0.7f);
}

std::shared_ptr<qv::AudioClip> chime() {
  Synth s(1.0);
  // The decay outlasts the note: at 0.5 s the level is still about 0.17, and the release fades
  // from there. The second bell, seven semitones up, ends at 0.12 + 0.5 + 0.3 = 0.92 s, inside the
  // buffer.
  s.add(Note{Wave::Bell, Synth::noteFrequency(88), 0, 0.0, 0.5, 0.4f, {0.003, 0.6, 0.0f, 0.3}});
  s.add(Note{Wave::Bell, Synth::noteFrequency(95), 0, 0.12, 0.5, 0.35f, {0.003, 0.7, 0.0f, 0.3}});
  return done(s, "chime");
}

std::shared_ptr<qv::AudioClip> whoosh() {
  Synth s(0.6);
  // The slow attack makes the swell while the cutoff climbs geometrically, passing about 1025 Hz
  // halfway.
  s.add(NoiseBurst{0.0, 0.45, 0.9f, {0.25, 0.15, 0.3f, 0.12}, 300, 3500});
  return done(s, "whoosh", 0.6f);
}

std::shared_ptr<qv::AudioClip> pop() {
  Synth s(0.14);
  s.add(Note{Wave::Sine, 380, 950, 0.0, 0.07, 0.7f, {0.002, 0.08, 0.0f, 0.04}});
  return done(s, "pop");
}

std::shared_ptr<qv::AudioClip> sparkle() {
  Synth s(0.8);
  const int notes[] = {91, 95, 98, 103, 100};
  for (int i = 0; i < 5; ++i)
    s.add(Note{Wave::Bell, Synth::noteFrequency(notes[i]), 0, 0.06 * i, 0.1, 0.22f, pluck(0.3, 0.2)});
  return done(s, "sparkle", 0.7f);
}

std::shared_ptr<qv::AudioClip> adios() {
  // Two sung notes falling a major third, "a-dios", with a little vibrato on the second.
  Synth s(0.75);
  Envelope voice{0.03, 0.1, 0.7f, 0.12};
  s.add(Note{Wave::Triangle, Synth::noteFrequency(76), 0, 0.0, 0.2, 0.5f, voice});
  // A quiet sine an octave above thickens each sung note.
  s.add(Note{Wave::Sine, Synth::noteFrequency(88), 0, 0.0, 0.2, 0.08f, voice});
  s.add(Note{Wave::Triangle, Synth::noteFrequency(72), 0, 0.26, 0.32, 0.5f, voice, 6.0, 0.012});
  s.add(Note{Wave::Sine, Synth::noteFrequency(84), 0, 0.26, 0.32, 0.08f, voice, 6.0, 0.012});
  return done(s, "Adios");
}

std::shared_ptr<qv::AudioClip> relax() {
  Synth s(1.5);
  s.add(NoiseBurst{0.0, 1.1, 0.5f, {0.3, 0.4, 0.5f, 0.35}, 1800, 500});
  s.add(Note{Wave::Sine, 560, 330, 0.05, 1.0, 0.2f, {0.2, 0.3, 0.6f, 0.35}, 5.0, 0.01});
  return done(s, "Relax", 0.6f);
}

std::shared_ptr<qv::AudioClip> pulse() {
  Synth s(0.4);
  s.add(Note{Wave::Sine, 130, 80, 0.0, 0.08, 0.8f, {0.004, 0.1, 0.0f, 0.05}});
  // Starts at 0.16 s, after the first beat has ended at 0.08 + 0.05 = 0.13 s, so the two stay
  // apart.
  s.add(Note{Wave::Sine, 120, 75, 0.16, 0.08, 0.6f, {0.004, 0.1, 0.0f, 0.05}});
  s.add(Note{Wave::Bell, Synth::noteFrequency(84), 0, 0.0, 0.1, 0.12f, pluck(0.25, 0.1)});
  return done(s, "pulse");
}

namespace {

// Melody and chords must cover the same time: eight melody entries for each chord. The tunes below
// have 32 and 4.
struct Tune {
  double bpm;
  std::vector<int> melody;  // one note per half beat, 0 is a rest
  std::vector<int> chords;  // one root per bar (four beats)
  Wave lead;
};

Tune tune(Music which) {
  switch (which) {
    case Music::Title:
      return {92, {76, 0, 79, 81, 79, 0, 76, 74, 72, 0, 74, 76, 74, 0, 0, 0, 76, 0, 79, 84, 83, 0, 81, 79, 77, 0, 76, 74, 72, 0, 0, 0},
              {60, 57, 53, 55}, Wave::Bell};
    case Music::Room:
      return {84, {72, 74, 76, 0, 79, 0, 76, 0, 77, 76, 74, 0, 72, 0, 0, 0, 69, 71, 72, 0, 76, 0, 74, 0, 72, 71, 69, 0, 67, 0, 0, 0},
              {60, 65, 57, 55}, Wave::Triangle};
    case Music::Play:
      return {120, {79, 79, 76, 0, 79, 81, 79, 76, 74, 74, 72, 0, 74, 76, 74, 0, 79, 79, 76, 0, 84, 83, 81, 79, 77, 76, 74, 76, 72, 0, 0, 0},
              {60, 55, 57, 53}, Wave::Square};
  }
  return {};
}

}  // namespace

std::shared_ptr<qv::AudioClip> music(Music which) {
  Tune t = tune(which);
  // At 120 bpm a half beat is 0.25 s, so 32 entries make a loop of 8 s.
  double half = 30.0 / t.bpm;  // seconds per half beat
  double length = half * static_cast<double>(t.melody.size());
  Synth s(length);
  for (size_t i = 0; i < t.melody.size(); ++i)
    if (t.melody[i] > 0)
      s.add(Note{t.lead, Synth::noteFrequency(t.melody[i]), 0, half * i, half * 0.9, 0.22f, {0.01, 0.2, 0.4f, 0.25}});
  double bar = half * 8.0;
  for (size_t b = 0; b < t.chords.size(); ++b) {
    int root = t.chords[b];
    for (int k = 0; k < 4; ++k) {  // a soft broken chord under the tune, and the root in the bass
      // Root, major third, fifth and octave, one per beat. Outside the title tune they sit an
      // octave lower: root 60 gives 48, 52, 55, 60.
      int note = root + (k == 1 ? 4 : k == 2 ? 7 : k == 3 ? 12 : 0) - (which == Music::Title ? 0 : 12);
      s.add(Note{Wave::Sine, Synth::noteFrequency(note), 0, bar * b + half * 2.0 * k, half * 1.8, 0.1f, {0.02, 0.3, 0.5f, 0.3}});
    }
    s.add(Note{Wave::Triangle, Synth::noteFrequency(root - 24), 0, bar * b, bar * 0.95, 0.16f, {0.02, 0.5, 0.6f, 0.3}});
  }
  // The last notes ring past the end and are folded onto the start. This comes before finish()
  // because the sum can be louder, and the edges are not faded, as that would leave a dip at each
  // repeat.
  s.wrapTail(1.0);
  s.finish(0.7f, false);
  static const char* names[] = {"music-title", "music-room", "music-play"};
  return s.clip(names[static_cast<int>(which)]);
}

std::shared_ptr<qv::AudioClip> chirps(std::string name, int syllables, uint32_t seed) {
  syllables = std::clamp(syllables, 1, 24);
  double step = 0.13;
  Synth s(step * syllables + 0.25, Synth::kSampleRate, seed);
  // Scrambles the seed so that neighbouring seeds do not begin with neighbouring values.
  uint32_t r = seed * 747796405u + 2891336453u;
  auto next = [&r] {
    r = r * 1664525u + 1013904223u;
    // The top 24 bits, scaled to 0 up to but not including 1.
    return static_cast<double>(r >> 8) / 16777216.0;
  };
  for (int i = 0; i < syllables; ++i) {
    double f = 420.0 + 180.0 * next();
    // The last syllable always falls, to 0.8 of its pitch, like the end of a sentence. The others
    // end between 0.9 and 1.15 of theirs.
    double glide = f * (i + 1 == syllables ? 0.8 : 0.9 + 0.25 * next());
    Envelope env{0.015, 0.05, 0.6f, 0.05};
    s.add(Note{Wave::Triangle, f, glide, step * i, step * 0.7, 0.45f, env, 7.0, 0.02});
    s.add(Note{Wave::Sine, f * 2.0, glide * 2.0, step * i, step * 0.7, 0.12f, env});
  }
  s.finish(0.8f);
  return s.clip(std::move(name));
}

}  // namespace recipes

}  // namespace game
