// Building the retained UI's draw list.
#include "engine/ui/ui_painter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/gui/text_layout.h"
#include "engine/gui/text_measurer.h"
#include "engine/gui/utf8.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"

namespace qv {
namespace {

// Turns laid-out layers into batches of draw items in pixels, or in canvas units for world
// canvases. A first pass gathers the tints and textures that selectables impose on their target
// graphics into looks_, and the second pass paints each node, reading that map. The painters for
// the single controls all build their items through block and textItem, then adjust kind, clip or
// frame. Items are appended back to front, so the order of the calls decides what covers what.
UiArea inset(const UiArea& a, float by) {
  // The padding is capped at half of each side: 8 units in a box 10 high becomes 5, leaving height
  // 0 at the centre instead of a negative height.
  float dx = std::min(by, a.width * 0.5f), dy = std::min(by, a.height * 0.5f);
  return {a.x + dx, a.y + dy, a.width - 2 * dx, a.height - 2 * dy};
}

}  // namespace

UiDrawList UiPainter::paint(const std::vector<UiLayer>& layers, const std::optional<UiDropdownList>& open) {
  // Must run before any node is painted, since a selectable may target a graphic on a node that
  // comes earlier in the order.
  collectLooks(layers);
  UiDrawList list;
  for (const UiLayer& layer : layers) {
    UiDrawBatch batch;
    batch.canvas = layer.canvas;
    batch.sortOrder = layer.sortOrder;
    // Taken from the root, so a separately sorted canvas nested in a world canvas is drawn in the
    // world too, with the root's matrix.
    batch.world = layer.root->renderMode == CanvasRenderMode::World;
    if (batch.world) batch.worldMatrix = layer.root->transform().localToWorld();
    batch.items.reserve(layer.nodes.size() * 2);
    for (const UiNode& n : layer.nodes) paintNode(n, batch.items);
    list.batches.push_back(std::move(batch));
  }
  if (open) {
    UiDrawBatch top;
    // Layers arrive in drawing order, so the last one is topmost. The open list borrows its canvas
    // and sort order and goes in as the final batch, above everything else.
    top.canvas = layers.empty() ? nullptr : layers.back().canvas;
    top.sortOrder = layers.empty() ? 0 : layers.back().sortOrder;
    paintOpenList(*open, top);
    list.batches.push_back(std::move(top));
  }
  return list;
}

void UiPainter::collectLooks(const std::vector<UiLayer>& layers) {
  // The keys are raw pointers to graphics, so entries from an earlier call must not survive into
  // this one.
  looks_.clear();
  for (const UiLayer& layer : layers)
    for (const UiNode& n : layer.nodes)
      for (int i = 0; i < n.parts.selectableCount; ++i)
        if (const UiSelectable* s = n.parts.selectables[static_cast<size_t>(i)]; const UiGraphic* g = s->target()) {
          Look& look = looks_[g];
          // Several selectables may share a graphic: their tints multiply, so two of 0.5 give
          // 0.25, while for textures the last non-empty one wins.
          look.tint *= s->tint();
          if (!s->swapTexture().empty()) look.texture = s->swapTexture();
        }
}

UiDrawItem UiPainter::block(const UiNode& n, const UiArea& rect, glm::vec4 colour, const std::string& texture) const {
  UiDrawItem item;
  item.kind = UiDrawKind::Image;
  item.source = n.object;
  item.rect = rect;
  item.clip = n.at.clip;
  item.colour = colour;
  item.texture = texture;
  return item;
}

UiDrawItem UiPainter::textItem(const UiNode& n, const UiArea& rect, const TextLook& look) const {
  UiDrawItem item;
  item.kind = UiDrawKind::Text;
  item.source = n.object;
  item.rect = rect;
  item.clip = n.at.clip;
  item.colour = look.colour;
  item.text = utf8::sanitize(look.text);
  item.fontSize = look.fontSize;
  item.bold = look.bold;
  item.italic = look.italic;
  item.alignment = look.alignment;
  TextFont font{look.fontSize, look.bold};
  // Zero stands for no wrapping here, so a wrapped text in a rectangle of no width asks for 1
  // instead.
  auto lines = TextLayout::lines(measurer_, item.text, font, look.wrap ? std::max(rect.width, 1.0f) : 0.0f);
  float lh = measurer_.lineHeight(font.size, font.bold);
  float total = lh * static_cast<float>(lines.size());
  int v = verticalOf(look.alignment), h = horizontalOf(look.alignment);
  // Finds the top edge of the first line, with y up. For a rectangle from 0 to 100 and three lines
  // of 20, it is 100 for top, 50 + 30 = 80 for middle and 60 for bottom. Nothing is clamped, so
  // text taller than the rectangle runs past it.
  float top = v == 0 ? rect.yMax() : v == 1 ? rect.center().y + total * 0.5f : rect.y + total;
  for (auto& l : lines) {
    float x = h == 0 ? rect.x : h == 1 ? rect.center().x - l.width * 0.5f : rect.xMax() - l.width;
    item.lines.push_back({std::move(l.text), {x, top}, l.width});
    top -= lh;
  }
  return item;
}

void UiPainter::paintNode(const UiNode& n, std::vector<UiDrawItem>& out) const {
  // Font sizes and paddings are in canvas units and follow the vertical scale alone, even when the
  // element is scaled unevenly.
  float pixels = n.at.map.scale.y;
  if (const UiImage* img = n.parts.image) {
    auto it = looks_.find(img);
    Look look = it == looks_.end() ? Look{} : it->second;
    const std::string& texture = look.texture.empty() ? img->texture : look.texture;
    UiDrawItem item = block(n, n.at.screen, img->colour * look.tint, texture);
    // Alpha is applied on top of the tint before the test below, so an image faded out by either
    // adds no item.
    item.colour.a *= img->alpha();
    item.frame = img->frame;
    item.fill = img->fill;
    item.fillAmount = std::clamp(img->fillAmount, 0.0f, 1.0f);
    item.fillOrigin = img->fillOrigin;
    item.preserveAspect = img->preserveAspect;
    if (item.colour.a > 0.0f) out.push_back(std::move(item));
  }
  if (const UiText* t = n.parts.text) {
    auto it = looks_.find(t);
    // Only the tint of a look applies to text; a swapped texture has no effect on it.
    glm::vec4 colour = t->colour * (it == looks_.end() ? glm::vec4(1.0f) : it->second.tint);
    colour.a *= t->alpha();
    if (colour.a > 0.0f && !t->text.empty())
      out.push_back(textItem(n, n.at.screen,
                             {t->text, t->fontSize * pixels, t->bold, t->italic, t->wrap, t->alignment, colour}));
  }
  paintInputField(n, out);
  paintDropdown(n, out);
  paintSlider(n, out);
}

void UiPainter::paintInputField(const UiNode& n, std::vector<UiDrawItem>& out) const {
  const UiInputField* f = n.parts.field;
  if (!f) return;
  float pixels = n.at.map.scale.y;
  UiArea inner = inset(n.at.screen, f->padding * pixels);
  bool multi = f->lineType() == UiLineType::MultiLine;
  TextLook typed{f->text(), f->fontSize * pixels, f->bold, false, multi, f->alignment, f->textColour};
  // Built even for an empty field, because the caret below takes its line position from this item.
  UiDrawItem text = textItem(n, inner, typed);
  // Typed text is cut at the field's full rectangle, not at the padded one, and the hint and caret
  // reuse this clip.
  text.clip = n.at.clip.intersect(n.at.screen);
  if (!f->text().empty()) {
    // Copied, not moved: the caret still reads the item's lines and clip.
    out.push_back(text);
  } else if (!f->placeholder.empty()) {
    TextLook hint{f->placeholder, typed.fontSize, f->bold, true, multi, f->alignment, f->placeholderColour};
    UiDrawItem item = textItem(n, inner, hint);
    item.clip = text.clip;
    out.push_back(std::move(item));
  }
  if (!f->focused()) return;
  // The caret sits after the characters before it, on the line where they end.
  TextFont font{typed.fontSize, typed.bold};
  // Lays out the text before the caret with the same font and width as the whole text, so its last
  // line tells which line the caret is on and how far along.
  auto before = TextLayout::lines(measurer_, utf8::prefix(text.text, f->caretPosition()), font,
                                  multi ? std::max(inner.width, 1.0f) : 0.0f);
  // The full text's line supplies the left edge, which keeps the caret right for centred or
  // right-aligned text: a line starting at 40 with 18 pixels before the caret puts it at 58. The
  // smaller count keeps the index within the full text's lines.
  const UiTextLine& line = text.lines.at(std::min(before.size(), text.lines.size()) - 1);
  float lh = measurer_.lineHeight(font.size, font.bold);
  glm::vec2 at = line.topLeft + glm::vec2(before.back().width, 0.0f);
  // The line position is its top edge and y points up, so the rectangle starts one line height
  // lower. The width is 1.5 units but at least one pixel.
  UiDrawItem caret = block(n, {at.x, at.y - lh, std::max(1.0f, pixels * 1.5f), lh}, f->textColour, "");
  caret.kind = UiDrawKind::Caret;
  caret.clip = text.clip;
  out.push_back(std::move(caret));
}

void UiPainter::paintDropdown(const UiNode& n, std::vector<UiDrawItem>& out) const {
  const UiDropdown* d = n.parts.dropdown;
  if (!d) return;
  float pixels = n.at.map.scale.y;
  const UiArea& r = n.at.screen;
  // Half the height, but at most a quarter of the width, so a narrow box keeps room for its
  // caption. A box of 200 by 40 gives 20.
  float arrow = std::min(r.height * 0.5f, r.width * 0.25f);
  UiArea caption = inset({r.x, r.y, r.width - arrow, r.height}, d->padding * pixels);
  std::string text = d->captionText();
  if (!text.empty())
    out.push_back(textItem(n, caption,
                           {text, d->fontSize * pixels, false, false, false, TextAnchor::MiddleLeft, d->textColour}));
  UiDrawItem mark = block(n, {r.xMax() - arrow * 1.5f, r.center().y - arrow * 0.5f, arrow, arrow}, d->textColour, "");
  mark.frame = "dropdown-arrow";
  out.push_back(std::move(mark));
}

void UiPainter::paintSlider(const UiNode& n, std::vector<UiDrawItem>& out) const {
  const UiSlider* s = n.parts.slider;
  if (!s) return;
  const UiArea& r = n.at.screen;
  glm::vec4 tint = s->tint();
  float t = s->normalizedValue();
  bool across = s->direction == UiSliderDirection::LeftToRight || s->direction == UiSliderDirection::RightToLeft;
  bool reversed = s->direction == UiSliderDirection::RightToLeft || s->direction == UiSliderDirection::TopToBottom;
  float length = across ? r.width : r.height, thick = across ? r.height : r.width;
  // Offsets along the slider from its left or bottom edge. With length 200 and t 0.25, the fill
  // runs from 0 to 50, or from 150 to 200 when reversed. TopToBottom counts as reversed because y
  // points up.
  float start = reversed ? length * (1 - t) : 0.0f, end = reversed ? length : length * t;
  // Centres the handle on the fill's moving end, so at either extreme half of it hangs over the
  // track.
  float handleAt = (reversed ? length * (1 - t) : length * t) - thick * 0.5f;
  UiArea fill = across ? UiArea{r.x + start, r.y, end - start, r.height}
                       : UiArea{r.x, r.y + start, r.width, end - start};
  UiArea handle = across ? UiArea{r.x + handleAt, r.y, thick, thick} : UiArea{r.x, r.y + handleAt, thick, thick};
  out.push_back(block(n, r, s->trackColour * tint, s->trackTexture));
  if (t > 0) out.push_back(block(n, fill, s->fillColour * tint, s->fillTexture));
  UiDrawItem h = block(n, handle, s->handleColour * tint, s->handleTexture);
  h.frame = "rounded";
  out.push_back(std::move(h));
}

void UiPainter::paintOpenList(const UiDropdownList& open, UiDrawBatch& batch) const {
  const UiDropdown& d = *open.dropdown;
  UiNode n{&d.gameObject(), {}, {}};
  // The list may reach beyond the masks around its dropdown, so it is not clipped.
  n.at.clip = UiArea::everything();
  UiDrawItem bg = block(n, open.list, d.listColour, "");
  bg.frame = "rounded";
  batch.items.push_back(std::move(bg));
  for (size_t i = 0; i < open.items.size(); ++i) {
    const UiArea& a = open.items[i];
    // The highlight goes in before the row's caption, which would otherwise be covered.
    if (static_cast<int>(i) == d.value()) batch.items.push_back(block(n, a, d.selectedColour, ""));
    // This node has no layout of its own, so the scale comes from the open list instead of a map.
    UiArea caption = inset(a, d.padding * open.pixelsPerUnit);
    batch.items.push_back(textItem(n, caption, {d.options()[i].text, d.fontSize * open.pixelsPerUnit, false, false,
                                                false, TextAnchor::MiddleLeft, d.textColour}));
  }
}

}  // namespace qv
