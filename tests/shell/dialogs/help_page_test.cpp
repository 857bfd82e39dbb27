// The help pages stepped with wrap-around by their buttons, with the page
// counter and the "pop" animation, and the level-up notice; both built from
// scene data on real tab groups.
#include "shell/dialogs/help_page.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/dialogs/dialog_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using dialog_testing::DialogFixture;
using plat::GameObject;

// Three pages, a counter, Next and Prev buttons calling the page by name,
// and an animator whose controller has a "pop" state.
constexpr const char* kHelp = R"({
  "name": "help", "sizeDelta": [600, 800],
  "components": [
    {"type": "Animator", "controller": "dialogs/toaster", "updateMode": "unscaledTime"},
    {"type": "HelpPage", "pageAnim": {"ref": "help"}, "pageTab": {"ref": "help/Pages"},
     "pageText": {"ref": "help/Counter"}}],
  "children": [
    {"name": "Pages", "sizeDelta": [600, 600],
     "components": [{"type": "TqTabSelect", "tabs": [{"ref": "help/Pages/P0"}, {"ref": "help/Pages/P1"},
                                                     {"ref": "help/Pages/P2"}]}],
     "children": [{"name": "P0", "sizeDelta": [10, 10]}, {"name": "P1", "sizeDelta": [10, 10]},
                  {"name": "P2", "sizeDelta": [10, 10]}]},
    {"name": "Counter", "sizeDelta": [200, 60], "components": [{"type": "Text"}]},
    {"name": "Next", "sizeDelta": [100, 100], "components": [{"type": "Image"},
     {"type": "Button", "onClick": [{"target": {"ref": "help"}, "component": "HelpPage", "method": "ButtonAct_Next"}]}]},
    {"name": "Prev", "sizeDelta": [100, 100], "components": [{"type": "Image"},
     {"type": "Button", "onClick": [{"target": {"ref": "help"}, "component": "HelpPage", "method": "ButtonAct_Prev"}]}]}
  ]})";

// Two tab groups of three, so a type of 0, 1 or 2 has a tab in each. The refs are paths that begin
// with the root's name "lvUp", so renaming an object here means changing the refs to it as well.
constexpr const char* kLevelUp = R"({
  "name": "lvUp", "sizeDelta": [600, 400],
  "components": [{"type": "MsgTownLvUp", "nameTab": {"ref": "lvUp/Names"}, "imageTab": {"ref": "lvUp/Images"},
                  "levelupText": {"ref": "lvUp/Level"}}],
  "children": [
    {"name": "Names", "sizeDelta": [10, 10],
     "components": [{"type": "TqTabSelect", "tabs": [{"ref": "lvUp/Names/N0"}, {"ref": "lvUp/Names/N1"},
                                                     {"ref": "lvUp/Names/N2"}]}],
     "children": [{"name": "N0", "sizeDelta": [10, 10]}, {"name": "N1", "sizeDelta": [10, 10]},
                  {"name": "N2", "sizeDelta": [10, 10]}]},
    {"name": "Images", "sizeDelta": [10, 10],
     "components": [{"type": "TqTabSelect", "tabs": [{"ref": "lvUp/Images/I0"}, {"ref": "lvUp/Images/I1"},
                                                     {"ref": "lvUp/Images/I2"}]}],
     "children": [{"name": "I0", "sizeDelta": [10, 10]}, {"name": "I1", "sizeDelta": [10, 10]},
                  {"name": "I2", "sizeDelta": [10, 10]}]},
    {"name": "Level", "sizeDelta": [200, 60], "components": [{"type": "Text"}]}
  ]})";

