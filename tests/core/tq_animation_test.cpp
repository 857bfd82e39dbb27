// The count and wait animator, stepped frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tq_animation.hpp"
#include "tests/core/kit_fixture.hpp"

namespace {

using plat::GameObject;
using plat::Ref;

// Collects what the animators report, together with the frame of each report. The handlers capture
// the fixture, so several animators in one test add to the same lists and counters; tests with
// several cases clear what they need between them.
class CountAnimator : public kit_testing::KitFixture {
 protected:
  // A double holds the integer and the float reports alike, so both kinds of count share one list.
  struct Report {
    double value;
    int frame;
  };
  std::vector<Report> reports;
  int finishedAt = -1;
  int finishes = 0;

  std::function<void(int64_t)> onInt() {
    return [this](int64_t v) { reports.push_back({static_cast<double>(v), engine().frameCount()}); };
  }
  std::function<void(float)> onFloat() {
    return [this](float v) { reports.push_back({v, engine().frameCount()}); };
  }
  // The count shows a finish that is called twice, while the frame keeps only the latest call.
  std::function<void()> onFinish() {
    return [this] {
      ++finishes;
      finishedAt = engine().frameCount();
    };
  }
  std::vector<double> values() const {
    std::vector<double> out;
    for (const Report& r : reports) out.push_back(r.value);
    return out;
  }
};

TEST_F(CountAnimator, CountsReportEachStepAndFinishWithTheLast) {
  struct Case {
    const char* what;
    bool real;  // a float count
    double from, to;
    int steps;
    float duration;
    int framesPerStep;  // 0.1 s frames until the time since the last step passes the interval
    std::vector<double> want;
  };
  // The interval is duration / steps. For 1 s in 4 steps it is 0.25 s, passed in the third 0.1 s
  // frame; 1 s in 3 steps needs four frames and 0.9 s in 2 steps needs five. Truncation applies to
  // the amount moved: 10 - 3 = 7, where cutting 6.67 would give 6. The last report lands exactly
  // on the end value.
  const std::vector<Case> cases = {
      {"0 to 100 in 4", false, 0, 100, 4, 1.f, 3, {25, 50, 75, 100}},
      {"10 to 0 in 3, truncated towards zero", false, 10, 0, 3, 1.f, 4, {7, 4, 0}},
      {"-10 to 0 in 3", false, -10, 0, 3, 1.f, 4, {-7, -4, 0}},
      {"0 to 1 in 4", true, 0, 1, 4, 1.f, 3, {0.25, 0.5, 0.75, 1}},
      {"1 to 0 in 2", true, 1, 0, 2, 0.9f, 5, {0.5, 0}},
  };
  for (const Case& c : cases) {
    reports.clear();
    finishedAt = -1;
    GameObject& g = make("counter");
    // Taken before the animator is added, so the frame differences count only the frames it has
    // run.
    const int start = engine().frameCount();
    if (c.real)
      TqAnimation::AddCountFloatAnim(g, static_cast<float>(c.from), static_cast<float>(c.to), c.steps, c.duration,
                                     onFloat(), onFinish());
    else
      TqAnimation::AddCountAnim(g, static_cast<int64_t>(c.from), static_cast<int64_t>(c.to), c.steps, c.duration,
                                onInt(), onFinish());
    // The longest case needs 12 frames. The rest would reveal a report made after the end.
    step(20, 0.1f);
    EXPECT_EQ(values(), c.want) << c.what;
    // Each step is reported in the first frame whose time since the last
    // step passes the interval; the excess is dropped, so steps are evenly
    // spaced in frames.
    for (size_t i = 0; i < reports.size(); ++i)
      EXPECT_EQ(reports[i].frame - start, c.framesPerStep * static_cast<int>(i + 1)) << c.what << " step " << i;
    // The finish call comes in the same frame as the last report, and the animator then removes
    // itself from the object.
    EXPECT_EQ(finishedAt, reports.empty() ? -1 : reports.back().frame) << c.what;
    EXPECT_EQ(g.getComponent<TqAnimation>(), nullptr) << c.what;
  }
}

TEST_F(CountAnimator, ACountWithEqualEndsReportsOnceAndFinishesAtOnce) {
  GameObject& g = make("counter");
  // Both handlers run before this call returns, and by then the component is already gone.
  // Whatever the handlers use must be ready beforehand.
  TqAnimation::AddCountAnim(g, 5, 5, 4, 1.f, onInt(), onFinish());
  EXPECT_EQ(values(), (std::vector<double>{5}));
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(g.getComponent<TqAnimation>(), nullptr);
  step(20, 0.1f);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(finishes, 1);
}

TEST_F(CountAnimator, LongFramesReportOneStepPerFrame) {
  GameObject& g = make("counter");
  const int start = engine().frameCount();
  TqAnimation::AddCountAnim(g, 0, 100, 4, 1.f, onInt(), onFinish());
  // Each 0.5 s frame is worth two intervals of 0.25 s, but just one step is reported per frame. No
  // value is skipped; the count takes longer instead.
  step(10, 0.5f);
  EXPECT_EQ(values(), (std::vector<double>{25, 50, 75, 100}));
  EXPECT_EQ(finishedAt - start, 4);  // 2 s for a 1 s count
}

TEST_F(CountAnimator, ACountWithoutStepsNeverAdvances) {
  GameObject& g = make("counter");
  // With zero steps there is neither a report nor a finish, and the component stays on the object
  // until something else removes it.
  TqAnimation::AddCountAnim(g, 0, 10, 0, 1.f, onInt(), onFinish());
  step(50, 0.1f);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(finishes, 0);
  EXPECT_NE(g.getComponent<TqAnimation>(), nullptr);
}

TEST_F(CountAnimator, WaitsFollowTheirClockThroughAPause) {
  struct Case {
    const char* what;
    bool realTime;
    bool wantDuringPause;
  };
  for (const Case c : {Case{"real time", true, true}, Case{"game time", false, false}}) {
    finishes = 0;
    engine().setTimeScale(1);
    step(3, 0.1f);
    GameObject& g = make("waiter");
    TqAnimation::AddWaitAnim(g, 1.f, onFinish(), c.realTime);
    // The pause begins before the waiter has run a single frame, so a game-time wait still has its
    // whole second left afterwards. The pause lasts 3 s, long enough for the real-time wait to end
    // within it.
    engine().setTimeScale(0);
    step(30, 0.1f);
    EXPECT_EQ(finishes == 1, c.wantDuringPause) << c.what;
    engine().setTimeScale(1);
    step(10, 0.1f);
    if (!c.wantDuringPause) {
      EXPECT_EQ(finishes, 0) << c.what << ": the whole second is left after the pause";
    }
    step(10, 0.1f);
    EXPECT_EQ(finishes, 1) << c.what;
  }
}

// The smoothed frame time fades out over several frames after a pause
// begins; a game-time animator must not gain that time.
TEST_F(CountAnimator, GameTimeStandsStillFromTheFirstPausedFrame) {
  struct Case {
    const char* what;
    bool count;  // a count of 5 steps, else a wait
    bool realTime;
    bool endsDuringPause;
  };
  const Case cases[] = {
      {"game-time wait", false, false, false},
      {"game-time count", true, false, false},
      {"real-time wait", false, true, true},
      {"real-time count", true, true, true},
  };
  for (const Case& c : cases) {
    finishes = 0;
    reports.clear();
    engine().setTimeScale(1);
    step(3, 0.1f);
    GameObject& g = make("timed");
    TqAnimation* a = c.count ? TqAnimation::AddCountAnim(g, 0, 5, 5, 0.5f, false, onInt(), onFinish(), c.realTime)
                             : TqAnimation::AddWaitAnim(g, 0.5f, onFinish(), c.realTime);
    step(4, 0.1f);  // 0.4 s of the 0.5 s
    // This must be an ASSERT: a finished animator removes itself, and the pointer is read on the
    // next line.
    ASSERT_EQ(finishes, 0) << c.what;
    const float before = a->curTime;
    const size_t reported = reports.size();
    engine().setTimeScale(0);
    step(10, 0.1f);
    EXPECT_EQ(finishes == 1, c.endsDuringPause) << c.what;
    // The animator may be read again only if it did not end during the pause. The comparison is
    // exact, so even a small gain of time in the first paused frames would fail.
    if (!c.endsDuringPause) {
      EXPECT_EQ(a->curTime, before) << c.what;
      EXPECT_EQ(reports.size(), reported) << c.what;
    }
    engine().setTimeScale(1);
    step(20, 0.1f);
    EXPECT_EQ(finishes, 1) << c.what;
  }
}

TEST_F(CountAnimator, ARealTimeCountRunsWhilePaused) {
  GameObject& g = make("counter");
  engine().setTimeScale(0);
  TqAnimation::AddCountAnim(g, 0, 3, 3, 0.3f, false, onInt(), onFinish(), true);
  // Each 0.2 s frame passes the 0.1 s interval, so three frames are enough even though the time
  // scale is 0.
  step(10, 0.2f);
  EXPECT_EQ(values(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(finishes, 1);
}

TEST_F(CountAnimator, TheWaitObjectGoesAwayAtTheEnd) {
  // Without a target object the call creates one named wait, and that object is destroyed along
  // with the animator. The end is therefore checked through the reference, which turns false, and
  // not through the animator pointer.
  TqAnimation* a = TqAnimation::AddWaitAnim(0.5f, onFinish(), false);
  ASSERT_NE(a, nullptr);
  const Ref<GameObject> holder(&a->gameObject());
  EXPECT_EQ(holder->name(), "wait");
  EXPECT_TRUE(a->stopAndDestroyObj);
  step(4, 0.1f);
  EXPECT_TRUE(holder);
  step(3, 0.1f);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(holder);
}

TEST_F(CountAnimator, DisablingTheObjectRemovesOnlyAnimatorsThatMayBeDestroyed) {
  GameObject& g = make("counter");
  TqAnimation::AddCountAnim(g, 0, 4, 4, 1.f, onInt(), onFinish(), /*disableDestroy=*/false);
  step(4, 0.1f);
  ASSERT_EQ(reports.size(), 1u);
  // With the last argument false, disabling the object removes the animator at once, without a
  // step. Enabling the object again does not bring it back, and its finish handler is never
  // called.
  g.setActive(false);
  EXPECT_EQ(g.getComponent<TqAnimation>(), nullptr);
  g.setActive(true);
  step(20, 0.1f);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(finishes, 0);

  GameObject& kept = make("kept");
  // With the argument left out, the animator survives being disabled and finishes after the object
  // is active again.
  TqAnimation::AddCountAnim(kept, 0, 4, 4, 1.f, onInt(), onFinish());
  kept.setActive(false);
  step(5, 0.1f);
  kept.setActive(true);
  step(20, 0.1f);
  EXPECT_EQ(finishes, 1);
}

TEST_F(CountAnimator, StopOnAnObjectRemovesEveryAnimatorSilently) {
  GameObject& g = make("counter");
  TqAnimation::AddCountAnim(g, 0, 4, 4, 1.f, onInt(), onFinish());
  TqAnimation::AddWaitAnim(g, 0.5f, onFinish(), true);
  EXPECT_EQ(g.getComponents<TqAnimation>().size(), 2u);
  // The static form removes counts and waits alike, at once and without calling their finish
  // handlers.
  TqAnimation::Stop(g);
  EXPECT_TRUE(g.getComponents<TqAnimation>().empty());
  step(20, 0.1f);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(finishes, 0);
}

TEST_F(CountAnimator, StopOnAnAnimatorFinishesAtOnce) {
  GameObject& g = make("counter");
  TqAnimation* a = TqAnimation::AddCountAnim(g, 0, 4, 4, 1.f, onInt(), onFinish());
  // The member form behaves differently from the static one: it calls the finish handler right
  // away, reports no end value and leaves the animator in its wait state, so the pointer can still
  // be read.
  a->Stop();
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(a->animState, TqAnimation::AnimState::wait);
  step(20, 0.1f);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(finishes, 1);
}

TEST_F(CountAnimator, OverwriteReusesTheObjectsAnimator) {
  GameObject& g = make("counter");
  std::vector<int64_t> first;
  TqAnimation* a = TqAnimation::AddCountAnim(
      g, 0, 4, 4, 1.f, [&](int64_t v) { first.push_back(v); }, nullptr);
  // The flag before the handlers asks for overwriting. The running animator is taken over with its
  // range and handlers replaced, so the first handler is never called.
  TqAnimation* b = TqAnimation::AddCountAnim(g, 0, 40, 4, 1.f, true, onInt(), onFinish());
  EXPECT_EQ(a, b);
  EXPECT_EQ(g.getComponents<TqAnimation>().size(), 1u);
  step(20, 0.1f);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(values(), (std::vector<double>{10, 20, 30, 40}));

  // Without overwrite a second animator runs beside the first.
  TqAnimation::AddCountFloatAnim(g, 0, 1, 1, 0.1f, onFloat(), nullptr);
  // The earlier count has ended and removed itself, so the two animators found here are both new.
  TqAnimation::AddCountFloatAnim(g, 0, 2, 1, 0.1f, onFloat(), nullptr);
  EXPECT_EQ(g.getComponents<TqAnimation>().size(), 2u);
}

TEST_F(CountAnimator, AFinishHandlerCanStartTheNextCountOnTheSameObject) {
  GameObject& g = make("counter");
  TqAnimation::AddCountAnim(g, 0, 2, 2, 0.2f, true, onInt(),
                            [&] { TqAnimation::AddCountAnim(g, 2, 4, 2, 0.2f, true, onInt(), onFinish()); });
  step(20, 0.1f);
  EXPECT_EQ(values(), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(g.getComponent<TqAnimation>(), nullptr);
}

TEST_F(CountAnimator, ResetStartsACountOver) {
  GameObject& g = make("counter");
  TqAnimation* a = TqAnimation::AddCountAnim(g, 0, 4, 4, 1.f, onInt(), onFinish());
  // The interval is 0.25 s, so seven frames report in the third and the sixth. Without the reset
  // the next seven frames would bring 3 and 4 instead of starting again at 1.
  step(7, 0.1f);
  ASSERT_EQ(values(), (std::vector<double>{1, 2}));
  a->Reset();
  step(7, 0.1f);
  EXPECT_EQ(values(), (std::vector<double>{1, 2, 1, 2}));
}

}  // namespace
