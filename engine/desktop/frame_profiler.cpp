// Frame figures: per-pass CPU and GPU time, draws, triangles and fragments.
#include "engine/desktop/frame_profiler.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace qv {

namespace {

// GL 4.6 and ARB_pipeline_statistics_query share the number.
constexpr GLenum kFragmentShaderInvocations = 0x82F4;

// Totals for one pass name over the window. GPU times and fragments keep their own frame counts
// because their results come late or not at all; dividing them by `frames` would count a missing
// result as zero.
struct Sum {
  double cpu = 0, gpu = 0, draws = 0, triangles = 0, fragments = 0;
  int frames = 0, gpuFrames = 0, fragmentFrames = 0;
};

}  // namespace

FrameProfiler::FrameProfiler(Clock clock) : clock_(std::move(clock)) {}

// Opening a frame also completes the one before it: this start time becomes the previous frame's
// `next`, which average() needs before it counts a frame. The id handed back is the key
// gpuResult() later finds the frame by.
uint64_t FrameProfiler::beginFrame(double pixels, double renderScale) {
  if (inFrame_) endFrame();
  double now = clock_();
  if (!frames_.empty() && frames_.back().next < 0) frames_.back().next = now;
  // One frame more than the window is kept: the newest has no "next" yet.
  while (frames_.size() > kWindow) frames_.pop_front();
  Frame f;
  f.id = nextId_++;
  f.start = now;
  // At least one pixel, so the overdraw division in average() has no zero below it when the window
  // has no area.
  f.pixels = std::max(pixels, 1.0);
  f.renderScale = renderScale;
  frames_.push_back(std::move(f));
  inFrame_ = true;
  return frames_.back().id;
}

void FrameProfiler::setRenderScale(double renderScale) {
  // Ignored between frames, so a finished frame keeps the scale it was drawn at.
  if (inFrame_) frames_.back().renderScale = renderScale;
}

void FrameProfiler::setLayerFigures(size_t uiDrawn, size_t uiFromLayer, bool layerDrawn) {
  if (!inFrame_) return;
  Frame& f = frames_.back();
  f.uiDrawn = uiDrawn;
  f.uiFromLayer = uiFromLayer;
  f.layerDrawn = layerDrawn;
}

// Passes do not nest: one still open is closed here with zero draws and triangles, so a caller
// with counts to report must call endPass() first. Without an open frame, one of a single pixel is
// started to hold the pass.
int FrameProfiler::beginPass(std::string_view name) {
  if (!inFrame_) beginFrame(1.0);
  if (inPass_) endPass(0, 0);
  Frame& f = frames_.back();
  f.passes.push_back(Pass{std::string(name)});
  // Read after the pass is stored, so growing the list is not timed as part of it.
  passStart_ = clock_();
  inPass_ = true;
  return static_cast<int>(f.passes.size()) - 1;
}

void FrameProfiler::endPass(size_t drawCalls, size_t triangles) {
  if (!inPass_) return;
  Pass& p = frames_.back().passes.back();
  p.cpuMs = (clock_() - passStart_) * 1000.0;
  p.drawCalls = drawCalls;
  p.triangles = triangles;
  inPass_ = false;
}

void FrameProfiler::endFrame() {
  if (inPass_) endPass(0, 0);
  inFrame_ = false;
}

FrameProfiler::Frame* FrameProfiler::find(uint64_t id) {
  for (Frame& f : frames_)
    if (f.id == id) return &f;
  return nullptr;
}

// Results are filed by frame id and pass index, since by the time they arrive newer frames have
// begun. A figure below 0 means not measured, and average() leaves it out of the mean.
void FrameProfiler::gpuResult(uint64_t frame, int pass, double gpuMs, double fragments) {
  Frame* f = find(frame);
  if (!f || pass < 0 || static_cast<size_t>(pass) >= f->passes.size()) return;  // too old, or never begun
  f->passes[static_cast<size_t>(pass)].gpuMs = gpuMs;
  f->passes[static_cast<size_t>(pass)].fragments = fragments;
}

