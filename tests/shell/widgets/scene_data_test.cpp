// The kit as scene data: a template written with every component of the
// kit, loaded through the engine's loader, its references resolved and its
// buttons pressed; and load errors for a bad value and for a field name
// spelt other than the kit spells it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/ui/image.hpp"
#include "shell/widgets/bottom_menu_ui.hpp"
#include "shell/widgets/tq_buttons.hpp"
#include "shell/widgets/tq_links.hpp"
#include "shell/widgets/tq_select.hpp"
#include "shell/widgets/tq_tab.hpp"
#include "tests/shell/widgets/widget_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::Vec3;
using widget_testing::LifeProbe;
using widget_testing::MessageProbe;

// Three pages with images, the tab groups over them, a selector, every
// button kind, the linking components and a bottom menu.
constexpr const char* kPanel = R"({"object": {"name": "Panel", "children": [
  {"name": "Pages", "children": [
    {"name": "Page0", "position": [0, 0, 0], "sizeDelta": [50, 50], "components": [{"type": "Image"}]},
    {"name": "Page1", "position": [100, 0, 0], "components": [{"type": "Image"}]},
    {"name": "Page2", "position": [200, 0, 0], "components": [{"type": "Image"}]}]},
  {"name": "Caption", "components": [{"type": "Text", "text": "Shop"}]},
  {"name": "Tabs", "components": [{"type": "TqTabSelect", "startType": "InitWithAwake", "firstTabs": 0,
    "tabs": [{"ref": "Panel/Pages/Page0"}, {"ref": "Panel/Pages/Page1"}, {"ref": "Panel/Pages/Page2"}]}]},
  {"name": "Colors", "components": [{"type": "TqTabColorSelect", "startType": "InitWithOnEnable", "firstTabs": 1,
    "tabs": [{"ref": "Panel/Pages/Page0"}, {"ref": "Panel/Pages/Page1"}],
    "activeColor": "#FFCC00", "deactieColor": [0.5, 0.5, 0.5, 1]}]},
  {"name": "TextColors", "components": [{"type": "TqTabTextColorSelect", "tabs": [{"ref": "Panel/Caption"}],
    "activeColor": [1, 1, 1], "deactieColor": [0, 0, 0]}]},
  {"name": "Images", "components": [{"type": "TqTabImageSelect", "tabs": [{"ref": "Panel/Pages/Page2"}],
    "activeSprite": {"rect": [0, 0, 8, 8]}, "deactieSprite": null}]},
  {"name": "Assign", "components": [{"type": "TqTabImageAssign", "tabs": [{"rect": [0, 0, 16, 8]}, {"rect": [0, 0, 32, 8]}],
    "targetImage": {"ref": "Panel/Pages/Page0"}, "makeNativeSize": true}]},
  {"name": "Sprites", "components": [{"type": "TqTabSpriteSelect", "tabs": [{"rect": [0, 0, 4, 4]}],
    "targetSprite": {"ref": "Panel/Pages/Page1"}}]},
  {"name": "Scales", "components": [{"type": "TqTabScaleSelect", "tabs": [{"ref": "Panel/Pages/Page0"}],
    "activateScle": [1.2, 1.2, 1], "deactivateScale": [1, 1, 1], "animateSelect": true}]},
  {"name": "Marker"},
  {"name": "PosTabs", "components": [{"type": "TqTabPosSelect", "selectObj": {"ref": "Panel/Marker"},
    "tabs": [{"ref": "Panel/Pages/Page0"}, {"ref": "Panel/Pages/Page1"}, {"ref": "Panel/Pages/Page2"}],
    "posOffset": [0, -10, 0], "animateSelect": true, "isWorldCood": false}]},
  {"name": "Group", "components": [{"type": "TqTabGroupSelect", "startType": "DontInit", "firstTabs": 0,
    "tabGroup": [{"ref": "Panel/Tabs"}, {"ref": "Panel/PosTabs"}]}]},
  {"name": "Slider"},
  {"name": "Mover", "components": [{"type": "TqSelectPosition", "target": {"ref": "Panel/Slider"},
    "posSelect": [{"ref": "Panel/Pages/Page0"}, {"ref": "Panel/Pages/Page1"}, {"ref": "Panel/Pages/Page2"}],
    "isLocal": true, "animTime": 0.2, "easeType": "InOutSine", "dontInit": false, "firstSelect": 2}]},
  {"name": "Turner", "components": [{"type": "TqSelectRotate", "target": {"ref": "Panel/Slider"},
    "rotSelect": [{"ref": "Panel/Pages/Page0"}], "isLocal": false, "animTime": 0.1, "easeType": "easeOutBack"}]},
  {"name": "Next", "components": [{"type": "Button"},
    {"type": "TqButtonToTabSelect", "tabSelect": {"ref": "Panel/Tabs"}, "selectNum": 2}]},
  {"name": "Second", "components": [{"type": "Button",
    "onClick": [{"target": {"ref": "Panel/Group"}, "method": "TabSelect", "arg": 1}]}]},
  {"name": "Receiver", "components": [{"type": "WidgetMessageProbe"}]},
  {"name": "Buy", "components": [{"type": "Button"}, {"type": "TqButtonToMessage", "messageToSelf": false,
    "targetObject": {"ref": "Panel/Receiver"}, "targetObjectName": "", "message": "HitWith", "arg": "coin"}]},
  {"name": "Drawer", "active": false, "components": [{"type": "WidgetLifeProbe"}]},
  {"name": "Toggle", "components": [{"type": "Button"}, {"type": "TqButtonToToggleObject",
    "toggelObject": {"ref": "Panel/Drawer"}, "toggleObjectName": "", "arg": "bucks",
    "enableTogether": false, "disableTogether": false, "startAndDisable": false}]},
  {"name": "Radio", "components": [{"type": "Button"}, {"type": "TqButtonToRadioToggle",
    "toggleObjectName": "language", "toggelObject": null, "siblingToggleObjName": ["flag", "help"],
    "siblingToggleObj": [{"ref": "Panel/Drawer"}], "arg": "", "enableTogether": false,
    "disableTogether": false, "startAndDisable": false}]},
  {"name": "Store", "components": [{"type": "Button"},
    {"type": "TqButtonToOpenURL", "url": "https://example.com/help", "url_ios": "https://example.com/other"}]},
  {"name": "Open", "components": [{"type": "Button"}, {"type": "TqButtonToInstance", "prefabObj": null,
    "prefabName": "dlg", "arg": "a", "parentTag": "UIAnchor", "loadResource": true}]},
  {"name": "Spawn", "components": [{"type": "Button"}, {"type": "TqButtonToSpawn", "poolName": "fx",
    "prefabObj": {"ref": "Panel/Marker"}, "parentTransform": {"ref": "Panel/Pages"}, "parentTag": "",
    "positionType": "ParentPos", "dontBeChild": true}]},
  {"name": "Sound", "components": [{"type": "Button"}, {"type": "TqButtonToSoundPop", "soundName": "click"}]},
  {"name": "Start", "components": [{"type": "Button"}, {"type": "TqButtonToInitGame"}]},
  {"name": "Links", "components": [{"type": "TqToggleLink", "linkedObj": ["option"]},
    {"type": "TqSimpleEnable", "targetList": [{"ref": "Panel/Drawer"}], "targetString": [],
     "onEnableExec": false, "onDiableExec": true, "enableTarget": false}]},
  {"name": "Menu", "components": [{"type": "BottomMenuUI", "backBtnObj": {"ref": "Panel/Menu/BackBtn"}}],
    "children": [{"name": "BackBtn"}]},
  {"name": "Close", "components": [{"type": "Button"}, {"type": "TqButtonToClose", "parentObj": {"ref": "Panel"},
    "closeAndDestroy": false, "ignoreWaitEndOfFrame": true}]}]}})";

