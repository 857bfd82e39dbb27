/*
 * Drives GameServiceManager and checks what it asks of the games service, which toasts it shows
 * and what it leaves in the player's profile. A fixture builds the hub, settings, loading overlay
 * and manager on one engine; a test calls the manager, steps the engine so that pending answers
 * arrive, then compares the service's recorded calls with the manager's caches and the hub. Most
 * of the work runs over a scripted service whose answers a test can choose, while the last fixture
 * uses the local store. Restarting the engine and building again stands for a second start on the
 * same data folder.
 */
#include "online/game_service_manager.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/sprite_provider.hpp"
#include "data/tq_file_manager.hpp"
#include "match/main_flow.hpp"
#include "platform/core/prefs.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/games/games_service.hpp"
#include "platform/games/local_games_service.hpp"
#include "platform/games/scripted_games_service.hpp"
#include "platform/render/sprite.hpp"
#include "tests/online/online_fixture.hpp"
#include "tests/platform/web/local_http_server.hpp"
#include "tests/platform/web/test_images.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using online_testing::OnlineFixture;
using plat::games::GamesOp;
using plat::games::ScriptedAnswer;
using plat::games::ScriptedGamesService;

// One string holds both parts of a toast: "noConnect" when there is no sound, "noCloud|help_bt"
// when there is one. A single comparison of the list therefore checks keys, sounds, order and
// number.
std::vector<std::string> gToasts;
void recordToast(const std::string& key, const std::string& sound) {
  gToasts.push_back(sound.empty() ? key : key + "|" + sound);
}

// The hub, the settings, the registry's "loading" overlay and the games
// service manager, over the scripted service unless a test asks for the
// local one.
class GameServiceTest : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    copyGameConfig();
    writeOnlineConfig();
    // The list is global and outlives the fixture, so toasts from an earlier test would otherwise
    // be counted here.
    gToasts.clear();
    build(true);
  }
  // The flag is read when an engine is made. A test that wants an engine without a toaster must
  // clear it before restartEngine, not after.
  void engineMade(plat::Engine& /*engine*/) override {
    if (installToaster_) GameServiceManager::SetToastHook(recordToast);
  }
  bool installToaster_ = true;

  // Everything on the current engine; `scripted` false keeps the engine's
  // own service (the local store in the data folder).
  void build(bool scripted) {
    // The guest's picture is a web address; no test goes out for it.
    plat::Net::setReachabilityOverride(plat::Reachability::None);
    if (scripted) {
      // Ownership passes to setService and the raw pointer is kept for the helpers. It is good
      // only while this service stays installed, so a test that restarts the engine has to call
      // build again before using scripted().
      auto service = std::make_unique<ScriptedGamesService>(engine());
      scripted_ = service.get();
      plat::games::setService(std::move(service));
    } else {
      // With the local store there is no record of calls: scripted(), count() and last()
      // dereference this pointer and must not be used then.
      scripted_ = nullptr;
    }
    hub_ = &makeHub();
    hub_->userData->DataInit();
    settings_ = &makeSettings();
    settings_->nationFlagCode = "kor";
    loading_ = &engine().createObject("loading");
    // The overlay starts hidden, so a test that finds it active knows that the manager switched it
    // on.
    loading_->setActive(false);
    makeRegistry({loading_});
    manager_ = &make<GameServiceManager>("gameService");
    // Making the manager must activate the service once and ask nothing else of it. The record is
    // then emptied, so calls()[0] in a test is the first call that the test itself caused.
    if (scripted_) {
      EXPECT_EQ(scripted_->ops(), std::vector<GamesOp>{GamesOp::Activate});
      scripted_->clearCalls();
    }
  }

  ScriptedGamesService& scripted() { return *scripted_; }
  GameServiceManager& manager() { return *manager_; }
  UserData& user() { return *hub_->userData; }

  // Each comparison adds 0 or 1, giving the number of matching calls since the record was last
  // cleared.
  int count(GamesOp op) const {
    int n = 0;
    for (GamesOp o : scripted_->ops()) n += o == op;
    return n;
  }
  // Later matches overwrite earlier ones, so the newest call wins; null means there was none,
  // which is why callers assert the pointer first. It points into the service's record and should
  // be read before more calls are made or the record is cleared.
  const plat::games::GamesCall* last(GamesOp op) const {
    const plat::games::GamesCall* found = nullptr;
    for (const auto& c : scripted_->calls())
      if (c.op == op) found = &c;
    return found;
  }

  ScriptedGamesService* scripted_ = nullptr;
  DataClass* hub_ = nullptr;
  SettingData* settings_ = nullptr;
  plat::GameObject* loading_ = nullptr;
  GameServiceManager* manager_ = nullptr;
};

