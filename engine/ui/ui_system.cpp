// The retained UI's pointer and keyboard handling, hit testing and automation actions.
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"

namespace qv {
namespace {

// Named keys an input field reacts to.
constexpr std::array<std::string_view, 7> kEditingKeys{"backspace", "delete", "left", "right",
                                                       "home",      "end",    "return"};

std::string quoted(const GameObject& obj) { return "'" + obj.name() + "'"; }

}  // namespace

// [SECTION] set-up

UiSystem::UiSystem(Engine& engine, std::shared_ptr<const TextMeasurer> measurer) : engine_(engine) {
  setMeasurer(std::move(measurer));
}

UiSystem::~UiSystem() {
  // Canvases keep a plain pointer back to this system, which must not outlive it.
  for (Canvas* c : canvases_) c->system_ = nullptr;
}

void UiSystem::setMeasurer(std::shared_ptr<const TextMeasurer> m) {
  // Null falls back to the monospace measurer, so measurer_ can be dereferenced without a check.
  measurer_ = m ? std::move(m) : std::make_shared<MonospaceMeasurer>();
}

void UiSystem::addCanvas(Canvas& c) {
  // A canvas listed twice would be laid out twice, so a repeated registration does nothing.
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end());
}

// The press is dropped without up, click or end-drag calls, and the focused field without endEdit.
void UiSystem::sceneUnloading(Scene&) {
  press_ = {};
  hovered_ = {};
  focused_ = {};
  open_.reset();
}

// [SECTION] layout and hit testing

void UiSystem::setInsets(UiInsets insets) {
  if (insets == insets_) return;
  insets_ = insets;
  // Handlers may change the insets in mid-frame; later hit tests of that frame then use the new
  // bands.
  layersValid_ = false;
  shareInsets();
}

// The immediate-mode GUI's layouts stay clear of the same bands as the canvases.
void UiSystem::shareInsets() const {
  if (Gui* gui = engine_.system<Gui>()) gui->setInsets(insets_.top, insets_.bottom);
}

UiLayout UiSystem::geometry() const { return UiLayout(engine_.input().screenSize(), insets_); }

glm::vec2 UiSystem::canvasSize(const Canvas& c) const {
  UiArea a = geometry().areaOf(c);
  glm::ivec2 px{static_cast<int>(std::lround(a.width)), static_cast<int>(std::lround(a.height))};
  // The rounded pixel size only picks the scale; the division uses the exact size. An area of 1000
  // by 500 at 2 pixels per unit gives 500 by 250.
  return a.size() / c.pixelsPerUnit(px);
}

std::vector<UiLayer> UiSystem::layout() const { return geometry().build(canvases_); }

// The reference stays valid, but its contents are replaced by the first call after handlersRan, so
// don't keep nodes from it across handler calls.
const std::vector<UiLayer>& UiSystem::frameLayers() const {
  if (!layersValid_) {
    layers_ = layout();
    layersValid_ = true;
  }
  return layers_;
}

// Between frames there is no cached layout to rely on, so each call builds its own.
GameObject* UiSystem::raycast(glm::vec2 p) const { return inFrame_ ? hitIn(frameLayers(), p) : hitIn(layout(), p); }

GameObject* UiSystem::hitIn(const std::vector<UiLayer>& layers, glm::vec2 p, const UiLayer** layerHit) {
  // Walks backwards because later layers and nodes lie on top. A point must be inside both the
  // element's rectangle and its clip, so the part of an element that is clipped away takes no
  // press.
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    if (layer->root->renderMode == CanvasRenderMode::World) continue;
    for (auto n = layer->nodes.rbegin(); n != layer->nodes.rend(); ++n)
      if (n->parts.takesPointer() && n->at.screen.contains(p) && n->at.clip.contains(p)) {
        if (layerHit) *layerHit = &*layer;
        return n->object;
      }
  }
  return nullptr;
}

bool UiSystem::overOverlay(glm::vec2 p) const {
  // Declared out here because layer points into it after the conditional; within a frame it stays
  // empty and the cached layout is used without a copy.
  std::vector<UiLayer> fresh;
  const std::vector<UiLayer>& layers = inFrame_ ? frameLayers() : (fresh = layout());
  const UiLayer* layer = nullptr;
  return hitIn(layers, p, &layer) && layer->sortOrder >= Canvas::kOverlaySortOrder;
}

