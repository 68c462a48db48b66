// The developer debug panel: Dear ImGui widgets over the running game, in the window only. F1 opens and closes
// it (a script can press it too: `key f1`); it is closed at start, and its ImGui context is only made the first
// time it opens. Headless runs never have one.
//
// It shows the scene and the frames per second; the clocks, with a time-scale slider; the objects' tree with
// each object's activity and local position (both editable); the store's keys, each value editable in place;
// and the last log lines. The desktop session adds the frame profiler's section (frame_profiler_section.h);
// other tools add their own the same way:
//
//   if (auto* panel = engine.system<qv::DebugPanel>())
//     panel->addSection("Frame times", [&profiler] { profiler.drawImGui(); }, true);  // plain ImGui:: calls
//
// While the panel is open, the mouse over it and the keys typed into it do not reach the game.
#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/core/system.h"

struct ImGuiContext;

namespace qv {

class Engine;
class GameObject;
class Scene;
class SdlPlatform;

class DebugPanel : public System {
 public:
  DebugPanel(Engine& engine, SdlPlatform& platform);
  ~DebugPanel() override;
  DebugPanel(const DebugPanel&) = delete;
  DebugPanel& operator=(const DebugPanel&) = delete;

  // A section of another tool: drawn under its title, after the panel's own, in the order added. `draw`
  // runs inside the panel's window with its ImGui context current, while its header is open (at first when
  // `openAtFirst`).
  void addSection(std::string title, std::function<void()> draw, bool openAtFirst = false);

  bool hasSection(std::string_view title) const;
  bool isOpen() const { return open_; }
  void setOpen(bool open);
  bool created() const { return context_ != nullptr; }
  // Frames per second over about the last second of real time.
  double framesPerSecond() const;

  // F1 (the window's or a script's) toggles the panel; frame times are counted.
  void beginFrame() override;
  // Builds and draws the panel over the finished frame (the GL backend's top layer).
  void draw(glm::ivec2 size);
  // An SDL event while the panel is open: ImGui's, and true when the game should not see it.
  bool takeEvent(const SDL_Event& e);

 private:
  struct Section {
    std::string title;
    std::function<void()> draw;
    bool openAtFirst = false;
  };
  void create();
  void build(glm::ivec2 size);
  void sceneSection();
  void clocksSection();
  void objectsSection();
  void objectNode(GameObject& obj);
  void storeSection();
  void logSection();

  Engine& engine_;
  SdlPlatform& platform_;
  ImGuiContext* context_ = nullptr;
  bool open_ = false;
  std::deque<std::chrono::steady_clock::time_point> frameTimes_;
  std::vector<Section> sections_;
  std::string storeFilter_;
  std::string newKey_;
  int newKind_ = 0;
};

}  // namespace qv
