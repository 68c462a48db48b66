// The automation script runner.
//
// [SECTION] helpers: numbers, words, objects
// [SECTION] the verb table
// [SECTION] running lines
// [SECTION] actions
// [SECTION] queries
#include "engine/automation/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/ui_image.h"

namespace qv {

// [SECTION] helpers: numbers, words, objects

namespace {

constexpr double kMaxSeconds = 86400.0;  // a day of virtual time: waits beyond it are typing mistakes
// The wall clock moves at most this far in one `clock` line: about 300 years.
constexpr double kMaxClockMove = 1.0e10;

// Also drops the '\r' of Windows line ends. Since runLine trims first, spaces at the very end of a
// typed value are lost before restAfterWords sees them.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The whole text must be the number: "12x", " 5" and "+5" fail, and so does a value out of T's
// range. Unsigned types refuse a minus sign. For floating types "nan" and "inf" do parse, which is
// why callers write their range checks as !(low <= v && v <= high): NaN fails those too. After a
// failure `out` may still have been written ("12x" leaves 12).
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The shortest text that reads back as the same float: 0.1f shows as "0.1", not "0.100000001".
std::string formatFloat(float v) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, ptr) : std::to_string(v);
}

// A coordinate to three decimals without trailing zeros: stable across runs and readable ("1.5", "-0.25").
std::string formatCoordinate(float v) {
  // Infinity and NaN come out as words, with no decimals to trim.
  if (!std::isfinite(v)) return formatFloat(v);
  char buf[64];
  // Three decimals are always printed, so the point stops the stripping of zeros: "100.000"
  // becomes "100." and then "100", not "1".
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0001 prints as "-0.000" and is stripped to "-0"; shown as "0" it
  // matches what a script would expect.
  return s == "-0" ? "0" : s;
}

// This exact text is what `expect` compares, so a change of format breaks existing scripts.
std::string formatVector(glm::vec3 v) {
  return formatCoordinate(v.x) + " " + formatCoordinate(v.y) + " " + formatCoordinate(v.z);
}

std::string describe(const StoreValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return formatFloat(*f);
  return std::get<std::string>(v);
}

// The kind the first behaviour answering `message` on the object expects, if any does.
std::optional<ArgKind> expectedKind(GameObject& obj, const std::string& message) {
  // The order of the behaviours decides when several of them answer the same message with
  // different kinds.
  for (Behaviour* b : obj.behaviours())
    if (const MessageTable::Entry* e = b->messages().find(message)) return e->kind;
  return std::nullopt;
}

// Nothing means that the text does not fit the kind, which doSend reports. Text takes anything,
// even an empty argument.
std::optional<MessageArg> parseArg(ArgKind kind, const std::string& text, Engine& engine) {
  switch (kind) {
    // A message without an argument refuses one: any leftover text on the line is an error, not
    // ignored.
    case ArgKind::None: return text.empty() ? std::optional<MessageArg>(MessageArg{}) : std::nullopt;
    case ArgKind::Int: {
      int v;
      if (parseNumber(text, v)) return MessageArg(v);
      return std::nullopt;
    }
    case ArgKind::Float: {
      float v;
      if (parseNumber(text, v)) return MessageArg(v);
      return std::nullopt;
    }
    case ArgKind::Bool:
      if (text == "true" || text == "1") return MessageArg(true);
      if (text == "false" || text == "0") return MessageArg(false);
      return std::nullopt;
    case ArgKind::Text: return MessageArg(text);
    case ArgKind::Object: {
      // Uses the engine's own lookup, not findObject, so the "Parent/Child" paths handled there
      // are not tried for an argument.
      GameObject* o = engine.find(text);
      if (!o) return std::nullopt;
      return MessageArg(o);
    }
  }
  return std::nullopt;
}

// Empty parts are kept so that findByPath can refuse them: "A//B" gives "A", "", "B", and "A/"
// gives "A", "". The <= in the loop is what yields that last empty part.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The first object under `from` (depth first, in child order) that follows parts[i..] name by name.
GameObject* followPath(GameObject& from, const std::vector<std::string>& parts, size_t i, bool activeOnly) {
  // `i` must be a valid index into parts. A destroyed object ends the path here, so nothing below
  // it is found either.
  if (from.isDestroyed() || from.name() != parts[i]) return nullptr;
  // activeOnly is tested on the last object only; the ones above it are covered by asking for its
  // state in the hierarchy.
  if (i + 1 == parts.size()) return (!activeOnly || from.activeInHierarchy()) ? &from : nullptr;
  // Siblings may share a name. If the first child "B" has no "C" below it, the search goes on with
  // the next "B".
  for (Transform* c : from.transform().children())
    if (GameObject* o = followPath(c->gameObject(), parts, i + 1, activeOnly)) return o;
  return nullptr;
}

// "Parent/Child/Grandchild" in a scene: the first object named Parent (a root one when the path starts with
// "/") from which each further name is a direct child, so that a name used in many places can be told apart.
GameObject* findByPath(const Scene& scene, const std::string& path, bool activeOnly) {
  bool rooted = !path.empty() && path[0] == '/';
  std::vector<std::string> parts = splitPath(rooted ? path.substr(1) : path);
  // A bare name is left to the plain lookups, but "/Root" is a path of one part: it asks for a
  // root object.
  if (parts.size() < 2 && !rooted) return nullptr;
  for (const std::string& p : parts)
    if (p.empty()) return nullptr;
  for (const auto& o : scene.objects()) {
    // Without the leading "/", an object at any depth may start the path.
    if (rooted && o->transform().parent()) continue;
    if (GameObject* found = followPath(*o, parts, 0, activeOnly)) return found;
  }
  return nullptr;
}