std::optional<UiArea> UiSystem::screenRect(const GameObject& obj) const {
  auto at = geometry().place(obj);
  if (!at || at->root->renderMode == CanvasRenderMode::World) return std::nullopt;
  return at->screen;
}

std::optional<UiDropdownList> UiSystem::openIn(const std::vector<UiLayer>& layers) const {
  for (const UiLayer& layer : layers)
    for (const UiNode& n : layer.nodes)
      if (UiDropdown* d = n.parts.dropdown; d && d->expanded())
        return UiDropdownList::at(*d, n.at, engine_.input().screenSize());
  return std::nullopt;
}

std::optional<UiDropdownList> UiSystem::openDropdown() const { return openIn(layout()); }

void UiSystem::refreshOpenList() {
  // Rebuilt each frame, since the list's place and its dropdown pointer may be out of date after
  // objects moved or went away.
  open_.reset();
  for (const UiLayer& layer : frameLayers())  // one list open at a time: the first found stays
    for (const UiNode& n : layer.nodes)
      if (UiDropdown* d = n.parts.dropdown; d && d->expanded()) {
        if (open_)
          d->hide();
        else
          open_ = UiDropdownList::at(*d, n.at, engine_.input().screenSize());
      }
}

UiDrawList UiSystem::drawList() const {
  // One layout serves both the painter and the open list, so the two agree on where things are.
  std::vector<UiLayer> layers = layout();
  return UiPainter(*measurer_).paint(layers, openIn(layers));
}

// [SECTION] the pointer

void UiSystem::beginFrame() {
  Input& in = engine_.input();
  glm::vec2 p = in.pointerPosition();
  // A field can end its own edit; the leftover reference is dropped here.
  if (UiInputField* f = focused_.get(); f && !f->focused()) focused_ = {};
  shareInsets();  // also to a GUI added after the last change
  inFrame_ = true;
  layersValid_ = false;
  refreshOpenList();
  // Judged on the picture the player saw when pressing, before any handler hides or shows an advert.
  in.setPointerOverOverlay(overOverlay(p));
  if (in.pointerPressed()) press(p);
  // Skipped in the frame of the press, where press has just recorded this position.
  if (in.pointerHeld() && !in.pointerPressed()) move(p);
  if (in.pointerReleased()) release(p);
  if (in.wheel() != 0.0f) wheel(p, in.wheel());
  hover(p, in.pointerHeld());
  keyboard(in);
  // An active press keeps the pointer over the UI even when a drag has left its element, so the
  // scene does not react halfway through.
  in.setPointerOverUi(press_.active || (open_ && open_->list.contains(p)) || raycast(p) != nullptr);
  inFrame_ = false;
  // The nodes hold plain object pointers, which are not kept past the frame.
  layers_.clear();
}

// Climbs from the hit element to the nearest object that reacts, so pressing a label inside a
// button presses the button. Null if no ancestor reacts.
GameObject* UiSystem::pressHandlerOf(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    if (o->get<UiSelectable>() || !handlersOn(*o).empty()) return o;
  return nullptr;
}

// The wheel moves the scroll view under the pointer as a drag would: a notch up shows what lies above, by a
// tenth of the screen's height.
void UiSystem::wheel(glm::vec2 p, float notches) {
  for (GameObject* o = raycast(p); o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    if (auto* scroll = o->get<UiScrollView>()) {
      // On a screen 1080 pixels high, one notch up scrolls by -108.
      float step = 0.1f * static_cast<float>(engine_.input().screenSize().y);
      scroll->scrollBy({0.0f, -notches * step});
      return;
    }
}

// Searched apart from the press target, so a button in a scroll view can take the press while the
// scroll view takes the drag. The nearest match wins: a slider in that view keeps its own drags.
GameObject* UiSystem::dragHandlerOf(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
    if (o->get<UiScrollView>()) return o;
    for (UiSelectable* s : o->getAll<UiSelectable>())
      if (s->handlesDrag()) return o;
    for (UiPointerHandler* h : handlersOn(*o))
      if (h->handlesDrag()) return o;
  }
  return nullptr;
}

