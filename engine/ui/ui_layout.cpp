// The per-frame UI layout walk.
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace qv {

// Works out rectangles, pixel mappings and clips by walking canvas trees from the root down. For
// each active, enabled root canvas, build starts a layer with rootOf, then visit recurses,
// deriving each child from its parent through childOf and opening another layer where a nested
// canvas sorts by itself. For one object, place climbs to the root canvas and repeats the same
// steps back down, so its clip handling must stay in step with build and visit.
UiArea UiLayout::areaOf(const Canvas& c) const {
  float w = static_cast<float>(screen_.x), h = static_cast<float>(screen_.y);
  if (c.ignoresInsets) return {0, 0, w, h};
  // At least one pixel of height is left, however large the insets.
  float bottom = std::clamp(insets_.bottom, 0.0f, std::max(0.0f, h - 1.0f));
  // The bottom inset is served first and the top gets what remains. On a screen 100 high with
  // insets 80 and 50, bottom stays 80, top is cut to 19 and one pixel is left.
  float top = std::clamp(insets_.top, 0.0f, std::max(0.0f, h - 1.0f - bottom));
  return {0, bottom, w, h - bottom - top};
}

UiPlacement UiLayout::rootOf(Canvas& c) const {
  UiPlacement p;
  p.root = &c;
  if (c.renderMode == CanvasRenderMode::World) {
    const UiRect* r = c.gameObject().get<UiRect>();
    glm::vec2 size = r ? r->sizeDelta : glm::vec2(100.0f);
    glm::vec2 pivot = r ? r->pivot : glm::vec2(0.5f);
    // Puts the pivot at the origin of the canvas's own units: size 100 with pivot 0.5 spans -50 to
    // 50.
    p.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    p.screen = p.local;
    p.clip = UiArea::everything();
    return p;
  }
  // The canvas scales to the area it is given, as if that were the screen: a band taken off the bottom
  // moves everything up and, by the canvas's match, shrinks it.
  UiArea area = areaOf(c);
  float ppu = c.pixelsPerUnit({static_cast<int>(std::lround(area.width)), static_cast<int>(std::lround(area.height))});
  p.local = {0, 0, area.width / ppu, area.height / ppu};
  p.map = {glm::vec2(ppu), area.min()};
  p.screen = p.map.apply(p.local);
  // The clip is the whole screen, not the inset area, so elements reaching past the canvas's edge
  // still show there.
  p.clip = {0, 0, static_cast<float>(screen_.x), static_cast<float>(screen_.y)};
  return p;
}

UiPlacement UiLayout::childOf(const UiPlacement& parent, const GameObject& obj, const UiParts& parts) {
  UiPlacement p;
  p.root = parent.root;
  const UiRect* r = parts.rect;
  p.local = r ? r->areaIn(parent.local) : parent.local;
  glm::vec2 pivot = r ? r->pivotIn(parent.local) : parent.local.center();
  glm::vec3 s = obj.transform().localScale();
  // Scale goes into the map only, while local keeps its unscaled size. At scale 0.9 a 100-unit
  // element covers 90 units' worth of pixels, yet its children are still laid out in 100 units and
  // shrink with it.
  p.map = parent.map.scaledAbout(pivot, {s.x, s.y});
  p.screen = p.map.apply(p.local);
  p.clip = parent.clip;  // what the parent lets show; its own mask applies to its children
  return p;
}

namespace {

// Active objects in a tree: the node list is reserved once instead of growing through a frame's walk.
size_t countActive(const GameObject& obj) {
  if (!obj.activeInHierarchy()) return 0;
  size_t n = 1;
  for (const Transform* kid : obj.transform().children()) n += countActive(kid->gameObject());
  return n;
}

}  // namespace

std::vector<UiLayer> UiLayout::build(const std::vector<Canvas*>& canvases) const {
  std::vector<UiLayer> out;
  for (Canvas* c : canvases) {
    GameObject& obj = c->gameObject();
    if (!c->enabled() || !obj.activeInHierarchy() || !c->isRoot()) continue;
    UiLayer layer{c, c, c->sortOrder, obj.id(), {}};
    UiPlacement root = rootOf(*c);
    UiParts parts = UiParts::of(obj);
    // An upper bound, since nodes under a separately sorted canvas are counted here but stored in
    // that canvas's own layer.
    layer.nodes.reserve(countActive(obj));
    layer.nodes.push_back({&obj, root, parts});
    UiPlacement forKids = root;
    // A mask cuts the children only; the root's own node was stored with the unmasked clip.
    if (parts.clipsChildren()) forKids.clip = root.clip.intersect(root.screen);
    for (Transform* kid : obj.transform().children()) visit(kid->gameObject(), forKids, layer, out);
    out.push_back(std::move(layer));
  }
  // Needed because visit appends a nested layer before the layer that contains it, so the order in
  // out is not yet the drawing order.
  std::stable_sort(out.begin(), out.end(), [](const UiLayer& a, const UiLayer& b) {
    return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.tie < b.tie;
  });
  return out;
}

void UiLayout::visit(GameObject& obj, const UiPlacement& parent, UiLayer& layer, std::vector<UiLayer>& out) const {
  if (!obj.activeInHierarchy()) return;
  UiParts parts = UiParts::of(obj);
  Canvas* nested = parts.canvas;
  // A disabled nested canvas hides its whole subtree, not just itself.
  if (nested && !nested->enabled()) return;
  UiPlacement at = childOf(parent, obj, parts);
  UiLayer own;
  bool separate = nested && nested->overrideSorting;
  if (separate) own = UiLayer{nested, layer.root, nested->sortOrder, obj.id(), {}};
  // Children go to whichever layer this object joined, so a nested canvas without its own sorting
  // stays in the surrounding layer.
  UiLayer& target = separate ? own : layer;
  target.nodes.push_back({&obj, at, parts});
  UiPlacement forKids = at;
  if (parts.clipsChildren()) forKids.clip = at.clip.intersect(at.screen);
  for (Transform* kid : obj.transform().children()) visit(kid->gameObject(), forKids, target, out);
  // Appended only after the recursion, which fills own through target. As own is a local, growth
  // of out meanwhile cannot invalidate that reference.
  if (separate) out.push_back(std::move(own));
}

std::optional<UiPlacement> UiLayout::place(const GameObject& obj) const {
  std::vector<const GameObject*> chain;  // obj up to (not including) the root canvas
  Canvas* root = nullptr;
  for (const Transform* t = &obj.transform(); t; t = t->parent()) {
    Canvas* c = t->gameObject().get<Canvas>();
    if (c && c->isRoot()) {
      root = c;
      break;
    }
    chain.push_back(&t->gameObject());
  }
  if (!root) return std::nullopt;
  UiPlacement at = rootOf(*root);
  UiArea clip = UiParts::of(root->gameObject()).clipsChildren() ? at.clip.intersect(at.screen) : at.clip;
  // The chain was gathered from the object upwards, so it is read backwards to place parents
  // first. The clip travels beside the placement because the result must carry the element's own
  // clip, without its own mask.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    UiPlacement parent = at;
    parent.clip = clip;
    UiParts parts = UiParts::of(**it);
    at = childOf(parent, **it, parts);
    clip = parts.clipsChildren() ? at.clip.intersect(at.screen) : at.clip;
  }
  return at;
}

bool UiLayout::shown(const GameObject& obj) {
  if (!obj.activeInHierarchy()) return false;
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().get<Canvas>()) {
      if (!c->enabled()) return false;
      // Only reaching an enabled root canvas counts as shown; running out of parents first gives
      // false.
      if (c->isRoot()) return true;
    }
  return false;
}

}  // namespace qv
