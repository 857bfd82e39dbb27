// Tab groups: the start types, each variant's selected and unselected
// entries, out-of-range numbers, the animated variants stepped frame by
// frame, and groups of groups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/widgets/widget_fixture.hpp"

namespace {

using plat::GameObject;
using plat::Vec3;
using StartType = TqTab::StartType;

// Ten of these frames make up the 0.1 s that the animated tabs take, so five frames are exactly
// half.
constexpr float kDt = 0.01f;

void expectVec(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

class TabTest : public widget_testing::WidgetFixture {
 protected:
  // Pages start active, so an entry that a tab has never touched can be told from one it has
  // unselected. Without a parent they are roots, apart from the tab's own object, and switching
  // that object off leaves their flags alone.
  std::vector<GameObject*> pages(const std::string& prefix, int count = 3, GameObject* parent = nullptr) {
    std::vector<GameObject*> out;
    for (int i = 0; i < count; ++i) out.push_back(&make(prefix + std::to_string(i), true, parent));
    return out;
  }
  // Reads the entries in list order, so a whole selection can be compared with one literal such as
  // {false, true, false}.
  static std::vector<bool> activeFlags(const std::vector<GameObject*>& objs) {
    std::vector<bool> out;
    for (GameObject* g : objs) out.push_back(g->activeSelf());
    return out;
  }
  // A tab of objects, its fields set before it wakes; activated when asked.
  TqTabSelect& objectTab(const std::vector<GameObject*>& entries, StartType type, int first, bool activate = true) {
    GameObject& g = make("Tabs", false);
    auto* tab = g.addComponent<TqTabSelect>();
    for (GameObject* e : entries) tab->tabs.emplace_back(e);
    tab->startType = type;
    tab->firstTabs = first;
    if (activate) g.setActive(true);
    return *tab;
  }
  // Rounds to whole frames: 0.07 s becomes seven steps even if the float quotient falls slightly
  // below 7.
  void steps(float seconds) { step(static_cast<int>(seconds / kDt + 0.5f), kDt); }
};

// Each start type, on a tab group and on a group of groups: what creation
// selects, and what enabling the group again does after tab 2 was chosen.
TEST_F(TabTest, StartTypesSelectTheFirstTabWhenCreatedOrWheneverEnabled) {
  // These are the flags of pages 0 to 2. Since pages are made active, a tab that selects nothing
  // leaves all three true; `first` matches firstTabs = 1 and `chosen` matches TabSelect(2).
  const std::vector<bool> untouched{true, true, true}, first{false, true, false}, chosen{false, false, true};
  struct Case {
    const char* name;
    StartType type;
    std::vector<bool> afterCreate, afterReEnable;
  } cases[] = {
      {"DontInit", StartType::DontInit, untouched, chosen},
      {"InitWithAwake", StartType::InitWithAwake, first, chosen},
      {"InitWithOnEnable", StartType::InitWithOnEnable, first, first},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GameObject*> entries = pages(std::string(c.name) + "-page");
    TqTabSelect& tab = objectTab(entries, c.type, 1);
    EXPECT_EQ(tab.tabLength, 3);
    EXPECT_EQ(activeFlags(entries), c.afterCreate);
    // Choosing tab 2, which is not the first tab, separates the start types. After the object is
    // switched off and on, InitWithOnEnable goes back to tab 1, while InitWithAwake and DontInit
    // keep tab 2.
    tab.TabSelect(2);
    tab.gameObject().setActive(false);
    tab.gameObject().setActive(true);
    EXPECT_EQ(activeFlags(entries), c.afterReEnable);

    // The same through a group of two tab groups that do not start themselves.
    std::vector<GameObject*> left = pages(std::string(c.name) + "-left"), right = pages(std::string(c.name) + "-right");
    // The inner tabs use DontInit and a first tab of 0, so a selection of page 1 on creation can
    // only have come from the outer group.
    TqTabSelect& a = objectTab(left, StartType::DontInit, 0);
    TqTabSelect& b = objectTab(right, StartType::DontInit, 0);
    GameObject& g = make("Group", false);
    auto* group = g.addComponent<TqTabGroupSelect>();
    // The members and the start type are set while the group is inactive, because activation may
    // already pass firstTabs on to both members.
    group->tabGroup = {&a, &b};
    group->startType = c.type;
    group->firstTabs = 1;
    g.setActive(true);
    EXPECT_EQ(activeFlags(left), c.afterCreate);
    EXPECT_EQ(activeFlags(right), c.afterCreate);
    // One call on the group has to reach both members, so the left and right pages are checked
    // against the same flags.
    group->TabSelect(2);
    g.setActive(false);
    g.setActive(true);
    EXPECT_EQ(activeFlags(left), c.afterReEnable);
    EXPECT_EQ(activeFlags(right), c.afterReEnable);
  }
}

// Every variant with a selected and an unselected look: one entry selected,
// none for numbers outside the list, all after TabAllActive.
TEST_F(TabTest, EachVariantShowsOneSelectedEntryNoneOutOfRangeAndAllWhenAllActive) {
  const plat::Color on{1, 0.5f, 0, 1}, off{0.2f, 0.2f, 0.2f, 1};
  // The two sprites are separate objects, and the image variant is judged by which of them the
  // image holds, not by how it looks.
  auto spriteOn = plat::Sprite::create(nullptr, plat::Rect{0, 0, 10, 10});
  auto spriteOff = plat::Sprite::create(nullptr, plat::Rect{0, 0, 20, 20});
  // The tab is held through its base class, so one loop can drive every variant. Each `selected`
  // function captures its entries by value, because the vectors they come from go out of scope
  // before the loop runs.
  struct Variant {
    const char* name;
    TqTab* tab;
    std::function<bool(int)> selected;
  };
  std::vector<Variant> variants;
  {
    std::vector<GameObject*> entries = pages("object");
    variants.push_back({"TqTabSelect", &objectTab(entries, StartType::DontInit, 0),
                        [entries](int i) { return entries[static_cast<size_t>(i)]->activeSelf(); }});
  }
  {
    // From here on the tabs are added to active objects and their lists are filled afterwards. The
    // selections under test are the explicit calls in the loop below.
    auto* tab = make("ColorTabs").addComponent<TqTabColorSelect>();
    std::vector<plat::Image*> images;
    for (int i = 0; i < 3; ++i) images.push_back(make("color" + std::to_string(i)).addComponent<plat::Image>());
    for (plat::Image* img : images) tab->tabs.emplace_back(img);
    tab->activeColor = on;
    tab->deactieColor = off;
    variants.push_back({"TqTabColorSelect", tab, [images, on](int i) { return images[size_t(i)]->color == on; }});
  }
  {
    auto* tab = make("TextTabs").addComponent<TqTabTextColorSelect>();
    std::vector<plat::Text*> texts;
    for (int i = 0; i < 3; ++i) texts.push_back(make("text" + std::to_string(i)).addComponent<plat::Text>());
    for (plat::Text* t : texts) tab->tabs.emplace_back(t);
    tab->activeColor = on;
    tab->deactieColor = off;
    variants.push_back({"TqTabTextColorSelect", tab, [texts, on](int i) { return texts[size_t(i)]->color == on; }});
  }
  {
    auto* tab = make("ImageTabs").addComponent<TqTabImageSelect>();
    std::vector<plat::Image*> images;
    for (int i = 0; i < 3; ++i) images.push_back(make("image" + std::to_string(i)).addComponent<plat::Image>());
    for (plat::Image* img : images) tab->tabs.emplace_back(img);
    tab->activeSprite = spriteOn;
    tab->deactieSprite = spriteOff;
    variants.push_back(
        {"TqTabImageSelect", tab, [images, spriteOn](int i) { return images[size_t(i)]->sprite == spriteOn; }});
  }
  {
    // No frame is stepped in this test, so the scale has to change within the call itself. The
    // exact comparison with Vec3(1.2f) works because the same value was assigned as the selected
    // scale.
    auto* tab = make("ScaleTabs").addComponent<TqTabScaleSelect>();
    std::vector<GameObject*> entries = pages("scale");
    for (GameObject* e : entries) tab->tabs.emplace_back(e);
    tab->activateScle = Vec3(1.2f);
    tab->deactivateScale = Vec3(0.8f);
    variants.push_back({"TqTabScaleSelect", tab,
                        [entries](int i) { return entries[size_t(i)]->transform().localScale() == Vec3(1.2f); }});
  }

  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    // Asks the variant about each of its three entries, so a leftover selection on another entry
    // shows up as well as a missing one.
    auto looks = [&v] {
      std::vector<bool> out;
      for (int i = 0; i < 3; ++i) out.push_back(v.selected(i));
      return out;
    };
    v.tab->TabSelect(1);
    EXPECT_EQ(looks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(v.tab->GetCurrentTab(), 1);
    // These are the nearest numbers outside 0 to 2 on either side. The tab keeps the number it was
    // given instead of clamping it, so GetCurrentTab reports -1 or 3 although nothing is selected.
    for (int outside : {-1, 3}) {
      v.tab->TabSelect(outside);
      EXPECT_EQ(looks(), (std::vector<bool>{false, false, false})) << outside;
      EXPECT_EQ(v.tab->GetCurrentTab(), outside);
    }
    // This starts from a state with nothing selected, so all three entries have to change. The
    // current tab then reads kAllActive, not an index.
    v.tab->TabAllActive();
    EXPECT_EQ(looks(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(v.tab->GetCurrentTab(), TqTab::kAllActive);
    // A normal choice after all were active has to unselect the other two again, not merely select
    // entry 2.
    v.tab->TabSelect(2);
    EXPECT_EQ(looks(), (std::vector<bool>{false, false, true}));
  }
}

TEST_F(TabTest, TheCurrentTabObjectIsTheSelectedEntryOrNone) {
  std::vector<GameObject*> entries = pages("page");
  // The first tab is 2 and is chosen on activation, so the current object is known without a call
  // to TabSelect.
  TqTabSelect& tab = objectTab(entries, StartType::InitWithAwake, 2);
  EXPECT_EQ(tab.GetCurrentTabObject(), entries[2]);
  tab.TabSelect(-1);
  EXPECT_EQ(tab.GetCurrentTabObject(), nullptr);
  // With every entry active there is no single current one, so the answer is null, just as for -1.
  tab.TabAllActive();
  EXPECT_EQ(tab.GetCurrentTabObject(), nullptr);
}

// A group asked before its object was ever active (a screen selecting a tab
// as it opens) still reaches every entry.
TEST_F(TabTest, AGroupThatNeverWokeStillSelects) {
  std::vector<GameObject*> entries = pages("page");
  // The last argument leaves the tab object inactive, so TabSelect runs before any start-up that
  // activation would bring.
  TqTabSelect& tab = objectTab(entries, StartType::DontInit, 0, false);
  tab.TabSelect(1);
  EXPECT_EQ(activeFlags(entries), (std::vector<bool>{false, true, false}));
}

// The picture variants show the selected picture on one target image and
// leave it alone for the others and outside the list.
TEST_F(TabTest, PictureTabsShowTheSelectedPictureOnTheTarget) {
  // The pictures measure 40 x 20 and 64 x 32, and neither matches the target's 100 x 100, so a
  // resize to the picture can be seen in sizeDelta.
  std::vector<std::shared_ptr<plat::Sprite>> pictures = {plat::Sprite::create(nullptr, plat::Rect{0, 0, 40, 20}),
                                                         plat::Sprite::create(nullptr, plat::Rect{0, 0, 64, 32})};
  // `assign` picks the widget class. `nativeSize` is passed on only to TqTabImageAssign, so it has
  // no effect in the TqTabSpriteSelect case.
  struct Case {
    const char* name;
    bool assign;
    bool nativeSize;
  } cases[] = {{"TqTabImageAssign", true, false},
               {"TqTabImageAssign with makeNativeSize", true, true},
               {"TqTabSpriteSelect", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& target = engine().createObject("Target", true);
    auto* image = target.addComponent<plat::Image>();
    target.rectTransform()->setSizeDelta({100, 100});
    TqTab* tab = nullptr;
    if (c.assign) {
      auto* t = make("Tabs").addComponent<TqTabImageAssign>();
      t->tabs = pictures;
      t->targetImage = image;
      t->makeNativeSize = c.nativeSize;
      tab = t;
    } else {
      auto* t = make("Tabs").addComponent<TqTabSpriteSelect>();
      t->tabs = pictures;
      t->targetSprite = image;
      tab = t;
    }
    tab->TabSelect(1);
    EXPECT_EQ(image->sprite, pictures[1]);
    // With makeNativeSize the target takes the 64 x 32 of picture 1; otherwise it must stay at 100
    // x 100.
    EXPECT_EQ(target.rectTransform()->sizeDelta(), c.nativeSize ? plat::Vec2(64, 32) : plat::Vec2(100, 100));
    // The list has two pictures, so 5 is outside it. Picture 1 is still showing, which makes an
    // unwanted change visible.
    tab->TabSelect(5);
    EXPECT_EQ(image->sprite, pictures[1]) << "outside the list the target keeps its picture";
    tab->TabSelect(0);
    EXPECT_EQ(image->sprite, pictures[0]);
  }
}

TEST_F(TabTest, APositionTabPutsItsMarkerOnTheEntryAndHidesItOutOfRange) {
  for (bool world : {false, true}) {
    SCOPED_TRACE(world ? "world" : "local");
    GameObject& row = make("Row");
    // The row's shift of 100 separates the two modes. Entry 2 is at local (20, 5, 0); with the
    // offset (0, -3, 0) the marker belongs at local (20, 2, 0), which is (120, 2, 0) in the world.
    row.transform().setLocalPosition({100, 0, 0});
    std::vector<GameObject*> entries = pages("entry", 3, &row);
    for (int i = 0; i < 3; ++i) entries[size_t(i)]->transform().setLocalPosition({10.f * float(i), 5, 0});
    // The marker of a local tab is a sibling of the entries; a world one may
    // sit anywhere.
    GameObject& marker = make("Marker", true, world ? nullptr : &row);
    auto* tab = make("Tabs").addComponent<TqTabPosSelect>();
    for (GameObject* e : entries) tab->tabs.emplace_back(e);
    tab->selectObj = &marker;
    tab->posOffset = {0, -3, 0};
    tab->isWorldCood = world;

    tab->TabSelect(2);
    EXPECT_TRUE(marker.activeSelf());
    if (world)
      expectVec(marker.transform().position(), {120, 2, 0}, "world position");
    else
      expectVec(marker.transform().localPosition(), {20, 2, 0}, "local position");
    tab->TabSelect(-1);
    EXPECT_FALSE(marker.activeSelf());
    tab->TabSelect(0);
    EXPECT_TRUE(marker.activeSelf());
    // World position serves both modes here. The local marker at (0, 2, 0) lies under the row at x
    // = 100, which is the same place as the world marker's (100, 2, 0).
    expectVec(marker.transform().position(), {100, 2, 0}, "entry 0");
  }
}

// The animated scale tab: each entry tweens over 0.1 s with the in-out sine
// curve; selecting the same tab again restarts the tweens from where they
// are.
TEST_F(TabTest, AnimatedScaleTabsTweenEachEntryAndRestartOnReselect) {
  std::vector<GameObject*> entries = pages("scale");
  auto* tab = make("Tabs").addComponent<TqTabScaleSelect>();
  for (GameObject* e : entries) tab->tabs.emplace_back(e);
  // Entries start at scale 1, so the selected one grows to 2 and the others shrink to 0. At half
  // time they are at 1.5 and 0.5.
  tab->activateScle = Vec3(2.f);
  tab->deactivateScale = Vec3(0.f);
  tab->animateSelect = true;
  auto scaleOf = [&](int i) { return entries[size_t(i)]->transform().localScale(); };

  tab->TabSelect(1);
  expectVec(scaleOf(1), Vec3(1.f), "nothing moves before the next frame");
  steps(0.05f);
  // Halfway in time is halfway in value on the in-out sine curve.
  expectVec(scaleOf(1), Vec3(1.5f), "selected, halfway");
  expectVec(scaleOf(0), Vec3(0.5f), "unselected, halfway");
  // The reselected entry starts again from 1.5 with a full 0.1 s ahead of it. After 0.07 s the
  // curve has covered about 0.79 of the remaining 0.5, which puts the scale near 1.9, between the
  // two bounds checked below.
  tab->TabSelect(1);
  steps(0.07f);
  // Left alone, the first tweens would have ended at 0.1 s.
  EXPECT_LT(scaleOf(1).x, 2.f - 1e-3f) << "the reselected entry started a new 0.1 s tween";
  EXPECT_GT(scaleOf(1).x, 1.5f);
  // This makes 0.12 s since the restart, so the new tweens have ended as well.
  steps(0.05f);
  expectVec(scaleOf(1), Vec3(2.f), "selected, at the end");
  expectVec(scaleOf(2), Vec3(0.f), "unselected, at the end");
  EXPECT_FALSE(plat::Tween::isTweening(entries[1]->transform()));
}

// The animated position tab moves its marker over 0.1 s, and a new choice
// mid-way replaces the old move instead of fighting it.
TEST_F(TabTest, AnimatedPositionTabsMoveTheMarkerAndANewChoiceReplacesTheOldMove) {
  std::vector<GameObject*> entries = pages("entry");
  // Entries stand at x = 0, 100 and 200 and the marker starts at 0, so halfway to entry 2 is x =
  // 100.
  for (int i = 0; i < 3; ++i) entries[size_t(i)]->transform().setLocalPosition({100.f * float(i), 0, 0});
  GameObject& marker = make("Marker");
  auto* tab = make("Tabs").addComponent<TqTabPosSelect>();
  for (GameObject* e : entries) tab->tabs.emplace_back(e);
  tab->selectObj = &marker;
  tab->animateSelect = true;

  tab->TabSelect(2);
  steps(0.05f);
  expectVec(marker.transform().localPosition(), {100, 0, 0}, "halfway to entry 2");
  // The marker is already at entry 1's place when entry 1 is chosen. If the old move were still
  // running, it would carry the marker on to x = 200 during the next 0.2 s.
  tab->TabSelect(1);
  steps(0.2f);
  expectVec(marker.transform().localPosition(), {100, 0, 0}, "at entry 1, the move to entry 2 stopped");

  tab->TabSelect(-1);
  EXPECT_FALSE(marker.activeSelf());
  // A hidden marker is made active within the call, before any frame. Its position is checked only
  // after the full 0.1 s.
  tab->TabSelect(0);
  EXPECT_TRUE(marker.activeSelf()) << "shown at once, moved by the tween";
  steps(0.1f);
  expectVec(marker.transform().localPosition(), {0, 0, 0}, "at entry 0");

  tab->TabSelect(2);
  // One frame gets the first move under way before the second choice is made.
  step(1, kDt);
  tab->TabSelect(1);
  // killAll returns how many tweens it ended on the marker. A count of 2 would mean that the
  // second choice had been stacked on the first.
  EXPECT_EQ(plat::Tween::killAll(marker.transform()), 1) << "one move at a time";
}

}  // namespace
