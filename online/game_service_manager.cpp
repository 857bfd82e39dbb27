#include "online/game_service_manager.hpp"

#include "core/game_object_provider.hpp"
#include "core/sprite_provider.hpp"
#include "data/character_data.hpp"
#include "data/setting_data.hpp"
#include "data/start_flag_state.hpp"
#include "data/tq_file_manager.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "online/online_config.hpp"
#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/games/games_service.hpp"
#include "platform/render/sprite.hpp"
#include "platform/time/clock.hpp"
#include "platform/web/reachability.hpp"
#include "platform/web/web_request.hpp"

namespace {

struct Live {
  plat::Ref<GameServiceManager> instance;
  GameServiceManager::ToastHook toastHook;
};
Live& live() {
  return plat::Engine::current().local<Live>();
}

constexpr std::string_view kUserDataFile = "userData";
constexpr std::string_view kLoadingObject = "loading";

plat::games::Service& games() {
  return plat::games::service();
}

std::string idOf(const std::map<std::string, std::string, std::less<>>& ids, std::string_view role) {
  auto it = ids.find(role);
  return it == ids.end() ? std::string() : it->second;
}

void avatarCacheHook(const std::string& avatarURL) {
  GameServiceManager* manager = GameServiceManager::Instance();
  if (manager && !manager->IsProfileIcon(avatarURL)) manager->SaveProfileIcon(avatarURL);
}

}  // namespace

GameServiceManager* GameServiceManager::Instance() {
  return live().instance.get();
}

void GameServiceManager::SetToastHook(ToastHook hook) {
  live().toastHook = std::move(hook);
}

void GameServiceManager::Toast(const std::string& key, const std::string& sound) {
  if (const ToastHook& hook = live().toastHook) hook(key, sound);
}

void GameServiceManager::awake() {
  GameServiceManager* current = Instance();
  if ((current && current != this) || !StartFlagState::isStart()) {
    plat::Engine::current().destroy(gameObject());
    return;
  }
  live().instance = this;
  profileIconCache.clear();
  profileIconIsLoading.clear();
  achievementCache.clear();
  games().activate();
  SetMatchGameService(&reporter_);
  CharacterData::SetAvatarCacheHook(avatarCacheHook);
}

void GameServiceManager::onDestroy() {
  if (Instance() != this) return;
  live().instance.reset();
  if (GetMatchServices().games == &reporter_) SetMatchGameService(nullptr);
  CharacterData::SetAvatarCacheHook(nullptr);
}

void GameServiceManager::RulesReporter::ReportScore(int64_t score, const std::string& leaderboardID) {
  const std::string id = LeaderboardId(leaderboardID);
  if (!id.empty()) owner_.ReportScore(score, id, nullptr);
}

void GameServiceManager::RulesReporter::UnlockAchievement(const std::string& id) {
  const std::string serviceId = AchievementId(id);
  if (!serviceId.empty()) owner_.UnlockAchievement(serviceId, nullptr);
}

std::string GameServiceManager::AchievementId(std::string_view role) {
  const auto& config = OnlineConfigFile::current();
  return config ? idOf(config->achievementIds, role) : std::string();
}

std::string GameServiceManager::LeaderboardId(std::string_view role) {
  const auto& config = OnlineConfigFile::current();
  return config ? idOf(config->leaderboardIds, role) : std::string();
}

bool GameServiceManager::IsAuthenticated() const {
  return games().isAuthenticated();
}

void GameServiceManager::SignIn(Callback callback) {
  if (IsAuthenticated()) {
    if (callback) callback(true);
    return;
  }
  games().signInSilently(std::move(callback));
}

void GameServiceManager::ManuSignIn(Callback callback) {
  games().signInInteractive(std::move(callback));
}

void GameServiceManager::SettingPlayerInfo() {
  DataClass* hub = DataClass::Instance();
  if (!hub) return;
  const plat::games::LocalPlayer local = games().localPlayer();
  auto player = std::make_shared<CharacterData>();
  player->name = local.name;
  player->id = local.id;
  player->avatarURL = local.imageUrl;
  if (hub->userData) {
    if (!hub->userData->equippedItemList) hub->userData->equippedItemList = std::make_shared<UserData::ItemIdList>();
    player->equippedItemList = hub->userData->equippedItemList;
  }
  if (SettingData* settings = SettingData::Instance()) player->flagCode = settings->nationFlagCode;
  hub->gameData.playerData = player;
  LoadProfileIcon(player->avatarURL);
}

void GameServiceManager::SetGuestPlayer() {
  DataClass* hub = DataClass::Instance();
  if (!hub) return;
  hub->gameData.playerData = std::make_shared<CharacterData>(false, false);
  LoadProfileIcon(hub->gameData.playerData->avatarURL);
}