// Width and height from a PNG file's header (signature, then the IHDR chunk), when it has a sound one.
std::optional<std::pair<uint32_t, uint32_t>> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Laid out as 8 signature bytes, then IHDR's length at 8, its type at 12, width at 16 and height
  // at 20, each 4 bytes. A shorter file gives nothing.
  unsigned char head[24];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, head) || std::string_view(reinterpret_cast<char*>(head + 12), 4) != "IHDR")
    return std::nullopt;
  // PNG stores its integers with the highest byte first.
  auto be32 = [&](int at) {
    return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) | head[at + 3];
  };
  if (be32(8) != 13) return std::nullopt;  // IHDR's length is fixed
  uint32_t w = be32(16), h = be32(20);
  // The PNG format allows sizes from 1 to 2^31 - 1.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return std::make_pair(w, h);
}

}  // namespace

// A quote counts only where a word begins: `"Main Menu"` is one word, while `a"b c"` splits at the
// space. `""` gives an empty word, and an unclosed quote runs to the end of the line.
// restAfterWords must follow the same rules.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) close = line.size();
      w = line.substr(i + 1, close - i - 1);
      // After an unclosed quote this is one past the end; the loop conditions use < and stop
      // there.
      i = close + 1;
    } else {
      size_t e = line.find_first_of(" \t", i);
      if (e == std::string::npos) e = line.size();
      w = line.substr(i, e - i);
      i = e;
    }
    words.push_back(std::move(w));
  }
  return words;
}

// Skips n words by the rules of splitWords, so both agree on where a word ends. With n = 2, `type
// Name  hello world` gives " hello world": one separator is dropped and the second space stays.
// Quotes in the rest are kept as characters. Fewer than n words give an empty text.
std::string restAfterWords(const std::string& line, size_t n) {
  size_t i = 0;
  for (size_t k = 0; k < n; ++k) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < line.size() && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      i = close == std::string::npos ? line.size() : close + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
  }
  if (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;  // one separator; the rest is kept as typed
  return i < line.size() ? line.substr(i) : "";
}

// Goes from the plain name to the path: the engine's own lookup, then inactive objects if allowed,
// then "Parent/Child". In the later steps the current scene is asked before the kept one. Null
// means not found, with nothing printed.
GameObject* ScriptRunner::findObject(const std::string& name, bool activeOnly) {
  if (GameObject* o = engine_.find(name)) return o;
  if (!activeOnly) {
    if (Scene* s = engine_.scene())
      if (GameObject* o = s->findIncludingInactive(name)) return o;
    if (GameObject* o = engine_.keptScene().findIncludingInactive(name)) return o;
  }
  // Tested only now because an object's own name may contain a slash; the plain lookups above get
  // the first chance.
  if (name.find('/') == std::string::npos) return nullptr;
  if (Scene* s = engine_.scene())
    if (GameObject* o = findByPath(*s, name, activeOnly)) return o;
  return findByPath(engine_.keptScene(), name, activeOnly);
}

// Prints the error line itself, so a caller that gets null just returns failure. A second call of
// fail would print two errors for one line.
GameObject* ScriptRunner::requireObject(const std::string& name, bool activeOnly) {
  GameObject* o = findObject(name, activeOnly);
  if (!o) fail(std::string(activeOnly ? "no active object named '" : "no object named '") + name + "'");
  return o;
}

// [SECTION] the verb table

