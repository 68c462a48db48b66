// The installation's device identifier: random, kept in the data folder.
#include "engine/platform/device_id.h"

#include <fstream>
#include <random>
#include <system_error>

namespace qv {

namespace {

// Eight draws give four digits each, taken from the low 16 bits with the lowest digit first:
// 0x1a2b becomes b2a1.
std::string randomHex32() {
  std::random_device rd;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 8; ++i) {
    uint32_t v = rd();
    for (int n = 0; n < 4; ++n) out += kHex[(v >> (n * 4)) & 0xF];
  }
  return out;
}

bool looksValid(const std::string& id) {
  if (id.size() < 8 || id.size() > 128) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

}  // namespace

// Returns the stored id if it is usable, otherwise creates one. An id comes back even when it
// cannot be saved, and the next call then makes a different one.
std::string installationDeviceId(const std::filesystem::path& dataDir,
                                 const std::function<void(std::string_view)>& log) {
  std::filesystem::path file = dataDir / "device-id";
  {
    std::ifstream in(file);
    std::string id;
    // A missing, empty or malformed file falls through and is replaced.
    if (in && std::getline(in, id) && looksValid(id)) return id;
  }
  std::string id = randomHex32();
  std::error_code ec;
  // The error is not checked here, since opening the temporary file then fails and is logged.
  std::filesystem::create_directories(dataDir, ec);
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << id << '\n';
    if (!out) {
      if (log) log("device id: cannot write " + file.string() + "; using a new id for this run");
      return id;
    }
  }
  // Writing under a temporary name first keeps an interrupted write from leaving a partial id
  // under the real one.
  std::filesystem::rename(tmp, file, ec);
  if (ec && log) log("device id: cannot write " + file.string() + ": " + ec.message());
  return id;
}

}  // namespace qv
