// The bottom menu bar: its back button by the main state machine's state,
// the boost refund on leaving the VS lobby, events and panels, and the
// versus-match guard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/game_object_provider.hpp"
#include "data/boost_static.hpp"
#include "data/tq_file_manager.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/game_object.hpp"
#include "platform/fsm/state_machine.hpp"
#include "shell/widgets/bottom_menu_ui.hpp"
#include "tests/shell/widgets/widget_fixture.hpp"

namespace {

using plat::GameObject;
using widget_testing::LifeProbe;

// With 50 to start and 7 paid, the profile holds 43 during a test. The refund for level 1 must
// bring back 50, while the second level's price of 14 would give 57.
constexpr int32_t kZoomCost = 7;
constexpr int32_t kStartBucks = 50;

// Holds a menu with its back button as a child, registered under the name bottomMenu so that it
// can be started and quit by that name.
class BottomMenuTest : public widget_testing::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // The menu is made inactive and its back button is assigned before anything activates it.
    GameObject& g = make("bottomMenu", false);
    back_ = &make("Back", false, &g);
    menu_ = g.addComponent<BottomMenuUI>();
    menu_->backBtnObj = back_;
    registry({&g});
  }
  // A zoom boost bought for the coming match, as the boost dialogue does.
  void buyZoom() {
    GameObject& g = make("zoom", false);
    // The prices are filled in while the object is still off, so the boost is complete when it
    // becomes active.
    g.addComponent<BoostStatic>()->boostCost = {TqCost(TqCostType::bucks, kZoomCost),
                                                TqCost(TqCostType::bucks, kZoomCost * 2)};
    g.setActive(true);
    // Bucks with an argument sets the balance; without one, as in the checks, it reads it.
    hub().userData->Bucks(kStartBucks - kZoomCost);
    hub().gameData.SetBoostLevel("zoom", 1);
  }
  // The profile the save file holds, or nullptr when none was written.
  std::shared_ptr<UserData> saved() {
    auto body = TqFileManager::readTqFileBody(TqFileManager::currentFilePath("userData"));
    if (!body) return nullptr;
    // The file body can hold one of several kinds of content, and anything other than a user
    // profile counts as nothing saved. The shared pointer is copied out, so the profile outlives
    // the body read here.
    const auto* profile = std::get_if<std::shared_ptr<UserData>>(&*body);
    return profile ? *profile : nullptr;
  }
  BottomMenuUI* menu_ = nullptr;
  GameObject* back_ = nullptr;
};

