// A headless world with the physics system, builders for the usual test objects, and a behaviour that
// writes every contact and trigger callback into a journal.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/test_world.h"

namespace qv::test {

using Journal = std::vector<std::string>;

// Records "label:phase:other" for each callback; `react` lets a test act inside a callback.
class ContactLog : public Behaviour {
 public:
  ContactLog(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void onCollisionEnter(const Collision& c) override { note("collision-enter", *c.gameObject, &c); }
  void onCollisionStay(const Collision& c) override { note("collision-stay", *c.gameObject, &c); }
  void onCollisionExit(const Collision& c) override { note("collision-exit", *c.gameObject, &c); }
  void onTriggerEnter(Collider& other) override { note("trigger-enter", other.gameObject(), nullptr); }
  void onTriggerStay(Collider& other) override { note("trigger-stay", other.gameObject(), nullptr); }
  void onTriggerExit(Collider& other) override { note("trigger-exit", other.gameObject(), nullptr); }

  std::function<void(const std::string& phase, ContactLog& self)> react;
  std::vector<Collision> collisions;  // every Collision heard, in order

 private:
  void note(const std::string& phase, GameObject& other, const Collision* c) {
    journal_.push_back(label_ + ":" + phase + ":" + other.name());
    if (c) collisions.push_back(*c);
    if (react) react(phase, *this);
  }
  Journal& journal_;
  std::string label_;
};

// The journal's entries for one label, with repeated Stay entries folded into one.
inline std::vector<std::string> folded(const Journal& j, const std::string& label) {
  std::vector<std::string> out;
  for (const std::string& e : j) {
    if (e.rfind(label + ":", 0) != 0) continue;
    std::string rest = e.substr(label.size() + 1);
    if (out.empty() || out.back() != rest || rest.find("-stay") == std::string::npos) out.push_back(rest);
  }
  return out;
}

inline int count(const Journal& j, const std::string& entry) {
  int n = 0;
  for (const auto& e : j) n += e == entry;
  return n;
}

struct PhysicsWorldTest : ::testing::Test {
  PhysicsWorldTest() : physics(w.engine.addSystem(std::make_unique<PhysicsSystem>(w.engine))) {}

  Scene& load(SceneBuilder build) { return w.load("physics", std::move(build)); }
  // Frames of exactly one fixed step each.
  void steps(int n) { w.step(n, static_cast<double>(w.engine.time().fixedDeltaTime)); }
  void seconds(double s) { steps(static_cast<int>(s / w.engine.time().fixedDeltaTime + 0.5)); }

  Journal journal;  // declared first: it outlives the world, whose teardown may still write to it
  TestWorld w;
  PhysicsSystem& physics;
};

// A static floor whose top face is at y = top.
inline GameObject& makeFloor(Scene& s, float top = 0.0f, const std::string& name = "floor") {
  GameObject& floor = s.create(name);
  floor.transform().setPosition({0.0f, top - 0.5f, 0.0f});
  floor.add<BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
  return floor;
}

inline GameObject& makeBall(Scene& s, const glm::vec3& at, float radius = 0.5f, const std::string& name = "ball") {
  GameObject& ball = s.create(name);
  ball.transform().setPosition(at);
  ball.add<SphereCollider>(radius);
  ball.add<Rigidbody>(1.0f);
  return ball;
}

}  // namespace qv::test
