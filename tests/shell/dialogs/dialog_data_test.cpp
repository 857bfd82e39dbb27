// The dialogs' data files: every shipped template builds, and a fault in
// one stops the load with its place named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/scene.hpp"
#include "platform/core/template.hpp"
#include "tests/shell/dialogs/dialog_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using dialog_testing::DialogFixture;

class DialogData : public DialogFixture {
 protected:
  // Loads the template from the test's own assets and wraps its object tree under "object", the
  // key a template file keeps it in. The result can therefore be edited and written back as a
  // whole file. A failed load is recorded and gives a null document.
  nlohmann::json shipped(const std::string& templ) {
    plat::Result<plat::Template> t = plat::loadTemplateFile(templ);
    EXPECT_TRUE(t) << tenring::testing::messageOf(t);
    return t ? nlohmann::json{{"object", *t->root}} : nlohmann::json{};
  }
};

TEST_F(DialogData, EveryShippedTemplateAndTheShowcaseSceneBuild) {
  for (const char* t : {"dlg", "dlgCost", "pause", "toaster", "toast-text", "toast-image", "loading"}) {
    // Read by path from the repository and not by name from the test's assets, so it is the
    // shipped files themselves that are checked.
    plat::Result<plat::Template> read =
        plat::readTemplate(repositoryAssetDir() / "templates" / (std::string(t) + ".json"), t);
    EXPECT_TRUE(read) << t << ": " << tenring::testing::messageOf(read);
  }
  // The scene the dialogs are looked at in, as shipped: its showcase opens
  // a dialog and posts a toast.
  options().assetDir = repositoryAssetDir();
  // The fixture's own copy of the scene has the showcase removed, so the shipped asset directory
  // is put in its place. The engine is restarted to start out from that directory.
  restartEngine();
  ASSERT_OK(engine().scenes().loadImmediately("dialogs"));
  stepSeconds(1.f);
  EXPECT_EQ(screenLayer().transform().childCount(), 1);
  EXPECT_NE(shownToast(), "");
}

// Each fault in a copy of a shipped template: the template alone, and the
// scene that holds it, fail naming the file, object, component and field.
// The component of that type in an object's description.
nlohmann::json& componentOf(nlohmann::json& object, const std::string& type) {
  // The first match is returned by reference, so what a case assigns to it lands in the document
  // being spoiled.
  for (nlohmann::json& c : object["components"])
    if (c.value("type", "") == type) return c;
  ADD_FAILURE() << "no " << type << " in " << object.value("name", "?");
  // A reference has to be returned even on a miss, so this stand-by object outlives the call. It
  // is emptied on each miss, so fields written after an earlier one do not linger.
  static nlohmann::json none;
  return none = nlohmann::json::object();
}

// Each case spoils one field and gives the place the error must name. The faults are wrong value
// types, a reference to a missing object, a reference to an object unfit for the field, and an
// unknown method name.
TEST_F(DialogData, AMalformedDialogTemplateStopsTheLoadNamingThePlace) {
  struct Case {
    const char* templ;
    std::function<void(nlohmann::json&)> spoil;
    std::string place;
  } cases[] = {
      {"dlg", [](nlohmann::json& o) { componentOf(o, "Dialogue")["autoTime"] = "soon"; },
       "dlg.json: object 'dlg', component 'Dialogue', field 'autoTime'"},
      {"dlg",
       [](nlohmann::json& o) {
         componentOf(o, "Dialogue")["yesBtn"] = {{"ref", "dlg/Panel/Buttons/Maybe"}};
       },
       "dlg.json: object 'dlg', component 'Dialogue', field 'yesBtn'"},
      {"dlg",
       [](nlohmann::json& o) {
         componentOf(o, "Dialogue")["iconImage"] = {{"ref", "dlg/Panel/Message"}};
       },
       "dlg.json: object 'dlg', component 'Dialogue', field 'iconImage'"},
      {"dlg",
       [](nlohmann::json& o) {
         // The indices lead to the Yes button and its Button component, as the expected place
         // confirms, so reordering the children in dlg.json breaks this case. That place leaves
         // its quote open so that a longer field path after onClick[0] matches too.
         o["children"][1]["children"][4]["children"][0]["components"][1]["onClick"][0]["method"] = "ButtonActSelects";
       },
       "dlg.json: object 'dlg/Panel/Buttons/Yes', component 'Button', field 'onClick[0]"},
      {"dlgCost", [](nlohmann::json& o) { componentOf(o, "DialogueCost")["noSound"] = 7; },
       "dlgCost.json: object 'dlgCost', component 'DialogueCost', field 'noSound'"},
      {"pause", [](nlohmann::json& o) { componentOf(o, "DlgButtonUI")["isOverlappdUI"] = "yes"; },
       "pause.json: object 'pause', component 'DlgButtonUI', field 'isOverlappdUI'"},
      {"toaster", [](nlohmann::json& o) { componentOf(o, "ToasterMessage")["storeAnchor"] = 5; },
       "toaster.json: object 'toaster', component 'ToasterMessage', field 'storeAnchor'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    nlohmann::json doc = shipped(c.templ);
    // Taken before the fault goes in and written back at the end of the case, so each case starts
    // with a single fault in the assets.
    const std::string good = doc.dump();
    c.spoil(doc["object"]);
    writeAsset(std::string("templates/") + c.templ + ".json", doc.dump());

    plat::Result<plat::Template> alone = plat::loadTemplateFile(c.templ);
    ASSERT_FALSE(alone);
    EXPECT_NE(alone.error().message().find(c.place), std::string::npos) << alone.error().message();

    // The same fault must also come through a whole scene load with its place intact, not replaced
    // by a general failure of the scene.
    plat::Result<void> scene = engine().scenes().loadImmediately("other");
    ASSERT_FALSE(scene);
    EXPECT_NE(scene.error().message().find(c.place), std::string::npos) << scene.error().message();

    writeAsset(std::string("templates/") + c.templ + ".json", good);
  }
  // With every good copy back in place the scene loads again, which shows that the failures came
  // from the faults and that a failed load does not block a later one.
  ASSERT_OK(engine().scenes().loadImmediately("other"));
}

}  // namespace
