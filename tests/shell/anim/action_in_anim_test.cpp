#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pool_utility.hpp"
#include "core/tq_object.hpp"
#include "data/setting_data.hpp"
#include "platform/anim/animation.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/transform.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/pool/pools.hpp"
#include "shell/anim/action_in_anim.hpp"
#include "shell/audio/audio_provider.hpp"
#include "tests/shell/anim/anim_fixture.hpp"

namespace {

using anim_testing::AnimFixture;
using plat::GameObject;
using plat::Vec3;

// A TqObject that keeps the messages it is sent.
class MessageLog : public TqObject {
 public:
  std::vector<std::string> messages;
  void Message(const std::string& msg) override { messages.push_back(msg); }
};

std::shared_ptr<plat::AnimationClip> Clip(std::string name, float length,
                                          std::vector<plat::AnimationEvent> events = {}) {
  auto c = std::make_shared<plat::AnimationClip>();
  c->setName(std::move(name));
  c->length = length;
  c->events = std::move(events);
  return c;
}

class ActionInAnimTest : public AnimFixture {
 protected:
  void SetUp() override {
    AnimFixture::SetUp();
    spark_ = &build(R"({"name": "spark", "active": false, "scale": [2, 2, 2]})");
    dancer_ = &make("dancer");
    auto* anim = dancer_->addComponent<plat::Animation>();
    anim->playAutomatically = false;
    anim->clip = Clip("idle", 5);
    anim->addClip(Clip("wave", 5), "wave");
    dancer_->setActive(true);
    actor_ = &make("actor");
    actor_->transform().setPosition({3, 4, 5});
    ptc_ = actor_->addComponent<plat::ParticleSystem>();
    ptc_->playOnAwake = false;
    action_ = actor_->addComponent<TqActionInAnim>();
    action_->prefabObj = {spark_};
    action_->particleObj = {ptc_};
    action_->objAnim = {TqAnimObject{dancer_, ""}, TqAnimObject{dancer_, "wave"}};
    action_->poolName = "fx";
    actor_->setActive(true);
  }
  // The copies of the spark template (the template object itself is a copy
  // of its description).
  std::vector<GameObject*> sparks() const {
    std::vector<GameObject*> out;
    engine().forEachObject(true, [&](GameObject& g) {
      if (&g != spark_ && g.name().rfind("spark", 0) == 0) out.push_back(&g);
      return true;
    });
    return out;
  }
  plat::Animation& dance() const { return *dancer_->getComponent<plat::Animation>(); }

