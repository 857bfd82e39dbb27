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

// Four root entries, A to D, with B1 below B. A, B, B1 and C carry a Recorder, but C is written
// inactive, so three recorders wake. Tests lean on these numbers: the four roots set the frame
// count of the asynchronous load, and the three awake recorders go into the totals of the additive
// test. D covers the field kinds, with references written both as a bare path and as a {"ref":
// ...} object.
constexpr const char* kAlpha = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder"}]},
  {"name": "B", "components": [{"type": "Recorder"}],
   "children": [{"name": "B1", "components": [{"type": "Recorder"}]}]},
  {"name": "C", "active": false, "components": [{"type": "Recorder"}]},
  {"name": "D", "tag": "dee", "position": [1, 2, 3],
   "components": [{"type": "Holder", "count": 3, "speed": 1.5, "text": "hi", "flag": true,
                   "offset": [4, 5, 6], "target": "B/B1", "peer": {"ref": "D"}, "targets": ["A", null, "B"]}]}
]})";

// One root whose name does not occur in alpha, so finding X or A tells which of the two scenes is
// in.
constexpr const char* kBeta = R"({"objects": [{"name": "X", "components": [{"type": "Recorder"}]}]})";

// Counts inactive objects too, because of the true passed to forEachObject. A result of 0
// therefore means that not even a sleeping object was left behind by a refused file.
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
  // The base fixture comes first, since the asset files and the engine are used right after it.
  // The order of the scene list gives the build indices, alpha 0 and beta 1, which load(0) and the
  // buildIndex check rely on. The listener captures this fixture and notes scene names in the
  // order they are reported.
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
  // C has a recorder as well but is left out here, since it must not wake; the next line checks
  // that side. D has no recorder and so shows up in no event count.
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
  // The path "B/B1" starts at a root's name and goes down by child names. The expected object is
  // reached through B's first child instead of a second name lookup, so the check does not depend
  // on the name B1 being found.
  EXPECT_EQ(h->target.get(), &engine().find("B")->transform().child(0)->gameObject());
  // peer refers to a component while the file gives an object, "D". The reference has to end at
  // the Holder on that object, which is the very component holding the field.
  EXPECT_EQ(h->peer.get(), h);
  ASSERT_EQ(h->targets.size(), 3u);
  EXPECT_EQ(h->targets[0].get(), engine().find("A"));
  // A null in a list keeps its slot, so the size stays 3 and "B" is still at index 2. wasSet()
  // tells such an empty slot from a reference that once had a target.
  EXPECT_FALSE(h->targets[1].wasSet());
  EXPECT_EQ(h->targets[2].get(), engine().find("B"));
  EXPECT_EQ(engine().find("C"), nullptr) << "finding skips inactive objects";
  EXPECT_NE(engine().findFirstOfType<Recorder>(true), nullptr);
}

TEST_F(SceneTest, LoadAppliesAtTheStartOfTheNextFrame) {
  ASSERT_OK(scenes().loadImmediately("alpha"));
  // A Ref is used instead of a plain pointer because A is destroyed during the test. It turns
  // false at that point, whereas a plain pointer would dangle.
  Ref<GameObject> a(engine().find("A"));
  // Drops the awake and enable events of alpha, so the counts below cover just the time from the
  // queued load on.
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
  // lateUpdate as the very last event shows that X went from being built through a whole frame
  // inside the single step() above. A load applied at the end of the frame would leave X without
  // it.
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
  // The build list has two entries, so the valid indices are 0 and 1 and 7 lies outside. A refusal
  // comes back from the call itself and queues nothing, which the isLoading() check at the end
  // confirms.
  EXPECT_FALSE(scenes().load(7));
  EXPECT_EQ(scenes().loadAsync("nowhere"), nullptr);
  EXPECT_NE(tenring::testing::messageOf(scenes().loadImmediately("nowhere")).find("nowhere"), std::string::npos);
  EXPECT_FALSE(scenes().isLoading());
}