// The same failing save runs on two engines. The toast list is deliberately not cleared in
// between, so a size that stays at 1 shows that the second engine did not inherit the first one's
// hook.
TEST_F(GameServiceTest, TheToastHookBelongsToTheEngineThatSetIt) {
  // setDefault fixes the answer for an operation throughout the test, whereas script supplies an
  // answer for one call, after which the default applies again.
  scripted().setDefault(GamesOp::SignInSilently, ScriptedAnswer{false, 1});
  manager().CloudSave();
  step(8);
  EXPECT_EQ(gToasts, std::vector<std::string>{"noConnect"});

  installToaster_ = false;
  restartEngine();
  // The flag must be true before build, because a manager made while it is false destroys itself
  // instead of becoming the instance.
  StartFlagState::isStart(true);
  build(true);
  scripted().setDefault(GamesOp::SignInSilently, ScriptedAnswer{false, 1});
  manager().CloudSave();
  step(8);
  EXPECT_FALSE(loading_->activeSelf()) << "the exchange ended";
  EXPECT_EQ(gToasts.size(), 1u) << "an engine nobody gave a toaster shows none";
}

// Counting the calls separates "answered false" from "not answered yet", which the value alone
// cannot do, and also catches a callback that runs twice.
struct Answer {
  int calls = 0;
  bool value = false;
};
// The callback keeps a reference, so the Answer must outlive the steps in which the service may
// still reply.
GameServiceManager::Callback into(Answer& a) {
  return [&a](bool v) {
    ++a.calls;
    a.value = v;
  };
}

// The first request waits for the service, so its callback has not run before the engine steps.
// Once signed in, SignIn calls back before it returns and the count of silent sign-ins stays at 1.
TEST_F(GameServiceTest, SignInIsSilentAndAnsweredAtOnceWhenSignedIn) {
  Answer first;
  manager().SignIn(into(first));
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(count(GamesOp::SignInSilently), 1);
  step(2);
  EXPECT_EQ(first.calls, 1);
  EXPECT_TRUE(first.value);
  EXPECT_TRUE(manager().IsAuthenticated());

  Answer again;
  manager().SignIn(into(again));
  EXPECT_EQ(again.calls, 1);
  EXPECT_TRUE(again.value);
  EXPECT_EQ(count(GamesOp::SignInSilently), 1);

  // ManuSignIn goes to the interactive sign-in even though the player is already signed in, and
  // hands the refusal on to its caller.
  Answer manual;
  scripted().script(GamesOp::SignInInteractive, ScriptedAnswer{false, 1});
  manager().ManuSignIn(into(manual));
  step(2);
  EXPECT_EQ(count(GamesOp::SignInInteractive), 1);
  EXPECT_EQ(manual.calls, 1);
  EXPECT_FALSE(manual.value);
}

// One start of the game: the stored socialLogin value and the service's reply go in, and whether a
// sign-in is asked for and a guest results is expected back. The label is printed when a check
// fails.
struct StartCase {
  const char* what;
  int socialLogin;
  bool interactiveOk;
  bool signsIn;  // an interactive sign-in is asked for
  bool guest;
};

class StartSignInTest : public GameServiceTest, public ::testing::WithParamInterface<StartCase> {};

