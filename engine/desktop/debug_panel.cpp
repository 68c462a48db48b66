// The developer debug panel.
//
// [SECTION] life: opening, events, frames
// [SECTION] the window and its sections
// [SECTION] scene and clocks
// [SECTION] objects
// [SECTION] store
// [SECTION] log
#include "engine/desktop/debug_panel.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>  // Required for: ImGui::InputText() on std::string

#include <cinttypes>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/desktop/sdl_platform.h"
#include "engine/desktop/true_type_font.h"

namespace qv {

namespace {

constexpr float kFontPixels = 16.0f;
const ImVec4 kInactive{0.55f, 0.55f, 0.58f, 1.0f};

bool isMouse(const SDL_Event& e) {
  return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
         e.type == SDL_MOUSEWHEEL;
}

bool isKeyboard(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING;
}

// F1, pressed or released, is kept apart from the other keys because takeEvent must let it through
// to the engine's input, where beginFrame looks for it. Swallowed here, it could open the panel
// but not close it.
bool isF1(const SDL_Event& e) {
  return (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F1;
}

}  // namespace

// [SECTION] life: opening, events, frames

DebugPanel::DebugPanel(Engine& engine, SdlPlatform& platform) : engine_(engine), platform_(platform) {
  // The filter is in place from the start, though takeEvent lets everything pass until the panel
  // is open. It captures this, so it must not outlive the panel.
  platform_.setEventFilter([this](const SDL_Event& e) { return takeEvent(e); });
}

// The filter goes first, so that no event can reach a panel being torn down. The two backends keep
// their state in the ImGui context, so it has to be current while they shut down and may be
// destroyed only afterwards. A panel that was never opened has no context and nothing more to
// undo.
DebugPanel::~DebugPanel() {
  platform_.setEventFilter({});
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

void DebugPanel::addSection(std::string title, std::function<void()> draw, bool openAtFirst) {
  sections_.push_back({std::move(title), std::move(draw), openAtFirst});
}

// Looks only through sections added with addSection, by exact title; built-in headings such as
// "Clocks" are not found.
bool DebugPanel::hasSection(std::string_view title) const {
  for (const Section& s : sections_)
    if (s.title == title) return true;
  return false;
}

// Closing keeps the context, so reopening is cheap and finds the window as it was left. If create
// fails, context_ stays null, the panel stays closed, and the next attempt to open it tries again.
void DebugPanel::setOpen(bool open) {
  if (open && !context_) create();
  open_ = open && context_ != nullptr;
}

void DebugPanel::create() {
  IMGUI_CHECKVERSION();
  // The context that was current is put back at the end, so opening the panel does not redirect
  // another user's ImGui calls.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini in whatever folder the game was started from
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 6.0f;
  for (const std::filesystem::path& file : TrueTypeFont::standardFiles()) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    // Pairs of first and last code points, closed by a zero: Latin, Cyrillic and general
    // punctuation. ImGui keeps the pointer and reads it when the font atlas is built, after this
    // function has returned, so the array has to be static.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0400, 0x04FF, 0x2010, 0x205E, 0};
    if (io.Fonts->AddFontFromFileTTF(file.c_str(), kFontPixels, nullptr, kRanges)) break;
  }
  // Reached with an empty list when no standard file exists or loads; ImGui's built-in font then
  // stands in.
  if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
  bool ok = ImGui_ImplSDL2_InitForOpenGL(platform_.window().handle(), platform_.window().glContext()) &&
            ImGui_ImplOpenGL3_Init("#version 330 core");
  // A null context_ is what the other methods test, so a failed start leaves the panel as if it
  // had never been opened.
  if (!ok) {
    engine_.log().line("debug panel: Dear ImGui could not start on this window");
    ImGui::DestroyContext(context_);
    context_ = nullptr;
  }
  ImGui::SetCurrentContext(previous);
}

void DebugPanel::beginFrame() {
  auto now = std::chrono::steady_clock::now();
  // Stamps older than a second are dropped, but two are kept so that very slow frames still give a
  // rate: with frames 2 s apart, two stamps remain and framesPerSecond gives 0.5.
  frameTimes_.push_back(now);
  while (frameTimes_.size() > 2 && now - frameTimes_.front() > std::chrono::seconds(1)) frameTimes_.pop_front();
  if (engine_.input().keyPressed("f1")) setOpen(!open_);
}

double DebugPanel::framesPerSecond() const {
  if (frameTimes_.size() < 2) return 0.0;
  // Counts intervals, not stamps: 61 stamps spread over exactly one second give 60. With fewer
  // than two stamps, or no time between them, the answer is 0.
  double span = std::chrono::duration<double>(frameTimes_.back() - frameTimes_.front()).count();
  return span > 0 ? static_cast<double>(frameTimes_.size() - 1) / span : 0.0;
}

bool DebugPanel::takeEvent(const SDL_Event& e) {
  if (!open_ || !context_ || isF1(e)) return false;
  ImGui::SetCurrentContext(context_);
  // ImGui is given the event whoever ends up using it, so it can follow the pointer even outside
  // its window. The capture flags below only decide whether the game sees it as well.
  ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO& io = ImGui::GetIO();
  if (isMouse(e)) return io.WantCaptureMouse;
  if (isKeyboard(e)) return io.WantCaptureKeyboard || io.WantTextInput;
  return false;  // window events belong to the game
}

void DebugPanel::draw(glm::ivec2 size) {
  if (!open_ || !context_) return;
  ImGui::SetCurrentContext(context_);
  // Both backends start their frame before ImGui::NewFrame, which uses the display size, time and
  // input they supply. Widgets may only be made between NewFrame and Render.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  build(size);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// [SECTION] the window and its sections

void DebugPanel::build(glm::ivec2 size) {
  // At most 560 pixels, less in a narrow window to leave 8 on each side: a 400-pixel window gives
  // 384.
  const float width = std::min(560.0f, static_cast<float>(size.x) - 16.0f);
  // Position and size apply only at first use, so moving or resizing the window lasts for the run;
  // with no ini file, the next run starts from here again.
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(width, static_cast<float>(size.y) - 16.0f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.92f);
  bool keep = true;
  if (ImGui::Begin("Quorvain debug (F1)", &keep)) {
    sceneSection();
    if (ImGui::CollapsingHeader("Clocks", ImGuiTreeNodeFlags_DefaultOpen)) clocksSection();
    if (ImGui::CollapsingHeader("Store", ImGuiTreeNodeFlags_DefaultOpen)) storeSection();
    if (ImGui::CollapsingHeader("Objects", ImGuiTreeNodeFlags_DefaultOpen)) objectsSection();
    if (ImGui::CollapsingHeader("Log")) logSection();
    for (const Section& s : sections_) {
      // The section's address serves as the ID scope, so two tools may use the same title or
      // widget labels without clashing.
      ImGui::PushID(&s);
      if (ImGui::CollapsingHeader(s.title.c_str(), s.openAtFirst ? ImGuiTreeNodeFlags_DefaultOpen : 0)) s.draw();
      ImGui::PopID();
    }
  }
  // ImGui wants End after every Begin, even one that returned false for a collapsed window.
  ImGui::End();
  // The title bar's close button clears keep; the panel is hidden, and its context stays for the
  // next F1.
  if (!keep) open_ = false;
}

// [SECTION] scene and clocks

void DebugPanel::sceneSection() {
  Scene* scene = engine_.scene();
  ImGui::Text("Scene: %s (#%d)   %.1f frames/s", scene ? scene->name().c_str() : "(none)", scene ? scene->index() : -1,
              framesPerSecond());
  if (scene) ImGui::Text("%zu objects, %zu behaviours", scene->objects().size(), scene->behaviourCount());
}

void DebugPanel::clocksSection() {
  const Time& t = engine_.time();
  ImGui::Text("time %.2f s   since the scene loaded %.2f s (whole: %d)", t.time, t.timeSinceLevelLoad,
              t.wholeSecondsSinceLevelLoad());
  ImGui::Text("real time %.2f s   frame %" PRIu64 "   delta %.4f s", t.realtimeSinceStartup, t.frameCount,
              static_cast<double>(t.deltaTime));
  Platform& p = engine_.platform();
  ImGui::Text("wall clock %lld   local %s", static_cast<long long>(wholeSeconds(p.wallClock())),
              formatLocalTime(p.localTime()).c_str());
  float scale = t.timeScale;
  ImGui::SetNextItemWidth(220);
  if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.2f")) engine_.setTimeScale(scale);
  ImGui::SameLine();
  if (ImGui::Button("1x")) engine_.setTimeScale(1.0f);
  ImGui::SameLine();
  if (ImGui::Button(engine_.paused() ? "resume" : "pause")) engine_.paused() ? engine_.resume() : engine_.pause();
}

// [SECTION] objects

void DebugPanel::objectsSection() {
  const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_Resizable |
                                ImGuiTableFlags_ScrollY;
  // When BeginTable returns false, EndTable must not be called, hence the early return.
  if (!ImGui::BeginTable("objects", 3, flags, ImVec2(0, 320))) return;
  ImGui::TableSetupScrollFreeze(0, 1);
  ImGui::TableSetupColumn("object", ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableSetupColumn("on", ImGuiTableColumnFlags_WidthFixed, 28);
  ImGui::TableSetupColumn("local position", ImGuiTableColumnFlags_WidthFixed, 190);
  ImGui::TableHeadersRow();
  if (Scene* s = engine_.scene())
    for (GameObject* o : s->roots()) objectNode(*o);
  // Kept objects live in a scene of their own and are listed even when no scene is loaded.
  for (GameObject* o : engine_.keptScene().roots()) objectNode(*o);
  ImGui::EndTable();
}

void DebugPanel::objectNode(GameObject& obj) {
  if (obj.isDestroyed()) return;
  ImGui::TableNextRow();
  ImGui::TableNextColumn();
  // Each row uses the same labels ("node", "##active", "##position"); the object's address tells
  // them apart, even for objects that share a name.
  ImGui::PushID(&obj);
  const bool leaf = obj.transform().childCount() == 0;
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_SpanFullWidth | ImGuiTreeNodeFlags_OpenOnArrow;
  // A leaf pushes nothing on the tree stack, so TreePop below is called only for an open node that
  // has children.
  if (leaf) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
  // Grey follows the whole hierarchy while the checkbox shows the object's own flag, so a ticked
  // object under an inactive parent appears grey. The colour is popped before the checkbox can
  // change the state, which keeps push and pop matched.
  if (!obj.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kInactive);
  bool open = ImGui::TreeNodeEx("node", flags, "%s", obj.name().c_str());
  if (!obj.activeInHierarchy()) ImGui::PopStyleColor();
  ImGui::TableNextColumn();
  bool active = obj.activeSelf();
  if (ImGui::Checkbox("##active", &active)) obj.setActive(active);
  ImGui::TableNextColumn();
  glm::vec3 p = obj.transform().localPosition();
  ImGui::SetNextItemWidth(-1);
  // Equal limits of 0 mean no limits to ImGui; dragging moves a coordinate by 0.01 per pixel.
  if (ImGui::DragFloat3("##position", &p.x, 0.01f, 0.0f, 0.0f, "%.2f")) obj.transform().setLocalPosition(p);
  if (open && !leaf) {
    // A copy: an edit above may reparent or destroy children while the list is walked.
    std::vector<Transform*> children = obj.transform().children();
    for (Transform* c : children) objectNode(c->gameObject());
    ImGui::TreePop();
  }
  ImGui::PopID();
}

// [SECTION] store

void DebugPanel::storeSection() {
  Store& store = engine_.store();
  ImGui::SetNextItemWidth(200);
  ImGui::InputTextWithHint("##filter", "filter keys", &storeFilter_);
  ImGui::SameLine();
  if (ImGui::Button("save")) store.save();
  ImGui::SameLine();
  ImGui::TextDisabled(store.persistent() ? "(on disk)" : "(in memory only)");

  const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_ScrollY;
  if (ImGui::BeginTable("store", 3, flags, ImVec2(0, 240))) {
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("type", ImGuiTableColumnFlags_WidthFixed, 40);
    ImGui::TableSetupColumn("value (Enter writes)", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableHeadersRow();
    for (const std::string& key : store.keys()) {
      // A case-sensitive match anywhere in the key; an empty filter shows all keys.
      if (!storeFilter_.empty() && key.find(storeFilter_) == std::string::npos) continue;
      std::optional<StoreValue> value = store.value(key);
      if (!value) continue;
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(key.c_str());
      ImGui::TableNextColumn();
      ImGui::PushID(key.c_str());
      ImGui::SetNextItemWidth(-1);
      // Each frame starts from the stored value, while ImGui holds the text being typed; the store
      // is written only when the editor returns true.
      const ImGuiInputTextFlags enter = ImGuiInputTextFlags_EnterReturnsTrue;
      if (auto* i = std::get_if<int32_t>(&*value)) {
        ImGui::TextUnformatted("int");
        ImGui::TableNextColumn();
        int v = *i;
        ImGui::SetNextItemWidth(-1);
        if (ImGui::InputInt("##v", &v, 1, 10, enter)) store.setInt(key, v);
      } else if (auto* f = std::get_if<float>(&*value)) {
        ImGui::TextUnformatted("float");
        ImGui::TableNextColumn();
        float v = *f;
        ImGui::SetNextItemWidth(-1);
        if (ImGui::InputFloat("##v", &v, 0.0f, 0.0f, "%g", enter)) store.setFloat(key, v);
      } else {
        ImGui::TextUnformatted("text");
        ImGui::TableNextColumn();
        // std::get throws if the value is not a string, so a further StoreValue type would need
        // its own branch before this one.
        std::string v = std::get<std::string>(*value);
        ImGui::SetNextItemWidth(-1);
        if (ImGui::InputText("##v", &v, enter)) store.setString(key, v);
      }
      ImGui::PopID();
    }
    ImGui::EndTable();
  }

  // A new key, of a chosen type, starting at zero or empty.
  ImGui::SetNextItemWidth(200);
  ImGui::InputTextWithHint("##newkey", "new key", &newKey_);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(80);
  // The order of the items must match the values of newKind_ tested below. The literal's own
  // terminator supplies the second zero that ends the list.
  ImGui::Combo("##newkind", &newKind_, "int\0float\0text\0");
  ImGui::SameLine();
  // The button comes first in the condition because it must be drawn every frame. An existing key
  // is left alone, so adding cannot reset its value.
  if (ImGui::Button("add") && !newKey_.empty() && !store.has(newKey_)) {
    if (newKind_ == 0) store.setInt(newKey_, 0);
    if (newKind_ == 1) store.setFloat(newKey_, 0.0f);
    if (newKind_ == 2) store.setString(newKey_, "");
    newKey_.clear();
  }
}

// [SECTION] log

void DebugPanel::logSection() {
  // Unlike a table, a child window needs its EndChild even when BeginChild returns false.
  if (!ImGui::BeginChild("log", ImVec2(0, 220), true, ImGuiWindowFlags_HorizontalScrollbar)) {
    ImGui::EndChild();
    return;
  }
  for (const std::string& line : engine_.log().recent()) ImGui::TextUnformatted(line.c_str());
  // Only a view already within 4 pixels of the end follows; scrolling up holds it still.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4.0f) ImGui::SetScrollHereY(1.0f);  // follow the newest
  ImGui::EndChild();
}

}  // namespace qv
