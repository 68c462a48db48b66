// The retained UI's event system and the automation's way into it.
//
// Each frame, once input is sampled, it hit-tests the pointer against the elements of the enabled screen
// canvases (higher sort order first, then later elements over earlier ones), tells the input whether the
// pointer is over UI (so the 3D scene can leave the press alone) and whether it is over a canvas drawn above
// the immediate-mode GUI (so the GUI leaves it alone too), and delivers the press: a press and release
// on a button clicks it, a release elsewhere cancels; toggles flip; input fields take the keyboard; sliders and
// scroll views drag; behaviours that are UiPointerHandlers hear downs, ups, clicks and drags. The focused
// input field receives the typed text and the editing keys.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/system.h"
#include "engine/gui/text_measurer.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_dropdown_list.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_pointer_handler.h"

namespace qv {

class Canvas;
class Engine;
class Input;
class UiInputField;
class UiSelectable;

// The result of an automation action: ok, or what stopped it.
struct UiOutcome {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
  static UiOutcome fail(std::string why) { return {false, std::move(why)}; }
};

class UiSystem : public System {
 public:
  static constexpr float kDragThreshold = 10.0f;  // pixels a press must travel before it becomes a drag

  explicit UiSystem(Engine& engine, std::shared_ptr<const TextMeasurer> measurer = {});
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // --- System ---
  void beginFrame() override;
  void sceneUnloading(Scene&) override;

  // --- canvases register themselves ---
  void addCanvas(Canvas& c);
  void removeCanvas(Canvas& c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // --- the safe area ---
  // Bands at the screen's bottom and top, in pixels, that every root screen canvas leaves clear unless it
  // ignores insets (an advert banner's owner sets them the frame the banner shows or hides). Canvases scale
  // to what is left, so the scenes' layouts shrink into it.
  // The GUI (if there is one) is given the same bands for its own layouts: Gui::safeArea.
  void setInsets(UiInsets insets);
  UiInsets insets() const { return insets_; }
  // This frame's layout geometry: the screen and the insets.
  UiLayout geometry() const;
  // A root screen canvas's size in its own units (what its children are laid out in).
  glm::vec2 canvasSize(const Canvas& c) const;

  // --- where things are ---
  std::vector<UiLayer> layout() const;
  // The top-most element that takes the pointer at a pixel (y up), or null.
  GameObject* raycast(glm::vec2 pixel) const;
  // True when that element is on a canvas drawn over the immediate-mode GUI (Canvas::kOverlaySortOrder):
  // the GUI must not take a press there.
  bool overOverlay(glm::vec2 pixel) const;
  // An element's rectangle on the screen in pixels, y up; empty when it is not under a screen canvas.
  std::optional<UiArea> screenRect(const GameObject& obj) const;
  // The text an element shows: an input field's text, a dropdown's caption, its own text or its first text child.
  std::optional<std::string> textOf(const GameObject& obj) const;
  // What to draw this frame (the desktop calls it once everything has run).
  UiDrawList drawList() const;
  // Where the open dropdown's list is, if one is open.
  std::optional<UiDropdownList> openDropdown() const;

  // --- keyboard focus ---
  UiInputField* focusedField() const;
  void focus(UiInputField& field);
  void clearFocus();  // the field's edit ends

  // --- automation (the script verbs click, toggle, type, text and tap) ---
  // An active object of the current scene or a kept one, by name.
  GameObject* find(std::string_view name) const;
  UiOutcome click(GameObject& obj);
  UiOutcome setToggle(GameObject& obj, bool on);
  UiOutcome type(GameObject& obj, std::string_view text);
  // The same by object name; a name that finds nothing is an error of its own.
  UiOutcome click(std::string_view name);
  UiOutcome setToggle(std::string_view name, bool on);
  UiOutcome type(std::string_view name, std::string_view text);

  const TextMeasurer& measurer() const { return *measurer_; }
  void setMeasurer(std::shared_ptr<const TextMeasurer> m);

 private:
  struct Press {
    bool active = false;
    bool swallowed = false;  // closed an open dropdown: goes nowhere else
    int listItem = -1;       // pressed on an open dropdown's option
    ObjectRef target;        // takes down, up and click
    ObjectRef dragTarget;    // takes drags
    bool eligibleForClick = false;
    bool dragging = false;
    glm::vec2 at{0.0f}, last{0.0f};
  };

  void press(glm::vec2 p);
  void move(glm::vec2 p);
  void release(glm::vec2 p);
  void wheel(glm::vec2 p, float notches);
  bool pressOpenList(glm::vec2 p);
  void releaseOpenList(glm::vec2 p);
  void beginDrag(glm::vec2 p);
  void dragTo(glm::vec2 p, glm::vec2 delta);
  void cancelClick(glm::vec2 p);
  void hover(glm::vec2 p, bool held);
  void keyboard(const Input& in);
  void refreshOpenList();
  UiPointerEvent eventFor(GameObject& obj, glm::vec2 p, glm::vec2 delta) const;
  // This frame's layout while beginFrame runs; handlers may move or hide things, so it is rebuilt after them.
  const std::vector<UiLayer>& frameLayers() const;
  void handlersRan() { layersValid_ = false; }
  void shareInsets() const;
  static GameObject* hitIn(const std::vector<UiLayer>& layers, glm::vec2 p, const UiLayer** layerHit = nullptr);
  static GameObject* pressHandlerOf(GameObject* hit);
  static GameObject* dragHandlerOf(GameObject* hit);
  static std::vector<UiPointerHandler*> handlersOn(GameObject& obj);
  std::optional<UiDropdownList> openIn(const std::vector<UiLayer>& layers) const;
  UiOutcome usableForAutomation(GameObject& obj) const;

  Engine& engine_;
  std::shared_ptr<const TextMeasurer> measurer_;
  std::vector<Canvas*> canvases_;
  Press press_;
  ObjectRef hovered_;
  Ref<UiInputField> focused_;
  std::optional<UiDropdownList> open_;
  bool inFrame_ = false;
  UiInsets insets_;
  mutable bool layersValid_ = false;
  mutable std::vector<UiLayer> layers_;
};

}  // namespace qv
