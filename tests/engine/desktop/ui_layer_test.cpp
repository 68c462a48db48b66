// Which retained-UI items go into the settled layer: only settled ones, only where nothing drawn every frame
// over the layer (or an earlier item drawn every frame, or the GUI under an advert) meets them, and a key that
// changes with what they draw.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/desktop/ui_layer.h"
#include "engine/ui/canvas.h"

namespace qv {
namespace {

constexpr glm::vec2 kScreen{400, 300};

// A plain panel at a layout rectangle (y up).
UiDrawItem panel(UiArea rect, glm::vec4 colour = {1, 0, 0, 1}) {
  UiDrawItem it;
  it.rect = rect;
  it.clip = UiArea::everything();
  it.colour = colour;
  return it;
}

UiDrawList batches(std::vector<UiDrawItem> under, std::vector<UiDrawItem> over = {}) {
  UiDrawList l;
  l.batches.push_back({});
  l.batches.back().items = std::move(under);
  if (!over.empty()) {
    l.batches.push_back({});
    l.batches.back().sortOrder = Canvas::kOverlaySortOrder;
    l.batches.back().items = std::move(over);
  }
  return l;
}

// Screen boxes are y down: a layout rectangle's box on the 300-pixel-high screen.
ScreenBox boxOf(UiArea r) { return {{r.x, kScreen.y - r.yMax()}, {r.xMax(), kScreen.y - r.y}}; }

struct Fixture {
  std::map<std::string, uint64_t> revisions;
  UiLayerChoice::TextureState textures = [this](std::string_view n) {
    auto it = revisions.find(std::string(n));
    return it == revisions.end() ? uint64_t{0} : it->second;
  };
  UiLayerChoice choice;
  std::vector<UiPlannedItem> plan;

