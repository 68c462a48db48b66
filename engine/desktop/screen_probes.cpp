// Planning, storing and checking pixel probes.
#include "engine/desktop/screen_probes.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace qv {

namespace {

// Predicts pixels of the screen overlay from its draw lists, saves the predictions as text, and
// compares them with a screenshot. Planning walks the items in drawing order, collects what is
// painted later on top of each one, and keeps a probe only where the item should still show. Image
// probes name one pixel and its exact colour; text probes name a box in which some pixel should
// come close to the text colour. Boxes count y upwards, and the check passes their coordinates to
// the screenshot unchanged, so its rows must run the same way.
struct Cover {
  UiArea area;  // y up
};

// What is drawn on top of item `index`: every later item of the overlay, and all of the GUI unless the item is
// on a canvas drawn over it.
std::vector<Cover> coversAfter(const UiDrawList& ui, const GuiDrawList& gui, size_t batch, size_t index,
                               float screenHeight) {
  std::vector<Cover> out;
  for (size_t b = batch; b < ui.batches.size(); ++b) {
    if (ui.batches[b].world) continue;
    const auto& items = ui.batches[b].items;
    // In the item's own batch only later items cover it; in later batches all do.
    for (size_t i = (b == batch ? index + 1 : 0); i < items.size(); ++i) {
      const UiDrawItem& it = items[i];
      // Anything but text counts as covering its whole rectangle, however transparent it is. This
      // may lose a probe but never plans one under such an item.
      if (it.kind != UiDrawKind::Text) {
        out.push_back({it.rect});
        continue;
      }
      for (const UiTextLine& l : it.lines)
        out.push_back({{l.topLeft.x - 2, l.topLeft.y - it.fontSize * 1.4f, l.width + 4, it.fontSize * 1.4f + 2}});
    }
  }
  // GUI rectangles count y downwards and are flipped here: on a 600 high screen, y 10 to 40
  // becomes 560 to 590.
  if (UiDrawer::inPart(ui.batches[batch], UiDrawPart::UnderGui))
    for (const GuiDrawCommand& c : gui.commands)
      out.push_back({{c.rect.x, screenHeight - c.rect.yMax(), c.rect.width, c.rect.height}});
  return out;
}

bool covered(glm::vec2 p, const std::vector<Cover>& covers) {
  for (const Cover& c : covers)
    if (c.area.contains(p)) return true;
  return false;
}

std::optional<ScreenProbe> imageProbe(const UiDrawItem& it, const std::vector<Cover>& covers,
                                      const DrawTextureLookup& textures, glm::ivec2 screen) {
  // Below this alpha the pixel would also depend on what lies behind the image, which is not known
  // here.
  if (it.frame == "dropdown-arrow" || it.fill != UiFill::Whole || it.preserveAspect || it.colour.a < 0.98f)
    return std::nullopt;
  // Only the part inside both the clip and the screen can be seen, so points are chosen from that.
  UiArea r = it.rect.intersect(it.clip).intersect({0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)});
  if (r.width < 8 || r.height < 8) return std::nullopt;
  DrawTexture tex = it.texture.empty() ? DrawTexture{} : textures(it.texture);
  // Rounded corners are cut away: look inside them.
  float inset = UiDrawer::cornerRadius({it.rect.width, it.rect.height}) * 0.5f + 2.0f;
  // The middle is tried first, then points further out; the first one that is uncovered and opaque
  // wins.
  for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
    for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
      glm::vec2 p(r.x + inset + (r.width - 2 * inset) * fx, r.y + inset + (r.height - 2 * inset) * fy);
      glm::ivec2 px = glm::floor(p);
      // Colours are worked out at the pixel's centre: a point at 100.7 falls in pixel 100, whose
      // centre is 100.5.
      glm::vec2 centre = glm::vec2(px) + 0.5f;
      if (!r.contains(centre) || covered(centre, covers)) continue;
      Color expected = it.colour;
      if (tex.texture) {
        // Measured against the full rectangle, not the visible part, because clipping hides some
        // of the picture without shifting it. With the left edge at 100 and a width of 200, a
        // centre of 150.5 gives u = 0.2525.
        glm::vec2 uv = (centre - it.rect.min()) / it.rect.size();
        Color t = tex.texture->sample(uv);
        // A see-through texel would let the background in, so another point is tried.
        if (t.a < 0.98f) continue;
        expected *= t;
      }
      ScreenProbe probe;
      probe.kind = ScreenProbe::Kind::Colour;
      probe.element = it.source ? it.source->name() : "?";
      probe.box = {px.x, px.y, 1, 1};
      probe.expected = toRgba8(Color(glm::vec3(expected), 1.0f));
      return probe;
    }
  return std::nullopt;
}

