/*
 * Builds animation clips and reads values from their property tracks. The typed Key overloads pack
 * their value into four floats and pass it to one insert that keeps the keys sorted. Sample
 * depends on that order, because it finds the keys around a time by binary search. Events are
 * inserted into the clip in the same way.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

VESTREL_TYPE(AnimationClip) {}

namespace {

PropertyKey MakeKey(float time, float a, float b = 0, float c = 0, float d = 0) {
  PropertyKey key;
  key.time = time;
  key.value[0] = a;
  key.value[1] = b;
  key.value[2] = c;
  key.value[3] = d;
  return key;
}

}  // namespace

PropertyTrack& PropertyTrack::Key(float time, float value) { return Key(MakeKey(time, value)); }
PropertyTrack& PropertyTrack::Key(float time, bool value) {
  return Key(MakeKey(time, value ? 1.0f : 0.0f));
}
PropertyTrack& PropertyTrack::Key(float time, Color v) {
  return Key(MakeKey(time, v.r, v.g, v.b, v.a));
}
PropertyTrack& PropertyTrack::Key(float time, Vector2 v) { return Key(MakeKey(time, v.x, v.y)); }
PropertyTrack& PropertyTrack::Key(float time, Vector3 v) {
  return Key(MakeKey(time, v.x, v.y, v.z));
}

// Two keys at one time make a jump. With keys 0 -> 0, 1 -> 5 and 1 -> 9, Sample gives 2.5 at time
// 0.5 and 9 at time 1.
PropertyTrack& PropertyTrack::Key(PropertyKey key) {
  auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                             [](float t, const PropertyKey& k) { return t < k.time; });
  keys.insert(at, key);
  return *this;
}

bool PropertyTrack::Sample(float time, bool stepped, float out[4]) const {
  if (keys.empty()) return false;
  // The first key after `time`; the one before it is the key reached.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const PropertyKey& k) { return t < k.time; });
  // No key has been reached yet. This test must come before the step back to next - 1.
  if (next == keys.begin()) {
    std::copy(std::begin(next->value), std::end(next->value), out);
    return true;
  }
  const PropertyKey& before = *(next - 1);
  if (next == keys.end() || stepped) {
    std::copy(std::begin(before.value), std::end(before.value), out);
    return true;
  }
  float span = next->time - before.time;
  // For keys 10 at 1 s and 20 at 3 s, time 1.5 gives t = 0.5 / 2 = 0.25 and the value 12.5.
  float t = span > 0 ? (time - before.time) / span : 1.0f;
  for (int i = 0; i < 4; ++i) out[i] = before.value[i] + (next->value[i] - before.value[i]) * t;
  return true;
}

AnimationClip::AnimationClip() { UseAssetInstanceId(); }

// Delegating first gives the clip its asset instance id, and SetLength turns a negative length
// into 0.
AnimationClip::AnimationClip(std::string name, float length, bool loop) : AnimationClip() {
  SetName(std::move(name));
  SetLength(length);
  loop_ = loop;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName, MethodArg argument) {
  AnimationEvent event{time, std::move(functionName), std::move(argument)};
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
  return *this;
}

PropertyTrack& AnimationClip::AddTrack(std::string path, std::string component, std::string field) {
  tracks_.push_back(PropertyTrack{std::move(path), std::move(component), std::move(field), {}});
  return tracks_.back();
}

PropertyTrack& AnimationClip::AddActiveTrack(std::string path) {
  return AddTrack(std::move(path), PropertyTrack::OBJECT_TARGET, PropertyTrack::ACTIVE_FIELD);
}

}  // namespace engine
