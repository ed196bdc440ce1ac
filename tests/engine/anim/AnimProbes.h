#pragma once
// Components and state hooks that write what animation did to them into one journal.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateHook.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace animtest {

std::vector<std::string>& Calls();

// Receives animation events. Lines are "<frame>:<what>".
class EventProbe : public engine::Behaviour {
  VESTREL_OBJECT(EventProbe, engine::Behaviour)
 public:
  std::string label;  // prefixed to the lines when set

  void Mark(const std::string& tag);
  void Ping();
  void Count(int n);
  void Scale(float f);
  void Kill();          // destroys its object
  void Hide();          // deactivates its object
  void StopAnimator();  // disables the object's animator

 private:
  void Note(const std::string& what);
};

// Fields for property tracks.
class Tint : public engine::Behaviour {
  VESTREL_OBJECT(Tint, engine::Behaviour)
 public:
  engine::Color color = engine::Color::white();
  float alpha = 1;
  double weight = 0;
  int step = 0;
  bool flag = false;
  engine::Vector2 offset2;
  engine::Vector3 offset;
  std::string caption;  // a kind tracks cannot animate
};

// Writes "<label>.enter <state>" and "<label>.exit <state>"; can play a state when entered.
class JournalHook : public engine::StateHook {
  VESTREL_OBJECT(JournalHook, engine::StateHook)
 public:
  std::string label = "hook";
  std::string playOnEnter;
  bool hideOnEnter = false;  // deactivates the animator's object when entered
  int entered = 0;           // per animator: every animator has its own copy

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace animtest
