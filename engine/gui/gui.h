// The immediate-mode GUI: behaviours draw and handle their controls in onGui(), once per GUI pass.
//
// Each frame, after lateUpdate, the engine calls gui(); it runs every running behaviour's onGui() for a
// layout pass, then once per input event of the frame (pointer down, drag, up, each typed character and
// each editing key), then for the paint pass. event() tells onGui() which pass it is in. While the pointer
// is on a retained-UI canvas drawn over the GUI (Input::pointerOverOverlay: an advert), the GUI gets no
// pointer events and sees the pointer nowhere. Controls are placed with rectangles in pixels, y down from
// the top-left, through an optional scale matrix; groups and scroll views offset and clip what is inside them.
// The paint pass records a draw list for the desktop.
//
// Controls are told apart by the order in which one behaviour calls them, as in every immediate-mode GUI:
// a behaviour must make the same calls in the same order in every pass of a frame.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/system.h"
#include "engine/gui/gui_content.h"
#include "engine/gui/gui_draw_list.h"
#include "engine/gui/gui_event.h"
#include "engine/gui/gui_geometry.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/gui_style.h"
#include "engine/gui/text_editor.h"
#include "engine/gui/text_measurer.h"

namespace qv {

class Behaviour;
class Engine;

struct GuiScrollOptions {
  bool alwaysShowHorizontal = false;
  bool alwaysShowVertical = false;
  // A pointer drag over the content scrolls it, as a finger does on a phone. Turn it off when the
  // behaviour scrolls the view itself from the pointer, or the two would add up.
  bool dragContent = true;
};

class Gui : public System {
 public:
  static constexpr float kDragThreshold = 10.0f;  // pixels a press must travel before it drags content

  explicit Gui(Engine& engine, std::shared_ptr<const TextMeasurer> measurer = {});

  // --- System ---
  void gui() override;
  void sceneUnloading(Scene&) override;

  // --- the pass being run ---
  GuiEvent& event() { return event_; }
  const GuiEvent& event() const { return event_; }
  bool isLayout() const { return event_.type == GuiEventType::Layout; }
  bool isRepaint() const { return event_.type == GuiEventType::Repaint; }
  glm::vec2 mousePosition() const;  // the pointer in the current group's coordinates
  glm::ivec2 screenSize() const;

  // --- the safe area ---
  // Bands at the screen's top and bottom, in pixels, that an advert banner takes (the retained UI passes its
  // insets on here, see UiSystem::setInsets). The GUI's controls are not moved by them: a layout that must stay
  // clear of the banner lays itself out in safeArea(), the screen less the bands, in GUI coordinates.
  void setInsets(float top, float bottom);
  GuiRect safeArea() const;

  // --- state, reset to these defaults before each behaviour's onGui ---
  GuiSkin& skin() { return *skin_; }
  void setSkin(GuiSkin& skin) { skin_ = &skin; }  // the skin must outlive the onGui call
  GuiSkin& defaultSkin() { return defaultSkin_; }
  glm::vec4 color() const { return color_; }      // tints everything drawn
  void setColor(glm::vec4 c) { color_ = c; }
  bool enabled() const { return enabled_; }       // false: controls are drawn faded and ignore input
  void setEnabled(bool on) { enabled_ = on; }
  const GuiMatrix& matrix() const { return matrix_; }
  void setMatrix(const GuiMatrix& m);
  bool changed() const { return changed_; }       // a text control or toggle changed its value
  void setChanged(bool c) { changed_ = c; }

  // --- controls ---
  void label(const GuiRect& r, const GuiContent& c) { label(r, c, skin_->label); }
  void label(const GuiRect& r, const GuiContent& c, const GuiStyle& style);
  void box(const GuiRect& r, const GuiContent& c) { box(r, c, skin_->box); }
  void box(const GuiRect& r, const GuiContent& c, const GuiStyle& style);
  // True in the input pass of the pointer's release on the button it was pressed on.
  bool button(const GuiRect& r, const GuiContent& c) { return button(r, c, skin_->button); }
  bool button(const GuiRect& r, const GuiContent& c, const GuiStyle& style);
  bool toggle(const GuiRect& r, bool value, const GuiContent& c) { return toggle(r, value, c, skin_->toggle); }
  bool toggle(const GuiRect& r, bool value, const GuiContent& c, const GuiStyle& style);
  // Editable text; returns the text after this pass's edits. maxLength counts characters; below 1: no limit.
  std::string textArea(const GuiRect& r, std::string_view text, int maxLength = -1) {
    return textArea(r, text, maxLength, skin_->textArea);
  }
  std::string textArea(const GuiRect& r, std::string_view text, int maxLength, const GuiStyle& style);
  std::string textField(const GuiRect& r, std::string_view text, int maxLength = -1) {
    return textField(r, text, maxLength, skin_->textField);
  }
  std::string textField(const GuiRect& r, std::string_view text, int maxLength, const GuiStyle& style);
  void drawTexture(const GuiRect& r, std::string_view texture);
  // A group moves the origin to its corner and clips to it; an image content fills it as a background.
  void beginGroup(const GuiRect& r) { beginGroup(r, GuiContent(), GuiStyle::none()); }
  void beginGroup(const GuiRect& r, const GuiContent& c) { beginGroup(r, c, GuiStyle::none()); }
  void beginGroup(const GuiRect& r, const GuiContent& c, const GuiStyle& style);
  void endGroup();
  // Shows viewRect through r, scrolled to scrollPosition (clamped); returns the new position.
  glm::vec2 beginScrollView(const GuiRect& r, glm::vec2 scrollPosition, const GuiRect& viewRect,
                            GuiScrollOptions options = {});
  void endScrollView();