TEST_F(SceneTest, LoadAsyncReportsProgressAndWaitsForActivation) {
  // With one root built a frame, the four roots of alpha spread over several steps and the
  // progress can be sampled in between. The false on the next line holds back activation, so the
  // finished scene stays out of the engine until it is allowed in.
  scenes().setObjectsPerFrame(1);
  auto load = scenes().loadAsync("alpha", LoadMode::Single, false);
  ASSERT_NE(load, nullptr);
  std::vector<float> progress;
  // Eight steps are more than the load needs. The samples at index 0 to 4 rise, and those from
  // index 4 to 7 stay at 0.9, so the loop covers both the building and the waiting. A load that
  // finished by itself would fail the isDone() check in one of the later steps.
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

  // Allowing activation does not wake the scene on the spot; the step after it does. That one step
  // takes the progress from 0.9 to 1, reports the scene as loaded and runs start on its objects.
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

  // beta is already loaded at this point, and a second additive load of it is accepted and builds
  // another X. The same scene name can thus be loaded twice at once, which is why two X:awake
  // events are expected.
  auto load = scenes().loadAsync("beta", LoadMode::Additive);
  step(3);
  ASSERT_TRUE(load->isDone());
  // Three recorders from alpha plus one from each copy of beta make 5. C's recorder is not among
  // them, since the search leaves out inactive objects unless it is asked for them.
  EXPECT_EQ(engine().findAllOfType<Recorder>().size(), 5u) << "A, B, B1 and two X";
  EXPECT_EQ(countOf("X:awake"), 2);

  // No mode is given, so the load is a single one. It removes alpha and both earlier copies of
  // beta, leaving the one recorder of the new X.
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
  // ra is the control: A belongs to alpha and is not kept, so its reference must go false in the
  // same load that the keeper and its child survive.
  Ref<GameObject> rk(&keeper), rc(&child), ra(engine().find("A"));
  ASSERT_TRUE(scenes().load("beta"));
  step();
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rk);
  EXPECT_TRUE(rc);
  EXPECT_EQ(countOf("Keeper:onDestroy"), 0);
  EXPECT_EQ(engine().find("Keeper"), &keeper);
  // Keeping an object moves it into the persistent scene, and a single load does not clear that
  // scene. The move applies to the root here although the call named the child.
  EXPECT_EQ(keeper.scene(), &scenes().persistentScene());
  // One step has run, the one that applied the load, and the keeper was updated in it. Being kept
  // does not cost the object a frame.
  EXPECT_EQ(countOf("Keeper:update"), 1);
  ASSERT_OK(scenes().loadImmediately("alpha"));
  EXPECT_TRUE(rk);
}

TEST_F(SceneTest, AFailedAsynchronousLoadEndsWithItsError) {
  // The file is valid JSON and exists, so loadAsync accepts it although the build list does not
  // name it. The unknown component comes to light while the load is carried out, and so reaches
  // the caller through the load object and not as a null return.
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
  // The log still holds the one line written for the asynchronous load. The immediate load hands
  // its error back as a result, and logging it too would make the size 2.
  ASSERT_FALSE(scenes().loadImmediately("broken"));
  EXPECT_EQ(logged().size(), 1u) << "an immediate load leaves the report to its caller\n" << loggedText();
}

TEST_F(SceneTest, ABrokenBuildListIsRefusedWithItsFault) {
  const std::string file = (scratchAssetDir() / "scenes" / "scenes.json").string();
  // The first entry is good and the second is a number, so the message must say scenes[1], counted
  // from zero. The good entry must not survive either: the list is taken whole or not at all.
  writeAsset("scenes/scenes.json", R"({"scenes": ["alpha", 3]})");
  EXPECT_EQ(tenring::testing::messageOf(scenes().readBuildList()), file + ": scenes[1]: expected a scene name");
  EXPECT_TRUE(scenes().buildList().empty()) << "no part of a refused list is kept";
  std::filesystem::remove(file);
  // The list file is gone before the engine starts again, so the missing list is met at start-up.
  // The engine still comes up and keeps the error for whoever asks.
  restartEngine();
  ASSERT_TRUE(engine().scenes().buildListError());
  EXPECT_EQ(engine().scenes().buildListError()->message(), file + ": no such file");
  // Once a valid list is written, the stored error must be cleared along with the old list. An
  // error left standing would make a good list look refused.
  writeSceneList({"beta"});
  EXPECT_FALSE(engine().scenes().buildListError());
  EXPECT_EQ(engine().scenes().buildList(), (std::vector<std::string>{"beta"}));
  EXPECT_TRUE(logged().empty()) << "the runner reports it when it needs the list\n" << loggedText();
}

