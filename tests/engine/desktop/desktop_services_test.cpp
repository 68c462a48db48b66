// Opening URLs and sharing files through stand-in xdg-open and xdg-email scripts that record their arguments.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include "engine/desktop/desktop_services.h"
#include "engine/desktop/process_launcher.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A script that writes each argument on its own line into `record`.
fs::path recorder(const fs::path& dir, const std::string& name, const fs::path& record) {
  fs::path script = dir / name;
  // The output is written under a .tmp name and then renamed, so once the record exists it is
  // complete and awaitLines can't read half of it. The stream is a temporary that closes at the
  // end of this statement, before the script is run. The record's path is put in single quotes, so
  // it must not contain one itself.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string()
                        << ".tmp'\nmv '" << record.string() << ".tmp' '" << record.string() << "'\n";
  chmod(script.c_str(), 0755);
  return script;
}

std::vector<std::string> awaitLines(const fs::path& file) {
  // The program runs in another process, so its record is polled for up to 500 x 10 ms, about 5 s.
  // If it doesn't appear, the stream fails to open and the empty result makes the caller's
  // comparison fail instead of the test hanging.
  for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

struct Services {
  test::TempDir dir;
  // Both paths are built from dir, so dir has to stay declared above them.
  fs::path opened = dir.path() / "opened.txt", mailed = dir.path() / "mailed.txt";
  std::vector<std::string> log;
  std::unique_ptr<DesktopServices> make(bool withMailer) {
    DesktopServicesConfig c;
    c.picturesDir = dir.path() / "Pictures";
    c.opener = recorder(dir.path(), "fake-open", opened).string();
    c.mailer = withMailer ? recorder(dir.path(), "fake-email", mailed).string() : (dir.path() / "absent").string();
    auto s = std::make_unique<DesktopServices>(c);
    // The callback holds this, so the Services object must stay in place and outlive what make
    // returns; the tests declare it first for that.
    s->setLog([this](std::string_view l) { log.emplace_back(l); });
    return s;
  }
};

TEST(DesktopServices, OpensAUrlWithItsTextPassedAsOneArgumentNeverThroughAShell) {
  Services t;
  auto s = t.make(false);
  // A shell would split this text at the space and run the touch inside $( ), leaving a file
  // called pwned; one recorded line equal to the URL shows that it arrived whole.
  const std::string url = "https://example.org/a b?q='x';$(touch pwned)&y=`id`";
  ASSERT_TRUE(s->openUrl(url));
  EXPECT_EQ(awaitLines(t.opened), std::vector<std::string>{url});
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  EXPECT_FALSE(fs::exists(t.dir.path() / "pwned"));
  s->poll();
}

TEST(DesktopServices, RefusesWhatWouldBeReadAsAnOptionOrNothing) {
  Services t;
  auto s = t.make(false);
  EXPECT_FALSE(s->openUrl("--help"));
  EXPECT_FALSE(s->openUrl(""));
  ASSERT_EQ(t.log.size(), 2u);
  EXPECT_NE(t.log[0].find("refused"), std::string::npos);
}

TEST(DesktopServices, AMissingProgramIsOneLogLine) {
  test::TempDir dir;
  DesktopServicesConfig c;
  c.picturesDir = dir.path();
  c.opener = (dir.path() / "no-such-opener").string();
  DesktopServices s(c);
  std::vector<std::string> log;
  s.setLog([&log](std::string_view l) { log.emplace_back(l); });
  EXPECT_FALSE(s.openUrl("https://example.org"));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].find("cannot start"), std::string::npos);
}

TEST(DesktopServices, ShareKeepsACopyInPicturesAndHandsItToTheMailClient) {
  Services t;
  auto s = t.make(true);
  fs::path shot = t.dir.path() / "quorvain2026-01-02-030405.png";
  std::ofstream(shot) << "png";
  ASSERT_TRUE(s->share(shot, "Check this!", "My virtual manga girl, download "));
  fs::path copy = t.dir.path() / "Pictures" / "Quorvain" / shot.filename();
  // The copy exists by the time share returns and can be checked at once, while the mail client's
  // arguments come from another process and have to be awaited.
  EXPECT_TRUE(fs::exists(copy));
  std::vector<std::string> args = awaitLines(t.mailed);
  // The order of the arguments counts, the attachment is the copy and not the original, and the
  // trailing space of the body must survive.
  const std::vector<std::string> expected{"--utf8",  "--subject", "Check this!", "--body",
                                          "My virtual manga girl, download ", "--attach", copy.string()};
  EXPECT_EQ(args, expected);
}

TEST(DesktopServices, ShareWithoutAMailClientShowsTheCopy) {
  Services t;
  auto s = t.make(false);
  fs::path shot = t.dir.path() / "shot.png";
  std::ofstream(shot) << "png";
  ASSERT_TRUE(s->share(shot, "s", "t"));
  EXPECT_EQ(awaitLines(t.opened), std::vector<std::string>{(t.dir.path() / "Pictures" / "Quorvain" / "shot.png").string()});
}

TEST(DesktopServices, ShareOfAMissingFileFailsWithALogLine) {
  Services t;
  auto s = t.make(true);
  EXPECT_FALSE(s->share(t.dir.path() / "nothing.png", "s", "t"));
  ASSERT_FALSE(t.log.empty());
  EXPECT_NE(t.log.back().find("no file"), std::string::npos);
  EXPECT_FALSE(fs::exists(t.mailed));
}

TEST(ProcessLauncher, FindsProgramsOnThePath) {
  EXPECT_TRUE(ProcessLauncher::onPath("sh"));
  EXPECT_FALSE(ProcessLauncher::onPath("surely-no-such-program-here"));
}

}  // namespace
}  // namespace qv
