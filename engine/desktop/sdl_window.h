// The game's window and its OpenGL 3.3 core context: resizable, windowed or fullscreen, with vsync.
#pragma once
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

namespace qv {

struct WindowConfig {
  std::string title = "Quorvain";
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  // The smallest window the player can drag it to: every scene's layout is made to hold from here up.
  int minWidth = 640, minHeight = 400;
};

// SDL's stand-in drivers draw nowhere: a window on one is no window at all, unless SDL_VIDEODRIVER asked for it.
bool invisibleVideoDriver(const char* driver, const char* requested);
// The frame cap when none is asked for: the display's refresh rate, or 60 when it reports none (or nonsense).
double defaultFrameCap(int refreshHz);

class SdlWindow {
 public:
  // Initialises SDL's video, opens the window and makes its GL context current.
  // Null with the reason in `error` when there is no display or no OpenGL 3.3 core.
  static std::unique_ptr<SdlWindow> open(const WindowConfig& config, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  SDL_GLContext glContext() const { return context_; }
  glm::ivec2 drawableSize() const;   // pixels
  glm::ivec2 windowSize() const;     // SDL's coordinates (points on high-dpi screens)
  bool fullscreen() const { return fullscreen_; }
  // Borderless fullscreen on the window's display, or back to the window as it was.
  void setFullscreen(bool on);
  // 1 waits for the display's refresh; 0 does not. False when the driver refused.
  bool setVsync(bool on);
  bool vsync() const { return vsync_; }
  void swap();
  // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe": what the driver says it is.
  std::string glDescription() const { return glDescription_; }
  // The driver draws on the CPU (llvmpipe, softpipe): costly effects are better left out.
  bool softwareRenderer() const;
  std::string videoDriver() const;
  // The picture a desktop shows for the window (its title bar, the task switcher). Stored bottom row first.
  void setIcon(const class Image& icon);
  // The refresh rate of the display the window is on, in hertz; 0 when the driver does not say.
  int refreshRate() const;

 private:
  SdlWindow() = default;

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool videoInitialised_ = false;
  std::string glDescription_;
};

}  // namespace qv
