// The lifecycle base and the registry of named objects on a live engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_object_provider.hpp"
#include "core/register_types.hpp"
#include "core/tq_object.hpp"
#include "platform/anim/animation.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"
#include "tests/core/kit_fixture.hpp"

namespace {

using plat::GameObject;

// Records which start-up form it was given.
struct StartupProbe : TqObject {
  std::vector<std::string> calls;
  void Startup() override {
    calls.push_back("Startup()");
    TqObject::Startup();
  }
  void Startup(const plat::Value& arg) override {
    const std::string* text = std::get_if<std::string>(&arg);
    calls.push_back("Startup(" + (text ? *text : std::string("?")) + ")");
    TqObject::Startup();
  }
  void Quit() override {
    calls.push_back("Quit()");
    TqObject::Quit();
  }
  void Kill() override {
    calls.push_back("Kill()");
    TqObject::Kill();
  }
};

// Kills its object from inside a frame, so the frame's end shows whether the
// destruction was put off.
struct KillInUpdate : plat::Behaviour {
  bool armed = false;
  void update() override {
    if (!armed) return;
    armed = false;
    if (auto* t = getComponent<TqObject>()) t->Kill();
  }
};

void registerProbes() {
  registerCoreKitTypes();  // the probe derives from the kit's TqObject
  static const int key = 0;
  auto& reg = plat::TypeRegistry::instance();
  if (reg.once(&key)) reg.component<StartupProbe, TqObject>("RegistryStartupProbe");
}

class Registry : public kit_testing::KitFixture {
 protected:
  void SetUp() override {
    registerProbes();
    KitFixture::SetUp();
  }

  // A provider made the way a scene makes one: its lists set before it wakes.
  GameObjectProvider& provider(std::vector<GameObject*> prepared = {}, std::vector<GameObject*> anchors = {}) {
    GameObject& g = make("GameObjectProvider", false);
    auto* p = g.addComponent<GameObjectProvider>();
    for (GameObject* o : prepared) p->preparedObjects.emplace_back(o);
    for (GameObject* a : anchors) p->grabAnchor.emplace_back(a);
    g.setActive(true);
    return *p;
  }
};

TEST_F(Registry, ProviderRegistersPreparedObjectsAnchorsChildrenAndHidesItself) {
  GameObject& a = make("dialog");
  GameObject& anchor = make("anchor");
  GameObject& c1 = make("toast", true, &anchor);
  GameObject& c2 = make("dialog", true, &anchor);
  GameObjectProvider& p = provider({&a}, {&anchor});

  EXPECT_EQ(GameObjectProvider::Instance(), &p);
  EXPECT_FALSE(p.gameObject().activeSelf());
  const auto* dialogs = GameObjectProvider::GetObjectList("dialog");
  ASSERT_NE(dialogs, nullptr);
  ASSERT_EQ(dialogs->size(), 2u);
  EXPECT_EQ((*dialogs)[0].get(), &a);  // prepared objects come before anchors' children
  EXPECT_EQ((*dialogs)[1].get(), &c2);
  EXPECT_EQ(GameObjectProvider::GetObject("toast"), &c1);
  EXPECT_EQ(GameObjectProvider::GetObjectList("anchor"), nullptr);
}

// An added scene's provider (a match scene's) hands what it holds to the
// live one and goes.
TEST_F(Registry, ASecondProviderRegistersIntoTheFirstAndGoes) {
  GameObjectProvider& first = provider();
  GameObject& late = make("late");
  GameObjectProvider& second = provider({&late});
  EXPECT_EQ(GameObjectProvider::Instance(), &first);
  EXPECT_TRUE(second.destroyRequested());
  EXPECT_EQ(GameObjectProvider::GetObject("late"), &late);
}

TEST_F(Registry, RegistrationKeepsOneEntryPerObjectAndEveryObjectOfAName) {
  provider();
  GameObject& a = make("fx");
  GameObject& b = make("fx");
  GameObject& unnamed = make("");
  GameObjectProvider::InsertObject(&a);
  GameObjectProvider::InsertObject(&a);
  GameObjectProvider::InsertObject(&b);
  GameObjectProvider::InsertObject(&unnamed);
  GameObjectProvider::InsertObject(nullptr);
  GameObjectProvider::InsertObjectList(nullptr);
  const auto* list = GameObjectProvider::GetObjectList("fx");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].get(), &a);
  EXPECT_EQ((*list)[1].get(), &b);
  EXPECT_EQ(GameObjectProvider::GetObjectList(""), nullptr);

  // Renaming later does not move a registered object.
  a.setName("renamed");
  EXPECT_EQ(GameObjectProvider::GetObjectList("renamed"), nullptr);
  EXPECT_EQ(GameObjectProvider::GetObjectList("fx")->size(), 2u);
}

