// The common dialog from its shipped template: filled, answered by each
// button and by the back key (once), counting down, closing by its exit
// clip; and the data that describes it.
#include "shell/dialogs/dialogue.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_object_provider.hpp"
#include "core/sprite_provider.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/template.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/anim/action_in_anim.hpp"
#include "tests/shell/dialogs/dialog_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using dialog_testing::DialogFixture;

// Fixture for both dialog classes: a test opens one with ask or openDialogue, acts on it, lets
// frames pass and compares answers_ with the full list expected. The helpers are public because
// the action tables call them through a DialogueTest reference, which a TEST_F body, being a
// derived class, could not do with protected members.
class DialogueTest : public DialogFixture {
 public:
  // For the tables of actions.
  using DialogFixture::pressBack;
  using DialogFixture::tap;
  // The path is relative to the dialog's root, with slashes between the names. Hidden children are
  // found too, which the checks for a false activeSelf depend on.
  plat::GameObject& child(const Dialogue& d, const std::string& path) {
    plat::Transform* t = d.transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }

 protected:
  // Init with the answers recorded.
  Dialogue& ask(const std::string& yes = "Yes", const std::string& no = "No", bool autoClose = false,
                const std::string& templ = "dlg") {
    answers_.clear();
    Dialogue& d = openDialogue(templ);
    d.Init(
        "Title", nullptr, "Message", yes, no, [this](int32_t option) { answers_.push_back(option); }, autoClose);
    return d;
  }
  // The button's centre in the panel's units.
  float buttonX(const Dialogue& d, const std::string& name) {
    // The button's position is relative to Buttons, so the container's own x is added to get units
    // of Panel. Only offsets are summed; a scale or rotation on Buttons is not taken into account.
    plat::GameObject& b = child(d, "Panel/Buttons/" + name);
    const plat::Vec3 c = b.transform().localPosition();
    return c.x + child(d, "Panel/Buttons").transform().localPosition().x;
  }
  // Returns the component's own string, not a copy: a caller that keeps the reference sees later
  // changes, and must not read it once the dialog is destroyed.
  const std::string& text(const Dialogue& d, const std::string& path) {
    return child(d, path).getComponent<plat::Text>()->text;
  }
  // The options heard, oldest first: 0 for yes, 1 for no. Comparing the whole vector catches a
  // second answer as well as a wrong one.
  std::vector<int32_t> answers_;
};

TEST_F(DialogueTest, InitFillsTheTemplateAndHidesWhatIsNotGiven) {
  Dialogue& d = ask("Buy", "Cancel");
  EXPECT_EQ(text(d, "Panel/TitleBar/Title"), "Title");
  EXPECT_EQ(text(d, "Panel/Message"), "Message");
  EXPECT_EQ(text(d, "Panel/Buttons/Yes/Caption"), "Buy");
  EXPECT_EQ(text(d, "Panel/Buttons/No/Caption"), "Cancel");
  EXPECT_FALSE(child(d, "Panel/Icon").activeSelf()) << "no icon given";
  EXPECT_FALSE(child(d, "Panel/AutoClose").activeSelf());
  EXPECT_EQ(d.autoTime, 0.f);
  step();
  EXPECT_LT(buttonX(d, "Yes"), -100.f);
  EXPECT_GT(buttonX(d, "No"), 100.f);

  // A one-button dialog: the other button is hidden and the one left sits
  // in the middle.
  Dialogue& one = ask("OK", "");
  EXPECT_TRUE(child(one, "Panel/Buttons/Yes").activeSelf());
  EXPECT_FALSE(child(one, "Panel/Buttons/No").activeSelf());
  step();
  EXPECT_NEAR(buttonX(one, "Yes"), 0.f, 0.5f);
  Dialogue& noOnly = ask("", "Close");
  EXPECT_FALSE(child(noOnly, "Panel/Buttons/Yes").activeSelf());
  EXPECT_TRUE(child(noOnly, "Panel/Buttons/No").activeSelf());
}