// A menu scene that adds a match scene, which adds its venue; the menu also
// has a venue of its own.
class UnloadTest : public SceneTest {
 protected:
  // The base set-up runs first and lists alpha and beta; the list written here replaces that one.
  // Each scene has a single root named after it, so "menu" gives "menuRoot" and an event such as
  // "menuRoot:awake" can be traced back to its scene.
  void SetUp() override {
    SceneTest::SetUp();
    for (const char* name : {"menu", "match", "venue", "menuVenue", "other"})
      writeAsset(std::string("scenes/") + name + ".json", std::string(R"({"objects": [{"name": ")") + name +
                                                              R"(Root", "components": [{"type": "Recorder"}]}]})");
    writeSceneList({"menu", "match", "venue", "menuVenue", "other"});
    engine().scenes().onUnloaded([this](const std::string& name) { unloaded_.push_back(name); });
  }
  // Meant for scenes that are loaded, since the result is a reference. The check is an EXPECT
  // because ASSERT macros return without a value and cannot be used in a function that returns
  // one.
  plat::Scene& scene(const char* name) {
    plat::Scene* s = scenes().sceneByName(name);
    EXPECT_NE(s, nullptr) << name;
    return *s;
  }
  // Queues an additive load of `name` asked for by `by`, and runs a frame.
  void add(const char* name, const char* by, bool makeActive = false) {
    plat::LoadOptions o;
    o.mode = LoadMode::Additive;
    // An id of 0 stands for a scene that no other scene added. Otherwise the adding scene has to
    // be loaded already, as its id is looked up here, before the load is queued.
    o.addedBy = by ? scene(by).id() : 0;
    o.makeActive = makeActive;
    ASSERT_TRUE(scenes().load(name, o));
    step();
    ASSERT_NE(scenes().sceneByName(name), nullptr) << name;
  }
  // The menu, replacing the untitled scene the engine starts with.
  void startMenu() {
    ASSERT_OK(scenes().loadImmediately("menu"));
    // Clears whatever was noted while the untitled scene was replaced, so the tests see just the
    // unloads they ask for. loaded_ is not cleared, which is why "menu" comes first in it later
    // on.
    unloaded_.clear();
  }
  std::vector<std::string> unloaded_;
};

// The scenes form a tree: the menu added menuVenue and match, and match added venue. Unloading
// match must take its own branch and leave the other one alone, while an object kept from the
// match scene outlives it.
TEST_F(UnloadTest, UnloadingASceneTakesWhatItAddedAndMovesTheActiveScene) {
  startMenu();
  add("menuVenue", "menu");
  add("match", "menu", true);
  EXPECT_EQ(&scenes().activeScene(), &scene("match")) << "makeActive";
  EXPECT_EQ(countOf("matchRoot:awake"), 1);
  add("venue", "match");
  EXPECT_EQ(scene("venue").addedBy(), scene("match").id());
  // An object of the match kept across loads is not the match's any more.
  GameObject& kept = engine().createObject("Kept");
  kept.addComponent<Recorder>();
  engine().dontDestroyOnLoad(kept);
  Ref<GameObject> keptRef(&kept);

  ASSERT_TRUE(scenes().unload("match"));
  EXPECT_NE(scenes().sceneByName("match"), nullptr) << "queued for the next frame";
  step();
  EXPECT_EQ(scenes().sceneByName("match"), nullptr);
  EXPECT_EQ(scenes().sceneByName("venue"), nullptr) << "the venue the match added goes with it";
  // The named scene is reported first and the scene it added after it. The order is part of what
  // is checked, since the two lists are compared as they stand.
  EXPECT_EQ(unloaded_, (std::vector<std::string>{"match", "venue"}));
  for (const char* root : {"matchRoot", "venueRoot"}) {
    EXPECT_EQ(countOf(std::string(root) + ":onDisable"), 1) << root;
    EXPECT_EQ(countOf(std::string(root) + ":onDestroy"), 1) << root;
  }
  EXPECT_TRUE(keptRef);
  EXPECT_EQ(countOf("Kept:onDestroy"), 0);
  EXPECT_EQ(&scenes().activeScene(), &scene("menu")) << "the earliest scene left becomes active";
  EXPECT_NE(scenes().sceneByName("menuVenue"), nullptr) << "the menu's own venue is the menu's";

  // unloadAdded takes the scenes that the menu added and leaves the menu loaded. match and venue
  // are gone by now, so menuVenue is the one scene this applies to.
  ASSERT_TRUE(scenes().unloadAdded("menu"));
  step();
  EXPECT_EQ(scenes().sceneByName("menuVenue"), nullptr);
  EXPECT_NE(scenes().sceneByName("menu"), nullptr) << "unloadAdded keeps the scene itself";
  EXPECT_EQ(unloaded_.back(), "menuVenue");
  EXPECT_EQ(countOf("menuRoot:onDestroy"), 0);

  EXPECT_FALSE(scenes().unload("match")) << "not loaded any more";
  EXPECT_FALSE(scenes().unload("DontDestroyOnLoad")) << "the persistent scene stays";
  EXPECT_FALSE(scenes().unloadAdded("nowhere"));
}