// Writes the panel text out as a template asset, loads and instantiates it, and hands the tests
// its root object. One test then reads the started state and presses buttons in sequence on that
// single tree, so its later checks depend on the earlier presses. The other breaks one field of
// the text at a time and expects the load itself to fail. Paths given to the lookup helpers are
// relative to the root ("Pages/Page0"), while the refs inside the data begin with the root's own
// name ("Panel/Pages/Page0").
class SceneDataTest : public widget_testing::WidgetFixture {
 protected:
  // The asset is written with its folder and extension but loaded by bare name: "widgetPanel" is
  // read from templates/widgetPanel.json.
  GameObject& load() {
    writeAsset("templates/widgetPanel.json", kPanel);
    plat::Result<plat::Template> t = plat::loadTemplateFile("widgetPanel");
    EXPECT_OK(t);
    plat::Result<GameObject*> g = plat::instantiate(*t);
    EXPECT_OK(g);
    return **g;
  }
  // T may be a base class: the tests ask for TqTab on objects whose data says TqTabSelect or
  // TqTabPosSelect. A path that does not resolve fails the expectation with the path in its
  // message and gives null.
  template <class T>
  static T* part(GameObject& root, const char* path) {
    plat::Transform* t = root.transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject().getComponent<T>() : nullptr;
  }
  // Also finds inactive objects, which the tests rely on for the unselected pages and for the
  // drawer, inactive in the data.
  static GameObject* object(GameObject& root, const char* path) {
    plat::Transform* t = root.transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? &t->gameObject() : nullptr;
  }
};