std::optional<ScreenProbe> textProbe(const UiDrawItem& it, const std::vector<Cover>& covers, glm::ivec2 screen) {
  if (it.lines.empty() || it.colour.a < 0.9f || it.fontSize < 8) return std::nullopt;
  // The first line stands for the whole item.
  const UiTextLine& l = it.lines.front();
  // The box hangs down from the top of the line: with the top at 500 and a font size of 20 it
  // spans 476 to 500.
  UiArea box{l.topLeft.x, l.topLeft.y - it.fontSize * 1.2f, l.width, it.fontSize * 1.2f};
  box = box.intersect(it.clip).intersect({0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)});
  if (box.width < 4 || box.height < 4) return std::nullopt;
  // Anything drawn over the text (a dimming overlay, a popup) changes its colour: no probe then.
  for (const Cover& c : covers) {
    UiArea over = c.area.intersect(box);
    if (over.width > 0 && over.height > 0) return std::nullopt;
  }
  ScreenProbe probe;
  probe.kind = ScreenProbe::Kind::Ink;
  probe.element = it.source ? it.source->name() : "?";
  probe.box = {static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width), static_cast<int>(box.height)};
  probe.expected = toRgba8(Color(glm::vec3(it.colour), 1.0f));
  // Wide, because the smoothed edges of thin strokes mix the text colour with the background.
  probe.tolerance = 64;
  return probe;
}

}  // namespace

// Gives at most one probe per item, in drawing order. The covers are gathered anew for each image
// or text item, so the work grows with the square of the item count.
std::vector<ScreenProbe> ScreenProbes::plan(const UiDrawList& ui, const GuiDrawList& gui,
                                            const DrawTextureLookup& textures, glm::ivec2 screen) {
  std::vector<ScreenProbe> out;
  for (size_t b = 0; b < ui.batches.size(); ++b) {
    if (ui.batches[b].world) continue;
    const auto& items = ui.batches[b].items;
    for (size_t i = 0; i < items.size(); ++i) {
      std::optional<ScreenProbe> p;
      if (items[i].kind == UiDrawKind::Image)
        p = imageProbe(items[i], coversAfter(ui, gui, b, i, static_cast<float>(screen.y)), textures, screen);
      else if (items[i].kind == UiDrawKind::Text)
        p = textProbe(items[i], coversAfter(ui, gui, b, i, static_cast<float>(screen.y)), screen);
      if (p) out.push_back(std::move(*p));
    }
  }
  return out;
}

bool ScreenProbes::write(const std::filesystem::path& file, const std::vector<ScreenProbe>& probes,
                         std::string* error) {
  // One line per probe, separated by tabs. The element name comes last because it may contain
  // spaces; alpha is not stored.
  std::ofstream out(file, std::ios::trunc);
  for (const ScreenProbe& p : probes)
    out << (p.kind == ScreenProbe::Kind::Colour ? "colour" : "ink") << '\t' << p.box.x << '\t' << p.box.y << '\t'
        << p.box.width << '\t' << p.box.height << '\t' << int(p.expected.r) << '\t' << int(p.expected.g) << '\t'
        << int(p.expected.b) << '\t' << p.tolerance << '\t' << p.element << '\n';
  // A file that failed to open is caught here too, since the stream stays in its failed state
  // through the writes.
  if (!out && error) *error = "cannot write " + file.string();
  return static_cast<bool>(out);
}

// Appends to `probes` without clearing it. On a bad line, the probes read before it remain there.
bool ScreenProbes::read(const std::filesystem::path& file, std::vector<ScreenProbe>& probes, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind;
    ScreenProbe p;
    int r, g, b;
    // A blank line fails here as well.
    if (!(fields >> kind >> p.box.x >> p.box.y >> p.box.width >> p.box.height >> r >> g >> b >> p.tolerance)) {
      if (error) *error = "bad probe line: " + line;
      return false;
    }
    // Drops the tab after the tolerance, so getline takes the name alone, spaces included.
    fields.get();
    std::getline(fields, p.element);
    // Any word other than "ink" is read as a colour probe.
    p.kind = kind == "ink" ? ScreenProbe::Kind::Ink : ScreenProbe::Kind::Colour;
    p.expected = Rgba8(r, g, b, 255);
    probes.push_back(std::move(p));
  }
  return true;
}

std::vector<std::string> ScreenProbes::check(const Image& shot, const std::vector<ScreenProbe>& probes) {
  std::vector<std::string> failures;
  // Each of red, green and blue must be within the tolerance on its own; alpha is ignored.
  auto near = [](Rgba8 a, Rgba8 b, int tol) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(a[c]) - int(b[c])) > tol) return false;
    return true;
  };
  for (const ScreenProbe& p : probes) {
    bool ok = false;
    // Kept for the failure message only: the box's first pixel, even when the whole box was
    // searched.
    Rgba8 seen = shot.pixel(p.box.x, p.box.y);
    // One matching pixel is enough and ends both loops. A box of zero width or height matches
    // nothing, so it is reported as missing.
    for (int y = p.box.y; y < p.box.y + p.box.height && !ok; ++y)
      for (int x = p.box.x; x < p.box.x + p.box.width && !ok; ++x) ok = near(shot.pixel(x, y), p.expected, p.tolerance);
    if (ok) continue;
    std::ostringstream why;
    why << "'" << p.element << "' " << (p.kind == ScreenProbe::Kind::Colour ? "colour" : "text") << " missing at ("
        << p.box.x << ", " << p.box.y << "): expected " << int(p.expected.r) << "," << int(p.expected.g) << ","
        << int(p.expected.b) << ", found " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
    failures.push_back(why.str());
  }
  return failures;
}

}  // namespace qv