TEST_F(UnloadTest, TheActiveSceneMovesToTheEarliestSceneLeft) {
  startMenu();
  add("other", nullptr);
  add("venue", nullptr);
  EXPECT_FALSE(scenes().setActiveScene("match")) << "not loaded";
  ASSERT_TRUE(scenes().setActiveScene("other"));
  EXPECT_EQ(engine().createObject("Made").scene(), &scene("other")) << "new objects go to the active scene";
  // The scenes were loaded in the order menu, other, venue, and other is active at the start.
  // Without other the earliest is menu, without menu it is venue, and when venue goes too the
  // persistent scene is the one left to be active. The rows build on each other, so their order
  // matters.
  const struct {
    const char* unload;
    const char* activeAfter;
  } steps[] = {{"other", "menu"}, {"menu", "venue"}, {"venue", "DontDestroyOnLoad"}};
  for (const auto& s : steps) {
    ASSERT_TRUE(scenes().unload(s.unload)) << s.unload;
    step();
    EXPECT_EQ(scenes().activeScene().name(), s.activeAfter) << "after unloading " << s.unload;
  }
  EXPECT_EQ(engine().find("Made"), nullptr) << "objects go with the scene they were made in";
}

// Loads and unloads share one queue that is worked through in the order of the calls. The held
// load of other stands at its head, with the load and then the unload of match behind it.
TEST_F(UnloadTest, AnUnloadWaitsForTheLoadsAskedBeforeIt) {
  startMenu();
  auto held = scenes().loadAsync("other", LoadMode::Additive, false);
  ASSERT_TRUE(scenes().load("match", LoadMode::Additive));
  // match is not loaded yet, but its load is in the queue, and that is enough for the unload to be
  // accepted. venue has neither and is refused at once.
  EXPECT_TRUE(scenes().unload("match")) << "a scene being loaded may be unloaded";
  EXPECT_FALSE(scenes().unload("venue")) << "neither loaded nor being loaded";
  step(4);
  EXPECT_TRUE(unloaded_.empty()) << "a held load holds back what was asked after it";
  held->setAllowActivation(true);
  // This step activates the held load. The two steps further down leave time for the load and the
  // unload of match that were waiting behind it.
  step();
  EXPECT_NE(scenes().sceneByName("other"), nullptr);
  step();
  step();
  EXPECT_EQ(loaded_, (std::vector<std::string>{"menu", "other", "match"}));
  EXPECT_EQ(unloaded_, (std::vector<std::string>{"match"}));
  EXPECT_EQ(scenes().sceneByName("match"), nullptr);
  // Exactly one awake event proves that the unload did not simply cancel the queued load: match
  // was built and woken, and then removed.
  EXPECT_EQ(countOf("matchRoot:awake"), 1) << "the match was loaded before it was unloaded";
}

