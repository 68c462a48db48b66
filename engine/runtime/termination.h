// Termination signals (SIGTERM, SIGINT, SIGHUP) end a run cleanly: frames stop, a running script stops at the
// line it is on, the store saves, and the process exits with 128 + the signal's number. A second signal of
// the same kind kills at once, as it would without us.
#pragma once
#include <string>

namespace qv {

// Installs the handlers. Call before SDL starts, so that it leaves them in place.
void installTerminationHandlers();
// The signal that asked the run to end, or 0.
int terminationSignal();
// "SIGTERM" and the like; empty when no signal came.
std::string terminationSignalName();

}  // namespace qv
