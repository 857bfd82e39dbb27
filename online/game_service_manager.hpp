#pragma once
// GameServiceManager: the game's one gateway to the games service
// (plat::games::service(); on the desktop the local store): sign-in, the
// signed-in player's identity, achievements, leaderboards, a cloud copy of
// the profile in the service's saved games, and the cache of profile
// pictures that every screen showing a player uses.
//
// Achievement and leaderboard ids are the service's; the match rules name
// roles (MatchServiceIds) and reach this component through the match
// layer's games slot, which maps each role to its id in config/online.json.
// AchievementId and LeaderboardId do the same for screens.
//
// Answers of the service arrive on later frames; a callback given here is
// called exactly once (unless this component is destroyed first), and may
// be absent. Toasts go through the current engine's toast hook
// (SetToastHook), which the shell's toaster installs; without one nothing
// is shown. The "loading" overlay is the registry's
// object of that name (GameObjectProvider), shown and hidden around a cloud
// exchange.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "match/match_services.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"
#include "platform/games/games_types.hpp"

namespace plat {
class Sprite;
}
class UserData;

class GameServiceManager : public plat::Behaviour {
 public:
  using Callback = std::function<void(bool)>;
  // A toast by localization key, with the sound to play ("" for the
  // toaster's own).
  using ToastHook = std::function<void(const std::string& key, const std::string& sound)>;

  // A downloaded picture counts when it is wider and higher than this.
  static constexpr int kMinIconSize = 10;

  std::map<std::string, std::shared_ptr<plat::Sprite>, std::less<>> profileIconCache;
  std::map<std::string, bool, std::less<>> profileIconIsLoading;
  bool isSaving = false;                                      // the cloud exchange under way saves (true) or loads
  std::map<std::string, bool, std::less<>> achievementCache;  // id -> completed

  // The live instance, or nullptr.
  static GameServiceManager* Instance();

  // A second instance, or one made before the boot scene ran, destroys its
  // own object. Otherwise this becomes Instance, activates the games
  // service, fills the match layer's games slot and asks to be told of every
  // new computer opponent (CharacterData's avatar hook).
  void awake() override;
  void onDestroy() override;

  // Sign-in and identity.
  bool IsAuthenticated() const;
  // Already signed in: true at once. Otherwise a silent sign-in.
  void SignIn(Callback callback);
  // An interactive sign-in (the service shows its own screens).
  void ManuSignIn(Callback callback);
  // Does nothing: signing out is the settings' socialLogin flag.
  void SignOut() {}
  // GameData.playerData becomes a new character with the signed-in
  // player's name, id and picture address, the profile's own worn list (the
  // same list, not a copy) and the settings' flag; its picture starts
  // loading. Nothing without the data hub.
  void SettingPlayerInfo();
  // The start-up sign-in the title screen runs before loading the main
  // scene. It is skipped when the player signed out (the settings'
  // socialLogin is 1) or the device has no games service of ours (an
  // iPhone): then, or when the interactive sign-in fails, the player gets
  // a guest identity (SetGuestPlayer). On success: SettingPlayerInfo and
  // LoadAchievement. `done` is called once either way, when it is over.
  void SignInAtStart(std::function<void()> done);
  // GameData.playerData becomes a generated guest, and its picture starts
  // loading. Nothing without the data hub.
  void SetGuestPlayer();

  // Achievements and leaderboards, by service id.
  // Signed out: false. Known complete: true without asking. Otherwise
  // reports 100 % and stores the answer.
  void UnlockAchievement(const std::string& id, Callback callback);
  // Stores every achievement's completed flag from the service.
  void LoadAchievement();
  // Signed out: false; otherwise the service's answer.
  void ReportScore(int64_t score, const std::string& leaderboardID, Callback callback);
  // The service's leaderboard screen: every board for "", else that one.
  // Signed out: a silent sign-in first, and the screen only if it worked.
  void ShowLeaderboardUI(const std::string& boardID = {});
  void ShowAchievementsUI();

  // The configured id of a role; "" for a role the configuration lacks.
  static std::string AchievementId(std::string_view role);
  static std::string LeaderboardId(std::string_view role);

  // Profile pictures, by address.
  // Starts a download unless `url` is empty, "ios", loading or cached.
  void LoadProfileIcon(const std::string& url);
  bool IsProfileIcon(const std::string& url) const;
  // The cached picture, or null.
  std::shared_ptr<plat::Sprite> GetProfileIcon(const std::string& url) const;
  // The cached picture; otherwise starts loading it and gives the scene
  // sprite named `spriteImgName` (null when there is none).
  std::shared_ptr<plat::Sprite> GetProfileIcon(const std::string& url, const std::string& spriteImgName);
  // For a computer opponent, whose "address" is a scene sprite's name:
  // caches that sprite under the name (when it exists and nothing is cached).
  void SaveProfileIcon(const std::string& url);

  // The cloud copy of the profile, each after the panel's confirmation:
  // shows "loading", signs in, then opens the selection screen.
  void CloudSave();
  void CloudLoad();
  void OpenCloudSaveData();
  void OpenCloudLoadData();

  // "save" + the decimal text of now's 64-bit local date encoding (negative).
  static std::string NewSaveName();
  // "Bucks : <bucks>, Coin : <coin>".
  static std::string CloudDescription(const UserData& user);

  // Sets the current engine's toast hook; a new engine starts without one.
  static void SetToastHook(ToastHook hook);

 private:
  // Shows the busy overlay and signs in; then `next`, or the connection toast.
  void SignInThen(void (GameServiceManager::*next)());
  // The match rules' side: roles mapped to ids, no callbacks.
  class RulesReporter final : public MatchGameService {
   public:
    explicit RulesReporter(GameServiceManager& owner) : owner_(owner) {}
    void ReportScore(int64_t score, const std::string& leaderboardID) override;
    void UnlockAchievement(const std::string& id) override;

   private:
    GameServiceManager& owner_;
  };

  plat::Routine DownloadProfileIcon(std::string url);
  void OnSavedGameSelected(plat::games::SavedGameStatus status, std::optional<plat::games::SavedGameMeta> meta);
  void OnSavedGameOpened(bool ok, const plat::games::SavedGameMeta& meta);
  void OnCloudBytes(bool ok, const std::vector<uint8_t>& bytes);
  void ShowLoading(bool show);
  static void Toast(const std::string& key, const std::string& sound = {});

  RulesReporter reporter_{*this};
};
