// Fake microphones: samples made up at the rate a recording asked for, as fast as the virtual clock runs.
#include "engine/audio/headless_microphone_backend.h"

#include <cmath>
#include <numbers>

#include "engine/audio/wav_file.h"

namespace qv {

namespace {

// Linear interpolation from one rate to another; good enough for a test feed.
std::vector<float> resample(const std::vector<float>& in, int from, int to) {
  // An empty recording must stay empty, because next() takes an empty result as the sign to
  // generate the tone.
  if (in.empty() || from == to) return in;
  auto n = static_cast<size_t>(static_cast<double>(in.size()) * to / from);
  // A very short recording can scale down to no samples; keeping one stops it from turning into
  // the tone.
  std::vector<float> out(std::max<size_t>(n, 1));
  for (size_t i = 0; i < out.size(); ++i) {
    // Maps an output index back to a source position: from 22050 to 44100 Hz, output 3 reads
    // position 1.5, halfway between samples 1 and 2.
    double src = static_cast<double>(i) * from / to;
    auto i0 = std::min(static_cast<size_t>(src), in.size() - 1);
    // At the end there is no next sample, so the last one is held instead of blending into the
    // start of the loop.
    size_t i1 = std::min(i0 + 1, in.size() - 1);
    auto frac = static_cast<float>(src - static_cast<double>(i0));
    out[i] = in[i0] + (in[i1] - in[i0]) * frac;
  }
  return out;
}

}  // namespace

std::vector<FakeMicrophone> HeadlessMicrophoneBackend::defaultDevices() {
  return {{"Built-in Microphone", MicFeed::tone(440.0, 0.5f)}, {"Headset Microphone", MicFeed::tone(660.0, 0.25f)}};
}

HeadlessMicrophoneBackend::HeadlessMicrophoneBackend(std::vector<FakeMicrophone> devices) {
  for (auto& d : devices) addDevice(std::move(d));
}

std::vector<std::string> HeadlessMicrophoneBackend::devices() {
  std::vector<std::string> out;
  for (const Device& d : devices_) out.push_back(d.info.name);
  return out;
}

void HeadlessMicrophoneBackend::addDevice(FakeMicrophone device) {
  if (Device* d = find(device.name)) {
    // Only the name and feed are replaced; the open state, rate and counters of the device stay as
    // they were.
    d->info = std::move(device);
    return;
  }
  Device d;
  d.info = std::move(device);
  devices_.push_back(std::move(d));
}

std::string HeadlessMicrophoneBackend::addDeviceFromWav(std::string name, const std::filesystem::path& wav) {
  WavFile::Loaded loaded = WavFile::load(wav);
  if (!loaded) return loaded.error;
  const AudioClip& clip = *loaded.clip;
  std::vector<float> all = clip.copySamples();
  std::vector<float> mono(static_cast<size_t>(clip.samples()));
  const auto channels = static_cast<size_t>(clip.channels());
  for (size_t i = 0; i < mono.size(); ++i) {
    float sum = 0;
    for (size_t c = 0; c < channels; ++c) sum += all[i * channels + c];
    // Averaging keeps the mono signal in the range of its channels: 0.2 and 0.6 give 0.4.
    mono[i] = sum / static_cast<float>(channels);
  }
  addDevice({std::move(name), MicFeed::looped(std::move(mono), clip.sampleRate())});
  return {};
}

bool HeadlessMicrophoneBackend::setFeed(const std::string& device, MicFeed feed) {
  Device* d = find(device);
  if (!d) return false;
  d->info.feed = std::move(feed);
  // An open device plays from its resampled copy, so that has to be rebuilt at the open rate; a
  // closed one gets its copy in open(). The sample count runs on, so the new feed does not start
  // from its beginning.
  if (d->open) d->resampled = resample(d->info.feed.recording, d->info.feed.recordingRate, d->rate);
  return true;
}

// The pointer leads into devices_ and holds only until addDevice() appends another device.
HeadlessMicrophoneBackend::Device* HeadlessMicrophoneBackend::find(const std::string& name) {
  for (Device& d : devices_)
    if (d.info.name == name) return &d;
  return nullptr;
}

bool HeadlessMicrophoneBackend::open(const std::string& device, int sampleRate) {
  Device* d = find(device);
  if (!d || sampleRate <= 0) return false;
  d->open = true;
  d->rate = sampleRate;
  // Resetting both counters makes each opening hear the feed from its first sample.
  d->owed = 0.0;
  d->produced = 0;
  d->resampled = resample(d->info.feed.recording, d->info.feed.recordingRate, sampleRate);
  return true;
}

void HeadlessMicrophoneBackend::close(const std::string& device) {
  if (Device* d = find(device)) {
    d->open = false;
    d->resampled.clear();
  }
}

float HeadlessMicrophoneBackend::next(Device& d) {
  int64_t n = d.produced++;
  // The modulo loops the recording: sample 250 of a 100-sample recording reads index 50.
  if (!d.resampled.empty()) return d.resampled[static_cast<size_t>(n) % d.resampled.size()];
  // Computed from the sample count, not accumulated, so that the phase never drifts.
  double t = static_cast<double>(n) / d.rate;
  return d.info.feed.amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * d.info.feed.frequency * t));
}

void HeadlessMicrophoneBackend::capture(const std::string& device, double seconds, std::vector<float>& out) {
  Device* d = find(device);
  // The negated test also turns away a NaN duration, which would otherwise spoil owed for good.
  if (!d || !d->open || !(seconds > 0)) return;
  // Whole samples go out now and the rest waits, so short frames add up to the right rate: 12.5
  // owed gives 12 samples and leaves 0.5.
  d->owed += seconds * d->rate;
  auto count = static_cast<int64_t>(d->owed);
  d->owed -= static_cast<double>(count);
  out.reserve(out.size() + static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) out.push_back(next(*d));
}

}  // namespace qv
