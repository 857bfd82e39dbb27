// The linking components: objects started and quit by name (and set active
// directly) together with their own object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "shell/widgets/tq_links.hpp"
#include "tests/shell/widgets/widget_fixture.hpp"

namespace {

using plat::GameObject;
using widget_testing::LifeProbe;
using Calls = std::vector<std::string>;

// Checks that the linking components carry their own object's activation over to other objects,
// found by name through the registry or held as pointers. The tests build the link's object
// inactive, fill in the component's fields and only then switch it on, so the fields are set
// before the first enable.
class LinkTest : public widget_testing::WidgetFixture {
 protected:
  LifeProbe& panel(const std::string& name, bool active = false) {
    GameObject& g = make(name, false);
    auto* p = g.addComponent<LifeProbe>();
    // Switching the object directly records no call in the probe: the quit rows below start active
    // yet expect only Quit().
    g.setActive(active);
    return *p;
  }
};

TEST_F(LinkTest, AToggleLinkStartsItsNamedObjectsWithItsOwnAndQuitsThemWithIt) {
  LifeProbe& a = panel("gaugeA");
  LifeProbe& b = panel("gaugeB");
  registry({&a.gameObject(), &b.gameObject()});
  GameObject& g = make("Hud", false);
  // The empty name stands before gaugeB, so gaugeB starting shows that an empty entry is passed
  // over and does not end the list.
  g.addComponent<TqToggleLink>()->linkedObj = {"gaugeA", "", "gaugeB", "nobody"};
  g.setActive(true);
  EXPECT_EQ(*a.calls, Calls{"Startup()"});
  EXPECT_EQ(*b.calls, Calls{"Startup()"});
  g.setActive(false);
  EXPECT_EQ(*a.calls, (Calls{"Startup()", "Quit()"}));
  EXPECT_FALSE(b.gameObject().activeSelf());
}

TEST_F(LinkTest, WithoutARegistryAToggleLinkReachesNothing) {
  LifeProbe& a = panel("gaugeA");
  GameObject& g = make("Hud", false);
  g.addComponent<TqToggleLink>()->linkedObj = {"gaugeA"};
  g.setActive(true);
  g.setActive(false);
  EXPECT_TRUE(a.calls->empty());
}

TEST_F(LinkTest, ASimpleEnableActsWhenEnabledOrDisabledAsItsFlagsSay) {
  struct Case {
    const char* name;
    bool onEnableExec, onDiableExec, enableTarget;
    Calls onEnable, onDisable;  // the named object's calls
  } cases[] = {
      {"defaults: start on enable", true, false, true, {"Startup()"}, {}},
      {"quit on enable", true, false, false, {"Quit()"}, {}},
      {"start on disable", false, true, true, {}, {"Startup()"}},
      {"quit on both", true, true, false, {"Quit()"}, {"Quit()"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows reuse the same object names, so each begins with a restarted engine.
    restartEngine();
    LifeProbe& named = panel("banner", !c.enableTarget);
    // The listed object starts the other way round, so every change shows.
    GameObject& listed = make("listed", !c.enableTarget);
    registry({&named.gameObject()});
    GameObject& g = make("Screen", false);
    auto* e = g.addComponent<TqSimpleEnable>();
    e->targetString = {"banner"};
    e->targetList = {&listed};
    e->onEnableExec = c.onEnableExec;
    e->onDiableExec = c.onDiableExec;
    e->enableTarget = c.enableTarget;
    g.setActive(true);
    EXPECT_EQ(*named.calls, c.onEnable);
    // Without onEnableExec the listed object keeps its opposite start: in the "start on disable"
    // row it is still inactive here and becomes active after the disable.
    EXPECT_EQ(listed.activeSelf(), c.onEnableExec ? c.enableTarget : !c.enableTarget);
    // Cleared so that the next check sees the disable's calls alone; "quit on both" expects a
    // second Quit() there.
    named.calls->clear();
    g.setActive(false);
    EXPECT_EQ(*named.calls, c.onDisable);
    EXPECT_EQ(listed.activeSelf(), c.onEnableExec || c.onDiableExec ? c.enableTarget : !c.enableTarget);
  }
}

}  // namespace
