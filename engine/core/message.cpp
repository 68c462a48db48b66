// Message arguments.
#include "engine/core/message.h"

#include "engine/core/game_object.h"

namespace qv {

// Turns a message argument's kind or value into text and resolves its weakly held object, which
// counts as gone once destroyed.
const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "nothing";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::Text: return "text";
    case ArgKind::Object: return "object";
  }
  return "?";
}

// A null pointer still makes an argument of kind Object, holding an empty weak_ptr, so asObject()
// gives null.
MessageArg::MessageArg(GameObject* obj) {
  std::weak_ptr<GameObject> w;
  if (obj) w = obj->weak();
  v_ = std::move(w);
}

// A destroyed object stays in memory until its scene frees it, so a successful lock is not enough.
// The caller gets a plain pointer and no share in ownership.
GameObject* MessageArg::asObject() const {
  auto o = std::get<std::weak_ptr<GameObject>>(v_).lock();
  return (o && !o->isDestroyed()) ? o.get() : nullptr;
}

std::string MessageArg::describe() const {
  switch (kind()) {
    case ArgKind::None: return "";
    case ArgKind::Int: return std::to_string(asInt());
    case ArgKind::Float: return std::to_string(asFloat());
    case ArgKind::Bool: return asBool() ? "true" : "false";
    case ArgKind::Text: return asText();
    case ArgKind::Object: {
      GameObject* o = asObject();
      return o ? o->name() : "<none>";
    }
  }
  return "";
}

}  // namespace qv