// With socialLogin 1 the service is not asked and the player becomes a guest. With 0 it is asked
// once: success gives "player-7" and loads the achievements, refusal falls back to a guest. The
// completion callback must run exactly once on each path, or the start would hang or go on twice.
TEST_P(StartSignInTest, GivesAnIdentityAndGoesOn) {
  const StartCase& c = GetParam();
  settings_->socialLogin = c.socialLogin;
  scripted().setPlayer({"Ann", "player-7", ""});
  scripted().setAchievements({{"id.achievement_vs_game", true, 100}});
  scripted().setDefault(GamesOp::SignInInteractive, ScriptedAnswer{c.interactiveOk, 1});
  int done = 0;
  manager().SignInAtStart([&done] { ++done; });
  step(3);

  EXPECT_EQ(done, 1) << c.what;
  EXPECT_EQ(count(GamesOp::SignInInteractive), c.signsIn ? 1 : 0) << c.what;
  EXPECT_EQ(count(GamesOp::SignInSilently), 0) << c.what;
  ASSERT_TRUE(hub_->gameData.playerData) << c.what;
  if (c.guest) {
    // rfind with position 0 can match only at the very start, so this is a prefix test; the rest
    // of a guest's id is left open.
    EXPECT_EQ(hub_->gameData.playerData->id.rfind("Guest_", 0), 0u) << c.what;
    EXPECT_EQ(count(GamesOp::LoadAchievements), 0) << c.what;
  } else {
    EXPECT_EQ(hub_->gameData.playerData->id, "player-7");
    EXPECT_EQ(hub_->gameData.playerData->name, "Ann");
    EXPECT_EQ(count(GamesOp::LoadAchievements), 1);
    EXPECT_TRUE(manager().achievementCache.at("id.achievement_vs_game"));
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, StartSignInTest,
                         ::testing::Values(StartCase{"signed out earlier", 1, true, false, true},
                                           StartCase{"signed in", 0, true, true, false},
                                           StartCase{"sign-in refused", 0, false, true, true}));

TEST_F(GameServiceTest, LogoutIsRememberedByTheNextStart) {
  // The panel's logout button stores the choice; the engine writes it on
  // shutdown and the next start's settings read it back.
  settings_->socialLogin = 1;
  // The field set above goes away with the old engine's settings. The stored preference is what
  // reaches the next start, as the check after the rebuild confirms.
  plat::Prefs::setInt("socialLogin", 1);
  restartEngine();
  StartFlagState::isStart(true);
  build(true);
  ASSERT_EQ(settings_->socialLogin, 1);
  manager().SignInAtStart(nullptr);
  step(3);
  EXPECT_EQ(count(GamesOp::SignInInteractive), 0);
  EXPECT_EQ(hub_->gameData.playerData->id.rfind("Guest_", 0), 0u);
}

TEST_F(GameServiceTest, PlayerInfoComesFromTheAccountAndWearsTheProfilesList) {
  scripted().setAuthenticated(true);
  scripted().setPlayer({"Ann", "player-7", ""});
  manager().SettingPlayerInfo();
  const auto& player = hub_->gameData.playerData;
  ASSERT_TRUE(player);
  EXPECT_EQ(player->name, "Ann");
  EXPECT_EQ(player->id, "player-7");
  EXPECT_EQ(player->avatarURL, "");
  EXPECT_EQ(player->flagCode, "kor");
  // Compares addresses, not contents: the player must share the profile's list, so that a later
  // change of equipment shows in both.
  EXPECT_EQ(player->equippedItemList.get(), user().equippedItemList.get());
  EXPECT_FALSE(player->isBot);
}

// Follows one achievement through the cache. Signed out, the answer is false at once and nothing
// is sent; a failed report stores false, which lets the next attempt ask again; a successful one
// stores true, after which the manager answers by itself. The number of reports therefore runs 0,
// 1, 2, 2.
TEST_F(GameServiceTest, UnlockAsksTheServiceUntilItIsKnownComplete) {
  Answer signedOut;
  manager().UnlockAchievement("ach.one", into(signedOut));
  EXPECT_EQ(signedOut.calls, 1);
  EXPECT_FALSE(signedOut.value);
  EXPECT_EQ(count(GamesOp::ReportProgress), 0);

  scripted().setAuthenticated(true);
  scripted().script(GamesOp::ReportProgress, ScriptedAnswer{false, 1});
  Answer failed;
  manager().UnlockAchievement("ach.one", into(failed));
  step(2);
  EXPECT_EQ(failed.calls, 1);
  EXPECT_FALSE(failed.value);
  EXPECT_FALSE(manager().achievementCache.at("ach.one"));
  ASSERT_TRUE(last(GamesOp::ReportProgress));
  EXPECT_EQ(last(GamesOp::ReportProgress)->id, "ach.one");
  // An unlock is sent as progress, with 100 standing for complete.
  EXPECT_EQ(last(GamesOp::ReportProgress)->number, 100.0);

  Answer retried;
  manager().UnlockAchievement("ach.one", into(retried));
  step(2);
  EXPECT_EQ(count(GamesOp::ReportProgress), 2);
  EXPECT_TRUE(retried.value);
  EXPECT_TRUE(manager().achievementCache.at("ach.one"));

  Answer known;
  manager().UnlockAchievement("ach.one", into(known));
  EXPECT_EQ(known.calls, 1);
  EXPECT_TRUE(known.value);
  EXPECT_EQ(count(GamesOp::ReportProgress), 2);
}

TEST_F(GameServiceTest, LoadedAchievementsFillTheCache) {
  scripted().setAuthenticated(true);
  // A true entry is planted and the service then reports the same achievement as unfinished at 40.
  // It must end up false, so loading overwrites what the cache held and does not merely add to it.
  manager().achievementCache["ach.old"] = true;
  scripted().setAchievements({{"ach.old", false, 40}, {"ach.done", true, 100}});
  manager().LoadAchievement();
  step(2);
  EXPECT_FALSE(manager().achievementCache.at("ach.old"));
  EXPECT_TRUE(manager().achievementCache.at("ach.done"));

  // Known complete now: no service call.
  manager().UnlockAchievement("ach.done", nullptr);
  EXPECT_EQ(count(GamesOp::ReportProgress), 0);
}

TEST_F(GameServiceTest, ScoresNeedASignedInPlayer) {
  Answer signedOut;
  manager().ReportScore(420, "board.a", into(signedOut));
  EXPECT_EQ(signedOut.calls, 1);
  EXPECT_FALSE(signedOut.value);
  EXPECT_EQ(count(GamesOp::ReportScore), 0);

  scripted().setAuthenticated(true);
  Answer ok, refused;
  manager().ReportScore(420, "board.a", into(ok));
  // Queued after the first report has been made, so the refusal falls on "board.b" and "board.a"
  // still succeeds.
  scripted().script(GamesOp::ReportScore, ScriptedAnswer{false, 1});
  manager().ReportScore(7, "board.b", into(refused));
  step(2);
  EXPECT_TRUE(ok.value);
  EXPECT_FALSE(refused.value);
  EXPECT_EQ(refused.calls, 1);
  ASSERT_EQ(count(GamesOp::ReportScore), 2);
  // The signed-out attempt left no record, which makes the first call the one for "board.a".
  EXPECT_EQ(scripted().calls()[0].id, "board.a");
  EXPECT_EQ(scripted().calls()[0].score, 420);
}

// The match rules name roles, and the configuration turns them into service ids, here with "id."
// in front. Four requests go in but two calls come out, because a role without a configured id is
// dropped before it reaches the service.
TEST_F(GameServiceTest, TheRulesReportRolesUnderTheirConfiguredIds) {
  ASSERT_EQ(GetMatchServices().games != nullptr, true);
  scripted().setAuthenticated(true);
  GetMatchServices().games->UnlockAchievement(MatchServiceIds::achievement_random_battle);
  GetMatchServices().games->ReportScore(1350, MatchServiceIds::leaderboard_clay_shooting_vs_game_scoer);
  GetMatchServices().games->UnlockAchievement("not_a_role");
  GetMatchServices().games->ReportScore(5, "not_a_role");
  step(2);
  ASSERT_EQ(scripted().calls().size(), 2u);
  EXPECT_EQ(scripted().calls()[0].op, GamesOp::ReportProgress);
  EXPECT_EQ(scripted().calls()[0].id, "id.achievement_random_battle");
  EXPECT_EQ(scripted().calls()[1].op, GamesOp::ReportScore);
  EXPECT_EQ(scripted().calls()[1].id, "id.leaderboard_clay_shooting_vs_game_scoer");
  EXPECT_EQ(scripted().calls()[1].score, 1350);
  EXPECT_EQ(GameServiceManager::LeaderboardId("leaderboard_air_rifle_score"), "id.leaderboard_air_rifle_score");
  // Achievements and leaderboards are looked up separately: a leaderboard role asked for as an
  // achievement yields an empty string.
  EXPECT_EQ(GameServiceManager::AchievementId("leaderboard_air_rifle_score"), "");
}

// Signed in, each screen opens straight away, and an empty id is passed when no board was named.
TEST_F(GameServiceTest, ServiceScreensOpenOnlyForASignedInPlayer) {
  scripted().setAuthenticated(true);
  manager().ShowLeaderboardUI();
  manager().ShowLeaderboardUI("board.a");
  manager().ShowAchievementsUI();
  ASSERT_EQ(scripted().calls().size(), 3u);
  EXPECT_EQ(scripted().calls()[0].id, "");
  EXPECT_EQ(scripted().calls()[1].id, "board.a");
  EXPECT_EQ(scripted().calls()[2].op, GamesOp::ShowAchievements);

  // Signed out: a silent sign-in first, the screen only when it worked.
  scripted().clearCalls();
  scripted().setAuthenticated(false);
  // Two refusals are queued, one for each screen asked for below. They are used up by the time
  // "board.b" is requested, so that sign-in succeeds and the screen opens with the id from the
  // original request.
  scripted().script(GamesOp::SignInSilently, ScriptedAnswer{false, 1});
  scripted().script(GamesOp::SignInSilently, ScriptedAnswer{false, 1});
  manager().ShowLeaderboardUI("board.a");
  manager().ShowAchievementsUI();
  step(2);
  EXPECT_EQ(count(GamesOp::SignInSilently), 2);
  EXPECT_EQ(count(GamesOp::ShowLeaderboards), 0);
  EXPECT_EQ(count(GamesOp::ShowAchievements), 0);

  manager().ShowLeaderboardUI("board.b");
  step(2);
  ASSERT_TRUE(last(GamesOp::ShowLeaderboards));
  EXPECT_EQ(last(GamesOp::ShowLeaderboards)->id, "board.b");
}

// Adds two named built-in sprites and a local web server, so that both kinds of picture, by sprite
// name and by address, can be fetched without leaving the machine.
class ProfileIconTest : public GameServiceTest {
 protected:
  void SetUp() override {
    GameServiceTest::SetUp();
    plat::GameObject& g = engine().createObject("spriteProvider");
    // The object stays inactive while the list is filled and is switched on afterwards, so the
    // provider starts with its sprites already in place.
    g.setActive(false);
    auto* provider = g.addComponent<SpriteProvider>();
    for (const char* name : {"sample-icon1", "sample-icon2"}) {
      auto sprite = plat::Sprite::create(nullptr, plat::Rect{0, 0, 8, 8});
      sprite->setName(name);
      provider->preparedSprite.push_back(sprite);
    }
    g.setActive(true);
    server_ = std::make_unique<tenring::testing::LocalHttpServer>();
  }
  // The engine side is torn down first, so the server is still there for any download that has not
  // finished.
  void TearDown() override {
    GameServiceTest::TearDown();
    server_.reset();
  }
  // An address that was never requested and one whose mark was set back to false both count as not
  // loading.
  bool loading(const std::string& url) const {
    auto it = manager_->profileIconIsLoading.find(url);
    return it != manager_->profileIconIsLoading.end() && it->second;
  }
  // A download needs real time as well as engine steps, hence the short sleep. The ten-second
  // limit keeps a mark that never clears from hanging the run; the caller's own checks then fail.
  void stepUntilNotLoading(const std::string& url) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loading(url) && std::chrono::steady_clock::now() < end) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::unique_ptr<tenring::testing::LocalHttpServer> server_;
};

