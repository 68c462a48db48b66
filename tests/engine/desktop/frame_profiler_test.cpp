// The frame profiler's bookkeeping on a hand-driven clock: per-pass times, late GPU results, averages.
#include <gtest/gtest.h>

#include "engine/desktop/frame_profiler.h"

namespace qv {
namespace {

struct Clocked {
  double now = 0.0;
  FrameProfiler profiler{[this] { return now; }};

  // One frame: a 3D pass of `scene` seconds (12 draws, 900 triangles) and a UI pass of 1 ms (3 draws).
  uint64_t frame(double scene, double gap = 0.002) {
    uint64_t id = profiler.beginFrame(1000.0);
    profiler.beginPass("Main Camera");
    now += scene;
    profiler.endPass(12, 900);
    profiler.beginPass("UI");
    now += 0.001;
    profiler.endPass(3, 40);
    profiler.endFrame();
    now += gap;
    return id;
  }
};

const PassFigures* pass(const FrameFigures& f, const std::string& name) {
  for (const PassFigures& p : f.passes)
    if (p.name == name) return &p;
  return nullptr;
}

TEST(FrameProfiler, AveragesPassesOverFinishedFramesOnly) {
  Clocked c;
  c.frame(0.004);
  c.frame(0.008);
  // The frame being drawn has no length yet: only the two before it count.
  c.profiler.beginFrame(1000.0);
  FrameFigures f = c.profiler.average();
  ASSERT_EQ(f.frames, 2);
  EXPECT_NEAR(f.frameMs, (7.0 + 11.0) / 2, 1e-9);
  ASSERT_EQ(f.passes.size(), 2u);
  EXPECT_EQ(f.passes[0].name, "Main Camera");  // drawing order
  EXPECT_NEAR(f.passes[0].cpuMs, 6.0, 1e-9);
  EXPECT_NEAR(f.passes[1].cpuMs, 1.0, 1e-9);
  EXPECT_DOUBLE_EQ(f.drawCalls, 15.0);
  EXPECT_DOUBLE_EQ(f.triangles, 940.0);
  EXPECT_NEAR(f.rendererCpuMs, 7.0, 1e-9);
  // No GPU figures arrived: shown as not measured, not as zero.
  EXPECT_LT(f.gpuMs, 0.0);
  EXPECT_LT(f.overdraw, 0.0);
  EXPECT_NE(c.profiler.table().find("-"), std::string::npos);
}

// The settled layer's figures: UI items drawn each frame and shown from the layer, and the share of frames
// that drew the layer again, over finished frames; a figure handed in outside a frame goes nowhere.
TEST(FrameProfiler, TheLayersUiItemsAndRebuildsAverageOverFinishedFrames) {
  Clocked c;
  struct Frame {
    size_t drawn, fromLayer;
    bool built;
  } frames[] = {{40, 0, true}, {5, 35, false}, {5, 35, false}, {6, 34, true}};
  for (const Frame& f : frames) {
    c.profiler.beginFrame(1000.0);
    c.profiler.setLayerFigures(f.drawn, f.fromLayer, f.built);
    c.now += 0.01;
    c.profiler.endFrame();
  }
  c.profiler.setLayerFigures(1000, 1000, true);  // between frames
  c.profiler.beginFrame(1000.0);
  c.profiler.setLayerFigures(0, 0, true);  // still being drawn
  FrameFigures f = c.profiler.average();
  ASSERT_EQ(f.frames, 4);
  EXPECT_DOUBLE_EQ(f.uiItemsDrawn, 14.0);
  EXPECT_DOUBLE_EQ(f.uiItemsFromLayer, 26.0);
  EXPECT_DOUBLE_EQ(f.layerDrawn, 0.5);
  EXPECT_NE(c.profiler.table().find("26.0 from the settled layer"), std::string::npos) << c.profiler.table();
}

TEST(FrameProfiler, LateGpuResultsLandOnTheirFrameAndPass) {
  Clocked c;
  uint64_t first = c.frame(0.004), second = c.frame(0.004);
  c.profiler.beginFrame(1000.0);
  // The second frame answers before the first; the first answers for its 3D pass only.
  c.profiler.gpuResult(second, 0, 3.0, 2500.0);
  c.profiler.gpuResult(second, 1, 1.0, 500.0);
  c.profiler.gpuResult(first, 0, 5.0, 1500.0);
  c.profiler.gpuResult(first, 7, 99.0, 99.0);      // a pass that frame never had
  c.profiler.gpuResult(first + 100, 0, 99.0, 99.0);  // a frame never begun
  FrameFigures f = c.profiler.average();
  EXPECT_NEAR(pass(f, "Main Camera")->gpuMs, 4.0, 1e-9);
  EXPECT_NEAR(pass(f, "UI")->gpuMs, 1.0, 1e-9);
  EXPECT_NEAR(f.gpuMs, 5.0, 1e-9);
  EXPECT_NEAR(pass(f, "Main Camera")->fragments, 2000.0, 1e-9);
  // 2500 fragments a frame over a 1000-pixel window.
  EXPECT_NEAR(f.overdraw, 2.5, 1e-9);
}

TEST(FrameProfiler, APassInSomeFramesCountsAsItsShareAndOldFramesLeaveTheWindow) {
  Clocked c;
  for (size_t i = 0; i < FrameProfiler::kWindow; ++i) c.frame(0.050);  // slow frames, soon forgotten
  for (size_t i = 0; i < FrameProfiler::kWindow; ++i) {
    c.profiler.beginFrame(1000.0);
    c.profiler.beginPass("Main Camera");
    c.now += 0.002;
    if (i % 2 == 0) {
      c.profiler.beginPass("blended");  // begins the next pass, ending the first with no counts
      c.now += 0.004;
    }
    c.profiler.endFrame();  // ends the open pass
  }
  c.profiler.beginFrame(1000.0);
  FrameFigures f = c.profiler.average();
  EXPECT_EQ(f.frames, static_cast<int>(FrameProfiler::kWindow));
  EXPECT_NEAR(pass(f, "Main Camera")->cpuMs, 2.0, 1e-9);
  EXPECT_NEAR(pass(f, "blended")->cpuMs, 2.0, 1e-9);  // 4 ms in every other frame
  EXPECT_EQ(pass(f, "UI"), nullptr);
  EXPECT_NEAR(f.frameMs, 4.0, 1e-9);
}

}  // namespace
}  // namespace qv
