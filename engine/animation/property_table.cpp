// Resolving clip bindings to transforms, activation and Animatable components, and writing staged values.
#include "engine/animation/property_table.h"

#include <algorithm>

#include "engine/animation/animation_clip.h"
#include "engine/core/animatable.h"
#include "engine/core/engine.h"

namespace qv {

namespace {

// Turns (path, property) pairs into stable indexes and carries staged values to the objects behind
// them. Binding splits a property name into channel and axis and appends an entry, with a slot at
// the same index in staged_ and dirty_; transform axes also join a group per target and vector.
// Staging only marks a slot. Flushing resolves the targets, writes the groups first, then active
// flags and custom properties, and clears the marks.
struct Parsed {
  int channel;  // the Channel value
  int axis;
};

int axisOf(std::string_view s) {
  if (s == "x") return 0;
  if (s == "y") return 1;
  if (s == "z") return 2;
  return -1;
}

// Transform vectors go by their usual names (and the serialized "m_" spellings some exporters write).
Parsed parse(std::string_view property) {
  // The numbers are PropertyTable::Channel values in enum order, as that enum is private and
  // cannot be named here. bind casts them back, so the two must change together.
  static constexpr std::pair<std::string_view, int> kVectors[] = {
      {"localPosition.", 0}, {"m_LocalPosition.", 0}, {"localEulerAngles.", 1},
      {"m_LocalEulerAngles.", 1}, {"localScale.", 2}, {"m_LocalScale.", 2}};
  for (const auto& [prefix, channel] : kVectors)
    if (property.substr(0, prefix.size()) == prefix) {
      int axis = axisOf(property.substr(prefix.size()));
      // A prefix followed by anything but one axis letter, such as localPosition.w, ends up as a
      // custom property.
      if (axis >= 0) return {channel, axis};
    }
  if (property == "active" || property == "m_IsActive") return {3, 0};
  return {4, 0};
}

}  // namespace

int PropertyTable::bind(std::string_view path, std::string_view property) {
  int target = targetFor(path);
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].target == target && entries_[i].property == property) return static_cast<int>(i);
  Parsed p = parse(property);
  Entry e{target, static_cast<Channel>(p.channel), p.axis, -1, std::string(property), {}, false};
  int index = static_cast<int>(entries_.size());
  if (e.channel <= Channel::Scale) {
    e.group = groupFor(target, e.channel);
    groups_[e.group].axis[e.axis] = index;
  }
  // Three parallel arrays, grown together; nothing is ever removed, so indexes handed out earlier
  // stay valid.
  entries_.push_back(std::move(e));
  staged_.push_back(0.0f);
  dirty_.push_back(0);
  return index;
}

// The reference points into clips_, so it holds no longer than until a call that adds another
// clip. The stored shared_ptr keeps the clip alive, so the pointer comparison cannot match a new
// clip at a reused address.
const std::vector<int>& PropertyTable::clipIndexes(const std::shared_ptr<const AnimationClip>& clip) {
  for (ClipMap& m : clips_)
    if (m.clip == clip) {
      if (m.revision != clip->revision()) {
        m.indexes.clear();
        for (const CurveBinding& b : clip->curves()) m.indexes.push_back(bind(b.path, b.property));
        m.revision = clip->revision();
      }
      return m.indexes;
    }
  ClipMap m{clip, clip->revision(), {}};
  for (const CurveBinding& b : clip->curves()) m.indexes.push_back(bind(b.path, b.property));
  clips_.push_back(std::move(m));
  return clips_.back().indexes;
}

void PropertyTable::completeRotations() {
  static constexpr std::string_view kAxes[] = {"localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"};
  for (size_t g = 0; g < groups_.size(); ++g) {
    if (groups_[g].channel != Channel::Euler) continue;
    // The target and the group exist already, so bind appends entries only: neither groups_ nor
    // the path passed as a view moves during the loop.
    for (int a = 0; a < 3; ++a)
      if (groups_[g].axis[a] < 0) bind(targets_[groups_[g].target].path, kAxes[a]);
  }
}

int PropertyTable::targetFor(std::string_view path) {
  for (size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].path == path) return static_cast<int>(i);
  targets_.push_back(Target{std::string(path), {}, false, false});
  return static_cast<int>(targets_.size()) - 1;
}

int PropertyTable::groupFor(int target, Channel channel) {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].target == target && groups_[i].channel == channel) return static_cast<int>(i);
  groups_.push_back(Group{target, channel});
  return static_cast<int>(groups_.size()) - 1;
}

GameObject* PropertyTable::resolve(int target) {
  Target& t = targets_[target];
  if (GameObject* o = t.object.get()) return o;
  // An empty path means the root. Once it has been looked up and its reference is dead, root_ must
  // not be touched again.
  if (t.resolved && t.path.empty()) return nullptr;  // the root itself is gone
  Transform* found = t.path.empty() ? &root_.transform() : root_.transform().find(t.path);
  t.resolved = true;
  if (found) {
    t.object = ObjectRef(&found->gameObject());
    return &found->gameObject();
  }
  // A missing path is looked up again on each call but logged once per target.
  if (!t.warned) {
    t.warned = true;
    root_.engine().log().line("animation on '" + root_.name() + "': no child '" + t.path + "'");
  }
  return nullptr;
}

