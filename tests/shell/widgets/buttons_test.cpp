// The button components, each pressed through its engine button: close,
// instance, message, URL opener, plain and radio toggles, tab select, spawn
// and sound pop, with their targets set as objects and by registry name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_object_provider.hpp"
#include "core/pool_utility.hpp"
#include "core/prefab_provider.hpp"
#include "core/tq_resource_provider.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/pool/pools.hpp"
#include "shell/audio/audio_provider.hpp"
#include "shell/widgets/tq_buttons.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/widgets/widget_fixture.hpp"

namespace {

using plat::GameObject;
using plat::Vec3;
using widget_testing::LifeProbe;
using widget_testing::MessageProbe;
using Calls = std::vector<std::string>;

// Counts its presses.
struct PressProbe : TqButtonToAction {
  // Only the presses that reach the component are counted; the engine button's own clicks are not
  // seen here.
  int presses = 0;
  void ButtonAct() override { ++presses; }
};

// Shared ground for the button tests. A button is made with a function that fills in its fields,
// and the targets are panels or receivers that record what they are asked.
class ButtonTest : public widget_testing::WidgetFixture {
 protected:
  // A panel with a life probe; its record survives it.
  LifeProbe& panel(const std::string& name, bool active) {
    // The panel is made inactive and switched only once the probe is on it, so the probe is in
    // place before the panel can become active.
    GameObject& g = make(name, false);
    auto* p = g.addComponent<LifeProbe>();
    g.setActive(active);
    return *p;
  }
  // The children of `parent` by name.
  static std::vector<std::string> childNames(const GameObject& parent) {
    // The names come in sibling order, so comparing the list also checks the order in which copies
    // were made.
    std::vector<std::string> out;
    for (plat::Transform* c : parent.transform().children()) out.push_back(c->gameObject().name());
    return out;
  }
};

TEST_F(ButtonTest, TheEngineButtonsClicksReachButtonActUntilTheComponentGoes) {
  PressProbe& probe = button<PressProbe>("Button");
  // Nothing assigns this field in the test; the component has found the engine button on its own
  // object.
  EXPECT_EQ(probe.btn.get(), probe.getComponent<plat::Button>());
  press(probe);
  press(probe);
  EXPECT_EQ(probe.presses, 2);

  // The pointer is taken before the component goes, because the probe must not be read afterwards.
  // Destroying the component leaves the object and its engine button in place.
  plat::Button* engineButton = probe.btn.get();
  engine().destroy(probe);
  step();
  engineButton->click();  // the listener of a destroyed component is gone
  // The probe's counter is gone with it, so the empty listener list is what shows that it unhooked
  // itself.
  EXPECT_EQ(engineButton->onClick.listenerCount(), 0u);
}

// Closing: kill or quit, through the registry or without one, at once or at
// the end of the frame.
TEST_F(ButtonTest, CloseKillsOrQuitsItsTargetAtOnceOrAtTheEndOfTheFrame) {
  // Two things are checked for each case: when the target is touched, at once or later, and how,
  // through its own Quit or Kill or directly. Without a registry the target is closed directly and
  // its probe records nothing.
  struct Case {
    const char* name;
    bool destroy, ignoreWait, buttonInactive, withRegistry;
    bool atOnce;
    Calls calls;  // what the target's TqObject was asked
    bool gone;    // destroyed rather than deactivated
  } cases[] = {
      {"quit through the registry at the frame's end", false, false, false, true, false, {"Quit()"}, false},
      {"quit at once when told not to wait", false, true, false, true, true, {"Quit()"}, false},
      {"quit at once from an inactive button", false, false, true, true, true, {"Quit()"}, false},
      {"deactivated without a registry", false, true, false, false, true, {}, false},
      {"killed through the registry", true, false, false, true, false, {"Kill()"}, true},
      {"destroyed without a registry", true, true, false, false, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A registry left from the case before would spoil those that need none, so each case starts
    // on a fresh engine and makes its panel after the restart.
    restartEngine();
    LifeProbe& target = panel("Panel", true);
    // The registry is empty. It only has to exist for the target to be asked to quit or die; the
    // target need not be listed in it.
    if (c.withRegistry) registry({});
    // The record is shared, so it can still be read after the target has been destroyed.
    std::shared_ptr<Calls> calls = target.calls;
    // The reference turns null once the object is gone, which is how destroyed is told from
    // deactivated below.
    plat::Ref<GameObject> ref(&target.gameObject());
    TqButtonToClose& close = button<TqButtonToClose>("Close", [&](TqButtonToClose& b) {
      b.parentObj = &target.gameObject();
      b.closeAndDestroy = c.destroy;
      b.ignoreWaitEndOfFrame = c.ignoreWait;
    });
    // A close button that is itself inactive acts at once, even when it is set to wait.
    if (c.buttonInactive) close.gameObject().setActive(false);

    press(close);
    // Read before any frame passes. A requested destruction also counts as touched, since the
    // object itself is still there at this point.
    const bool untouched = ref->activeSelf() && !ref->destroyRequested() && calls->empty();
    EXPECT_EQ(untouched, !c.atOnce);
    step(3);
    EXPECT_EQ(*calls, c.calls);
    if (c.gone) {
      EXPECT_EQ(ref.get(), nullptr);
    } else {
      ASSERT_NE(ref.get(), nullptr);
      EXPECT_FALSE(ref->activeSelf());
    }
  }
}

TEST_F(ButtonTest, CloseWithoutATargetDoesNothing) {
  // A bystander panel, to show that a close button without a target picks none by itself.
  LifeProbe& other = panel("Panel", true);
  TqButtonToClose& close = button<TqButtonToClose>("Close", [](TqButtonToClose& b) { b.ignoreWaitEndOfFrame = true; });
  press(close);
  step();
  EXPECT_TRUE(other.gameObject().activeSelf());
}

// Sets up the sources a copy can come from: a resource catalogue holding one entry and a provider
// holding two cards from the scene. A tagged object serves as the parent to be found.
class InstanceButtonTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    writeAsset("resources/ui/reward.prefab.json",
               R"({"object": {"name": "reward", "components": [{"type": "WidgetLifeProbe"}]}})");
    GameObject& res = make("Resources", false);
    auto* catalogue = res.addComponent<TqResourceProvider>();
    // The catalogue's fields are set before its object is activated, as with the card provider
    // below.
    catalogue->isPrimary = true;
    // The entry is called rewardPop while the object in its file is called reward. It is looked up
    // by the first name, and its copies carry the second.
    catalogue->resourcesList.push_back(ResourceEntity{"rewardPop", "", "ui/reward", ResourceType::prefab, "", false});
    res.setActive(true);

    cardA_ = &build(R"({"name": "cardA", "components": [{"type": "WidgetLifeProbe"}]})");
    cardB_ = &build(R"({"name": "cardB", "components": [{"type": "WidgetLifeProbe"}]})");
    GameObject& prefabs = make("Prefabs", false);
    auto* provider = prefabs.addComponent<PrefabProvider>();
    provider->prefabObject = {cardA_, cardB_};
    prefabs.setActive(true);
    anchor_ = &make("Anchor");
    anchor_->setTag("UIAnchor");
  }
  // What the copies' life probes were asked, by copy name.
  std::vector<std::string> startups(const GameObject& parent) {
    std::vector<std::string> out;
    for (plat::Transform* c : parent.transform().children())
      for (const std::string& call : *c->gameObject().getComponent<LifeProbe>()->calls)
        out.push_back(c->gameObject().name() + " " + call);
    return out;
  }
  GameObject* cardA_ = nullptr;
  GameObject* cardB_ = nullptr;
  GameObject* anchor_ = nullptr;
};