std::span<const ScriptRunner::Verb> ScriptRunner::verbs() {
  using K = Kind;
  using R = ScriptRunner;
  // Columns after the summary: kind, the words a query takes in `expect`, whether an optional
  // number may follow them, then the handler. An action or listing fills the first handler; a
  // query leaves it null and fills the second, which dispatch and doExpect rely on. The help text
  // and the Markdown table are built from the same rows, so usage and summary are what users read.
  // Being static, the table outlives the span returned.
  static const Verb table[] = {
      {"load", "load SCENE", "loads a scene at once", K::Action, 0, false, &R::doLoad},
      {"wait", "wait SECONDS", "runs frames of the step for that long (0 to 86400 s)", K::Action, 0, false,
       &R::doWait},
      {"frames", "frames N", "runs N frames of the step", K::Action, 0, false, &R::doFrames},
      {"step", "step SECONDS", "sets the frame step (0.001 to 1 s; at first 1/60 s)", K::Action, 0, false,
       &R::doStep},
      {"seed", "seed N", "seeds the random source", K::Action, 0, false, &R::doSeed},
      {"tap", "tap OBJECT", "pointer down and up on the object's collider or UI rectangle", K::Action, 0, false,
       &R::doTap},
      {"hold", "hold OBJECT SECONDS", "pointer down on the object, held that long, then up", K::Action, 0, false,
       &R::doHold},
      {"drag", "drag OBJECT OBJECT", "pointer down on the first object, moved in six frames to the second, up there",
       K::Action, 0, false, &R::doDrag},
      {"wheel", "wheel OBJECT NOTCHES", "the pointer moved onto the object, the mouse wheel turned (up is positive); "
       "runs one frame", K::Action, 0, false, &R::doWheel},
      {"pointer", "pointer down|move|up X Y", "raw pointer, pixels from the bottom-left; runs one frame",
       K::Action, 0, false, &R::doPointer},
      {"click", "click OBJECT", "presses a UI button or toggle", K::Action, 0, false, &R::doClick},
      {"toggle", "toggle OBJECT on|off", "sets a UI toggle", K::Action, 0, false, &R::doToggle},
      {"type", "type OBJECT TEXT", "types into a UI input field", K::Action, 0, false, &R::doType},
      {"key", "key back|NAME", "presses and releases a key (two frames)", K::Action, 0, false, &R::doKey},
      {"tilt", "tilt X", "sets the accelerometer's x; runs one frame", K::Action, 0, false, &R::doTilt},
      {"send", "send OBJECT MESSAGE [ARG]", "a named message; the argument is read as the receiver's table asks",
       K::Action, 0, false, &R::doSend},
      {"set", "set KEY int|float|text VALUE", "writes the store", K::Action, 0, false, &R::doSet},
      {"save", "save", "flushes the store", K::Action, 0, false, &R::doSave},
      {"clock", "clock +SECONDS|-SECONDS", "moves the wall clock (headless runs)", K::Action, 0, false,
       &R::doClock},
      {"pause", "pause", "the app goes to the background", K::Action, 0, false, &R::doPause},
      {"resume", "resume", "the app comes back", K::Action, 0, false, &R::doResume},
      {"screenshot", "screenshot FILE", "a PNG capture at the end of the next frame (runs it)", K::Action, 0,
       false, &R::doScreenshot},
      {"quit", "quit", "ends the run", K::Action, 0, false, &R::doQuit},
      {"expect", "expect QUERY [ARGS] VALUE", "fails unless the query shows VALUE", K::Action, 0, false,
       &R::doExpect},
      {"get", "get KEY", "a store value (`<absent>` when the key is not there)", K::Query, 1, false, nullptr,
       &R::askGet},
      {"scene", "scene", "the current scene's name", K::Query, 0, false, nullptr, &R::askScene},
      {"text", "text OBJECT", "the text a UI element or its first text child shows", K::Query, 1, false, nullptr,
       &R::askText},
      {"active", "active OBJECT", "whether the object is active in the hierarchy", K::Query, 1, false, nullptr,
       &R::askActive},
      {"pos", "pos OBJECT", "world position: x y z", K::Query, 1, false, nullptr, &R::askPos},
      {"angles", "angles OBJECT", "world rotation as Euler angles in degrees: x y z", K::Query, 1, false, nullptr,
       &R::askAngles},
      {"scale", "scale OBJECT", "local scale: x y z", K::Query, 1, false, nullptr, &R::askScale},
      {"state", "state OBJECT [LAYER]",
       "the animator's current state on a layer (a number or a name; 0), or the clip a clip player leads with",
       K::Query, 1, true, nullptr, &R::askState},
      {"texture", "texture OBJECT [SLOT]", "the name of the main texture (a renderer's material slot, 0; a sprite; "
       "a UI image)", K::Query, 1, true, nullptr, &R::askTexture},
      {"emitting", "emitting OBJECT", "whether the object's particle emitter is emitting", K::Query, 1, false,
       nullptr, &R::askEmitting},
      {"file", "file PATH", "`absent`, or `exists size=BYTES` and for a PNG `width=W height=H`", K::Query, 1,
       false, nullptr, &R::askFile},
      {"wallclock", "wallclock", "the wall clock: whole seconds since 1970 UTC", K::Query, 0, false, nullptr,
       &R::askWallClock},
      {"localtime", "localtime", "the wall clock's local date and time: YYYY-MM-DD hh:mm:ss", K::Query, 0, false,
       nullptr, &R::askLocalTime},
      {"language", "language", "the system language the game sees (--lang, else the machine's)", K::Query, 0,
       false, nullptr, &R::askLanguage},
      {"log", "log", "the log lines written since the last `log`, one `log: LINE` each", K::Listing, 0, false,
       &R::doLog},
  };
  return table;
}

// Exact and case-sensitive; null when no verb has that name.
const ScriptRunner::Verb* ScriptRunner::findVerb(std::string_view name) {
  for (const Verb& v : verbs())
    if (v.name == name) return &v;
  return nullptr;
}

std::string ScriptRunner::helpText() {
  size_t width = 0;
  // The longest usage sets the column, so the summaries line up two spaces after it.
  for (const Verb& v : verbs()) width = std::max(width, v.usage.size());
  std::ostringstream out;
  out << "Automation script verbs (one command a line, # starts a comment):\n";
  for (const Verb& v : verbs()) {
    out << "  " << v.usage << std::string(width + 2 - v.usage.size(), ' ') << v.summary << "\n";
  }
  out << "Objects are named, or given by a path \"Parent/Child\" where names repeat (\"/Root/Child\": from a root).\n"
         "Queries print one key=value line; an error prints one \"error: line N: ...\" line and ends the run.\n";
  return out.str();
}

std::string ScriptRunner::markdownTable() {
  std::ostringstream out;
  out << "| verb | what it does |\n|---|---|\n";
  for (const Verb& v : verbs()) {
    std::string usage(v.usage);
    std::string escaped;
    // A bare '|' would end the table cell, so "on|off" is written as "on\|off".
    for (char c : usage) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
    out << "| `" << escaped << "` | " << v.summary << " |\n";
  }
  return out.str();
}

