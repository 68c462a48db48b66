// Fake microphones for the headless platform, each fed by a generated tone or a looped recording.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/microphone_backend.h"

namespace qv {

// What a fake device "hears".
struct MicFeed {
  double frequency = 440.0;  // a sine tone, when `recording` is empty
  float amplitude = 0.5f;
  std::vector<float> recording;  // mono samples, looped
  int recordingRate = 44100;

  static MicFeed tone(double frequency, float amplitude) { return {frequency, amplitude, {}, 44100}; }
  static MicFeed looped(std::vector<float> mono, int rate) { return {0.0, 0.0f, std::move(mono), rate}; }
};

struct FakeMicrophone {
  std::string name;
  MicFeed feed;
};

class HeadlessMicrophoneBackend : public MicrophoneBackend {
 public:
  // "Built-in Microphone" (440 Hz at 0.5) and "Headset Microphone" (660 Hz at 0.25).
  static std::vector<FakeMicrophone> defaultDevices();

  explicit HeadlessMicrophoneBackend(std::vector<FakeMicrophone> devices = defaultDevices());

  std::string name() const override { return "headless"; }
  std::vector<std::string> devices() override;
  bool open(const std::string& device, int sampleRate) override;
  void close(const std::string& device) override;
  void capture(const std::string& device, double seconds, std::vector<float>& out) override;

  void addDevice(FakeMicrophone device);
  // A device that hears a WAV file (channels averaged, looped). Returns the file's error, empty on success.
  std::string addDeviceFromWav(std::string name, const std::filesystem::path& wav);
  // Changes what a device hears from its next capture on; false for an unknown device.
  bool setFeed(const std::string& device, MicFeed feed);

 private:
  struct Device {
    FakeMicrophone info;
    bool open = false;
    int rate = 44100;
    double owed = 0.0;             // fractional samples carried to the next frame
    int64_t produced = 0;          // samples made since open (the tone's clock)
    std::vector<float> resampled;  // the recording at the open rate
  };
  Device* find(const std::string& name);
  float next(Device& d);

  std::vector<Device> devices_;
};

}  // namespace qv
