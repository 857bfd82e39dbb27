#pragma once
// AdState: the ad unit ids of the advertising SDK, from the configuration
// file <assets>/config/ads.json, read once per engine on first use:
//
//   {
//     "androidAppId": "...",          "iosAppId": "...",
//     "androidBannerId": "...",       "iosBannerId": "...",
//     "androidInterstitialId": "...", "iosInterstitialId": "...",
//     "androidRewardVideoId": "...",  "iosRewardVideoId": "..."
//   }
//
// Every one of the eight keys must be there with a non-empty text; other
// keys may sit beside them. The game asks for the Android banner,
// interstitial and rewarded video units.
#include <string>

#include "platform/core/result/result.hpp"

class AdState {
 public:
  std::string androidAppId;
  std::string iosAppId;
  std::string androidBannerId;
  std::string iosBannerId;
  std::string androidInterstitialId;
  std::string iosInterstitialId;
  std::string androidRewardVideoId;
  std::string iosRewardVideoId;

  // The current engine's ids, or nullptr when the file could not be read
  // (the error, naming the file and the key, is logged once; no ad is then
  // requested).
  static const AdState* Instance();
  // Reads a configuration file; never logs. Messages name the file and the
  // key, never a value.
  static plat::Result<AdState> Read(const std::string& file);
  // The current engine's file, <assets>/config/ads.json.
  static std::string Path();
};