TEST_F(InstanceButtonTest, TheTemplateObjectThenTheNamedTemplateAreCopiedUnderTheTaggedParentAndStarted) {
  TqButtonToInstance& b = button<TqButtonToInstance>("Open", [&](TqButtonToInstance& i) {
    // The object and the name are both set, and they add up: one press makes two copies, the
    // object's first.
    i.prefabObj = cardA_;
    i.prefabName = "cardB";
    i.arg = "coin";
    i.parentTag = "UIAnchor";
  });
  press(b);
  EXPECT_EQ(childNames(*anchor_), (std::vector<std::string>{"cardA(clone)", "cardB(clone)"}));
  EXPECT_EQ(startups(*anchor_), (std::vector<std::string>{"cardA(clone) Startup(coin)", "cardB(clone) Startup(coin)"}));
}

TEST_F(InstanceButtonTest, WithoutArgumentOrTagTheCopyIsARootLeftAsItsTemplate) {
  TqButtonToInstance& b = button<TqButtonToInstance>("Open", [](TqButtonToInstance& i) { i.prefabName = "cardB"; });
  press(b);
  GameObject* copy = engine().find("cardB(clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_TRUE(copy->getComponent<LifeProbe>()->calls->empty()) << "nothing is started without an argument";
  EXPECT_TRUE(childNames(*anchor_).empty());
}

// The flag chooses the one source that is searched, and there is no falling back to the other. The
// card exists in the scene and the reward in the catalogue, so each name is found in one setting
// and missed in the other.
TEST_F(InstanceButtonTest, ResourceTemplatesComeFromTheCatalogueOnlyWithLoadResource) {
  struct Case {
    const char* name;
    bool loadResource;
    std::vector<std::string> made;
    const char* warning;  // logged once for a name the chosen source lacks
  } cases[] = {
      {"rewardPop", true, {"reward(clone)"}, nullptr},
      {"rewardPop", false, {}, "no template named 'rewardPop'"},
      {"cardA", true, {}, "no resource template named 'cardA'"},
      {"cardA", false, {"cardA(clone)"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.loadResource ? " from resources" : " from the scene"));
    GameObject& parent = make("Parent");
    parent.setTag("Here");
    TqButtonToInstance& b = button<TqButtonToInstance>("Open", [&](TqButtonToInstance& i) {
      i.prefabName = c.name;
      i.loadResource = c.loadResource;
      i.parentTag = "Here";
      i.arg = "x";
    });
    press(b);
    // The second press shows two rules at once: a found template is copied again, while a missing
    // one is not reported again.
    press(b);
    // Two presses must give the expected copies twice over, or still none.
    std::vector<std::string> twice = c.made;
    twice.insert(twice.end(), c.made.begin(), c.made.end());
    EXPECT_EQ(childNames(parent), twice);
    if (c.warning) {
      EXPECT_EQ(warnings(c.warning), 1) << loggedText();
    }
    // The tag is taken off so that the next case finds its own parent and not this one.
    parent.setTag("Untagged");
  }
}

// The receivers write to one common journal, so the order between them can be checked. One of them
// is in the registry and the other can only be reached as an object.
class MessageButtonTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    target_ = addReceiver(make("Target"));
    named_ = addReceiver(make("lanSelect"));
    registry({&named_->gameObject()});
  }
  MessageProbe* addReceiver(GameObject& g) {
    auto* p = g.addComponent<MessageProbe>();
    // The probe gets a pointer to the fixture's list and records its calls there.
    p->journal = &journal_;
    return p;
  }
  Calls journal_;
  MessageProbe* target_ = nullptr;
  MessageProbe* named_ = nullptr;
};

