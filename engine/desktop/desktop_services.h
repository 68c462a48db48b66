// The system services of the desktop: opening a URL or a file with the user's programs, and sharing a file
// (kept in the user's pictures folder under "Quorvain", then handed to the mail client or opened).
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/desktop/process_launcher.h"

namespace qv {

struct DesktopServicesConfig {
  std::filesystem::path picturesDir;      // shared pictures are copied to picturesDir / "Quorvain"
  std::string opener = "xdg-open";        // tests point these at stand-in scripts
  std::string mailer = "xdg-email";
};

class DesktopServices {
 public:
  using LogFn = std::function<void(std::string_view)>;
  explicit DesktopServices(DesktopServicesConfig config);

  void setLog(LogFn log) { log_ = std::move(log); }
  // Opens a web address or a file path with the system's handler. False (and one log line) when it cannot.
  bool openUrl(const std::string& url);
  // Copies the file to the pictures folder; opens the mail client with it attached where there is one,
  // otherwise shows the copy. False when the file cannot be copied or nothing can be started.
  bool share(const std::filesystem::path& file, const std::string& subject, const std::string& text);
  // Reaps finished helpers.
  void poll() { launcher_.reap(); }

  std::filesystem::path sharedFolder() const { return config_.picturesDir / "Quorvain"; }

 private:
  void say(const std::string& line) const;
  bool start(const std::vector<std::string>& argv);

  DesktopServicesConfig config_;
  ProcessLauncher launcher_;
  LogFn log_;
};

}  // namespace qv
