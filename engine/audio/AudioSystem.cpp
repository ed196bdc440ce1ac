/*
 * Mixes the playing voices into one stereo block per frame, whose length the output decides.
 * Emitters live in reusable slots, reached through handles that stop matching once the slot's
 * emitter is destroyed. A new voice goes through StartVoice, which decodes the clip and asks
 * AdmitVoice for room; from then on Mix collects the voices, ranks them and sends each to Render
 * or Skip. Those two only mark a finished voice inactive, because the mix list points into the
 * emitters' own storage; ended one-shots are erased once the list is done with.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Live systems in creation order; the last is current.
std::vector<AudioSystem*>& LiveSystems() {
  // Built on the first call, so a system made during static initialisation still finds the list
  // ready.
  static std::vector<AudioSystem*> systems;
  return systems;
}
// Starts at 1 so that a default EmitterHandle, whose system is 0, does not match the first system.
uint32_t nextSystemId = 1;

}  // namespace

// ---- AudioEmitter -----------------------------------------------------------------------------

void AudioEmitter::SetVolume(float volume) {
  // std::clamp hands NaN back unchanged, and a NaN gain would spoil every sample it is mixed into,
  // so the old volume stays instead.
  if (!std::isnan(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioEmitter::SetPitch(float pitch) {
  if (!std::isnan(pitch)) pitch_ = std::clamp(pitch, 0.0f, MAX_PITCH);
}

void AudioEmitter::SetPriority(int priority) { priority_ = std::clamp(priority, 0, MAX_PRIORITY); }

bool AudioEmitter::StartVoice(Voice& voice, const Ref<AudioClip>& clip) {
  AudioClip* c = clip.Get();
  if (!c) return false;
  // Decoding comes before AdmitVoice, which may drop a playing voice: a clip that fails here costs
  // no other sound.
  if (!c->Decode()) return false;  // Decode has logged why
  if (!system_.AdmitVoice(priority_)) {
    Log::Debug(Str("audio: voice limit reached; '", c->name(), "' is not played"));
    return false;
  }
  // A fresh Voice has position 0 and lastGain -1, so nothing of the former clip carries over when
  // main_ is reused.
  voice = Voice{};
  voice.clip = clip;
  voice.pitch = pitch_;
  voice.serial = system_.NextSerial();
  voice.active = true;
  return true;
}

// Clearing main_.active first also takes the old clip out of AdmitVoice's count: with 256 voices
// at a limit of 256, a restart counts 255 and drops nobody.
bool AudioEmitter::Play(const Ref<AudioClip>& clip) {
  main_.active = false;  // the old clip is cut whatever happens next
  paused_ = false;
  return StartVoice(main_, clip);
}

bool AudioEmitter::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("audio: PlayOneShot was given no clip");
    return false;
  }
  // Built apart and pushed only on success, since AdmitVoice may erase an element of this same
  // oneShots_. paused_ is left alone, so a one-shot added to a paused emitter waits too.
  Voice voice;
  if (!StartVoice(voice, clip)) return false;
  voice.volumeScale = std::isnan(volumeScale) ? 1.0f : std::max(volumeScale, 0.0f);
  oneShots_.push_back(std::move(voice));
  return true;
}

void AudioEmitter::Stop() {
  main_.active = false;
  main_.position = 0;
  oneShots_.clear();
  paused_ = false;
}

void AudioEmitter::Pause() {
  // An idle emitter does not take the pause; otherwise its next one-shot would be held silent.
  if (main_.active || !oneShots_.empty()) paused_ = true;
}

void AudioEmitter::UnPause() { paused_ = false; }

float AudioEmitter::time() const {
  const AudioClip* clip = main_.active ? main_.clip.Get() : nullptr;
  if (!clip || clip->frequency() <= 0) return 0.0f;
  return static_cast<float>(main_.position / clip->frequency());
}

void AudioEmitter::SetTime(float seconds) {
  const AudioClip* clip = main_.active ? main_.clip.Get() : nullptr;
  if (!clip || std::isnan(seconds)) return;
  double frames = static_cast<double>(clip->samples());
  // The last frame is the upper limit, so Render starts on a real sample: 2 s into a 48000-frame
  // clip at 48000 Hz becomes 47999. An empty clip gives 0.
  main_.position = std::clamp(static_cast<double>(seconds) * clip->frequency(), 0.0,
                              std::max(0.0, frames - 1.0));
}

// ---- AudioSystem ------------------------------------------------------------------------------

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output, AudioSystemSettings settings)
    : id_(nextSystemId++), output_(std::move(output)), settings_(settings) {
  if (!output_) output_ = std::make_unique<NullAudioOutput>();
  // A cap of 0 is allowed and silences every voice while time runs on. maxVoices must be at least
  // 1, because AdmitVoice takes the worst of a list that may not be empty.
  settings_.voiceCap = std::max(settings_.voiceCap, 0);
  settings_.maxVoices = std::max(settings_.maxVoices, 1);
  LiveSystems().push_back(this);
}

AudioSystem::~AudioSystem() {
  std::erase(LiveSystems(), this);
  // The engine does not own its systems; make sure it never calls one that is gone.
  if (Engine* engine = Engine::Current()) engine->RemoveSystem(this);
}

AudioSystem* AudioSystem::Current() {
  auto& live = LiveSystems();
  return live.empty() ? nullptr : live.back();
}

EmitterHandle AudioSystem::CreateEmitter() {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  Slot& slot = slots_[index];
  // The generation rises on creation and again on destruction: a slot's first emitter gets 1, its
  // end makes it 2, the next emitter gets 3, and the old handle no longer matches. Wrap-around
  // skips 0, which marks an empty handle.
  if (++slot.generation == 0) slot.generation = 1;
  slot.emitter.reset(new AudioEmitter(*this));
  return EmitterHandle{id_, index, slot.generation};
}

void AudioSystem::DestroyEmitter(EmitterHandle handle) {
  if (!Find(handle)) return;
  Slot& slot = slots_[handle.index];
  slot.emitter.reset();
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots_.push_back(handle.index);
}

AudioEmitter* AudioSystem::Find(EmitterHandle handle) const {
  if (handle.system != id_ || handle.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[handle.index];
  return slot.generation == handle.generation ? slot.emitter.get() : nullptr;
}

void AudioSystem::SetVoiceCap(int cap) { settings_.voiceCap = std::max(cap, 0); }

// The entries point into the emitters and their oneShots_ vectors, so they hold only until a
// one-shot is added or erased.
void AudioSystem::CollectVoices(std::vector<Playing>& out, bool includePaused) const {
  out.clear();
  for (const Slot& slot : slots_) {
    AudioEmitter* e = slot.emitter.get();
    if (!e || (e->paused_ && !includePaused)) continue;
    if (e->main_.active) out.push_back({e, &e->main_, true});
    for (AudioEmitter::Voice& v : e->oneShots_) out.push_back({e, &v, false});
  }
}

size_t AudioSystem::voiceCount() const {
  std::vector<Playing> all;
  CollectVoices(all, true);
  return all.size();
}

bool AudioSystem::AdmitVoice(int priority) {
  std::vector<Playing> all;
  // Paused voices count here, as they still exist and can resume.
  CollectVoices(all, true);
  if (all.size() < static_cast<size_t>(settings_.maxVoices)) return true;
  // The lowest-ranked voice: the highest priority number, the newest among equals.
  auto worst = std::max_element(all.begin(), all.end(), [](const Playing& a, const Playing& b) {
    if (a.emitter->priority_ != b.emitter->priority_)
      return a.emitter->priority_ < b.emitter->priority_;
    return a.voice->serial < b.voice->serial;
  });
  // A new voice is newer than every voice, so it ranks lowest unless its priority is better.
  if (priority >= worst->emitter->priority_) return false;
  const AudioClip* clip = worst->voice->clip.Get();
  Log::Debug(Str("audio: voice limit reached; dropped '", clip ? clip->name() : "?", "'"));
  if (worst->isMain) {
    worst->emitter->main_.active = false;
  } else {
    auto& shots = worst->emitter->oneShots_;
    // The voice's address gives its index in the vector. The erase shifts the later one-shots, so
    // the pointers in `all` must not be used after it.
    shots.erase(shots.begin() + (worst->voice - shots.data()));
  }
  return true;
}

void AudioSystem::EndVoice(const Playing& p) {
  p.voice->active = false;
  if (p.isMain) p.voice->position = 0;
}

void AudioSystem::Render(const Playing& p, float* buffer, size_t frames) {
  AudioEmitter& e = *p.emitter;
  AudioEmitter::Voice& v = *p.voice;
  const AudioClip* clip = v.clip.Get();
  const std::vector<float>& data = clip->data();
  const int64_t length = clip->samples();
  const size_t ch = static_cast<size_t>(clip->channels());
  if (length <= 0 || data.empty()) return EndVoice(p);

  const AudioMixerGroup* group = e.group_.Get();
  float target =
      e.mute_ ? 0.0f : e.volume_ * v.volumeScale * (group ? group->EffectiveGain() : 1.0f);
  // A voice in its first mix starts at full target gain, keeping its attack; one that was skipped
  // has 0 here and fades in.
  float start = v.lastGain < 0 ? target : v.lastGain;
  float pitch = p.isMain ? e.pitch_ : v.pitch;
  // Clip frames per output frame: a 44100 Hz clip at pitch 1 into 48000 Hz moves 0.91875 a step.
  double step = static_cast<double>(pitch) * clip->frequency() / output_->sampleRate();
  bool loop = p.isMain && e.loop_;
  const float* d = data.data();
  double pos = v.position;

  // The gain ramps from the last mix's to this one's over the block (a multiply a sample; a
  // divide a sample made cross-fades cost more than their two voices).
  const float ramp = (target - start) / static_cast<float>(frames);
  for (size_t f = 0; f < frames; ++f) {
    // The last frame takes the target itself, so rounding cannot leave a small jump to the next
    // mix. From 0 to 1 over 4 frames the gains are 0.25, 0.5, 0.75 and 1.
    float gain = f + 1 == frames ? target : start + ramp * static_cast<float>(f + 1);
    int64_t i = static_cast<int64_t>(pos);
    float frac = static_cast<float>(pos - static_cast<double>(i));
    // At the last frame a loop blends towards frame 0, so the seam is smooth; a clip that ends has
    // no next frame and holds its last.
    int64_t j = i + 1 < length ? i + 1 : (loop ? 0 : i);
    const float* a = d + static_cast<size_t>(i) * ch;
    const float* b = d + static_cast<size_t>(j) * ch;
    float left = a[0] + (b[0] - a[0]) * frac;
    float right = ch > 1 ? a[1] + (b[1] - a[1]) * frac : left;
    buffer[2 * f] += left * gain;
    buffer[2 * f + 1] += right * gain;
    pos += step;
    if (pos >= static_cast<double>(length)) {
      if (!loop) {
        v.position = pos;
        return EndVoice(p);
      }
      // The overshoot is kept so that loops stay in time: position 101.5 in a 100-frame clip
      // becomes 1.5. fmod also copes with a step longer than the whole clip.
      pos = std::fmod(pos, static_cast<double>(length));
    }
  }
  v.position = pos;
  v.lastGain = target;
}

// Moves the voice by a whole block in one go, at the same rate as Render: 800 output frames at
// 48000 Hz are 735 frames of a 44100 Hz clip at pitch 1.
void AudioSystem::Skip(const Playing& p, size_t frames) {
  AudioEmitter::Voice& v = *p.voice;
  const AudioClip* clip = v.clip.Get();
  const double length = static_cast<double>(clip->samples());
  if (length <= 0) return EndVoice(p);
  float pitch = p.isMain ? p.emitter->pitch_ : v.pitch;
  v.position += static_cast<double>(pitch) * clip->frequency() / output_->sampleRate() *
                static_cast<double>(frames);
  v.lastGain = 0;  // fade in from silence when it is heard again
  if (v.position >= length) {
    if (p.isMain && p.emitter->loop_)
      v.position = std::fmod(v.position, length);
    else
      EndVoice(p);
  }
}

void AudioSystem::Mix(double realDeltaSeconds) {
  if (output_->IsLost()) {
    Log::Warning(Str("audio: the ", output_->name(),
                     " output lost its device; mixing into the null output"));
    // The replacement keeps the old rate, so steps and block lengths are computed as before.
    int rate = output_->sampleRate();
    output_ = std::make_unique<NullAudioOutput>(rate);
  }
  size_t frames = output_->FramesWanted(realDeltaSeconds);

  // Paused voices stay out, so they take no place under the cap.
  CollectVoices(playing_, false);
  // Voices whose clip is gone end here, before they are ranked.
  std::erase_if(playing_, [this](const Playing& p) {
    if (p.voice->clip) return false;
    EndVoice(p);
    return true;
  });
  std::stable_sort(playing_.begin(), playing_.end(), [](const Playing& a, const Playing& b) {
    if (a.emitter->priority_ != b.emitter->priority_)
      return a.emitter->priority_ < b.emitter->priority_;
    return a.voice->serial < b.voice->serial;
  });
  size_t audible = std::min(playing_.size(), static_cast<size_t>(settings_.voiceCap));
  audibleLastMix_ = audible;

  if (frames > 0) {
    // Render adds to the buffer, so each block has to start from silence.
    buffer_.assign(frames * AudioOutput::CHANNELS, 0.0f);
    for (size_t i = 0; i < playing_.size(); ++i) {
      if (i < audible)
        Render(playing_[i], buffer_.data(), frames);
      else
        Skip(playing_[i], frames);
    }
    // Several loud voices can sum past full scale; the limit applies to the sum, not to each
    // voice.
    for (float& s : buffer_) s = std::clamp(s, -1.0f, 1.0f);
    output_->Write(buffer_.data(), frames);
  }

  // Runs even when no frames were wanted, which also clears one-shots whose clip is gone.
  for (Slot& slot : slots_)
    if (slot.emitter)
      std::erase_if(slot.emitter->oneShots_, [](const auto& v) { return !v.active; });
}

void AudioSystem::EndOfFrame() {
  // Real time, not scaled time: music and sounds keep their pace while the game is paused.
  Mix(Time::unscaledDeltaTime());
}

}  // namespace engine
