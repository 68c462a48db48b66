// The layers, read from every include: engine/ reaches none of game/, kits/ or server/; game/ never reaches the
// desktop backend (only the engine's interfaces); kits/ never reach game/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

struct Rule {
  std::string folder;                  // the files under it...
  std::vector<std::string> forbidden;  // ...include nothing that starts with one of these
};

const std::vector<Rule> kRules = {
    {"engine", {"game/", "kits/", "server/"}},
    {"game", {"engine/desktop/"}},
    {"kits", {"game/"}},
};

// Every include under `root` that breaks a rule, as "file:line: includes what".
std::vector<std::string> violations(const fs::path& root, const std::vector<Rule>& rules) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
  std::vector<std::string> out;
  for (const Rule& rule : rules) {
    fs::path dir = root / rule.folder;
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".in" && ext != ".inl")) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        for (const std::string& bad : rule.forbidden)
          if (m[1].str().starts_with(bad))
            out.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(n) + ": includes " +
                          m[1].str());
      }
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(Layers, NoFolderIncludesWhatItsLayerMayNotReach) {
  std::vector<std::string> found = violations(QV_SOURCE_DIR, kRules);
  EXPECT_TRUE(found.empty()) << joined(found);
}

// The checker on a small tree of its own: each wrong include is named, allowed ones and look-alikes are not.
TEST(Layers, TheCheckFindsEachWrongIncludeInASmallTree) {
  TempDir dir;
  auto write = [&dir](const std::string& file, const std::string& text) {
    fs::create_directories((dir.path() / file).parent_path());
    std::ofstream(dir.path() / file) << text;
  };
  write("engine/core/a.cpp", "#include \"engine/core/b.h\"\n  #  include \"game/room/interface.h\"\n");
  write("engine/ui/c.h", "#include <server/chat_server.h>\n// #include \"kits/x.h\" is a comment\n");
  write("game/room/d.cpp", "#include \"engine/desktop/sdl_platform.h\"\n#include \"engine/core/engine.h\"\n");
  write("kits/m3/e.cpp", "#include \"game/ui/theme.h\"\n#include \"kits/m3/board.h\"\n");
  write("game/room/notes.txt", "#include \"engine/desktop/x.h\"\n");
  std::vector<std::string> found = violations(dir.path(), kRules);
  EXPECT_EQ(found, (std::vector<std::string>{
                       "engine/core/a.cpp:2: includes game/room/interface.h",
                       "engine/ui/c.h:1: includes server/chat_server.h",
                       "game/room/d.cpp:1: includes engine/desktop/sdl_platform.h",
                       "kits/m3/e.cpp:1: includes game/ui/theme.h",
                   }))
      << joined(found);
}

}  // namespace
}  // namespace qv::test
