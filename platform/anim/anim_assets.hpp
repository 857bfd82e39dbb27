#pragma once
// Finding clips and controllers by path, once per engine.
//
// A path "door/open" names assets/clips/door/open.clip.json (or
// .controller.json); when that file is missing, the resource of that path
// (assets/resources/door/open.clip.json, through Resources). A path ending in
// ".json" names a file under assets/ directly. Loaded files are kept for the
// engine's lifetime, so every user of a path shares one asset.
//
// Clip file:
//   {"wrapMode": "loop",                 // once (default), loop, pingPong, clampForever
//    "length": 1.0,                      // optional: seconds; default the last key or event
//    "frameRate": 60,                    // optional, as authored
//    "curves": [
//      {"property": "localScale.x", "keys": [[0, 1], [0.5, 1.2], [1, 1]]},
//      {"path": "Bar", "component": "Image", "property": "fillAmount",
//       "keys": [[0, 0], [1, 1]], "interpolation": "linear"}],
//    "events": [{"time": 0.5, "function": "SoundPop", "string": "pop"},
//               {"time": 1.0, "function": "sendActionEnd"}]}
//   Keys are [time, value] or [time, value, inTangent, outTangent] (or the
//   object form of curve.hpp). Written tangents are kept ("smooth", the
//   default; two keys without tangents ease in and out); "linear" runs straight
//   between keys. Two keys at one time make a jump. Events take at most one of
//   "int", "float" or "string" as their argument.
//
// Controller file:
//   {"parameters": [{"name": "exitTrigger", "type": "trigger"},
//                   {"name": "open", "type": "bool", "default": false},
//                   {"name": "stage", "type": "int"}, {"name": "blend", "type": "float"}],
//    "layers": [{"name": "Base Layer", "defaultState": "idle",
//      "states": [{"name": "idle", "clip": "door/idle", "loop": true},
//                 {"name": "out", "clip": "door/out", "speed": 1.5}],
//      "transitions": [
//        {"from": "idle", "to": "out", "conditions": [{"param": "exitTrigger"}], "duration": 0.25},
//        {"from": "out", "to": "idle", "exitTime": 1},
//        {"from": "Any", "to": "idle", "conditions": [{"param": "stage", "op": ">", "value": 2}]}]}]}
//   "duration" is in seconds (a fixed-time cross-fade); "exitTime" and
//   "offset" are normalised. Conditions: a trigger by its name alone; a bool
//   with "value"; an int with "op" one of > < == != and a whole "value"; a
//   float with "op" > or <. A state's "clip" is a path as above or a clip
//   description written in place.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/result/result.hpp"

namespace plat {

class AnimationClip;
class AnimatorController;
class Resources;

// The clip or controller at `path`, or an error naming the file and what was
// wrong when it is missing or malformed. Needs a current engine.
Result<std::shared_ptr<AnimationClip>> loadClip(std::string_view path);
Result<std::shared_ptr<AnimatorController>> loadController(std::string_view path);

// Lets `resources` load AnimationClip (".clip.json") and AnimatorController
// (".controller.json") assets. registerAnimTypes(), loadClip and
// loadController do this for the current engine (once per engine); call it
// for an engine whose resources must find clips before any of those ran.
void registerAnimResourceKinds(Resources& resources);

}  // namespace plat