TEST_F(MessageButtonTest, TheMessageGoesToSelfThenTheTargetThenTheNamedObject) {
  struct Case {
    const char* name;
    bool toSelf, toTarget, toName;
    const char* message;
    const char* arg;
    Calls expected;
  } cases[] = {
      {"all three, in order",
       true,
       true,
       true,
       "HitWith",
       "korean",
       {"Button.HitWith(korean)", "Target.HitWith(korean)", "lanSelect.HitWith(korean)"}},
      {"no argument", false, true, false, "Hit", "", {"Target.Hit"}},
      {"by registry name only", false, false, true, "Hit", "", {"lanSelect.Hit"}},
      {"an empty message sends nothing", true, true, true, "", "korean", {}},
      {"an operation nobody has", true, true, true, "Nope", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The journal is shared by all cases, so it is emptied before each one.
    journal_.clear();
    TqButtonToMessage& b = button<TqButtonToMessage>("Button", [&](TqButtonToMessage& m) {
      m.messageToSelf = c.toSelf;
      // Each of the three ways is switched on separately, and fields that are not set keep their
      // defaults.
      if (c.toTarget) m.targetObject = &target_->gameObject();
      if (c.toName) m.targetObjectName = "lanSelect";
      m.message = c.message;
      m.arg = c.arg;
    });
    // The button's own object needs a receiver too, or a message to self would leave no trace. It
    // is added after the button is built, so receivers are needed only by the time of the press.
    addReceiver(b.gameObject());
    press(b);
    // The journal shows an argument in brackets. With an empty argument the operation is called
    // without one, as Target.Hit shows.
    EXPECT_EQ(journal_, c.expected);
  }
}

TEST_F(MessageButtonTest, ANameHeldByManyObjectsReachesThemInTurn) {
  Calls second;
  // This receiver has the same name but its own record, so each press can be credited to one of
  // the two.
  auto* other = make("lanSelect").addComponent<MessageProbe>();
  other->journal = &second;
  GameObjectProvider::InsertObject(&other->gameObject());
  TqButtonToMessage& b = button<TqButtonToMessage>("Button", [](TqButtonToMessage& m) {
    m.targetObjectName = "lanSelect";
    m.message = "Hit";
  });
  // With two objects under the name, the presses go to the first, the second and then the first
  // again. The first is the one registered during set-up.
  press(b);
  EXPECT_EQ(journal_.size(), 1u);
  EXPECT_TRUE(second.empty());
  press(b);
  EXPECT_EQ(second.size(), 1u);
  press(b);
  EXPECT_EQ(journal_.size(), 2u) << "the first object again";
  EXPECT_EQ(second.size(), 1u);
}

TEST_F(ButtonTest, TheUrlOpenerOpensWebAddressesOnly) {
  TqButtonToOpenURL& b = button<TqButtonToOpenURL>("Store", [](TqButtonToOpenURL& u) {
    // Both addresses are filled in, and the general one is expected to be opened.
    u.url = "https://example.com/more-games";
    u.url_ios = "https://example.com/other-platform";
  });
  press(b);
  EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://example.com/more-games"});

  TqButtonToOpenURL& bad = button<TqButtonToOpenURL>("Bad", [](TqButtonToOpenURL& u) { u.url = "file:///etc/passwd"; });
  press(bad);
  // The second press is refused as well but adds no second warning.
  press(bad);
  EXPECT_EQ(openedUrls().size(), 1u);
  EXPECT_EQ(warnings("cannot open 'file:///etc/passwd'"), 1) << loggedText();

  // With no address set, a press opens nothing.
  TqButtonToOpenURL& empty = button<TqButtonToOpenURL>("Empty");
  press(empty);
  EXPECT_EQ(openedUrls().size(), 1u);
}

// Two panels share the registry name option, and a third is outside the registry and can only be
// reached as an object. That makes visible which targets take turns and which are acted on every
// time.
class ToggleButtonTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    preparePanels();
  }
  // Kept apart from the set-up, so that a test which restarts the engine can build its panels
  // again.
  void preparePanels() {
    named_ = &panel("option", false);
    namedToo_ = &panel("option", false);
    direct_ = &panel("creditShop", false);
    registry({&named_->gameObject(), &namedToo_->gameObject()});
  }
  TqButtonToToggleObject& toggler(bool enableTogether, bool startAndDisable, bool disableTogether) {
    return button<TqButtonToToggleObject>("Toggle", [&](TqButtonToToggleObject& t) {
      t.toggleObjectName = "option";
      t.toggelObject = &direct_->gameObject();
      t.arg = "coin";
      // These three act when the button is enabled or disabled, not when it is pressed, so the
      // first two can take effect while the button is still being made.
      t.enableTogether = enableTogether;
      t.startAndDisable = startAndDisable;
      t.disableTogether = disableTogether;
    });
  }
  void clearCalls() {
    for (LifeProbe* p : {named_, namedToo_, direct_}) p->calls->clear();
  }
  LifeProbe* named_ = nullptr;
  LifeProbe* namedToo_ = nullptr;
  LifeProbe* direct_ = nullptr;
};

