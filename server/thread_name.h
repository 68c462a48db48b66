// Names the calling thread for profilers, top -H and debuggers (at most 15 characters show).
#pragma once

#include <pthread.h>

namespace qv {

inline void name_this_thread(const char* name) { pthread_setname_np(pthread_self(), name); }

}  // namespace qv
