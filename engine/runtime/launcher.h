// Assembles an engine (platform, store, systems), then runs a script or the game loop. Shared by every executable.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

class Engine;
class Image;

struct LaunchOptions {
  bool headless = false;
  std::string dataDir;   // empty: the XDG data folder
  std::string script;    // empty: play; "-": standard input
  int width = 1280, height = 720;
  float dpi = 96.0f;
  bool fullscreen = false;
  std::string language;  // empty: the system's
  std::string deviceId;  // empty: the installation's
  std::string server = "http://127.0.0.1:8787/";
  uint32_t seed = 0;
  bool seeded = false;
  int frames = -1;       // headless play without a script: stop after this many frames (-1: until quit)
  std::vector<std::string> settings;  // "NAME=VALUE" pairs for the engine's settings (--set), applied last
  // Headless only: the wall clock at the start (seconds since 1970 UTC; unset: the machine's time), and how many
  // generated cameras the device has.
  std::optional<double> epoch;
  int cameras = 2;
  // Window settings, read when the desktop attaches.
  std::string vsync = "on";      // on | off
  double maxFps = -1;            // 0: no cap beyond vsync; below 0: the display's refresh (60 when unknown) when
                                 // playing, none for a script
  std::string msaa = "auto";     // auto | 0 | 2 | 4 | 8
  std::string outlines = "auto"; // auto | on | off
};

struct LaunchConfig {
  std::string appName = "quorvain";
  std::string description;
  std::string firstScene = "intro";
  // Adds the scenes of the scene list, in order.
  std::function<void(Engine&)> registerScenes;
  // Called once the engine and its systems exist, before the first scene loads (settings, kept services).
  std::function<void(Engine&, const LaunchOptions&)> prepare;
  // The window's icon, painted at the size asked for (none: the desktop's default).
  std::function<Image(int size)> icon;
};

// Parses the flags and runs. Returns the process exit status.
int launch(int argc, char** argv, const LaunchConfig& config);

}  // namespace qv
