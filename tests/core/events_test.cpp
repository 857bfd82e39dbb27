#include "core/events.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/math/math.hpp"

namespace {

// A listener with three operations that write their letter to a shared log
// and may then do something to the channel.
struct Probe {
  Probe(std::string* l, TqAction<int>* c, std::function<void(Probe&)> a = {}, std::function<void(Probe&)> b = {})
      : log(l), channel(c), afterA(std::move(a)), afterB(std::move(b)) {}

  std::string* log;
  TqAction<int>* channel;
  std::function<void(Probe&)> afterA, afterB, afterC;

  void A(int) { run('A', afterA); }
  void B(int) { run('B', afterB); }
  void C(int) { run('C', afterC); }

 private:
  void run(char letter, const std::function<void(Probe&)>& then) {
    *log += letter;
    if (then) then(*this);
  }
};

using Op = void (Probe::*)(int);

Op opOf(char letter) {
  return letter == 'A' ? &Probe::A : letter == 'B' ? &Probe::B : &Probe::C;
}

// One step of a subscription script, always with a freshly made handler.
enum class Form { addPlain, removePlain, addDedup, removeDedup, addJust, removeJust };
struct Step {
  Form form;
  char handler;
};

void apply(TqAction<int>& channel, Probe& probe, const Step& s) {
  const TqHandler<int> h(&probe, opOf(s.handler));
  switch (s.form) {
    case Form::addPlain: channel.add_onAction(h); break;
    case Form::removePlain: channel.remove_onAction(h); break;
    case Form::addDedup: channel.add_OnAction(h); break;
    case Form::removeDedup: channel.remove_OnAction(h); break;
    case Form::addJust: channel.add_JustAction(h); break;
    case Form::removeJust: channel.remove_JustAction(h); break;
  }
}

struct SubscriptionCase {
  const char* name;
  std::vector<Step> steps;
  const char* calledOnRaise;
};

constexpr Form P = Form::addPlain, RP = Form::removePlain, D = Form::addDedup, RD = Form::removeDedup,
               J = Form::addJust, RJ = Form::removeJust;

TEST(TqAction, SubscriptionFormsDecideWhoIsCalled) {
  const SubscriptionCase cases[] = {
      {"no subscribers", {}, ""},
      {"dedup add twice keeps one", {{D, 'A'}, {D, 'A'}}, "A"},
      {"plain add twice keeps two", {{P, 'A'}, {P, 'A'}}, "AA"},
      {"one plain remove after two plain adds", {{P, 'A'}, {P, 'A'}, {RP, 'A'}}, "A"},
      {"plain remove of a stranger", {{D, 'A'}, {RP, 'B'}}, "A"},
      {"dedup remove of a stranger", {{D, 'A'}, {RD, 'B'}}, "A"},
      {"remove from an empty channel", {{RP, 'A'}, {RD, 'A'}, {RJ, 'A'}}, ""},
      {"just replaces everyone", {{D, 'A'}, {D, 'B'}, {J, 'C'}}, "C"},
      {"just on an empty channel", {{J, 'C'}}, "C"},
      {"add order is call order", {{D, 'A'}, {D, 'B'}, {D, 'C'}}, "ABC"},
      {"re-adding goes to the end", {{D, 'A'}, {D, 'B'}, {D, 'C'}, {RD, 'B'}, {D, 'B'}}, "ACB"},
      {"plain remove takes the last equal entry", {{P, 'A'}, {P, 'B'}, {P, 'A'}, {RP, 'A'}}, "AB"},
      {"just remove takes the last equal entry", {{P, 'A'}, {P, 'B'}, {P, 'A'}, {RJ, 'A'}}, "AB"},
      {"dedup remove takes the last equal entry", {{P, 'A'}, {P, 'B'}, {P, 'A'}, {RD, 'A'}}, "AB"},
      {"dedup add sees a plain duplicate", {{P, 'A'}, {P, 'A'}, {D, 'A'}}, "AA"},
      {"removing the last one empties", {{D, 'A'}, {RD, 'A'}}, ""},
      {"emptied channel takes new subscribers", {{D, 'A'}, {RD, 'A'}, {D, 'B'}}, "B"},
      {"adds after just", {{D, 'A'}, {J, 'B'}, {D, 'A'}}, "BA"},
  };
  for (const SubscriptionCase& c : cases) {
    std::string log;
    TqAction<int> channel;
    Probe probe{&log, &channel};
    for (const Step& s : c.steps) apply(channel, probe, s);
    channel.doAction(0);
    EXPECT_EQ(log, c.calledOnRaise) << c.name;
    // Subscriptions last: a second raise calls the same again.
    log.clear();
    channel.doAction(0);
    EXPECT_EQ(log, c.calledOnRaise) << c.name << " (second raise)";
  }
}

struct RaiseChangeCase {
  const char* name;
  const char* subscribed;
  // What A, B or C does to the channel while it is being called.
  std::function<void(Probe&)> afterA, afterB;
  const char* firstRaise;
  const char* secondRaise;
};

TEST(TqAction, ChangesDuringARaiseShowOnTheNextRaise) {
  auto remove = [](char who) { return [who](Probe& p) { p.channel->remove_OnAction(&p, opOf(who)); }; };
  auto add = [](char who) { return [who](Probe& p) { p.channel->add_OnAction(&p, opOf(who)); }; };
  const RaiseChangeCase cases[] = {
      {"a handler removes itself", "AB", remove('A'), nullptr, "AB", "B"},
      {"an earlier handler removes a later one", "ABC", remove('C'), nullptr, "ABC", "AB"},
      {"a later handler removes an earlier one", "AB", nullptr, remove('A'), "AB", "B"},
      {"a handler adds a new one", "AB", add('C'), nullptr, "AB", "ABC"},
      {"a handler replaces everyone", "AB", [](Probe& p) { p.channel->add_JustAction(&p, &Probe::C); }, nullptr, "AB",
       "C"},
      {"handlers remove each other", "AB", remove('B'), remove('A'), "AB", ""},
  };
  for (const RaiseChangeCase& c : cases) {
    std::string log;
    TqAction<int> channel;
    Probe probe{&log, &channel, c.afterA, c.afterB};
    for (const char* s = c.subscribed; *s; ++s) channel.add_OnAction(&probe, opOf(*s));
    channel.doAction(1);
    EXPECT_EQ(log, c.firstRaise) << c.name;
    // Only the first raise changes the list.
    probe.afterA = nullptr;
    probe.afterB = nullptr;
    log.clear();
    channel.doAction(2);
    EXPECT_EQ(log, c.secondRaise) << c.name;
  }
}

TEST(TqAction, ARaiseInsideARaiseWalksTheListCurrentThen) {
  std::string log;
  TqAction<int> channel;
  Probe probe{&log, &channel};
  bool nested = false;
  probe.afterA = [&](Probe& p) {
    if (nested) return;
    nested = true;
    p.channel->add_OnAction(&p, &Probe::C);
    p.channel->doAction(0);  // sees C, the outer raise does not
  };
  channel.add_OnAction(&probe, &Probe::A);
  channel.add_OnAction(&probe, &Probe::B);
  channel.doAction(0);
  EXPECT_EQ(log,
            "A"
            "ABC"
            "B");
}

struct Base {
  int* calls = nullptr;
  virtual ~Base() = default;
  void plain(int) { ++*calls; }
  virtual void turn(int) { *calls += 100; }
  void reading(int) const { ++*calls; }
};
struct Derived : Base {
  void turn(int) override { *calls += 10; }
};
struct Left {
  int left = 0;
  void l(int) {}
};
struct Right {
  int right = 0;
  void r(int v) { right = v; }
};
struct Both : Left, Right {};

void freeOne(int) {}
void freeTwo(int) {}

TEST(TqHandler, EqualByReceiverAndOperation) {
  int calls = 0;
  Derived d, other;
  d.calls = other.calls = &calls;
  const Base& constD = d;
  Both both;

  struct Row {
    const char* name;
    TqHandler<int> a, b;
    bool equal;
  };
  const Row rows[] = {
      {"same receiver and operation", {&d, &Base::plain}, {&d, &Base::plain}, true},
      {"the receiver through its base", {&d, &Base::plain}, {static_cast<Base*>(&d), &Base::plain}, true},
      {"another receiver", {&d, &Base::plain}, {&other, &Base::plain}, false},
      {"another operation", {&d, &Base::plain}, {&d, &Base::turn}, false},
      {"a virtual operation", {&d, &Base::turn}, {static_cast<Base*>(&d), &Base::turn}, true},
      {"a const receiver", {&constD, &Base::reading}, {&constD, &Base::reading}, true},
      {"a second base of the receiver", {&both, &Right::r}, {static_cast<Right*>(&both), &Right::r}, true},
      {"two bases of one object", {&both, &Right::r}, {&both, &Left::l}, false},
      {"the same free function", {&freeOne}, {&freeOne}, true},
      {"two free functions", {&freeOne}, {&freeTwo}, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.a == r.b, r.equal) << r.name;
    EXPECT_EQ(r.b == r.a, r.equal) << r.name;
  }
}

TEST(TqHandler, CallsTheOperationOnItsReceiver) {
  int calls = 0;
  Derived d;
  d.calls = &calls;
  TqHandler<int>(static_cast<Base*>(&d), &Base::turn)(0);
  EXPECT_EQ(calls, 10) << "a virtual operation reaches the override";
  Both both;
  TqHandler<int>(&both, &Right::r)(7);
  EXPECT_EQ(both.right, 7) << "an operation of a second base gets that base";
}

TEST(TqHandler, ACallableIsEqualOnlyToItselfAndItsCopies) {
  int calls = 0;
  const TqHandler<int> kept([&](int) { ++calls; });
  const TqHandler<int> copy = kept;  // NOLINT(performance-unnecessary-copy-initialization): the copy is tested
  const TqHandler<int> twin([&](int) { ++calls; });
  EXPECT_TRUE(kept == copy);
  EXPECT_FALSE(kept == twin);

  TqAction<int> channel;
  channel.add_OnAction(kept);
  channel.add_OnAction(copy);  // the same handler: still one subscription
  channel.add_OnAction(twin);
  channel.doAction(0);
  EXPECT_EQ(calls, 2);
  channel.remove_OnAction(copy);
  calls = 0;
  channel.doAction(0);
  EXPECT_EQ(calls, 1) << "removing a copy removed the kept handler, not its twin";
}

TEST(TqAction, EveryArityPassesItsArgumentsUnchanged) {
  int none = 0;
  TqAction<> noArgs;
  noArgs.add_OnAction(TqHandler<>([&] { ++none; }));
  noArgs.doAction();
  EXPECT_EQ(none, 1);

  bool flag = false;
  TqAction<bool> one;
  one.add_OnAction(TqHandler<bool>([&](bool b) { flag = b; }));
  one.doAction(true);
  EXPECT_TRUE(flag);

  std::string name;
  int32_t level = 0;
  TqAction<std::string, int32_t> two;
  two.add_OnAction(TqHandler<std::string, int32_t>([&](const std::string& n, int32_t l) {
    name = n;
    level = l;
  }));
  two.doAction("zoom", -3);
  EXPECT_EQ(name, "zoom");
  EXPECT_EQ(level, -3);

  struct Listener {
    double last = 0;
    plat::Vec2 at{0.f};
    float f = 0;
    void On(double d, plat::Vec2 p, float x) {
      last = d;
      at = p;
      f = x;
    }
  } listener;
  TqAction<double, plat::Vec2, float> three;
  three.add_OnAction(&listener, &Listener::On);
  three.doAction(45000.25, plat::Vec2(3.5f, -1.f), 0.125f);
  EXPECT_EQ(listener.last, 45000.25);
  EXPECT_EQ(listener.at, plat::Vec2(3.5f, -1.f));
  EXPECT_EQ(listener.f, 0.125f);
}

TEST(TqAction, ACopyKeepsTheSubscribersOfTheMomentAndThenGoesItsOwnWay) {
  std::string log;
  TqAction<int> original;
  Probe probe{&log, &original};
  original.add_OnAction(&probe, &Probe::A);
  TqAction<int> copy = original;
  original.add_OnAction(&probe, &Probe::B);
  copy.add_OnAction(&probe, &Probe::C);
  original.doAction(0);
  copy.doAction(0);
  EXPECT_EQ(log,
            "AB"
            "AC");
}

}  // namespace
