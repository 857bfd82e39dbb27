// Scenes and templates built from data files: loading at once, next frame
// and over several frames, additive loads, objects kept across loads, copies
// of templates, and the errors a bad file gives.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/template.hpp"
#include "tests/platform/core/test_components.hpp"
#include "tests/support/result_assertions.hpp"

namespace coretest {
namespace {

using plat::GameObject;
using plat::LoadMode;
using plat::Ref;

constexpr const char* kAlpha = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder"}]},
  {"name": "B", "components": [{"type": "Recorder"}],
   "children": [{"name": "B1", "components": [{"type": "Recorder"}]}]},
  {"name": "C", "active": false, "components": [{"type": "Recorder"}]},
  {"name": "D", "tag": "dee", "position": [1, 2, 3],
   "components": [{"type": "Holder", "count": 3, "speed": 1.5, "text": "hi", "flag": true,
                   "offset": [4, 5, 6], "target": "B/B1", "peer": {"ref": "D"}, "targets": ["A", null, "B"]}]}
]})";

constexpr const char* kBeta = R"({"objects": [{"name": "X", "components": [{"type": "Recorder"}]}]})";

int objectCount(plat::Engine& e) {
  int n = 0;
  e.forEachObject(true, [&](GameObject&) {
    ++n;
    return true;
  });
  return n;
}

class SceneTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    writeAsset("scenes/alpha.json", kAlpha);
    writeAsset("scenes/beta.json", kBeta);
    writeSceneList({"alpha", "beta"});
    engine().scenes().onLoaded([this](const plat::Scene& s, LoadMode) { loaded_.push_back(s.name()); });
  }
  plat::SceneManager& scenes() { return engine().scenes(); }
  std::vector<std::string> loaded_;
};

TEST_F(SceneTest, LoadImmediatelyBuildsAndWakesEverything) {
  ASSERT_OK(scenes().loadImmediately("alpha"));
  EXPECT_EQ(scenes().activeScene().name(), "alpha");
  EXPECT_EQ(scenes().activeScene().buildIndex(), 0);
  EXPECT_EQ(loaded_, (std::vector<std::string>{"alpha"}));
  for (const char* n : {"A", "B", "B1"}) EXPECT_EQ(countOf(std::string(n) + ":onEnable"), 1) << n;
  EXPECT_EQ(countOf("C:awake"), 0) << "an object written inactive stays asleep";

  GameObject* d = engine().findWithTag("dee");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->name(), "D");
  EXPECT_EQ(d->transform().position(), plat::Vec3(1, 2, 3));
  auto* h = d->getComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 3);
  EXPECT_FLOAT_EQ(h->speed, 1.5f);
  EXPECT_EQ(h->text, "hi");
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->offset, plat::Vec3(4, 5, 6));
  EXPECT_EQ(h->target.get(), &engine().find("B")->transform().child(0)->gameObject());
  EXPECT_EQ(h->peer.get(), h);
  ASSERT_EQ(h->targets.size(), 3u);
  EXPECT_EQ(h->targets[0].get(), engine().find("A"));
  EXPECT_FALSE(h->targets[1].wasSet());
  EXPECT_EQ(h->targets[2].get(), engine().find("B"));
  EXPECT_EQ(engine().find("C"), nullptr) << "finding skips inactive objects";
  EXPECT_NE(engine().findFirstOfType<Recorder>(true), nullptr);
}

TEST_F(SceneTest, LoadAppliesAtTheStartOfTheNextFrame) {
  ASSERT_OK(scenes().loadImmediately("alpha"));
  Ref<GameObject> a(engine().find("A"));
  clearEvents();
  ASSERT_TRUE(scenes().load("beta"));
  EXPECT_TRUE(scenes().isLoading());
  EXPECT_EQ(engine().find("X"), nullptr);
  EXPECT_TRUE(a) << "the old scene lives until the next frame";
  step();
  EXPECT_FALSE(scenes().isLoading());
  EXPECT_FALSE(a);
  EXPECT_EQ(countOf("A:onDestroy"), 1);
  ASSERT_NE(engine().find("X"), nullptr);
  EXPECT_EQ(scenes().activeScene().name(), "beta");
  EXPECT_EQ(events().back(), "X:lateUpdate") << "the new scene runs its first frame in the frame it loads";
  EXPECT_EQ(countOf("X:start"), 1);
  EXPECT_EQ(countOf("A:update"), 0) << "the old scene goes before the frame's updates";
  EXPECT_EQ(loaded_, (std::vector<std::string>{"alpha", "beta"}));

  ASSERT_TRUE(scenes().load(0)) << "by build index";
  step();
  EXPECT_EQ(scenes().activeScene().name(), "alpha");
}