TEST_F(Registry, GetObjectIsRoundRobinAndKeepsItsReadPointAcrossRemovals) {
  provider();
  GameObject& o1 = make("hit");
  GameObject& o2 = make("hit");
  GameObject& o3 = make("hit");
  o2.setActive(false);  // handed out whether active or not
  const GameObjectProvider::ObjectList three{&o1, &o2, &o3};
  GameObjectProvider::InsertObjectList(&three);
  std::vector<GameObject*> got;
  got.reserve(5);
  for (int i = 0; i < 5; ++i) got.push_back(GameObjectProvider::GetObject("hit"));
  EXPECT_EQ(got, (std::vector<GameObject*>{&o1, &o2, &o3, &o1, &o2}));

  // The read point stays at 2; after removing o1 the list is {o2, o3} and
  // index 2 is past its end, so the next call starts over at its first.
  GameObjectProvider::RemoveObject(&o1);
  EXPECT_EQ(GameObjectProvider::GetObject("hit"), &o2);
  EXPECT_EQ(GameObjectProvider::GetObject("hit"), &o3);
  EXPECT_EQ(GameObjectProvider::GetObject("hit"), &o2);
  EXPECT_EQ(GameObjectProvider::GetObject("unknown"), nullptr);
}

TEST_F(Registry, GetObjectNotActiveFindsTheFirstHiddenObject) {
  provider();
  GameObject& a = make("slot");
  GameObject& b = make("slot", false);
  GameObject& c = make("slot", false);
  const GameObjectProvider::ObjectList list{&a, &b, &c};
  GameObjectProvider::InsertObjectList(&list);
  EXPECT_EQ(GameObjectProvider::GetObjectNotActive("slot"), &b);
  b.setActive(true);
  c.setActive(true);
  EXPECT_EQ(GameObjectProvider::GetObjectNotActive("slot"), nullptr);
  EXPECT_EQ(GameObjectProvider::GetObjectNotActive("unknown"), nullptr);
}

TEST_F(Registry, StartupPassesTheArgumentOnlyWhenThereIsOne) {
  provider();
  GameObject& shop = make("creditShop", false);
  auto* probe = shop.addComponent<StartupProbe>();
  GameObject& plain = make("creditShop", false);
  GameObjectProvider::InsertObject(&shop);
  GameObjectProvider::InsertObject(&plain);

  GameObjectProvider::StartupObject(&shop);
  GameObjectProvider::StartupObject("creditShop", plat::Value(std::string("coin")));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Startup()", "Startup(coin)"}));
  EXPECT_TRUE(shop.activeSelf());
  EXPECT_TRUE(plain.activeSelf());  // no TqObject: plain activation

  GameObjectProvider::QuitObject("creditShop");
  EXPECT_EQ(probe->calls.back(), "Quit()");
  EXPECT_FALSE(shop.activeSelf());
  EXPECT_FALSE(plain.activeSelf());
}

TEST_F(Registry, StartupAndQuitOfChildrenGoThroughEveryDirectChild) {
  provider();
  GameObject& panel = make("panel", false);
  GameObject& a = make("a", false, &panel);
  GameObject& b = make("b", false, &panel);
  GameObject& grandchild = make("deep", false, &a);
  auto* probe = b.addComponent<StartupProbe>();
  GameObjectProvider::InsertObject(&panel);

  GameObjectProvider::StartupChildObject("panel", plat::Value(std::string("ignored")));
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_TRUE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(grandchild.activeSelf());
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Startup()"}));  // no argument for anyone

  GameObjectProvider::QuitChildObject("panel");
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(probe->calls.back(), "Quit()");
}