TEST_F(DialogueTest, AnIconShowsAtItsOwnSizeUnlessTheImageKeepsItsAspectAndCanBeTinted) {
  std::shared_ptr<plat::Sprite> star = SpriteProvider::GetSprite("star-big");
  ASSERT_NE(star, nullptr);
  Dialogue& d = openDialogue();
  plat::Image& icon = *d.iconImage;
  d.InitWithColor("t", star, "m", "Yes", "No", nullptr, plat::Color{1, 0, 0, 1});
  EXPECT_TRUE(icon.gameObject().activeSelf());
  EXPECT_EQ(icon.sprite, star);
  EXPECT_EQ(icon.color, (plat::Color{1, 0, 0, 1}));
  EXPECT_EQ(icon.rectTransform()->sizeDelta(), plat::Vec2(150.f)) << "the template's icon keeps its aspect in its box";

  Dialogue& native = openDialogue();
  // Must be cleared before Init, which picks the icon's size from this flag: set, the template's
  // box stays at 150 by 150; cleared, the box takes the sprite's pixel size.
  native.iconImage->preserveAspect = false;
  const plat::Color before = native.iconImage->color;
  native.Init("t", star, "m", "Yes", "No", nullptr);
  EXPECT_EQ(native.iconImage->rectTransform()->sizeDelta(), star->pixelSize());
  // A second Init on the same dialog: without a sprite the icon shown a moment ago is hidden
  // again, and the green passed here must not reach the image.
  native.InitWithColor("t", nullptr, "m", "Yes", "No", nullptr, plat::Color{0, 1, 0, 1});
  EXPECT_FALSE(native.iconImage->gameObject().activeSelf());
  EXPECT_EQ(native.iconImage->color, before) << "no icon, no tint";
}