TEST_F(ToggleButtonTest, APressOpensTheNextNamedPanelAndTheObjectAndTheNextPressClosesThem) {
  TqButtonToToggleObject& t = toggler(false, false, false);
  // The named panels take turns from press to press, while the object is toggled each time. The
  // first press opens both the first panel and the object.
  press(t);
  EXPECT_EQ(*named_->calls, Calls{"Startup(coin)"});
  EXPECT_TRUE(namedToo_->calls->empty()) << "one object of the name per press";
  EXPECT_EQ(*direct_->calls, Calls{"Startup(coin)"});
  press(t);
  // The name's next object is the second one, which was closed.
  EXPECT_EQ(*namedToo_->calls, Calls{"Startup(coin)"});
  EXPECT_EQ(*direct_->calls, (Calls{"Startup(coin)", "Quit()"}));
  // The turn is back at the first panel, which has been open since the first press, so it is
  // closed now. The object has closed in between and opens again.
  press(t);
  EXPECT_EQ(*named_->calls, (Calls{"Startup(coin)", "Quit()"}));
  EXPECT_EQ(*direct_->calls, (Calls{"Startup(coin)", "Quit()", "Startup(coin)"}));
  EXPECT_FALSE(named_->gameObject().activeSelf());
  EXPECT_TRUE(direct_->gameObject().activeSelf());
}

