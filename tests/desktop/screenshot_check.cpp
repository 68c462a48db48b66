// Checks screenshots of the windowed smoke test: each PNG must show a picture (not blank, not one colour)
// and pass the pixel probes the desktop wrote next to it (a UI element drawn where its rectangle says).
//
//   quorvain-screenshot-check SHOT.png...      prints one line per problem; exit status 1 if there is any
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/desktop/screen_probes.h"
#include "engine/render/image.h"

namespace {

// The share of pixels that differ from the most common colour.
double variety(const qv::Image& img) {
  std::map<uint32_t, size_t> counts;
  size_t best = 0;
  for (qv::Rgba8 p : img.pixels()) {
    uint32_t key = (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b;
    best = std::max(best, ++counts[key]);
  }
  return 1.0 - static_cast<double>(best) / static_cast<double>(img.pixels().size());
}

int checkOne(const std::filesystem::path& png) {
  qv::Image shot;
  std::string error;
  if (!shot.loadPng(png, &error)) {
    std::printf("%s: cannot read: %s\n", png.c_str(), error.c_str());
    return 1;
  }
  int problems = 0;
  double v = variety(shot);
  if (shot.uniform() || v < 0.002) {
    std::printf("%s: blank (%.2f%% of the pixels differ from the background)\n", png.c_str(), v * 100);
    ++problems;
  }
  std::filesystem::path probesFile = png;
  probesFile += ".probes";
  std::vector<qv::ScreenProbe> probes;
  if (!qv::ScreenProbes::read(probesFile, probes, &error)) {
    std::printf("%s: %s\n", png.c_str(), error.c_str());
    return problems + 1;
  }
  for (const std::string& f : qv::ScreenProbes::check(shot, probes)) {
    std::printf("%s: %s\n", png.c_str(), f.c_str());
    ++problems;
  }
  std::printf("%s: %zu probes, %.1f%% varied pixels%s\n", png.c_str(), probes.size(), v * 100,
              problems ? "" : ", fine");
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quorvain-screenshot-check SHOT.png...\n");
    return 2;
  }
  int problems = 0;
  for (int i = 1; i < argc; ++i) problems += checkOne(argv[i]);
  return problems ? 1 : 0;
}