// Returns a separate list, so a handler that adds a component does not disturb the caller's loop.
std::vector<UiPointerHandler*> UiSystem::handlersOn(GameObject& obj) {
  std::vector<UiPointerHandler*> out;
  for (const auto& c : obj.components()) {
    auto* h = dynamic_cast<UiPointerHandler*>(c.get());
    if (!h) continue;
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b && !b->isActiveAndEnabled()) continue;  // a switched-off behaviour hears nothing
    out.push_back(h);
  }
  return out;
}

UiPointerEvent UiSystem::eventFor(GameObject& obj, glm::vec2 p, glm::vec2 delta) const {
  UiPointerEvent e;
  e.position = p;
  // Read from press_, so press_.at has to be set before an event is built and press_ reset only
  // after the last one.
  e.pressPosition = press_.at;
  e.delta = delta;
  e.area = screenRect(obj).value_or(UiArea{});
  return e;
}

// True means the list took the press and nothing beneath may see it. The press counts as active
// even when it only closes the list.
bool UiSystem::pressOpenList(glm::vec2 p) {
  if (!open_) return false;
  press_.active = true;
  press_.listItem = open_->itemAt(p);
  if (press_.listItem < 0) {  // outside the list: it closes, and the press goes no further
    open_->dropdown->hide();
    open_.reset();
    press_.swallowed = true;
    handlersRan();
  }
  return true;
}

void UiSystem::press(glm::vec2 p) {
  press_ = {};
  press_.at = press_.last = p;
  if (pressOpenList(p)) return;
  GameObject* hit = raycast(p);
  // An element without any handler still claims the press, so a plain panel shields the scene
  // behind it.
  press_.active = hit != nullptr;  // a press on no element belongs to the scene
  GameObject* target = pressHandlerOf(hit);
  // Comes before the early return so that a press on empty space also ends the edit. Pressing the
  // focused field itself keeps it.
  if (UiInputField* f = focusedField(); f && &f->gameObject() != target) clearFocus();
  if (!hit) return;
  press_.target = ObjectRef(target);
  press_.dragTarget = ObjectRef(dragHandlerOf(hit));
  press_.eligibleForClick = target != nullptr;
  if (target) {
    UiPointerEvent e = eventFor(*target, p, {0, 0});
    for (UiSelectable* s : target->getAll<UiSelectable>()) {
      // Set before pointerDown so that state() already reports the press there.
      s->setPointer(true, true);
      s->pointerDown(e);
    }
    for (UiPointerHandler* h : handlersOn(*target)) h->onPointerDown(e);
    handlersRan();
  }
  // A slider follows the pointer from the first moment; other drags wait for the threshold.
  if (GameObject* d = press_.dragTarget.get(); d && d == target)
    for (UiSelectable* s : d->getAll<UiSelectable>())
      if (s->handlesDrag()) press_.dragging = true;
}

// Ends the press for its target with an up but no click. Clearing press_.target first means
// release finds no target and sends no second up.
void UiSystem::cancelClick(glm::vec2 p) {
  GameObject* target = press_.target.get();
  press_.target = {};
  press_.eligibleForClick = false;
  if (!target) return;
  UiPointerEvent e = eventFor(*target, p, {0, 0});
  for (UiSelectable* s : target->getAll<UiSelectable>()) s->setPointer(false, false);
  for (UiPointerHandler* h : handlersOn(*target)) h->onPointerUp(e);
  handlersRan();
}

// Needs a live dragTarget, which move checks. If the same object took the press, its click stays
// possible.
void UiSystem::beginDrag(glm::vec2 p) {
  GameObject* d = press_.dragTarget.get();
  press_.dragging = true;
  if (d != press_.target.get()) cancelClick(p);  // a drag that belongs elsewhere is no click
  for (UiPointerHandler* h : handlersOn(*d)) h->onBeginDrag(eventFor(*d, p, {0, 0}));
  dragTo(p, p - press_.at);  // catch up with the distance travelled before the drag began
}

void UiSystem::dragTo(glm::vec2 p, glm::vec2 delta) {
  // Looked up again because onBeginDrag may have destroyed the object.
  GameObject* d = press_.dragTarget.get();
  if (!d) return;
  UiPointerEvent e = eventFor(*d, p, delta);
  for (UiSelectable* s : d->getAll<UiSelectable>())
    if (s->handlesDrag()) s->drag(e);
  if (auto* scroll = d->get<UiScrollView>()) scroll->scrollBy(delta);
  for (UiPointerHandler* h : handlersOn(*d)) h->onDrag(e);
  handlersRan();
}