TEST_F(ToggleButtonTest, EnablingAndDisablingTheButtonOpensOrClosesEveryTarget) {
  // Unlike a press, enabling or disabling reaches both panels of the name. It also does not
  // toggle: the second case starts panels that the first left open, and the third quits panels
  // that are already closed. When both enabling flags are set, only the start is sent.
  struct Case {
    const char* name;
    bool enableTogether, startAndDisable, disableTogether;
    Calls onEnable, onDisable;  // each target's calls
  } cases[] = {
      {"enableTogether", true, false, false, {"Startup(coin)"}, {}},
      {"enableTogether and disableTogether", true, false, true, {"Startup(coin)"}, {"Quit()"}},
      {"startAndDisable", false, true, false, {"Quit()"}, {}},
      {"enableTogether before startAndDisable", true, true, false, {"Startup(coin)"}, {}},
      {"none", false, false, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearCalls();
    // The new button is active when this returns, so the calls for enabling are already recorded.
    TqButtonToToggleObject& t = toggler(c.enableTogether, c.startAndDisable, c.disableTogether);
    for (LifeProbe* p : {named_, namedToo_, direct_}) EXPECT_EQ(*p->calls, c.onEnable) << p->name();
    // Emptied between the two checks, so that what follows belongs to the disabling alone.
    clearCalls();
    t.gameObject().setActive(false);
    for (LifeProbe* p : {named_, namedToo_, direct_}) EXPECT_EQ(*p->calls, c.onDisable) << p->name();
    // The button is already off here, and removing it leaves the panels to the next case.
    engine().destroy(t.gameObject());
  }
}

TEST_F(ToggleButtonTest, PressesAreIgnoredOnlyWhileAVersusMatchIsInPlay) {
  struct Case {
    const char* state;  // "" for no main state machine
    bool isVSPlay;
    bool acts;
  } cases[] = {{"vs", true, false}, {"vs", false, true}, {"airgun", true, true}, {"", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + (c.isVSPlay ? " in play" : ""));
    // The last case needs an engine without a main state machine, so none may remain from an
    // earlier one.
    restartEngine();
    preparePanels();
    // An empty state name means that no machine is made, and the press must then act even with the
    // play flag set. A press is held back only by the state vs and the flag together.
    if (*c.state) mainMachine(c.state);
    hub().gameData.isVSPlay = c.isVSPlay;
    TqButtonToToggleObject& t = toggler(false, false, false);
    press(t);
    EXPECT_EQ(direct_->gameObject().activeSelf(), c.acts);
  }
}

// One radio button per panel of a set; the siblings are named by registry
// name and by object.
class RadioButtonTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    language_ = &panel("language", false);
    // This panel starts open, so the first press on another radio button has something to close.
    flag_ = &panel("flag", true);
    help_ = &panel("help", false);
    registry({&language_->gameObject(), &flag_->gameObject(), &help_->gameObject()});
  }
  // Fills in the button for one panel. The one for language names flag in the registry list and
  // holds help as an object; the one for help names both others and holds no object.
  TqButtonToRadioToggle& radio(const std::string& name, bool enableTogether = false) {
    return button<TqButtonToRadioToggle>(name + "Radio", [&](TqButtonToRadioToggle& r) {
      r.toggleObjectName = name;
      for (const char* other : {"language", "flag"})
        if (name != other) r.siblingToggleObjName.push_back(other);
      if (name != "help") r.siblingToggleObj.emplace_back(&help_->gameObject());
      r.enableTogether = enableTogether;
    });
  }
  std::vector<bool> open() const {
    // The order is language, flag, help, and the expected lists in the tests follow it.
    return {language_->gameObject().activeSelf(), flag_->gameObject().activeSelf(), help_->gameObject().activeSelf()};
  }
  LifeProbe* language_ = nullptr;
  LifeProbe* flag_ = nullptr;
  LifeProbe* help_ = nullptr;
};

