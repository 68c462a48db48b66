// A uniquely named folder under the system temp folder, removed with everything in it when the test ends.
#pragma once

#include <unistd.h>   // Required for: getpid() in the folder's name

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace qv::test {

class TempFolder {
 public:
  TempFolder() {
    std::random_device entropy;
    path_ = std::filesystem::temp_directory_path() /
            ("qv-store-" + std::to_string(::getpid()) + "-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::create_directories(path_);
  }
  // remove_all gives up at its first error and a failed multi-process run once left a folder behind, so it
  // gets a second pass.
  ~TempFolder() {
    std::error_code ec;
    for (int pass = 0; pass < 2 && std::filesystem::exists(path_, ec); ++pass) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace qv::test
