// xdg-open and xdg-email, started with argument vectors.
#include "engine/desktop/desktop_services.h"

#include <system_error>

namespace qv {

DesktopServices::DesktopServices(DesktopServicesConfig config) : config_(std::move(config)) {}

// Without a log function the message is dropped.
void DesktopServices::say(const std::string& line) const {
  if (log_) log_(line);
}

bool DesktopServices::start(const std::vector<std::string>& argv) {
  std::string error;
  if (launcher_.spawn(argv, error)) return true;
  say(error);
  return false;
}

bool DesktopServices::openUrl(const std::string& url) {
  // A leading '-' would reach xdg-open as an option; it is no address anyway.
  if (url.empty() || url.front() == '-') {
    say("open URL: refused '" + url + "'");
    return false;
  }
  say("open URL: " + url);
  return start({config_.opener, url});
}

bool DesktopServices::share(const std::filesystem::path& file, const std::string& subject, const std::string& text) {
  std::error_code ec;
  // The error_code overloads report failure without throwing; a folder is refused just like a
  // missing file.
  if (!std::filesystem::is_regular_file(file, ec)) {
    say("share: no file " + file.string());
    return false;
  }
  std::filesystem::path folder = sharedFolder();
  std::filesystem::create_directories(folder, ec);
  // The copy keeps the file's name, so sharing another file of the same name replaces the earlier
  // copy.
  std::filesystem::path copy = folder / file.filename();
  // An existing folder is no error. If it could not be made, ec is already set and the copy is not
  // attempted.
  if (ec || !std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, ec)) {
    say("share: cannot copy " + file.string() + " to " + folder.string() + (ec ? ": " + ec.message() : ""));
    return false;
  }
  say("share: " + copy.string() + " subject=\"" + subject + "\"");
  // Without a mailer the copy is just opened, and text is not used.
  if (ProcessLauncher::onPath(config_.mailer))
    return start({config_.mailer, "--utf8", "--subject", subject, "--body", text, "--attach", copy.string()});
  return start({config_.opener, copy.string()});
}

}  // namespace qv