// [SECTION] running lines

ScriptRunner::ScriptRunner(Engine& engine, AutomationHooks hooks, std::ostream& out)
    : engine_(engine), hooks_(std::move(hooks)), out_(out) {}

// False as soon as a line fails, with the rest unread. The end of the input and `quit` both count
// as success.
bool ScriptRunner::run(std::istream& script) {
  std::string line;
  while (!finished_ && std::getline(script, line))
    if (!runLine(line)) return false;
  return true;
}

// The result is always false, so an action can write `return fail(...)`. std::endl flushes, so the
// message is out even if the process ends right after.
bool ScriptRunner::fail(const std::string& message) {
  out_ << "error: line " << lineNumber_ << ": " << message << std::endl;
  return false;
}

// The hook gives the reason for stopping, empty while there is none. Without a hook nothing
// interrupts.
bool ScriptRunner::interrupted() { return hooks_.interrupted && !hooks_.interrupted().empty(); }

// May run fewer than n frames: a quit request or an interruption is checked before each one, so a
// long wait ends promptly. The virtual clock moves first, so the frame already sees the new time.
void ScriptRunner::frames(int64_t n) {
  for (int64_t i = 0; i < n && !engine_.quitRequested() && !interrupted(); ++i) {
    engine_.platform().advanceVirtualClock(step_);
    engine_.frame(step_);
  }
}

bool ScriptRunner::runLine(const std::string& rawLine) {
  // Blank lines and comments count too, so the number in an error is the script's own line number.
  ++lineNumber_;
  std::string line = trim(rawLine);
  // '#' opens a comment only at the start of a line; in `set K text a # b` it belongs to the
  // value. Past this point the line is not blank, so words[0] exists.
  if (line.empty() || line[0] == '#') return true;
  Args words = splitWords(line);
  const Verb* verb = findVerb(words[0]);
  if (!verb) return fail("unknown verb '" + words[0] + "' (--help-script lists them)");
  Args args(words.begin() + 1, words.end());
  bool ok;
  try {
    ok = dispatch(*verb, args, line);
  } catch (const std::exception& e) {
    // Whatever a handler or the game code under it throws becomes an ordinary error line and stops
    // the script.
    return fail(words[0] + ": " + e.what());
  }
  // A termination signal ends the script where it is, whatever the line did.
  if (ok && hooks_.interrupted)
    if (std::string why = hooks_.interrupted(); !why.empty()) return fail("stopped: " + why);
  return ok;
}

bool ScriptRunner::dispatch(const Verb& verb, const Args& args, const std::string& line) {
  Call call{args, line};
  // Actions print for themselves. A query only returns label and value, printed below as
  // `label=value`; that lets doExpect call the same function and compare without printing.
  if (verb.act) return (this->*verb.act)(call);
  std::optional<Shown> shown = (this->*verb.ask)(call);
  // The query has already printed its error.
  if (!shown) return false;
  out_ << shown->label << "=" << shown->value << std::endl;
  return true;
}

bool ScriptRunner::tapAt(GameObject& obj, double holdSeconds) {
  if (!hooks_.screenPoint) return fail("tapping needs a renderer or UI to find screen points");
  // Looked up once, before the press: the pointer stays at this point even if the object moves
  // while held.
  std::optional<glm::vec2> p = hooks_.screenPoint(obj);
  if (!p) return fail("'" + obj.name() + "' has no collider or UI rectangle on screen");
  glm::vec2 at = *p;
  engine_.platform().inject([at](Input& in) { in.pointerDown(at); });
  frames(1);
  // The frame of the press counts as the first one held. One second at 1/60 s gives 60: the press
  // frame, 59 moves on the spot, then the release in its own frame. A tap has 0 here and runs just
  // two frames, press and release.
  auto held = static_cast<int64_t>(std::llround(holdSeconds / step_));
  for (int64_t i = 1; i < held && !interrupted(); ++i) {
    engine_.platform().inject([at](Input& in) { in.pointerMove(at); });
    frames(1);
  }
  engine_.platform().inject([at](Input& in) { in.pointerUp(at); });
  frames(1);
  return true;
}

// [SECTION] actions

bool ScriptRunner::doLoad(const Call& c) {
  // Names with spaces need quotes, `load "Main Menu"`, since only the first word is used.
  if (c.args.empty()) return fail("usage: load SCENE");
  if (!engine_.loadSceneNow(c.args[0])) return fail("no scene named '" + c.args[0] + "'");
  return true;
}

bool ScriptRunner::doWait(const Call& c) {
  double s;
  // The negated form also turns away NaN, which parseNumber accepts.
  if (c.args.empty() || !parseNumber(c.args[0], s) || !(s >= 0 && s <= kMaxSeconds))
    return fail("usage: wait SECONDS (0 to 86400)");
  // At most 86400 / 0.001 frames: far inside 64 bits.
  frames(static_cast<int64_t>(std::llround(s / step_)));
  return true;
}

bool ScriptRunner::doFrames(const Call& c) {
  int64_t n;
  if (c.args.empty() || !parseNumber(c.args[0], n) || n < 0) return fail("usage: frames N");
  frames(n);
  return true;
}

