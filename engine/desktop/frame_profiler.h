// Where a frame's time and pixels go. Each pass the renderer draws (a camera's solid things, its sky, its
// blended things, world canvases, the upscale, the UI) is timed on the CPU (the time spent sending it) and,
// where the driver has the queries, on the GPU (the time it took to draw) with the fragments it shaded; the
// draw calls and triangles come from the renderer's own counts. GPU figures arrive a few frames late (reading
// them at once would stall the pipeline), so every figure is an average over the last frames.
//
// The bookkeeping here knows nothing of GL: GlPassQueries (below) runs the queries and hands their results in.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace qv {

struct PassFigures {
  std::string name;
  double cpuMs = 0.0;
  double gpuMs = -1.0;      // below 0: not measured (no timer queries, or no result yet)
  double drawCalls = 0.0, triangles = 0.0;
  double fragments = -1.0;  // fragments shaded; below 0: not measured
};

struct FrameFigures {
  int frames = 0;            // how many frames the averages cover
  double frameMs = 0.0;      // from one frame's start to the next one's
  double rendererCpuMs = 0.0;  // the passes' CPU time together
  double gpuMs = -1.0;
  double drawCalls = 0.0, triangles = 0.0, fragments = -1.0;
  double overdraw = -1.0;    // fragments shaded per pixel of the window
  double renderScale = 1.0;  // the 3D pass's resolution against the window's
  // The retained UI's items: drawn in the frame's UI pass, and shown from the settled layer instead; and the
  // share of frames that drew the layer again.
  double uiItemsDrawn = 0.0, uiItemsFromLayer = 0.0, layerDrawn = 0.0;
  std::vector<PassFigures> passes;  // in drawing order
};

class FrameProfiler {
 public:
  using Clock = std::function<double()>;  // seconds, monotonic
  static constexpr size_t kWindow = 60;   // frames averaged

  explicit FrameProfiler(Clock clock);

  // A frame of `pixels` window pixels, its 3D pass drawn at `renderScale` of the window's resolution.
  uint64_t beginFrame(double pixels, double renderScale = 1.0);
  // The open frame's 3D turned out drawn at this scale.
  void setRenderScale(double renderScale);
  // The open frame's UI items drawn over the frame and shown from the layer, and whether it drew the layer.
  void setLayerFigures(size_t uiDrawn, size_t uiFromLayer, bool layerDrawn);
  // Starts a pass (ending the open one) and answers its index in this frame.
  int beginPass(std::string_view name);
  // Ends the open pass with the draw calls and triangles it sent.
  void endPass(size_t drawCalls, size_t triangles);
  void endFrame();
  // A pass's GPU time and fragments, once its queries have answered.
  void gpuResult(uint64_t frame, int pass, double gpuMs, double fragments);

  FrameFigures average() const;
  // The averages as a table, one pass a line.
  std::string table() const;

 private:
  struct Pass {
    std::string name;
    double cpuMs = 0.0, gpuMs = -1.0, fragments = -1.0;
    size_t drawCalls = 0, triangles = 0;
  };
  struct Frame {
    uint64_t id = 0;
    double start = 0.0, next = -1.0;  // next: when the following frame began
    double pixels = 1.0, renderScale = 1.0;
    size_t uiDrawn = 0, uiFromLayer = 0;
    bool layerDrawn = false;
    std::vector<Pass> passes;
  };
  Frame* find(uint64_t id);

  Clock clock_;
  std::deque<Frame> frames_;
  uint64_t nextId_ = 1;
  double passStart_ = 0.0;
  bool inPass_ = false, inFrame_ = false;
};

// The GL side: for each pass a timer query and a fragment count (pipeline statistics where the driver has them,
// else the samples that passed the depth test), in a ring of frames read back only once they are ready.
class GlPassQueries {
 public:
  GlPassQueries();
  ~GlPassQueries();
  GlPassQueries(const GlPassQueries&) = delete;
  GlPassQueries& operator=(const GlPassQueries&) = delete;

  bool timers() const { return timers_; }
  bool fragments() const { return fragmentTarget_ != 0; }
  // Hands the results that are ready to the profiler, then starts recording `frame`.
  void beginFrame(uint64_t frame, FrameProfiler& profiler);
  void beginPass(int pass);
  void endPass();

 private:
  static constexpr size_t kRing = 4, kPasses = 16;
  struct Slot {
    uint64_t frame = 0;
    int used = 0;  // passes recorded
    std::array<GLuint, kPasses> time{}, frags{};
  };
  void deliver(Slot& s, FrameProfiler& profiler, bool reuse);

  bool timers_ = false;
  GLenum fragmentTarget_ = 0;
  std::array<Slot, kRing> ring_{};
  Slot* current_ = nullptr;
  int open_ = -1;
};

}  // namespace qv