// An empty address and "ios" both give the named stand-by. Neither may be cached nor leave a
// loading mark behind, even when a save is asked for explicitly.
TEST_F(ProfileIconTest, AddressesThatAreNoPictureGiveTheStandBy) {
  for (const char* url : {"", "ios"}) {
    auto standBy = manager().GetProfileIcon(url, "sample-icon1");
    ASSERT_TRUE(standBy) << url;
    EXPECT_EQ(standBy->name(), "sample-icon1");
    EXPECT_FALSE(manager().IsProfileIcon(url));
    manager().SaveProfileIcon(url);
    EXPECT_FALSE(manager().IsProfileIcon(url));
  }
  EXPECT_TRUE(manager().profileIconIsLoading.empty());
}

// A bot carries a sprite name where a player has a web address. That name already counts as a
// known picture without a download, and it takes precedence over the stand-by that the caller
// offers.
TEST_F(ProfileIconTest, ComputerOpponentsGetTheirBuiltInPicture) {
  CharacterData bot(true, true);
  EXPECT_EQ(bot.avatarURL, "sample-icon2");
  ASSERT_TRUE(manager().IsProfileIcon("sample-icon2"));
  EXPECT_EQ(manager().GetProfileIcon("sample-icon2")->name(), "sample-icon2");
  EXPECT_EQ(manager().GetProfileIcon("sample-icon2", "sample-icon1")->name(), "sample-icon2");
  // A name with no picture caches nothing.
  manager().SaveProfileIcon("no-such-sprite");
  EXPECT_FALSE(manager().IsProfileIcon("no-such-sprite"));
}