bool ScriptRunner::doStep(const Call& c) {
  double s;
  if (c.args.empty() || !parseNumber(c.args[0], s) || !(s >= kMinStep && s <= kMaxStep))
    return fail("usage: step SECONDS (0.001 to 1)");
  // Stays in force for all later lines. The lower bound keeps it above zero, which matters because
  // waits and holds divide by it.
  step_ = s;
  return true;
}

bool ScriptRunner::doSeed(const Call& c) {
  uint32_t n;
  // Must fit an unsigned 32-bit number: -1 and 4294967296 are both refused.
  if (c.args.empty() || !parseNumber(c.args[0], n)) return fail("usage: seed N");
  engine_.random().setSeed(n);
  return true;
}

bool ScriptRunner::doTap(const Call& c) {
  if (c.args.empty()) return fail("usage: tap OBJECT");
  // Only active objects count for input actions; queries also accept inactive ones.
  GameObject* o = requireObject(c.args[0], true);
  return o && tapAt(*o, 0);
}

bool ScriptRunner::doHold(const Call& c) {
  double seconds = 0;
  if (c.args.size() < 2 || !parseNumber(c.args[1], seconds) || !(seconds >= 0 && seconds <= kMaxSeconds))
    return fail("usage: hold OBJECT SECONDS (0 to 86400)");
  GameObject* o = requireObject(c.args[0], true);
  return o && tapAt(*o, seconds);
}

// A press on the first object, a move in steps to the second, a release there: a swipe.
bool ScriptRunner::doDrag(const Call& c) {
  if (c.args.size() < 2) return fail("usage: drag OBJECT OBJECT");
  GameObject* from = requireObject(c.args[0], true);
  // Not looked up when the first object is missing, so that just one error is printed.
  GameObject* to = from ? requireObject(c.args[1], true) : nullptr;
  if (!to) return false;
  if (!hooks_.screenPoint) return fail("dragging needs a renderer or UI to find screen points");
  // Both points are taken before the press. The swipe ends where the second object was then, even
  // if it moves meanwhile.
  std::optional<glm::vec2> p0 = hooks_.screenPoint(*from), p1 = hooks_.screenPoint(*to);
  if (!p0 || !p1) return fail("'" + (p0 ? to : from)->name() + "' has no collider or UI rectangle on screen");
  glm::vec2 start = *p0, end = *p1;
  Platform& platform = engine_.platform();
  platform.inject([start](Input& in) { in.pointerDown(start); });
  frames(1);
  constexpr int kSteps = 6;
  for (int i = 1; i <= kSteps; ++i) {
    // From x = 100 to x = 160 the pointer visits 110, 120 and so on up to 160, one frame each.
    // With the press and the release a drag takes eight frames.
    glm::vec2 at = start + (end - start) * (static_cast<float>(i) / kSteps);
    platform.inject([at](Input& in) { in.pointerMove(at); });
    frames(1);
  }
  platform.inject([end](Input& in) { in.pointerUp(end); });
  frames(1);
  return true;
}

bool ScriptRunner::doWheel(const Call& c) {
  float notches;
  // NaN fails the comparison and is refused along with values beyond 100.
  if (c.args.size() < 2 || !parseNumber(c.args[1], notches) || !(std::abs(notches) <= 100.0f))
    return fail("usage: wheel OBJECT NOTCHES (-100 to 100)");
  GameObject* o = requireObject(c.args[0], true);
  if (!o) return false;
  if (!hooks_.screenPoint) return fail("the wheel needs a renderer or UI to find screen points");
  std::optional<glm::vec2> p = hooks_.screenPoint(*o);
  if (!p) return fail("'" + o->name() + "' has no collider or UI rectangle on screen");
  glm::vec2 at = *p;
  // Move and turn go into one injection, so the same frame sees the wheel turned over the object.
  engine_.platform().inject([at, notches](Input& in) {
    in.pointerMove(at);
    in.addWheel(notches);
  });
  frames(1);
  return true;
}

bool ScriptRunner::doPointer(const Call& c) {
  float x, y;
  const Args& a = c.args;
  if (a.size() < 3 || !parseNumber(a[1], x) || !parseNumber(a[2], y)) return fail("usage: pointer down|move|up X Y");
  glm::vec2 p{x, y};
  Platform& platform = engine_.platform();
  // Nothing releases the pointer by itself: after `down` a later line has to say `up`. This lets a
  // script spread a gesture over several lines.
  if (a[0] == "down")
    platform.inject([p](Input& in) { in.pointerDown(p); });
  else if (a[0] == "move")
    platform.inject([p](Input& in) { in.pointerMove(p); });
  else if (a[0] == "up")
    platform.inject([p](Input& in) { in.pointerUp(p); });
  else
    return fail("usage: pointer down|move|up X Y");
  frames(1);
  return true;
}

bool ScriptRunner::doClick(const Call& c) {
  if (c.args.empty()) return fail("usage: click OBJECT");
  GameObject* o = requireObject(c.args[0], true);
  if (!o) return false;
  // The hook answers with what went wrong, empty for success; doToggle and doType use theirs the
  // same way. Unlike `tap`, none of these runs a frame, so an effect that needs one calls for a
  // `frames` line after it.
  std::string why = hooks_.click ? hooks_.click(*o) : "clicking needs the UI system";
  return why.empty() || fail(why);
}