void GameServiceManager::SignInAtStart(std::function<void()> done) {
  SettingData* settings = SettingData::Instance();
  // The desktop signs in to its local store; only a device without our
  // games service (an iPhone) goes without.
  const bool signedOut = settings && settings->socialLogin == 1;
  if (signedOut || plat::App::platform() == plat::RuntimePlatform::IPhone) {
    SetGuestPlayer();
    if (done) done();
    return;
  }
  plat::Ref<GameServiceManager> self(this);
  ManuSignIn([self, done](bool ok) {
    if (GameServiceManager* me = self.get()) {
      if (ok) {
        me->SettingPlayerInfo();
        me->LoadAchievement();
      } else {
        me->SetGuestPlayer();
      }
    }
    if (done) done();
  });
}

void GameServiceManager::UnlockAchievement(const std::string& id, Callback callback) {
  if (!IsAuthenticated()) {
    if (callback) callback(false);
    return;
  }
  if (auto it = achievementCache.find(id); it != achievementCache.end() && it->second) {
    if (callback) callback(true);
    return;
  }
  plat::Ref<GameServiceManager> self(this);
  games().reportProgress(id, 100.0, [self, id, callback](bool ok) {
    if (GameServiceManager* me = self.get()) me->achievementCache[id] = ok;
    if (callback) callback(ok);
  });
}

void GameServiceManager::LoadAchievement() {
  plat::Ref<GameServiceManager> self(this);
  games().loadAchievements([self](std::vector<plat::games::AchievementState> list) {
    GameServiceManager* me = self.get();
    if (!me) return;
    for (const auto& a : list) me->achievementCache[a.id] = a.completed;
  });
}

void GameServiceManager::ReportScore(int64_t score, const std::string& leaderboardID, Callback callback) {
  if (!IsAuthenticated()) {
    if (callback) callback(false);
    return;
  }
  games().reportScore(score, leaderboardID, std::move(callback));
}

void GameServiceManager::ShowLeaderboardUI(const std::string& boardID) {
  if (IsAuthenticated()) {
    games().showLeaderboards(boardID);
    return;
  }
  SignIn([boardID](bool ok) {
    if (ok) games().showLeaderboards(boardID);
  });
}

void GameServiceManager::ShowAchievementsUI() {
  if (IsAuthenticated()) {
    games().showAchievements();
    return;
  }
  SignIn([](bool ok) {
    if (ok) games().showAchievements();
  });
}

void GameServiceManager::LoadProfileIcon(const std::string& url) {
  if (url.empty() || url == "ios") return;
  if (auto it = profileIconIsLoading.find(url); it != profileIconIsLoading.end() && it->second) return;
  if (profileIconCache.count(url)) return;
  profileIconIsLoading[url] = true;
  // The download is a routine of this object; when none can start here the
  // address must not stay marked.
  if (!startRoutine(DownloadProfileIcon(url)).lock() && !gameObject().activeInHierarchy())
    profileIconIsLoading[url] = false;
}

plat::Routine GameServiceManager::DownloadProfileIcon(std::string url) {
  if (plat::Net::reachability() == plat::Reachability::None) {
    profileIconIsLoading[url] = false;
    co_return;
  }
  std::shared_ptr<plat::WebRequest> request = plat::WebRequest::getTexture(url);
  while (!request->isDone()) co_await plat::NextFrame{};
  profileIconIsLoading[url] = false;
  if (!request->failed() && request->imageWidth() > kMinIconSize && request->imageHeight() > kMinIconSize) {
    const plat::Rect whole{0, 0, static_cast<float>(request->imageWidth()), static_cast<float>(request->imageHeight())};
    if (auto sprite = plat::Sprite::create(request->texture(), whole, plat::Vec2{0.f, 0.f}))
      profileIconCache[url] = std::move(sprite);
  }
  request->dispose();
}

bool GameServiceManager::IsProfileIcon(const std::string& url) const {
  return !url.empty() && profileIconCache.count(url) > 0;
}

std::shared_ptr<plat::Sprite> GameServiceManager::GetProfileIcon(const std::string& url) const {
  auto it = profileIconCache.find(url);
  return it == profileIconCache.end() ? nullptr : it->second;
}

std::shared_ptr<plat::Sprite> GameServiceManager::GetProfileIcon(const std::string& url,
                                                                 const std::string& spriteImgName) {
  if (auto cached = GetProfileIcon(url)) return cached;
  LoadProfileIcon(url);
  return SpriteProvider::GetSprite(spriteImgName);
}

void GameServiceManager::SaveProfileIcon(const std::string& url) {
  if (url.empty() || url == "ios" || profileIconCache.count(url)) return;
  if (auto sprite = SpriteProvider::GetSprite(url)) profileIconCache[url] = std::move(sprite);
}