class HelpPageTest : public DialogFixture {
 protected:
  GameObject& build(const char* json) {
    // The template shares ownership of the parsed document. A malformed text makes parse throw
    // here, before any object is created.
    auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(json));
    plat::Result<GameObject*> g =
        plat::instantiate(plat::Template{doc->value("name", ""), "test", doc}, &screenLayer().transform());
    EXPECT_TRUE(g) << tenring::testing::messageOf(g);
    (*g)->setName(doc->value("name", ""));
    return **g;
  }
  // Looks below the given root, hidden objects included, so shown can read the pages that are
  // switched off.
  static GameObject& child(const GameObject& root, const std::string& path) {
    plat::Transform* t = root.transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  // The active flags of a group's three tabs, in index order: with "Pages" and "P" it reads
  // Pages/P0, Pages/P1 and Pages/P2. Three is fixed here and must match the scene texts.
  static std::vector<bool> shown(const GameObject& root, const std::string& group, const char* prefix) {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i) out.push_back(child(root, group + "/" + prefix + std::to_string(i)).activeSelf());
    return out;
  }
  // page counts from 1 although currentPage counts from 0: currentPage 2 of three is counter(3,
  // 3), a yellow 3 followed by " / 3" in size 32.
  static std::string counter(int page, int of) {
    return "<color=yellow>" + std::to_string(page) + "</color><size=32> / " + std::to_string(of) + "</size>";
  }
};

TEST_F(HelpPageTest, PrevAndNextWrapAroundShowingTheCounterAndPlayingPop) {
  GameObject& help = build(kHelp);
  // One frame, so that the page has set itself up before its first state is read.
  step();
  const HelpPage& page = *help.getComponent<HelpPage>();
  const plat::Animator& anim = *help.getComponent<plat::Animator>();
  const plat::Text& text = *child(help, "Counter").getComponent<plat::Text>();
  EXPECT_EQ(page.currentPage, 0);
  EXPECT_EQ(shown(help, "Pages", "P"), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(text.text, counter(1, 3));
  EXPECT_FALSE(anim.currentStateInfo(0).isName("pop")) << "the first page comes without the animation";

  // The page is the one expected after the press, and each row starts where the one before ended:
  // from 0, Prev wraps to 2 and then goes to 1; Next goes to 2, wraps to 0 and goes on to 1.
  struct Step {
    const char* button;
    int page;
  } steps[] = {{"Prev", 2}, {"Prev", 1}, {"Next", 2}, {"Next", 0}, {"Next", 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " to page " + std::to_string(s.page));
    stepSeconds(0.5f);  // into the clip, so that a fresh start shows
    // Goes through the onClick entry of the scene text, so the method names given there are tested
    // along with the page.
    child(help, s.button).getComponent<plat::Button>()->click();
    EXPECT_EQ(page.currentPage, s.page);
    std::vector<bool> expected(3, false);
    expected[static_cast<size_t>(s.page)] = true;
    EXPECT_EQ(shown(help, "Pages", "P"), expected);
    EXPECT_EQ(text.text, counter(s.page + 1, 3));
    EXPECT_TRUE(anim.currentStateInfo(0).isName("pop"));
    // No frame passes between the click and this check, so a clip started anew stands at 0, while
    // one left running since the last press would be well past it.
    EXPECT_NEAR(anim.currentStateInfo(0).normalizedTime, 0.f, 1e-4f) << "played from its start";
  }

  // Shown again: back on the first page.
  help.setActive(false);
  // The rows above left the page at 1, so a 0 here comes from enabling the object again.
  help.setActive(true);
  EXPECT_EQ(page.currentPage, 0);
  EXPECT_EQ(shown(help, "Pages", "P"), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(text.text, counter(1, 3));
}

TEST_F(HelpPageTest, TheLevelUpNoticeSelectsTheTypeInBothGroupsAndShowsTheNextLevel) {
  GameObject& notice = build(kLevelUp);
  MsgTownLvUp& lvUp = *notice.getComponent<MsgTownLvUp>();
  struct Case {
    // level is the one passed in and text shows the next: 4 gives Lv5, 0 gives Lv1 and 98 gives
    // Lv99.
    int32_t type, level;
    const char* text;
  } cases[] = {{1, 4, "Lv5"}, {2, 0, "Lv1"}, {0, 98, "Lv99"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Init is called on the same notice for each row, so it must also switch off the tab of the
    // row before: after type 1, type 2 has to leave N1 and I1 hidden.
    lvUp.Init(c.type, c.level);
    std::vector<bool> expected(3, false);
    expected[static_cast<size_t>(c.type)] = true;
    EXPECT_EQ(shown(notice, "Names", "N"), expected);
    EXPECT_EQ(shown(notice, "Images", "I"), expected);
    EXPECT_EQ(child(notice, "Level").getComponent<plat::Text>()->text, c.text);
  }
}

}  // namespace
