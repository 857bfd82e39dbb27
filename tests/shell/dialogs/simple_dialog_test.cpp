// The exit dialog's button strip (DlgButtonUI on the shipped "pause") and
// the tool tip.
#include "shell/dialogs/dlg_button_ui.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tq_animate_close.hpp"
#include "platform/core/game_object.hpp"
#include "shell/dialogs/tool_tip_ui.hpp"
#include "tests/shell/dialogs/dialog_fixture.hpp"

namespace {

using dialog_testing::DialogFixture;

class SimpleDialogTest : public DialogFixture {
 protected:
  DlgButtonUI& exitDialog() {
    DlgButtonUI* ui = open("pause").getComponent<DlgButtonUI>();
    EXPECT_NE(ui, nullptr);
    answers_.clear();
    ui->Init([this](int32_t o) { answers_.push_back(o); });
    // Lets the opening finish; newPlays then takes its sounds away, so a test sees just the sounds
    // of its own actions.
    stepSeconds(0.3f);
    newPlays();
    return *ui;
  }
  plat::GameObject& button(DlgButtonUI& ui, const char* name) {
    return ui.transform().find(std::string("Panel/Buttons/") + name)->gameObject();
  }
  std::vector<int32_t> answers_;
};

TEST_F(SimpleDialogTest, ExitAndStayAnswerOnceAndTheDialogIsKilled) {
  // option is what the handler must hear for the button: 0 for Exit, 1 for Stay. Each turn opens
  // its own dialog, since an answer ends it.
  for (auto [name, option] : {std::pair{"Exit", 0}, {"Stay", 1}}) {
    SCOPED_TRACE(name);
    DlgButtonUI& ui = exitDialog();
    EXPECT_EQ(ui.animateClose.get(), ui.getComponent<TqAnimateClose>()) << "found when created";
    plat::Ref<plat::GameObject> obj(&ui.gameObject());
    tap(button(ui, name));
    // The second tap meets a dialog that is already closing; it must add neither an answer nor a
    // click.
    tap(button(ui, name));
    EXPECT_EQ(answers_, std::vector<int32_t>{option});
    EXPECT_EQ(newPlays(), std::vector<std::string>{"click"});
    stepSeconds(0.6f);
    EXPECT_FALSE(obj);
  }
}

TEST_F(SimpleDialogTest, TheBackKeyStaysWithTheOwnClickSound) {
  DlgButtonUI& ui = exitDialog();
  ui.clickSound = "buy";
  plat::Ref<plat::GameObject> obj(&ui.gameObject());
  pressBack();  // tagged "UIInstance": the cancel choice, then a kill
  pressBack();
  EXPECT_EQ(answers_, std::vector<int32_t>{1});
  EXPECT_EQ(newPlays(), std::vector<std::string>{"buy"});
  stepSeconds(0.6f);
  EXPECT_FALSE(obj);
}

TEST_F(SimpleDialogTest, AnOverlayIsHiddenToBeShownAgain) {
  DlgButtonUI& overlay = exitDialog();
  // This flag makes the close end in hiding instead of destruction. The rule of one answer holds
  // all the same, so the 1 chosen below is not heard.
  overlay.isOverlappdUI = true;
  plat::Ref<plat::GameObject> kept(&overlay.gameObject());
  overlay.ButtonActSelect(0);
  overlay.ButtonActSelect(1);
  stepSeconds(0.6f);
  EXPECT_EQ(answers_, std::vector<int32_t>{0});
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->activeSelf());
}

TEST_F(SimpleDialogTest, OtherGamesOpensTheStorePageWhenOneIsSet) {
  DlgButtonUI& ui = exitDialog();
  // No address is set yet, so the press opens nothing.
  ui.ButtonAct_OtherGame();
  EXPECT_TRUE(openedUrls().empty());
  ui.otherGameURL = "https://tenring.example/other";
  ui.ButtonAct_OtherGame();
  EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://tenring.example/other"});
  ui.otherGameURL = "file:///etc/passwd";
  ui.ButtonAct_OtherGame();
  EXPECT_EQ(openedUrls().size(), 1u) << "only web addresses";
  // Opening the page is no choice of the dialog: the handler given to Init is not called.
  EXPECT_TRUE(answers_.empty());
}

TEST_F(SimpleDialogTest, ATipShowsOnlyWhileHeld) {
  plat::GameObject& holder = engine().createObject("Help");
  plat::GameObject& tip = engine().createObject("Tip");
  tip.transform().setParent(&holder.transform(), false);
  // Switched off before the component is added, so that tipAnchor is set by the time the component
  // is enabled; switching the holder on then runs that enabling with the tip in place.
  holder.setActive(false);
  auto* ui = holder.addComponent<ToolTipUI>();
  ui->tipAnchor = &tip;
  holder.setActive(true);
  EXPECT_FALSE(tip.activeSelf()) << "hidden when enabled";
  ui->ButtonAct_Press();
  EXPECT_TRUE(tip.activeSelf());
  ui->ButtonAct_Release();
  EXPECT_FALSE(tip.activeSelf());
  ui->ButtonAct_Press();
  // Disables the component alone; the holder stays active, so it is the component that hides the
  // tip.
  ui->setEnabled(false);
  EXPECT_FALSE(tip.activeSelf()) << "hidden when disabled";
}

}  // namespace
