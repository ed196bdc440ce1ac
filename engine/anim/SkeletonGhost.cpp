/*
 * Leaves a trail of fading copies behind a moving figure. Each LateUpdate first fades the copies
 * it has and drops the faint ones, then records a new one when the interval has passed. ghosts_
 * runs from oldest to newest, and both the fading and the size limit remove from its front.
 */
#include "engine/anim/SkeletonGhost.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

VESTREL_TYPE(SkeletonGhost) {
  type.Field("ghostingEnabled", &SkeletonGhost::ghostingEnabled);
  type.Field("spawnInterval", &SkeletonGhost::spawnInterval);
  type.Field("maximumGhosts", &SkeletonGhost::maximumGhosts);
  type.Field("fadeRate", &SkeletonGhost::fadeRate);
  type.Field("color", &SkeletonGhost::color);
  type.Field("size", &SkeletonGhost::size);
  type.Field("sortingLayerName", &SkeletonGhost::sortingLayerName);
  type.Field("sortingOrder", &SkeletonGhost::sortingOrder);
}

namespace {

// A copy this faint is dropped.
constexpr float GONE = 0.01f;

struct EnabledGhostList {
  std::vector<SkeletonGhost*> list;
};
std::vector<SkeletonGhost*>& EnabledGhosts() { return EngineContext::Get<EnabledGhostList>().list; }

}  // namespace

SkeletonGhost::~SkeletonGhost() { Unlist(); }

const std::vector<SkeletonGhost*>& SkeletonGhost::enabledGhosts() { return EnabledGhosts(); }

void SkeletonGhost::Unlist() {
  if (EnabledGhostList* enabled = EngineContext::Find<EnabledGhostList>())
    std::erase(enabled->list, this);
}

void SkeletonGhost::OnEnable() {
  Unlist();
  EnabledGhosts().push_back(this);
}

// Forgetting the last recording as well makes the next copy come at once.
void SkeletonGhost::Clear() {
  ghosts_.clear();
  recordedOnce_ = false;
  sinceLast_ = 0;
}

void SkeletonGhost::OnDisable() {
  Clear();
  Unlist();
}

void SkeletonGhost::LateUpdate() {
  const SkeletonAnimation* figure = GetComponent<SkeletonAnimation>();
  // Runs on the figure's own clock, so a slowed or paused figure slows or holds its trail too.
  const float seconds = figure ? figure->FrameDelta() * figure->timeScale : 0;
  if (seconds > 0) {
    // Fading comes before the ghostingEnabled check, so a trail already left fades out after
    // ghosting is switched off.
    const float fade = fadeRate * seconds;
    for (Ghost& ghost : ghosts_) ghost.opacity -= fade;
    while (!ghosts_.empty() && ghosts_.front().opacity <= GONE) ghosts_.pop_front();
  }
  if (!ghostingEnabled || !figure) {
    recordedOnce_ = false;
    sinceLast_ = 0;
    return;
  }
  sinceLast_ += seconds;
  // The first copy comes at once when ghosting starts, then one per interval.
  if (recordedOnce_ && sinceLast_ < spawnInterval) return;
  // The excess is carried over: at interval 0.1, a total of 0.25 leaves 0.05. One copy is recorded
  // however many intervals passed, as the figure has only its present pose to give.
  sinceLast_ =
      recordedOnce_ && spawnInterval > 0 ? std::fmod(sinceLast_, double(spawnInterval)) : 0;
  recordedOnce_ = true;
  Record(*figure);
}

void SkeletonGhost::Record(const SkeletonAnimation& figure) {
  // Also keeps a negative limit from turning into a huge size_t in the loop below.
  if (maximumGhosts <= 0) return;
  const TransformPose pose = transform()->worldPose();
  Ghost ghost;
  ghost.position = pose.position;
  ghost.rotation = pose.rotation;
  // The sign is dropped because facing() already counts the object's x scale; keeping it would
  // mirror the copy twice.
  ghost.scale = Vector3(std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z));
  ghost.facing = figure.facing();
  ghost.label = figure.placeholderLabel();
  ghosts_.push_back(std::move(ghost));
  while (ghosts_.size() > static_cast<size_t>(maximumGhosts)) ghosts_.pop_front();
}

// The position is the middle of the bottom edge. Size 2 by 3 at scale 1, facing right, gives x
// from -1 to 1 and y from 0 to 3; facing left swaps the two sides, which mirrors the copy.
void SkeletonGhost::Corners(const Ghost& ghost, Vector3 out[4]) const {
  const float half = size.x * 0.5f * ghost.scale.x * static_cast<float>(ghost.facing);
  const float height = size.y * ghost.scale.y;
  const Vector3 local[4] = {{-half, 0, 0}, {half, 0, 0}, {half, height, 0}, {-half, height, 0}};
  for (int i = 0; i < 4; ++i) out[i] = ghost.position + ghost.rotation * local[i];
}

}  // namespace engine
