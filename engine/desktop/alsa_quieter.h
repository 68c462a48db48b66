// ALSA prints its configuration errors straight to stderr when the machine has no sound card. SDL loads
// libasound itself; loading the same library first and giving it a silent error handler keeps the console
// clean. No link-time dependency: the library is looked up at run time and may be absent.
#pragma once

namespace qv {

class AlsaQuieter {
 public:
  AlsaQuieter();
  ~AlsaQuieter();
  AlsaQuieter(const AlsaQuieter&) = delete;
  AlsaQuieter& operator=(const AlsaQuieter&) = delete;
  bool active() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

}  // namespace qv
