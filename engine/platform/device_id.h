// A device identifier that is stable for one installation and says nothing about the machine.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace qv {

// Reads the identifier kept in `dataDir/device-id`, making a new random one (32 lower-case hex digits) on
// first use. If the folder cannot be written, a fresh identifier is returned for this run and logged.
std::string installationDeviceId(const std::filesystem::path& dataDir,
                                 const std::function<void(std::string_view)>& log = {});

}  // namespace qv
