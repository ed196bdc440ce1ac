#pragma once
// EffectPlayer: the engine's stand-in for particle systems. It plays when its object is shown
// (OnEnable) and, when played out after `duration` seconds, hides its object (SetActive(false)),
// so a shown effect always ends itself. Looping effects play until they are stopped or hidden.
// It draws nothing itself: the sprites on its object and children are the effect's look.
//
// Clock: scaled time (Time::deltaTime, so effects stand still while the game is paused), or
// unscaled time with `useUnscaledTime` (effects shown while time stands still, as during an
// ultimate). Counted in Update (step 6), from the first frame after it was shown.

#include "engine/core/Behaviour.h"

namespace engine {

class EffectPlayer : public Behaviour {
  VESTREL_OBJECT(EffectPlayer, Behaviour)
 public:
  float duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool useUnscaledTime() const { return useUnscaledTime_; }
  void SetUseUnscaledTime(bool unscaled) { useUnscaledTime_ = unscaled; }

  bool isPlaying() const { return playing_; }
  float elapsed() const { return elapsed_; }

  // Starts again from the beginning (the object must be shown for time to count).
  void Play();
  // Ends at once: the effect is played out and its object hidden.
  void Stop();

  void OnEnable() override { Play(); }
  void OnDisable() override { playing_ = false; }
  void Update() override;

 private:
  float duration_ = 1;
  bool loop_ = false;
  bool useUnscaledTime_ = false;
  bool playing_ = false;
  float elapsed_ = 0;
};

}  // namespace engine
