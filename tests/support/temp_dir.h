// The tests' one temporary folder: a fresh, uniquely named folder under the system's temp folder, removed with
// everything in it when the object goes.
#pragma once

#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qv::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
  }
  // remove_all gives up at its first error and a failed multi-process run once left a folder behind, so it
  // gets a second pass.
  ~TempDir() {
    std::error_code ec;
    for (int pass = 0; pass < 2 && std::filesystem::exists(path_, ec); ++pass) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace qv::test