// Sums the finished frames by pass name, then divides by their number. A name used twice in one
// frame becomes one row with both costs added: `frames` goes up by two, which scales the GPU mean
// to match.
FrameFigures FrameProfiler::average() const {
  FrameFigures out;
  std::map<std::string, Sum> sums;
  std::vector<std::string> order;
  double frameMs = 0, pixels = 0, scale = 0;
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
    const Frame& f = *it;
    if (f.next < 0) continue;  // still being drawn
    ++out.frames;
    frameMs += (f.next - f.start) * 1000.0;
    pixels += f.pixels;
    scale += f.renderScale;
    out.uiItemsDrawn += static_cast<double>(f.uiDrawn);
    out.uiItemsFromLayer += static_cast<double>(f.uiFromLayer);
    out.layerDrawn += f.layerDrawn ? 1.0 : 0.0;
    for (const Pass& p : f.passes) {
      auto [s, fresh] = sums.try_emplace(p.name);
      if (fresh) order.push_back(p.name);  // newest frame first: its order wins
      Sum& sum = s->second;
      ++sum.frames;
      sum.cpu += p.cpuMs;
      sum.draws += static_cast<double>(p.drawCalls);
      sum.triangles += static_cast<double>(p.triangles);
      if (p.gpuMs >= 0) {
        sum.gpu += p.gpuMs;
        ++sum.gpuFrames;
      }
      if (p.fragments >= 0) {
        sum.fragments += p.fragments;
        ++sum.fragmentFrames;
      }
    }
  }
  // With no finished frame the defaults go back, and the divisions below are never reached with a
  // zero count.
  if (out.frames == 0) return out;
  const double n = out.frames;
  out.frameMs = frameMs / n;
  out.renderScale = scale / n;
  out.uiItemsDrawn /= n;
  out.uiItemsFromLayer /= n;
  out.layerDrawn /= n;
  for (const std::string& name : order) {
    // For example, a pass in 30 of 60 frames with 20 GPU results totalling 80 ms took 4 ms a
    // result, and 4 * 30 / 60 makes 2 ms a frame.
    const Sum& s = sums[name];
    // A pass drawn in some frames only counts as its share of every frame.
    PassFigures p{name, s.cpu / n, s.gpuFrames ? s.gpu / s.gpuFrames * s.frames / n : -1.0, s.draws / n,
                  s.triangles / n, s.fragmentFrames ? s.fragments / s.fragmentFrames * s.frames / n : -1.0};
    out.rendererCpuMs += p.cpuMs;
    out.drawCalls += p.drawCalls;
    out.triangles += p.triangles;
    // The total starts at -1, so it is lifted to 0 before the first measured pass is added. If no
    // pass was measured it stays -1 and shows as a dash.
    if (p.gpuMs >= 0) out.gpuMs = std::max(out.gpuMs, 0.0) + p.gpuMs;
    if (p.fragments >= 0) out.fragments = std::max(out.fragments, 0.0) + p.fragments;
    out.passes.push_back(std::move(p));
  }
  // 1,843,200 fragments a frame over a 1280 x 720 window (921,600 pixels) give an overdraw of 2.
  if (out.fragments >= 0) out.overdraw = out.fragments / (pixels / n);
  return out;
}

std::string FrameProfiler::table() const {
  FrameFigures f = average();
  // Cells are formatted to strings first, so that a dash can stand in for a number in the same
  // column width.
  auto num = [](double v, const char* format) {
    if (v < 0) return std::string("-");
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return std::string(buf);
  };
  char line[200];
  std::string out;
  std::snprintf(line, sizeof line, "%-16s %8s %8s %6s %9s %11s\n", "pass", "cpu_ms", "gpu_ms", "draws", "triangles",
                "fragments");
  out += line;
  auto row = [&](const std::string& name, double cpu, double gpu, double draws, double tris, double frags) {
    std::snprintf(line, sizeof line, "%-16s %8s %8s %6s %9s %11s\n", name.c_str(), num(cpu, "%.2f").c_str(),
                  num(gpu, "%.2f").c_str(), num(draws, "%.0f").c_str(), num(tris, "%.0f").c_str(),
                  num(frags, "%.0f").c_str());
    out += line;
  };
  for (const PassFigures& p : f.passes) row(p.name, p.cpuMs, p.gpuMs, p.drawCalls, p.triangles, p.fragments);
  row("all passes", f.rendererCpuMs, f.gpuMs, f.drawCalls, f.triangles, f.fragments);
  std::snprintf(line, sizeof line, "frame %.2f ms over %d frames, overdraw %s, 3D at %.0f%% resolution\n", f.frameMs,
                f.frames, num(f.overdraw, "%.2f").c_str(), f.renderScale * 100.0);
  out += line;
  std::snprintf(line, sizeof line, "UI items %.1f drawn each frame, %.1f from the settled layer; layer drawn in %.0f%% of frames\n",
                f.uiItemsDrawn, f.uiItemsFromLayer, f.layerDrawn * 100.0);
  out += line;
  return out;
}