TEST_F(SceneTest, UnknownScenesAreRefused) {
  EXPECT_FALSE(scenes().load("nowhere"));
  EXPECT_FALSE(scenes().load(7));
  EXPECT_EQ(scenes().loadAsync("nowhere"), nullptr);
  EXPECT_NE(tenring::testing::messageOf(scenes().loadImmediately("nowhere")).find("nowhere"), std::string::npos);
  EXPECT_FALSE(scenes().isLoading());
}

TEST_F(SceneTest, LoadAsyncReportsProgressAndWaitsForActivation) {
  scenes().setObjectsPerFrame(1);
  auto load = scenes().loadAsync("alpha", LoadMode::Single, false);
  ASSERT_NE(load, nullptr);
  std::vector<float> progress;
  for (int i = 0; i < 8; ++i) {
    step();
    progress.push_back(load->progress());
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(scenes().isLoading());
  }
  EXPECT_TRUE(events().empty()) << "nothing of the scene runs before activation";
  EXPECT_EQ(engine().find("A"), nullptr);
  EXPECT_TRUE(loaded_.empty());
  // Four roots, one a frame: the progress climbs, then holds at 0.9.
  for (size_t i = 1; i < 5; ++i) EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i;
  for (size_t i = 4; i < progress.size(); ++i) EXPECT_FLOAT_EQ(progress[i], 0.9f) << "frame " << i;
  EXPECT_GT(progress[0], 0.f);

  load->setAllowActivation(true);
  step();
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.f);
  EXPECT_FALSE(load->error());
  EXPECT_FALSE(scenes().isLoading());
  EXPECT_EQ(loaded_, (std::vector<std::string>{"alpha"}));
  EXPECT_EQ(countOf("A:start"), 1);
  EXPECT_NE(engine().find("B1"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadsKeepTheLoadedScenes) {
  ASSERT_OK(scenes().loadImmediately("alpha"));
  ASSERT_OK(scenes().loadImmediately("beta", LoadMode::Additive));
  EXPECT_EQ(scenes().activeScene().name(), "alpha");
  EXPECT_NE(scenes().sceneByName("beta"), nullptr);
  EXPECT_NE(engine().find("A"), nullptr);
  EXPECT_NE(engine().find("X"), nullptr);

  auto load = scenes().loadAsync("beta", LoadMode::Additive);
  step(3);
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(engine().findAllOfType<Recorder>().size(), 5u) << "A, B, B1 and two X";
  EXPECT_EQ(countOf("X:awake"), 2);

  ASSERT_OK(scenes().loadImmediately("beta"));
  EXPECT_EQ(scenes().sceneByName("alpha"), nullptr);
  EXPECT_EQ(engine().findAllOfType<Recorder>().size(), 1u) << "a single load replaces every loaded scene";
}

TEST_F(SceneTest, KeptObjectsSurviveASingleLoad) {
  ASSERT_OK(scenes().loadImmediately("alpha"));
  GameObject& keeper = engine().createObject("Keeper");
  keeper.addComponent<Recorder>();
  GameObject& child = engine().createObject("KeeperChild");
  child.transform().setParent(&keeper.transform());
  engine().dontDestroyOnLoad(child);  // keeps the whole tree it belongs to
  Ref<GameObject> rk(&keeper), rc(&child), ra(engine().find("A"));
  ASSERT_TRUE(scenes().load("beta"));
  step();
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rk);
  EXPECT_TRUE(rc);
  EXPECT_EQ(countOf("Keeper:onDestroy"), 0);
  EXPECT_EQ(engine().find("Keeper"), &keeper);
  EXPECT_EQ(keeper.scene(), &scenes().persistentScene());
  EXPECT_EQ(countOf("Keeper:update"), 1);
  ASSERT_OK(scenes().loadImmediately("alpha"));
  EXPECT_TRUE(rk);
}

