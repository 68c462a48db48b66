// The retained UI's items in the settled layer.
#include "engine/desktop/ui_layer.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <unordered_map>

namespace qv {

namespace {

uint64_t mixFloat(uint64_t h, float v) { return mixHash(h, std::bit_cast<uint32_t>(v)); }

// The length goes in ahead of the text's hash. std::hash promises equal results only within one
// run of the program, so signatures built from it must not be stored or compared between runs.
uint64_t mixText(uint64_t h, std::string_view s) {
  h = mixHash(h, s.size());
  return mixHash(h, std::hash<std::string_view>{}(s));
}

uint64_t mixBox(uint64_t h, const ScreenBox& b) {
  for (float v : {b.lo.x, b.lo.y, b.hi.x, b.hi.y}) h = mixFloat(h, v);
  return h;
}

// Pixels that a box's edge may reach past it (anti-aliased fringes, a scissor rounded out).
constexpr float kFringe = 1.0f;

ScreenBox grown(const ScreenBox& b, float by) { return {b.lo - by, b.hi + by}; }

}  // namespace

uint64_t UiLayerChoice::signature(const UiPlannedItem& e, const TextureState& textures) {
  const UiDrawItem& it = *e.item;
  if (it.kind == UiDrawKind::Caret) return 0;  // blinks: it would settle and leave twice a second
  uint64_t h = mixHash(0x0B1Eull, static_cast<uint64_t>(it.kind) + 1);
  h = mixHash(h, static_cast<uint64_t>(e.shown) * 2 + (e.overGui ? 1 : 0));
  // An item's own fields can stay the same while the panels over it move, so the mask, the reach
  // and the hole count as part of what it draws.
  h = mixBox(mixBox(mixBox(h, e.mask), e.reach), e.hole);
  for (float v : {it.rect.x, it.rect.y, it.rect.width, it.rect.height, it.colour.r, it.colour.g, it.colour.b,
                  it.colour.a, it.fillAmount, it.fontSize})
    h = mixFloat(h, v);
  // Packs three values into one without overlap: the origin's two bits give 0 to 6, the flag adds
  // 0 or 1, and the fill starts at 8. Origin 3 with the flag set gives 7.
  h = mixHash(h, static_cast<uint64_t>(it.fill) * 8 + static_cast<uint64_t>(it.fillOrigin & 3) * 2 +
                     (it.preserveAspect ? 1 : 0));
  h = mixHash(h, (it.bold ? 1 : 0) + (it.italic ? 2 : 0));
  h = mixText(mixText(h, it.texture), it.frame);
  // The name alone would miss a picture replaced under the same name, so what the callback answers
  // for it is mixed in too.
  if (!it.texture.empty()) h = mixHash(h, textures ? textures(it.texture) : 0);
  for (const UiTextLine& l : it.lines) {
    h = mixText(h, l.text);
    for (float v : {l.topLeft.x, l.topLeft.y, l.width}) h = mixFloat(h, v);
  }
  // 0 is the caret's answer, so a hash that happens to come out as 0 is moved to 1.
  return h == 0 ? 1 : h;
}

ScreenBox UiLayerChoice::guiReach(const GuiDrawCommand& c, glm::vec2 size) {
  ScreenBox r{{c.rect.x, c.rect.y}, {c.rect.xMax(), c.rect.yMax()}};
  for (const GuiTextRun& l : c.lines) {
    r.lo = glm::min(r.lo, l.position);
    r.hi = glm::max(r.hi, l.position + glm::vec2(l.width, c.fontSize * 1.5f));
  }
  float margin = UiDrawer::reachMargin(c.fontSize);
  ScreenBox clip{{c.clip.x, c.clip.y}, {c.clip.xMax(), c.clip.yMax()}};
  // The margin is added before the clip is applied; added afterwards, it would claim pixels that
  // the clip keeps the command from touching.
  return grown(r, margin).meet(clip).meet({glm::vec2(0.0f), size});
}

void UiLayerChoice::beginFrame(const std::vector<UiPlannedItem>& plan, const TextureState& textures) {
  plan_ = &plan;
  const size_t n = plan.size();
  ids_.resize(n);
  signatures_.resize(n);
  settled_.assign(n, 0);
  // An item's lasting id: the element that made it, its kind and how many of the same came before it.
  std::unordered_map<uint64_t, uint64_t> seen;
  set_.beginFrame(0);
  for (size_t i = 0; i < n; ++i) {
    const UiPlannedItem& e = plan[i];
    uint64_t id = mixHash(mixHash(std::bit_cast<uintptr_t>(e.item->source), static_cast<uint64_t>(e.item->kind)),
                          e.overGui ? 1 : 2);
    // The count starts at 0 and follows the plan's order: two items alike in source, kind and part
    // get ids mixed with 0 and 1. Putting another like them in front shifts the ids of those
    // behind.
    id = mixHash(id, seen[id]++);
    ids_[i] = id;
    signatures_[i] = signature(e, textures);
    settled_[i] = set_.settled(id, signatures_[i]) ? 1 : 0;
  }
  set_.endFrame();
  clear();
}

void UiLayerChoice::clear() {
  chosen_.assign(ids_.size(), 0);
  count_ = 0;
  key_ = 0;
}

void UiLayerChoice::choose(const std::vector<ScreenBox>& everyFrame, const std::vector<ScreenBox>& gui) {
  clear();
  if (!plan_) return;
  std::vector<ScreenBox> drawnEachFrame;  // the items before this one that stay out
  uint64_t key = 0x1A7E5ull;
  for (size_t i = 0; i < plan_->size(); ++i) {
    const UiPlannedItem& e = (*plan_)[i];
    if (e.shown == UiPlannedItem::Shown::Hidden) continue;  // draws nothing, wherever it would go
    ScreenBox reach = grown(e.reach, kFringe);
    auto meetsAny = [&reach](const std::vector<ScreenBox>& boxes) {
      return std::any_of(boxes.begin(), boxes.end(), [&reach](const ScreenBox& b) { return meets(reach, b); });
    };
    bool in = settled_[i] && !meetsAny(everyFrame) && !meetsAny(drawnEachFrame) && (!e.overGui || !meetsAny(gui));
    if (!in) {
      // Later items are tested against this box: one drawn into the layer would end up beneath
      // this item instead of over it.
      drawnEachFrame.push_back(reach);
      continue;
    }
    chosen_[i] = 1;
    ++count_;
    key = mixHash(mixHash(key, ids_[i]), signatures_[i]);
  }
  // The sum runs in plan order, so swapping two chosen items changes the key. 0 is left to mean
  // that nothing was chosen.
  key_ = count_ == 0 ? 0 : (key == 0 ? 1 : key);
}

}  // namespace qv