TEST_F(UnloadTest, ASceneAddedByAnUnloadedSceneIsDropped) {
  startMenu();
  add("match", "menu");
  plat::LoadOptions o;
  o.mode = LoadMode::Additive;
  // The id is taken while match is still loaded. By the time the queue reaches the load of venue,
  // match has been unloaded and the id belongs to no loaded scene. The load is accepted when it is
  // asked for and dropped with a warning when its turn comes.
  o.addedBy = scene("match").id();
  ASSERT_TRUE(scenes().unload("match"));
  ASSERT_TRUE(scenes().load("venue", o));
  step(3);
  EXPECT_EQ(scenes().sceneByName("venue"), nullptr) << "nothing would ever unload it";
  EXPECT_EQ(countOf("venueRoot:awake"), 0);
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "scene 'venue' dropped: the scene that added it is unloaded"), 1)
      << loggedText();
}

// One bad file and the pieces its message has to contain. The name becomes part of the test's
// name, so it may hold just letters, digits and underscores and must not repeat within the suite.
struct ErrorCase {
  const char* name;
  std::string text;
  std::vector<std::string> mentions;
};

// The parameter comes in through WithParamInterface because the class already has a fixture as its
// base. TestWithParam would bring a second Test base with it.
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
  // In most cases the fault lies in the child, so the root before it was fine. A count of 0 shows
  // that the root is taken back as well, and the empty event list shows that its recorder was not
  // woken first.
  EXPECT_EQ(objectCount(engine()), 0);
  EXPECT_TRUE(events().empty()) << "no hook of a refused file runs";
  EXPECT_EQ(engine().scenes().activeScene().name(), "untitled");
}

// Root (with a recorder) holding one child described by `child`.
std::string withChild(const std::string& child) {
  return R"({"objects": [{"name": "Root", "components": [{"type": "Recorder"}], "children": [)" + child + "]}]}";
}
// Nests one component entry in Child, and withChild puts that below Root. The text {"type":
// "NoSuchThing"} thus ends up on the object that messages call 'Root/Child', which is the place
// these cases look for.
std::string childWith(const std::string& component) {
  return withChild(R"({"name": "Child", "components": [)" + component + "]}");
}

// The cases match fragments, so the wording between them may change. Positions count from zero:
// targets[1] is the second element, and '#0' stands for the first component when it has no type to
// be named by. In referenceWithoutTheComponent the object Root exists but has no Holder, so the
// fault is the missing component and not the path. The last two cases write the whole file, as
// their fault is not in a child.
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
  // The crate refers to its own lid twice, once as an object and once as a component, by a path
  // that starts with the template's root name. The sleeper has an inactive root over a child that
  // is active itself, which separates an object's own flag from the effect of its parent's.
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
  // A failed load is recorded by the EXPECT and the test goes on with an empty template, as a
  // function returning a value cannot use ASSERT.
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
  // "Crate/Lid" is resolved anew for each copy. If the copies shared what the path was resolved
  // to, the second crate would point at the first one's lid.
  EXPECT_EQ(ha->target.get(), &lidA->gameObject());
  EXPECT_EQ(hb->target.get(), &lidB->gameObject());
  EXPECT_EQ(ha->peer.get(), lidA->gameObject().getComponent<Holder>());
  EXPECT_EQ(hb->peer.get(), lidB->gameObject().getComponent<Holder>());

  // Changes a field, a child's position and a name in the first copy. The second copy shows that
  // copies share no state, and a third one made afterwards shows that the template was not written
  // to.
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
  // The position given replaces the template's own (1, 0, 0) and is not added to it; a sum would
  // give (1, 0, 7).
  EXPECT_EQ(free->transform().position(), plat::Vec3(0, 0, 7));

  GameObject& parent = engine().createObject("Shelf");
  parent.transform().setPosition({10, 0, 0});
  GameObject* under = plat::instantiate(t, &parent.transform()).valueOr(nullptr);
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->transform().parent(), &parent.transform());
  // The template's (1, 0, 0) is read relative to the shelf at (10, 0, 0), which gives 11. With
  // true as the third argument, further down, the same (1, 0, 0) is kept as the world position and
  // the shelf does not shift it.
  EXPECT_EQ(under->transform().position(), plat::Vec3(11, 0, 0)) << "the template's placement is taken as local";
  GameObject* kept = plat::instantiate(t, &parent.transform(), true).valueOr(nullptr);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->transform().position(), plat::Vec3(1, 0, 0));
}

