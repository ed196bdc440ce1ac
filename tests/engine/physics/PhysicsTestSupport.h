#pragma once
// Shared set-up of the physics tests: a headless engine with a physics world, objects with
// bodies and colliders placed in one line, and a behaviour that journals every contact hook.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"

namespace physicstest {

using Lines = std::vector<std::string>;

inline Lines& Journal() {
  static Lines journal;
  return journal;
}

// Writes "<object>.<Hook> <other object>" for each contact hook; `react` runs after the line
// is written, for tests that act inside a hook.
class ContactLog : public engine::Behaviour {
  VESTREL_OBJECT(ContactLog, engine::Behaviour)
 public:
  std::function<void(const std::string& hook, engine::Collider2D* other)> react;
  engine::Collision2D lastCollision;

  void OnTriggerEnter2D(engine::Collider2D* other) override { Note("TriggerEnter", other); }
  void OnTriggerStay2D(engine::Collider2D* other) override { Note("TriggerStay", other); }
  void OnTriggerExit2D(engine::Collider2D* other) override { Note("TriggerExit", other); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    lastCollision = c;
    Note("CollisionEnter", c.collider);
  }
  void OnCollisionExit2D(const engine::Collision2D& c) override {
    lastCollision = c;
    Note("CollisionExit", c.collider);
  }

 private:
  void Note(const std::string& hook, engine::Collider2D* other) {
    Journal().push_back(gameObject()->name() + "." + hook + " " + other->gameObject()->name());
    if (react) react(hook, other);
  }
};

// Stays are journaled too; most tests look only at enters and exits.
inline Lines WithoutStays(const Lines& lines) {
  Lines out;
  for (const std::string& l : lines)
    if (l.find("Stay") == std::string::npos) out.push_back(l);
  return out;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }

  // An object at (x, y) with a journal.
  engine::GameObject* Make(const std::string& name, float x, float y = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({x, y, 0});
    go->AddComponent<ContactLog>();
    return go;
  }
  engine::CircleCollider2D* Circle(engine::GameObject* go, float radius, bool trigger = false) {
    auto* c = go->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return c;
  }
  engine::Rigidbody2D* Body(engine::GameObject* go,
                            engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(type);
    return rb;
  }
  static void MoveTo(engine::GameObject* go, float x, float y = 0) {
    go->transform()->SetPosition({x, y, 0});
  }
  // Runs one frame (one fixed step at the harness's 0.02 s) and hands back what it journaled.
  Lines StepAndTake() {
    Journal().clear();
    engine.Step();
    Lines out = Journal();
    Journal().clear();
    return out;
  }

  engine::testing::TestEngine engine;
  engine::PhysicsWorld2D world;
};

}  // namespace physicstest