bool ScriptRunner::doToggle(const Call& c) {
  if (c.args.size() < 2 || (c.args[1] != "on" && c.args[1] != "off")) return fail("usage: toggle OBJECT on|off");
  GameObject* o = requireObject(c.args[0], true);
  if (!o) return false;
  std::string why = hooks_.setToggle ? hooks_.setToggle(*o, c.args[1] == "on") : "toggles need the UI system";
  return why.empty() || fail(why);
}

bool ScriptRunner::doType(const Call& c) {
  if (c.args.empty()) return fail("usage: type OBJECT TEXT");
  GameObject* o = requireObject(c.args[0], true);
  if (!o) return false;
  // Skips the verb and the object and takes the rest as typed, so spaces inside the text survive.
  // With no text the hook gets an empty one.
  std::string why = hooks_.type ? hooks_.type(*o, restAfterWords(c.line, 2)) : "typing needs the UI system";
  return why.empty() || fail(why);
}

bool ScriptRunner::doKey(const Call& c) {
  if (c.args.empty()) return fail("usage: key back|NAME");
  std::string k = c.args[0];
  // Press and release get a frame each, so the key is seen held for one frame before it goes up.
  engine_.platform().inject([k](Input& in) { in.keyDown(k); });
  frames(1);
  engine_.platform().inject([k](Input& in) { in.keyUp(k); });
  frames(1);
  return true;
}

bool ScriptRunner::doTilt(const Call& c) {
  float x;
  if (c.args.empty() || !parseNumber(c.args[0], x)) return fail("usage: tilt X");
  engine_.platform().inject([x](Input& in) {
    // Starts from the current value so that y and z keep what they had.
    glm::vec3 acc = in.acceleration();
    acc.x = x;
    in.setAcceleration(acc);
  });
  frames(1);
  return true;
}

bool ScriptRunner::doSend(const Call& c) {
  if (c.args.size() < 2) return fail("usage: send OBJECT MESSAGE [ARG]");
  GameObject* o = requireObject(c.args[0], true);
  if (!o) return false;
  const std::string& message = c.args[1];
  // Everything after the message name, so a text argument may hold spaces without quotes: `send
  // Door Open very slowly` passes "very slowly".
  std::string argText = restAfterWords(c.line, 3);
  std::optional<ArgKind> kind = expectedKind(*o, message);
  // With no table entry to say how to read the argument, the message goes out without it, and
  // Receiver::Required leaves a missing receiver to send.
  if (!kind) {
    o->send(message, {}, Receiver::Required);
    return true;
  }
  std::optional<MessageArg> arg = parseArg(*kind, argText, engine_);
  if (!arg) return fail("message " + message + " takes " + argKindName(*kind) + ", not '" + argText + "'");
  o->send(message, *arg, Receiver::Required);
  return true;
}

bool ScriptRunner::doSet(const Call& c) {
  if (c.args.size() < 2) return fail("usage: set KEY int|float|text VALUE");
  const std::string& key = c.args[0];
  const std::string& type = c.args[1];
  // The whole rest of the line is the value. `set K int 5 6` fails because "5 6" is not one
  // number, while `set K text` stores an empty text.
  std::string value = restAfterWords(c.line, 3);
  if (type == "int") {
    int32_t v;
    if (!parseNumber(value, v)) return fail("not a 32-bit integer: '" + value + "'");
    engine_.store().setInt(key, v);
  } else if (type == "float") {
    float v;
    if (!parseNumber(value, v)) return fail("not a number: '" + value + "'");
    engine_.store().setFloat(key, v);
  } else if (type == "text") {
    engine_.store().setString(key, value);
  } else {
    return fail("usage: set KEY int|float|text VALUE");
  }
  return true;
}

bool ScriptRunner::doSave(const Call&) {
  engine_.store().save();
  return true;
}

bool ScriptRunner::doClock(const Call& c) {
  double s = 0;
  const std::string usage = "usage: clock +SECONDS|-SECONDS";
  // The sign is required and must touch the number: `clock 5` and `clock + 5` are both refused.
  if (c.args.size() != 1 || c.args[0].size() < 2 || (c.args[0][0] != '+' && c.args[0][0] != '-')) return fail(usage);
  // The sign is cut off first because parseNumber takes no plus; "-3600" is read as 3600 and
  // negated below.
  if (!parseNumber(c.args[0].substr(1), s) || !(s <= kMaxClockMove)) return fail(usage + " (at most 1e10)");
  if (c.args[0][0] == '-') s = -s;
  if (!engine_.platform().moveWallClock(s)) return fail("the wall clock is the machine's here; only headless runs move it");
  return true;
}

bool ScriptRunner::doPause(const Call&) {
  engine_.pause();
  return true;
}

bool ScriptRunner::doResume(const Call&) {
  engine_.resume();
  return true;
}

bool ScriptRunner::doScreenshot(const Call& c) {
  if (c.args.empty()) return fail("usage: screenshot FILE");
  // The request comes first and the frame second, because the capture is made at the end of that
  // frame.
  std::string why = hooks_.screenshot ? hooks_.screenshot(restAfterWords(c.line, 1)) : "screenshots need a renderer";
  if (!why.empty()) return fail(why);
  frames(1);
  return true;
}

bool ScriptRunner::doQuit(const Call&) {
  engine_.quit();
  // Ends the loop in run once this line is done, while the engine is told to quit as well.
  finished_ = true;
  return true;
}

