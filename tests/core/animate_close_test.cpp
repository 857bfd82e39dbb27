// The animated close of windows and the exclusive screen areas.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/solo_ui_manager.hpp"
#include "core/tq_animate_close.hpp"
#include "platform/anim/anim_assets.hpp"
#include "platform/anim/animator.hpp"
#include "tests/core/kit_fixture.hpp"

namespace {

using plat::Animator;
using plat::GameObject;
using plat::Ref;

constexpr float kDt = 0.05f;

class AnimateClose : public kit_testing::KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    writeAsset("clips/win/idle.clip.json", R"({"length": 1, "wrapMode": "loop"})");
    // The exit animation raises the end channel on its last frame.
    writeAsset("clips/win/exit.clip.json", R"({"length": 0.4, "events": [{"time": 0.4, "function": "ActionEnd"}]})");
    writeAsset("clips/win/exit_silent.clip.json", R"({"length": 0.4})");
    const char* controller = R"({"parameters": [{"name": "exitTrigger", "type": "trigger"}],
      "layers": [{"name": "Base Layer", "defaultState": "idle",
        "states": [{"name": "idle", "clip": "win/idle", "loop": true}, {"name": "exit", "clip": "win/%s"}],
        "transitions": [{"from": "idle", "to": "exit", "conditions": [{"param": "exitTrigger"}]}]}]})";
    char text[1024];
    std::snprintf(text, sizeof text, controller, "exit");
    writeAsset("clips/win/window.controller.json", text);
    std::snprintf(text, sizeof text, controller, "exit_silent");
    writeAsset("clips/win/silent.controller.json", text);
  }

  // A window with an animator on `controller` ("" for none).
  TqAnimateClose& window(const std::string& controller, float quitDuration = 0.5f) {
    GameObject& g = make("window", false);
    if (!controller.empty()) {
      auto* a = g.addComponent<Animator>();
      auto loaded = plat::loadController("win/" + controller);
      EXPECT_TRUE(loaded) << tenring::testing::messageOf(loaded);
      a->controller = loaded.valueOr(nullptr);
    }
    auto* w = g.addComponent<TqAnimateClose>();
    w->quitDuration = quitDuration;
    g.setActive(true);
    step(2, kDt);
    return *w;
  }

  // Steps until `done` holds or `seconds` have passed; the seconds it took.
  template <class F>
  float stepUntil(F done, float seconds) {
    float t = 0;
    while (!done() && t < seconds) {
      step(1, kDt);
      t += kDt;
    }
    return t;
  }
};

TEST_F(AnimateClose, RemembersTheDefaultStateWhenCreated) {
  TqAnimateClose& w = window("window");
  EXPECT_EQ(w.defaultSateName, Animator::stringToHash("idle"));
  EXPECT_EQ(TqAnimateClose::exitTriggerHash, Animator::stringToHash("exitTrigger"));
}

TEST_F(AnimateClose, QuitEndsWhenTheExitAnimationRaisesItsEnd) {
  // A long fallback: only the animation's end can hide the window in time.
  TqAnimateClose& w = window("window", 5.f);
  GameObject& g = w.gameObject();
  w.Quit();
  EXPECT_TRUE(w.isQuit);
  EXPECT_TRUE(g.activeSelf());
  step(6, kDt);  // 0.3 s: the 0.4 s clip is still playing
  EXPECT_TRUE(g.activeSelf());
  const float took = stepUntil([&] { return !g.activeSelf(); }, 1.f);
  EXPECT_FALSE(g.activeSelf());
  EXPECT_LT(took, 0.5f);
  EXPECT_FALSE(w.isQuit);
  EXPECT_FALSE(w.isKill);
}