TEST_F(SceneTest, AFailedAsynchronousLoadEndsWithItsError) {
  writeAsset("scenes/broken.json", R"({"objects": [{"name": "Root", "components": [{"type": "Nope"}]}]})");
  auto load = scenes().loadAsync("broken");
  ASSERT_NE(load, nullptr);
  step(3);
  EXPECT_TRUE(load->isDone());
  ASSERT_TRUE(load->error());
  EXPECT_NE(load->error()->message().find("Nope"), std::string::npos);
  ASSERT_TRUE(scenes().lastError());
  EXPECT_EQ(scenes().lastError()->message(), load->error()->message());
  EXPECT_FALSE(scenes().isLoading());
  EXPECT_TRUE(loaded_.empty());
  EXPECT_EQ(countLogged(plat::LogLevel::Error, "scene 'broken' not loaded: " + load->error()->message()), 1)
      << "no one waits for a queued load's error text\n"
      << loggedText();
  ASSERT_FALSE(scenes().loadImmediately("broken"));
  EXPECT_EQ(logged().size(), 1u) << "an immediate load leaves the report to its caller\n" << loggedText();
}

TEST_F(SceneTest, ABrokenBuildListIsRefusedWithItsFault) {
  const std::string file = (scratchAssetDir() / "scenes" / "scenes.json").string();
  writeAsset("scenes/scenes.json", R"({"scenes": ["alpha", 3]})");
  EXPECT_EQ(tenring::testing::messageOf(scenes().readBuildList()), file + ": scenes[1]: expected a scene name");
  EXPECT_TRUE(scenes().buildList().empty()) << "no part of a refused list is kept";
  std::filesystem::remove(file);
  restartEngine();
  ASSERT_TRUE(engine().scenes().buildListError());
  EXPECT_EQ(engine().scenes().buildListError()->message(), file + ": no such file");
  writeSceneList({"beta"});
  EXPECT_FALSE(engine().scenes().buildListError());
  EXPECT_EQ(engine().scenes().buildList(), (std::vector<std::string>{"beta"}));
  EXPECT_TRUE(logged().empty()) << "the runner reports it when it needs the list\n" << loggedText();
}

struct ErrorCase {
  const char* name;
  std::string text;
  std::vector<std::string> mentions;
};

class DataFileErrorTest : public DataTest, public ::testing::WithParamInterface<ErrorCase> {};

// A bad scene file is refused with a message naming where the fault is, and
// leaves nothing of the scene behind.
TEST_P(DataFileErrorTest, NamesWhereTheFaultIs) {
  writeAsset("scenes/bad.json", GetParam().text);
  std::string error = tenring::testing::messageOf(engine().scenes().loadImmediately("bad"));
  ASSERT_FALSE(error.empty());
  for (const std::string& m : GetParam().mentions) EXPECT_NE(error.find(m), std::string::npos) << m << " in: " << error;
  ASSERT_TRUE(engine().scenes().lastError());
  EXPECT_EQ(engine().scenes().lastError()->message(), error);
  EXPECT_EQ(objectCount(engine()), 0);
  EXPECT_TRUE(events().empty()) << "no hook of a refused file runs";
  EXPECT_EQ(engine().scenes().activeScene().name(), "untitled");
}

