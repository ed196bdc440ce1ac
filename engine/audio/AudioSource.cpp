/*
 * Drives an emitter in the current AudioSystem from the component's public fields. The emitter is
 * looked up by handle_ on each use and is created by Play or PlayOneShot when none is found; the
 * other calls act only on one that exists. Sync pushes the fields to it before playing and again
 * in each LateUpdate, and takes back volume, pitch and priority as the emitter holds them.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

VESTREL_TYPE(AudioSource) {
  type.Field("clip", &AudioSource::clip);
  type.Field("volume", &AudioSource::volume);
  type.Field("pitch", &AudioSource::pitch);
  type.Field("loop", &AudioSource::loop);
  type.Field("mute", &AudioSource::mute);
  type.Field("priority", &AudioSource::priority);
  type.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
  type.Method("Play", &AudioSource::Play);
  type.Method("Stop", &AudioSource::Stop);
  type.Method("Pause", &AudioSource::Pause);
  type.Method("UnPause", &AudioSource::UnPause);
}

AudioSource::~AudioSource() {
  // Also covers components freed without their destruction hook (templates, scene teardown).
  if (AudioSystem* system = AudioSystem::Current()) system->DestroyEmitter(handle_);
}

AudioEmitter* AudioSource::Emitter(bool create) {
  AudioSystem* system = AudioSystem::Current();
  if (!system) {
    // The flag is static, so all sources share one warning, and only a call that wanted to play
    // gives it.
    static bool told = false;
    if (create && !told) {
      told = true;
      Log::Warning("audio: no AudioSystem is running; sound sources are silent");
    }
    return nullptr;
  }
  AudioEmitter* emitter = system->Find(handle_);
  if (!emitter && create) {
    handle_ = system->CreateEmitter();
    emitter = system->Find(handle_);
  }
  return emitter;
}

void AudioSource::Sync(AudioEmitter& e) {
  // Each value is read back so the field shows what the emitter kept, should that differ from what
  // was asked.
  e.SetVolume(volume);
  volume = e.volume();
  e.SetPitch(pitch);
  pitch = e.pitch();
  e.SetPriority(priority);
  priority = e.priority();
  e.SetMute(mute);
  e.SetLoop(loop);
  e.SetOutputGroup(outputAudioMixerGroup);
}

bool AudioSource::CanPlay(const char* what) const {
  // Not isActiveAndEnabled(): a sibling's Awake may play this source before its own OnEnable ran.
  if (enabled() && gameObject() && gameObject()->activeInHierarchy()) return true;
  Log::Warning(Str("audio: ", what, " on the disabled or inactive source of '",
                   gameObject() ? gameObject()->name() : std::string("?"), "' does nothing"));
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioEmitter* e = Emitter(true);
  if (!e) return;
  // Syncing comes first so that fields changed since the last LateUpdate already apply when the
  // clip starts.
  Sync(*e);
  e->Play(clip);  // without a clip this only cuts the one before
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  AudioEmitter* e = Emitter(true);
  if (!e) return;
  Sync(*e);
  e->PlayOneShot(oneShot, volumeScale);
}

void AudioSource::Stop() {
  if (AudioEmitter* e = Emitter(false)) e->Stop();
}

void AudioSource::Pause() {
  if (AudioEmitter* e = Emitter(false)) e->Pause();
}

void AudioSource::UnPause() {
  if (AudioEmitter* e = Emitter(false)) e->UnPause();
}

bool AudioSource::isPlaying() const {
  // A const query looks the emitter up directly, since Emitter() may assign handle_.
  AudioSystem* system = AudioSystem::Current();
  const AudioEmitter* e = system ? system->Find(handle_) : nullptr;
  return e && e->IsPlaying();
}

float AudioSource::time() const {
  AudioSystem* system = AudioSystem::Current();
  const AudioEmitter* e = system ? system->Find(handle_) : nullptr;
  return e ? e->time() : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (AudioEmitter* e = Emitter(false)) e->SetTime(seconds);
}

// Stop does not create an emitter, so disabling a source that has not played has no effect.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
  if (AudioEmitter* e = Emitter(false)) Sync(*e);
}

}  // namespace engine