std::string GameServiceManager::NewSaveName() {
  return "save" + std::to_string(plat::clock::toBinary(plat::clock::nowLocal()));
}

std::string GameServiceManager::CloudDescription(const UserData& user) {
  return "Bucks : " + std::to_string(user.Bucks()) + ", Coin : " + std::to_string(user.Coin());
}

void GameServiceManager::ShowLoading(bool show) {
  if (show)
    GameObjectProvider::StartupObject(kLoadingObject);
  else
    GameObjectProvider::QuitObject(kLoadingObject);
}

void GameServiceManager::CloudSave() {
  SignInThen(&GameServiceManager::OpenCloudSaveData);
}

void GameServiceManager::CloudLoad() {
  SignInThen(&GameServiceManager::OpenCloudLoadData);
}

void GameServiceManager::SignInThen(void (GameServiceManager::*next)()) {
  ShowLoading(true);
  plat::Ref<GameServiceManager> self(this);
  SignIn([self, next](bool ok) {
    GameServiceManager* me = self.get();
    if (!me) return;
    if (!ok) {
      me->ShowLoading(false);
      Toast("noConnect");
      return;
    }
    (me->*next)();
  });
}

void GameServiceManager::OpenCloudSaveData() {
  isSaving = true;
  plat::Ref<GameServiceManager> self(this);
  games().selectSavedGame("Save game progress", 1, true, true,
                          [self](plat::games::SavedGameStatus status, std::optional<plat::games::SavedGameMeta> meta) {
                            if (GameServiceManager* me = self.get()) me->OnSavedGameSelected(status, std::move(meta));
                          });
}

void GameServiceManager::OpenCloudLoadData() {
  isSaving = false;
  plat::Ref<GameServiceManager> self(this);
  games().selectSavedGame("Select saved game to load", 1, false, false,
                          [self](plat::games::SavedGameStatus status, std::optional<plat::games::SavedGameMeta> meta) {
                            if (GameServiceManager* me = self.get()) me->OnSavedGameSelected(status, std::move(meta));
                          });
}

void GameServiceManager::OnSavedGameSelected(plat::games::SavedGameStatus status,
                                             std::optional<plat::games::SavedGameMeta> meta) {
  if (status != plat::games::SavedGameStatus::Success || !meta) {
    ShowLoading(false);
    Toast("noCloud");
    return;
  }
  std::string filename = meta->filename;
  if (isSaving && filename.empty()) filename = NewSaveName();
  plat::Ref<GameServiceManager> self(this);
  games().openSavedGame(filename, [self](bool ok, plat::games::SavedGameMeta opened) {
    if (GameServiceManager* me = self.get()) me->OnSavedGameOpened(ok, opened);
  });
}

void GameServiceManager::OnSavedGameOpened(bool ok, const plat::games::SavedGameMeta& meta) {
  if (!ok) {
    ShowLoading(false);
    Toast("noCloud", "help_bt");
    return;
  }
  plat::Ref<GameServiceManager> self(this);
  if (isSaving) {
    DataClass* hub = DataClass::Instance();
    if (!hub || !hub->userData) {
      // Nothing to save: the commit cannot be made.
      ShowLoading(false);
      Toast("cloudSaveNO");
      return;
    }
    const UserData& user = *hub->userData;
    games().commit(meta, user.totalPlayTime, CloudDescription(user), TqFileManager::ToByteArray(user),
                   [self](bool committed) {
                     if (GameServiceManager* me = self.get()) me->ShowLoading(false);
                     Toast(committed ? "cloudSaveOK" : "cloudSaveNO");
                   });
    return;
  }
  games().readBytes(meta, [self](bool read, plat::Bytes bytes) {
    if (GameServiceManager* me = self.get()) me->OnCloudBytes(read, bytes);
  });
}

void GameServiceManager::OnCloudBytes(bool ok, const std::vector<uint8_t>& bytes) {
  ShowLoading(false);
  DataClass* hub = DataClass::Instance();
  std::shared_ptr<UserData> profile;
  if (ok && hub) {
    plat::Result<std::shared_ptr<UserData>> read = TqFileManager::ByteArrayToObject<UserData>(bytes);
    if (read.ok()) profile = read.value();
  }
  if (!profile) {
    Toast("cloudLoadNO");
    return;
  }
  if (TqFileManager::FilePtr file = TqFileManager::GetTqFileData(kUserDataFile))
    file->FileBody(profile);
  else
    TqFileManager::InsertFileDataToCache(kUserDataFile,
                                         std::make_shared<TqFileData>(std::string(kUserDataFile), profile));
  hub->userData = profile;
  profile->DataInit();
  hub->SaveUserData();
  if (plat::fsm::StateMachine* fsm = GetMainStateMachine()) fsm->sendEvent("GLOBAL_INIT");
}
