/*
 * Provides the common ground of the widget tests: a started shell, objects made on demand, and
 * probes that record the calls they get. SetUp registers the component types before the shell
 * starts, and TearDown removes the main state machine before the base fixture cleans up. In
 * between, a test builds its objects through make() or build(); registry(), mainMachine() and
 * hub() use make() to set up the shared objects that widgets look for.
 */
#include "tests/shell/widgets/widget_fixture.hpp"

#include <nlohmann/json.hpp>

#include "core/game_object_provider.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "match/register_types.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/template.hpp"
#include "platform/fsm/graph.hpp"
#include "platform/fsm/state_machine.hpp"
#include "shell/register_types.hpp"
#include "tests/support/result_assertions.hpp"

namespace widget_testing {

namespace {
// An argument that holds no text is recorded as "?", so the call still shows up in the record.
std::string textOf(const plat::Value& arg) {
  const std::string* t = std::get_if<std::string>(&arg);
  return t ? *t : std::string("?");
}
}  // namespace

void LifeProbe::Startup() {
  calls->push_back("Startup()");
  TqObject::Startup();
}

// Continues with the base start-up that takes no argument. The qualified call bypasses the
// override above, so one start-up leaves one entry in the record.
void LifeProbe::Startup(const plat::Value& arg) {
  calls->push_back("Startup(" + textOf(arg) + ")");
  TqObject::Startup();
}

void LifeProbe::Quit() {
  calls->push_back("Quit()");
  TqObject::Quit();
}

void LifeProbe::Kill() {
  calls->push_back("Kill()");
  TqObject::Kill();
}

void registerProbes() {
  registerShellTypes();
  registerMatchTypes();
  static const int key = 0;
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  // The address of the static key identifies this registration. SetUp runs for each test, but the
  // probes are registered only the first time in a process.
  if (!reg.once(&key)) return;
  reg.component<LifeProbe, TqObject>("WidgetLifeProbe");
  reg.component<MessageProbe>("WidgetMessageProbe")
      .method("Hit", &MessageProbe::Hit)
      .method("HitWith", &MessageProbe::HitWith);
}

void WidgetFixture::SetUp() {
  registerProbes();
  ShellFixture::SetUp();
  // A fatal failure inside startShell ends this SetUp as well.
  ASSERT_NO_FATAL_FAILURE(startShell({"click"}));
}

void WidgetFixture::TearDown() {
  // The machine was installed outside the fixture, so it would otherwise remain set for the next
  // test.
  SetMainStateMachine(nullptr);
  ShellFixture::TearDown();
}

plat::GameObject& WidgetFixture::make(const std::string& name, bool active, plat::GameObject* parent) {
  plat::GameObject& g = engine().createObject(name);
  if (parent) g.transform().setParent(&parent->transform(), false);
  g.setActive(active);
  return g;
}

plat::GameObject& WidgetFixture::build(const std::string& json) {
  // Malformed JSON makes parse() throw, which fails the test. The parsed document is shared with
  // the template, not copied.
  auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(json));
  plat::Result<plat::GameObject*> g =
      plat::instantiate(plat::Template{doc->value("name", std::string("template")), "test template", doc});
  EXPECT_TRUE(g) << tenring::testing::messageOf(g);
  // Named as in its description, as a scene's objects are (a copy would be
  // "(clone)").
  (*g)->setName(doc->value("name", std::string("template")));
  return **g;
}

void WidgetFixture::press(plat::Component& c) {
  plat::Button* b = c.getComponent<plat::Button>();
  // The assertion leaves only this function; the calling test carries on after a missing button.
  ASSERT_NE(b, nullptr) << c.name() << " has no button";
  b->click();
}

GameObjectProvider& WidgetFixture::registry(const std::vector<plat::GameObject*>& objects) {
  plat::GameObject& g = make("GameObjectProvider", false);
  auto* p = g.addComponent<GameObjectProvider>();
  // The list is filled while the object is inactive, so it is complete when activation runs the
  // provider's hooks.
  for (plat::GameObject* o : objects) p->preparedObjects.emplace_back(o);
  g.setActive(true);
  EXPECT_EQ(GameObjectProvider::Instance(), p);
  return *p;
}

plat::fsm::StateMachine& WidgetFixture::mainMachine(const std::string& state) {
  // Every state names the events the menus may send, so a wrong event shows
  // as a wrong state ("stray").
  static const char* kGraph = R"({"start": "title", "states": [
      {"name": "title", "transitions": {"AIRGUN": "airgun", "BACK": "stray", "SHOP": "shop"}},
      {"name": "airgun", "transitions": {"BACK": "title", "SHOP": "shop", "VS": "vs"}},
      {"name": "shotgun", "transitions": {"BACK": "title"}},
      {"name": "airpistol", "transitions": {"BACK": "title"}},
      {"name": "shop", "transitions": {"BACK": "stray"}},
      {"name": "vs", "transitions": {"BACK": "stray", "BACK_AIRGUN": "airgun", "BACK_SHOTGUN": "shotgun",
                                     "BACK_AIRPISTOL": "airpistol"}},
      {"name": "stray"}]})";
  auto graph = plat::fsm::parseGraph(nlohmann::json::parse(kGraph), "main", "");
  EXPECT_TRUE(graph) << tenring::testing::messageOf(graph);
  plat::GameObject& g = make("GameControl");
  auto* fsm = g.addComponent<plat::fsm::StateMachine>();
  EXPECT_TRUE(fsm->setGraph(*graph));
  // The start state is entered during a frame, so this step must come before a different state is
  // set or the active one is read.
  step();  // the machine enters its start state
  if (state != "title") {
    EXPECT_TRUE(fsm->setState(state)) << state;
  }
  EXPECT_EQ(fsm->activeStateName(), state);
  // Installed last, so the menus first see the machine in the requested state.
  SetMainStateMachine(fsm);
  return *fsm;
}

DataClass& WidgetFixture::hub() {
  // A live hub is returned as it is, with whatever data the test has already put there; DataInit
  // runs only on a new one.
  if (DataClass* live = DataClass::Instance()) return *live;
  plat::GameObject& g = make("DataClass");
  auto* hub = g.addComponent<DataClass>();
  EXPECT_EQ(DataClass::Instance(), hub);
  hub->DataInit();
  return *hub;
}

}  // namespace widget_testing
