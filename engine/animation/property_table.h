// The properties that clips drive on one animated object and its children, resolved to their targets.
//
// Players bind each (path, property) pair once and get an index; they read current values and stage new ones by
// index, then flush, which writes each transform vector once (so a rotation gets all three Euler angles at once).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"

namespace qv {

class Animatable;
class AnimationClip;

class PropertyTable {
 public:
  explicit PropertyTable(GameObject& root) : root_(root) {}
  PropertyTable(const PropertyTable&) = delete;
  PropertyTable& operator=(const PropertyTable&) = delete;

  // The index of a bound property; the same pair always gives the same index.
  int bind(std::string_view path, std::string_view property);
  // The indexes of a clip's curves, in the order of clip.curves(); rebuilt when the clip changes.
  const std::vector<int>& clipIndexes(const std::shared_ptr<const AnimationClip>& clip);
  // Binds the missing Euler angles of every rotation already bound, so rotations are always written whole.
  void completeRotations();
  size_t size() const { return entries_.size(); }

  // True when the property's object can be found now.
  bool hasTarget(int index);
  // The value the property has now (0 when its target or property is missing).
  float read(int index);
  void stage(int index, float value);
  // Writes the staged values to their targets.
  void flush();
  // Forgets resolved targets (after the hierarchy under the root changed).
  void forgetTargets();

 private:
  enum class Channel : uint8_t { Position, Euler, Scale, Active, Custom };
  struct Target {
    std::string path;
    ObjectRef object;
    bool resolved = false;
    bool warned = false;
  };
  struct Group {  // one transform vector of one target
    int target;
    Channel channel;
    int axis[3] = {-1, -1, -1};
    glm::vec3 lastEuler{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool wroteRotation = false;
  };
  struct Entry {
    int target;
    Channel channel;
    int axis = 0;
    int group = -1;
    std::string property;
    Ref<Component> animatable;  // the component that took a custom property, when found
    bool warned = false;
  };
  struct ClipMap {
    std::shared_ptr<const AnimationClip> clip;
    uint64_t revision;
    std::vector<int> indexes;
  };

  int targetFor(std::string_view path);
  int groupFor(int target, Channel channel);
  GameObject* resolve(int target);
  glm::vec3 readGroup(Group& g, GameObject& obj) const;
  void writeGroup(Group& g, GameObject& obj);
  void writeCustom(Entry& e, GameObject& obj, float value);

  GameObject& root_;
  std::vector<Target> targets_;
  std::vector<Group> groups_;
  std::vector<Entry> entries_;
  std::vector<float> staged_;
  std::vector<uint8_t> dirty_;
  std::vector<ClipMap> clips_;
};

}  // namespace qv