TEST_F(TemplateTest, AnInactiveRootGivesAnInactiveCopy) {
  GameObject* s = plat::instantiate(load("sleeper")).valueOr(nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->activeSelf());
  // The child's own flag stays true under an inactive root. That is why switching on the root
  // alone is enough to start both objects at the end of the test.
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
  // No step has run, so these events come from inside instantiate itself, and start is still to
  // come. The name already carries "(clone)" in them, so the copy is renamed before its hooks run.
  EXPECT_EQ(events(), (std::vector<std::string>{"Waker(clone):awake", "Waker(clone):onEnable"}));
}

// The faults a template file can have, each met through every way a
// template is loaded: the file read on its own, a copy made from it, a scene
// entry that builds it, a field that names it and a resource of its kind.
TEST_F(TemplateTest, ABrokenTemplateIsReportedWhereverItIsLoaded) {
  // The texts are plain pointers. The two made by withComponent point into strings declared before
  // the table, and those strings have to live as long as the table is used.
  struct Fault {
    const char* name;
    const char* text;                // nullptr: no file
    std::vector<const char*> names;  // what the error must name
  };
  const std::string spark = R"({"object": {"name": "Spark", "components": [{"type": "Recorder"}],
    "children": [{"name": "Glow", "components": [%s]}]}})";
  // Works on a copy of the pattern and replaces the two characters of "%s" with a component entry,
  // so the pattern can be used again for the next fault.
  auto withComponent = [&](const char* c) {
    std::string t = spark;
    return t.replace(t.find("%s"), 2, c);
  };
  const std::string wrongType = withComponent(R"({"type": "Holder", "count": "many"})");
  const std::string unknownComponent = withComponent(R"({"type": "Sparkle"})");
  // The cut-off text of the first fault is 29 characters long, so the parser fails at column 30,
  // just past its end. The faulty components sit in the child Glow, so the message has to give a
  // path and not just the root.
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
    // Removes what the previous fault wrote, so that the last row really meets a missing file.
    // Removing a file that is not there is no error. The log is cleared as well, since the counts
    // below are for one fault at a time.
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

    // The entry is nested below Shop, so the message has to name two places: the scene object with
    // its template field, and the fault inside the template file.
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
    // The resource is a file of its own, so its fault is reported separately from that of
    // templates/spark.json. When there is no file, the resource load returns null and adds nothing
    // to the log.
    if (f.text) {
      const std::string prefabError = tenring::testing::messageOf(
          plat::readTemplate(scratchAssetDir() / "resources" / "spark.prefab.json", "spark"));
      expectNames(prefabError, {"spark.prefab.json"});
      EXPECT_EQ(countLogged(plat::LogLevel::Error, prefabError), 1) << loggedText();
    }

    EXPECT_EQ(objectCount(engine()), 0) << "nothing of a refused template is left";
    EXPECT_TRUE(events().empty()) << "no hook of a refused template ran";
    // Two lines stand for the template file and the resource file, and one line for the template
    // alone when neither exists. The failed scene loads add none, as they return their errors to
    // the caller.
    EXPECT_EQ(logged().size(), f.text ? 2u : 1u) << loggedText();
  }
}

TEST_F(TemplateTest, ACopyThatCannotBeMadeIsReportedOnce) {
  // A reference out of the file is checked only when a copy is made.
  writeAsset("templates/pointer.json", R"({"object": {"name": "Pointer",
    "components": [{"type": "Holder", "target": "/Board/Pin"}]}})");
  // Loading succeeds although nothing called Board exists. The leading slash makes the path start
  // outside the template, and what is there can differ from one copy to the next.
  plat::Template t = load("pointer");
  std::string error;
  for (int i = 0; i < 3; ++i) error = tenring::testing::messageOf(plat::instantiate(t));
  for (const char* n : {"pointer.json", "object 'Pointer'", "component 'Holder'", "field 'target'", "/Board/Pin"})
    EXPECT_NE(error.find(n), std::string::npos) << n << " in: " << error;
  EXPECT_EQ(countLogged(plat::LogLevel::Error, error), 1) << loggedText();
  EXPECT_EQ(objectCount(engine()), 0);

  // Builds the object the path asks for and then uses the same template value again. The earlier
  // failures must not stick to the template: the copy succeeds once its target exists.
  GameObject& board = engine().createObject("Board");
  GameObject& pin = engine().createObject("Pin");
  pin.transform().setParent(&board.transform(), false);
  plat::Result<GameObject*> made = plat::instantiate(t);
  ASSERT_OK(made);
  GameObject* copy = *made;
  EXPECT_EQ(copy->getComponent<Holder>()->target.get(), &pin);
}