// The warned flags stay set, so a path that is still missing is not logged again. Cached
// components go too, as they were found on the forgotten objects.
void PropertyTable::forgetTargets() {
  for (Target& t : targets_) {
    t.object = ObjectRef();
    t.resolved = false;
  }
  for (Entry& e : entries_) e.animatable = Ref<Component>();
}

glm::vec3 PropertyTable::readGroup(Group& g, GameObject& obj) const {
  const Transform& tr = obj.transform();
  switch (g.channel) {
    case Channel::Position: return tr.localPosition();
    case Channel::Scale: return tr.localScale();
    default:
      // Reading angles back from a quaternion can give another triple for the same rotation (x past 90): while
      // nobody else turned the object, the angles written last are the truth.
      if (g.wroteRotation && tr.localRotation() == g.lastRotation) return g.lastEuler;
      return tr.localEulerAngles();
  }
}

void PropertyTable::writeGroup(Group& g, GameObject& obj) {
  // Starts from the current vector so that axes without a staged value keep theirs: (1, 2, 3) with
  // only y staged as 5 is written as (1, 5, 3).
  glm::vec3 v = readGroup(g, obj);
  for (int a = 0; a < 3; ++a)
    if (g.axis[a] >= 0 && dirty_[g.axis[a]]) v[a] = staged_[g.axis[a]];
  Transform& tr = obj.transform();
  switch (g.channel) {
    case Channel::Position: tr.setLocalPosition(v); break;
    case Channel::Scale: tr.setLocalScale(v); break;
    default:
      tr.setLocalEulerAngles(v);
      g.lastEuler = v;
      // Read back from the transform, so that the exact comparison in readGroup holds until the
      // rotation changes.
      g.lastRotation = tr.localRotation();
      g.wroteRotation = true;
  }
}

bool PropertyTable::hasTarget(int index) {
  return index >= 0 && static_cast<size_t>(index) < entries_.size() && resolve(entries_[index].target) != nullptr;
}

// Asks the target itself, so a staged value shows up here only after flush.
float PropertyTable::read(int index) {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return 0.0f;
  Entry& e = entries_[index];
  GameObject* obj = resolve(e.target);
  if (!obj) return 0.0f;
  switch (e.channel) {
    case Channel::Position:
    case Channel::Euler:
    case Channel::Scale: return readGroup(groups_[e.group], *obj)[e.axis];
    case Channel::Active: return obj->activeSelf() ? 1.0f : 0.0f;
    case Channel::Custom: break;
  }
  for (const auto& c : obj->components())
    if (auto* a = dynamic_cast<Animatable*>(c.get()))
      if (auto v = a->animatedValue(e.property)) return *v;
  return 0.0f;
}

void PropertyTable::stage(int index, float value) {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return;
  staged_[index] = value;
  dirty_[index] = 1;
}

void PropertyTable::flush() {
  for (Group& g : groups_) {
    bool any = false;
    // A group with nothing staged is left alone, so changes made to that vector elsewhere survive.
    for (int a = 0; a < 3; ++a) any = any || (g.axis[a] >= 0 && dirty_[g.axis[a]]);
    if (!any) continue;
    if (GameObject* obj = resolve(g.target)) writeGroup(g, *obj);
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!dirty_[i] || e.group >= 0) continue;
    GameObject* obj = resolve(e.target);
    if (!obj) continue;
    if (e.channel == Channel::Active) {
      // An interpolated value switches past the middle: exactly 0.5 is still inactive.
      obj->setActive(staged_[i] > 0.5f);
    } else {
      writeCustom(e, *obj, staged_[i]);
    }
  }
  // Marks of missing targets are cleared too: their values are dropped, not kept for a later
  // flush.
  std::fill(dirty_.begin(), dirty_.end(), 0);
}

void PropertyTable::writeCustom(Entry& e, GameObject& obj, float value) {
  // Tries the component that took the property before. It was stored only after passing the cast
  // to Animatable, so the cast result needs no null check. If it refuses the value, the search
  // below goes over all components.
  if (Component* c = e.animatable.get())
    if (dynamic_cast<Animatable*>(c)->setAnimatedValue(e.property, value)) return;
  for (const auto& c : obj.components())
    if (auto* a = dynamic_cast<Animatable*>(c.get()))
      if (a->setAnimatedValue(e.property, value)) {
        e.animatable = Ref<Component>(c.get());
        return;
      }
  if (!e.warned) {
    e.warned = true;
    root_.engine().log().line("animation on '" + root_.name() + "': '" + obj.name() +
                              "' has no animated property '" + e.property + "'");
  }
}

}  // namespace qv