  GameObject* spark_ = nullptr;
  GameObject* dancer_ = nullptr;
  GameObject* actor_ = nullptr;
  plat::ParticleSystem* ptc_ = nullptr;
  TqActionInAnim* action_ = nullptr;
};

// Each indexed operation, called by name as an animation event calls it: an
// index equal to its list's length, or negative, does nothing; the first
// entry does the operation's work.
TEST_F(ActionInAnimTest, IndexedOperationsIgnoreIndicesOutsideTheirList) {
  struct Row {
    const char* operation;
    int32_t length;
    std::function<int()> state;  // what the operation changes
  };
  const std::vector<Row> rows = {
      {"PrefabPop", 1, [&] { return static_cast<int>(sparks().size()); }},
      {"PrefabSpawn", 1, [&] { return static_cast<int>(sparks().size()); }},
      {"playAnimOfObject", 2, [&] { return dance().isPlaying() ? 1 : 0; }},
      {"particlePlay", 1, [&] { return ptc_->isPlaying() ? 1 : 0; }},
      {"particleStop", 1, [&] { return ptc_->particleCount() + (ptc_->isPlaying() ? 1000 : 0); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.operation);
    ptc_->play();
    ptc_->emit(3);
    ptc_->stop();  // not playing, three particles alive
    const int before = row.state();
    for (int32_t index : {row.length, -1, row.length + 5}) {
      EXPECT_EQ(plat::sendMessage(*actor_, row.operation, plat::Value(index)), 1) << index;
      EXPECT_EQ(row.state(), before) << index;
    }
    EXPECT_EQ(plat::sendMessage(*actor_, row.operation, plat::Value(int32_t{0})), 1);
    EXPECT_NE(row.state(), before);
    dance().stop();
    ptc_->stop(true, true);
  }
}

TEST_F(ActionInAnimTest, PrefabPopMakesAPlainCopyAtTheActorAndPrefabSpawnTakesItFromThePool) {
  action_->PrefabPop(0);
  ASSERT_EQ(sparks().size(), 1u);
  GameObject* popped = sparks()[0];
  EXPECT_EQ(plat::Pools::get("fx"), nullptr);
  EXPECT_EQ(popped->transform().position(), Vec3(3, 4, 5));
  EXPECT_EQ(popped->transform().parent(), nullptr);

  GameObject& anchor = make("anchor");
  anchor.setTag("fxAnchor");
  anchor.transform().setPosition({-10, 0, 0});
  anchor.transform().setLocalScale({5, 5, 5});
  anchor.setActive(true);
  action_->spawnAnchorTag = "fxAnchor";
  action_->PrefabSpawn(0);
  ASSERT_NE(plat::Pools::get("fx"), nullptr);
  ASSERT_EQ(anchor.transform().childCount(), 1);
  GameObject& spawned = anchor.transform().child(0)->gameObject();
  EXPECT_TRUE(PoolUtility::IsSpawned("fx", spawned));
  EXPECT_TRUE(spawned.activeSelf());
  EXPECT_EQ(spawned.transform().localScale(), Vec3(1, 1, 1));
  const Vec3 at = spawned.transform().position();
  EXPECT_NEAR(glm::length(at - Vec3(3, 4, 5)), 0, 1e-4f);

  // Without a tag the copy has no parent.
  action_->spawnAnchorTag.clear();
  action_->PrefabSpawn(0);
  EXPECT_EQ(anchor.transform().childCount(), 1);
  EXPECT_EQ(sparks().size(), 3u);
}

TEST_F(ActionInAnimTest, DespawnThisObjReturnsASpawnedCopyToItsPool) {
  GameObject& templ = build(R"({"name": "flash", "active": false,
    "components": [{"type": "TqActionInAnim", "poolName": "fx"}]})");
  GameObject* copy = PoolUtility::Spawn("fx", &templ);
  ASSERT_NE(copy, nullptr);
  copy->setActive(true);
  EXPECT_EQ(plat::sendMessage(*copy, "DespawnThisObj"), 1);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_FALSE(copy->destroyRequested());
  EXPECT_EQ(PoolUtility::Spawn("fx", &templ), copy) << "back in the pool, taken again";

  // Not a pooled copy: switched off.
  action_->DespawnThisObj();
  EXPECT_FALSE(actor_->activeSelf());
}

TEST_F(ActionInAnimTest, ObjectAnimationsPlayTheNamedOrTheDefaultClipAndStop) {
  action_->playAnimOfObject(0);
  EXPECT_TRUE(dance().isPlaying("idle"));
  EXPECT_FALSE(dance().isPlaying("wave"));
  action_->playAnimOfObject(1);
  EXPECT_TRUE(dance().isPlaying("wave"));
  action_->objAnim[1].Stop();
  EXPECT_FALSE(dance().isPlaying());
  // An entry whose clip is unknown plays nothing.
  EXPECT_FALSE((TqAnimObject{dancer_, "nope"}.Play()));
  EXPECT_FALSE(dance().isPlaying());
}

TEST_F(ActionInAnimTest, ParticleStopAlsoClearsTheLiveParticles) {
  action_->particlePlay(0);
  EXPECT_TRUE(ptc_->isPlaying());
  ptc_->emit(4);
  action_->particleStop(0);
  EXPECT_FALSE(ptc_->isPlaying());
  EXPECT_EQ(ptc_->particleCount(), 0);
}

// A clip's events reach the TqObject of the animated object: its message
// and its three channels, each once, in the clip's order.
TEST_F(ActionInAnimTest, ClipEventsRaiseTheObjectsChannelsAndMessage) {
  GameObject& g = make("dialog");
  auto* log = g.addComponent<MessageLog>();
  g.addComponent<TqActionInAnim>();
  auto* anim = g.addComponent<plat::Animation>();
  anim->clip = Clip("open", 0.5f,
                    {{0.1f, "sendActionStart", {}},
                     {0.2f, "mesageToObject", plat::Value(std::string("hello"))},
                     {0.3f, "sendActionImpact", {}},
                     {0.5f, "sendActionEnd", {}}});
  std::vector<std::string> heard;
  log->OnActionStart.add_OnAction(TqHandler<>([&] { heard.push_back("start"); }));
  log->OnActionImpact.add_OnAction(TqHandler<>([&] { heard.push_back("impact"); }));
  log->OnActionEnd.add_OnAction(TqHandler<>([&] { heard.push_back("end"); }));
  g.setActive(true);  // plays its default clip
  stepSeconds(0.35f);
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "impact"}));
  EXPECT_EQ(log->messages, std::vector<std::string>{"hello"});
  stepSeconds(0.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "impact", "end"}));

  // Without a TqObject the operations do nothing.
  EXPECT_EQ(plat::sendMessage(*actor_, "sendActionEnd"), 1);
  EXPECT_EQ(plat::sendMessage(*actor_, "mesageToObject", plat::Value(std::string("x"))), 1);
}

TEST_F(ActionInAnimTest, SoundPopPlaysTheNamedSound) {
  auto* provider = make("Audio").addComponent<AudioProvider>();
  TqAudioData pop;
  pop.name = "pop";
  pop.clip = clip("pop");
  provider->audioData = {pop};
  provider->gameObject().setActive(true);
  settings().effectVolume = 1;
  stepSeconds(0.6f);  // past the start-up mute window
  EXPECT_EQ(plat::sendMessage(*actor_, "SoundPop", plat::Value(std::string("pop"))), 1);
  action_->SoundPop("no such sound");
  EXPECT_EQ(plays(), std::vector<std::string>{"pop"});
}

}  // namespace
