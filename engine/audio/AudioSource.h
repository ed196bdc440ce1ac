#pragma once
// AudioSource: the component that plays sounds on an object. It plays one clip at a time (Play
// cuts the clip before) and any number of one-shots on top (PlayOneShot never cuts the clip), at
// its own volume (0..1), pitch (0..3, resampled), priority (0 first .. 256 last under the voice
// cap) and mute, into its output mixer group (none: straight to the output).
//
// The fields are plain reflected values, so templates, scene files and animation tracks set them
// directly; every operation takes them as they stand, and LateUpdate (step 9) hands later changes
// to the mixer before it mixes at the end of the frame. Values out of range are clamped in place.
// Changing `clip` does not touch what plays: the next Play takes it.
//
// Service side: an emitter of AudioSystem::Current(), made on first use and freed with the
// component. Disabling the source or deactivating its object stops it, as does destroying it.
// Without an AudioSystem, sources are silent (one log line says so). Playing time follows the
// output's real clock, unaffected by the time scale.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource : public Behaviour {
  VESTREL_OBJECT(AudioSource, Behaviour)
 public:
  Ref<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  int priority = 128;
  Ref<AudioMixerGroup> outputAudioMixerGroup;

  ~AudioSource() override;

  // Starts `clip` from the beginning, cutting the clip that played; one-shots go on. Logs and does
  // nothing on a disabled source or an inactive object (a template included). Works from the
  // creation hooks of the object's other components, before this one's OnEnable.
  void Play();
  // Plays `oneShot` once on top of whatever plays, at the current pitch, at volume × volumeScale.
  void PlayOneShot(Ref<AudioClip> oneShot, float volumeScale = 1.0f);
  // Stops the clip and the one-shots.
  void Stop();
  void Pause();
  void UnPause();

  // The clip is playing (not paused, not ended); one-shots do not count.
  bool isPlaying() const;
  // Seconds into the playing clip, 0 when none; SetTime moves a playing or paused clip.
  float time() const;
  void SetTime(float seconds);

  void OnDisable() override;
  void LateUpdate() override;

 private:
  // The emitter in the current system; made when `create` and missing. Null without a system.
  AudioEmitter* Emitter(bool create);
  // Hands the fields to the emitter, clamping them in place.
  void Sync(AudioEmitter& emitter);
  bool CanPlay(const char* what) const;

  EmitterHandle handle_;
};

}  // namespace engine
