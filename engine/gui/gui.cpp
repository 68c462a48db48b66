// The immediate-mode GUI: passes, controls, groups and scroll views, and the paint pass's draw list.
#include "engine/gui/gui.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/gui/utf8.h"

namespace qv {
namespace {

// Named keys that GUI text controls react to; each one pressed this frame becomes a KeyDown pass.
constexpr std::array<std::string_view, 9> kEditingKeys{"backspace", "delete", "return", "left", "right",
                                                       "home",      "end",    "up",     "down"};

GuiEvent mouseEvent(GuiEventType type, glm::vec2 at) {
  GuiEvent e;
  e.type = type;
  e.mousePosition = at;
  return e;
}

// Invalid text is cleaned before it is cut, so the prefix is taken from valid UTF-8. A maxLength
// of 0 or less means no limit.
std::string cutTo(std::string_view text, int maxLength) {
  std::string clean = utf8::sanitize(text);
  if (maxLength > 0) return std::string(utf8::prefix(clean, static_cast<size_t>(maxLength)));
  return clean;
}

}  // namespace

// [SECTION] passes

Gui::Gui(Engine& engine, std::shared_ptr<const TextMeasurer> measurer) : engine_(engine) {
  setMeasurer(std::move(measurer));
  frames_.push_back({FrameKind::Root, {0, 0}, {0, 0, 0, 0}});
}

void Gui::setMeasurer(std::shared_ptr<const TextMeasurer> m) {
  // A null measurer is replaced by the monospace one, so layout code can use measurer_ without
  // checking it.
  measurer_ = m ? std::move(m) : std::make_shared<MonospaceMeasurer>();
}

// Runs the behaviours' onGui several times a frame: a layout pass, one pass for each input event,
// then the paint pass. Painting comes last, so the picture shows the state after the frame's
// input.
void Gui::gui() {
  drawList_.clear();
  keyboardSeen_ = false;
  const Input& in = engine_.input();
  // Under an advert the GUI still lays out and paints, but the pointer is not its own: no hover, no presses, and
  // a press it was following ends there.
  bool covered = in.pointerOverOverlay();
  // collectEvents makes no MouseUp while the pointer is covered, so afterInputPass would not end
  // the press; it is ended here instead.
  if (covered && in.pointerReleased()) {
    hot_ = {};
    press_ = {};
    grab_ = {};
  }
  glm::vec2 p = covered ? kPointerAway : pointerInGui();
  runPass(mouseEvent(GuiEventType::Layout, p));
  for (const GuiEvent& e : collectEvents()) {
    runPass(e);
    afterInputPass(e.type);
  }
  runPass(mouseEvent(GuiEventType::Repaint, p));
  if (!keyboardSeen_) clearKeyboardFocus();  // the focused control was not drawn this frame
}

glm::vec2 Gui::pointerInGui() const {
  glm::vec2 p = engine_.input().pointerPosition();
  // Input counts y from the bottom and the GUI from the top: on a screen 600 high, a pointer at y
  // 580 becomes 20.
  p.y = static_cast<float>(screenSize().y) - p.y;
  return p;
}

std::vector<GuiEvent> Gui::collectEvents() const {
  const Input& in = engine_.input();
  bool covered = in.pointerOverOverlay();
  glm::vec2 p = covered ? kPointerAway : pointerInGui();
  std::vector<GuiEvent> out;
  if (!covered) {
    // A press and a release in the same frame give MouseDown followed by MouseUp, so a quick click
    // still reaches its control. A press takes precedence over a drag.
    if (in.pointerPressed())
      out.push_back(mouseEvent(GuiEventType::MouseDown, p));
    else if (in.pointerHeld() && in.pointerDelta() != glm::vec2(0.0f))
      out.push_back(mouseEvent(GuiEventType::MouseDrag, p));
    if (in.pointerReleased()) out.push_back(mouseEvent(GuiEventType::MouseUp, p));
  }
  // Typed text comes before editing keys: the input keeps no order between the two within a frame.
  const std::string& typed = in.typedText();
  char32_t cp;
  // Makes one event per code point, so several characters typed within a frame are handled one at
  // a time and in order.
  for (size_t pos = 0; pos < typed.size();) {
    size_t next = utf8::decode(typed, pos, cp);
    GuiEvent e = mouseEvent(GuiEventType::KeyDown, p);
    utf8::append(e.character, cp);
    out.push_back(std::move(e));
    pos = next;
  }
  for (std::string_view k : kEditingKeys)
    if (in.keyPressed(k)) {
      GuiEvent e = mouseEvent(GuiEventType::KeyDown, p);
      e.key = std::string(k);
      out.push_back(std::move(e));
    }
  return out;
}

// event_ is shared by the behaviours in turn: once one of them uses an input event, those after it
// see it as used.
void Gui::runPass(const GuiEvent& e) {
  event_ = e;
  bool repaint = e.type == GuiEventType::Repaint;
  engine_.forEachRunningBehaviour([this, repaint](Behaviour& b) {
    GuiEventType before = event_.type;
    beginCall(b);
    b.onGui();
    endCall(b);
    // Each behaviour paints in the paint pass; a used input event stays used for the ones after it.
    if (repaint) event_.type = before;
  });
  caller_ = nullptr;
}

// Puts the drawing state back to its defaults, so a colour, matrix, skin or disabled state set by
// one behaviour does not carry over to the next. Control numbering restarts too, so onGui should
// make its calls in the same order in the input and paint passes.
void Gui::beginCall(Behaviour& b) {
  caller_ = &b;
  nextId_ = 0;
  skin_ = &defaultSkin_;
  color_ = glm::vec4(1.0f);
  enabled_ = true;
  matrix_ = GuiMatrix();
  changed_ = false;
  glm::ivec2 s = screenSize();
  // The root frame is rebuilt with the current screen size, which makes the whole screen the
  // outermost clip.
  frames_.assign(1, {FrameKind::Root, {0, 0}, {0, 0, static_cast<float>(s.x), static_cast<float>(s.y)}});
}

void Gui::endCall(Behaviour& b) {
  // insert() reports whether the behaviour is new to the set, so the warning is logged once
  // instead of in every pass. The size test comes first, so balanced behaviours are not added.
  if (frames_.size() > 1 && warnedUnbalanced_.insert(&b).second)
    engine_.log().line("GUI: onGui of '" + b.gameObject().name() + "' left a group or scroll view open");
  frames_.resize(1);
}

void Gui::afterInputPass(GuiEventType type) {
  // An event still unused after the whole pass means that no control took the press: a click on
  // empty space drops the focus, while a click on a button keeps it.
  if (type == GuiEventType::MouseDown && event_.type != GuiEventType::Used) clearKeyboardFocus();
  // The release ends the press whoever handled it. It is done after the pass because controls
  // still need hot_ during it to recognise their click.
  if (type == GuiEventType::MouseUp) {
    hot_ = {};
    press_ = {};
    grab_ = {};
  }
}

void Gui::sceneUnloading(Scene&) {
  hot_ = {};
  press_ = {};
  grab_ = {};
  clearKeyboardFocus();
  // The set holds plain behaviour pointers, which must not be kept once the behaviours are gone.
  warnedUnbalanced_.clear();
}

void Gui::clearKeyboardFocus() {
  keyboard_ = {};
  editor_ = TextEditor();
}

glm::ivec2 Gui::screenSize() const { return engine_.input().screenSize(); }

void Gui::setInsets(float top, float bottom) {
  // Negative insets count as 0, so safeArea cannot grow past the screen.
  insetTop_ = std::max(0.0f, top);
  insetBottom_ = std::max(0.0f, bottom);
}

GuiRect Gui::safeArea() const {
  glm::vec2 s(screenSize());
  float top = std::min(insetTop_, s.y);
  // On a screen 800 high, insets of 50 and 100 leave y 50 and a height of 650. Insets larger than
  // the screen give a height of 0, not a negative one.
  return {0.0f, top, s.x, std::max(0.0f, s.y - top - insetBottom_)};
}

void Gui::setMatrix(const GuiMatrix& m) {
  matrix_ = m;
  // Pointer positions are mapped back through the matrix and drags are divided by its scale, so a
  // zero on either axis resets both to 1.
  if (matrix_.scale.x == 0.0f || matrix_.scale.y == 0.0f) matrix_.scale = glm::vec2(1.0f);  // not invertible
}

// The reverse of toScreen, which adds the frame's origin and then applies the matrix. The result
// can be compared directly with rectangles passed to controls in the current group.
glm::vec2 Gui::mousePosition() const { return matrix_.fromScreen(event_.mousePosition) - frame().origin; }

// [SECTION] drawing helpers

GuiRect Gui::toScreen(const GuiRect& local) const { return matrix_.toScreen(local.translated(frame().origin)); }

bool Gui::hit(const GuiRect& local) const {
  // The rectangle is tested in local coordinates and the clip in screen pixels. Both must hold, or
  // a control scrolled out of view could still be pressed.
  return local.contains(mousePosition()) && frame().clip.contains(event_.mousePosition);
}

glm::vec4 Gui::tint() const { return enabled_ ? color_ : color_ * glm::vec4(1, 1, 1, 0.5f); }

// Receives commands already in screen pixels.
void Gui::push(GuiDrawCommand c) {
  // Commands wholly outside their clip are dropped; text counts its lines, which may overflow the rectangle.
  GuiRect bounds = c.rect;
  float lh = measurer_->lineHeight(c.fontSize, c.bold);
  for (const GuiTextRun& run : c.lines) {
    float x0 = std::min(bounds.x, run.position.x), y0 = std::min(bounds.y, run.position.y);
    float x1 = std::max(bounds.xMax(), run.position.x + run.width), y1 = std::max(bounds.yMax(), run.position.y + lh);
    bounds = {x0, y0, x1 - x0, y1 - y0};
  }
  GuiRect seen = bounds.intersect(c.clip);
  // A shared edge without area counts as outside, so such commands are dropped as well.
  if (seen.width <= 0 || seen.height <= 0) return;
  drawList_.commands.push_back(std::move(c));
}

// Adds up to three commands in drawing order: background, image, text. Outside the paint pass it
// does nothing, so controls may call it in whatever pass they are in.
void Gui::paint(const GuiRect& r, const GuiContent& content, const GuiStyle& style, GuiLook look) {
  if (!isRepaint()) return;
  const GuiStyleState& st = style.stateFor(look);
  GuiRect screen = toScreen(r);
  GuiDrawCommand bg;
  bg.rect = screen;
  bg.clip = frame().clip;
  bg.cornerRadius = style.cornerRadius * matrix_.scale.y;
  // A background texture takes precedence; the colour is used when there is no texture, and a
  // fully transparent one adds no command.
  if (!st.background.empty()) {
    bg.kind = GuiDrawKind::Texture;
    bg.texture = st.background;
    bg.colour = tint();
    push(bg);
  } else if (st.backgroundColor.a > 0.0f) {
    bg.colour = st.backgroundColor * tint();
    push(bg);
  }
  GuiRect inner = style.padding.inset(r);
  // This narrower clip applies to the image and the text. The background keeps the frame's clip.
  GuiRect clip = style.clipToRect ? frame().clip.intersect(screen) : frame().clip;
  if (!content.image.empty()) {
    GuiDrawCommand img;
    img.kind = GuiDrawKind::Texture;
    img.rect = toScreen(inner);
    img.clip = clip;
    img.texture = content.image;
    img.colour = tint();
    push(img);
  }
  if (!content.text.empty()) paintText(inner, content.text, style, st.textColor * tint(), clip);
}

std::vector<GuiTextRun> Gui::paintText(const GuiRect& inner, std::string_view text, const GuiStyle& style,
                                       glm::vec4 colour, const GuiRect& clip) {
  TextFont font = style.font();
  // A wrap width of 0 means no wrapping, so a box without usable width is given 1 instead; 0 would
  // turn its wrapping off.
  auto lines = TextLayout::lines(*measurer_, text, font, style.wordWrap ? std::max(inner.width, 1.0f) : 0.0f);
  float lh = measurer_->lineHeight(font.size, font.bold);
  float total = lh * static_cast<float>(lines.size());
  int v = verticalOf(style.alignment), h = horizontalOf(style.alignment);
  // Two lines of 20 in a box 100 high start 30 down when centred and 60 down when at the bottom.
  // Text taller than the box gives a negative offset and starts above it.
  float y = inner.y + (v == 0 ? 0.0f : v == 1 ? (inner.height - total) * 0.5f : inner.height - total);
  GuiDrawCommand cmd;
  cmd.kind = GuiDrawKind::Text;
  cmd.rect = toScreen(inner);
  cmd.clip = clip;
  cmd.colour = colour;
  cmd.text = std::string(text);
  // Lines are measured and broken in unscaled units and scaled afterwards, so a scaled GUI breaks
  // its lines at the same words. The font follows the vertical scale and the run widths the
  // horizontal one.
  cmd.fontSize = font.size * matrix_.scale.y;
  cmd.bold = font.bold;
  cmd.alignment = style.alignment;
  for (auto& line : lines) {
    float x = inner.x + (h == 0 ? 0.0f : h == 1 ? (inner.width - line.width) * 0.5f : inner.width - line.width);
    glm::vec2 at = matrix_.toScreen(glm::vec2(x, y) + frame().origin);
    cmd.lines.push_back({std::move(line.text), at, line.width * matrix_.scale.x});
    y += lh;
  }
  // Copied before the command is moved away, so the caller gets the runs even if push drops the
  // command as out of sight.
  std::vector<GuiTextRun> runs = cmd.lines;
  push(std::move(cmd));
  return runs;
}

// [SECTION] plain controls

void Gui::label(const GuiRect& r, const GuiContent& c, const GuiStyle& style) {
  // The number is taken in every pass, not just when painting, so the controls after it keep the
  // same ids from pass to pass.
  nextId();
  paint(r, c, style, {});
}

void Gui::box(const GuiRect& r, const GuiContent& c, const GuiStyle& style) {
  nextId();
  paint(r, c, style, {});
}

void Gui::drawTexture(const GuiRect& r, std::string_view texture) {
  if (!isRepaint() || texture.empty()) return;
  GuiDrawCommand c;
  c.kind = GuiDrawKind::Texture;
  c.rect = toScreen(r);
  c.clip = frame().clip;
  c.texture = std::string(texture);
  c.colour = tint();
  push(std::move(c));
}

// Press, hold and release on one control: true in the pass of a release inside it.
bool Gui::clickable(ControlId id, const GuiRect& r) {
  switch (event_.type) {
    case GuiEventType::MouseDown:
      // Using the event keeps a control drawn later at the same place from taking this press too.
      // A disabled control leaves it unused.
      if (enabled_ && hit(r)) {
        hot_ = id;
        event_.use();
      }
      return false;
    case GuiEventType::MouseDrag:
      if (hot_ == id) event_.use();
      return false;
    case GuiEventType::MouseUp:
      // hot_ differs if the press began elsewhere or a scroll view took it over, and then there is
      // no click. Otherwise the press ends here, and it counts as a click if the pointer is still
      // inside.
      if (hot_ != id) return false;
      hot_ = {};
      event_.use();
      return hit(r);
    default:
      return false;
  }
}

bool Gui::button(const GuiRect& r, const GuiContent& c, const GuiStyle& style) {
  ControlId id = nextId();
  bool clicked = clickable(id, r);
  bool over = isRepaint() && hit(r);
  // Hover shows while no control holds a press, and the pressed look while the pointer is over the
  // held button: dragging off it removes the look and coming back restores it.
  paint(r, c, style, {over && hot_.none(), hot_ == id && over, false, false});
  return clicked;
}

bool Gui::toggle(const GuiRect& r, bool value, const GuiContent& c, const GuiStyle& style) {
  ControlId id = nextId();
  if (clickable(id, r)) {
    // The flipped value is returned, not stored, so the caller must pass it back in the next call.
    // The paint below already sees the new value.
    value = !value;
    changed_ = true;
  }
  bool over = isRepaint() && hit(r);
  paint(r, c, style, {over && hot_.none(), hot_ == id && over, false, value});
  return value;
}

// [SECTION] text controls

std::string Gui::textArea(const GuiRect& r, std::string_view text, int maxLength, const GuiStyle& style) {
  return textControl(r, text, maxLength, style, true);
}

std::string Gui::textField(const GuiRect& r, std::string_view text, int maxLength, const GuiStyle& style) {
  return textControl(r, text, maxLength, style, false);
}

// The GUI has a single editor, so taking the focus discards the previous control's caret and
// editing state. The caret starts at the end of the text.
void Gui::focusText(ControlId id, const std::string& text, int maxLength, bool multiline) {
  keyboard_ = id;
  editor_ = TextEditor();
  editor_.setMultiline(multiline);
  editor_.setLimit(maxLength > 0 ? static_cast<size_t>(maxLength) : 0);
  editor_.setText(text);
  editor_.setCaret(editor_.length());
}

void Gui::typeInto() {
  bool edited = event_.character.empty() ? editor_.key(event_.key) == TextEditor::Result::Changed
                                         : editor_.type(event_.character);
  if (edited) changed_ = true;
  // Used even when the text did not change, such as a cursor key at the end, so that no later
  // control reacts to the same key.
  event_.use();
}

std::string Gui::textControl(const GuiRect& r, std::string_view text, int maxLength, const GuiStyle& style,
                             bool multiline) {
  ControlId id = nextId();
  std::string current = cutTo(text, maxLength);
  bool focused = keyboard_ == id;
  if (focused) {
    // Tells gui() that the focused control still exists. If no pass of a frame gets here, the
    // focus is dropped at the frame's end.
    keyboardSeen_ = true;
    // The caller's text wins over the editor's, so a caller that ignores the returned string
    // undoes the typing at the next pass.
    if (editor_.text() != current) editor_.setText(current);  // the caller changed the text
  }
  if (event_.type == GuiEventType::MouseDown && enabled_ && hit(r)) {
    // Must come before clickable, which uses up the MouseDown this test looks for. A press on a
    // control that is already focused keeps its caret and editing state.
    if (!focused) focusText(id, current, maxLength, multiline);
    focused = keyboardSeen_ = true;
  }
  clickable(id, r);
  if (focused && enabled_ && event_.type == GuiEventType::KeyDown) typeInto();
  std::string result = focused ? editor_.text() : current;
  bool over = isRepaint() && hit(r);
  paint(r, GuiContent(result), style, {over && hot_.none(), false, focused, false});
  if (focused && isRepaint()) paintCaret(r, style);
  // Also true when the text was shortened or cleaned on the way in, without anything being typed.
  if (result != text) changed_ = true;
  return result;
}

void Gui::paintCaret(const GuiRect& r, const GuiStyle& style) {
  TextFont font = style.font();
  GuiRect inner = style.padding.inset(r);
  float wrap = style.wordWrap ? std::max(inner.width, 1.0f) : 0.0f;
  // Lays out the text up to the caret as if it were the whole: its line count gives the caret's
  // line, and the width of its last line the distance along it.
  auto before = TextLayout::lines(*measurer_, utf8::prefix(editor_.text(), editor_.caret()), font, wrap);
  auto all = TextLayout::lines(*measurer_, editor_.text(), font, wrap);
  // The smaller count keeps the index within the lines of the full text, which is read just below.
  size_t line = std::min(before.size(), all.size()) - 1;
  float lh = measurer_->lineHeight(font.size, font.bold);
  int h = horizontalOf(style.alignment);
  // The alignment offset comes from the full line, not from the part before the caret, so the
  // caret lines up with the text as it is painted.
  float spare = inner.width - all[line].width;
  float x0 = inner.x + (h == 0 ? 0.0f : h == 1 ? spare * 0.5f : spare);
  GuiDrawCommand c;
  c.kind = GuiDrawKind::Caret;
  c.rect = toScreen({x0 + before.back().width, inner.y + lh * static_cast<float>(line), 1.5f, lh});
  c.clip = style.clipToRect ? frame().clip.intersect(toScreen(r)) : frame().clip;
  c.colour = style.stateFor({false, false, true, false}).textColor * tint();
  push(std::move(c));
}

// [SECTION] groups and scroll views

void Gui::beginGroup(const GuiRect& r, const GuiContent& c, const GuiStyle& style) {
  // The group's own background is painted before its frame is pushed, so it is placed in the
  // parent's coordinates and clipped by the parent.
  paint(r, c, style, {});
  // Clips are intersected with the parent's, so a nested group can narrow the visible area but not
  // widen it. The origin adds up in unscaled units, while the clip is in screen pixels.
  frames_.push_back({FrameKind::Group, frame().origin + r.position(), frame().clip.intersect(toScreen(r))});
}

void Gui::endGroup() {
  // Checking the kind keeps a stray call from popping the root frame or closing a scroll view.
  if (frame().kind != FrameKind::Group) {
    engine_.log().line("GUI: endGroup without a matching beginGroup");
    return;
  }
  frames_.pop_back();
}

Gui::ScrollBar Gui::scrollBar(const GuiRect& track, float visible, float content, float scroll, float minThumb,
                              bool vertical) const {
  float length = vertical ? track.height : track.width;
  // The thumb takes the visible share of the track: for a track of 100 showing 100 of 400 it is 25
  // long. With 300 to scroll and 75 of travel, a scroll of 150 puts it at 37.5. The lower bound is
  // limited to the track, as clamp needs its bounds in order.
  float thumb = content > 0 ? std::clamp(length * visible / content, std::min(minThumb, length), length) : length;
  float maxScroll = std::max(0.0f, content - visible);
  float travel = length - thumb;
  float at = maxScroll > 0 ? travel * scroll / maxScroll : 0.0f;
  GuiRect t = vertical ? GuiRect{track.x, track.y + at, track.width, thumb}
                       : GuiRect{track.x + at, track.y, thumb, track.height};
  return {track, t, travel};
}

float Gui::dragThumb(ControlId id, const ScrollBar& bar, float maxScroll, float current, bool vertical) {
  auto along = [vertical](glm::vec2 p) { return vertical ? p.y : p.x; };
  float trackStart = vertical ? bar.track.y : bar.track.x;
  float thumbStart = vertical ? bar.thumb.y : bar.thumb.x;
  float thumbLength = vertical ? bar.thumb.height : bar.thumb.width;
  if (event_.type == GuiEventType::MouseDown && enabled_ && maxScroll > 0 && hit(bar.track)) {
    hot_ = id;
    float m = along(mousePosition());
    // Pressing the thumb remembers where it was gripped, so it does not jump; pressing the track
    // beside it centres the thumb on the pointer.
    grab_ = {id, bar.thumb.contains(mousePosition()) ? m - thumbStart : thumbLength * 0.5f};
  } else if (!(event_.type == GuiEventType::MouseDrag && hot_ == id)) {
    return current;
  }
  event_.use();
  // A fresh press gets here too, so a click on the track scrolls at once. With 75 of travel and
  // 300 to scroll, a thumb at 37.5 gripped at 40 has an offset of 2.5; dragged to 55 it gives 52.5
  // / 75, a scroll of 210.
  float pos = along(mousePosition()) - grab_.offset - trackStart;
  return bar.travel > 0 ? std::clamp(pos / bar.travel, 0.0f, 1.0f) * maxScroll : 0.0f;
}

void Gui::dragContent(ControlId view, glm::vec2& pos, const GuiRect& visible, const GuiScrollOptions& opt) {
  // The event is left unused, so nested views record the press in turn, outer first, and the
  // innermost one under the pointer ends up owning it.
  if (event_.type == GuiEventType::MouseDown && hit(visible))
    press_ = {view, event_.mousePosition, pos};  // an inner control may still take the press
  if (event_.type != GuiEventType::MouseDrag || !opt.dragContent || !enabled_ || !(press_.view == view)) return;
  glm::vec2 moved = event_.mousePosition - press_.pressAt;
  bool held = hot_ == view;
  // Below the threshold the press stays with the inner control, so a slightly shaky click still
  // works. Once the view has taken over, the threshold no longer applies.
  if (!held && std::max(std::abs(moved.x), std::abs(moved.y)) < kDragThreshold) return;
  hot_ = view;  // takes the press over from an inner button, whose click is then cancelled
  // Worked out from the scroll at the press, so errors do not add up over a drag. The content
  // follows the pointer: from scroll 50, moving up 20 pixels at scale 2 gives 60. The caller
  // clamps the result.
  pos = press_.startScroll - moved / matrix_.scale;
  event_.use();
}

void Gui::paintScrollBar(const ScrollBar& bar, ControlId thumbId, const GuiStyle& track, const GuiStyle& thumb) {
  paint(bar.track, {}, track, {});
  GuiRect t = bar.thumb;
  // The track's longer side tells its direction. A fixed thumb thickness is centred across the
  // track: 9 in a track 15 wide leaves 3 on either side.
  float across = bar.track.width < bar.track.height ? thumb.fixedWidth : thumb.fixedHeight;
  if (across > 0 && bar.track.width < bar.track.height) t = {t.x + (t.width - across) * 0.5f, t.y, across, t.height};
  else if (across > 0) t = {t.x, t.y + (t.height - across) * 0.5f, t.width, across};
  paint(t, {}, thumb, {false, hot_ == thumbId, false, false});
}

glm::vec2 Gui::beginScrollView(const GuiRect& r, glm::vec2 pos, const GuiRect& view, GuiScrollOptions opt) {
  // Three ids are taken even when no bar shows, so a bar that appears or goes does not renumber
  // the controls after it.
  ControlId viewId = nextId(), vThumb = nextId(), hThumb = nextId();
  const GuiSkin& sk = *skin_;
  float barW = sk.verticalScrollbar.fixedWidth > 0 ? sk.verticalScrollbar.fixedWidth : 15.0f;
  float barH = sk.horizontalScrollbar.fixedHeight > 0 ? sk.horizontalScrollbar.fixedHeight : 15.0f;
  bool needV = opt.alwaysShowVertical || view.height > r.height;
  bool needH = opt.alwaysShowHorizontal || view.width > r.width - (needV ? barW : 0);
  // A bar takes room and may make the other one necessary: in a 100 by 100 view with bars of 15,
  // content of 120 by 95 needs the horizontal bar, which leaves a height of 85, so the vertical
  // one is needed too.
  needV = needV || view.height > r.height - (needH ? barH : 0);
  GuiRect visible{r.x, r.y, r.width - (needV ? barW : 0), r.height - (needH ? barH : 0)};
  glm::vec2 maxScroll{std::max(0.0f, view.width - visible.width), std::max(0.0f, view.height - visible.height)};
  // The caller's position may be out of date after the content shrank, so it is brought into range
  // before the bars are laid out.
  pos = glm::clamp(pos, glm::vec2(0.0f), maxScroll);

  ScrollBar vBar = scrollBar({visible.xMax(), r.y, barW, visible.height}, visible.height, view.height, pos.y,
                             std::max(sk.verticalScrollbarThumb.fixedHeight, 10.0f), true);
  ScrollBar hBar = scrollBar({r.x, visible.yMax(), visible.width, barH}, visible.width, view.width, pos.x,
                             std::max(sk.horizontalScrollbarThumb.fixedWidth, 10.0f), false);
  if (needV) pos.y = dragThumb(vThumb, vBar, maxScroll.y, pos.y, true);
  if (needH) pos.x = dragThumb(hThumb, hBar, maxScroll.x, pos.x, false);
  // Runs after the bars, so a press or drag that a thumb has used is no longer taken as a drag of
  // the content.
  dragContent(viewId, pos, visible, opt);
  pos = glm::clamp(pos, glm::vec2(0.0f), maxScroll);

  if (isRepaint()) {
    paint(r, {}, sk.scrollView, {});
    vBar = scrollBar(vBar.track, visible.height, view.height, pos.y, vBar.thumb.height, true);
    hBar = scrollBar(hBar.track, visible.width, view.width, pos.x, hBar.thumb.width, false);
    if (needV) paintScrollBar(vBar, vThumb, sk.verticalScrollbar, sk.verticalScrollbarThumb);
    if (needH) paintScrollBar(hBar, hThumb, sk.horizontalScrollbar, sk.horizontalScrollbarThumb);
  }
  // Shifts the origin so that content at view.position() + pos lands on the view's corner: with
  // the view at y 10 and a scroll of 50, content at y 60 appears at 20. The clip leaves out the
  // bars.
  frames_.push_back({FrameKind::Scroll, frame().origin + r.position() - pos - view.position(),
                     frame().clip.intersect(toScreen(visible))});
  return pos;
}

void Gui::endScrollView() {
  // As in endGroup, a call that does not match is logged and leaves the frames as they are.
  if (frame().kind != FrameKind::Scroll) {
    engine_.log().line("GUI: endScrollView without a matching beginScrollView");
    return;
  }
  frames_.pop_back();
}

// [SECTION] measuring

float Gui::calcHeight(const GuiStyle& style, std::string_view text, float width) const {
  TextFont font = style.font();
  // Padding is taken off the width before wrapping and added to the height afterwards, as paint
  // insets the rectangle by it; otherwise the lines could break differently from those painted.
  float inner = width - style.padding.horizontal();
  float wrap = style.wordWrap ? std::max(inner, 1.0f) : 0.0f;
  return TextLayout::height(*measurer_, text, font, wrap) + style.padding.vertical();
}

glm::vec2 Gui::calcSize(const GuiStyle& style, std::string_view text) const {
  TextFont font = style.font();
  // A wrap width of 0 keeps the text's own line breaks and adds none, whatever the style's
  // wordWrap says.
  auto lines = TextLayout::lines(*measurer_, text, font, 0.0f);
  float lh = measurer_->lineHeight(font.size, font.bold);
  glm::vec2 size{TextLayout::widestLine(lines) + style.padding.horizontal(),
                 lh * static_cast<float>(lines.size()) + style.padding.vertical()};
  // A fixed size replaces the measured one on its own axis, padding included; the other axis keeps
  // its measured value.
  if (style.fixedWidth > 0) size.x = style.fixedWidth;
  if (style.fixedHeight > 0) size.y = style.fixedHeight;
  return size;
}

}  // namespace qv