TEST_F(SceneDataTest, ATemplateOfTheKitLoadsWithItsReferencesAndWorksWhenPressed) {
  GameObject& panel = load();
  // Looked up once and kept, since the selectors below switch these same three objects on and off
  // and recolour or resize their images.
  GameObject* pages[] = {object(panel, "Pages/Page0"), object(panel, "Pages/Page1"), object(panel, "Pages/Page2")};

  // Started as the data says.
  EXPECT_EQ(part<TqTab>(panel, "Tabs")->GetCurrentTab(), 0);
  // Tabs has firstTabs 0 and starts on awake, so Page0 is left on and the other pages are switched
  // off.
  EXPECT_TRUE(pages[0]->activeSelf());
  EXPECT_FALSE(pages[1]->activeSelf());
  auto* colors = part<TqTabColorSelect>(panel, "Colors");
  // Colors starts at tab 1, so Page1 has the active colour although Tabs has switched that page
  // off. "#FFCC00" is read as 255/255, 204/255 and 0, that is 1, 0.8 and 0, with alpha 1 when the
  // text gives none.
  EXPECT_EQ(pages[1]->getComponent<plat::Image>()->color, (plat::Color{1, 0.8f, 0, 1}));
  EXPECT_EQ(pages[0]->getComponent<plat::Image>()->color, colors->deactieColor);
  auto* mover = part<TqSelectPosition>(panel, "Mover");
  EXPECT_EQ(mover->easeType, plat::ease::Ease::InOutSine);
  // firstSelect 2 picks Page2, which stands at (200, 0, 0). The slider is already there with no
  // time stepped in this test, so the first selection does not wait for the 0.2 second animation.
  EXPECT_EQ(object(panel, "Slider")->transform().localPosition(), Vec3(200, 0, 0));
  // The data spells this one "easeOutBack" and the mover's "InOutSine"; the loader takes the name
  // with or without the "ease" prefix.
  EXPECT_EQ(part<TqSelectRotate>(panel, "Turner")->easeType, plat::ease::Ease::OutBack);
  EXPECT_EQ(part<BottomMenuUI>(panel, "Menu")->backBtnObj.get(), object(panel, "Menu/BackBtn"));
  auto* assign = part<TqTabImageAssign>(panel, "Assign");
  // Stops the test here if the list came out short, because tabs[1] is read below.
  ASSERT_EQ(assign->tabs.size(), 2u);
  // The tabs of this component are sprites, not objects, and selecting one puts it on the target
  // image, Page0. With makeNativeSize set, the page also goes from its 50 by 50 in the data to the
  // 32 by 8 of the sprite's rect.
  assign->TabSelect(1);
  EXPECT_EQ(pages[0]->getComponent<plat::Image>()->sprite, assign->tabs[1]);
  EXPECT_EQ(pages[0]->rectTransform()->sizeDelta(), plat::Vec2(32, 8)) << "sized to the picture";
  auto* spawn = part<TqButtonToSpawn>(panel, "Spawn");
  EXPECT_EQ(spawn->positionType, TqButtonToSpawn::PositionType::ParentPos);
  // The data refers to an object by path, but the field holds a transform, so the reference has to
  // resolve to that object's transform.
  EXPECT_EQ(spawn->parentTransform.get(), &object(panel, "Pages")->transform());
  EXPECT_EQ(part<TqButtonToRadioToggle>(panel, "Radio")->siblingToggleObj[0].get(), object(panel, "Drawer"));

  // Pressed.
  press(*part<TqButtonToTabSelect>(panel, "Next"));
  // Next carries selectNum 2 and points at Tabs, so the press moves the selection from 0 to 2 and
  // switches Page2 on.
  EXPECT_EQ(part<TqTab>(panel, "Tabs")->GetCurrentTab(), 2);
  EXPECT_TRUE(pages[2]->activeSelf());
  // Group lists both Tabs and PosTabs, so a single TabSelect(1) has to reach the two of them: Tabs
  // goes from 2 to 1 as PosTabs goes to 1.
  part<plat::Button>(panel, "Second")->click();  // a scene call by name to the group
  EXPECT_EQ(part<TqTab>(panel, "Tabs")->GetCurrentTab(), 1);
  EXPECT_EQ(part<TqTab>(panel, "PosTabs")->GetCurrentTab(), 1);
  // PosTabs animates its marker, so time must pass before the position is read. The end point is
  // Page1's (100, 0, 0) plus posOffset (0, -10, 0), which gives (100, -10, 0).
  stepSeconds(0.2f);
  EXPECT_EQ(object(panel, "Marker")->transform().localPosition(), Vec3(100, -10, 0));

  std::vector<std::string> journal;
  // The probe writes to a journal owned by the test, so it has to be connected before Buy is
  // pressed. messageToSelf is false in the data, and the entry accordingly names Receiver and not
  // Buy.
  part<MessageProbe>(panel, "Receiver")->journal = &journal;
  press(*part<TqButtonToMessage>(panel, "Buy"));
  EXPECT_EQ(journal, std::vector<std::string>{"Receiver.HitWith(coin)"});
  // The drawer is inactive in the data, so it is opened before the panel closes; otherwise the
  // last check would hold without the simple enable doing anything.
  press(*part<TqButtonToToggleObject>(panel, "Toggle"));
  GameObject* drawer = object(panel, "Drawer");
  EXPECT_EQ(*drawer->getComponent<LifeProbe>()->calls, std::vector<std::string>{"Startup(bucks)"});
  press(*part<TqButtonToOpenURL>(panel, "Store"));
  // The data gives url and url_ios different addresses, so this also shows which of the two was
  // used.
  EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://example.com/help"});

  // closeAndDestroy is false in the data, so the panel is only switched off and both objects can
  // still be read below.
  press(*part<TqButtonToClose>(panel, "Close"));
  EXPECT_FALSE(panel.activeSelf());
  // Closing the panel disables Links, whose onDiableExec with enableTarget false switches its
  // listed drawer off. The check reads the drawer's own flag, not the state it takes from its
  // parent.
  EXPECT_FALSE(drawer->activeSelf()) << "the simple enable switched it off as the panel closed";
}