// A prototype field names a template without building it, so the maker may name itself without any
// endless nesting. Instantiating the field makes one Maker, whose count of 4 comes from the file.
// A null in the file leaves the field without a valid template.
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

// Unlike a prototype field, a template entry is built as part of its parent, so a cycle could not
// end. Both shapes are tried: egg and hen including each other through their children, and
// ouroboros naming itself as its own root.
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
  // The entry's position takes the place of the template's (1, 0, 0); the two are not added.
  EXPECT_EQ(crate->localPosition(), plat::Vec3(0, 0, 9)) << "the entry's keys win over the template's";
  auto* h = crate->gameObject().getComponent<Holder>();
  EXPECT_EQ(h->target.get(), &crate->find("Lid")->gameObject()) << "references inside the template stay inside";

  GameObject* box = engine().find("Box");
  ASSERT_NE(box, nullptr) << "the entry may rename the template's root";
  // The root is called Box here while the template still says "Crate/Lid". The reference resolves
  // all the same, because paths within a template go by the template's own names. Pointer belongs
  // to the scene file and has to say "Box/Lid".
  EXPECT_EQ(box->getComponent<Holder>()->target.get(), &box->transform().find("Lid")->gameObject());
  auto* pointer = engine().find("Pointer")->getComponent<Holder>();
  EXPECT_EQ(pointer->target.get(), &box->transform().find("Lid")->gameObject())
      << "the file reaches into a template by the entry's place";
  ASSERT_EQ(pointer->targets.size(), 1u);
  EXPECT_EQ(pointer->targets[0].get(), &crate->find("Lid")->gameObject());
  GameObject* sleeper = nullptr;
  // find() passes over inactive objects, so the sleeper is looked for by walking through the
  // objects with inactive ones included. Its name has no "(clone)", as a template built by a scene
  // entry keeps its name.
  engine().forEachObject(true, [&](GameObject& o) {
    if (o.name() == "Sleeper") sleeper = &o;
    return true;
  });
  ASSERT_NE(sleeper, nullptr);
  EXPECT_FALSE(sleeper->activeSelf()) << "the template's own flag holds unless the entry sets one";
}

// A key in "set" is either a component type, meaning the root, or a child path, a colon and a
// type, such as "Lid:Holder". Paths in the patched values use the template's names, so "Crate" is
// the root even though the entry calls it Box. Fields not mentioned, such as the lid's count of 2,
// keep the template's values.
TEST_F(TemplateTest, AnEntryPatchesFieldsInsideItsTemplate) {
  writeAsset("scenes/patched.json", R"({"objects": [
    {"template": "crate", "name": "Box",
     "set": {"Holder": {"count": 7, "text": "root", "target": "Crate"},
             "Lid:Holder": {"speed": 2.5, "peer": "Crate", "targets": ["Crate/Lid", null]}}},
    {"template": "crate", "name": "Plain"}]})");
  ASSERT_OK(engine().scenes().loadImmediately("patched"));
  GameObject* box = engine().find("Box");
  ASSERT_NE(box, nullptr);
  auto* root = box->getComponent<Holder>();
  auto* lid = box->transform().find("Lid")->gameObject().getComponent<Holder>();
  EXPECT_EQ(root->count, 7);
  EXPECT_EQ(root->text, "root");
  EXPECT_EQ(root->target.get(), box) << "a patched reference names objects from the template's root";
  EXPECT_EQ(root->peer.get(), lid) << "fields the entry does not set keep the template's values";
  EXPECT_FLOAT_EQ(lid->speed, 2.5f);
  EXPECT_EQ(lid->count, 2);
  EXPECT_EQ(lid->peer.get(), root);
  ASSERT_EQ(lid->targets.size(), 2u);
  EXPECT_EQ(lid->targets[0].get(), &lid->gameObject());
  GameObject* plain = engine().find("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getComponent<Holder>()->count, 1) << "another copy of the template is left alone";
  EXPECT_EQ(plain->getComponent<Holder>()->target.get(), &plain->transform().find("Lid")->gameObject());
}