void UiSystem::move(glm::vec2 p) {
  if (!press_.active || press_.swallowed || press_.listItem >= 0) return;
  glm::vec2 delta = p - press_.last;
  // Measured from the press point, not the last frame, so slow travel adds up: at 4 pixels a frame
  // the drag begins in the third, at 12.
  if (!press_.dragging && press_.dragTarget.get() && glm::length(p - press_.at) >= kDragThreshold)
    beginDrag(p);
  else if (press_.dragging && delta != glm::vec2(0.0f))
    dragTo(p, delta);
  // Read after the drag step, since beginDrag may have cancelled the target. Updating inside lets
  // the pressed look come and go with the pointer.
  if (GameObject* target = press_.target.get()) {
    bool inside = pressHandlerOf(raycast(p)) == target;
    for (UiSelectable* s : target->getAll<UiSelectable>()) s->setPointer(true, inside);
  }
  press_.last = p;
}

void UiSystem::releaseOpenList(glm::vec2 p) {
  // An option is chosen only if the release is on the one that was pressed; otherwise the list
  // stays open. A swallowed press has no option and is just cleared.
  if (open_ && press_.listItem >= 0 && open_->itemAt(p) == press_.listItem) {
    // Copied out because open_ is reset before setValue, so the list is already closed when the
    // value changes.
    UiDropdown* d = open_->dropdown;
    d->hide();
    open_.reset();
    d->setValue(press_.listItem);
  }
  press_ = {};
  handlersRan();
}

void UiSystem::release(glm::vec2 p) {
  if (press_.swallowed || press_.listItem >= 0) return releaseOpenList(p);
  if (!press_.active) return;
  // Takes in travel made in the release frame, which may still start a drag and so cancel the
  // click.
  move(p);
  GameObject* target = press_.target.get();
  if (target) {
    UiPointerEvent e = eventFor(*target, p, {0, 0});
    for (UiSelectable* s : target->getAll<UiSelectable>()) s->setPointer(false, false);
    for (UiPointerHandler* h : handlersOn(*target)) h->onPointerUp(e);
    // Compares handlers, not hit elements: pressing a button's label and releasing on its icon
    // still clicks.
    if (press_.eligibleForClick && pressHandlerOf(raycast(p)) == target) {
      // A click may destroy its own object; the handlers are then skipped.
      ObjectRef keep(target);
      for (UiSelectable* s : target->getAll<UiSelectable>()) s->pointerClick(*this);
      if (keep.get())
        for (UiPointerHandler* h : handlersOn(*target)) h->onPointerClick(e);
    }
  }
  if (GameObject* d = press_.dragTarget.get(); d && press_.dragging)
    for (UiPointerHandler* h : handlersOn(*d)) h->onEndDrag(eventFor(*d, p, {0, 0}));
  press_ = {};
  handlersRan();
}

void UiSystem::hover(glm::vec2 p, bool held) {
  if (held) return;  // the pressed element keeps the pointer until release
  // Compares the reacting objects, so moving between the children of one button causes no hover
  // change.
  GameObject* now = pressHandlerOf(raycast(p));
  GameObject* was = hovered_.get();
  if (now == was) return;
  if (was)
    for (UiSelectable* s : was->getAll<UiSelectable>()) s->setHovered(false);
  if (now)
    for (UiSelectable* s : now->getAll<UiSelectable>()) s->setHovered(true);
  hovered_ = ObjectRef(now);
}

// [SECTION] the keyboard

UiInputField* UiSystem::focusedField() const {
  UiInputField* f = focused_.get();
  // Checks the field too, as it may have ended its edit while still referenced here.
  return f && f->focused() ? f : nullptr;
}

void UiSystem::focus(UiInputField& field) {
  // The old field's edit ends before the new one begins; focusing the same field again does not
  // end its edit.
  if (UiInputField* f = focusedField(); f && f != &field) f->endEdit();
  focused_ = Ref<UiInputField>(&field);
  field.beginEdit();
}

void UiSystem::clearFocus() {
  UiInputField* f = focusedField();
  // Cleared before endEdit so that code run by it sees no focus, and a focus it sets is not wiped
  // afterwards.
  focused_ = {};
  if (f) f->endEdit();
}