TEST_F(BottomMenuTest, StartedWithTitleTheBackButtonIsHiddenOtherwiseShown) {
  struct Case {
    const char* name;
    plat::Value arg;
    bool shown;
  } cases[] = {
      {"no argument", plat::Value(), true},
      {"title", plat::Value(std::string("title")), false},
      {"another text", plat::Value(std::string("airgun")), true},
      {"a number", plat::Value(int32_t{3}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The button is first put in the opposite state, so a menu that leaves it alone fails the
    // check.
    back_->setActive(!c.shown);
    GameObjectProvider::StartupObject("bottomMenu", c.arg);
    EXPECT_TRUE(menu_->gameObject().activeSelf());
    EXPECT_EQ(back_->activeSelf(), c.shown);
    // The menu is closed again, so that the next case is a real start.
    GameObjectProvider::QuitObject("bottomMenu");
  }
}

TEST_F(BottomMenuTest, TheBackButtonFollowsTheMainState) {
  struct Case {
    const char* name;
    const char* state;
    TqGameMode mode;
    bool inPlay;
    const char* after;
  } cases[] = {
      {"a menu sends BACK", "airgun", TqGameMode::AirGun, false, "title"},
      {"the shop returns to the state before it", "shop", TqGameMode::AirGun, false, "title"},
      {"the title sends nothing", "title", TqGameMode::AirGun, false, "title"},
      {"vs, air rifle", "vs", TqGameMode::AirGun, false, "airgun"},
      {"vs, shotgun", "vs", TqGameMode::ShotGun, false, "shotgun"},
      {"vs, air pistol", "vs", TqGameMode::AirPistol, false, "airpistol"},
      {"vs while a match is in play", "vs", TqGameMode::ShotGun, true, "vs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own state machine, which is destroyed at the end of the loop body.
    plat::fsm::StateMachine& fsm = mainMachine(c.state);
    // Both fields are set in each case, so none inherits the mode or the play flag of the one
    // before.
    hub().gameData.selectedGameMode = c.mode;
    hub().gameData.isVSPlay = c.inPlay;
    menu_->ButtonAct_Back();
    EXPECT_EQ(fsm.activeStateName(), c.after);
    engine().destroy(fsm.gameObject());
  }
}

TEST_F(BottomMenuTest, LeavingTheLobbyRefundsBoughtBoostsAndSavesTheProfile) {
  buyZoom();
  mainMachine("vs");
  ASSERT_EQ(saved(), nullptr) << "nothing saved yet";
  menu_->ButtonAct_Back();
  EXPECT_EQ(hub().userData->Bucks(), kStartBucks);
  std::shared_ptr<UserData> file = saved();
  ASSERT_NE(file, nullptr) << "the refund was saved";
  // The balance is read back from the file, which shows that the save came after the refund and
  // not before it.
  EXPECT_EQ(file->Bucks(), kStartBucks);
}

TEST_F(BottomMenuTest, LeavingTheLobbyWithoutBoostsSavesNothing) {
  mainMachine("vs");
  // The call is made for its effect alone: the hub has to exist when the button is pressed. No
  // mode is chosen, and the machine still ends in airgun.
  hub();
  menu_->ButtonAct_Back();
  EXPECT_EQ(saved(), nullptr);
  EXPECT_EQ(GetMainStateName(), "airgun");
}

TEST_F(BottomMenuTest, WithoutAMainStateMachineTheButtonsDoNothing) {
  // A bought boost gives the back button something to refund, so the unchanged 43 shows that it
  // stopped early.
  buyZoom();
  menu_->ButtonAct_Back();
  menu_->ButtonAct_SendEvent("SHOP");
  EXPECT_EQ(hub().userData->Bucks(), kStartBucks - kZoomCost) << "no refund";
  EXPECT_EQ(saved(), nullptr);
}

TEST_F(BottomMenuTest, EventsAndPanelsWaitUntilNoVersusMatchIsInPlay) {
  GameObject& option = make("option", false);
  auto* probe = option.addComponent<LifeProbe>();
  GameObjectProvider::InsertObject(&option);
  plat::fsm::StateMachine& fsm = mainMachine("vs");
  hub().gameData.isVSPlay = true;
  menu_->ButtonAct_SendEvent("BACK_AIRGUN");
  menu_->ButtonAct_ToggleObject("option");
  EXPECT_EQ(fsm.activeStateName(), "vs");
  EXPECT_TRUE(probe->calls->empty());

  hub().gameData.isVSPlay = false;
  menu_->ButtonAct_ToggleObject("option");
  // The panel is started without an argument, which the probe records with empty brackets.
  EXPECT_EQ(*probe->calls, std::vector<std::string>{"Startup()"});
  menu_->ButtonAct_ToggleObject("option");
  EXPECT_EQ(*probe->calls, (std::vector<std::string>{"Startup()", "Quit()"}));
  // Two presses on an unknown name must give one warning between them.
  menu_->ButtonAct_ToggleObject("nobody");
  menu_->ButtonAct_ToggleObject("nobody");
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "there is no screen \"nobody\""), 1) << loggedText();
  // The same event was ignored above, so it was the play flag that held it back and not a missing
  // transition.
  menu_->ButtonAct_SendEvent("BACK_AIRGUN");
  EXPECT_EQ(fsm.activeStateName(), "airgun");
}

}  // namespace