// Root (with a recorder) holding one child described by `child`.
std::string withChild(const std::string& child) {
  return R"({"objects": [{"name": "Root", "components": [{"type": "Recorder"}], "children": [)" + child + "]}]}";
}
std::string childWith(const std::string& component) {
  return withChild(R"({"name": "Child", "components": [)" + component + "]}");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DataFileErrorTest,
    ::testing::Values(
        ErrorCase{"unknownComponentType",
                  childWith(R"({"type": "NoSuchThing"})"),
                  {"bad.json", "object 'Root/Child'", "component 'NoSuchThing'", "unknown component type"}},
        ErrorCase{"unknownField",
                  childWith(R"({"type": "Holder", "speeed": 1})"),
                  {"bad.json", "object 'Root/Child'", "component 'Holder'", "field 'speeed'", "unknown field"}},
        ErrorCase{"wholeNumberGivenText",
                  childWith(R"({"type": "Holder", "count": "three"})"),
                  {"bad.json", "object 'Root/Child'", "component 'Holder'", "field 'count'", "whole number"}},
        ErrorCase{"wholeNumberGivenFraction",
                  childWith(R"({"type": "Holder", "count": 2.5})"),
                  {"bad.json", "object 'Root/Child'", "component 'Holder'", "field 'count'", "whole number"}},
        ErrorCase{"vectorTooShort",
                  childWith(R"({"type": "Holder", "offset": [1, 2]})"),
                  {"bad.json", "object 'Root/Child'", "component 'Holder'", "field 'offset'"}},
        ErrorCase{"flagGivenNumber",
                  childWith(R"({"type": "Holder", "flag": 1})"),
                  {"bad.json", "object 'Root/Child'", "component 'Holder'", "field 'flag'"}},
        ErrorCase{"badListElement",
                  childWith(R"({"type": "Holder", "targets": ["Root", 5]})"),
                  {"bad.json", "object 'Root/Child'", "component 'Holder'", "field 'targets[1]'"}},
        ErrorCase{"referenceToNothing",
                  childWith(R"({"type": "Holder", "target": {"ref": "Root/Nope"}})"),
                  {"bad.json", "object 'Root/Child'", "component 'Holder'", "field 'target'", "Root/Nope"}},
        ErrorCase{"referenceInAListToNothing",
                  childWith(R"({"type": "Holder", "targets": ["Root", "Gone"]})"),
                  {"bad.json", "object 'Root/Child'", "component 'Holder'", "field 'targets[1]'", "Gone"}},
        ErrorCase{"referenceWithoutTheComponent",
                  childWith(R"({"type": "Holder", "peer": "Root"})"),
                  {"bad.json", "object 'Root/Child'", "component 'Holder'", "field 'peer'", "'Root'"}},
        ErrorCase{"componentWithoutType",
                  childWith(R"({"count": 1})"),
                  {"bad.json", "object 'Root/Child'", "component '#0'"}},
        ErrorCase{"unknownObjectKey",
                  withChild(R"({"name": "Child", "colour": 1})"),
                  {"bad.json", "object 'Root/Child'", "field 'colour'", "unknown key"}},
        ErrorCase{"badPosition",
                  withChild(R"({"name": "Child", "position": [1, 2]})"),
                  {"bad.json", "object 'Root/Child'", "field 'position'"}},
        ErrorCase{"malformedJson", R"({"objects": [{"name": "Root",)", {"bad.json", "not valid JSON"}},
        ErrorCase{"noObjectList", R"({"things": []})", {"bad.json", "objects"}}),
    [](const auto& info) { return std::string(info.param.name); });

class TemplateTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    writeAsset("templates/crate.json", R"({"object": {
      "name": "Crate", "position": [1, 0, 0],
      "components": [{"type": "Holder", "count": 1, "target": "Crate/Lid", "peer": "Crate/Lid"}],
      "children": [{"name": "Lid", "position": [0, 1, 0], "components": [{"type": "Holder", "count": 2}]}]}})");
    writeAsset("templates/sleeper.json", R"({"object": {
      "name": "Sleeper", "active": false, "components": [{"type": "Recorder"}],
      "children": [{"name": "Dream", "components": [{"type": "Recorder"}]}]}})");
  }
  plat::Template load(const std::string& name) {
    plat::Result<plat::Template> t = plat::loadTemplateFile(name);
    EXPECT_OK(t);
    return t.valueOr(plat::Template{});
  }
};

