/*
 * Plays named animations on a figure's tracks and raises their events and completions as time
 * passes. Rebuild resets the figure from its data, the track calls fill or empty tracks, and
 * Advance then moves each track through AdvanceTrack, or mirrors an Animator on track 0. The track
 * calls and Advance share serial_: a listener that replaces or clears an entry changes it, and the
 * running advance sees that and stops. Entries taken off a track move to retired_, so references
 * handed to listeners stay valid until the next Advance empties it.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipTimeline.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

VESTREL_TYPE(TrackEntry) {}

VESTREL_TYPE(SkeletonAnimation) {
  type.Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset_);
  type.Field("initialSkinName", &SkeletonAnimation::initialSkinName);
  type.Field("startingAnimation", &SkeletonAnimation::startingAnimation);
  type.Field("startingLoop", &SkeletonAnimation::startingLoop);
  type.Field("timeScale", &SkeletonAnimation::timeScale);
  type.Field("updateMode", &SkeletonAnimation::updateMode);
  type.Field("followAnimator", &SkeletonAnimation::followAnimator);
  type.Method("Rebuild", &SkeletonAnimation::Rebuild);
}

namespace {

// Keys of an animation on its timeline: its events, then its completion at the very end.
double KeyTime(const SkeletonAnimationData& a, size_t i, double length) {
  // Index events.size() stands for the completion. Coming last, it is raised after an event that
  // sits at the very end.
  return i < a.events.size() ? double(a.events[i].time) : length;
}

struct EnabledFigureList {
  std::vector<SkeletonAnimation*> list;
};
std::vector<SkeletonAnimation*>& EnabledFigures() {
  return EngineContext::Get<EnabledFigureList>().list;
}

// Never below MIN_LENGTH, so dividing by it or taking fmod works for an animation of duration 0.
double TimingLength(const SkeletonAnimationData& a) {
  return a.duration < AnimationClip::MIN_LENGTH ? AnimationClip::MIN_LENGTH : a.duration;
}

}  // namespace

// With duration 2 and trackTime_ 5, a looping entry reads 1 and one that does not loop reads 2.
// The last min matters for durations below MIN_LENGTH, where the timing length is longer than the
// animation itself.
float TrackEntry::animationTime() const {
  double length = TimingLength(animation_);
  double t = loop_ ? std::fmod(trackTime_, length) : std::min(trackTime_, length);
  return static_cast<float>(std::min(t, double(animation_.duration)));
}

SkeletonAnimation::SkeletonAnimation() = default;

// The system and the enabled list both hold this figure by address, so it must leave both before
// it goes.
SkeletonAnimation::~SkeletonAnimation() {
  AnimationSystem::Shared().Remove(*this);
  Unlist();
}

void SkeletonAnimation::Awake() { EnsureBuilt(); }

const std::vector<SkeletonAnimation*>& SkeletonAnimation::enabledFigures() {
  return EnabledFigures();
}

// Find may give null, so this also works when there is no list to leave.
void SkeletonAnimation::Unlist() {
  if (EnabledFigureList* enabled = EngineContext::Find<EnabledFigureList>())
    std::erase(enabled->list, this);
}

void SkeletonAnimation::OnEnable() {
  AnimationSystem::Shared().Add(*this);
  // Leaving first keeps the figure listed once, and puts it at the end, in the order of enabling.
  Unlist();
  EnabledFigures().push_back(this);
}

void SkeletonAnimation::OnDisable() {
  AnimationSystem::Shared().Remove(*this);
  Unlist();
}

void SkeletonAnimation::EnsureBuilt() {
  if (!built_) Rebuild();
}

void SkeletonAnimation::SetSkeletonData(SkeletonDataAsset* data) {
  skeletonDataAsset_ = Ref<SkeletonDataAsset>(data);
  Rebuild();
}

void SkeletonAnimation::Rebuild() {
  // Set before anything else: SetAnimation below calls EnsureBuilt, which would otherwise call
  // Rebuild again without end.
  built_ = true;
  ++serial_;
  // Entries are retired, not freed, since a listener may be calling Rebuild while it holds a
  // reference to one.
  for (Track& track : tracks_) RetireTrack(track);
  tracks_.clear();
  skeleton_ = Skeleton{};
  skin_.clear();
  SkeletonDataAsset* data = skeletonDataAsset_.Get();
  // Without data the figure stays empty: no tracks and an empty skin name.
  if (!data) return;
  if (data->HasSkin(initialSkinName)) {
    skin_ = initialSkinName;
  } else {
    // An empty initial name takes the default skin without a warning.
    if (!initialSkinName.empty())
      Log::Warning(Str("SkeletonAnimation on '", gameObject() ? gameObject()->name() : name(),
                       "': skeleton '", data->name(), "' has no skin \"", initialSkinName,
                       "\"; it wears \"", SkeletonDataAsset::DEFAULT_SKIN, "\""));
    skin_ = SkeletonDataAsset::DEFAULT_SKIN;
  }
  if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

Result<void> SkeletonAnimation::SetSkin(std::string_view skin) {
  EnsureBuilt();
  SkeletonDataAsset* data = skeletonDataAsset_.Get();
  std::string owner = gameObject() ? gameObject()->name() : name();
  if (!data) {
    Log::Error(Str("SkeletonAnimation on '", owner, "' has no skeleton data; skin \"", skin,
                   "\" cannot be worn"));
    return Fail(Str("no skeleton data on '", owner, "'"));
  }
  if (!data->HasSkin(skin)) {
    Log::Error(Str("SkeletonAnimation on '", owner, "': skeleton '", data->name(),
                   "' has no skin \"", skin, "\""));
    return Fail(Str("skeleton '", data->name(), "' has no skin \"", skin, "\""));
  }
  // Reached only after both checks, so a failed call leaves the worn skin as it was. Tracks are
  // not touched by a change of skin.
  skin_ = std::string(skin);
  return Ok();
}

// ---- tracks -------------------------------------------------------------------------------------

SkeletonAnimation::Track* SkeletonAnimation::TrackAt(int track, const char* op) {
  if (track < 0 || track >= MAX_TRACKS) {
    Log::Error(Str("SkeletonAnimation.", op, ": track ", track, " is outside 0..", MAX_TRACKS - 1));
    return nullptr;
  }
  // Tracks are made on first use: asking for track 3 of an empty figure makes 0 to 3. Growing can
  // move the Track objects, so a Track pointer must not be kept across another call; the entries
  // are held by pointer and stay where they are.
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  return &tracks_[static_cast<size_t>(track)];
}

std::unique_ptr<TrackEntry> SkeletonAnimation::MakeEntry(int track,
                                                         const SkeletonAnimationData& animation,
                                                         bool loop, float delay) {
  auto entry = std::make_unique<TrackEntry>();
  entry->SetName(animation.name);
  entry->animation_ = animation;
  entry->trackIndex_ = track;
  entry->loop_ = loop;
  // A negative, NaN or infinite delay becomes 0.
  entry->delay_ = std::isfinite(delay) && delay > 0 ? delay : 0;
  return entry;
}

void SkeletonAnimation::Retire(std::unique_ptr<TrackEntry> entry) {
  if (!entry) return;
  // Marked at once, so that a holder of the entry can tell it is off its track before it is freed.
  entry->ended_ = true;
  retired_.push_back(std::move(entry));
}

void SkeletonAnimation::RetireTrack(Track& track) {
  Retire(std::move(track.current));
  while (!track.queue.empty()) {
    Retire(std::move(track.queue.front()));
    track.queue.pop_front();
  }
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view animation, bool loop) {
  EnsureBuilt();
  SkeletonDataAsset* data = skeletonDataAsset_.Get();
  std::string owner = gameObject() ? gameObject()->name() : name();
  // The animation and the track number are both checked before anything is retired, so a failed
  // call leaves the track playing what it played.
  const SkeletonAnimationData* found = data ? data->FindAnimation(animation) : nullptr;
  if (!found) {
    Log::Error(Str("SkeletonAnimation on '", owner, "': ",
                   data ? Str("skeleton '", data->name(), "' has no animation \"", animation, "\"")
                        : std::string("no skeleton data")));
    return nullptr;
  }
  Track* t = TrackAt(track, "SetAnimation");
  if (!t) return nullptr;
  RetireTrack(*t);
  // Tells an advance in progress that its entry was replaced. AddAnimation leaves serial_ alone,
  // because queueing does not disturb the entry being played.
  ++serial_;
  t->current = MakeEntry(track, *found, loop, 0);
  return t->current.get();
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view animation, bool loop,
                                            float delay) {
  EnsureBuilt();
  SkeletonDataAsset* data = skeletonDataAsset_.Get();
  const SkeletonAnimationData* found = data ? data->FindAnimation(animation) : nullptr;
  if (!found) {
    Log::Error(Str("SkeletonAnimation on '", gameObject() ? gameObject()->name() : name(), "': ",
                   data ? Str("skeleton '", data->name(), "' has no animation \"", animation, "\"")
                        : std::string("no skeleton data")));
    return nullptr;
  }
  Track* t = TrackAt(track, "AddAnimation");
  if (!t) return nullptr;
  auto entry = MakeEntry(track, *found, loop, delay);
  // Taken before the move below empties the unique_ptr.
  TrackEntry* result = entry.get();
  if (!t->current)
    t->current = std::move(entry);  // an empty track starts it (after its delay)
  else
    t->queue.push_back(std::move(entry));
  return result;
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
  // Only looks: a track not made yet reads as null, with no log and no growth.
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].current.get();
}

void SkeletonAnimation::ClearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  // Moves on even when the track holds nothing, so a listener calling this ends the running
  // advance in either case.
  ++serial_;
  RetireTrack(tracks_[static_cast<size_t>(track)]);
}

void SkeletonAnimation::ClearTracks() {
  ++serial_;
  // The track slots remain, empty; Rebuild removes the slots as well.
  for (Track& track : tracks_) RetireTrack(track);
}

// ---- drawing ------------------------------------------------------------------------------------

std::string SkeletonAnimation::currentAnimationName(int track) const {
  TrackEntry* entry = GetCurrent(track);
  return entry ? entry->animationName() : std::string();
}

// Only the sign of the product counts: skeleton scale -1, world scale 2 and art facing -1 give 2,
// so +1. A product of 0 also reads as +1.
int SkeletonAnimation::facing() const {
  float x = skeleton_.scaleX;
  if (Transform* t = transform()) x *= t->lossyScale().x;
  if (const SkeletonDataAsset* data = skeletonDataAsset_.Get()) x *= data->artFacing();
  return x < 0 ? -1 : 1;
}

std::string SkeletonAnimation::placeholderLabel() const {
  std::string label = gameObject() ? gameObject()->name() : name();
  std::string animation = currentAnimationName(0);
  if (!animation.empty()) label += " / " + animation;
  return label;
}

// ---- the step -----------------------------------------------------------------------------------

float SkeletonAnimation::FrameDelta() const {
  return updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                        : Time::deltaTime();
}

// Asked after each listener call and after each track. `serial` is the value of serial_ saved
// before the work began; a difference means that a track was replaced or cleared, or the figure
// rebuilt.
bool SkeletonAnimation::Interrupted(uint64_t serial) const {
  if (serial != serial_ || !isActiveAndEnabled() || pendingDestroy()) return true;
  GameObject* go = gameObject();
  return !go || go->pendingDestroy() || !go->activeInHierarchy();
}

void SkeletonAnimation::Advance(float seconds) {
  retired_.clear();  // no listener of this figure is running now
  EnsureBuilt();
  if (followAnimator) {
    // With followAnimator set but no Animator on the object, the figure falls through and plays
    // its own tracks.
    if (Animator* animator = GetComponent<Animator>()) {
      FollowAnimator(*animator);
      return;
    }
  }
  // A NaN or negative timeScale holds the figure still. The tracks are stepped even with a delta
  // of 0, so a queued entry can still take over from one that is already over.
  float rate = std::isnan(timeScale) || timeScale < 0 ? 0.0f : timeScale;
  double delta = std::isfinite(seconds) && seconds > 0 ? double(seconds) * rate : 0.0;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    uint64_t serial = serial_;
    AdvanceTrack(i, delta);
    if (Interrupted(serial)) return;
  }
}

void SkeletonAnimation::AdvanceTrack(size_t index, double seconds) {
  // What one entry leaves unused passes to the next, so no time is lost at a hand-over. At most 64
  // entries are gone through in one advance.
  double remaining = seconds;
  // Each pass plays one entry up to its end or the start of the next queued one.
  for (int pass = 0; pass < 64; ++pass) {
    Track& track = tracks_[index];
    TrackEntry* entry = track.current.get();
    if (!entry) return;
    if (entry->delay_ > 0) {
      // The delay is paid first: with 0.5 left and 0.7 to spend, the entry plays for 0.2. With
      // only 0.2 to spend, 0.3 of delay remains and the track waits.
      double used = std::min(remaining, double(entry->delay_));
      entry->delay_ -= static_cast<float>(used);
      remaining -= used;
      if (entry->delay_ > CLOCK_SLACK) return;
      entry->delay_ = 0;
    }
    const SkeletonAnimationData& a = entry->animation_;
    double length = TimingLength(a);
    double start = entry->trackTime_;
    double end = start + remaining;
    // The next queued entry takes over at the end of the current loop (or at once when a clip
    // that does not loop is already over).
    bool handOver = false;
    double cut = end;
    if (!track.queue.empty()) {
      // For a loop of length 1 at time 2.3 the boundary is 3. A finished animation that does not
      // loop gives its own start, so the next entry takes over with all the time still to spend.
      double boundary =
          entry->loop_ ? (std::floor(start / length) + 1) * length : std::max(length, start);
      // At exactly 2.0 the formula above would give 3 and play one loop too many. An entry that
      // has not started is excluded, since its time 0 is no loop's end and it must play one loop
      // first.
      if (entry->loop_ && entry->started_ && std::fmod(start, length) == 0)
        boundary = start;  // exactly at a loop's end already
      if (boundary <= end) {
        cut = boundary;
        handOver = true;
      }
    }
    uint64_t serial = serial_;
    // The start is included only until time has first moved, so a key at 0 fires once.
    TimeWindow window{start, cut, !entry->started_};
    WindowVisit visit = VisitKeysInWindow(
        a.events.size() + 1, [&](size_t i) { return KeyTime(a, i, length); }, length, entry->loop_,
        window,
        [&](size_t i, double at) {
          // Listeners then read the time of the key, not that of the frame's end; if one stops the
          // advance, the entry stays at that key.
          entry->trackTime_ = at;
          if (i < a.events.size()) {
            animationEvent.Invoke(*entry, a.events[i]);
          } else {
            ++entry->completions_;
            complete.Invoke(*entry);
          }
          return !Interrupted(serial);
        });
    if (visit.stopped) return;
    if (visit.skippedCycles)
      WarnOnce("cycles:" + a.name,
               Str("SkeletonAnimation on '", gameObject()->name(), "': animation '", a.name,
                   "' looped more than ", MAX_CYCLES, " times in one frame"));
    entry->trackTime_ = cut;
    // An advance of no time leaves the entry unstarted, so its key at 0 is still to come.
    if (!window.Empty()) entry->started_ = true;
    if (!handOver) return;
    // An advance from 0.9 to 1.2 over a boundary at 1 leaves 0.2 for the next entry. serial_ is
    // not moved by this hand-over, so Advance goes on to the other tracks.
    remaining = end - cut;
    Retire(std::move(track.current));
    track.current = std::move(track.queue.front());
    track.queue.pop_front();
  }
}

void SkeletonAnimation::FollowAnimator(const Animator& animator) {
  const AnimationClip* clip = animator.currentClip();
  std::string name = clip ? clip->name() : animator.currentStateName();
  if (name.empty()) {
    if (GetCurrent(0)) ClearTrack(0);
    return;
  }
  Track* track = TrackAt(0, "FollowAnimator");
  if (!track) return;
  TrackEntry* entry = track->current.get();
  // Entries are matched by name alone; a restart of the same clip keeps the entry and only its
  // time jumps.
  if (!entry || entry->animationName() != name) {
    SkeletonDataAsset* data = skeletonDataAsset_.Get();
    const SkeletonAnimationData* found = data ? data->FindAnimation(name) : nullptr;
    // The lookup serves only the warning. The entry is built from the clip's name and length,
    // without events, so it appears even when the skeleton lacks that animation.
    if (!found && data)
      WarnOnce("follow:" + name,
               Str("SkeletonAnimation on '", gameObject()->name(), "': skeleton '", data->name(),
                   "' has no animation \"", name, "\" for its animator"));
    SkeletonAnimationData shown;
    shown.name = name;
    // A state without a clip gets a length of 1 second and does not loop.
    shown.duration = clip ? clip->length() : 1.0f;
    RetireTrack(*track);
    ++serial_;
    track->current = MakeEntry(0, shown, clip && clip->loop(), 0);
    entry = track->current.get();
  }
  entry->loop_ = clip && clip->loop();
  // The time is copied, not advanced, so nothing is raised from here and no completion is counted.
  entry->trackTime_ = animator.stateTime();
  entry->started_ = entry->trackTime_ > 0;
}

// Keys are kept for the figure's lifetime, through rebuilds too; their prefixes keep the two kinds
// of warning apart for one name.
void SkeletonAnimation::WarnOnce(const std::string& key, const std::string& message) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(message);
}

}  // namespace engine
