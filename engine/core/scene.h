// A loaded scene: its objects, their behaviours and the deferred destroys of the frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace qv {

class Behaviour;
class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int index);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }
  // Seconds of scaled time since this scene loaded.
  double timeSinceLoad() const;

  // A new object, at the root or under a parent. In a running scene its behaviours wake as they are added.
  GameObject& create(std::string name, GameObject* parent = nullptr);
  // A deep copy of a template object (its children and every component that can be copied).
  GameObject& clone(GameObject& original, GameObject* parent = nullptr);

  // Destroying is deferred to the end of the frame (or later, by a delay in scaled seconds);
  // destroyNow takes the object out of play at once. Children go with their parent.
  void destroy(GameObject& obj, double delaySeconds = 0.0);
  void destroyNow(GameObject& obj);

  GameObject* find(std::string_view name) const;                 // an active object by name
  GameObject* findIncludingInactive(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;           // an active object
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;

  // Every started behaviour of the scene that is enabled on an active object, in the order they were added.
  template <class F>
  void forEachLiveBehaviour(F&& f) { forEachLiveBehaviour(0, f); }
  // The same, skipping behaviours whose hook bits (Behaviour::kNo...) intersect `skipMask`: cheap, no object touched.
  template <class F>
  void forEachLiveBehaviour(uint8_t skipMask, F&& f);
  size_t behaviourCount() const { return behaviours_.size(); }

  bool running() const { return running_; }

 private:
  friend class Engine;
  friend class GameObject;
  struct PendingDestroy {
    std::weak_ptr<GameObject> obj;
    double due;
  };

  void registerBehaviour(Behaviour* b);
  void unregisterBehaviour(Behaviour* b);
  void awakeAll();               // scene load: every creation step ...
  void startAll();               // ... then every start step
  void startPending();           // behaviours added since the last frame whose start is due
  void flushDestroys();          // end of frame
  void destroyAll();             // unloading
  void takeOut(GameObject& obj); // marks destroyed, runs hooks, recursively
  void adopt(std::shared_ptr<GameObject> obj);    // moving an object in (kept across loads)
  std::shared_ptr<GameObject> release(GameObject& obj);
  void compact();

  Engine& engine_;
  std::string name_;
  int index_;
  double loadedAt_ = 0.0;
  bool running_ = false;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;   // null entries are removed by compact()
  std::vector<Behaviour*> toStart_;
  std::vector<PendingDestroy> destroys_;
  int iterating_ = 0;
  bool needsCompact_ = false;
};

template <class F>
void Scene::forEachLiveBehaviour(uint8_t skipMask, F&& f) {
  ++iterating_;
  size_t n = behaviours_.size();  // behaviours added meanwhile wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !(b->notOverridden_ & skipMask) && b->started() && b->isActiveAndEnabled()) f(*b);
  }
  --iterating_;
  if (iterating_ == 0 && needsCompact_) compact();
}

}  // namespace qv