TEST_F(TemplateTest, CopiesAreIndependentAndReferToThemselves) {
  plat::Template t = load("crate");
  plat::Result<GameObject*> first = plat::instantiate(t);
  ASSERT_OK(first);
  plat::Result<GameObject*> second = plat::instantiate(t);
  ASSERT_OK(second);
  GameObject* a = *first;
  GameObject* b = *second;
  EXPECT_EQ(a->name(), "Crate(clone)");
  EXPECT_EQ(b->name(), "Crate(clone)");
  EXPECT_NE(a, b);

  plat::Transform* lidA = a->transform().find("Lid");
  plat::Transform* lidB = b->transform().find("Lid");
  ASSERT_TRUE(lidA && lidB);
  EXPECT_EQ(lidA->gameObject().name(), "Lid") << "only the root is renamed";
  auto* ha = a->getComponent<Holder>();
  auto* hb = b->getComponent<Holder>();
  EXPECT_EQ(ha->target.get(), &lidA->gameObject());
  EXPECT_EQ(hb->target.get(), &lidB->gameObject());
  EXPECT_EQ(ha->peer.get(), lidA->gameObject().getComponent<Holder>());
  EXPECT_EQ(hb->peer.get(), lidB->gameObject().getComponent<Holder>());

  ha->count = 99;
  lidA->setLocalPosition({5, 5, 5});
  a->setName("Changed");
  EXPECT_EQ(hb->count, 1);
  EXPECT_EQ(lidB->localPosition(), plat::Vec3(0, 1, 0));
  GameObject* c = plat::instantiate(t).valueOr(nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getComponent<Holder>()->count, 1) << "the template itself is unchanged";
  EXPECT_EQ(c->transform().find("Lid")->localPosition(), plat::Vec3(0, 1, 0));
  EXPECT_EQ(c->name(), "Crate(clone)");
}

TEST_F(TemplateTest, PlacementOfCopies) {
  plat::Template t = load("crate");
  GameObject* free = plat::instantiate(t, plat::Vec3(0, 0, 7), plat::math::angleAxis(90, {0, 1, 0})).valueOr(nullptr);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->transform().position(), plat::Vec3(0, 0, 7));

  GameObject& parent = engine().createObject("Shelf");
  parent.transform().setPosition({10, 0, 0});
  GameObject* under = plat::instantiate(t, &parent.transform()).valueOr(nullptr);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->transform().parent(), &parent.transform());
  EXPECT_EQ(under->transform().position(), plat::Vec3(11, 0, 0)) << "the template's placement is taken as local";
  GameObject* kept = plat::instantiate(t, &parent.transform(), true).valueOr(nullptr);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->transform().position(), plat::Vec3(1, 0, 0));
}

TEST_F(TemplateTest, AnInactiveRootGivesAnInactiveCopy) {
  GameObject* s = plat::instantiate(load("sleeper")).valueOr(nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->activeSelf());
  EXPECT_TRUE(s->transform().child(0)->gameObject().activeSelf());
  step();
  EXPECT_TRUE(events().empty());
  s->setActive(true);
  step();
  EXPECT_EQ(countOf("Sleeper(clone):start"), 1);
  EXPECT_EQ(countOf("Dream:start"), 1);
}