  // One frame of `ui`; answers which items went into the layer.
  std::vector<uint8_t> frame(const UiDrawList& ui, const std::vector<ScreenBox>& everyFrame = {},
                             const std::vector<ScreenBox>& gui = {}) {
    std::vector<UiPlannedItem> under = UiDrawer::plan(ui, kScreen, UiDrawPart::UnderGui);
    std::vector<UiPlannedItem> over = UiDrawer::plan(ui, kScreen, UiDrawPart::OverGui);
    plan = under;
    plan.insert(plan.end(), over.begin(), over.end());
    choice.beginFrame(plan, textures);
    choice.choose(everyFrame, gui);
    return choice.inLayer();
  }
  // Long enough for any item to settle, however long it has to wait.
  std::vector<uint8_t> settle(const UiDrawList& ui) {
    for (int i = 0; i < UiLayerChoice::kMostSettleFrames; ++i) frame(ui);
    return frame(ui);
  }
};

using Flags = std::vector<uint8_t>;

TEST(UiLayerChoice, ItemsGoInOnceSettledAndTheKeyFollowsWhatTheyDraw) {
  Fixture f;
  UiDrawItem card = panel({10, 10, 100, 60}), badge = panel({200, 10, 50, 50}), caret = panel({300, 200, 2, 20});
  badge.texture = "badge";
  caret.kind = UiDrawKind::Caret;
  f.revisions["badge"] = 1;
  UiDrawList ui = batches({card, badge, caret});
  for (int i = 0; i < UiLayerChoice::kSettleFrames; ++i) EXPECT_EQ(f.frame(ui), (Flags{0, 0, 0})) << "frame " << i;
  EXPECT_EQ(f.frame(ui), (Flags{1, 1, 0})) << "a caret blinks: it never goes in";
  const uint64_t before = f.choice.key();
  EXPECT_NE(before, 0u);
  EXPECT_EQ(f.frame(ui), (Flags{1, 1, 0}));
  EXPECT_EQ(f.choice.key(), before) << "nothing changed: the layer stays";

  // Each change takes the item out until it has settled again, and the layer it comes back to differs.
  struct Change {
    const char* what;
    std::function<void(UiDrawList&)> apply;
  } changes[] = {
      {"its colour", [](UiDrawList& l) { l.batches[0].items[0].colour.g = 0.5f; }},
      {"its place", [](UiDrawList& l) { l.batches[0].items[0].rect.x += 1; }},
      {"its clip", [](UiDrawList& l) { l.batches[0].items[0].clip = {0, 0, 60, 300}; }},
      {"its fill", [](UiDrawList& l) { l.batches[0].items[0].fill = UiFill::Horizontal; }},
      {"its frame", [](UiDrawList& l) { l.batches[0].items[0].frame = "rounded"; }},
      {"its texture's pixels", [&f](UiDrawList&) { ++f.revisions["badge"]; }},
  };
  for (const Change& c : changes) {
    UiDrawList changed = ui;
    c.apply(changed);
    uint64_t old = f.choice.key();
    Flags first = f.frame(changed);
    EXPECT_EQ(first[0] + first[1], 1) << c.what << ": the changed item leaves the layer at once";
    EXPECT_EQ(f.settle(changed), (Flags{1, 1, 0})) << c.what;
    EXPECT_NE(f.choice.key(), old) << c.what << ": the layer is drawn again with the change";
    ui = changed;
  }

  // Something that changes every frame stays out, and the key (the card's alone) stays put meanwhile.
  const uint64_t both = f.choice.key();
  UiDrawList moving = ui;
  uint64_t cardOnly = 0;
  for (int i = 0; i < 2 * UiLayerChoice::kSettleFrames; ++i) {
    moving.batches[0].items[1].fillAmount = 0.5f + 0.01f * static_cast<float>(i);
    EXPECT_EQ(f.frame(moving), (Flags{1, 0, 0}));
    if (i == 0) cardOnly = f.choice.key();
    EXPECT_EQ(f.choice.key(), cardOnly) << "frame " << i;
  }
  EXPECT_NE(cardOnly, both);
}

TEST(UiLayerChoice, TheOrderOfSettledItemsIsPartOfTheKey) {
  Fixture f;
  // Two elements' items that overlap nothing: their order still decides how the layer draws them.
  GameObject* a = reinterpret_cast<GameObject*>(uintptr_t{0x100});
  GameObject* b = reinterpret_cast<GameObject*>(uintptr_t{0x200});
  UiDrawItem left = panel({10, 10, 50, 50}), right = panel({200, 10, 50, 50});
  left.source = a;
  right.source = b;
  f.settle(batches({left, right}));
  uint64_t ab = f.choice.key();
  EXPECT_EQ(f.settle(batches({right, left})), (Flags{1, 1}));
  EXPECT_NE(f.choice.key(), ab);
  // Nothing in the layer: no key.
  f.frame(batches({left, right}), {boxOf({0, 0, 400, 300})});
  EXPECT_EQ(f.choice.count(), 0u);
  EXPECT_EQ(f.choice.key(), 0u);
}

// What is drawn every frame over the layer keeps out every item it meets, and every later item that meets one
// of those; the GUI keeps out the adverts over it. Layout rectangles are y up, boxes y down.
TEST(UiLayerChoice, ItemsMeetingWhatIsDrawnEveryFrameStayOut) {
  const UiArea mover{100, 100, 40, 40};  // a moving thing's box on screen
  const UiDrawItem beside = panel({10, 10, 40, 40}), onMover = panel({120, 120, 60, 30}),
                   onThat = panel({170, 130, 40, 20}), apart = panel({300, 200, 40, 40}),
                   under = panel({0, 0, 400, 300}, {0, 0, 1, 0.5f}), nearMover = panel({175, 110, 60, 30});
  UiDrawItem caret = panel({20, 20, 2, 20});
  caret.kind = UiDrawKind::Caret;
  UiDrawItem text = panel({150, 128, 60, 20});
  text.kind = UiDrawKind::Text;
  text.fontSize = 16;
  text.lines = {{"next to it", {182, 148}, 60}};  // the text reaches past its rectangle
  UiDrawItem coverAll = panel({0, 0, 400, 300}, {1, 1, 1, 1});
  struct Case {
    const char* what;
    UiDrawList ui;
    std::vector<ScreenBox> everyFrame, gui;
    Flags expected;
  } cases[] = {
      {"beside it", batches({beside}), {boxOf(mover)}, {}, {1}},
      {"on it, then on that", batches({onMover, onThat, apart}), {boxOf(mover)}, {}, {0, 0, 1}},
      {"a caption that reaches it", batches({text}), {boxOf({230, 125, 10, 10})}, {}, {0}},
      {"an earlier item under one drawn every frame", batches({nearMover, onMover}), {boxOf(mover)}, {}, {1, 0}},
      {"a later item meeting an earlier one left out", batches({under, beside}), {boxOf({380, 280, 10, 10})}, {},
       {0, 0}},
      {"an advert where the GUI draws", batches({beside}, {onMover}), {}, {boxOf({140, 130, 10, 10})}, {1, 0}},
      {"an advert away from the GUI", batches({beside}, {apart}), {}, {boxOf({140, 130, 10, 10})}, {1, 1}},
      {"the scene's canvases under the GUI", batches({onMover}), {}, {boxOf({140, 130, 10, 10})}, {1}},
      // Wholly under a later opaque panel it draws nothing: it neither goes in nor keeps later items out (a
      // caret, which never settles, under the panel and the item over both).
      {"hidden under a later panel", batches({caret, coverAll, beside}), {}, {}, {0, 1, 1}},
      {"behind the eye: everywhere", batches({beside, apart}), {{glm::vec2(-1e9f), glm::vec2(1e9f)}}, {}, {0, 0}},
  };
  for (const Case& c : cases) {
    Fixture f;
    for (int i = 0; i < UiLayerChoice::kSettleFrames; ++i) f.frame(c.ui, c.everyFrame, c.gui);
    EXPECT_EQ(f.frame(c.ui, c.everyFrame, c.gui), c.expected) << c.what;
  }
}

TEST(UiLayerChoice, AGuiCommandReachesItsTextAndStaysInItsClip) {
  GuiDrawCommand c;
  c.kind = GuiDrawKind::Text;
  c.rect = {10, 10, 50, 20};
  c.clip = {0, 0, 100, 300};
  c.fontSize = 20;
  c.lines = {{"a long line", {10, 10}, 200}};
  ScreenBox r = UiLayerChoice::guiReach(c, kScreen);
  EXPECT_LE(r.lo.x, 10.0f);
  EXPECT_GE(r.hi.y, 40.0f) << "the line's height";
  EXPECT_EQ(r.hi.x, 100.0f) << "cut at its clip";
  c.clip = {500, 0, 10, 10};
  EXPECT_TRUE(UiLayerChoice::guiReach(c, kScreen).empty()) << "off the screen";
}

}  // namespace
}  // namespace qv