TEST_F(ProfileIconTest, DownloadedPicturesAreCachedWhenBigEnough) {
  // The shared set-up switches the network off, so a test that downloads has to switch it on
  // again.
  plat::Net::setReachabilityOverride(plat::Reachability::LocalArea);
  server_->routeReply("/big.png", 200, tenring::testing::tinyPng());  // 13 x 11
  // The two refused pictures have one side of 10 and the other of 40, once each way round, so
  // width and height are each tested. The accepted picture's shorter side is 11.
  server_->routeReply("/narrow.jpg", 200, tenring::testing::jpegHeader(10, 40));
  server_->routeReply("/flat.jpg", 200, tenring::testing::jpegHeader(40, 10));
  server_->routeReply("/missing.png", 404, "");
  const std::string big = server_->url("/big.png");

  // Asking for an unknown address returns the stand-by at once and starts the download itself. The
  // hit count of 1 further down shows that neither the request made meanwhile nor the one after
  // caching reached the server.
  EXPECT_EQ(manager().GetProfileIcon(big, "sample-icon1")->name(), "sample-icon1");
  EXPECT_TRUE(loading(big));
  manager().LoadProfileIcon(big);  // under way: not asked again
  stepUntilNotLoading(big);
  ASSERT_TRUE(manager().IsProfileIcon(big));
  auto icon = manager().GetProfileIcon(big);
  EXPECT_EQ(icon->pixelSize(), plat::Vec2(13, 11));
  EXPECT_EQ(icon->pivot(), plat::Vec2(0, 0));
  EXPECT_EQ(server_->hits("/big.png"), 1);
  manager().LoadProfileIcon(big);  // cached: not asked again
  step(3);
  EXPECT_EQ(server_->hits("/big.png"), 1);

  for (const char* path : {"/narrow.jpg", "/flat.jpg", "/missing.png"}) {
    const std::string url = server_->url(path);
    manager().LoadProfileIcon(url);
    stepUntilNotLoading(url);
    EXPECT_FALSE(manager().IsProfileIcon(url)) << path;
    // A refused or missing picture must clear its mark too; if it stayed set, the address would
    // count as under way and not be asked for again.
    EXPECT_FALSE(loading(url)) << path;
  }
}

