// The output format the mixer renders: frames per second and interleaved channels.
#pragma once

namespace qv {

struct AudioFormat {
  int sampleRate = 48000;
  int channels = 2;
};

}  // namespace qv
