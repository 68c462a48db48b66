// The automation script runner.
#include "engine/automation/script_runner.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/store/store.h"

namespace qv {

namespace {

constexpr double kMaxSeconds = 86400.0;  // a day of virtual time: waits beyond it are typing mistakes

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::string formatFloat(float v) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, ptr) : std::to_string(v);
}

std::string describe(const StoreValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return formatFloat(*f);
  return std::get<std::string>(v);
}

// The kind the first behaviour answering `message` on the object expects, if any does.
std::optional<ArgKind> expectedKind(GameObject& obj, const std::string& message) {
  for (Behaviour* b : obj.behaviours())
    if (const MessageTable::Entry* e = b->messages().find(message)) return e->kind;
  return std::nullopt;
}

std::optional<MessageArg> parseArg(ArgKind kind, const std::string& text, Engine& engine) {
  switch (kind) {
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
      GameObject* o = engine.find(text);
      if (!o) return std::nullopt;
      return MessageArg(o);
    }
  }
  return std::nullopt;
}

}  // namespace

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

ScriptRunner::ScriptRunner(Engine& engine, AutomationHooks hooks, std::ostream& out)
    : engine_(engine), hooks_(std::move(hooks)), out_(out) {}

bool ScriptRunner::run(std::istream& script) {
  std::string line;
  while (!finished_ && std::getline(script, line))
    if (!runLine(line)) return false;
  return true;
}

bool ScriptRunner::fail(const std::string& message) {
  out_ << "error: line " << lineNumber_ << ": " << message << std::endl;
  return false;
}

void ScriptRunner::frames(int n) {
  for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.frame(step_);
}

GameObject* ScriptRunner::findObject(const std::string& name, bool activeOnly) {
  if (GameObject* o = engine_.find(name)) return o;
  if (activeOnly) return nullptr;
  if (Scene* s = engine_.scene())
    if (GameObject* o = s->findIncludingInactive(name)) return o;
  return engine_.keptScene().findIncludingInactive(name);
}

bool ScriptRunner::runLine(const std::string& rawLine) {
  ++lineNumber_;
  std::string line = trim(rawLine);
  if (line.empty() || line[0] == '#') return true;
  Args words = splitWords(line);
  std::string verb = words[0];
  Args args(words.begin() + 1, words.end());
  try {
    return dispatch(verb, args, line);
  } catch (const std::exception& e) {
    return fail(verb + ": " + e.what());
  }
}

bool ScriptRunner::tapAt(GameObject& obj, double holdSeconds) {
  if (!hooks_.screenPoint) return fail("tapping needs a renderer or UI to find screen points");
  std::optional<glm::vec2> p = hooks_.screenPoint(obj);
  if (!p) return fail("'" + obj.name() + "' has no collider or UI rectangle on screen");
  glm::vec2 at = *p;
  engine_.platform().inject([at](Input& in) { in.pointerDown(at); });
  frames(1);
  int held = static_cast<int>(std::lround(holdSeconds / step_));
  for (int i = 1; i < held; ++i) {
    engine_.platform().inject([at](Input& in) { in.pointerMove(at); });
    frames(1);
  }
  engine_.platform().inject([at](Input& in) { in.pointerUp(at); });
  frames(1);
  return true;
}