bool ScriptRunner::doLog(const Call&) {
  // Taking the lines empties the engine's list, so the next `log` shows only newer ones.
  for (const std::string& l : engine_.log().drain()) out_ << "log: " << l << "\n";
  out_.flush();
  return true;
}

// expect QUERY [ARGS] VALUE: the query's own words, then the value as typed (spaces included).
bool ScriptRunner::doExpect(const Call& c) {
  const Args& a = c.args;
  if (a.empty()) return fail("usage: expect QUERY [ARGS] VALUE");
  const Verb* q = findVerb(a[0]);
  // Only queries have the function called below; actions and the `log` listing are refused, and
  // the message names the verbs that work.
  if (!q || q->kind != Kind::Query) {
    std::string names;
    for (const Verb& v : verbs())
      if (v.kind == Kind::Query) names += (names.empty() ? "" : ", ") + std::string(v.name);
    return fail("expect works with a query (" + names + "), not '" + a[0] + "'");
  }
  size_t words = static_cast<size_t>(q->expectWords);
  // An optional layer or slot number is taken when a value still follows it.
  int64_t number;
  // In `expect state Hero 1 Run` the 1 is followed by a value, so it is the layer and "Run" is
  // expected. In `expect state Hero 1` nothing follows, so "1" is the value itself. A value that
  // starts with a number therefore loses it: `expect texture Box 2 tiles` asks slot 2 for "tiles".
  if (q->optionalNumber && a.size() > words + 2 && parseNumber(a[words + 1], number)) ++words;
  // Only the query's own arguments are required. With no value given, an empty text is expected:
  // `expect scene` holds when no scene is loaded.
  if (a.size() < words + 1)
    return fail("usage: expect " + std::string(q->usage) + " VALUE");
  Args qargs(a.begin() + 1, a.begin() + 1 + static_cast<long>(words));
  // Skips `expect`, the query's name and its arguments: for `expect text Title Hello World` that
  // is 3 words, which leaves "Hello World".
  std::string wanted = restAfterWords(c.line, 2 + words);
  // The line passed on is still the whole `expect` line, so a query has to take its arguments from
  // args here; askFile allows for that.
  std::optional<Shown> shown = (this->*q->ask)(Call{qargs, c.line});
  if (!shown) return false;
  // Compared as text, not as numbers: a position shown as "1.5 0 0" does not match "1.50 0 0".
  if (shown->value != wanted) return fail("expected " + shown->label + "=" + wanted + ", got " + shown->value);
  return true;
}

// [SECTION] queries

