// Named messages: the one table per behaviour class of the names it answers, with at most one typed argument.
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace qv {

class Behaviour;
class GameObject;

enum class ArgKind { None, Int, Float, Bool, Text, Object };
const char* argKindName(ArgKind kind);

// The argument of a message. An object argument is held weakly: a posted message never keeps an object alive.
class MessageArg {
 public:
  MessageArg() = default;
  MessageArg(int v) : v_(v) {}
  MessageArg(float v) : v_(v) {}
  MessageArg(bool v) : v_(v) {}
  MessageArg(std::string v) : v_(std::move(v)) {}
  MessageArg(const char* v) : v_(std::string(v)) {}
  MessageArg(std::string_view v) : v_(std::string(v)) {}
  MessageArg(GameObject* obj);

  ArgKind kind() const { return static_cast<ArgKind>(v_.index()); }
  int asInt() const { return std::get<int>(v_); }
  float asFloat() const { return std::get<float>(v_); }
  bool asBool() const { return std::get<bool>(v_); }
  const std::string& asText() const { return std::get<std::string>(v_); }
  GameObject* asObject() const;  // null when the object is gone
  std::string describe() const;  // for log lines

 private:
  std::variant<std::monostate, int, float, bool, std::string, std::weak_ptr<GameObject>> v_;
};

// Whether a send with nobody answering is worth a log line.
enum class Receiver { Optional, Required };

// The names one behaviour class answers. Built once per class (a function-local static), never changed after.
class MessageTable {
 public:
  using Thunk = std::function<void(Behaviour&, const MessageArg&)>;
  struct Entry {
    ArgKind kind = ArgKind::None;
    Thunk call;
  };

  // One row of a class's table: a name and a member function taking nothing or one supported argument.
  template <class T>
  struct Row {
    std::string name;
    ArgKind kind;
    Thunk call;
    Row(std::string_view n, void (T::*f)()) : name(n), kind(ArgKind::None),
        call([f](Behaviour& b, const MessageArg&) { (static_cast<T&>(b).*f)(); }) {}
    Row(std::string_view n, void (T::*f)(int)) : name(n), kind(ArgKind::Int),
        call([f](Behaviour& b, const MessageArg& a) { (static_cast<T&>(b).*f)(a.asInt()); }) {}
    Row(std::string_view n, void (T::*f)(float)) : name(n), kind(ArgKind::Float),
        call([f](Behaviour& b, const MessageArg& a) { (static_cast<T&>(b).*f)(a.asFloat()); }) {}
    Row(std::string_view n, void (T::*f)(bool)) : name(n), kind(ArgKind::Bool),
        call([f](Behaviour& b, const MessageArg& a) { (static_cast<T&>(b).*f)(a.asBool()); }) {}
    Row(std::string_view n, void (T::*f)(const std::string&)) : name(n), kind(ArgKind::Text),
        call([f](Behaviour& b, const MessageArg& a) { (static_cast<T&>(b).*f)(a.asText()); }) {}
    Row(std::string_view n, void (T::*f)(GameObject*)) : name(n), kind(ArgKind::Object),
        call([f](Behaviour& b, const MessageArg& a) { (static_cast<T&>(b).*f)(a.asObject()); }) {}
  };

  MessageTable() = default;

  // Builds a class's table, optionally extending its base class's. A name listed twice throws at once.
  template <class T>
  static MessageTable make(std::initializer_list<Row<T>> rows) {
    return make<T>(nullptr, rows);
  }
  template <class T>
  static MessageTable make(const MessageTable* base, std::initializer_list<Row<T>> rows) {
    MessageTable table;
    if (base) table.entries_ = base->entries_;
    for (const auto& row : rows) {
      if (table.ownNames_.count(row.name))
        throw std::logic_error("message table lists \"" + row.name + "\" twice");
      table.ownNames_.insert({row.name, true});
      table.entries_[row.name] = Entry{row.kind, row.call};
    }
    return table;
  }

  const Entry* find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
  }
  size_t size() const { return entries_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
  std::unordered_map<std::string, bool, Hash, std::equal_to<>> ownNames_;
};

}  // namespace qv