// The GL queries.

GlPassQueries::GlPassQueries() {
  // Timer queries are core in GL 3.3; GL ES has them only as an extension, fragment counts not at all.
  bool es = !epoxy_is_desktop_gl();
  // epoxy gives ten times the major version plus the minor, so 3.3 reads as 33. It needs a current
  // GL context, as do the query calls here and in the destructor.
  int version = epoxy_gl_version();
  timers_ = !es ? version >= 33 : epoxy_has_gl_extension("GL_EXT_disjoint_timer_query");
  if (!es && (version >= 46 || epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")))
    fragmentTarget_ = kFragmentShaderInvocations;
  else if (!es)
    fragmentTarget_ = GL_SAMPLES_PASSED;
  // Names are made only for the kinds of query the driver has; the same two conditions guard every
  // later use of them.
  for (Slot& s : ring_) {
    if (timers_) glGenQueries(static_cast<GLsizei>(kPasses), s.time.data());
    if (fragmentTarget_) glGenQueries(static_cast<GLsizei>(kPasses), s.frags.data());
  }
}

GlPassQueries::~GlPassQueries() {
  for (Slot& s : ring_) {
    if (timers_) glDeleteQueries(static_cast<GLsizei>(kPasses), s.time.data());
    if (fragmentTarget_) glDeleteQueries(static_cast<GLsizei>(kPasses), s.frags.data());
  }
}

// Reads one slot's results into the profiler without waiting for the GPU. A slot that is not ready
// is left for a later frame, unless `reuse` says it is needed now.
void GlPassQueries::deliver(Slot& s, FrameProfiler& profiler, bool reuse) {
  if (s.used == 0) return;
  // Only the last recorded pass is asked: queries of one kind finish in order, so the earlier ones
  // of that kind are ready too.
  GLuint last = timers_ ? s.time[static_cast<size_t>(s.used - 1)] : s.frags[static_cast<size_t>(s.used - 1)];
  GLuint ready = 0;
  glGetQueryObjectuiv(last, GL_QUERY_RESULT_AVAILABLE, &ready);
  if (!ready && !reuse) return;
  if (ready) {
    for (int i = 0; i < s.used; ++i) {
      GLuint64 ns = 0, frags = 0;
      if (timers_) glGetQueryObjectui64v(s.time[static_cast<size_t>(i)], GL_QUERY_RESULT, &ns);
      if (fragmentTarget_) glGetQueryObjectui64v(s.frags[static_cast<size_t>(i)], GL_QUERY_RESULT, &frags);
      // Timer queries count nanoseconds: 2,500,000 become 2.5 ms.
      profiler.gpuResult(s.frame, i, timers_ ? static_cast<double>(ns) * 1e-6 : -1.0,
                         fragmentTarget_ ? static_cast<double>(frags) : -1.0);
    }
  }
  s.used = 0;  // delivered, or (the slot wanted again) dropped rather than stall the frame for it
}

// `frame` must be the id from FrameProfiler::beginFrame(), as results are filed under it. With
// four slots, frame 9 takes slot 1, last used by frame 5; if frame 5 is still pending, its GPU
// figures stay unmeasured.
void GlPassQueries::beginFrame(uint64_t frame, FrameProfiler& profiler) {
  if (open_ >= 0) endPass();
  for (Slot& s : ring_) deliver(s, profiler, false);
  current_ = &ring_[frame % kRing];
  deliver(*current_, profiler, true);
  current_->frame = frame;
  current_->used = 0;
}

void GlPassQueries::beginPass(int pass) {
  // GL allows one active query per target, so the open pass has to end before another begins.
  if (open_ >= 0) endPass();
  // Passes beyond the sixteenth get no queries: `open_` stays -1, the matching endPass() does
  // nothing, and the profiler still has their CPU time.
  if (!current_ || pass < 0 || static_cast<size_t>(pass) >= kPasses || (!timers_ && !fragmentTarget_)) return;
  if (timers_) glBeginQuery(GL_TIME_ELAPSED, current_->time[static_cast<size_t>(pass)]);
  if (fragmentTarget_) glBeginQuery(fragmentTarget_, current_->frags[static_cast<size_t>(pass)]);
  open_ = pass;
}

void GlPassQueries::endPass() {
  if (open_ < 0) return;
  if (timers_) glEndQuery(GL_TIME_ELAPSED);
  if (fragmentTarget_) glEndQuery(fragmentTarget_);
  current_->used = std::max(current_->used, open_ + 1);
  open_ = -1;
}

}  // namespace qv