TEST_F(TemplateTest, ACopyIsAwakeBeforeInstantiateReturns) {
  writeAsset("templates/waker.json", R"({"object": {"name": "Waker", "components": [{"type": "Recorder"}]}})");
  GameObject* w = plat::instantiate(load("waker")).valueOr(nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(events(), (std::vector<std::string>{"Waker(clone):awake", "Waker(clone):onEnable"}));
}

// The faults a template file can have, each met through every way a
// template is loaded: the file read on its own, a copy made from it, a scene
// entry that builds it, a field that names it and a resource of its kind.
TEST_F(TemplateTest, ABrokenTemplateIsReportedWhereverItIsLoaded) {
  struct Fault {
    const char* name;
    const char* text;                // nullptr: no file
    std::vector<const char*> names;  // what the error must name
  };
  const std::string spark = R"({"object": {"name": "Spark", "components": [{"type": "Recorder"}],
    "children": [{"name": "Glow", "components": [%s]}]}})";
  auto withComponent = [&](const char* c) {
    std::string t = spark;
    return t.replace(t.find("%s"), 2, c);
  };
  const std::string wrongType = withComponent(R"({"type": "Holder", "count": "many"})");
  const std::string unknownComponent = withComponent(R"({"type": "Sparkle"})");
  const Fault faults[] = {
      {"syntax error", R"({"object": {"name": "Spark", )", {"spark.json", "not valid JSON", "line 1, column 30"}},
      {"wrong field type",
       wrongType.c_str(),
       {"spark.json", "object 'Spark/Glow'", "component 'Holder'", "field 'count'", "expected a whole number"}},
      {"unknown component",
       unknownComponent.c_str(),
       {"spark.json", "object 'Spark/Glow'", "component 'Sparkle'", "unknown component type"}},
      {"missing file", nullptr, {"spark.json", "no such file"}},
  };
  auto expectNames = [](const std::string& error, const std::vector<const char*>& names) {
    for (const char* n : names) EXPECT_NE(error.find(n), std::string::npos) << n << " in: " << error;
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    std::filesystem::remove(scratchAssetDir() / "templates" / "spark.json");
    std::filesystem::remove(scratchAssetDir() / "resources" / "spark.prefab.json");
    if (f.text) {
      writeAsset("templates/spark.json", f.text);
      writeAsset("resources/spark.prefab.json", f.text);
    }
    clearLog();

    std::string error;
    for (int i = 0; i < 3; ++i) error = tenring::testing::messageOf(plat::loadTemplateFile("spark"));
    expectNames(error, f.names);
    EXPECT_EQ(countLogged(plat::LogLevel::Error, error), 1) << "once, however often it is loaded\n" << loggedText();

    writeAsset("scenes/entry.json", R"({"objects": [{"name": "Shop", "children": [{"template": "spark"}]}]})");
    std::string sceneError = tenring::testing::messageOf(engine().scenes().loadImmediately("entry"));
    expectNames(sceneError, f.names);
    EXPECT_NE(sceneError.find("object 'Shop', field 'template'"), std::string::npos) << sceneError;

    writeAsset("scenes/field.json", R"({"objects": [{"name": "Maker", "components":
      [{"type": "Holder", "prototype": "spark"}]}]})");
    sceneError = tenring::testing::messageOf(engine().scenes().loadImmediately("field"));
    expectNames(sceneError, f.names);
    EXPECT_NE(sceneError.find("field.json: object 'Maker', component 'Holder', field 'prototype': "), std::string::npos)
        << "the place that names the template comes first: " << sceneError;

    for (int i = 0; i < 3; ++i) EXPECT_EQ(engine().resources().load<plat::TemplateAsset>("spark"), nullptr);
    if (f.text) {
      const std::string prefabError = tenring::testing::messageOf(
          plat::readTemplate(scratchAssetDir() / "resources" / "spark.prefab.json", "spark"));
      expectNames(prefabError, {"spark.prefab.json"});
      EXPECT_EQ(countLogged(plat::LogLevel::Error, prefabError), 1) << loggedText();
    }

    EXPECT_EQ(objectCount(engine()), 0) << "nothing of a refused template is left";
    EXPECT_TRUE(events().empty()) << "no hook of a refused template ran";
    EXPECT_EQ(logged().size(), f.text ? 2u : 1u) << loggedText();
  }
}

TEST_F(TemplateTest, ACopyThatCannotBeMadeIsReportedOnce) {
  // A reference out of the file is checked only when a copy is made.
  writeAsset("templates/pointer.json", R"({"object": {"name": "Pointer",
    "components": [{"type": "Holder", "target": "/Board/Pin"}]}})");
  plat::Template t = load("pointer");
  std::string error;
  for (int i = 0; i < 3; ++i) error = tenring::testing::messageOf(plat::instantiate(t));
  for (const char* n : {"pointer.json", "object 'Pointer'", "component 'Holder'", "field 'target'", "/Board/Pin"})
    EXPECT_NE(error.find(n), std::string::npos) << n << " in: " << error;
  EXPECT_EQ(countLogged(plat::LogLevel::Error, error), 1) << loggedText();
  EXPECT_EQ(objectCount(engine()), 0);

  GameObject& board = engine().createObject("Board");
  GameObject& pin = engine().createObject("Pin");
  pin.transform().setParent(&board.transform(), false);
  plat::Result<GameObject*> made = plat::instantiate(t);
  ASSERT_OK(made);
  GameObject* copy = *made;
  EXPECT_EQ(copy->getComponent<Holder>()->target.get(), &pin);
}

TEST_F(TemplateTest, AFieldNamesATemplateThatIsCheckedWithTheScene) {
  writeAsset("templates/maker.json", R"({"object": {"name": "Maker",
    "components": [{"type": "Holder", "prototype": "maker", "count": 4}]}})");
  writeAsset("scenes/works.json", R"({"objects": [{"name": "Shop", "components":
    [{"type": "Holder", "prototype": "maker"}, {"type": "Holder", "prototype": null}]}]})");
  ASSERT_OK(engine().scenes().loadImmediately("works")) << "a template may name itself";
  auto holders = engine().find("Shop")->getComponents<Holder>();
  ASSERT_EQ(holders.size(), 2u);
  ASSERT_TRUE(holders[0]->prototype.valid());
  plat::Result<GameObject*> made = plat::instantiate(holders[0]->prototype);
  ASSERT_OK(made);
  EXPECT_EQ((*made)->getComponent<Holder>()->count, 4);
  EXPECT_FALSE(holders[1]->prototype.valid());
  EXPECT_TRUE(logged().empty()) << loggedText();
}

