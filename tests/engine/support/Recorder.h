#pragma once
// Test behaviours that write every hook they receive into a shared journal.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace enginetest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public engine::Behaviour {
  VESTREL_OBJECT(Recorder, engine::Behaviour)
 public:
  std::string label = "r";
  int value = 0;
  engine::Ref<engine::GameObject> link;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  // Only hooks named here are journaled (all when empty), to keep expectations short.
  std::vector<std::string> only;

  void Note(const std::string& hook) {
    if (!only.empty() && std::find(only.begin(), only.end(), hook) == only.end()) return;
    Journal().push_back(label + "." + hook);
  }
};

// Start order: runs before default-order behaviours.
class EarlyRecorder : public Recorder {
  VESTREL_OBJECT(EarlyRecorder, Recorder)
};

}  // namespace enginetest