TEST_F(AnimateClose, QuitFallsBackToTheDurationWhenNoEndIsRaised) {
  TqAnimateClose& w = window("silent");
  GameObject& g = w.gameObject();
  const float start = engine().time();
  w.Quit();
  EXPECT_FLOAT_EQ(w.quitStartTime, start);
  stepUntil([&] { return !g.activeSelf(); }, 2.f);
  EXPECT_FALSE(g.activeSelf());
  // Hidden in the first frame whose game time is past start + 0.5 s.
  EXPECT_GT(engine().time(), start + 0.5f);
  EXPECT_LE(engine().time(), start + 0.5f + kDt + 1e-4f);
}

TEST_F(AnimateClose, FallbackFollowsGameTimeAndWaitsOutAPause) {
  TqAnimateClose& w = window("silent");
  GameObject& g = w.gameObject();
  w.Quit();
  engine().setTimeScale(0);
  step(40, kDt);  // two seconds of real time, none of game time
  EXPECT_TRUE(g.activeSelf());
  engine().setTimeScale(1);
  stepUntil([&] { return !g.activeSelf(); }, 1.f);
  EXPECT_FALSE(g.activeSelf());
}

TEST_F(AnimateClose, KillEndsWithTheAnimationAndDestroysTheWindow) {
  TqAnimateClose& w = window("window", 5.f);
  const Ref<GameObject> g(&w.gameObject());
  w.Kill();
  EXPECT_TRUE(w.isKill);
  stepUntil([&] { return !g; }, 1.f);
  EXPECT_FALSE(g);
}

TEST_F(AnimateClose, WithoutControllerQuitAndKillFinishAtOnce) {
  TqAnimateClose& quitting = window("");
  quitting.Quit();
  EXPECT_FALSE(quitting.gameObject().activeSelf());
  EXPECT_FALSE(quitting.isQuit);

  // Quit on an inactive window does nothing; Kill still destroys it.
  TqAnimateClose& hidden = window("");
  hidden.gameObject().setActive(false);
  hidden.Quit();
  EXPECT_FALSE(hidden.isQuit);
  const Ref<GameObject> ref(&hidden.gameObject());
  hidden.Kill();
  step(1, kDt);
  EXPECT_FALSE(ref);
}

TEST_F(AnimateClose, QuitOnAnInactiveWindowWithAControllerStartsNothing) {
  TqAnimateClose& w = window("window");
  GameObject& g = w.gameObject();
  g.setActive(false);
  w.Quit();
  EXPECT_FALSE(w.isQuit);
  g.setActive(true);
  step(30, kDt);
  EXPECT_TRUE(g.activeSelf());
  EXPECT_EQ(w.anim->currentStateInfo(0).shortNameHash, Animator::stringToHash("idle"));
}

TEST_F(AnimateClose, StartupDuringTheCloseShowsTheDefaultStateAndDropsTheEndHandler) {
  struct Case {
    const char* what;
    bool kill;
  };
  for (const Case c : {Case{"quit", false}, Case{"kill", true}}) {
    TqAnimateClose& w = window("window", 5.f);
    GameObject& g = w.gameObject();
    const Ref<GameObject> ref(&g);
    if (c.kill)
      w.Kill();
    else
      w.Quit();
    step(4, kDt);  // half-way through the exit animation
    ASSERT_EQ(w.anim->currentStateInfo(0).shortNameHash, Animator::stringToHash("exit")) << c.what;

    w.Startup();
    EXPECT_FALSE(w.isQuit) << c.what;
    EXPECT_FALSE(w.isKill) << c.what;
    EXPECT_EQ(w.anim->currentStateInfo(0).shortNameHash, Animator::stringToHash("idle")) << c.what;
    EXPECT_NEAR(w.anim->currentStateInfo(0).normalizedTime, 0.f, 1e-6f) << c.what;

    // A late end event finds no handler, and the fallback no longer runs.
    w.ActionEnd();
    step(20, kDt);
    ASSERT_TRUE(ref) << c.what;
    EXPECT_TRUE(g.activeSelf()) << c.what;
    engine().destroy(g);
    step(1, kDt);
  }
}