TEST_F(TemplateTest, ATemplateThatIncludesItselfIsRefused) {
  writeAsset("templates/egg.json", R"({"object": {"name": "Egg", "children": [{"template": "hen"}]}})");
  writeAsset("templates/hen.json", R"({"object": {"name": "Hen", "children": [{"template": "egg"}]}})");
  writeAsset("templates/ouroboros.json", R"({"object": {"template": "ouroboros"}})");
  for (const char* name : {"egg", "ouroboros"}) {
    const std::string error = tenring::testing::messageOf(plat::loadTemplateFile(name));
    EXPECT_FALSE(error.empty()) << name;
    EXPECT_NE(error.find("includes itself"), std::string::npos) << error;
  }
  EXPECT_EQ(objectCount(engine()), 0);
}

TEST_F(TemplateTest, ASceneEntryMayBuildATemplate) {
  writeAsset("scenes/store.json", R"({"objects": [
    {"name": "Shop", "children": [{"template": "crate", "position": [0, 0, 9]}]},
    {"template": "crate", "name": "Box"},
    {"name": "Pointer", "components": [{"type": "Holder", "target": "Box/Lid", "targets": ["Shop/Crate/Lid"]}]},
    {"template": "sleeper"}]})");
  ASSERT_OK(engine().scenes().loadImmediately("store"));
  GameObject* shop = engine().find("Shop");
  ASSERT_NE(shop, nullptr);
  plat::Transform* crate = shop->transform().find("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->localPosition(), plat::Vec3(0, 0, 9)) << "the entry's keys win over the template's";
  auto* h = crate->gameObject().getComponent<Holder>();
  EXPECT_EQ(h->target.get(), &crate->find("Lid")->gameObject()) << "references inside the template stay inside";

  GameObject* box = engine().find("Box");
  ASSERT_NE(box, nullptr) << "the entry may rename the template's root";
  EXPECT_EQ(box->getComponent<Holder>()->target.get(), &box->transform().find("Lid")->gameObject());
  auto* pointer = engine().find("Pointer")->getComponent<Holder>();
  EXPECT_EQ(pointer->target.get(), &box->transform().find("Lid")->gameObject())
      << "the file reaches into a template by the entry's place";
  ASSERT_EQ(pointer->targets.size(), 1u);
  EXPECT_EQ(pointer->targets[0].get(), &crate->find("Lid")->gameObject());
  GameObject* sleeper = nullptr;
  engine().forEachObject(true, [&](GameObject& o) {
    if (o.name() == "Sleeper") sleeper = &o;
    return true;
  });
  ASSERT_NE(sleeper, nullptr);
  EXPECT_FALSE(sleeper->activeSelf()) << "the template's own flag holds unless the entry sets one";
}

TEST_F(TemplateTest, CopyingALiveObjectMadeByCode) {
  GameObject& o = engine().createObject("Thing");
  o.setTag("thing");
  o.transform().setPosition({1, 2, 3});
  GameObject& kid = engine().createObject("Kid");
  kid.transform().setParent(&o.transform(), false);
  kid.transform().setLocalPosition({0, 1, 0});
  kid.setActive(false);
  GameObject* copy = plat::instantiate(o);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Thing(clone)");
  EXPECT_EQ(copy->tag(), "thing");
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->transform().position(), plat::Vec3(1, 2, 3));
  ASSERT_EQ(copy->transform().childCount(), 1);
  plat::Transform* k = copy->transform().child(0);
  EXPECT_NE(k, &kid.transform());
  EXPECT_EQ(k->gameObject().name(), "Kid");
  EXPECT_FALSE(k->gameObject().activeSelf());
  EXPECT_EQ(k->position(), plat::Vec3(1, 3, 3));
}

}  // namespace
}  // namespace coretest
