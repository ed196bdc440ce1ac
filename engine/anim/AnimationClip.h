#pragma once
// AnimationClip: one motion of an animator state, as data. It has a length in seconds, a loop
// flag, events at clip times and property tracks.
//
// - An event calls a method by name, through reflection, on every component of the animator's
//   object that has it, with an optional constant argument (text, int or float).
// - A property track sets one reflected field of a component (float, double, int, bool, Color,
//   Vector2, Vector3) or the active flag of an object, found by a slash path from the animator's
//   object ("" is the object itself). Numbers, colours and vectors are interpolated linearly
//   between keys; ints, bools and active flags hold the value of the last key reached.
//
// Clips are immutable assets once an animator plays them; the AnimatorController that made them
// owns them. Events and keys are kept sorted by time.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

struct AnimationEvent {
  float time = 0;            // seconds into the clip
  std::string functionName;  // the method called on the object's components
  MethodArg argument;        // ArgKind::None when the event passes nothing
};

// One key of a property track. Every value kind fits four floats: a float or int or bool uses
// value[0], a Vector2 [0..1], a Vector3 [0..2], a Color r, g, b, a.
struct PropertyKey {
  float time = 0;
  float value[4] = {0, 0, 0, 0};
};

struct PropertyTrack {
  // Component type name that stands for the object itself: {"GameObject", "active"} is the
  // object's active flag.
  static constexpr const char* OBJECT_TARGET = "GameObject";
  static constexpr const char* ACTIVE_FIELD = "active";

  std::string path;       // from the animator's object; "" for the object itself
  std::string component;  // a registered type name (subclasses match), or OBJECT_TARGET
  std::string field;      // a reflected field of that component, or ACTIVE_FIELD
  std::vector<PropertyKey> keys;

  bool targetsActiveFlag() const { return component == OBJECT_TARGET && field == ACTIVE_FIELD; }

  // Adds a key, keeping the keys in time order (a key at the time of another comes after it).
  PropertyTrack& Key(float time, float value);
  PropertyTrack& Key(float time, bool value);
  PropertyTrack& Key(float time, Color value);
  PropertyTrack& Key(float time, Vector2 value);
  PropertyTrack& Key(float time, Vector3 value);
  PropertyTrack& Key(PropertyKey key);

  // The interpolated value at `time` (before the first key: the first; after the last: the
  // last), in `out`. `stepped` holds the last key reached instead of interpolating. False when
  // the track has no keys.
  bool Sample(float time, bool stepped, float out[4]) const;
};

class AnimationClip : public Object {
  VESTREL_OBJECT(AnimationClip, Object)
 public:
  // Shortest length used for timing, so a clip given length 0 still has a finite cycle.
  static constexpr float MIN_LENGTH = 1.0f / 1000;

  AnimationClip();
  AnimationClip(std::string name, float length, bool loop);

  float length() const { return length_; }
  // length(), but never below MIN_LENGTH.
  float timingLength() const { return length_ < MIN_LENGTH ? MIN_LENGTH : length_; }
  bool loop() const { return loop_; }
  void SetLength(float seconds) { length_ = seconds < 0 ? 0 : seconds; }
  void SetLoop(bool loop) { loop_ = loop; }

  const std::vector<AnimationEvent>& events() const { return events_; }
  const std::vector<PropertyTrack>& tracks() const { return tracks_; }

  // Adds an event, keeping events in time order (an event at the time of another comes after it).
  AnimationClip& AddEvent(float time, std::string functionName, MethodArg argument = {});
  // Adds a track; add its keys through the returned reference (valid until the next AddTrack).
  PropertyTrack& AddTrack(std::string path, std::string component, std::string field);
  PropertyTrack& AddActiveTrack(std::string path);

 private:
  float length_ = 1;
  bool loop_ = false;
  std::vector<AnimationEvent> events_;
  std::vector<PropertyTrack> tracks_;
};

}  // namespace engine