// The network stays off as the set-up left it. The address must not remain marked as loading, and
// the server must see no request.
TEST_F(ProfileIconTest, NoReachabilityClearsTheMarkWithoutAsking) {
  server_->routeReply("/big.png", 200, tenring::testing::tinyPng());
  const std::string big = server_->url("/big.png");
  manager().LoadProfileIcon(big);
  step(3);
  EXPECT_FALSE(loading(big));
  EXPECT_FALSE(manager().IsProfileIcon(big));
  EXPECT_EQ(server_->hits("/big.png"), 0);
}

TEST_F(GameServiceTest, NewSaveNamesCarryTheNegativeLocalDate) {
  const std::string name = GameServiceManager::NewSaveName();
  ASSERT_EQ(name.rfind("save-", 0), 0u) << name;
  EXPECT_GT(name.size(), 10u);
  // Position 5 is just behind "save-", so a second dash or any other character that is no digit
  // fails. Together with the length check, at least six digits must follow.
  EXPECT_EQ(name.find_first_not_of("0123456789", 5), std::string::npos) << name;
}

// A save runs through a chain of answers: silent sign-in, choice of slot, opening, commit. The
// overlay is up from the call itself until the chain ends.
TEST_F(GameServiceTest, CloudSaveCommitsTheProfileIntoANewSlot) {
  user().Coin(1234);
  user().Bucks(77);
  user().totalPlayTime = 3600.5;
  // The chosen entry has no file name, which means a new save, so the manager has to supply a name
  // of its own.
  scripted().setSelection(plat::games::SavedGameMeta{});  // a new save
  manager().CloudSave();
  EXPECT_TRUE(loading_->activeSelf());
  step(6);
  EXPECT_TRUE(manager().isSaving);

  EXPECT_FALSE(loading_->activeSelf());
  EXPECT_EQ(gToasts, std::vector<std::string>{"cloudSaveOK"});
  ASSERT_TRUE(last(GamesOp::SelectSavedGame));
  EXPECT_EQ(last(GamesOp::SelectSavedGame)->id, "Save game progress");
  EXPECT_EQ(last(GamesOp::SelectSavedGame)->number, 1);
  const auto* open = last(GamesOp::OpenSavedGame);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->id.rfind("save-", 0), 0u) << open->id;
  const auto* commit = last(GamesOp::Commit);
  ASSERT_TRUE(commit);
  // The commit must go to the slot that was just opened, not to a second freshly made name.
  EXPECT_EQ(commit->id, open->id);
  EXPECT_EQ(commit->number, 3600.5);
  EXPECT_EQ(commit->description, "Bucks : 77, Coin : 1234");
  // Turning the committed bytes back into a profile proves that the data itself was written, not
  // just the description with matching figures.
  auto saved = TqFileManager::ByteArrayToObject<UserData>(commit->bytes);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.value()->Coin(), 1234);
  EXPECT_EQ(saved.value()->Bucks(), 77);
}

TEST_F(GameServiceTest, CloudLoadOpensTheChosenSlotAndReplacesTheProfile) {
  UserData cloud;
  cloud.Coin(999);
  cloud.Bucks(5);
  scripted().setSavedGame({"slot-a", "", 10, 0, 1}, TqFileManager::ToByteArray(cloud));
  scripted().setSelection({"slot-a", "", 10, 0, 1});
  // Holding the old profile keeps it alive, so the new one cannot get the same address and the
  // later comparison is reliable.
  std::shared_ptr<UserData> before = hub_->userData;
  // Set to the opposite beforehand, so finding it false afterwards shows that CloudLoad resets it.
  manager().isSaving = true;
  manager().CloudLoad();
  step(8);
  EXPECT_FALSE(manager().isSaving);

  EXPECT_TRUE(gToasts.empty());
  EXPECT_FALSE(loading_->activeSelf());
  EXPECT_EQ(last(GamesOp::SelectSavedGame)->id, "Select saved game to load");
  EXPECT_EQ(last(GamesOp::OpenSavedGame)->id, "slot-a");
  ASSERT_NE(hub_->userData, before);
  EXPECT_EQ(user().Coin(), 999);
  EXPECT_EQ(user().Bucks(), 5);
  // DataInit gave the loaded profile its base items.
  ASSERT_TRUE(user().equippedItemList);
  EXPECT_FALSE(user().equippedItemList->empty());
  // Equal pointers mean that the file layer hands back the very profile the hub now holds, not an
  // older one.
  EXPECT_EQ(TqFileManager::readFileBodyT<UserData>("userData"), hub_->userData);
}