TEST_F(TemplateTest, ABadPatchNamesItsPlace) {
  const std::string file = (scratchAssetDir() / "scenes" / "patch.json").string();
  // The messages are compared whole and not by fragments. They place the fault in the scene file
  // by the entry's own name, so the lid is 'Shelf/Box/Lid' and not 'Crate/Lid'. The field shown is
  // 'set' when the key or the shape of the patch is wrong, and the patched field itself when its
  // name or value is.
  const struct {
    const char* set;
    std::string message;
  } cases[] = {
      {R"({"Lidd:Holder": {"count": 1}})",
       file + ": object 'Shelf/Box/Lidd', component 'Holder', field 'set': the template has no object 'Lidd'"},
      {R"({"Lid:Recorder": {"label": "x"}})",
       file + ": object 'Shelf/Box/Lid', component 'Recorder', field 'set': no such component on that object"},
      {R"({"Nothing": {"count": 1}})",
       file + ": object 'Shelf/Box', component 'Nothing', field 'set': unknown component type"},
      {R"({"Holder": {"cont": 1}})", file + ": object 'Shelf/Box', component 'Holder', field 'cont': unknown field"},
      {R"({"Lid:Holder": {"count": "two"}})",
       file + ": object 'Shelf/Box/Lid', component 'Holder', field 'count': expected a whole number"},
      {R"({"Holder": 3})",
       file + ": object 'Shelf/Box', component 'Holder', field 'set': expected {\"field\": value, ...}"},
      {R"([1])", file + ": object 'Shelf/Box', field 'set': expected {\"Type\": {...}, \"child/path:Type\": {...}}"},
  };
  for (const auto& c : cases) {
    // Puts the text of the case in as the value of "set". The file is rewritten for each case and
    // loaded under the same name, so the check also depends on the scene file being read afresh
    // each time.
    writeAsset("scenes/patch.json", std::string(R"({"objects": [{"name": "Shelf", "children": [
      {"template": "crate", "name": "Box", "set": )") +
                                        c.set + "}]}]}");
    EXPECT_EQ(tenring::testing::messageOf(engine().scenes().loadImmediately("patch")), c.message) << c.set;
    EXPECT_EQ(objectCount(engine()), 0) << "nothing of a refused scene stays: " << c.set;
  }
  // A reference to nothing inside the template is named at the entry.
  writeAsset("scenes/patch.json", R"({"objects": [{"template": "crate", "name": "Box",
    "set": {"Holder": {"target": "Crate/Gone"}}}]})");
  const std::string error = tenring::testing::messageOf(engine().scenes().loadImmediately("patch"));
  for (const char* part : {"patch.json", "object 'Box'", "component 'Holder'", "field 'target'", "Crate/Gone"})
    EXPECT_NE(error.find(part), std::string::npos) << part << " in: " << error;
  // The "set" is empty and would change nothing, yet it is still refused, because the entry has no
  // template for it to apply to.
  writeAsset("scenes/patch.json", R"({"objects": [{"name": "Loose", "set": {}}]})");
  EXPECT_EQ(tenring::testing::messageOf(engine().scenes().loadImmediately("patch")),
            file + ": object 'Loose', field 'set': unknown key")
      << "only a template entry takes \"set\"";
}

// Here the source is a live object and no file is involved. The copy is deep: the child is a new
// object with its own name and its own inactive flag, and only the root gains "(clone)".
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
  // The copied child keeps its local (0, 1, 0) below a root at (1, 2, 3), which gives (1, 3, 3).
  EXPECT_EQ(k->position(), plat::Vec3(1, 3, 3));
}

}  // namespace
}  // namespace coretest
