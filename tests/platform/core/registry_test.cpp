// Operations called by name through the registry, and messages to the
// components of objects.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/registry.hpp"
#include "tests/platform/core/test_components.hpp"
#include "tests/support/result_assertions.hpp"

namespace coretest {
namespace {

using plat::GameObject;
using plat::MethodInfo;
using plat::Value;

// Equal values of the same alternative; records compare by their content elsewhere.
bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, plat::Record>) {
          return false;
        } else {
          return x == std::get<T>(b);
        }
      },
      a);
}

class RegistryTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    calc_ = engine().createObject("Calc").addComponent<Calculator>();
  }
  const MethodInfo& method(const char* name) {
    const plat::TypeInfo* t = calc_->typeInfo();
    EXPECT_NE(t, nullptr);
    const MethodInfo* m = t ? t->findMethod(name) : nullptr;
    EXPECT_NE(m, nullptr) << name;
    static MethodInfo none;
    return m ? *m : none;
  }
  Calculator* calc_ = nullptr;
};

TEST_F(RegistryTest, RegisteredTypesAreFoundByNameAndByCppType) {
  const plat::ComponentType* byName = plat::TypeRegistry::instance().find("Calculator");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(plat::TypeRegistry::instance().find(typeid(Calculator)), byName);
  EXPECT_EQ(calc_->typeInfo(), byName->info) << "a component added by code carries its registered type";
  EXPECT_EQ(plat::TypeRegistry::instance().find("NotRegistered"), nullptr);
  EXPECT_EQ(calc_->typeInfo()->findMethod("noSuchMethod"), nullptr);
}

// A type registered before its base would lose the base's fields and
// operations; every build stops there.
struct UnregisteredBase : plat::Component {};
struct DerivedOfUnregistered : UnregisteredBase {};

TEST(RegistryDeathTest, ATypeRegisteredBeforeItsBaseStopsTheProgram) {
  auto registerDerived = [] {
    plat::TypeRegistry::instance().component<DerivedOfUnregistered, UnregisteredBase>("RegistryDerivedOfUnregistered");
  };
  EXPECT_DEATH(registerDerived(), "'RegistryDerivedOfUnregistered' is registered before its base type");
}

struct CallCase {
  const char* name;
  const char* method;
  std::vector<Value> args;
  Value expected;
  const char* resultType;
};