TEST_F(RadioButtonTest, OpeningAPanelClosesItsSiblingsAndClosingItLeavesThemClosed) {
  TqButtonToRadioToggle& language = radio("language");
  TqButtonToRadioToggle& flag = radio("flag");
  press(language);
  EXPECT_EQ(open(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(*flag_->calls, Calls{"Quit()"});
  // The second press closes the panel it had opened. The flag panel was open at the start but is
  // not brought back.
  press(language);
  EXPECT_EQ(open(), (std::vector<bool>{false, false, false}));
  press(flag);
  EXPECT_EQ(open(), (std::vector<bool>{false, true, false}));
}

TEST_F(RadioButtonTest, StartingTogetherClosesTheSiblingsAndVersusPlayDoesNotStopIt) {
  // This is the same pair of conditions that makes the plain toggle ignore a press.
  mainMachine("vs");
  hub().gameData.isVSPlay = true;
  // No press is needed: creating the button enabled opens help and closes flag, which is named as
  // its sibling.
  radio("help", true);
  EXPECT_EQ(open(), (std::vector<bool>{false, false, true}));
  TqButtonToRadioToggle& language = radio("language");
  press(language);
  // Here help is closed through the object list, since the language button does not name it.
  EXPECT_EQ(open(), (std::vector<bool>{true, false, false}));
}

TEST_F(ButtonTest, TabSelectButtonsSelectTheirNumber) {
  std::vector<GameObject*> pages = {&make("p0"), &make("p1"), &make("p2")};
  auto* tab = make("Tabs").addComponent<TqTabSelect>();
  for (GameObject* p : pages) tab->tabs.emplace_back(p);
  TqButtonToTabSelect& b = button<TqButtonToTabSelect>("Third", [&](TqButtonToTabSelect& t) {
    t.tabSelect = tab;
    // Tabs are counted from zero, so 2 selects the third page.
    t.selectNum = 2;
  });
  press(b);
  EXPECT_EQ(tab->GetCurrentTab(), 2);
  EXPECT_FALSE(pages[0]->activeSelf());
  EXPECT_TRUE(pages[2]->activeSelf());
}

// Sets up a pool, a template and a tagged anchor. The template has a position and a scale of its
// own and the anchor is off the origin, so the ways of placing a copy give different results.
class SpawnButtonTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    plat::Pools::create("fx");
    spark_ = &build(R"({"name": "spark", "position": [5, 5, 0], "scale": [3, 3, 3],
                        "components": [{"type": "WidgetMessageProbe"}]})");
    // The template is kept inactive, so it is not itself on show while its copies are used.
    spark_->setActive(false);
    anchor_ = &make("FxAnchor");
    anchor_->setTag("FxAnchor");
    anchor_->transform().setPosition({0, 20, 0});
  }
  // The one copy out of the pool.
  GameObject* spawned() {
    GameObject* found = nullptr;
    int count = 0;
    // The template carries a probe as well, so the search asks the pool which objects are out and
    // passes over the rest.
    for (MessageProbe* p : engine().findAllOfType<MessageProbe>())
      if (PoolUtility::IsSpawned("fx", p->gameObject())) {
        found = &p->gameObject();
        ++count;
      }
    // More than one copy out fails the test, so each copy must go back to the pool before the next
    // press.
    EXPECT_LE(count, 1);
    return found;
  }
  GameObject* spark_ = nullptr;
  GameObject* anchor_ = nullptr;
};

