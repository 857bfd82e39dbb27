/*
 * Builds small object trees by code on the shell's engine and drives one component per test. The
 * usual path is to add the component, set its public fields, call its method or step frames, then
 * read the result from the engine object it acts on: a mesh, a position, a text, a sorting order
 * or a state name. Each test makes its own objects, but some reach shared engine state such as the
 * time scale, the main state machine, the data hub and the resource cache. The order of calls
 * matters there, because several checks compare behaviour before and after that state is set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/tq_game_mode.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/app.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/time.hpp"
#include "platform/fsm/graph.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/ui/text.hpp"
#include "shell/visual/drawing.hpp"
#include "shell/visual/one_purpose.hpp"
#include "tests/shell/visual/visual_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::Vec3;

class OnePurposeTest : public visual_testing::VisualFixture {};

TEST_F(OnePurposeTest, MeshNumberArrayShowsDigitsFromTheLeftInItsSlots) {
  std::vector<std::shared_ptr<plat::Mesh>> digits;
  // The ten quads have the same shape, so the checks below tell digits apart by pointer and not by
  // content.
  for (int i = 0; i < 10; ++i) digits.push_back(plat::Mesh::makeQuad());
  GameObject& holder = make("number");
  auto* number = holder.addComponent<TqMeshNumberArray>();
  number->numberMeshs = digits;
  std::vector<plat::MeshFilter*> slots;
  for (int i = 0; i < 3; ++i) {
    auto* slot = make("slot" + std::to_string(i), &holder).addComponent<plat::MeshFilter>();
    slots.push_back(slot);
    number->numberObject.emplace_back(slot);
  }
  struct Row {
    int32_t num;
    std::vector<int> shown;  // digit per active slot, left to right
  };
  // The rows run in order on the same slots. 1234 must switch on the two slots that 7 left off and
  // drops its last digit, 50 must switch the third one off again, and 908 leaves all three lit for
  // the negative case.
  const Row rows[] = {{7, {7}}, {1234, {1, 2, 3}}, {50, {5, 0}}, {0, {0}}, {908, {9, 0, 8}}};
  for (const Row& r : rows) {
    number->DisplayNumber(r.num);
    for (size_t i = 0; i < slots.size(); ++i) {
      SCOPED_TRACE(testing::Message() << r.num << ", slot " << i);
      const bool on = i < r.shown.size();
      EXPECT_EQ(slots[i]->gameObject().activeSelf(), on);
      if (on) {
        EXPECT_EQ(slots[i]->mesh, digits[static_cast<size_t>(r.shown[i])]);
      }
    }
  }
  // A negative number is not shown: the last number stays.
  number->DisplayNumber(-4);
  EXPECT_EQ(slots[0]->mesh, digits[9]);
  EXPECT_TRUE(slots[2]->gameObject().activeSelf());
  // A digit list too short leaves that slot empty.
  number->numberMeshs.resize(5);
  // Five meshes leave the indices 0 to 4, so the 4 of 47 is found and the 7 is not. The second
  // slot held the mesh for 0 until now, so a null mesh shows that it was cleared.
  number->DisplayNumber(47);
  EXPECT_EQ(slots[0]->mesh, digits[4]);
  EXPECT_EQ(slots[1]->mesh, nullptr);
}

TEST_F(OnePurposeTest, TitleElementDriftsLeftOnGameTimeAndWrapsAround) {
  GameObject& g = make("cloud");
  g.transform().setLocalPosition({-480, 2, 3});
  g.addComponent<titleElementMove>()->speed = 600;  // 10 a frame at 60 frames a second
  // Two frames take x from -480 to exactly -500, and the limit itself does not wrap.
  step(2);
  EXPECT_FLOAT_EQ(g.transform().localPosition().x, -500) << "not yet below -500";
  // The third frame would reach -510. The object lands on 1000 exactly, so the overshoot is not
  // carried over, and y and z are kept.
  step();
  EXPECT_EQ(g.transform().localPosition(), Vec3(1000, 2, 3)) << "below -500 it jumps to 1000";
  step();
  EXPECT_NEAR(g.transform().localPosition().x, 990, 1e-3) << "and drifts on";
  plat::Time::setTimeScale(0);
  step(5);
  EXPECT_NEAR(g.transform().localPosition().x, 990, 1e-3) << "game time stands still";
  plat::Time::setTimeScale(1);

  // Along its own axis: turned a quarter about z, its -x is the parent's -y.
  GameObject& turned = make("turned");
  turned.transform().setLocalEulerAngles({0, 0, 90});
  // At -499 a move along the parent's x would soon cross the wrap limit, so x must stay put while
  // y takes the whole 10.
  turned.transform().setLocalPosition({-499, 0, 0});
  turned.addComponent<titleElementMove>()->speed = 600;
  step();
  EXPECT_NEAR(turned.transform().localPosition().x, -499, 1e-3);
  EXPECT_NEAR(turned.transform().localPosition().y, -10, 1e-3);
}

TEST_F(OnePurposeTest, AnimToTextChangeStartsTheSelectedDiscipline) {
  auto graph = plat::fsm::parseGraph(nlohmann::json::parse(R"({"name": "main", "start": "intro", "states": [
      {"name": "intro", "transitions": {"START_AIRGUN": "airgun", "START_SHOTGUN": "shotgun",
                                        "START_AIRPISTOL": "airpistol"}},
      {"name": "airgun"}, {"name": "shotgun"}, {"name": "airpistol"}]})"),
                                     "main", "main.fsm.json");
  ASSERT_OK(graph);
  GameObject& control = make("GameControl");
  auto* fsm = control.addComponent<plat::fsm::StateMachine>();
  // The three discipline states have no transitions of their own, so an event can only move the
  // machine while it is in intro.
  ASSERT_OK(fsm->setGraph(*graph));
  step();
  GameObject& intro = make("intro");
  auto* text = intro.addComponent<plat::Text>();
  auto* anim = intro.addComponent<AnimToTextChange>();
  anim->textUI = text;
  anim->ChangeText("READY");
  EXPECT_EQ(text->text, "READY");

  // Neither a hub nor a main machine yet: nothing is sent.
  anim->EndAnimation();
  SetMainStateMachine(fsm);
  anim->EndAnimation();
  EXPECT_EQ(fsm->activeStateName(), "intro");

  GameObject& hubObject = make("DataClass");
  DataClass* hub = hubObject.addComponent<DataClass>();
  ASSERT_EQ(DataClass::Instance(), hub);
  struct Row {
    TqGameMode mode;
    const char* state;
  };
  // The value 7 matches none of the three named modes, so the machine must stay in intro.
  const Row rows[] = {{TqGameMode::ShotGun, "shotgun"},
                      {TqGameMode::AirGun, "airgun"},
                      {TqGameMode::AirPistol, "airpistol"},
                      {static_cast<TqGameMode>(7), "intro"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.state);
    // Each row starts from intro again, because the row before may have left the machine in a
    // state with no way out.
    ASSERT_TRUE(fsm->setState("intro"));
    step();
    ASSERT_EQ(fsm->activeStateName(), "intro");
    hub->gameData.selectedGameMode = r.mode;
    anim->EndAnimation();
    EXPECT_EQ(fsm->activeStateName(), r.state);
  }
}

TEST_F(OnePurposeTest, SendMessageReachesTheTargetsOperationByName) {
  GameObject& target = make("target");
  auto* shape = target.addComponent<plat::ShapeRenderer>();
  auto* order = target.addComponent<RenderOrder>();
  // The fields are set after the component was added to an active object, so the renderer still
  // has order 0 until the operation is called by name.
  order->rend = shape;
  order->orderNum = 7;
  GameObject& sender = make("sender");
  auto* send = sender.addComponent<TqSendMessage>();
  send->SendMessageToTarget("UpdateOrder");  // no target: nothing
  send->target = &target;
  // An operation the target does not have is passed over and leaves the sorting order at 0.
  send->SendMessageToTarget("NoSuchOperation");
  EXPECT_EQ(shape->sortingOrder(), 0);
  send->SendMessageToTarget("UpdateOrder");
  EXPECT_EQ(shape->sortingOrder(), 7);
}

TEST_F(OnePurposeTest, AppVersionShowsTheBuildsVersion) {
  GameObject& g = make("version");
  // The object is off while both components are added, so the version component first becomes
  // active with the text already beside it. The text is then checked without stepping a frame.
  g.setActive(false);
  auto* text = g.addComponent<plat::Text>();
  g.addComponent<AppVersionUI>();
  g.setActive(true);
  EXPECT_NE(plat::App::version(), "0.0.0") << "the build gives the engine its version";
  EXPECT_EQ(text->text, "Ver " + plat::App::version());
}

TEST_F(OnePurposeTest, DisableToGCReleasesAssetsNobodyHolds) {
  writeAsset("resources/materials/tint.mat.json", R"({"shader": "Unlit", "color": "#FF0000"})");
  writeAsset("resources/materials/kept.mat.json", R"({"shader": "Unlit", "color": "#00FF00"})");
  std::shared_ptr<plat::Material> kept = plat::Material::load("materials/kept");
  // The returned pointer lives only to the end of this statement, so afterwards the test holds no
  // reference to tint, while kept stays held by the local variable.
  ASSERT_NE(plat::Material::load("materials/tint"), nullptr);
  ASSERT_NE(kept, nullptr);
  plat::Resources& res = engine().resources();
  // Counted after both loads, so the drop of one below can be pinned on tint.
  const size_t before = res.cachedCount();
  GameObject& g = make("gc");
  g.addComponent<DisableToGC>()->gcExecute = true;
  step();
  EXPECT_EQ(res.cachedCount(), before) << "nothing is released while it is enabled";
  // The release happens during the deactivation itself: the count is read with no frame in
  // between.
  g.setActive(false);
  EXPECT_EQ(res.cachedCount(), before - 1) << "the unheld material goes, the held one stays";
  // Getting the same pointer back shows that the held material was not loaded a second time.
  EXPECT_EQ(plat::Material::load("materials/kept"), kept);
}

}  // namespace