// One way for an exchange to break: the direction, the operation that answers false, what was
// chosen and what the slot holds, with the single toast the player should see.
struct CloudFailure {
  const char* what;
  bool saving;
  GamesOp failing;  // answers false (Activate: none does)
  bool noneSelected;
  bool garbage;  // the slot holds bytes that are no profile
  const char* toast;
};

class CloudFailureTest : public GameServiceTest, public ::testing::WithParamInterface<CloudFailure> {};

// Wherever the chain breaks, one toast appears, the overlay goes away and the hub keeps the same
// profile object. The 321 coins show that its contents were not touched either.
TEST_P(CloudFailureTest, ShowsItsToastAndLeavesTheProfile) {
  const CloudFailure& c = GetParam();
  user().Coin(321);
  const plat::games::SavedGameMeta slot{"slot-a", "", 10, 0, 1};
  scripted().setSavedGame(slot, c.garbage ? plat::Bytes{1, 2, 3, 4} : TqFileManager::ToByteArray(UserData{}));
  if (c.noneSelected)
    scripted().setSelectionNone();
  else
    scripted().setSelection(slot);
  if (c.failing != GamesOp::Activate) scripted().setDefault(c.failing, ScriptedAnswer{false, 1});
  std::shared_ptr<UserData> before = hub_->userData;

  if (c.saving)
    manager().CloudSave();
  else
    manager().CloudLoad();
  step(8);

  EXPECT_EQ(gToasts, std::vector<std::string>{c.toast}) << c.what;
  EXPECT_FALSE(loading_->activeSelf()) << c.what;
  EXPECT_EQ(hub_->userData, before) << c.what;
  EXPECT_EQ(user().Coin(), 321) << c.what;
}

// The rows move the break along the chain. Failures in choosing or opening a slot share the key
// "noCloud", and opening adds a sound. Save and load get toasts of their own only at the last
// step, where bytes that are no profile count like a failed read.
INSTANTIATE_TEST_SUITE_P(
    Exchanges, CloudFailureTest,
    ::testing::Values(CloudFailure{"save, sign-in fails", true, GamesOp::SignInSilently, false, false, "noConnect"},
                      CloudFailure{"load, sign-in fails", false, GamesOp::SignInSilently, false, false, "noConnect"},
                      CloudFailure{"save, nothing chosen", true, GamesOp::Activate, true, false, "noCloud"},
                      CloudFailure{"load, selection fails", false, GamesOp::SelectSavedGame, false, false, "noCloud"},
                      CloudFailure{"save, open fails", true, GamesOp::OpenSavedGame, false, false, "noCloud|help_bt"},
                      CloudFailure{"load, open fails", false, GamesOp::OpenSavedGame, false, false, "noCloud|help_bt"},
                      CloudFailure{"save, commit fails", true, GamesOp::Commit, false, false, "cloudSaveNO"},
                      CloudFailure{"load, read fails", false, GamesOp::ReadBytes, false, false, "cloudLoadNO"},
                      CloudFailure{"load, no profile", false, GamesOp::Activate, false, true, "cloudLoadNO"}));

// The desktop: the local store in the data folder is the service.
class LocalGameServiceTest : public GameServiceTest {
 protected:
  // In place of GameServiceTest's set-up, which installs the scripted service.
  void SetUp() override {
    OnlineFixture::SetUp();  // NOLINT(bugprone-parent-virtual-call)
    copyGameConfig();
    writeOnlineConfig();
    gToasts.clear();
    build(false);
    // build(false) installs nothing, so the cast confirms that the engine's own service really is
    // the local store before a name is set on it.
    auto* local = dynamic_cast<plat::games::LocalGamesService*>(&plat::games::service());
    ASSERT_NE(local, nullptr);
    local->setPlayerName("Desk");
  }

  // An ASSERT in a helper leaves only the helper. The calling test would carry on after a failed
  // sign-in, with this failure already reported.
  void signIn() {
    Answer a;
    manager().ManuSignIn(into(a));
    step(3);
    ASSERT_TRUE(a.value);
  }
};

TEST_F(LocalGameServiceTest, DesktopPlayerSignsInAndEarnsAchievementsAndScores) {
  manager().SignInAtStart(nullptr);
  step(3);
  ASSERT_TRUE(manager().IsAuthenticated());
  EXPECT_EQ(hub_->gameData.playerData->name, "Desk");
  EXPECT_FALSE(hub_->gameData.playerData->id.empty());

  GetMatchServices().games->UnlockAchievement(MatchServiceIds::achievement_air_rifle_novice);
  GetMatchServices().games->ReportScore(480, MatchServiceIds::leaderboard_air_rifle_score);
  GetMatchServices().games->ReportScore(530, MatchServiceIds::leaderboard_air_rifle_score);
  step(3);
  EXPECT_TRUE(manager().achievementCache.at("id.achievement_air_rifle_novice"));

  // A new start on the same data folder finds both in the store.
  restartEngine();
  StartFlagState::isStart(true);
  build(false);
  manager().SignIn(nullptr);
  step(3);
  ASSERT_TRUE(manager().IsAuthenticated());
  manager().LoadAchievement();
  std::vector<plat::games::ScoreEntry> scores;
  plat::games::service().loadScores("id.leaderboard_air_rifle_score",
                                    [&scores](std::vector<plat::games::ScoreEntry> list) { scores = std::move(list); });
  step(3);
  EXPECT_TRUE(manager().achievementCache.at("id.achievement_air_rifle_novice"));
  // Both reports are kept, not just the better one, and 530 is listed ahead of 480.
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores[0].score, 530);
  EXPECT_EQ(scores[0].playerName, "Desk");
}