TEST_F(SceneDataTest, BadValuesAndOtherSpellingsOfTheFieldsAreLoadErrors) {
  // Each row swaps one piece of the panel text for a faulty one and names a part of the expected
  // error. The first three use unknown enum or ease names, the next three respell a field, and the
  // last keeps a well-formed reference whose path leads to no object.
  struct Case {
    const char* from;
    const char* to;
    const char* fragment;  // in the error
  } cases[] = {
      {R"("startType": "InitWithAwake")", R"("startType": "Sometimes")",
       "object 'Panel/Tabs', component 'TqTabSelect', field 'startType'"},
      {R"("easeType": "InOutSine")", R"("easeType": "Wobbly")", "field 'easeType': unknown ease \"Wobbly\""},
      {R"("positionType": "ParentPos")", R"("positionType": "Above")", "field 'positionType'"},
      {R"("toggelObject": {"ref": "Panel/Drawer"})", R"("toggleObject": {"ref": "Panel/Drawer"})", "toggleObject"},
      {R"("deactieColor": [0.5, 0.5, 0.5, 1])", R"("deactiveColor": [0.5, 0.5, 0.5, 1])", "deactiveColor"},
      {R"("isWorldCood": false)", R"("isWorldCoord": false)", "isWorldCoord"},
      {R"("backBtnObj": {"ref": "Panel/Menu/BackBtn"})", R"("backBtnObj": {"ref": "Panel/Menu/Nothing"})",
       "component 'BottomMenuUI', field 'backBtnObj'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = kPanel;
    // The from text must match the panel character for character, spaces included, so a change to
    // the panel may need the same change in a row. Without the check below, a missing match would
    // make replace throw on npos.
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    // c is a reference into the array, so the pointer difference is the row's index and the files
    // are named broken0 to broken6. A copy of the row would not give an index.
    const std::string name = "broken" + std::to_string(&c - cases);
    writeAsset("templates/" + name + ".json", text);
    // The errors are expected from loading alone, before any instantiate, and that includes the
    // reference to an object that does not exist.
    plat::Result<plat::Template> t = plat::loadTemplateFile(name);
    // Has to stop the row when the load succeeds, since error() is read next.
    ASSERT_FALSE(t);
    // The message must name the file as well as the fault, so that an error can be traced to its
    // template.
    EXPECT_NE(t.error().message().find(name + ".json"), std::string::npos) << t.error().message();
    EXPECT_NE(t.error().message().find(c.fragment), std::string::npos) << t.error().message();
  }
}

}  // namespace
