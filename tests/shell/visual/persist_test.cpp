/*
 * Writes small JSON scenes, loads them one after another and checks which persisting objects are
 * still there. Survivors are told apart by object name, and copies are counted through their
 * shared tag "Keep". Each load is followed by one frame before anything is checked. The order of
 * loads is the point of every test, since an object kept from one scene meets the copies that the
 * next one brings.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/start_flag_state.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"
#include "shell/visual/followers.hpp"
#include "tests/shell/visual/visual_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;

class PersistTest : public visual_testing::VisualFixture {
 protected:
  void SetUp() override {
    VisualFixture::SetUp();
    // Lists the two scene names the tests load; the scene files themselves are written by each
    // test.
    writeSceneList({"first", "second"});
  }
  // A scene holding a plain object and, for each entry, a persisting one
  // of that name with the tag "Keep".
  void writeScene(const std::string& name, std::initializer_list<std::string> keepers, const std::string& persist) {
    // The plain object carries the scene's name, so its presence tells which scene is loaded.
    std::string objects = R"({"name": "plain )" + name + R"("})";
    for (const std::string& k : keepers)
      objects += R"(, {"name": ")" + k + R"(", "tag": "Keep", "components": [{"type": "TqPersist", )" + persist + "}]}";
    writeAsset("scenes/" + name + ".json", R"({"objects": [)" + objects + "]}");
  }
  void load(const std::string& name) {
    ASSERT_OK(engine().scenes().loadImmediately(name));
    // The frame gives removals asked for during the load time to finish before the checks.
    step();
  }
  bool exists(const std::string& name) const { return engine().find(name) != nullptr; }
};

TEST_F(PersistTest, ThePersistingObjectOutlivesTheSceneAndTheNewCopyGoes) {
  writeScene("first", {"keeper"}, R"("removeThisIfSameTagExist": true)");
  writeScene("second", {"newcomer"}, R"("removeThisIfSameTagExist": true)");
  load("first");
  ASSERT_TRUE(exists("keeper"));
  load("second");
  EXPECT_TRUE(exists("keeper")) << "kept across the change";
  EXPECT_FALSE(exists("plain first"));
  EXPECT_TRUE(exists("plain second"));
  EXPECT_FALSE(exists("newcomer")) << "another object carries the tag";
  EXPECT_EQ(engine().findAllWithTag("Keep").size(), 1u);
  // Coming back to the first scene brings no second keeper either.
  load("first");
  // The kept object is already there when its own scene is loaded again, so the fresh copy is the
  // one that goes.
  EXPECT_EQ(engine().findAllWithTag("Keep").size(), 1u);
}

TEST_F(PersistTest, CopiesArrivingTogetherLeaveOne) {
  // As roots, each is switched on in turn; as children of one object, all
  // are active before the first one awakes.
  writeScene("first", {"one", "two", "three"}, R"("removeThisIfSameTagExist": true)");
  std::string kids;
  for (const char* k : {"one", "two", "three"})
    kids += std::string(kids.empty() ? "" : ", ") + R"({"name": ")" + k +
            R"(", "tag": "Keep", "components": [{"type": "TqPersist", "removeThisIfSameTagExist": true}]})";
  // The group has no persist component of its own; only its three children do.
  writeAsset("scenes/second.json", R"({"objects": [{"name": "group", "children": [)" + kids + "]}]}");
  for (const char* scene : {"first", "second"}) {
    SCOPED_TRACE(scene);
    load(scene);
    EXPECT_EQ(engine().findAllWithTag("Keep").size(), 1u);
    // The survivor has to go before the next scene, or it would be kept and the copies arriving
    // there would give way to it. Destroying its root works whether it stands alone or still hangs
    // under the group.
    for (GameObject* k : engine().findAllWithTag("Keep")) engine().destroy(k->transform().root()->gameObject());
    step();
  }
}

TEST_F(PersistTest, WithoutTheTagRuleEveryCopyIsKept) {
  writeScene("first", {"keeper"}, R"("removeThisIfSameTagExist": false)");
  writeScene("second", {"newcomer"}, R"("removeThisIfSameTagExist": false)");
  load("first");
  load("second");
  EXPECT_TRUE(exists("keeper"));
  EXPECT_TRUE(exists("newcomer"));
  load("first");
  // The count goes from one to two to three over the loads, because no copy gives way.
  EXPECT_EQ(engine().findAllWithTag("Keep").size(), 3u) << "the newcomer persists too, and a second keeper came";
}

TEST_F(PersistTest, KillInNotStartSceneRemovesItWhenTheAppDidNotStartAtTheBoot) {
  writeScene("first", {"keeper"}, R"("killInNotStartScene": true)");
  // With no keepers listed the settings text is unused, and the second scene holds just its plain
  // object.
  writeScene("second", {}, "");
  StartFlagState::isStart(false);
  load("first");
  EXPECT_FALSE(exists("keeper"));
  // The same scene is loaded again with only the flag changed, so the different outcome comes from
  // the flag.
  StartFlagState::isStart(true);
  load("first");
  ASSERT_TRUE(exists("keeper")) << "started through the boot scene";
  load("second");
  EXPECT_TRUE(exists("keeper"));
}

}  // namespace