TEST_F(LocalGameServiceTest, CloudSaveAndLoadRoundTripThroughTheStore) {
  // A minimal main graph: it rests in "menu", and GLOBAL_INIT leads to "init" from any state.
  // Ending in "init" is how the test sees that a load sends the game back through its
  // initialisation.
  writeAsset("fsm/main.fsm.json", R"({"name": "main", "start": "menu",
    "globalTransitions": {"GLOBAL_INIT": "init"},
    "states": [{"name": "menu"}, {"name": "init"}]})");
  plat::GameObject& control = engine().createObject("gameControl");
  auto* fsm = control.addComponent<plat::fsm::StateMachine>();
  ASSERT_OK(fsm->setGraph("main"));
  SetMainStateMachine(fsm);
  step();
  ASSERT_EQ(GetMainStateName(), "menu");

  signIn();
  user().Coin(1234);
  user().Bucks(77);
  user().totalPlayTime = 360;
  manager().CloudSave();
  step(8);
  ASSERT_EQ(gToasts, std::vector<std::string>{"cloudSaveOK"});

  // The store holds one slot with the profile's time and currencies.
  std::optional<plat::games::SavedGameMeta> slot;
  // Asks the store directly, past the manager, to see what the save left behind. The slot is
  // filled by the callback during the steps that follow.
  plat::games::service().selectSavedGame(
      "check", 1, false, false,
      [&slot](plat::games::SavedGameStatus, std::optional<plat::games::SavedGameMeta> m) { slot = std::move(m); });
  step(3);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->filename.rfind("save-", 0), 0u) << slot->filename;
  EXPECT_EQ(slot->description, "Bucks : 77, Coin : 1234");
  EXPECT_EQ(slot->playedSeconds, 360);

  // Spend, then load the cloud copy back.
  user().Coin(3);
  // Puts the 3 coins on disk as well. The file can then hold 1234 at the end only if the load
  // wrote it again.
  hub_->SaveUserData();
  gToasts.clear();
  manager().CloudLoad();
  step(8);
  EXPECT_TRUE(gToasts.empty());
  EXPECT_EQ(user().Coin(), 1234);
  EXPECT_EQ(user().Bucks(), 77);
  EXPECT_EQ(GetMainStateName(), "init");

  // Saved locally at once: the file on disk holds the loaded profile.
  auto file = TqFileManager::readTqFileData(TqFileManager::currentFilePath("userData"));
  ASSERT_TRUE(file.ok()) << file.error().message();
  ASSERT_TRUE(file.value()->FileBodyAs<UserData>());
  EXPECT_EQ(file.value()->FileBodyAs<UserData>()->Coin(), 1234);
}

// A second manager must not displace the first, and one made before the start flag is set must not
// become the instance at all. Destruction takes effect on the next step, so the test watches
// through plat::Ref, which turns false once the object is gone, where a plain pointer would
// dangle.
TEST_F(GameServiceTest, SecondInstanceAndEarlyInstanceDestroyThemselves) {
  EXPECT_EQ(GameServiceManager::Instance(), &manager());
  plat::Ref<GameServiceManager> second(&make<GameServiceManager>("gameService2"));
  EXPECT_EQ(GameServiceManager::Instance(), &manager());
  step();
  EXPECT_FALSE(second);
  // The surplus manager must go without having touched the service; the record was emptied after
  // the first one's activation.
  EXPECT_EQ(count(GamesOp::Activate), 0);

  engine().destroy(manager().gameObject());
  step();
  EXPECT_EQ(GameServiceManager::Instance(), nullptr);
  // The match rules reach the manager through this pointer, so it has to be cleared along with the
  // instance or they would call a destroyed object.
  EXPECT_EQ(GetMatchServices().games, nullptr);

  StartFlagState::isStart(false);
  plat::Ref<GameServiceManager> early(&make<GameServiceManager>("gameService3"));
  EXPECT_EQ(GameServiceManager::Instance(), nullptr);
  step();
  EXPECT_FALSE(early);
}

}  // namespace
