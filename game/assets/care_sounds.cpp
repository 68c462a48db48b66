// Synthesised like the rest of the library: deterministic, short, mono.
#include "game/assets/care_sounds.h"

#include "game/assets/synth.h"

namespace game::care_sounds {
namespace {

// Mixes notes and noise bursts into seven short clips. Each public function gives Sounds::get a
// key and a lambda that captures nothing; the lambda fills a Synth, finishes it and takes the clip
// under the same name as the key. The one-shots end through done(), while the two loops call
// wrapTail() first and then finish() with false.
std::shared_ptr<qv::AudioClip> done(Synth& s, const char* name, float peak = 0.8f) {
  s.finish(peak);
  return s.clip(name);
}

Envelope pluck(double decay) { return {0.002, decay, 0.0f, 0.05}; }

}  // namespace

std::shared_ptr<qv::AudioClip> thump(Sounds& lib) {
  return lib.get("thump", [] {
    Synth s(0.25);
    s.add(Note{Wave::Sine, 140, 60, 0.0, 0.12, 0.9f, pluck(0.12)});
    s.add(NoiseBurst{0.0, 0.05, 0.3f, pluck(0.04), 900, 200});
    return done(s, "thump");
  });
}

std::shared_ptr<qv::AudioClip> buzz(Sounds& lib) {
  return lib.get("buzz", [] {
    Synth s(0.4);
    // The second buzz starts at 0.17 and the first lasts 0.12, which leaves a short gap that makes
    // it double.
    for (int i = 0; i < 2; ++i) s.add(Note{Wave::Square, 150, 0, 0.17 * i, 0.12, 0.25f, {0.005, 0.05, 0.7f, 0.03}});
    return done(s, "buzz", 0.6f);
  });
}

std::shared_ptr<qv::AudioClip> cash(Sounds& lib) {
  return lib.get("cash", [] {
    Synth s(0.6);
    s.add(Note{Wave::Bell, Synth::noteFrequency(88), 0, 0.0, 0.1, 0.3f, pluck(0.25)});
    s.add(Note{Wave::Bell, Synth::noteFrequency(95), 0, 0.08, 0.2, 0.3f, pluck(0.35)});
    return done(s, "cash", 0.7f);
  });
}

std::shared_ptr<qv::AudioClip> full(Sounds& lib) {
  return lib.get("full", [] {
    Synth s(1.0);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
      s.add(Note{Wave::Triangle, Synth::noteFrequency(notes[i]), 0, 0.09 * i, 0.4, 0.25f, {0.01, 0.3, 0.3f, 0.2}});
    return done(s, "full", 0.7f);
  });
}

std::shared_ptr<qv::AudioClip> nope(Sounds& lib) {
  return lib.get("nope", [] {
    Synth s(0.6);
    s.add(Note{Wave::Triangle, 520, 470, 0.0, 0.16, 0.35f, {0.01, 0.05, 0.8f, 0.04}});
    // Starts at 470, where the first note's slide ended, after a pause from 0.16 to 0.24.
    s.add(Note{Wave::Triangle, 470, 330, 0.24, 0.22, 0.35f, {0.01, 0.05, 0.8f, 0.06}});
    return done(s, "nope", 0.7f);
  });
}

std::shared_ptr<qv::AudioClip> crunch(Sounds& lib) {
  return lib.get("crunch", [] {
    Synth s(0.8, Synth::kSampleRate, 7);
    // Bursts fall at 0, 0.2, 0.4 and 0.6 of a 0.8 clip, so the loop point keeps the same spacing.
    for (int i = 0; i < 4; ++i) s.add(NoiseBurst{0.2 * i, 0.06, 0.35f, pluck(0.05), 3000, 800});
    s.wrapTail(0.05);
    s.finish(0.6f, false);
    return s.clip("crunch");
  });
}

std::shared_ptr<qv::AudioClip> lullaby(Sounds& lib) {
  return lib.get("lullaby", [] {
    const int melody[] = {79, 76, 72, 76, 79, 81, 79, 76, 74, 77, 76, 72};
    Synth s(9.6);
    for (int i = 0; i < 12; ++i)
      s.add(Note{Wave::Bell, Synth::noteFrequency(melody[i]), 0, 0.8 * i, 0.5, 0.2f, pluck(0.9)});
    // Four bass notes 2.4 apart fill the same 9.6 as twelve melody notes 0.8 apart, so both parts
    // loop together, three melody notes to each bass note.
    for (int i = 0; i < 4; ++i)
      s.add(Note{Wave::Sine, Synth::noteFrequency(i % 2 ? 55 : 48), 0, 2.4 * i, 2.2, 0.12f, {0.3, 0.5, 0.6f, 0.6}});
    s.wrapTail(1.0);
    s.finish(0.5f, false);
    return s.clip("lullaby");
  });
}

}  // namespace game::care_sounds