// Counts the closes a screen area asks for.
struct AreaScreen : TqAnimateClose {
  int quits = 0, kills = 0;
  using TqAnimateClose::Startup;
  void Quit() override {
    ++quits;
    TqAnimateClose::Quit();
  }
  void Kill() override {
    ++kills;
    TqAnimateClose::Kill();
  }
};

class SoloArea : public kit_testing::KitFixture {
 protected:
  SoloUIManager& area(const std::string& name) {
    GameObject& g = make(name);
    return *g.addComponent<SoloUIManager>();
  }
  // A screen that joins the area when enabled.
  AreaScreen& screen(const std::string& areaName, bool active) {
    GameObject& g = make("screen", false);
    auto* s = g.addComponent<AreaScreen>();
    g.addComponent<SoloAssign>()->soloName = areaName;
    g.setActive(active);
    return *s;
  }
};

TEST_F(SoloArea, EnablingAScreenTakesTheAreaAndClosesTheHolder) {
  SoloUIManager& m = area("popup");
  std::vector<bool> reports;
  TqHandler<bool> listener([&](bool in) { reports.push_back(in); });
  m.OnUIIsInArea.add_OnAction(listener);

  AreaScreen& a = screen("popup", true);
  EXPECT_EQ(m.currentUI.get(), &a.gameObject());
  AreaScreen& b = screen("popup", true);
  EXPECT_EQ(m.currentUI.get(), &b.gameObject());
  EXPECT_EQ(a.quits, 1);
  EXPECT_FALSE(a.gameObject().activeSelf());
  // a is closed while it still holds the area, so it reports leaving
  // before b reports taking it.
  EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));

  b.gameObject().setActive(false);
  EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(m.currentUI.get(), &b.gameObject());
}

TEST_F(SoloArea, PushUIClosesOnlyAnActiveHolderThatIsNotClosingAlready) {
  struct Case {
    const char* what;
    bool holderActive;
    bool holderClosing;
    bool holderDisposable;
    bool pushHolderAgain;
    int quits, kills;
  };
  const Case cases[] = {
      {"active holder is quit", true, false, false, false, 1, 0},
      {"disposable holder is killed", true, false, true, false, 0, 1},
      {"inactive holder is left", false, false, false, false, 0, 0},
      {"closing holder is left", true, true, false, false, 0, 0},
      {"same object changes nothing", true, false, false, true, 0, 0},
  };
  SoloUIManager& m = area("main");
  for (const Case& c : cases) {
    AreaScreen& holder = screen("none", true);
    if (c.holderDisposable) holder.gameObject().setTag("UIInstance");
    m.currentUI = &holder.gameObject();
    holder.gameObject().setActive(c.holderActive);
    holder.isQuit = c.holderClosing;
    GameObject& next = make("next");
    GameObject* pushed = c.pushHolderAgain ? &holder.gameObject() : &next;
    SoloUIManager::PushUI("main", pushed);
    EXPECT_EQ(holder.quits, c.quits) << c.what;
    EXPECT_EQ(holder.kills, c.kills) << c.what;
    EXPECT_EQ(m.currentUI.get(), pushed) << c.what;
    step(1, kDt);
  }
}

TEST_F(SoloArea, UnknownAreasAndReplacedManagers) {
  GameObject& g = make("loose");
  SoloUIManager::PushUI("nowhere", &g);  // nothing, no crash
  AreaScreen& s = screen("nowhere", true);
  EXPECT_TRUE(s.gameObject().activeSelf());

  SoloUIManager& first = area("top");
  SoloUIManager& second = area("top");
  EXPECT_EQ(SoloUIManager::Find("top"), &second);
  SoloUIManager::PushUI("top", &g);
  EXPECT_EQ(second.currentUI.get(), &g);
  EXPECT_EQ(first.currentUI.get(), nullptr);
}

}  // namespace
