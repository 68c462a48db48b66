// Termination signals. The one flag below is process-wide because a signal is: a handler may only set a
// sig_atomic_t, which the frame loop and the script runner read between frames.
#include "engine/runtime/termination.h"

#include <csignal>
#include <cstring>

namespace qv {

namespace {

volatile std::sig_atomic_t g_signal = 0;

void onSignal(int sig) { g_signal = sig; }

}  // namespace

void installTerminationHandlers() {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep the rest of the program unaware; the default comes back for a second signal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(sig, &action, nullptr);
  }
}

int terminationSignal() { return g_signal; }

std::string terminationSignalName() {
  switch (g_signal) {
    case 0: return {};
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(static_cast<int>(g_signal));
  }
}

}  // namespace qv
