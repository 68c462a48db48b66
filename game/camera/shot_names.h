// The file names of the game's pictures: the screenshot button's "screen_yyyyMMdd_HHmmss.png" in the data folder,
// the share button's "quorvainyyyy-MM-dd-HHmmss.png" in the cache folder, and a free name beside them when two
// pictures are taken in the same second.
#pragma once
#include <filesystem>
#include <string>

namespace qv {
class Engine;
}

namespace game {

// A local date and time of day.
struct ShotTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// The local time now, as the player's clock shows it.
ShotTime shotTimeNow(qv::Engine& engine);

std::string screenShotName(const ShotTime& t);  // "screen_20261225_093005.png"
std::string shareShotName(const ShotTime& t);   // "quorvain2026-12-25-093005.png"

// `folder / name`, or when that file exists already (a picture taken earlier in the same second) the first free
// "<stem>_2<ext>", "<stem>_3<ext>"... beside it, so no picture overwrites another. `taken` is a name already
// promised to a picture not written yet, treated as taken too.
std::filesystem::path freePath(const std::filesystem::path& folder, const std::string& name,
                               const std::filesystem::path& taken = {});

}  // namespace game