TEST_F(SpawnButtonTest, TheCopyIsPlacedByThePositionTypeUnderTheResolvedParent) {
  using PT = TqButtonToSpawn::PositionType;
  // With Ignore the copy keeps the template's own position relative to its parent: (5, 5, 0) under
  // the anchor at (0, 20, 0) gives (5, 25, 0) in the world, and (5, 5, 0) as a root. Without a tag
  // the button itself becomes the parent.
  struct Case {
    const char* name;
    PT type;
    const char* tag;
    bool dontBeChild;
    const char* parent;  // "" for a root
    Vec3 position;       // world
  } cases[] = {
      {"at the button, under it", PT::OwnerPos, "", false, "SpawnButton", {10, 0, 0}},
      {"at the tagged parent", PT::ParentPos, "FxAnchor", false, "FxAnchor", {0, 20, 0}},
      {"where the pool puts it", PT::Ignore, "FxAnchor", false, "FxAnchor", {5, 25, 0}},
      {"at the button, not a child", PT::OwnerPos, "FxAnchor", true, "", {10, 0, 0}},
      {"where the pool puts it, not a child", PT::Ignore, "FxAnchor", true, "", {5, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TqButtonToSpawn& b = button<TqButtonToSpawn>("SpawnButton", [&](TqButtonToSpawn& s) {
      s.poolName = "fx";
      s.prefabObj = spark_;
      s.parentTag = c.tag;
      s.positionType = c.type;
      s.dontBeChild = c.dontBeChild;
    });
    // The button is moved after it was built, so its position must be read at the press.
    b.transform().setPosition({10, 0, 0});
    press(b);
    GameObject* copy = spawned();
    ASSERT_NE(copy, nullptr);
    plat::Transform* parent = copy->transform().parent();
    // A copy without a parent is compared as an empty name, which is how the cases write a root.
    EXPECT_EQ(parent ? parent->gameObject().name() : std::string(), c.parent);
    const Vec3 at = copy->transform().position();
    EXPECT_NEAR(at.x, c.position.x, 1e-3f);
    EXPECT_NEAR(at.y, c.position.y, 1e-3f);
    // The template's scale of 3 is not taken over; a copy has a local scale of one in every case.
    EXPECT_EQ(copy->transform().localScale(), Vec3(1.f));
    // The copy may be a child of the button, so it goes back to the pool before the button is
    // destroyed.
    PoolUtility::Despawn("fx", copy);
    engine().destroy(b.gameObject());
    step();
  }
}

TEST_F(SpawnButtonTest, TheParentIsResolvedOnceOnTheFirstPress) {
  TqButtonToSpawn& b = button<TqButtonToSpawn>("SpawnButton", [&](TqButtonToSpawn& s) {
    s.poolName = "fx";
    s.prefabObj = spark_;
    s.parentTag = "FxAnchor";
  });
  press(b);
  // The parent that was found is stored in the button's own field, and later presses use it.
  EXPECT_EQ(b.parentTransform.get(), &anchor_->transform());
  GameObject& other = make("Other");
  // The tag moves to another object, so a second lookup would choose a different parent and be
  // noticed.
  anchor_->setTag("Untagged");
  other.setTag("FxAnchor");
  // The first copy is returned, so that the one found after the next press is the new one.
  PoolUtility::Despawn("fx", spawned());
  press(b);
  ASSERT_NE(spawned(), nullptr);
  EXPECT_EQ(spawned()->transform().parent(), &anchor_->transform());
}

TEST_F(SpawnButtonTest, AMissingPoolOrParentSpawnsNothingAndIsLoggedOnce) {
  struct Case {
    const char* pool;
    const char* tag;
    const char* warning;
  } cases[] = {{"nope", "", "no pool named 'nope'"}, {"fx", "NoSuchTag", "no active object tagged 'NoSuchTag'"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // Taken before the presses, to tell whether the button makes a missing pool for itself.
    const int poolsBefore = plat::Pools::exists("nope") ? 1 : 0;
    TqButtonToSpawn& b = button<TqButtonToSpawn>("SpawnButton", [&](TqButtonToSpawn& s) {
      s.poolName = c.pool;
      s.prefabObj = spark_;
      s.parentTag = c.tag;
    });
    press(b);
    // The second press fails in the same way but must not log again.
    press(b);
    EXPECT_EQ(spawned(), nullptr);
    EXPECT_EQ(warnings(c.warning), 1) << loggedText();
    EXPECT_EQ(plat::Pools::exists("nope") ? 1 : 0, poolsBefore) << "the button makes no pool";
  }
}

TEST_F(ButtonTest, TheSoundButtonPopsItsSound) {
  auto* audio = make("Audio").addComponent<AudioProvider>();
  TqAudioData click;
  click.name = "click";
  // The name used for looking up the sound is separate from the clip; both are click here, and the
  // list of plays is checked against it.
  click.clip = clip("click");
  audio->audioData = {click};
  TqButtonToSoundPop& b = button<TqButtonToSoundPop>("Sound", [](TqButtonToSoundPop& s) { s.soundName = "click"; });
  stepSeconds(0.6f);  // past the start-up mute window
  press(b);
  EXPECT_EQ(plays(), std::vector<std::string>{"click"});
  // The name is changed on the live button, so it is read at each press. An unknown one adds no
  // play.
  b.soundName = "no such sound";
  press(b);
  EXPECT_EQ(plays().size(), 1u);
}

}  // namespace
