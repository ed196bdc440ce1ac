#pragma once
// JSON forms of animator controllers and skeleton data, for the asset loader to call.
//
// Reading is tolerant of missing members (they keep their defaults) and ignores unknown ones; a
// document that is not JSON, a member of the wrong kind, or names that do not fit together (a
// transition to a state that does not exist) give an error naming the place, and nothing is made.
//
// Animator controller:
//   { "name": "Rovezod",                              (default: the name given to the reader)
//     "parameters": [ { "name": "hit", "type": "trigger" },          type: trigger bool int float
//                     { "name": "AnimNumber", "type": "int", "default": 0 } ],
//     "defaultState": "Idle",                         (default: the first state)
//     "states": [
//       { "name": "Idle",
//         "clip": { "name": "idle", "length": 1.0, "loop": true,
//                                                     (defaults: the state's name, 1, false)
//                   "events": [ { "time": 0.5, "function": "OnAnimationAttack", "int": 2 } ],
//                                                     (at most one of "string", "int", "float")
//                   "tracks": [ { "path": "Panel", "component": "Image", "field": "color",
//                                 "keys": [ { "time": 0, "value": [1, 1, 1, 0] },
//                                           { "time": 0.5, "value": [1, 1, 1, 1] } ] },
//                               { "path": "Panel", "component": "GameObject", "field": "active",
//                                 "keys": [ { "time": 0, "value": true } ] } ] },
//         "hooks": [ { "type": "AttackHook", "fields": { "label": "attack" } } ] } ],
//     "transitions": [
//       { "from": "Any State", "to": "Hit", "conditions": [ { "parameter": "hit", "mode": "if" } ],
//         "canTransitionToSelf": false },
//       { "from": "Attack", "to": "Idle", "exitTime": 1.0 } ] }
//   Condition modes: "if" and "ifNot" (bool, trigger), "greater" and "less" (int, float),
//   "equals" and "notEqual" (int), with "threshold". A key's value is a number, a bool or an
//   array of 2 to 4 numbers (three numbers read as a colour get alpha 1). Hook fields may be
//   bools, numbers and texts.
//
// Skeleton data:
//   { "name": "rovezod", "facing": "right", "skins": [ "default", "summer" ],
//     "animations": [ { "name": "idle", "duration": 1.2,
//                       "events": [ { "time": 0.4, "name": "step", "int": 0, "float": 0,
//                                     "string": "" } ] } ] }
//   "facing" is the way the art looks at scale 1: "right" (the default) or "left".

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonDataAsset.h"
#include "engine/core/Result.h"

namespace engine {

Result<std::unique_ptr<AnimatorController>> ReadAnimatorController(std::string_view json,
                                                                   std::string name = {});
Result<std::unique_ptr<SkeletonDataAsset>> ReadSkeletonData(std::string_view json,
                                                            std::string name = {});
// Adds the skins and animations of a skeleton document to `data` (its name is left as it is).
Result<void> ReadSkeletonDataInto(std::string_view json, SkeletonDataAsset& data);

}  // namespace engine
