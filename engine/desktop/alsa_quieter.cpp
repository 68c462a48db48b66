// A no-op ALSA error handler installed through dlopen.
#include "engine/desktop/alsa_quieter.h"

#include <dlfcn.h>

extern "C" {
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler);
// Loads ALSA at run time and replaces its error printing with an empty function while an
// AlsaQuieter lives.
static void qvAlsaSilence(const char*, int, const char*, int, const char*, ...) {}
}

namespace qv {

AlsaQuieter::AlsaQuieter() {
  handle_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!handle_) return;
  auto set = reinterpret_cast<AlsaSetHandler>(dlsym(handle_, "snd_lib_error_set_handler"));
  if (set) {
    set(&qvAlsaSilence);
  } else {
    // Dropping the handle makes active() false and the destructor do nothing.
    dlclose(handle_);
    handle_ = nullptr;
  }
}

AlsaQuieter::~AlsaQuieter() {
  if (!handle_) return;
  // Null restores ALSA's default handler, before the library reference is released.
  if (auto set = reinterpret_cast<AlsaSetHandler>(dlsym(handle_, "snd_lib_error_set_handler"))) set(nullptr);
  dlclose(handle_);
}

}  // namespace qv
