// The hooks the lower layers call: the match rules' presentation opens the
// common dialog and queues picture toasts; the games service's toasts
// arrive by localization key, around its "loading" overlay.
#include "shell/dialogs/dialog_services.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/prefab_provider.hpp"
#include "core/sprite_provider.hpp"
#include "match/match_services.hpp"
#include "online/game_service_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/games/games_service.hpp"
#include "platform/games/scripted_games_service.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/dialogs/toaster_message.hpp"
#include "tests/shell/dialogs/dialog_fixture.hpp"

namespace {

using dialog_testing::DialogFixture;

class DialogServicesTest : public DialogFixture {
 protected:
  // Reaches the presentation through the match rules' own service table, so the tests go the same
  // way the rules do.
  MatchPresentation& presentation() {
    MatchPresentation* p = GetMatchServices().presentation;
    EXPECT_NE(p, nullptr) << "installed with the shell";
    return *p;
  }
  // The dialogs on the screen layer.
  std::vector<Dialogue*> dialogs() {
    // A closed dialog stays on the layer until its removal is carried out, so those marked for
    // destruction are left out; otherwise a dialog would still count after it was dismissed.
    std::vector<Dialogue*> out;
    for (plat::Transform* c : screenLayer().transform().children())
      if (auto* d = c->gameObject().getComponent<Dialogue>(); d && !c->gameObject().destroyRequested())
        out.push_back(d);
    return out;
  }
};

TEST_F(DialogServicesTest, TheRulesDialogueOpensTheCommonDialogAndAnswersOnce) {
  std::vector<int32_t> answers;
  MatchDialogue review;
  review.title = "Enjoying it?";
  review.message = "Rate us";
  review.yesCaption = "Sure";
  review.noCaption = "Later";
  review.yesSound = "buy";
  review.noSound = "failed";
  // Keeps a reference to the local list, so the list has to outlive the dialog; it is declared
  // first for that reason.
  review.selectAction = [&](int32_t o) { answers.push_back(o); };
  presentation().OpenDialogue(review);

  ASSERT_EQ(dialogs().size(), 1u);
  Dialogue& d = *dialogs()[0];
  EXPECT_EQ(d.titleText->text, "Enjoying it?");
  EXPECT_EQ(d.messageText->text, "Rate us");
  EXPECT_EQ(d.yesText->text, "Sure");
  EXPECT_EQ(d.noText->text, "Later");
  // The request names no icon, so the picture must be hidden and not left showing the template's
  // own.
  EXPECT_FALSE(d.iconImage->gameObject().activeSelf());
  EXPECT_EQ(d.autoTime, 0.f);
  stepSeconds(0.3f);
  // Clears the sounds of opening, so that the check below sees only the sound of the answer.
  newPlays();
  tap(*d.noBtn);
  // The back key would also choose 1 on a dialog still open. The answers must hold a single 1 and
  // the plays a single "failed", so the dialog no longer answers once a choice is made.
  pressBack();
  EXPECT_EQ(answers, std::vector<int32_t>{1});
  EXPECT_EQ(newPlays(), std::vector<std::string>{"failed"});
  stepSeconds(0.6f);
  EXPECT_TRUE(dialogs().empty());
}

TEST_F(DialogServicesTest, WithoutTheTemplateNoDialogOpensAndTheNameIsLoggedOnce) {
  // Destruction is carried out as frames run, so the step has to come before the first request, or
  // the provider would still be there to serve it.
  engine().destroy(PrefabProvider::Instance()->gameObject());
  step();
  MatchDialogue d;
  d.selectAction = [](int32_t) { ADD_FAILURE() << "never answered"; };
  presentation().OpenDialogue(d);
  presentation().OpenDialogue(d);
  step();
  EXPECT_TRUE(dialogs().empty());
  // Two requests were made but one warning is expected, so a rule that asks again and again does
  // not flood the log.
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "no dialog template named 'dlg'"), 1);
}

TEST_F(DialogServicesTest, TheRulesToastShowsTheNamedSprite) {
  presentation().SetImageMessage("star-big", "Mission clear! <color=red>(1)</color>", "clap");
  EXPECT_EQ(shownToast(), "Mission clear! <color=red>(1)</color>");
  auto* notice = toaster().displayAnchor->child(0)->gameObject().getComponent<ImgMsgText>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->img->sprite, SpriteProvider::GetSprite("star-big"));
  // The text can be read at once, but the sound is looked for only after a frame has run.
  step();
  EXPECT_EQ(newPlays(), std::vector<std::string>{"clap"});

  presentation().SetImageMessage("no-such-sprite", "still said", "");
  presentation().SetImageMessage("no-such-sprite", "and again", "");
  // The first notice still holds the display, so both of these wait, oldest first. An unknown
  // sprite costs the notice its picture and not its text, and the name is logged once for the two.
  EXPECT_EQ(waitingToasts(), (std::vector<std::string>{"still said", "and again"}));
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "no sprite named 'no-such-sprite'"), 1);
}

// A cloud save that cannot sign in: the overlay is shown while the service
// is asked and hidden after, and the connection toast is shown in the
// player's language.
TEST_F(DialogServicesTest, TheGamesServiceToastIsLocalizedAndQueued) {
  auto service = std::make_unique<plat::games::ScriptedGamesService>(engine());
  service->setDefault(plat::games::GamesOp::SignInSilently, plat::games::ScriptedAnswer{false, 2});
  // Installed before the manager is created, so from its start the manager finds the scripted
  // service and its failing silent sign-in.
  plat::games::setService(std::move(service));
  plat::GameObject& holder = engine().createObject("gameService");
  auto* manager = holder.addComponent<GameServiceManager>();
  ASSERT_EQ(GameServiceManager::Instance(), manager);
  plat::GameObject* loading = engine().find("loading");
  EXPECT_EQ(loading, nullptr) << "hidden until asked for";

  manager->CloudSave();
  loading = engine().find("loading");
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->transform().parent()->gameObject().tag(), "UIAnchorOver");
  step(4);
  // The pointer taken while the overlay was shown is used again, because find does not return a
  // hidden object, as the check before CloudSave shows.
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_EQ(shownToast(), "Connection lost.");
}

TEST_F(DialogServicesTest, AKeyWithoutATextIsShownAsItStands) {
  // The hook as installed, reached the way the games service reaches it:
  // through the engine's slot. A text the tables lack is shown by its key.
  auto service = std::make_unique<plat::games::ScriptedGamesService>(engine());
  service->setDefault(plat::games::GamesOp::SignInSilently, plat::games::ScriptedAnswer{false, 1});
  plat::games::setService(std::move(service));
  // Replaces the table with one that lacks the toast's key. The reload is needed because the texts
  // read at start-up would otherwise still be in use.
  writeAsset("localization/english.json", R"({"yes": "Yes"})");
  plat::Localization::reload();
  auto* manager = engine().createObject("gameService").addComponent<GameServiceManager>();
  manager->CloudLoad();
  step(4);
  // With the full table, the test before this one shows "Connection lost."; here the lookup finds
  // nothing and the key itself reaches the screen, so the player still sees a notice.
  EXPECT_EQ(shownToast(), "noConnect");
}

}  // namespace
