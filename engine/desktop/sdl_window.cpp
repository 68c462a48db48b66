// SDL window and GL context set-up.
#include "engine/desktop/sdl_window.h"

#include <epoxy/gl.h>

#include "engine/render/image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qv {

namespace {

std::string sdlError(const std::string& what) {
  const char* e = SDL_GetError();
  return what + ((e && *e) ? std::string(": ") + e : std::string());
}

void askForCoreProfile() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);  // an opaque window: screenshots read what the player sees
}

const char* glString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

}  // namespace

bool invisibleVideoDriver(const char* driver, const char* requested) {
  if (!driver) return true;
  bool standIn = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  return standIn && !(requested && std::strcmp(requested, driver) == 0);
}

double defaultFrameCap(int refreshHz) { return refreshHz >= 24 && refreshHz <= 500 ? refreshHz : 60.0; }

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowConfig& config, std::string& error) {
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // Touches come in as fingers, and the mouse should not pretend to be a finger either.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Nothing to try without a display named (unless SDL_VIDEODRIVER picks a driver): SDL would only print the
  // Wayland client's complaints and settle on drawing off screen.
  auto named = [](const char* v) { return v && *v; };
  if (!named(std::getenv("DISPLAY")) && !named(std::getenv("WAYLAND_DISPLAY")) && !named(std::getenv("SDL_VIDEODRIVER"))) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  // A display that is named but does not answer yet (an X server still starting, one busy with clients) gets
  // a few more tries before it counts as none.
  for (int attempt = 0;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = sdlError("no display");
      return nullptr;
    }
    if (!invisibleVideoDriver(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) break;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (attempt == 3) {
      // With no X or Wayland display SDL falls back to drawing off screen: nobody would see the game.
      error = "no display (DISPLAY and WAYLAND_DISPLAY name none that answers)";
      return nullptr;
    }
    SDL_Delay(150);
  }
  w->videoInitialised_ = true;
  askForCoreProfile();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, flags);
  if (!w->window_) {
    error = sdlError("cannot open a " + std::to_string(config.width) + "x" + std::to_string(config.height) + " window");
    return nullptr;
  }
  // A window asked for smaller than the minimum (a test's, a benchmark's) keeps its size.
  SDL_SetWindowMinimumSize(w->window_, std::min(config.width, config.minWidth), std::min(config.height, config.minHeight));
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = sdlError("OpenGL 3.3 core is not available");
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 core is not available (the driver offers " + std::string(glString(GL_VERSION)) + ")";
    return nullptr;
  }
  w->glDescription_ = std::string("OpenGL ") + glString(GL_VERSION) + " on " + glString(GL_RENDERER);
  w->setVsync(config.vsync);
  if (config.fullscreen) w->setFullscreen(true);
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The window goes last (the engine's audio devices have closed by then): SDL's own helpers go with it.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

glm::ivec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void SdlWindow::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

bool SdlWindow::setVsync(bool on) {
  // Adaptive vsync first (a late frame tears rather than waiting a whole refresh), then plain.
  bool ok = on ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0) : SDL_GL_SetSwapInterval(0) == 0;
  vsync_ = on && ok;
  return ok;
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

bool SdlWindow::softwareRenderer() const {
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
    if (glDescription_.find(name) != std::string::npos) return true;
  return false;
}

void SdlWindow::setIcon(const Image& icon) {
  if (icon.width() <= 0 || icon.height() <= 0) return;
  // SDL wants rows from the top; the image keeps them from the bottom.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.width(), icon.height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  for (int y = 0; y < icon.height(); ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                &icon.pixels()[static_cast<size_t>(icon.height() - 1 - y) * icon.width()], static_cast<size_t>(icon.width()) * 4);
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

std::string SdlWindow::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "?";
}

}  // namespace qv
