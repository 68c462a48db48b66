// Turns each step's touching collider pairs into Enter/Stay/Exit callbacks on behaviours.
//
// Callbacks may destroy, disable or deactivate anything. Events are queued and delivered one at a time; an
// event holds the objects of both sides, so a collider destroyed meanwhile is still valid memory when the
// other side hears its Exit. Every Enter a side hears is matched by one Exit while that side can still hear.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/collision.h"

namespace qv {

class Collider;
class GameObject;
class Rigidbody;
class Scene;

// Two colliders touching after a step; `a` was registered before `b`.
struct Touch {
  Collider* a = nullptr;
  Collider* b = nullptr;
  std::vector<ContactPoint> contacts;  // as seen from a
  glm::vec3 impulse{0.0f};             // applied to a
  glm::vec3 velocityA{0.0f};           // at the start of the step
  glm::vec3 velocityB{0.0f};
};

class ContactReporter {
 public:
  ContactReporter() = default;
  ContactReporter(const ContactReporter&) = delete;
  ContactReporter& operator=(const ContactReporter&) = delete;

  // Delivers pending exits, then Enter/Stay for these pairs and Exit for pairs no longer touching.
  void report(std::vector<Touch> touching);
  // The collider left the world: its pairs end, and both sides hear Exit at the next delivery (unless quietly:
  // the collider is being freed outside the life cycle and nothing may refer to it any more).
  void forget(Collider& c, bool quietly = false);
  // Delivers what is pending now, skipping receivers on `silent` (a scene that is unloading).
  void flush(const Scene* silent = nullptr);
  // Drops every pair and pending event without callbacks.
  void clear();
  size_t pairCount() const { return pairs_.size(); }

 private:
  using Key = std::pair<uint64_t, uint64_t>;
  enum class Phase { Enter, Stay, Exit };
  struct Pair {
    Collider* a;
    Collider* b;
    bool trigger;
    bool toldA = false;  // heard Enter
    bool toldB = false;
  };
  struct Side {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    std::shared_ptr<GameObject> object;      // keeps the collider alive until the event is delivered
    std::shared_ptr<GameObject> bodyObject;  // the rigidbody's object when it is another one
    bool hears = true;                       // Exit only: this side heard the Enter
  };
  struct Event {
    Phase phase;
    Key key;
    bool trigger;
    Side a, b;
    std::vector<ContactPoint> contacts;
    glm::vec3 impulse{0.0f};
    glm::vec3 velocityA{0.0f}, velocityB{0.0f};
  };

  static Key keyOf(const Collider& a, const Collider& b);
  static bool reportable(const Collider& a, const Collider& b);
  static Side sideOf(Collider& c);
  Event exitOf(const Key& key, const Pair& p);
  void run(const Scene* silent);
  void deliver(Event& e, bool toA, const Scene* silent);
  static Collision collisionFor(const Event& e, bool toA);
  static void call(GameObject& obj, Phase phase, Collider& other, const Collision* collision);

  std::map<Key, Pair> pairs_;
  std::deque<Event> queue_;
  bool running_ = false;
};

}  // namespace qv
