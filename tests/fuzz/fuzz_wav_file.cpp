// libFuzzer target: any bytes as a WAV file (from disk or the fake microphone's feed).
// A refusal must say why; a clip that is read must be sane and come back the same after a save and a read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/audio/wav_file.h"
#include "tests/fuzz/fuzz_check.h"

using qv::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv::WavFile::Loaded loaded = qv::WavFile::decode(std::span<const uint8_t>(data, size), "fuzz");
  if (!loaded) {
    check(!loaded.error.empty());
    return 0;
  }
  const qv::AudioClip& clip = *loaded.clip;
  check(clip.channels() >= 1 && clip.channels() <= 8);
  check(clip.sampleRate() >= 1);
  std::vector<float> samples = clip.copySamples();
  check(samples.size() == static_cast<size_t>(clip.samples()) * static_cast<size_t>(clip.channels()));
  for (float s : samples) check(s >= -1.0f && s < 1.0f);

  // 16-bit samples divided by 32768 survive the writer's multiply exactly.
  std::vector<uint8_t> again = qv::WavFile::encode(clip);
  qv::WavFile::Loaded reread = qv::WavFile::decode(again, "again");
  check(static_cast<bool>(reread));
  check(reread.clip->channels() == clip.channels() && reread.clip->sampleRate() == clip.sampleRate());
  check(reread.clip->copySamples() == samples);
  return 0;
}