// Every operation that changes objects leaves one tagged "GOPExcept" alone,
// while lookups still return it.
TEST_F(Registry, ExemptObjectsAreNeverStartedQuitDisabledOrKilled) {
  provider();
  struct Case {
    const char* what;
    bool startActive;
    void (*op)();
  };
  const Case cases[] = {
      {"StartupObject", false, [] { GameObjectProvider::StartupObject("hud"); }},
      {"StartupChildObject", false, [] { GameObjectProvider::StartupChildObject("hud"); }},
      {"QuitObject", true, [] { GameObjectProvider::QuitObject("hud"); }},
      {"QuitChildObject", true, [] { GameObjectProvider::QuitChildObject("hud"); }},
      {"QuitAllActivedObject", true, [] { GameObjectProvider::QuitAllActivedObject(); }},
      {"DisableObject", true, [] { GameObjectProvider::DisableObject("hud"); }},
      {"DisableAllActivedObject", true, [] { GameObjectProvider::DisableAllActivedObject(); }},
      {"KillObject", true, [] { GameObjectProvider::KillObject("hud"); }},
  };
  for (const Case& c : cases) {
    GameObject& hud = make("hud", c.startActive);
    hud.setTag("GOPExcept");
    auto* probe = hud.addComponent<StartupProbe>();
    GameObjectProvider::InsertObject(&hud);
    const plat::Ref<GameObject> ref(&hud);
    c.op();
    step();
    ASSERT_TRUE(ref) << c.what;
    EXPECT_EQ(hud.activeSelf(), c.startActive) << c.what;
    EXPECT_TRUE(probe->calls.empty()) << c.what;
    EXPECT_EQ(GameObjectProvider::GetObject("hud"), &hud) << c.what;
    GameObjectProvider::RemoveObject(&hud);
  }
}

TEST_F(Registry, BulkDisableAndQuitSkipTheNamesExcepted) {
  provider();
  GameObject& shop = make("shop");
  GameObject& toast = make("toast");
  GameObject& hidden = make("toast", false);
  auto* probe = toast.addComponent<StartupProbe>();
  auto* hiddenProbe = hidden.addComponent<StartupProbe>();
  for (GameObject* g : {&shop, &toast, &hidden}) GameObjectProvider::InsertObject(g);

  GameObjectProvider::QuitAllActivedObject({"shop"});
  EXPECT_TRUE(shop.activeSelf());
  EXPECT_FALSE(toast.activeSelf());
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Quit()"}));
  EXPECT_TRUE(hiddenProbe->calls.empty());  // only objects whose own flag is on

  toast.setActive(true);
  GameObjectProvider::DisableAllActivedObject({"toast"});
  EXPECT_FALSE(shop.activeSelf());
  EXPECT_TRUE(toast.activeSelf());
  GameObjectProvider::DisableAllActivedObject();
  EXPECT_FALSE(toast.activeSelf());
  EXPECT_EQ(probe->calls.size(), 1u);  // disabling never calls Quit
}

TEST_F(Registry, KillWaitsAMillisecondWhileTheGameRunsAndNotWhilePaused) {
  provider();
  struct Case {
    float timeScale;
    bool withTqObject;
  };
  int n = 0;
  for (const Case c : {Case{1, true}, Case{1, false}, Case{0, true}, Case{0, false}}) {
    const std::string name = "victim" + std::to_string(n++);
    engine().setTimeScale(c.timeScale);
    GameObject& g = make(name);
    const plat::Ref<GameObject> ref(&g);
    if (c.withTqObject) g.addComponent<TqObject>();
    GameObjectProvider::InsertObject(&g);
    GameObjectProvider::KillObject(name);
    // A delayed destroy is not requested yet; one at once is.
    EXPECT_EQ(g.destroyRequested(), c.timeScale == 0) << name;
    step();
    EXPECT_FALSE(ref) << name;
    // The stock keeps the dead reference.
    const auto* list = GameObjectProvider::GetObjectList(name);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_TRUE(list->front().wasSet());
    EXPECT_EQ(GameObjectProvider::GetObject(name), nullptr);
  }
}