void UiSystem::keyboard(const Input& in) {
  UiInputField* f = focusedField();
  if (!f) return;
  // Text goes first, so a letter typed in the same frame as return still gets in before the edit
  // ends.
  if (!in.typedText().empty()) f->typeText(in.typedText());
  // Return stands last in the list, so the other keys of the frame are applied before it can end
  // the edit.
  for (std::string_view k : kEditingKeys)
    if (in.keyPressed(k) && f->pressKey(k)) {
      focused_ = {};  // return ended the edit
      return;
    }
}

// [SECTION] automation

std::optional<std::string> UiSystem::textOf(const GameObject& obj) const {
  // The order matters: a field's own text must win over that of a text child.
  if (auto* f = obj.get<UiInputField>()) return f->text();
  if (auto* d = obj.get<UiDropdown>()) return d->captionText();
  if (auto* t = obj.get<UiText>()) return t->text;
  if (auto* t = obj.getInChildren<UiText>()) return t->text;
  return std::nullopt;
}

UiOutcome UiSystem::usableForAutomation(GameObject& obj) const {
  if (!UiLayout::shown(obj))
    return UiOutcome::fail(quoted(obj) + " is not shown (inactive, disabled canvas or no canvas)");
  // One non-interactable selectable is enough to refuse the whole object.
  for (UiSelectable* s : obj.getAll<UiSelectable>())
    if (!s->interactable) return UiOutcome::fail(quoted(obj) + " is not interactable");
  return {};
}

GameObject* UiSystem::find(std::string_view name) const { return engine_.find(name); }

namespace {
UiOutcome missing(std::string_view name) { return UiOutcome::fail("no active object named '" + std::string(name) + "'"); }
}  // namespace

UiOutcome UiSystem::click(std::string_view name) {
  GameObject* o = find(name);
  return o ? click(*o) : missing(name);
}

UiOutcome UiSystem::setToggle(std::string_view name, bool on) {
  GameObject* o = find(name);
  return o ? setToggle(*o, on) : missing(name);
}

UiOutcome UiSystem::type(std::string_view name, std::string_view text) {
  GameObject* o = find(name);
  return o ? type(*o, text) : missing(name);
}

// Plays down, up and click in one call, without a press_ or a drag. The selectables get only
// pointerClick, not pointerDown, so clicking a slider this way does not move it.
UiOutcome UiSystem::click(GameObject& obj) {
  std::vector<UiSelectable*> selectables = obj.getAll<UiSelectable>();
  std::vector<UiPointerHandler*> handlers = handlersOn(obj);
  if (selectables.empty() && handlers.empty()) return UiOutcome::fail(quoted(obj) + " has no button or toggle");
  if (UiOutcome ok = usableForAutomation(obj); !ok) return ok;
  ObjectRef keep(&obj);
  UiPointerEvent e = eventFor(obj, screenRect(obj).value_or(UiArea{}).center(), {0, 0});
  // Between frames a handler's destroyNow frees the object at once: check it is still there before each step.
  for (UiPointerHandler* h : handlers)
    if (keep.get()) h->onPointerDown(e);
  for (UiPointerHandler* h : handlers)
    if (keep.get()) h->onPointerUp(e);
  for (UiSelectable* s : selectables)
    if (keep.get()) s->pointerClick(*this);
  // Gathered afresh, so a behaviour switched off by the earlier steps does not hear the click.
  if (keep.get())
    for (UiPointerHandler* h : handlersOn(obj)) h->onPointerClick(e);
  return {};
}

UiOutcome UiSystem::setToggle(GameObject& obj, bool on) {
  auto* t = obj.get<UiToggle>();
  if (!t) return UiOutcome::fail(quoted(obj) + " has no toggle");
  if (UiOutcome ok = usableForAutomation(obj); !ok) return ok;
  // Sets the state outright rather than clicking, so asking twice for on does not flip it back.
  t->setIsOn(on);
  return {};
}

UiOutcome UiSystem::type(GameObject& obj, std::string_view text) {
  auto* f = obj.get<UiInputField>();
  if (!f) return UiOutcome::fail(quoted(obj) + " has no input field");
  if (UiOutcome ok = usableForAutomation(obj); !ok) return ok;
  // Runs a whole edit in one call: focus ends any other field's edit, and clearFocus ends this one
  // after the text is in.
  focus(*f);
  f->typeText(text);
  clearFocus();
  return {};
}

}  // namespace qv
