/*
 * Handlers and hooks append a line per call to one journal shared by the whole process, so a test
 * can compare the order of everything an animation caused in a single list. The registrations make
 * members reachable by name, which is how clip events and JSON documents refer to them. Nothing
 * here empties the journal; the test fixtures do that before each run.
 */
#include "tests/engine/anim/AnimProbes.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace animtest {

using engine::Str;

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

VESTREL_TYPE(EventProbe) {
  type.Method("Mark", &EventProbe::Mark);
  type.Method("Ping", &EventProbe::Ping);
  type.Method("Count", &EventProbe::Count);
  type.Method("Scale", &EventProbe::Scale);
  type.Method("Kill", &EventProbe::Kill);
  type.Method("Hide", &EventProbe::Hide);
  type.Method("StopAnimator", &EventProbe::StopAnimator);
}

void EventProbe::Note(const std::string& what) {
  Calls().push_back(Str(engine::Time::frameCount(), ":", label.empty() ? "" : label + ".", what));
}
void EventProbe::Mark(const std::string& tag) { Note(tag); }
void EventProbe::Ping() { Note("Ping"); }
void EventProbe::Count(int n) { Note(Str("Count ", n)); }
void EventProbe::Scale(float f) { Note(Str("Scale ", f)); }
void EventProbe::Kill() {
  // Noted first, so the line is in the journal before the object starts to go away.
  Note("Kill");
  engine::Destroy(gameObject());
}
void EventProbe::Hide() {
  Note("Hide");
  gameObject()->SetActive(false);
}
void EventProbe::StopAnimator() {
  Note("StopAnimator");
  // The probe must share its object with an Animator for this handler.
  GetComponent<engine::Animator>()->SetEnabled(false);
}

VESTREL_TYPE(Tint) {
  type.Field("color", &Tint::color);
  type.Field("alpha", &Tint::alpha);
  type.Field("weight", &Tint::weight);
  type.Field("step", &Tint::step);
  type.Field("flag", &Tint::flag);
  type.Field("offset2", &Tint::offset2);
  type.Field("offset", &Tint::offset);
  type.Field("caption", &Tint::caption);
}

VESTREL_TYPE(JournalHook) {
  type.Field("label", &JournalHook::label);
  type.Field("playOnEnter", &JournalHook::playOnEnter);
  type.Field("hideOnEnter", &JournalHook::hideOnEnter);
  type.Field("entered", &JournalHook::entered);
}

void JournalHook::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
  ++entered;
  Calls().push_back(label + ".enter " + state.name);
  // Comes after the journal line, so that whatever Play sets off is logged later than this enter.
  if (!playOnEnter.empty()) animator.Play(playOnEnter);
  if (hideOnEnter) animator.gameObject()->SetActive(false);
}

void JournalHook::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
  Calls().push_back(label + ".exit " + state.name);
}

}  // namespace animtest