TEST_F(Registry, KillFromInsideAFrameOutlivesThatFrameOnlyWhileTheGameRuns) {
  for (float scale : {1.f, 0.f}) {
    engine().setTimeScale(scale);
    GameObject& g = make("victim");
    const plat::Ref<GameObject> ref(&g);
    g.addComponent<TqObject>();
    g.addComponent<KillInUpdate>()->armed = true;
    step();
    EXPECT_EQ(static_cast<bool>(ref), scale > 0) << scale;
    if (scale > 0) {
      step();
      EXPECT_FALSE(ref);
    }
  }
}

TEST_F(Registry, QuitUsingCoroutineHidesAtTheEndOfTheFrame) {
  struct QuitInUpdate : plat::Behaviour {
    bool armed = false;
    bool activeAfterQuit = false;
    void update() override {
      if (!armed) return;
      armed = false;
      getComponent<TqObject>()->Quit();
      activeAfterQuit = gameObject().activeSelf();
    }
  };
  GameObject& g = make("window");
  auto* t = g.addComponent<TqObject>();
  t->isQuitUsingCoroutine = true;
  auto* q = g.addComponent<QuitInUpdate>();
  q->armed = true;
  step();
  EXPECT_TRUE(q->activeAfterQuit);
  EXPECT_FALSE(g.activeSelf());
}

TEST_F(Registry, StateMachinesAreKeptByTheNameOfTheirObject) {
  EXPECT_EQ(GameObjectProvider::GetFSM("main"), nullptr);  // no registry at all
  provider();
  EXPECT_EQ(GameObjectProvider::GetFSM("main"), nullptr);
  GameObject& a = make("main");
  GameObject& b = make("main");
  auto* first = a.addComponent<plat::fsm::StateMachine>();
  auto* second = b.addComponent<plat::fsm::StateMachine>();
  GameObjectProvider::InsertFSM(first);
  EXPECT_EQ(GameObjectProvider::GetFSM("main"), first);
  GameObjectProvider::InsertFSM(second);
  EXPECT_EQ(GameObjectProvider::GetFSM("main"), second);
}

// The in-game scene's objects land in the main registry; when that scene
// unloads, their entries go and the rest keep their order and read point.
TEST_F(Registry, ASceneUnloadDropsTheEntriesOfObjectsThatWentWithIt) {
  writeAsset("scenes/match.json", R"({"objects": []})");
  writeSceneList({"match"});
  GameObjectProvider& p = provider();
  plat::LoadOptions o;
  o.mode = plat::LoadMode::Additive;
  o.makeActive = true;
  ASSERT_TRUE(engine().scenes().load("match", o));
  step();
  ASSERT_EQ(engine().scenes().activeScene().name(), "match");
  GameObject& pause = make("gamePause");   // in the match
  GameObject& matchToast = make("toast");  // in the match
  engine().scenes().setActiveScene("untitled");
  GameObject& a = make("toast");
  GameObject& c = make("toast");
  GameObject& fsmObject = make("main");
  auto* mainFsm = fsmObject.addComponent<plat::fsm::StateMachine>();
  engine().scenes().setActiveScene("match");
  auto* subFsm = make("SubFsm").addComponent<plat::fsm::StateMachine>();
  for (GameObject* g : {&pause, &matchToast, &a, &c}) GameObjectProvider::InsertObject(g);
  GameObjectProvider::InsertFSM(mainFsm);
  GameObjectProvider::InsertFSM(subFsm);
  EXPECT_EQ(GameObjectProvider::GetObject("toast"), &matchToast);
  EXPECT_EQ(GameObjectProvider::GetObject("toast"), &a);

  ASSERT_TRUE(engine().scenes().unload("match"));
  step();
  EXPECT_EQ(GameObjectProvider::GetObjectList("gamePause"), nullptr) << "a name left with nothing goes";
  EXPECT_EQ(p.objectStock.count("gamePause"), 0u);
  EXPECT_EQ(p.objectStockReadPoint.count("gamePause"), 0u);
  const auto* toasts = GameObjectProvider::GetObjectList("toast");
  ASSERT_NE(toasts, nullptr);
  ASSERT_EQ(toasts->size(), 2u);
  EXPECT_EQ((*toasts)[0].get(), &a);
  EXPECT_EQ((*toasts)[1].get(), &c);
  EXPECT_EQ(GameObjectProvider::GetObject("toast"), &c) << "the round robin goes on where it was";
  EXPECT_EQ(GameObjectProvider::GetFSM("SubFsm"), nullptr);
  EXPECT_EQ(p.fsmStock.count("SubFsm"), 0u);
  EXPECT_EQ(GameObjectProvider::GetFSM("main"), mainFsm);
}