std::optional<ScriptRunner::Shown> ScriptRunner::askGet(const Call& c) {
  // The comma prints the error and then returns nothing, since fail's bool is not a result a query
  // can give. The other queries do the same.
  if (c.args.empty()) return fail("usage: get KEY"), std::nullopt;
  std::optional<StoreValue> v = engine_.store().value(c.args[0]);
  return Shown{"get " + c.args[0], v ? describe(*v) : "<absent>"};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askScene(const Call&) {
  // An empty name stands for no scene at all.
  return Shown{"scene", engine_.scene() ? engine_.scene()->name() : ""};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askText(const Call& c) {
  if (c.args.empty()) return fail("usage: text OBJECT"), std::nullopt;
  // Inactive objects are accepted, so a script can check a label before it is shown. The other
  // object queries look them up the same way.
  GameObject* o = requireObject(c.args[0], false);
  if (!o) return std::nullopt;
  std::optional<std::string> t = hooks_.text ? hooks_.text(*o) : std::nullopt;
  if (!t) return fail("'" + c.args[0] + "' shows no text"), std::nullopt;
  return Shown{"text " + c.args[0], *t};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askActive(const Call& c) {
  if (c.args.empty()) return fail("usage: active OBJECT"), std::nullopt;
  GameObject* o = requireObject(c.args[0], false);
  if (!o) return std::nullopt;
  return Shown{"active " + c.args[0], o->activeInHierarchy() ? "true" : "false"};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askPos(const Call& c) {
  if (c.args.empty()) return fail("usage: pos OBJECT"), std::nullopt;
  GameObject* o = requireObject(c.args[0], false);
  if (!o) return std::nullopt;
  return Shown{"pos " + c.args[0], formatVector(o->transform().position())};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askAngles(const Call& c) {
  if (c.args.empty()) return fail("usage: angles OBJECT"), std::nullopt;
  GameObject* o = requireObject(c.args[0], false);
  if (!o) return std::nullopt;
  return Shown{"angles " + c.args[0], formatVector(o->transform().eulerAngles())};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askScale(const Call& c) {
  if (c.args.empty()) return fail("usage: scale OBJECT"), std::nullopt;
  GameObject* o = requireObject(c.args[0], false);
  if (!o) return std::nullopt;
  // The local scale, unlike `pos` and `angles`, which give world values.
  return Shown{"scale " + c.args[0], formatVector(o->transform().localScale())};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askState(const Call& c) {
  if (c.args.empty()) return fail("usage: state OBJECT [LAYER]"), std::nullopt;
  GameObject* o = requireObject(c.args[0], false);
  if (!o) return std::nullopt;
  auto* animator = o->get<Animator>();
  if (!animator) {
    auto* clips = o->get<Animation>();
    // A clip player has no layers, so naming one is an error even when the player is there.
    if (!clips || c.args.size() > 1) return fail("'" + c.args[0] + "' has no animator"), std::nullopt;
    std::string clip = clips->leadingClip();
    return Shown{"state " + c.args[0], clip.empty() ? "<none>" : clip};
  }
  int layer = 0;
  std::string label = "state " + c.args[0];
  if (c.args.size() > 1) {
    // Tried as a number first, so a layer whose name is a number cannot be reached by that name.
    // The range check covers both ways.
    if (!parseNumber(c.args[1], layer)) layer = animator->layerIndex(c.args[1]);
    if (layer < 0 || layer >= animator->layerCount())
      return fail("'" + c.args[0] + "' has no animator layer '" + c.args[1] + "'"), std::nullopt;
    label += " " + c.args[1];
  }
  const std::string& state = animator->currentState(layer);
  return Shown{label, state.empty() ? "<none>" : state};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askTexture(const Call& c) {
  if (c.args.empty()) return fail("usage: texture OBJECT [SLOT]"), std::nullopt;
  GameObject* o = requireObject(c.args[0], false);
  if (!o) return std::nullopt;
  size_t slot = 0;
  std::string label = "texture " + c.args[0];
  if (c.args.size() > 1) {
    // The slot is unsigned, so "-1" fails here and only the upper end needs a check later.
    if (!parseNumber(c.args[1], slot)) return fail("usage: texture OBJECT [SLOT]"), std::nullopt;
    label += " " + c.args[1];
  }
  // Holds the label by reference, so the label has to be complete before this is called.
  auto named = [&label](const std::shared_ptr<Texture>& t) { return Shown{label, t ? t->name() : "<none>"}; };
  // A sprite is tried first, then a renderer, then a UI image; the first component found answers,
  // even if its texture is missing.
  if (auto* sprite = o->get<SpriteRenderer>()) {
    if (slot != 0) return fail("a sprite has one texture: slot 0"), std::nullopt;
    return named(sprite->sprite() ? sprite->sprite()->texture : nullptr);
  }
  if (auto* r = o->get<Renderer>()) {
    // Checked before the slot is used as an index. With no materials at all, slot 0 is refused as
    // well.
    if (slot >= r->materialCount())
      return fail("'" + c.args[0] + "' has " + std::to_string(r->materialCount()) + " material slot(s)"),
             std::nullopt;
    const std::shared_ptr<Material>& m = r->sharedMaterial(slot);
    return named(m ? m->mainTexture() : nullptr);
  }
  if (auto* image = o->get<UiImage>()) {
    if (slot != 0) return fail("a UI image has one texture: slot 0"), std::nullopt;
    // The image keeps its texture as a name, so there is no texture object to ask.
    return Shown{label, image->texture.empty() ? "<none>" : image->texture};
  }
  return fail("'" + c.args[0] + "' has no renderer, sprite or UI image"), std::nullopt;
}

std::optional<ScriptRunner::Shown> ScriptRunner::askEmitting(const Call& c) {
  if (c.args.empty()) return fail("usage: emitting OBJECT"), std::nullopt;
  GameObject* o = requireObject(c.args[0], false);
  if (!o) return std::nullopt;
  auto* emitter = o->get<ParticleEmitter>();
  if (!emitter) return fail("'" + c.args[0] + "' has no particle emitter"), std::nullopt;
  // An emitter on an inactive object counts as not emitting, whatever its own flag says.
  return Shown{"emitting " + c.args[0], emitter->isEmitting() && o->activeInHierarchy() ? "true" : "false"};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askFile(const Call& c) {
  std::string path = restAfterWords(c.line, 1);
  // With several words the path is the raw rest of the line, so `file my shot.png` works unquoted.
  // A single argument is used instead because it has its quotes removed, and because under
  // `expect` the raw line starts with other words.
  if (!c.args.empty() && c.args.size() == 1) path = c.args[0];  // in expect, or a quoted path
  if (path.empty()) return fail("usage: file PATH"), std::nullopt;
  std::string label = "file " + path;
  std::error_code ec;
  std::filesystem::file_status st = std::filesystem::status(path, ec);
  // A path whose status cannot be read is reported as absent too, not as an error, so the script
  // goes on.
  if (ec || !std::filesystem::exists(st)) return Shown{label, "absent"};
  if (!std::filesystem::is_regular_file(st)) return Shown{label, "exists, not a file"};
  uintmax_t size = std::filesystem::file_size(path, ec);
  // The file may vanish or become unreadable between the two calls.
  if (ec) return Shown{label, "exists, unreadable"};
  std::string value = "exists size=" + std::to_string(size);
  // A 64 by 32 PNG of 1234 bytes shows `exists size=1234 width=64 height=32`; a file without a
  // sound PNG header shows its size alone.
  if (auto wh = pngSize(path)) value += " width=" + std::to_string(wh->first) + " height=" + std::to_string(wh->second);
  return Shown{label, value};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askWallClock(const Call&) {
  // Read from the platform, the same object whose wall clock `clock` moves.
  return Shown{"wallclock", std::to_string(wholeSeconds(engine_.platform().wallClock()))};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askLocalTime(const Call&) {
  return Shown{"localtime", formatLocalTime(engine_.platform().localTime())};
}

std::optional<ScriptRunner::Shown> ScriptRunner::askLanguage(const Call&) {
  return Shown{"language", engine_.platform().systemLanguage()};
}

}  // namespace qv
