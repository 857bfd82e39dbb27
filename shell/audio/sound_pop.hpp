#pragma once
// The sound pops of TqUtility: play a sound of the table (AudioProvider) by
// name with one call. Pooled pops take a player made from the template
// "audioPrefab" out of the pool "audio"; new-object pops make a player
// object of their own; own-source pops play on an object's own audio
// source. A pitch or volume of 0 means the table entry's value.
//
// Every pop is silent while the settings object is missing or its effect
// volume is 0, and (all but the own-source pops) during the first
// TqConst::soundDisableTime seconds of game time after sceneStartTime.
// Pooled pops also honour the table's group rate limit. An unknown name
// plays nothing.
#include <string_view>

#include "platform/math/math.hpp"

namespace plat {
class GameObject;
}

namespace TqUtility {

// The start of the mute window; nothing sets it after start-up, so it
// stays 0.
inline float sceneStartTime = 0;

// Pooled, at the origin.
void soundPopAtOrigin(std::string_view name, bool isLoop = false);
void soundPopAtOriginPoolSpawn(std::string_view name, bool isLoop = false);
void soundPopAtOrigin(std::string_view name, float pitch, bool isLoop = false);
void soundPopAtOriginPoolSpawn(std::string_view name, float pitch, bool isLoop = false);
void soundPopAtOrigin(std::string_view name, float pitch, float volume, bool isLoop = false);
// Pooled, at `pos`.
void soundPopPoolSpawn(std::string_view name, plat::Vec3 pos, float pitch, bool isLoop = false);
void soundPopPoolSpawn(std::string_view name, plat::Vec3 pos, float pitch, float volume, bool isLoop = false);
// Pooled; the player object, or nullptr when nothing played.
plat::GameObject* SoundPopPoolSpawn(std::string_view name, plat::Vec3 pos, float pitch, bool isLoop = false);
plat::GameObject* SoundPopAtOrigin(std::string_view name, bool isLoop = false);

// A new player object "audio-<name>" at `pos`, kept across scene loads and
// destroyed when its clip ends. No group rate limit.
void soundPop(std::string_view name, plat::Vec3 pos, bool isLoop = false);
void soundPop(std::string_view name, plat::Vec3 pos, float pitch, bool isLoop = false);
// The entry's volume times `volume`.
void soundPopVolume(std::string_view name, float volume, plat::Vec3 pos, bool isLoop = false);

// On the object's own audio source (added when missing), with the entry's
// settings; playMode is the source's play-when-enabled flag and loopMode
// its loop flag.
void soundPop(plat::GameObject& obj, std::string_view name, bool isLoop = false);
void soundPop(plat::GameObject& obj, std::string_view name, bool playMode, bool loopMode);
// Stops the object's audio source, if it has one.
void removeSound(plat::GameObject& obj);

// effectPop with a sound: takes the next object registered under `oType`
// (GameObjectProvider), moves it to `pos` and starts it up, then plays on
// its own audio source the sound named `oType` when audioName is "=", else
// `audioName`. Returns the object, or nullptr when none is registered.
plat::GameObject* effectPop(std::string_view oType, plat::Vec3 pos, std::string_view audioName);

}  // namespace TqUtility