  // --- measuring, with the style's font, wrapping and padding ---
  float calcHeight(const GuiStyle& style, std::string_view text, float width) const;
  glm::vec2 calcSize(const GuiStyle& style, std::string_view text) const;
  const TextMeasurer& measurer() const { return *measurer_; }
  void setMeasurer(std::shared_ptr<const TextMeasurer> m);

  // --- keyboard focus (text controls) ---
  bool hasKeyboardFocus() const { return !keyboard_.none(); }
  void clearKeyboardFocus();

  // What the last paint pass recorded.
  const GuiDrawList& drawList() const { return drawList_; }

  // Runs one pass for `e` over every running behaviour. gui() runs a whole frame of passes with it.
  void runPass(const GuiEvent& e);

 private:
  struct ControlId {
    const void* owner = nullptr;
    int index = -1;
    bool none() const { return index < 0; }
    bool operator==(const ControlId&) const = default;
  };
  enum class FrameKind { Root, Group, Scroll };
  struct Frame {
    FrameKind kind;
    glm::vec2 origin;  // GUI coordinates of the frame's (0, 0)
    GuiRect clip;      // screen pixels
  };
  struct ScrollBar {
    GuiRect track, thumb;
    float travel;      // how far the thumb can move
  };
  struct ContentPress {
    ControlId view;
    glm::vec2 pressAt{0.0f};  // screen
    glm::vec2 startScroll{0.0f};
  };
  struct ThumbGrab {
    ControlId thumb;
    float offset = 0.0f;
  };

  // Where the passes see the pointer while it is on an advert drawn over the GUI: on no control.
  static constexpr glm::vec2 kPointerAway{-1.0e6f, -1.0e6f};

  glm::vec2 pointerInGui() const;  // the input's pointer, y flipped to the GUI's downward y
  std::vector<GuiEvent> collectEvents() const;
  void beginCall(Behaviour& b);
  void endCall(Behaviour& b);
  void afterInputPass(GuiEventType type);
  ControlId nextId() { return {caller_, nextId_++}; }
  const Frame& frame() const { return frames_.back(); }
  GuiRect toScreen(const GuiRect& local) const;
  bool hit(const GuiRect& local) const;
  void push(GuiDrawCommand c);
  void paint(const GuiRect& r, const GuiContent& c, const GuiStyle& style, GuiLook look);
  std::vector<GuiTextRun> paintText(const GuiRect& content, std::string_view text, const GuiStyle& style,
                                    glm::vec4 colour, const GuiRect& clip);
  glm::vec4 tint() const;
  bool clickable(ControlId id, const GuiRect& r);
  std::string textControl(const GuiRect& r, std::string_view text, int maxLength, const GuiStyle& style,
                          bool multiline);
  void focusText(ControlId id, const std::string& text, int maxLength, bool multiline);
  void typeInto();
  void paintCaret(const GuiRect& r, const GuiStyle& style);
  ScrollBar scrollBar(const GuiRect& track, float visible, float content, float scroll, float minThumb,
                      bool vertical) const;
  float dragThumb(ControlId id, const ScrollBar& bar, float maxScroll, float current, bool vertical);
  void dragContent(ControlId view, glm::vec2& pos, const GuiRect& visible, const GuiScrollOptions& opt);
  void paintScrollBar(const ScrollBar& bar, ControlId thumbId, const GuiStyle& track, const GuiStyle& thumb);

  Engine& engine_;
  std::shared_ptr<const TextMeasurer> measurer_;
  GuiSkin defaultSkin_;
  GuiEvent event_;
  // per onGui call
  Behaviour* caller_ = nullptr;
  int nextId_ = 0;
  GuiSkin* skin_ = &defaultSkin_;
  glm::vec4 color_{1.0f};
  bool enabled_ = true;
  GuiMatrix matrix_;
  bool changed_ = false;
  std::vector<Frame> frames_;
  // across passes and frames
  ControlId hot_;       // the control the pointer is held on
  ControlId keyboard_;  // the text control being edited
  bool keyboardSeen_ = false;
  TextEditor editor_;
  ContentPress press_;
  ThumbGrab grab_;
  GuiDrawList drawList_;
  std::set<const void*> warnedUnbalanced_;
  float insetTop_ = 0.0f, insetBottom_ = 0.0f;
};

}  // namespace qv