bool ScriptRunner::dispatch(const std::string& verb, const Args& a, const std::string& line) {
  auto need = [&](size_t n, const char* usage) {
    if (a.size() < n) {
      fail(std::string("usage: ") + usage);
      return false;
    }
    return true;
  };
  auto object = [&](const std::string& name, bool activeOnly) -> GameObject* {
    GameObject* o = findObject(name, activeOnly);
    if (!o) fail(std::string(activeOnly ? "no active object named '" : "no object named '") + name + "'");
    return o;
  };
  Platform& platform = engine_.platform();

  if (verb == "load") {
    if (!need(1, "load SCENE")) return false;
    if (!engine_.loadSceneNow(a[0])) return fail("no scene named '" + a[0] + "'");
    return true;
  }
  if (verb == "wait") {
    double s;
    if (a.size() < 1 || !parseNumber(a[0], s) || !(s >= 0 && s <= kMaxSeconds))
      return fail("usage: wait SECONDS (0 to 86400)");
    frames(static_cast<int>(std::lround(s / step_)));
    return true;
  }
  if (verb == "frames") {
    int n;
    if (a.size() < 1 || !parseNumber(a[0], n) || n < 0) return fail("usage: frames N");
    frames(n);
    return true;
  }
  if (verb == "step") {
    double s;
    if (a.size() < 1 || !parseNumber(a[0], s) || s <= 0 || s > 1) return fail("usage: step SECONDS (0 to 1)");
    step_ = s;
    return true;
  }
  if (verb == "seed") {
    uint32_t n;
    if (a.size() < 1 || !parseNumber(a[0], n)) return fail("usage: seed N");
    engine_.random().setSeed(n);
    return true;
  }
  if (verb == "tap" || verb == "hold") {
    bool hold = verb == "hold";
    if (!need(hold ? 2 : 1, hold ? "hold OBJECT SECONDS" : "tap OBJECT")) return false;
    double seconds = 0;
    if (hold && (!parseNumber(a[1], seconds) || !(seconds >= 0 && seconds <= kMaxSeconds)))
      return fail("usage: hold OBJECT SECONDS (0 to 86400)");
    GameObject* o = object(a[0], true);
    return o && tapAt(*o, seconds);
  }
  if (verb == "drag") {
    // A press on the first object, a move in steps to the second, a release there: a swipe.
    if (!need(2, "drag OBJECT OBJECT")) return false;
    GameObject* from = object(a[0], true);
    GameObject* to = from ? object(a[1], true) : nullptr;
    if (!to) return false;
    if (!hooks_.screenPoint) return fail("dragging needs a renderer or UI to find screen points");
    std::optional<glm::vec2> p0 = hooks_.screenPoint(*from), p1 = hooks_.screenPoint(*to);
    if (!p0 || !p1) return fail("'" + (p0 ? to : from)->name() + "' has no collider or UI rectangle on screen");
    glm::vec2 start = *p0, end = *p1;
    platform.inject([start](Input& in) { in.pointerDown(start); });
    frames(1);
    constexpr int kSteps = 6;
    for (int i = 1; i <= kSteps; ++i) {
      glm::vec2 at = start + (end - start) * (static_cast<float>(i) / kSteps);
      platform.inject([at](Input& in) { in.pointerMove(at); });
      frames(1);
    }
    platform.inject([end](Input& in) { in.pointerUp(end); });
    frames(1);
    return true;
  }
  if (verb == "pointer") {
    float x, y;
    if (a.size() < 3 || !parseNumber(a[1], x) || !parseNumber(a[2], y))
      return fail("usage: pointer down|move|up X Y");
    glm::vec2 p{x, y};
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
  if (verb == "click") {
    if (!need(1, "click OBJECT")) return false;
    GameObject* o = object(a[0], true);
    if (!o) return false;
    std::string why = hooks_.click ? hooks_.click(*o) : "clicking needs the UI system";
    return why.empty() || fail(why);
  }
  if (verb == "toggle") {
    if (a.size() < 2 || (a[1] != "on" && a[1] != "off")) return fail("usage: toggle OBJECT on|off");
    GameObject* o = object(a[0], true);
    if (!o) return false;
    std::string why = hooks_.setToggle ? hooks_.setToggle(*o, a[1] == "on") : "toggles need the UI system";
    return why.empty() || fail(why);
  }
  if (verb == "type") {
    if (!need(1, "type OBJECT TEXT")) return false;
    GameObject* o = object(a[0], true);
    if (!o) return false;
    std::string why = hooks_.type ? hooks_.type(*o, restAfterWords(line, 2)) : "typing needs the UI system";
    return why.empty() || fail(why);
  }
  if (verb == "key") {
    if (!need(1, "key back|NAME")) return false;
    std::string k = a[0];
    platform.inject([k](Input& in) { in.keyDown(k); });
    frames(1);
    platform.inject([k](Input& in) { in.keyUp(k); });
    frames(1);
    return true;
  }
  if (verb == "tilt") {
    float x;
    if (a.size() < 1 || !parseNumber(a[0], x)) return fail("usage: tilt X");
    platform.inject([x](Input& in) {
      glm::vec3 acc = in.acceleration();
      acc.x = x;
      in.setAcceleration(acc);
    });
    frames(1);
    return true;
  }
  if (verb == "send") {
    if (!need(2, "send OBJECT MESSAGE [ARG]")) return false;
    GameObject* o = object(a[0], true);
    if (!o) return false;
    std::string argText = restAfterWords(line, 3);
    std::optional<ArgKind> kind = expectedKind(*o, a[1]);
    if (!kind) {
      o->send(a[1], {}, Receiver::Required);
      return true;
    }
    std::optional<MessageArg> arg = parseArg(*kind, argText, engine_);
    if (!arg) return fail("message " + a[1] + " takes " + argKindName(*kind) + ", not '" + argText + "'");
    o->send(a[1], *arg, Receiver::Required);
    return true;
  }
  if (verb == "set") {
    if (!need(2, "set KEY int|float|text VALUE")) return false;
    const std::string& key = a[0];
    const std::string& type = a[1];
    std::string value = restAfterWords(line, 3);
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
  if (verb == "save") {
    engine_.store().save();
    return true;
  }
  if (verb == "pause") {
    engine_.pause();
    return true;
  }
  if (verb == "resume") {
    engine_.resume();
    return true;
  }
  if (verb == "screenshot") {
    if (!need(1, "screenshot FILE")) return false;
    std::string why = hooks_.screenshot ? hooks_.screenshot(restAfterWords(line, 1)) : "screenshots need a renderer";
    if (!why.empty()) return fail(why);
    frames(1);
    return true;
  }
  if (verb == "quit") {
    engine_.quit();
    finished_ = true;
    return true;
  }
  if (verb == "expect") return doExpect(a, line);

  std::string shown;
  std::optional<std::string> printed = query(verb, a, line, shown);
  if (!printed) return false;
  if (!printed->empty()) out_ << *printed << std::endl;  // `log` with nothing new prints nothing
  return true;
}

// Runs a query; returns the line it prints (and what it shows, for expect), or nullopt after an error.
std::optional<std::string> ScriptRunner::query(const std::string& verb, const Args& a, const std::string& /*line*/,
                                               std::string& shown) {
  if (verb == "get") {
    if (a.empty()) return fail("usage: get KEY"), std::nullopt;
    std::optional<StoreValue> v = engine_.store().value(a[0]);
    shown = v ? describe(*v) : "<absent>";
    return "get " + a[0] + "=" + shown;
  }
  if (verb == "scene") {
    shown = engine_.scene() ? engine_.scene()->name() : "";
    return "scene=" + shown;
  }
  if (verb == "text") {
    if (a.empty()) return fail("usage: text OBJECT"), std::nullopt;
    GameObject* o = findObject(a[0], false);
    if (!o) return fail("no object named '" + a[0] + "'"), std::nullopt;
    std::optional<std::string> t = hooks_.text ? hooks_.text(*o) : std::nullopt;
    if (!t) return fail("'" + a[0] + "' shows no text"), std::nullopt;
    shown = *t;
    return "text " + a[0] + "=" + shown;
  }
  if (verb == "active") {
    if (a.empty()) return fail("usage: active OBJECT"), std::nullopt;
    GameObject* o = findObject(a[0], false);
    if (!o) return fail("no object named '" + a[0] + "'"), std::nullopt;
    shown = o->activeInHierarchy() ? "true" : "false";
    return "active " + a[0] + "=" + shown;
  }
  if (verb == "log") {
    std::ostringstream all;
    std::vector<std::string> lines = engine_.log().drain();
    for (size_t i = 0; i < lines.size(); ++i) all << (i ? "\n" : "") << "log: " << lines[i];
    return all.str();
  }
  fail("unknown verb '" + verb + "'");
  return std::nullopt;
}

bool ScriptRunner::doExpect(const Args& a, const std::string& line) {
  if (a.empty()) return fail("usage: expect QUERY [ARG] VALUE");
  const std::string& q = a[0];
  size_t queryWords = (q == "scene") ? 1 : (q == "get" || q == "text" || q == "active") ? 2 : 0;
  if (queryWords == 0) return fail("expect works with get, scene, text and active, not '" + q + "'");
  if (a.size() < queryWords) return fail("usage: expect " + q + (queryWords == 2 ? " NAME" : "") + " VALUE");
  Args qargs(a.begin() + 1, a.begin() + static_cast<long>(queryWords));
  std::string wanted = restAfterWords(line, 1 + queryWords);
  std::string shown;
  std::optional<std::string> printed = query(q, qargs, line, shown);
  if (!printed) return false;
  if (shown != wanted) return fail("expected " + printed->substr(0, printed->find('=') + 1) + wanted + ", got " + shown);
  return true;
}

}  // namespace qv