// Each way of answering, on a fresh dialog: the handler hears exactly one
// answer, the matching sound plays, and the dialog closes and is gone.
TEST_F(DialogueTest, EachButtonAndTheBackKeyAnswerOnceThenTheDialogCloses) {
  struct Case {
    const char* name;
    std::function<void(DialogueTest&, Dialogue&)> act;
    std::vector<int32_t> answers;
    std::vector<std::string> sounds;
  } cases[] = {
      {"yes button", [](DialogueTest& t, Dialogue& d) { t.tap(t.child(d, "Panel/Buttons/Yes")); }, {0}, {"buy"}},
      {"no button", [](DialogueTest& t, Dialogue& d) { t.tap(t.child(d, "Panel/Buttons/No")); }, {1}, {"failed"}},
      {"back key", [](DialogueTest& t, Dialogue&) { t.pressBack(); }, {1}, {"failed"}},
      {"yes tapped twice",
       [](DialogueTest& t, Dialogue& d) {
         t.tap(t.child(d, "Panel/Buttons/Yes"));
         t.tap(t.child(d, "Panel/Buttons/Yes"));
       },
       {0},
       {"buy"}},
      {"yes twice in one frame",
       [](DialogueTest&, Dialogue& d) {
         // Direct calls with no frame between them, so the second one must be refused by state
         // that the first one sets at once, not by anything a later update does.
         d.ButtonActSelect(0);
         d.ButtonActSelect(0);
       },
       {0},
       {"buy"}},
      {"yes, then the back key",
       [](DialogueTest& t, Dialogue& d) {
         t.tap(t.child(d, "Panel/Buttons/Yes"));
         t.pressBack();
       },
       {0},
       {"buy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogue& d = openDialogue();
    answers_.clear();
    d.Init(
        "t", nullptr, "m", "Yes", "No", [this](int32_t o) { answers_.push_back(o); }, false, "buy", "failed");
    // Turns false when the object is destroyed, so the end of the dialog can be tested without
    // touching d, whose reference is dangling by then.
    plat::Ref<plat::GameObject> obj(&d.gameObject());
    stepSeconds(0.3f);  // the open animation
    // newPlays hands over the sounds since its last call, so taking "pop" here leaves only the
    // answer's sound for the check after the action.
    EXPECT_EQ(newPlays(), std::vector<std::string>{"pop"});
    c.act(*this, d);
    EXPECT_EQ(answers_, c.answers);
    EXPECT_EQ(newPlays(), c.sounds);
    ASSERT_TRUE(obj);
    EXPECT_TRUE(d.isKill) << "closing by its exit animation";
    stepSeconds(0.6f);
    EXPECT_FALSE(obj) << "destroyed once closed";
    EXPECT_EQ(answers_, c.answers) << "no later answer";
  }
}

TEST_F(DialogueTest, EnablingPlaysPopAndResetsTheSounds) {
  Dialogue& d = openDialogue();
  d.Init("t", nullptr, "m", "Yes", "No", nullptr, false, "buy", "failed");
  EXPECT_EQ(d.yesSound, "buy");
  EXPECT_EQ(d.noSound, "failed");
  newPlays();
  d.gameObject().setActive(false);
  d.gameObject().setActive(true);
  EXPECT_EQ(newPlays(), std::vector<std::string>{"pop"});
  EXPECT_EQ(d.yesSound, "click");
  EXPECT_EQ(d.noSound, "click");
  d.Init("t", nullptr, "m", "Yes", "No", nullptr, false, "", "");
  EXPECT_EQ(d.yesSound, "click") << "an empty name keeps the sound";
}

TEST_F(DialogueTest, AnAutoClosingDialogCountsDownInGameTimeThenSaysNo) {
  Dialogue& d = ask("Yes", "No", true);
  plat::Ref<plat::GameObject> obj(&d.gameObject());
  EXPECT_TRUE(child(d, "Panel/AutoClose").activeSelf());
  EXPECT_EQ(d.autoTime, 5.f);
  // A live reference into the label, read below as the number changes; watch tests obj before it,
  // because the string goes with the dialog.
  const std::string& count = text(d, "Panel/AutoClose/Count");
  EXPECT_EQ(count, "5");

  std::vector<std::string> shown{count};
  // Steps a frame at a time, counting 1/60 s for each, and notes the label whenever it differs
  // from the last one noted. It stops at the first answer, so the dialog is not run on into its
  // close.
  auto watch = [&](float seconds) {
    for (float t = 0; t < seconds && answers_.empty(); t += 1.f / 60.f) {
      step();
      if (obj && shown.back() != count) shown.push_back(count);
    }
  };
  watch(2.f);
  // Paused: the count-down stands still, however long.
  engine().setTimeScale(0);
  const std::string at = count;
  stepSeconds(3.f);
  EXPECT_EQ(count, at);
  EXPECT_TRUE(answers_.empty());
  engine().setTimeScale(1);
  watch(2.8f);
  EXPECT_TRUE(answers_.empty()) << "4.8 s of game time";
  // 2 + 2.8 + 0.4 makes 5.2 s of game time, just past the five seconds; the paused 3 s do not
  // count.
  watch(0.4f);
  EXPECT_EQ(answers_, std::vector<int32_t>{1});
  // Six numbers for five seconds, since the label is rounded: "5" holds until 4.5 s are left, and
  // "0" shows from 0.5 s on, before the answer comes.
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  stepSeconds(1.f);
  EXPECT_EQ(answers_, std::vector<int32_t>{1});
}

TEST_F(DialogueTest, TheCountDownShowsHalvesAsTheEvenNumber) {
  Dialogue& d = ask("Yes", "No", true);
  // Stopped game time keeps step from taking anything off autoTime, so the label is made from
  // exactly the value set below.
  engine().setTimeScale(0);
  // Exact halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, while 2.51 is past the half and
  // goes up to 3.
  for (auto [remaining, shown] : {std::pair{2.5f, "2"}, {3.5f, "4"}, {0.5f, "0"}, {2.51f, "3"}}) {
    d.autoTime = remaining;
    step();
    EXPECT_EQ(text(d, "Panel/AutoClose/Count"), shown) << remaining;
  }
}

TEST_F(DialogueTest, AnAnswerStopsNothingButTheCountDownCannotAnswerAgain) {
  Dialogue& d = ask("Yes", "No", true);
  stepSeconds(1.f);
  d.ButtonActSelect(0);
  // Four seconds were left when yes was chosen, so five more pass the moment at which the
  // count-down would have said no.
  stepSeconds(5.f);
  EXPECT_EQ(answers_, std::vector<int32_t>{0});
}

// The exit clip ends with the event that finishes the close (the
// template's TqActionInAnim relays it): the dialog is gone as soon as the
// clip has played, in real time, even while the game is paused. Without the
// relay the close waits out its half-second fallback of game time.
TEST_F(DialogueTest, TheExitClipsLastFrameEndsTheClose) {
  Dialogue& relayed = ask();
  ASSERT_NE(relayed.getComponent<TqActionInAnim>(), nullptr) << "the template relays its clips' events";
  plat::Ref<plat::GameObject> first(&relayed.gameObject());
  stepSeconds(0.3f);
  // With game time stopped the fallback cannot run out, so if the dialog goes, the clip's event
  // did it. It must go between 0.15 s and 0.25 s of real time.
  engine().setTimeScale(0);
  relayed.ButtonActSelect(0);
  stepSeconds(0.15f);
  EXPECT_TRUE(first) << "the clip is still playing";
  stepSeconds(0.1f);
  EXPECT_FALSE(first);
  engine().setTimeScale(1);

  Dialogue& plain = ask();
  // Removes just the relay, before the close begins; the exit clip still plays, but its event no
  // longer ends the close.
  engine().destroy(*plain.getComponent<TqActionInAnim>());
  plat::Ref<plat::GameObject> second(&plain.gameObject());
  stepSeconds(0.3f);
  plain.ButtonActSelect(0);
  stepSeconds(0.4f);
  EXPECT_TRUE(second);
  EXPECT_FALSE(plain.transform().find("Panel")->gameObject().activeSelf()) << "the clip has hidden the box";
  stepSeconds(0.2f);
  EXPECT_FALSE(second);
}

TEST_F(DialogueTest, WithoutARegistryTheDialogIsOnlyHidden) {
  loadScene("other", false);
  // The same content without its registry.
  auto* registry = engine().findFirstOfType<GameObjectProvider>(true);
  ASSERT_NE(registry, nullptr);
  engine().destroy(registry->gameObject());
  // A frame passes so that the destruction has taken effect before Instance is checked and the
  // dialog is opened without a registry.
  step();
  ASSERT_EQ(GameObjectProvider::Instance(), nullptr);
  Dialogue& d = ask();
  plat::Ref<plat::GameObject> obj(&d.gameObject());
  d.ButtonActSelect(1);
  stepSeconds(1.f);
  EXPECT_EQ(answers_, std::vector<int32_t>{1});
  ASSERT_TRUE(obj);
  EXPECT_FALSE(obj->activeSelf());
}

TEST_F(DialogueTest, TheCostDialogAnswersTheSameAndKeepsItsPrice) {
  answers_.clear();
  auto& d = dynamic_cast<DialogueCost&>(openDialogue("dlgCost"));
  d.Init(
      "Unlock", nullptr, "Open the tier?", "Unlock", "", TqCost(TqCostType::coin, 300),
      [this](int32_t o) { answers_.push_back(o); }, true);
  EXPECT_EQ(d.cost, TqCost(TqCostType::coin, 300));
  EXPECT_FALSE(child(d, "Panel/Buttons/No").activeSelf());
  EXPECT_TRUE(child(d, "Panel/AutoClose").activeSelf());
  stepSeconds(0.3f);
  tap(child(d, "Panel/Buttons/Yes"));
  tap(child(d, "Panel/Buttons/Yes"));
  // Past the five-second count-down, which must not add a 1 after the 0. d is not read after this,
  // as the dialog has closed by then.
  stepSeconds(6.f);
  EXPECT_EQ(answers_, std::vector<int32_t>{0});
}

// The price display of the shipped template, filled by each form of Init:
// the amount beside the currency's picture, FREE and "-" without one.
TEST_F(DialogueTest, TheCostDialogShowsItsPriceOnThePriceDisplay) {
  struct Case {
    // The amount plays no part for free and notAvailable: free with 1 still shows FREE, and
    // notAvailable with 10 shows "-".
    TqCost cost;
    bool withColor;
    const char* amount;
    const char* sprite;  // nullptr: the picture is hidden
  } cases[] = {
      {TqCost(TqCostType::coin, 1500), false, "1500", "coin"},     {TqCost(TqCostType::bucks, 30), true, "30", "bucks"},
      {TqCost(TqCostType::free, 1), false, "FREE", nullptr},       {TqCost(TqCostType::free, 1), true, "FREE", nullptr},
      {TqCost(TqCostType::notAvailable, 10), false, "-", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + (c.withColor ? ", with colour" : ""));
    auto& d = dynamic_cast<DialogueCost&>(openDialogue("dlgCost"));
    ASSERT_NE(d.costControl.get(), nullptr) << "the template wires its price display";
    if (c.withColor)
      d.InitWithColor("t", nullptr, "m", "Yes", "No", c.cost, nullptr, plat::Color{1, 0, 0, 1});
    else
      d.Init("t", nullptr, "m", "Yes", "No", c.cost, nullptr);
    EXPECT_EQ(d.cost, c.cost);
    EXPECT_EQ(text(d, "Panel/Price/Amount"), c.amount);
    plat::GameObject& currency = child(d, "Panel/Price/Currency");
    EXPECT_EQ(currency.activeSelf(), c.sprite != nullptr);
    if (c.sprite) {
      std::shared_ptr<plat::Sprite> expected = SpriteProvider::GetSprite(c.sprite);
      ASSERT_NE(expected, nullptr);
      EXPECT_EQ(currency.getComponent<plat::Image>()->sprite, expected);
    }
  }
}

}  // namespace