class CallByName : public RegistryTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(CallByName, WithMatchingArguments) {
  const CallCase& c = GetParam();
  const MethodInfo& m = method(c.method);
  ASSERT_TRUE(m.invoke);
  EXPECT_EQ(m.result->fullName, c.resultType);
  EXPECT_EQ(m.params.size(), c.args.size());
  plat::Result<Value> called = plat::invokeChecked(m, calc_, c.args);
  ASSERT_OK(called);
  const Value& result = *called;
  EXPECT_EQ(result.index(), c.expected.index());
  if (std::holds_alternative<plat::Record>(result)) {
    auto price = std::any_cast<Price>(std::get<plat::Record>(result).value);
    EXPECT_EQ(price.amount, 12);
    EXPECT_EQ(price.currency, "gold");
    EXPECT_EQ(plat::typeNameOf(result), "Test.Price");
  } else {
    EXPECT_TRUE(sameValue(result, c.expected));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Results, CallByName,
    ::testing::Values(
        CallCase{"int", "add", {Value(int32_t{2}), Value(int32_t{40})}, Value(int32_t{42}), "System.Int32"},
        CallCase{"float", "half", {Value(3.f)}, Value(1.5f), "System.Single"},
        CallCase{"string", "greet", {Value(std::string("ann"))}, Value(std::string("hello ann")), "System.String"},
        CallCase{"bool", "isEven", {Value(int32_t{4})}, Value(true), "System.Boolean"},
        CallCase{"void", "poke", {}, Value(), "System.Void"},
        CallCase{"record", "price", {Value(int32_t{12})}, Value(plat::Record{}), "Test.Price"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, AVoidCallHasItsEffect) {
  ASSERT_OK(plat::invokeChecked(method("poke"), calc_, {}));
  EXPECT_EQ(calc_->pokes, 1);
}

struct MismatchCase {
  const char* name;
  const char* method;
  std::vector<Value> args;
  const char* error;
};

class CallMismatch : public RegistryTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(CallMismatch, IsRefusedWithTheReason) {
  const MismatchCase& c = GetParam();
  plat::Result<Value> called = plat::invokeChecked(method(c.method), calc_, c.args);
  ASSERT_FALSE(called);
  EXPECT_EQ(called.error().message(), c.error);
  EXPECT_EQ(calc_->pokes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CallMismatch,
    ::testing::Values(
        MismatchCase{"floatForInt",
                     "add",
                     {Value(1.5f), Value(int32_t{1})},
                     "Parameters do not match method signature.\nParameter 0 (System.Single) should be of type: "
                     "System.Int32"},
        MismatchCase{"secondArgument",
                     "add",
                     {Value(int32_t{1}), Value(std::string("x"))},
                     "Parameters do not match method signature.\nParameter 1 (System.String) should be of type: "
                     "System.Int32"},
        MismatchCase{"doubleForFloat",
                     "half",
                     {Value(2.0)},
                     "Parameters do not match method signature.\nParameter 0 (System.Double) should be of type: "
                     "System.Single"},
        MismatchCase{"int64ForInt",
                     "isEven",
                     {Value(int64_t{2})},
                     "Parameters do not match method signature.\nParameter 0 (System.Int64) should be of type: "
                     "System.Int32"},
        MismatchCase{
            "tooFew", "add", {Value(int32_t{1})}, "Parameter count does not match method signature: expected 2, got 1"},
        MismatchCase{
            "tooMany", "poke", {Value(true)}, "Parameter count does not match method signature: expected 0, got 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, TypeNamesOfValues) {
  GameObject& g = engine().createObject("G");
  struct Case {
    Value v;
    const char* name;
  } cases[] = {
      {Value(), "null"},
      {Value(true), "System.Boolean"},
      {Value(int32_t{1}), "System.Int32"},
      {Value(int64_t{1}), "System.Int64"},
      {Value(1.f), "System.Single"},
      {Value(1.0), "System.Double"},
      {Value(std::string("s")), "System.String"},
      {Value(plat::Vec3(0.f)), "plat.Vector3"},
      {Value(plat::Ref<GameObject>(&g)), "plat.GameObject"},
      {Value(plat::Ref<plat::Object>(calc_)), "Calculator"},
      {Value(plat::Ref<plat::Object>(&g)), "plat.Object"},
      {plat::ValueTraits<Price>::to(Price{1, "x"}), "Test.Price"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::typeNameOf(c.v), c.name) << c.name;
}

TEST(FieldCodecTest, EasesAreReadByNameOrNumber) {
  struct Case {
    const char* json;
    plat::ease::Ease expected;
  } good[] = {
      {R"("InOutSine")", plat::ease::Ease::InOutSine},
      {R"("easeOutQuad")", plat::ease::Ease::OutQuad},
      {R"("linear")", plat::ease::Ease::Linear},
      {"30", plat::ease::Ease::InOutBounce},
  };
  for (const Case& c : good) {
    plat::LoadSession s;
    plat::ease::Ease out = plat::ease::Ease::InBack;
    EXPECT_TRUE(plat::FieldCodec<plat::ease::Ease>::read(out, nlohmann::json::parse(c.json), s, {})) << c.json;
    EXPECT_EQ(out, c.expected) << c.json;
  }
  struct Bad {
    const char* json;
    const char* message;
  } bad[] = {
      {R"("Wobbly")", "unknown ease \"Wobbly\""},
      {"31", "ease number out of range"},
      {"-1", "ease number out of range"},
      {"1.5", "expected an ease name"},
  };
  for (const Bad& c : bad) {
    plat::LoadSession s;
    plat::LoadContext where{"f.json", "Root", "Mover", "easeType"};
    plat::ease::Ease out = plat::ease::Ease::InBack;
    EXPECT_FALSE(plat::FieldCodec<plat::ease::Ease>::read(out, nlohmann::json::parse(c.json), s, where)) << c.json;
    ASSERT_TRUE(s.error) << c.json;
    EXPECT_NE(s.error->message().find(c.message), std::string::npos) << s.error->message();
    EXPECT_NE(s.error->message().find("field 'easeType'"), std::string::npos) << s.error->message();
    EXPECT_EQ(out, plat::ease::Ease::InBack) << "a bad value leaves the field as it was";
  }
}

class MessageTest : public CoreTest {};

TEST_F(MessageTest, ReachesEveryComponentWithTheOperation) {
  GameObject& g = engine().createObject("G");
  auto* p = g.addComponent<Pinger>();
  auto* h = g.addComponent<Holder>();  // registered, without the operation
  auto* e = g.addComponent<Echo>();
  (void)h;
  EXPECT_EQ(plat::sendMessage(g, "ping"), 2);
  EXPECT_EQ(p->pings, 1);
  EXPECT_EQ(e->pings, 1);
  EXPECT_EQ(plat::sendMessage(g, "nobodyHasThis"), 0);

  EXPECT_EQ(plat::sendMessage(g, "setLevel", Value(int32_t{7})), 1);
  EXPECT_EQ(p->level, 7);
  EXPECT_EQ(plat::sendMessage(g, "setLevel", Value(7.f)), 0) << "an argument of another type is not taken";
  EXPECT_EQ(plat::sendMessage(g, "setLevel"), 0);
  EXPECT_EQ(p->level, 7);
  g.sendMessage("ping");
  EXPECT_EQ(p->pings, 2);
}

TEST_F(MessageTest, InactiveObjectsGetNone) {
  GameObject& parent = engine().createObject("Parent");
  GameObject& g = engine().createObject("G");
  g.transform().setParent(&parent.transform());
  auto* p = g.addComponent<Pinger>();
  parent.setActive(false);
  EXPECT_EQ(plat::sendMessage(g, "ping"), 0);
  EXPECT_EQ(plat::broadcastMessage(parent, "ping"), 0);
  EXPECT_EQ(plat::broadcastMessageToAll("ping"), 0);
  EXPECT_EQ(p->pings, 0);
}

TEST_F(MessageTest, ADestroyedComponentGetsNone) {
  GameObject& g = engine().createObject("G");
  auto* p = g.addComponent<Pinger>();
  auto* e = g.addComponent<Echo>();
  engine().destroy(*p);
  EXPECT_EQ(plat::sendMessage(g, "ping"), 1);
  EXPECT_EQ(e->pings, 1);
}

TEST_F(MessageTest, BroadcastToAllReachesEveryActiveObject) {
  GameObject& a = engine().createObject("A");
  auto* pa = a.addComponent<Pinger>();
  GameObject& child = engine().createObject("AChild");
  child.transform().setParent(&a.transform());
  auto* pc = child.addComponent<Echo>();
  GameObject& off = engine().createObject("Off");
  auto* po = off.addComponent<Pinger>();
  off.setActive(false);
  GameObject& kept = engine().createObject("Kept");
  auto* pk = kept.addComponent<Pinger>();
  engine().dontDestroyOnLoad(kept);

  EXPECT_EQ(plat::broadcastMessageToAll("ping"), 3);
  EXPECT_EQ(pa->pings, 1);
  EXPECT_EQ(pc->pings, 1);
  EXPECT_EQ(pk->pings, 1) << "objects kept across loads are reached too";
  EXPECT_EQ(po->pings, 0);

  EXPECT_EQ(plat::broadcastMessage(a, "ping"), 2) << "the object and its descendants";
  EXPECT_EQ(pk->pings, 1);
}

}  // namespace
}  // namespace coretest