TEST_F(Registry, WithoutARegistryNamesFindNothingAndObjectsStillWork) {
  GameObject& g = make("lonely", false);
  GameObjectProvider::InsertObject(&g);
  EXPECT_EQ(GameObjectProvider::GetObject("lonely"), nullptr);
  GameObjectProvider::StartupObject("lonely");
  EXPECT_FALSE(g.activeSelf());
  GameObjectProvider::StartupObject(&g);
  EXPECT_TRUE(g.activeSelf());
}

TEST_F(Registry, InstanceResourceCopiesATemplateFromTheBuiltInResources) {
  writeAsset("resources/ui/shop.prefab.json",
             R"({"object": {"name": "shop", "active": false, "components": [{"type": "RegistryStartupProbe"}]}})");
  provider();
  GameObject& anchor = make("anchor");
  anchor.setTag("UIAnchor");
  anchor.transform().setPosition({5, 0, 0});

  GameObject* closed = GameObjectProvider::InstanceResource("ui/shop", {}, &anchor);
  ASSERT_NE(closed, nullptr);
  EXPECT_FALSE(closed->activeSelf());  // no argument: as the template is
  EXPECT_EQ(closed->transform().parent(), &anchor.transform());

  GameObject* opened = GameObjectProvider::InstanceResource("ui/shop", {1, 2, 0}, plat::math::identity(),
                                                            plat::Value(std::string("bucks")), "UIAnchor");
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->activeSelf());
  EXPECT_EQ(opened->getComponent<StartupProbe>()->calls, (std::vector<std::string>{"Startup(bucks)"}));
  EXPECT_EQ(opened->transform().parent(), &anchor.transform());
  EXPECT_NEAR(opened->transform().localPosition().x, 1.f, 1e-5f);
  EXPECT_NEAR(opened->transform().localPosition().y, 2.f, 1e-5f);

  EXPECT_EQ(GameObjectProvider::InstanceResource("ui/none", {}, &anchor), nullptr);
}

TEST_F(Registry, SimpleObjectPlaysItsDefaultClipOnStartup) {
  auto clip = std::make_shared<plat::AnimationClip>();
  clip->length = 1;
  GameObject& g = make("sparkle", false);
  auto* animation = g.addComponent<plat::Animation>();
  animation->clip = clip;
  animation->playAutomatically = false;
  auto* simple = g.addComponent<TqSimpleObject>();
  simple->Startup();
  EXPECT_TRUE(g.activeSelf());
  EXPECT_TRUE(animation->isPlaying());
  simple->Quit();
  EXPECT_FALSE(g.activeSelf());
}

TEST_F(Registry, GetValueOfTheBaseIsTheZeroValue) {
  GameObject& g = make("any");
  auto* t = g.addComponent<TqObject>();
  EXPECT_EQ(t->GetValue<int32_t>("count"), 0);
  EXPECT_EQ(t->GetValue<std::string>("name"), "");
}

}  // namespace
