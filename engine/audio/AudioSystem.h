#pragma once
// AudioSystem: the software mixer. It owns the emitters (the service side of each sound source),
// their voices and the output. Once per frame, at EndOfFrame (after the render), Mix() asks the
// output how many frames it wants, mixes every playing voice into a stereo float buffer and hands
// it over; the device thread only ever reads a ring, so mixing never blocks the frame loop and the
// frame loop never blocks the device. Voices advance with the output's clock (real time, not
// scaled time: a paused or slowed game still hears its music at the normal pace).
//
// Per voice: clip samples resampled by linear interpolation (the clip's rate to the output's, times
// the pitch), scaled by source volume, mute and the routed group's gain (every level from the group
// up to its master, in dB), with the gain ramped across each mix so a fade moves smoothly.
//
// The voice cap: at most `voiceCap` voices are heard; the others are silent for that mix but keep
// their time, so they come back in place when voices ahead of them end. Rank is the source's
// priority (0 first, 256 last), then start order (an older voice keeps its place against a newer
// one of equal priority). At most `maxVoices` voices exist at all: a new voice past that limit
// drops the lowest-ranked existing voice, or is itself dropped when it ranks lowest.
//
// One AudioSystem is current at a time (the latest made); AudioSource components play through
// AudioSystem::Current(). Frame loop only, except inside the output.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSystem;

struct AudioSystemSettings {
  int voiceCap = 32;
  int maxVoices = 256;
};

// Names an emitter of one AudioSystem; reads as gone once the emitter or the system is.
struct EmitterHandle {
  uint32_t system = 0;
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
};

// The service side of one sound source: its settings and its voices (the clip it plays and the
// one-shots on top). Owned by the AudioSystem; reach it through a handle.
class AudioEmitter {
 public:
  static constexpr float MAX_PITCH = 3.0f;
  static constexpr int MAX_PRIORITY = 256;

  // Settings, read at every mix. Out-of-range values are clamped; NaN is ignored.
  void SetVolume(float volume);  // 0..1
  float volume() const { return volume_; }
  // 0..MAX_PITCH; 2 plays an octave up in half the time. The clip follows pitch changes while it
  // plays; each one-shot keeps the pitch it started with, so a source that sets a fresh pitch
  // before every one-shot does not bend the ones still ringing.
  void SetPitch(float pitch);
  float pitch() const { return pitch_; }
  void SetPriority(int priority);  // 0 (most important) .. 256
  int priority() const { return priority_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool mute() const { return mute_; }
  void SetLoop(bool loop) { loop_ = loop; }  // applies to the clip, never to one-shots
  bool loop() const { return loop_; }
  // Unset (or gone) routes straight to the output at unity gain.
  void SetOutputGroup(Ref<AudioMixerGroup> group) { group_ = group; }
  Ref<AudioMixerGroup> outputGroup() const { return group_; }

  // Starts `clip` from its beginning as the emitter's clip, replacing (cutting) the one before and
  // resuming a pause. One-shots keep playing. False when the clip is gone or cannot be decoded.
  bool Play(const Ref<AudioClip>& clip);
  // Plays `clip` once on top of whatever plays, at volume × volumeScale.
  bool PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1.0f);
  // Stops the clip and every one-shot.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause (or Play) goes on.
  void Pause();
  void UnPause();

  // The clip is playing (started, not ended, not stopped, not paused). One-shots do not count.
  bool IsPlaying() const { return main_.active && !paused_ && main_.clip; }
  bool IsPaused() const { return main_.active && paused_ && main_.clip; }
  Ref<AudioClip> playingClip() const { return main_.active ? main_.clip : Ref<AudioClip>(); }
  // Seconds into the clip; 0 when nothing plays. SetTime moves a playing or paused clip (clamped
  // to the clip); with no clip playing it does nothing.
  float time() const;
  void SetTime(float seconds);
  size_t oneShotCount() const { return oneShots_.size(); }

 private:
  friend class AudioSystem;
  struct Voice {
    Ref<AudioClip> clip;
    double position = 0;  // in frames of the clip
    float pitch = 1;      // one-shots only; the clip reads the emitter's
    float volumeScale = 1;
    float lastGain = -1;  // gain at the end of the previous mix; < 0 before the first
    uint64_t serial = 0;  // start order
    bool active = false;
  };
  explicit AudioEmitter(AudioSystem& system) : system_(system) {}
  bool StartVoice(Voice& voice, const Ref<AudioClip>& clip);

  AudioSystem& system_;
  float volume_ = 1;
  float pitch_ = 1;
  int priority_ = 128;
  bool mute_ = false;
  bool loop_ = false;
  bool paused_ = false;
  Ref<AudioMixerGroup> group_;
  Voice main_;
  std::vector<Voice> oneShots_;
};

class AudioSystem : public FrameSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioOutput> output, AudioSystemSettings settings = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The system sources play through: the latest made that still lives, or null.
  static AudioSystem* Current();

  EmitterHandle CreateEmitter();
  // Ends the emitter's voices at once. Harmless on a gone handle.
  void DestroyEmitter(EmitterHandle handle);
  // Null when the handle is gone or belongs to another system.
  AudioEmitter* Find(EmitterHandle handle) const;

  // Mixes the frames the output wants for a frame of `realDeltaSeconds` and hands them over. A
  // lost device is replaced by the null output first (with a log line).
  void Mix(double realDeltaSeconds);
  // Step EndOfFrame: Mix with the frame's unscaled delta.
  void EndOfFrame() override;

  AudioOutput& output() { return *output_; }
  int sampleRate() const { return output_->sampleRate(); }
  void SetVoiceCap(int cap);
  int voiceCap() const { return settings_.voiceCap; }
  // Voices that exist (playing or paused) and voices heard in the last mix.
  size_t voiceCount() const;
  size_t audibleVoiceCount() const { return audibleLastMix_; }

 private:
  friend class AudioEmitter;
  struct Slot {
    uint32_t generation = 0;
    std::unique_ptr<AudioEmitter> emitter;
  };
  struct Playing {
    AudioEmitter* emitter;
    AudioEmitter::Voice* voice;
    bool isMain;
  };
  // Makes room for one more voice of `priority`; false when the new voice would rank lowest.
  bool AdmitVoice(int priority);
  void CollectVoices(std::vector<Playing>& out, bool includePaused) const;
  void Render(const Playing& p, float* buffer, size_t frames);
  void Skip(const Playing& p, size_t frames);
  void EndVoice(const Playing& p);
  uint64_t NextSerial() { return ++serial_; }

  uint32_t id_;
  std::unique_ptr<AudioOutput> output_;
  AudioSystemSettings settings_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  uint64_t serial_ = 0;
  size_t audibleLastMix_ = 0;
  std::vector<Playing> playing_;  // scratch, reused each mix
  std::vector<float> buffer_;     // scratch, reused each mix
};

}  // namespace engine
