// The frame profiler's section of the debug panel: per pass the CPU and GPU time, draw calls, triangles and
// fragments shaded, with the frame's totals and overdraw. Profiling starts the first time the section is drawn
// (the panel open on it) and a checkbox stops and restarts it; the queries cost a little, so a closed panel
// never turns it on.
#pragma once

namespace qv {

class RenderSystem;

// Plain ImGui calls, for DebugPanel::addSection. Draws nothing useful unless the render system's backend is
// the GL one. `started` (false at first, kept by the caller) marks that profiling was turned on once.
void drawFrameProfilerSection(RenderSystem& render, bool& started);

}  // namespace qv
