#pragma once
// The steps every screen follows when it offers a rewarded video (the daily
// gift, the final result's second gold reward, the free bucks, the boost
// dialog, the random battle):
//
// - no video ready: the toast "Not yet video." and nothing else;
// - otherwise the scene's "loading" overlay (the registry object of that
//   name) is started, the video plays, and the overlay is quit again when
//   it ends;
// - a video that earned nothing (closed early, failed to show): the toast
//   "Failed to video." and nothing granted;
// - a video watched to the end: `grant` is called once, then the profile
//   is saved (DataClass::SaveUserData, when there is a data hub).
//
// The two texts are the game's own and not localized. `grant` may outlive
// the screen that offered the video: capture weak references (plat::Ref)
// and check them.
#include <functional>

namespace RewardVideoOffer {

inline constexpr const char* kNotReadyText = "Not yet video.";
inline constexpr const char* kFailedText = "Failed to video.";
inline constexpr const char* kLoadingName = "loading";

// Plays a video for `grant`; true when a video was started.
bool Show(std::function<void()> grant);

}  // namespace RewardVideoOffer
