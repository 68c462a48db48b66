// Whether anything accepts a TCP connection on this machine's loopback address at a port: how the game tells
// that a local server is up before it stands in for one.
#pragma once

namespace qv {

// True when a connection to 127.0.0.1:`port` is accepted within `timeoutMs` milliseconds.
bool loopbackAnswers(int port, int timeoutMs);

}  // namespace qv
