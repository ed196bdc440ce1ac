#pragma once
// SkeletonAnimation: a skeleton figure on an object, played from a SkeletonDataAsset.
//
// Tracks (0 .. MAX_TRACKS-1) each play one animation at a time. SetAnimation replaces what the
// track plays (and drops its queue); AddAnimation queues an animation that starts when the one
// before it completes (for a looping one: at the end of its current loop), `delay` seconds later.
// An animation that does not loop completes once and then holds its last pose; a looping one
// completes at the end of every loop. `complete` is raised at each completion and
// `animationEvent` for each event of the animation passed, exactly once each, in time order.
// A listener that replaces the track's animation, or destroys, deactivates or disables the
// figure, stops the rest of that advance.
//
// Two ways to drive it:
// - directly, through the track API: it advances in frame step 8 by its own update mode's frame
//   delta times `timeScale`;
// - by an Animator on the same object, with `followAnimator`: track 0 then shows the animation
//   named by the animator's current clip (or its state when the state has no clip), at the
//   animator's state time. The animator's clips carry the events then; the track API is not used.
//
// Facing: the way the figure looks on screen, +1 right or -1 left: the sign of the skeleton's x
// scale times that of the object's world x scale, turned once more when its data's art looks
// left at scale 1 (SkeletonDataAsset::artFacing()); skins are swapped by name. Rebuild starts the
// figure afresh: tracks cleared, scale 1, the initial skin, then the starting animation. The
// renderer draws a placeholder showing the object's name and the animation of track 0
// (placeholderLabel()), mirrored by facing(): an enabled figure with data, on an active object
// (engine/render/SkeletonFigures.h; under a canvas, by the canvas).
//
// Track entries are Objects: keep a Ref<TrackEntry> across frames. An entry replaced or cleared
// reads `ended()` at once and is freed at the figure's next advance.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonDataAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"

namespace engine {

class TrackEntry : public Object {
  VESTREL_OBJECT(TrackEntry, Object)
 public:
  const std::string& animationName() const { return animation_.name; }
  float duration() const { return animation_.duration; }
  int trackIndex() const { return trackIndex_; }
  bool loop() const { return loop_; }
  // Seconds this entry has played (loops included); its delay not counted.
  float trackTime() const { return static_cast<float>(trackTime_); }
  // Where in the animation it is: within [0, duration].
  float animationTime() const;
  float delay() const { return delay_; }
  // Times the animation reached its end (once for one that does not loop).
  int completions() const { return completions_; }
  bool isComplete() const { return completions_ > 0; }
  // Replaced, cleared, or the figure rebuilt.
  bool ended() const { return ended_; }

 private:
  friend class SkeletonAnimation;
  SkeletonAnimationData animation_;  // a copy: the entry outlives a data swap
  int trackIndex_ = 0;
  bool loop_ = false;
  double trackTime_ = 0;
  float delay_ = 0;
  bool started_ = false;  // time has moved in this entry
  int completions_ = 0;
  bool ended_ = false;
};

class SkeletonAnimation : public Behaviour {
  VESTREL_OBJECT(SkeletonAnimation, Behaviour)
 public:
  static constexpr int MAX_TRACKS = 16;

  struct Skeleton {
    float scaleX = 1;  // its sign is the facing (with the object's own x scale)
    float scaleY = 1;
  };

  std::string initialSkinName = SkeletonDataAsset::DEFAULT_SKIN;
  std::string startingAnimation;  // set on track 0 by Rebuild; none when empty
  bool startingLoop = false;
  float timeScale = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool followAnimator = false;

  // Raised during the figure's advance (step 8).
  Event<TrackEntry&> complete;
  Event<TrackEntry&, const SkeletonEventData&> animationEvent;

  SkeletonAnimation();
  ~SkeletonAnimation() override;

  SkeletonDataAsset* skeletonDataAsset() const { return skeletonDataAsset_.Get(); }
  // Replaces the data and rebuilds the figure.
  void SetSkeletonData(SkeletonDataAsset* data);
  // Clears and rebuilds the figure (see above).
  void Rebuild();

  Skeleton& skeleton() { return skeleton_; }
  const Skeleton& skeleton() const { return skeleton_; }
  const std::string& skinName() const { return skin_; }
  // Wears the skin of that name; an unknown skin (or no data) logs, keeps the skin worn and fails.
  Result<void> SetSkin(std::string_view skin);

  // The track's new entry, or null (unknown animation, bad track, no data: logged).
  TrackEntry* SetAnimation(int track, std::string_view animation, bool loop);
  TrackEntry* AddAnimation(int track, std::string_view animation, bool loop, float delay = 0);
  TrackEntry* GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();

  // What the placeholder drawing shows.
  std::string currentAnimationName(int track = 0) const;
  int facing() const;  // +1 looking right, -1 left
  std::string placeholderLabel() const;

  // Every enabled figure, in the order enabled: what the renderer draws.
  static const std::vector<SkeletonAnimation*>& enabledFigures();

  float FrameDelta() const;
  // Moves the figure on by `seconds` of its clock (times timeScale); step 8 calls it.
  void Advance(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend void VestrelDescribe_SkeletonAnimation(TypeBuilder<SkeletonAnimation>& type);

  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<std::unique_ptr<TrackEntry>> queue;
  };

  void EnsureBuilt();
  void Unlist();
  Track* TrackAt(int track, const char* op);
  std::unique_ptr<TrackEntry> MakeEntry(int track, const SkeletonAnimationData& animation,
                                        bool loop, float delay);
  void Retire(std::unique_ptr<TrackEntry> entry);
  void RetireTrack(Track& track);
  void AdvanceTrack(size_t index, double seconds);
  void FollowAnimator(const Animator& animator);
  bool Interrupted(uint64_t serial) const;
  void WarnOnce(const std::string& key, const std::string& message);

  Ref<SkeletonDataAsset> skeletonDataAsset_;
  Skeleton skeleton_;
  std::string skin_;
  std::vector<Track> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> retired_;
  bool built_ = false;
  uint64_t serial_ = 0;  // moves on whenever a track's entry is replaced or the figure rebuilt
  std::vector<std::string> warned_;
};

}  // namespace engine
