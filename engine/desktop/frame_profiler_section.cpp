/*
 * Draws the profiler's averages as ImGui widgets and lets the user switch measuring on and off.
 * Each draw asks the GL backend afresh for its profiler and that profiler for its averages, so no
 * figures are kept here. The one state that lasts between draws is the caller's `started` flag,
 * which makes the automatic start happen once. Requests go to the backend, and until it has a
 * profiler a short status line is drawn instead of figures.
 */
#include "engine/desktop/frame_profiler_section.h"

#include <cstdio>

#include <imgui.h>

#include "engine/desktop/gl_render_backend.h"
#include "engine/render/render_system.h"

namespace qv {

namespace {

// A figure in a table cell; "-" for one the driver does not measure.
void cell(double v, const char* format) {
  ImGui::TableNextColumn();
  // Figures use a value below 0 for not measured, so a true zero still prints as a number.
  if (v < 0)
    ImGui::TextDisabled("-");
  else
    ImGui::Text(format, v);
}

void row(const char* name, double cpu, double gpu, double draws, double tris, double frags, bool total) {
  ImGui::TableNextRow();
  ImGui::TableNextColumn();
  if (total)
    ImGui::TextColored(ImVec4(1.0f, 0.85f, 0.4f, 1.0f), "%s", name);
  else
    ImGui::TextUnformatted(name);
  cell(cpu, "%.2f");
  cell(gpu, "%.2f");
  cell(draws, "%.0f");
  cell(tris, "%.0f");
  cell(frags, "%.0f");
}

}  // namespace

void drawFrameProfilerSection(RenderSystem& render, bool& started) {
  auto* gl = dynamic_cast<GlRenderBackend*>(&render.backend());
  if (!gl) {
    ImGui::TextDisabled("No GL renderer: nothing to measure.");
    return;
  }
  // First shown: start measuring (at the next frame; this one is half drawn).
  if (!started) {
    // Set once and not cleared here, so unticking the box below is not undone by the next draw.
    started = true;
    gl->requestProfiling(true);
  }
  bool on = gl->profilingRequested();
  if (ImGui::Checkbox("Measure frames", &on)) gl->requestProfiling(on);
  const FrameProfiler* profiler = gl->profiler();
  // The request and the profiler are separate: the box can be ticked while there is no profiler
  // yet, which reads as "Starting...".
  if (!profiler) {
    ImGui::TextDisabled(on ? "Starting..." : "Off.");
    return;
  }
  FrameFigures f = profiler->average();
  ImGui::SameLine();
  ImGui::TextDisabled("(GPU times %s, fragments %s)", gl->profilerTimesGpu() ? "timed" : "not timed",
                      gl->profilerCountsFragments() ? "counted" : "not counted");
  // A mean of 12.5 ms shows as 80/s; before any frame is finished the mean is 0 and the rate is
  // shown as 0.
  ImGui::Text("Frame %.2f ms (%.0f/s) over %d frames", f.frameMs, f.frameMs > 0 ? 1000.0 / f.frameMs : 0.0, f.frames);
  if (f.overdraw >= 0)
    ImGui::Text("Overdraw %.2f fragments a pixel, 3D at %.0f%%", f.overdraw, f.renderScale * 100.0);
  else
    ImGui::Text("Overdraw not measured, 3D at %.0f%%", f.renderScale * 100.0);
  ImGui::Text("UI items: %.0f drawn each frame, %.0f from the settled layer (drawn again in %.0f%% of frames)",
              f.uiItemsDrawn, f.uiItemsFromLayer, f.layerDrawn * 100.0);
  const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_SizingFixedFit;
  // ImGui wants EndTable() only after a BeginTable() that answered true, hence the plain return.
  if (!ImGui::BeginTable("passes", 6, flags)) return;
  ImGui::TableSetupColumn("pass", ImGuiTableColumnFlags_WidthStretch);
  for (const char* c : {"CPU ms", "GPU ms", "draws", "triangles", "fragments"}) ImGui::TableSetupColumn(c);
  ImGui::TableHeadersRow();
  for (const PassFigures& p : f.passes)
    row(p.name.c_str(), p.cpuMs, p.gpuMs, p.drawCalls, p.triangles, p.fragments, false);
  row("all passes", f.rendererCpuMs, f.gpuMs, f.drawCalls, f.triangles, f.fragments, true);
  ImGui::EndTable();
}

}  // namespace qv
