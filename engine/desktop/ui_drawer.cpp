// Retained-UI drawing.
#include "engine/desktop/ui_drawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/canvas.h"

namespace qv {

ImU32 toImColour(const glm::vec4& c) {
  glm::vec4 k = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
  return IM_COL32(static_cast<int>(k.r), static_cast<int>(k.g), static_cast<int>(k.b), static_cast<int>(k.a));
}

float UiDrawer::cornerRadius(glm::vec2 size) { return std::min(std::min(size.x, size.y) * 0.22f, 32.0f); }

namespace {

using Box = ScreenBox;

bool plainFill(const UiDrawItem& it) {
  return it.kind == UiDrawKind::Image && it.texture.empty() && it.fill != UiFill::Radial && it.frame != "dropdown-arrow";
}

// Layout rectangles (y up) to screen boxes (y down) on a screen `height` pixels high.
Box toBox(const UiArea& r, float height) {
  glm::vec2 a(r.x, height - r.yMax()), z(r.xMax(), height - r.y);
  return {glm::min(a, z), glm::max(a, z)};
}

// Where a plain opaque panel surely covers what is under it: all of it but its rounded corners (inset to where
// the arc crosses 45 degrees), inside its mask. Empty for anything else.
Box solidOf(const UiDrawItem& it, const Box& mask, float height) {
  if (!plainFill(it) || it.colour.a < 0.999f || it.fill != UiFill::Whole) return {};
  Box r = toBox(it.rect, height);
  float inset = (it.frame == "rounded" || it.frame == "sliced") ? UiDrawer::cornerRadius(r.hi - r.lo) * 0.3f + 1.0f : 0.0f;
  return Box{r.lo + inset, r.hi - inset}.meet(mask);
}

}  // namespace

std::vector<ScreenBox> UiDrawer::opaqueAreas(const UiDrawList& ui, glm::vec2 size) {
  std::vector<ScreenBox> out;
  for (const UiDrawBatch& b : ui.batches) {
    if (b.world) continue;
    for (const UiDrawItem& it : b.items) {
      Box solid = solidOf(it, toBox(it.clip, size.y).meet({glm::vec2(0.0f), size}), size.y);
      if (!solid.empty()) out.push_back(solid);
    }
  }
  std::sort(out.begin(), out.end(), [](const Box& a, const Box& b) { return a.area() > b.area(); });
  return out;
}

bool UiDrawer::inPart(const UiDrawBatch& batch, UiDrawPart part) {
  bool over = batch.sortOrder >= Canvas::kOverlaySortOrder;
  return part == UiDrawPart::All || (part == UiDrawPart::OverGui) == over;
}

std::vector<UiPlannedItem> UiDrawer::plan(const UiDrawList& ui, glm::vec2 size, UiDrawPart part) {
  Space space{size.y};
  std::vector<UiPlannedItem> entries;
  std::vector<Box> solids;  // where each surely covers what is under it
  auto box = [&size](const UiArea& r) { return toBox(r, size.y); };
  for (const UiDrawBatch& b : ui.batches) {
    if (b.world || !inPart(b, part)) continue;
    for (const UiDrawItem& it : b.items) {
      // The item's mask in screen pixels (y down), kept inside the screen.
      Box mask = box(it.clip).meet({glm::vec2(0.0f), size});
      if (mask.empty()) continue;
      // Its own rectangle, with room for a shadow, or its lines of text (a caption puts pixels only where its
      // glyphs are, often a small part of a wide rectangle).
      Box reach = box(it.rect);
      if (it.kind == UiDrawKind::Text && !it.lines.empty()) reach = {glm::vec2(1e9f), glm::vec2(-1e9f)};
      for (const UiTextLine& l : it.lines) {
        glm::vec2 top = space.toScreen(l.topLeft);
        reach.lo = glm::min(reach.lo, top);
        reach.hi = glm::max(reach.hi, top + glm::vec2(l.width, it.fontSize * 1.5f));
      }
      float margin = reachMargin(it.fontSize);
      reach = Box{reach.lo - margin, reach.hi + margin}.meet(mask);
      UiPlannedItem e;
      e.item = &it;
      e.mask = mask;
      e.reach = reach;
      e.overGui = b.sortOrder >= Canvas::kOverlaySortOrder;
      entries.push_back(e);
      solids.push_back(solidOf(it, mask, size.y));
    }
  }
  // Opaque panels hide what was drawn before them (the room under the shop's card): an item wholly under a
  // later one is not drawn, and a translucent plain fill (a veil) is drawn around the largest one over it
  // instead of under it. Every pixel ends up as it would have.
  std::vector<Box> cover(entries.size());  // the largest solid panel after each item
  for (size_t i = entries.size(); i-- > 0;) {
    if (i + 1 < entries.size()) cover[i] = cover[i + 1].area() >= solids[i + 1].area() ? cover[i + 1] : solids[i + 1];
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    UiPlannedItem& e = entries[i];
    bool hidden = false;
    for (size_t j = i + 1; j < entries.size() && !hidden; ++j) hidden = !solids[j].empty() && solids[j].holds(e.reach);
    if (hidden) {
      e.shown = UiPlannedItem::Shown::Hidden;
      continue;
    }
    const UiDrawItem& it = *e.item;
    Box hole = cover[i].meet(box(it.rect).meet(e.mask));
    if (plainFill(it) && it.frame.empty() && it.fill == UiFill::Whole && !hole.empty() && hole.area() > 4096.0f) {
      e.shown = UiPlannedItem::Shown::AroundHole;
      e.hole = hole;
    }
  }
  return entries;
}

void UiDrawer::draw(const UiDrawList& ui, ImDrawList& list, glm::vec2 size, double seconds, UiDrawPart part) const {
  draw(plan(ui, size, part), list, size, seconds);
}

void UiDrawer::draw(const std::vector<UiPlannedItem>& plan, ImDrawList& list, glm::vec2 size, double seconds,
                    const std::vector<uint8_t>* leaveOut, UiDrawPart part) const {
  Space space{size.y};
  for (size_t i = 0; i < plan.size(); ++i) {
    const UiPlannedItem& e = plan[i];
    if (e.shown == UiPlannedItem::Shown::Hidden) continue;
    if (part != UiDrawPart::All && e.overGui != (part == UiDrawPart::OverGui)) continue;
    if (leaveOut && i < leaveOut->size() && (*leaveOut)[i]) continue;
    const UiDrawItem& it = *e.item;
    if (e.shown == UiPlannedItem::Shown::AroundHole) {
      // Four bands round the hole: above, below, and either side of it.
      const Box& hole = e.hole;
      Box r = toBox(it.rect, size.y).meet(e.mask);
      ImU32 col = toImColour(it.colour);
      Box bands[4] = {{r.lo, {r.hi.x, hole.lo.y}}, {{r.lo.x, hole.hi.y}, r.hi},
                      {{r.lo.x, hole.lo.y}, {hole.lo.x, hole.hi.y}}, {{hole.hi.x, hole.lo.y}, {r.hi.x, hole.hi.y}}};
      for (const Box& band : bands)
        if (!band.empty()) list.AddRectFilled({band.lo.x, band.lo.y}, {band.hi.x, band.hi.y}, col);
      continue;
    }
    list.PushClipRect({e.mask.lo.x, e.mask.lo.y}, {e.mask.hi.x, e.mask.hi.y}, true);
    item(it, list, space, seconds);
    list.PopClipRect();
  }
}

void UiDrawer::drawWorld(const UiDrawBatch& batch, ImDrawList& list) const {
  for (const UiDrawItem& it : batch.items) item(it, list, Space{0.0f}, 0.0);
}

void UiDrawer::item(const UiDrawItem& it, ImDrawList& list, const Space& space, double seconds) const {
  switch (it.kind) {
    case UiDrawKind::Image: image(it, list, space); break;
    case UiDrawKind::Text: text(it, list, space); break;
    case UiDrawKind::Caret: {
      if (std::fmod(seconds, 1.0) >= 0.55) break;  // blinks about once a second
      glm::vec2 p0 = space.toScreen({it.rect.x, it.rect.yMax()}), p1 = space.toScreen({it.rect.xMax(), it.rect.y});
      list.AddRectFilled({std::min(p0.x, p1.x), std::min(p0.y, p1.y)}, {std::max(p0.x, p1.x), std::max(p0.y, p1.y)},
                         toImColour(it.colour));
      break;
    }
  }
}

void UiDrawer::image(const UiDrawItem& it, ImDrawList& list, const Space& space) const {
  UiArea r = it.rect;
  DrawTexture tex = it.texture.empty() ? DrawTexture{} : textures_(it.texture);
  if (it.preserveAspect && tex.texture && r.width > 0 && r.height > 0) {
    float aspect = tex.texture->aspect(), fit = r.width / r.height;
    if (fit > aspect) {
      float w = r.height * aspect;
      r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    } else {
      float h = r.width / aspect;
      r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
  }
  glm::vec2 uv0(0, 0), uv1(1, 1);  // bottom-left and top-right of the picture
  if (it.fill == UiFill::Horizontal || it.fill == UiFill::Vertical) {
    float a = it.fillAmount;
    bool across = it.fill == UiFill::Horizontal, fromEnd = it.fillOrigin == 1;
    float len = across ? r.width : r.height;
    float keep = len * a, start = fromEnd ? len - keep : 0.0f;
    if (across) r = {r.x + start, r.y, keep, r.height}; else r = {r.x, r.y + start, r.width, keep};
    float u0 = fromEnd ? 1.0f - a : 0.0f, u1 = fromEnd ? 1.0f : a;
    if (across) { uv0.x = u0; uv1.x = u1; } else { uv0.y = u0; uv1.y = u1; }
  }
  if (r.width <= 0 || r.height <= 0) return;
  // Screen corners, y down: the picture's top (v = uv1.y) is at the top.
  glm::vec2 p0 = space.toScreen({r.x, r.yMax()}), p1 = space.toScreen({r.xMax(), r.y});
  glm::vec2 t0(uv0.x, uv1.y), t1(uv1.x, uv0.y);
  ImU32 col = toImColour(it.colour);
  ImTextureID id = tex.id ? tex.id : nullptr;

  if (it.frame == "dropdown-arrow") {
    glm::vec2 c = (p0 + p1) * 0.5f, h = glm::abs(p1 - p0) * 0.5f;
    list.AddTriangleFilled({c.x - h.x, c.y - h.y * 0.45f}, {c.x + h.x, c.y - h.y * 0.45f}, {c.x, c.y + h.y * 0.55f},
                           col);
    return;
  }
  if (it.fill == UiFill::Radial) {
    radial(list, p0, p1, t0, t1, it.fillAmount, col);
    return;
  }
  glm::vec2 lo = glm::min(p0, p1), hi = glm::max(p0, p1);
  bool rounded = it.frame == "rounded" || it.frame == "sliced";
  float radius = rounded ? cornerRadius(hi - lo) : 0.0f;
  if (rounded && it.colour.a > 0.6f && (hi - lo).y >= 16.0f) {
    // A soft shadow under raised panels and buttons. Only its lower band can show below the panel, so only
    // that band is drawn: a large panel's shadow costs a strip, not its whole area again.
    float top = std::max(lo.y, hi.y - radius - 4.0f);
    for (int i = 2; i >= 1; --i) {
      float g = static_cast<float>(i) * 1.5f;
      list.AddRectFilled({lo.x - g * 0.3f, top}, {hi.x + g * 0.3f, hi.y + g}, IM_COL32(40, 20, 60, static_cast<int>(26 * it.colour.a)),
                         radius + g * 0.5f, ImDrawFlags_RoundCornersBottom);
    }
  }
  if (!id) {
    list.AddRectFilled({lo.x, lo.y}, {hi.x, hi.y}, col, radius);
    return;
  }
  list.AddImageRounded(id, {lo.x, lo.y}, {hi.x, hi.y}, {t0.x, t0.y}, {t1.x, t1.y}, col, radius);
}

void UiDrawer::radial(ImDrawList& list, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, float amount,
                      ImU32 col) const {
  if (amount <= 0.0f) return;
  // A pie clockwise from the top; each vertex takes the picture's uv at its place in the rectangle.
  glm::vec2 lo = glm::min(p0, p1), hi = glm::max(p0, p1), c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  auto uvAt = [&](glm::vec2 p) { return glm::mix(uv0, uv1, (p - p0) / (p1 - p0)); };
  int steps = std::max(3, static_cast<int>(48 * amount));
  float start = -std::numbers::pi_v<float> * 0.5f, sweep = 2.0f * std::numbers::pi_v<float> * std::min(amount, 1.0f);
  list.PrimReserve(steps * 3, steps + 2);
  ImDrawIdx base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  glm::vec2 cu = uvAt(c);
  list.PrimWriteVtx({c.x, c.y}, {cu.x, cu.y}, col);
  for (int i = 0; i <= steps; ++i) {
    float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
    glm::vec2 d(std::cos(a), std::sin(a));
    // Out to the rectangle's edge, so a full turn fills the whole picture.
    float k = std::min(half.x / std::max(std::abs(d.x), 1e-6f), half.y / std::max(std::abs(d.y), 1e-6f));
    glm::vec2 p = c + d * k, u = uvAt(p);
    list.PrimWriteVtx({p.x, p.y}, {u.x, u.y}, col);
  }
  for (int i = 0; i < steps; ++i) {
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
  }
}

void UiDrawer::text(const UiDrawItem& it, ImDrawList& list, const Space& space) const {
  ImU32 col = toImColour(it.colour);
  for (const UiTextLine& l : it.lines) {
    glm::vec2 top = space.toScreen(l.topLeft);
    text_.line(list, l.text, top, it.fontSize, it.bold, it.italic, col);
  }
}

}  // namespace qv
