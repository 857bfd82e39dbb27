#include <gtest/gtest.h>

#include "core/utility.hpp"
#include "platform/nrbf/nrbf.hpp"

namespace {

using namespace plat::nrbf;

const std::string kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A holder whose members "a" and "b" are one shared Box object.
Node sharedBoxes(int32_t v) {
  const auto box = makeLayout("Box", kLibrary, {{"v", TypeInfo::primitiveType(PrimitiveType::Int32)}});
  const auto holder = makeLayout("Holder", kLibrary,
                                 {{"a", TypeInfo::userClass("Box", kLibrary)},
                                  {"b", TypeInfo::userClass("Box", kLibrary)},
                                  {"name", TypeInfo::stringType()}});
  Node shared = makeObject(box, {Node(v)});
  return makeObject(holder, {shared, shared, Node("userData")});
}

TEST(DeepCopy, IsIndependentAndKeepsSharing) {
  const Node original = sharedBoxes(7);
  Node copy = TqUtility::DeepCopy(original);
  EXPECT_TRUE(sameGraph(copy, original));

  const Node* a = member(copy, "a");
  const Node* b = member(copy, "b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->identity(), b->identity()) << "what was shared stays shared in the copy";
  EXPECT_NE(a->identity(), member(original, "a")->identity()) << "but nothing is shared with the original";
  EXPECT_NE(member(copy, "name")->identity(), member(original, "name")->identity());

  *a->asObject()->member("v") = Node(int32_t{99});
  EXPECT_EQ(*member(*b, "v")->get<int32_t>(), 99);
  EXPECT_EQ(*member(*member(original, "a"), "v")->get<int32_t>(), 7) << "the original is untouched";
}

TEST(DeepCopy, PlainValuesCopyAsThemselves) {
  EXPECT_TRUE(TqUtility::DeepCopy(Node()).isNull());
  const Node n = TqUtility::DeepCopy(Node(2.5));
  ASSERT_NE(n.get<double>(), nullptr);
  EXPECT_EQ(*n.get<double>(), 2.5);
  const Node s = TqUtility::DeepCopy(Node("text"));
  ASSERT_NE(s.asString(), nullptr);
  EXPECT_EQ(*s.asString(), "text");
}

}  // namespace
