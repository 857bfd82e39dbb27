// The shipped templates of the selection screens: each loads through the
// template loader, carries its registry name and back-key tag, and comes out
// with every reference its screen uses wired to the right piece, so that
// taps on its buttons reach the screen's operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/character_data.hpp"
#include "data/season_data.hpp"
#include "data/setting_data.hpp"
#include "data/user_data.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/screens/option_ui.hpp"
#include "shell/screens/season_select_ui.hpp"
#include "shell/screens/stage_select_ui.hpp"
#include "shell/widgets/tq_button_to_action.hpp"
#include "shell/widgets/tq_buttons.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/screens/screens_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

// Whether `child` lies somewhere under `ancestor`.
bool isUnder(const plat::GameObject& child, const plat::GameObject& ancestor) {
  // The walk starts at the parent, so an object does not count as lying under itself. EXPECT_PIECE
  // therefore adds its own test for a reference that points at the root.
  for (plat::Transform* t = child.transform().parent(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

// These two overloads let EXPECT_PIECE accept a reference to an object or to a component; both
// lead to the object whose place in the tree is tested.
const plat::GameObject& objectOf(const plat::GameObject& g) {
  return g;
}
const plat::GameObject& objectOf(const plat::Component& c) {
  return c.gameObject();
}

// A referenced piece: set, and inside the screen's own copy.
#define EXPECT_PIECE(root, ref)                                                                                        \
  do {                                                                                                                 \
    ASSERT_TRUE((ref).get()) << #ref " is not wired";                                                                  \
    EXPECT_TRUE(isUnder(objectOf(*(ref)), root) || &objectOf(*(ref)) == &(root)) << #ref " points outside the screen"; \
  } while (false)

std::string upper(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because std::toupper is undefined for negative values, which a
  // plain char may hold. It works byte by byte, which is enough for the flag codes.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

// Every kit button on the screen sits on an engine button, without which a
// press never reaches it.
void checkButtons(const plat::GameObject& g) {
  // An object without a TqButtonToAction passes untested; the recursion below then carries the
  // check down the tree, so one call on the root covers the screen.
  if (g.getComponent<TqButtonToAction>()) {
    EXPECT_NE(g.getComponent<plat::Button>(), nullptr) << "'" << g.name() << "' cannot be pressed";
  }
  for (plat::Transform* c : g.transform().children()) checkButtons(c->gameObject());
}

// Runs the shipped templates in the fixture's scratch asset directory. SetUp copies them there
// unchanged, place() turns one into a live screen, and the free check functions below examine it.
// Those functions get tapping and dialog counting as callbacks, since both belong to the fixture.
// They return void because the ASSERT macros, also inside EXPECT_PIECE, need a function without a
// result.
class ScreenTemplatesTest : public screens_testing::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    // These names match the case table of the test at the end; a screen added there needs its
    // template copied here too.
    for (const char* name : {"seasonSelect", "stageSelect", "option", "language", "flag"}) {
      const std::string file = std::string("templates/") + name + ".json";
      writeAsset(file, tenring::testing::readFileText(repositoryAssetDir() / file));
    }
    // copy_file does not create missing directories, so the target directory is made first. The
    // call does no harm if it already exists.
    std::filesystem::create_directories(scratchAssetDir() / "localization");
    for (const char* lang : {"korean", "japanese"}) {
      const std::string file = std::string("localization/") + lang + ".json";
      // Korean is the language checkLanguages switches to, so its table has to be within reach of
      // the engine. Without overwrite_existing the copy would fail on a file already there.
      std::filesystem::copy_file(repositoryAssetDir() / file, scratchAssetDir() / file,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  // The template loaded and placed, active, under the screen layer.
  plat::GameObject* place(const std::string& name) {
    auto templ = plat::loadTemplateFile(name);
    // An EXPECT with a plain return, because ASSERT cannot be used in a function that returns a
    // value. The caller must stop on null.
    EXPECT_TRUE(templ) << tenring::testing::messageOf(templ);
    if (!templ) return nullptr;
    auto copy = plat::instantiate(*templ, &screenLayer().transform());
    EXPECT_TRUE(copy) << tenring::testing::messageOf(copy);
    if (!copy) return nullptr;
    (*copy)->setActive(true);
    // Runs a frame before the checks, which read slot numbers and texts that the screen fills in
    // itself.
    step();
    return *copy;
  }
};

// `list` holds the seasons the player has and must have fewer than ten entries, since the slot
// just after them is pressed at the end. `unlockDialogs` returns how many unlock dialogs are open,
// and none may be open on entry.
void checkSeasonGrid(plat::GameObject& root, SeasonList& list, const std::function<void(const plat::GameObject&)>& tap,
                     const std::function<int()>& unlockDialogs) {
  auto* grid = root.getComponent<SeasonSelectUI>();
  ASSERT_NE(grid, nullptr);
  EXPECT_PIECE(root, grid->totalScoreText);
  EXPECT_PIECE(root, grid->totalMedalScore);
  // Both references could point at one text and still pass the two checks above, so they are
  // compared with each other as well.
  EXPECT_NE(grid->totalScoreText.get(), grid->totalMedalScore.get());
  ASSERT_EQ(grid->seasonSlot.size(), 10u);
  std::set<const void*> seen;
  for (size_t i = 0; i < grid->seasonSlot.size(); ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    SeasonSlotUI* slot = grid->seasonSlot[i].get();
    ASSERT_NE(slot, nullptr);
    // insert reports false for a pointer already in the set, which catches one slot wired to two
    // positions.
    EXPECT_TRUE(seen.insert(slot).second) << "a slot listed twice";
    EXPECT_PIECE(root, slot->btnImage);
    EXPECT_PIECE(root, slot->seasonImage);
    EXPECT_PIECE(root, slot->seasonNumText);
    EXPECT_PIECE(root, slot->infoTab);
    EXPECT_PIECE(root, slot->seasonNumDisplayObj);
    EXPECT_EQ(slot->infoTab->GetTabLength(), 2);
    // The screen numbered the slots in order, and told which one is next.
    EXPECT_EQ(slot->seasonNum, int32_t(i));
    EXPECT_EQ(slot->seasonNumText->text, std::to_string(i + 1));
    // With three seasons, slots 0 to 2 show tab 1, slot 3 shows tab 0 with the price, and slots 4
    // to 9 show no tab, reported as -1.
    const int expectedTab = i < list.size() ? 1 : (i == list.size() ? 0 : -1);
    EXPECT_EQ(slot->infoTab->GetCurrentTab(), expectedTab);
    // The separate number display is on just for the seasons not yet owned, the next one included.
    EXPECT_EQ(slot->seasonNumDisplayObj->activeSelf(), i >= list.size());
  }
  // The next season's price button opens the unlock dialog.
  SeasonSlotUI* next = grid->seasonSlot[list.size()].get();
  // For the next season the current tab is tab 0, and that tab's object is itself the price
  // button, so it is also the thing to tap.
  plat::GameObject* tab = next->infoTab->GetCurrentTabObject();
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(tab->getComponent<TqCostControl>());
  tap(*tab);
  // Exactly one, so a button whose call is bound twice would fail here.
  EXPECT_EQ(unlockDialogs(), 1);
}

// Looks at wiring alone: it presses nothing and needs no stage data, so what the slots show is
// left to StageGridTest.
void checkStageGrid(plat::GameObject& root) {
  auto* grid = root.getComponent<StageSelectUI>();
  ASSERT_NE(grid, nullptr);
  EXPECT_PIECE(root, grid->matchNumText);
  EXPECT_PIECE(root, grid->prevButton);
  EXPECT_PIECE(root, grid->nextButton);
  EXPECT_NE(grid->prevButton.get(), grid->nextButton.get());
  ASSERT_EQ(grid->stageSlot.size(), 10u);
  std::set<const void*> seen;
  for (size_t i = 0; i < grid->stageSlot.size(); ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    StageSlotUI* slot = grid->stageSlot[i].get();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(seen.insert(slot).second) << "a slot listed twice";
    // The cast proves the kind of slot at this position. A slot of the wrong kind would still be a
    // valid StageSlotUI and pass the null check above.
    if (i == 3 || i == 8) {
      auto* bonus = dynamic_cast<StageBonusSlotUI*>(slot);
      ASSERT_NE(bonus, nullptr) << "a bonus slot expected";
      EXPECT_PIECE(root, bonus->infoTab);
      EXPECT_PIECE(root, bonus->buttonImage);
      EXPECT_EQ(bonus->infoTab->GetTabLength(), 2);
    } else if (i == 9) {
      auto* final = dynamic_cast<StageFinalSlotUI*>(slot);
      ASSERT_NE(final, nullptr) << "the final slot expected";
      EXPECT_PIECE(root, final->infoTab);
      EXPECT_PIECE(root, final->buttonImage);
      EXPECT_PIECE(root, final->starGatherText);
      EXPECT_PIECE(root, final->medalTab);
      EXPECT_EQ(final->infoTab->GetTabLength(), 2);
      // The final picks its medal tab by the stage's finalRank, so the number of tabs limits the
      // ranks it can show.
      EXPECT_EQ(final->medalTab->GetTabLength(), 4);
    } else {
      auto* qualify = dynamic_cast<StageQualifySlotUI*>(slot);
      ASSERT_NE(qualify, nullptr) << "a qualification slot expected";
      EXPECT_PIECE(root, qualify->infoTab);
      EXPECT_PIECE(root, qualify->buttonImage);
      EXPECT_PIECE(root, qualify->stageNumText);
      EXPECT_EQ(qualify->infoTab->GetTabLength(), 2);
      ASSERT_EQ(qualify->missionStarObj.size(), 3u);
      std::set<const void*> stars;
      for (const auto& star : qualify->missionStarObj) {
        ASSERT_TRUE(star.get());
        // Stricter than EXPECT_PIECE: a star wired to a neighbouring slot is still inside the
        // screen, yet would light up for the wrong stage.
        EXPECT_TRUE(isUnder(*star, slot->gameObject())) << "a star of another slot";
        EXPECT_TRUE(stars.insert(star.get()).second);
      }
    }
    // The slot's own button calls its selection.
    auto* button = slot->gameObject().getComponent<plat::Button>();
    ASSERT_NE(button, nullptr);
    // Checks that some call is bound, without pressing. StageGridTest calls ButtonAct_Select
    // directly and covers what follows from it.
    EXPECT_FALSE(button->boundCalls().empty());
  }
}

// Expects both volumes to be on and the language still to be English, as the calling test leaves
// them. The taps below change `settings`, and the changes outlive this screen.
void checkOptions(plat::GameObject& root, SettingData& settings,
                  const std::function<void(const plat::GameObject&)>& tap) {
  auto* o = root.getComponent<OptionUI>();
  ASSERT_NE(o, nullptr);
  EXPECT_PIECE(root, o->langaugeNameText);
  EXPECT_PIECE(root, o->sensitiveText);
  EXPECT_PIECE(root, o->soundStateMark);
  EXPECT_PIECE(root, o->musicStateMark);
  EXPECT_PIECE(root, o->sensitiveSlider);
  EXPECT_NE(o->soundStateMark.get(), o->musicStateMark.get());
  // 0.5 and 2.0 are exact in binary floating point, so plain equality is enough.
  EXPECT_EQ(o->sensitiveSlider->minValue, 0.5f);
  EXPECT_EQ(o->sensitiveSlider->maxValue, 2.0f);
  EXPECT_EQ(o->langaugeNameText->text, "English");

  // Each switch is the button around its mark, and flips its own volume.
  const float music = settings.musicVolume;
  ASSERT_NE(o->soundStateMark->transform().parent(), nullptr);
  // The mark itself is not the button, so the tap goes to its parent. With the volume at 1 the tap
  // switches the effects off and the mark has to disappear with them.
  tap(o->soundStateMark->transform().parent()->gameObject());
  EXPECT_EQ(settings.effectVolume > 0, o->soundStateMark->activeSelf());
  EXPECT_EQ(settings.musicVolume, music);
  // Read after the first tap, so the next check compares with the value that tap left behind.
  const float effect = settings.effectVolume;
  // The same check the other way round: this tap has to change the music and leave the effects
  // alone, which shows that the two switches are not crossed.
  tap(o->musicStateMark->transform().parent()->gameObject());
  EXPECT_NE(settings.musicVolume, music);
  EXPECT_EQ(settings.effectVolume, effect);

  std::set<std::string> pickers;
  // A std::function, because a lambda can call itself only through a name it captures. It must
  // capture by reference, as `collect` is not yet filled when the lambda is made.
  std::function<void(plat::GameObject&)> collect = [&](plat::GameObject& g) {
    if (auto* r = g.getComponent<TqButtonToRadioToggle>()) pickers.insert(r->toggleObjectName);
    for (plat::Transform* c : g.transform().children()) collect(c->gameObject());
  };
  collect(root);
  // The two names are also template names loaded by this test, so each picker button leads to a
  // screen that is checked here.
  EXPECT_EQ(pickers, (std::set<std::string>{"language", "flag"}));
}

void checkLanguages(plat::GameObject& root, SettingData& settings,
                    const std::function<void(const plat::GameObject&)>& tap) {
  auto* l = root.getComponent<LanSelectUI>();
  ASSERT_NE(l, nullptr);
  // Order and spelling both count. The ids are compared exactly, so "Italy" has to keep its
  // capital letter, unlike the others.
  const std::vector<std::string> codes = {"english",   "korean", "japanese",   "arabic",  "french",  "german",
                                          "indonesia", "Italy",  "portuguese", "russian", "spanish", "chinese"};
  ASSERT_EQ(l->lanEntity.size(), codes.size());
  std::set<const void*> seen;
  for (size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(codes[i]);
    EXPECT_EQ(l->lanEntity[i].id, codes[i]);
    EXPECT_PIECE(root, l->lanEntity[i].bgImage);
    EXPECT_TRUE(seen.insert(l->lanEntity[i].bgImage.get()).second);
  }
  // The entry is the button that chooses its language.
  tap(l->lanEntity[1].bgImage->gameObject());
  // Entry 1 is "korean" in the list above, so the tap must store that code and not the position.
  EXPECT_EQ(settings.language, "korean");
  EXPECT_EQ(l->lanEntity[1].bgImage->color.a, 1.f);
  // The highlight is carried by the alpha of the background: 1 for the chosen entry, 0.3 for
  // English, which has just lost it.
  EXPECT_EQ(l->lanEntity[0].bgImage->color.a, 0.3f);
}

// Expects a nation flag set before the screen was placed, since the checks at the end start from
// the selection the screen made itself.
void checkFlags(plat::GameObject& root, SettingData& settings,
                const std::function<void(const plat::GameObject&)>& tap) {
  auto* f = root.getComponent<FlagSelectUI>();
  ASSERT_NE(f, nullptr);
  EXPECT_PIECE(root, f->scrollAnchor);
  ASSERT_EQ(f->flagSelect.size(), size_t(kFlagCodeCount));
  for (int i = 0; i < kFlagCodeCount; ++i) {
    SCOPED_TRACE("flag " + std::to_string(i));
    FlagSelectSlot* slot = f->flagSelect[i].get();
    ASSERT_NE(slot, nullptr);
    // A slot outside the anchor would stay in place while the rest of the list scrolls.
    EXPECT_TRUE(isUnder(slot->gameObject(), f->scrollAnchor->gameObject())) << "a slot outside the scrolled list";
    EXPECT_PIECE(root, slot->selectBg);
    EXPECT_PIECE(root, slot->flagImage);
    EXPECT_PIECE(root, slot->flagText);
    // The position in the list, flagNum and the FlagCodeEnum value have to agree, because the code
    // name is looked up from the position.
    EXPECT_EQ(slot->flagNum, i);
    const std::string code(FlagCodeName(static_cast<FlagCodeEnum>(i)));
    EXPECT_EQ(slot->flagText->text, i == 0 ? "-" : upper(code));
    // Three a row, one row pitch apart, in the order of the list.
    if (i > 0) {
      // Compares a slot with the one before it. With three a row, slot 3 starts a new row one
      // pitch below slot 2, while slot 4 shares the height of slot 3 and lies to its right. A
      // smaller y is lower on the screen.
      const plat::Vec3 a = f->flagSelect[i - 1]->transform().localPosition();
      const plat::Vec3 b = slot->transform().localPosition();
      if (i % FlagSelectUI::kFlagsPerRow == 0)
        EXPECT_FLOAT_EQ(a.y - b.y, FlagSelectUI::kRowPitch);
      else
        EXPECT_TRUE(a.y == b.y && a.x < b.x);
    }
  }
  // A slot is the button that chooses its flag (the list is scrolled to
  // the chosen flag's row, so its neighbour is on screen).
  const int chosen = f->oldSelectNum;
  EXPECT_TRUE(f->flagSelect[chosen]->selectBg->activeSelf());
  // Needs the chosen flag not to be the last one, because its successor is the slot that is
  // tapped.
  tap(f->flagSelect[chosen + 1]->gameObject());
  EXPECT_EQ(settings.nationFlagCode, std::string(FlagCodeName(static_cast<FlagCodeEnum>(chosen + 1))));
  EXPECT_TRUE(f->flagSelect[chosen + 1]->selectBg->activeSelf());
  // The old highlight has to go as the new one comes, so that a single flag looks chosen.
  EXPECT_FALSE(f->flagSelect[chosen]->selectBg->activeSelf());
}

TEST_F(ScreenTemplatesTest, EachScreenLoadsWithItsNameTagAndEveryPieceWired) {
  // Set before the screens are placed: the flag decides where the flag list opens, and a volume of
  // 1 gives both switches something to turn off.
  settings().nationFlagCode = "kor";
  settings().effectVolume = 1;
  settings().musicVolume = 1;
  auto tapper = [this](const plat::GameObject& g) { tap(g); };
  struct Case {
    // The order of the cases matters, as they share one set of settings. checkLanguages leaves the
    // language on Korean, so "option", which expects the name English, has to come before it.
    const char* name;
    const char* tag;
    std::function<void(plat::GameObject&)> check;
  } cases[] = {
      {"seasonSelect", "UIBackable",
       [&](plat::GameObject& root) {
         checkSeasonGrid(root, *user().GetSeasonData(TqGameMode::AirGun), tapper,
                         [this] { return openCopies("dlg-unlockSeason"); });
       }},
      {"stageSelect", "UIBackable", [&](plat::GameObject& root) { checkStageGrid(root); }},
      {"option", "UIOverlap", [&](plat::GameObject& root) { checkOptions(root, settings(), tapper); }},
      {"language", "UIOverlap", [&](plat::GameObject& root) { checkLanguages(root, settings(), tapper); }},
      {"flag", "UIOverlap", [&](plat::GameObject& root) { checkFlags(root, settings(), tapper); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::GameObject* root = place(c.name);
    ASSERT_NE(root, nullptr);
    checkButtons(*root);
    EXPECT_EQ(root->tag(), c.tag);
    // A fatal failure inside a check returns from that check alone, so the copy is still destroyed
    // and the remaining screens are still examined.
    c.check(*root);
    // Removes this copy and runs a frame before the next screen is placed, so that no tap meets a
    // leftover screen.
    engine().destroy(*root);
    step();
  }
}

}  // namespace
