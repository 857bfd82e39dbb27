// Round trips of graphs shaped like the save file and of the awkward corners
// of the model: every primitive type, cycles through arrays, shared objects.
#include "platform/nrbf/dotnet.hpp"
#include "platform/nrbf/reader.hpp"
#include "platform/nrbf/writer.hpp"
#include "tests/platform/nrbf/sample_graph.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace plat::nrbf;

// Uses EXPECT because a function that returns a value cannot use ASSERT. After a refusal the
// failure is recorded and the caller gets a null node, so code that goes on to look up members in
// the result needs a successful read.
Node readOk(const plat::Bytes& bytes) {
  auto r = read(bytes);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message());
  return r.ok() ? r.value() : Node();
}

class NrbfSaveFile : public ::testing::Test {
 protected:
  NrbfSaveFile() : original_(nrbf_test::saveFile()), bytes_(write(original_)), back_(readOk(bytes_)) {}

  // Requires that back_ was read and has a "fileBody" member. The reference points into back_ and
  // lives as long as the fixture.
  const Node& user() const { return *member(back_, "fileBody"); }

  // Members are initialised in the order declared here, and each is made from the one before:
  // graph, stream, graph read back. Reordering them would use a member before it exists.
  Node original_;
  plat::Bytes bytes_;
  Node back_;
};

TEST_F(NrbfSaveFile, GraphComesBackWithTheSameShapeAndBytes) {
  EXPECT_TRUE(sameGraph(back_, original_));
  // Comparing bytes catches what a graph comparison might treat as equal, such as a different
  // order of records or ids.
  EXPECT_EQ(write(back_), bytes_) << "writing a read graph must reproduce the stream";
}

TEST_F(NrbfSaveFile, HeaderMembersReadBackThroughTheHelpers) {
  EXPECT_EQ(versionParts(*member(back_, "version")), (std::array<std::int32_t, 4>{1, 2, 0, -1}));
  EXPECT_EQ(*member(back_, "fileName")->asString(), "userData");
  EXPECT_EQ(enumValue(*member(back_, "versionControlType")), 1);
  // An enum comes back as an object with a class name of its own, so the type has to survive along
  // with the number.
  EXPECT_EQ(member(back_, "versionControlType")->asObject()->className(), "TqFileVersionControlType");
  EXPECT_EQ(*member(back_, "writeTime")->get<DateTime>(), (DateTime{637000000123456789, DateTimeKind::Local}));
}

TEST_F(NrbfSaveFile, ProfileMembersReadBackThroughTheHelpers) {
  const ClassObject* u = user().asObject();
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->layout().members.size(), 33u);
  EXPECT_EQ(u->layout().members.back().name, "flag");

  const auto equipped = listItems(*u->member("equippedItemList"));
  ASSERT_TRUE(equipped);
  ASSERT_EQ(equipped->size(), 5u);
  EXPECT_EQ(*(*equipped)[4].asString(), "glove01");
  EXPECT_EQ(listItems(*u->member("purchasedItemList"))->size(), 8u);

  const auto flags = dictionaryPairs(*u->member("flag"));
  ASSERT_TRUE(flags);
  ASSERT_EQ(flags->size(), 3u);
  EXPECT_EQ(*(*flags)[2].first.asString(), "flag#2");
  const Node& obscured = (*flags)[2].second;
  // The value is spread over two fields and appears only when they are combined with XOR, so a
  // change to either one during the round trip would show here.
  EXPECT_EQ(*member(obscured, "hiddenValue")->get<std::int32_t>() ^
                *member(obscured, "currentCryptoKey")->get<std::int32_t>(),
            22);

  EXPECT_EQ(enumValue(*u->member("recentGameMode")), 1);
  EXPECT_EQ(*u->member("totalPlayTime")->get<double>(), 12345.5);
  EXPECT_EQ(*u->member("roomName")->asString(), "");
}

TEST_F(NrbfSaveFile, CareerListsKeepTheirNestedRecords) {
  const auto seasons = listItems(*member(user(), "shotgunSeason"));
  ASSERT_TRUE(seasons);
  ASSERT_EQ(seasons->size(), 2u);
  const auto stages = listItems(*member((*seasons)[1], "stageList"));
  ASSERT_TRUE(stages);
  ASSERT_EQ(stages->size(), 4u);  // three of its own and the shared one
  const Node& stage = (*stages)[2];
  EXPECT_EQ(enumValue(*member(stage, "gameMode")), 1);
  // The product is 20.5, which a double holds exactly, so comparing for equality is sound.
  EXPECT_EQ(*member(stage, "maxScore")->get<double>(), 9.75 * 2 + 1);
  const auto missions = listItems(*member(stage, "missionList"));
  ASSERT_TRUE(missions);
  ASSERT_EQ(missions->size(), 2u);
  EXPECT_EQ(enumValue(*member((*missions)[1], "missionType")), 1);
  EXPECT_EQ(member((*missions)[1], "missionType")->asObject()->className(), "MissionData+MissionType");
  const auto clearFlags = listItems(*member(stage, "missionClearFlag"));
  ASSERT_TRUE(clearFlags);
  EXPECT_EQ(*(*clearFlags)[1].get<bool>(), false);
}

TEST_F(NrbfSaveFile, SharedStageIsOneObjectAfterReading) {
  const auto first = listItems(*member(listItems(*member(user(), "airgunSeason"))->at(0), "stageList"));
  const auto second = listItems(*member(listItems(*member(user(), "airpistolSeason"))->at(1), "stageList"));
  ASSERT_TRUE(first && second);
  // Compares identity and not content: the stage that ends both lists must be one object, where
  // two equal copies would pass a comparison by value. The first stages are the counter-check,
  // since they must remain separate objects.
  EXPECT_EQ(first->back().identity(), second->back().identity());
  EXPECT_NE(first->front().identity(), second->front().identity());
}

TEST(NrbfRoundTrip, EveryPrimitiveTypeAsMemberAndInArrays) {
  // Values sit at the edges of their types. The four characters take one, two, three and four
  // bytes in UTF-8. NaN is not equal to itself and -0.0 equals 0.0 under ==, so the graph
  // comparison has to accept the first, and the byte comparison at the end shows a lost sign in
  // the second.
  const std::vector<Node> values = {
      Node(true),
      Node(std::uint8_t{250}),
      Node(std::int8_t{-7}),
      Node(Char{U'A'}),
      Node(Char{U'\u00E9'}),
      Node(Char{U'\u20AC'}),
      Node(Char{U'\U0001F3AF'}),
      Node(Decimal{"-1234.5600"}),
      Node(std::numeric_limits<double>::quiet_NaN()),
      Node(-0.0),
      Node(std::int16_t{-32768}),
      Node(std::int32_t{std::numeric_limits<std::int32_t>::min()}),
      Node(std::int64_t{std::numeric_limits<std::int64_t>::max()}),
      Node(std::numeric_limits<float>::infinity()),
      Node(TimeSpan{-36000000000}),
      Node(DateTime{DateTime::kMaxTicks, DateTimeKind::Utc}),
      Node(std::uint16_t{65535}),
      Node(std::uint32_t{4000000000u}),
      Node(std::uint64_t{18000000000000000000u}),
  };
  std::vector<MemberInfo> members;
  std::vector<Node> boxed;
  // Gives each value a member of its own type, m0 onwards, and an array of that type holding it
  // twice. Together with the object array added below, every value is written in three ways.
  for (std::size_t i = 0; i < values.size(); ++i) {
    members.push_back({"m" + std::to_string(i), TypeInfo::primitiveType(values[i].primitiveType())});
    boxed.push_back(makeArray(TypeInfo::primitiveType(values[i].primitiveType()), {values[i], values[i]}));
  }
  // members and all must match in length and order, so this last member pairs with the array
  // appended to all. That array holds the values themselves, while the vector boxed holds the
  // typed arrays and goes into the root.
  members.push_back({"boxed", TypeInfo::objectArray()});
  std::vector<Node> all = values;
  all.push_back(makeArray(TypeInfo::objectType(), values));  // MemberPrimitiveTyped elements
  const auto layout = makeLayout("AllPrimitives", {}, members);
  const Node root = makeArray(TypeInfo::objectType(),
                              {makeObject(layout, all), makeArray(TypeInfo::objectType(), boxed),
                               makeBinaryArray(BinaryArrayType::Single, TypeInfo::primitiveType(PrimitiveType::Int16),
                                               {Node(std::int16_t{1}), Node(std::int16_t{-2})})});
  const plat::Bytes bytes = write(root);
  const Node back = readOk(bytes);
  EXPECT_TRUE(sameGraph(back, root));
  EXPECT_EQ(write(back), bytes);
}

TEST(NrbfRoundTrip, CyclesThroughArraysAndSelfReferences) {
  // The array is created empty because self needs something to refer to; its elements are filled
  // in once self exists. Ownership runs only from outer to self, and the edges that close a cycle
  // are back references.
  auto outer = std::make_shared<ArrayObject>();
  auto self = std::make_shared<ClassObject>(
      makeLayout("Self", "L", {{"me", TypeInfo::objectType()}, {"owner", TypeInfo::objectArray()}}));
  self->value(0) = Node::backReference(self);
  self->value(1) = Node::backReference(outer);
  outer->elements = {Node(self), Node::backReference(outer), Node(self)};
  const Node root(outer);

  // Declared outside the block so that it outlives back. If the reader had left an owning edge in
  // any of the cycles, the array would survive its root and the pointer would not have expired.
  std::weak_ptr<ArrayObject> alive;
  {
    const Node back = readOk(write(root));
    ASSERT_TRUE(sameGraph(back, root));
    const ArrayObject* a = back.asArray();
    // The stream holds plain references, so the reader itself must recognise that this edge leads
    // back to an enclosing object. The third element closes no cycle and must be the same object
    // as the first.
    EXPECT_TRUE(a->elements[1].isBackReference());
    EXPECT_EQ(a->elements[0].identity(), a->elements[2].identity());
    EXPECT_EQ(member(a->elements[0], "owner")->identity(), back.identity());
    alive = back.shareArray();
  }
  EXPECT_TRUE(alive.expired());
}

TEST(NrbfRoundTrip, JaggedArraysAndListsOfArrays) {
  const TypeInfo ints = TypeInfo::primitiveArray(PrimitiveType::Int32);
  const Node list =
      makeList(ints, {makeArray(TypeInfo::primitiveType(PrimitiveType::Int32), {Node(1), Node(2)}), Node()});
  // The items array is typed as the element type with one more pair of brackets, so a list of
  // Int32[] stores Int32[][]. Since its elements are arrays themselves, its shape must be jagged.
  EXPECT_EQ(list.asObject()->layout().members[0].type, TypeInfo::systemClass("System.Int32[][]"));
  const ArrayObject* items = member(list, "_items")->asArray();
  EXPECT_EQ(items->shape, BinaryArrayType::Jagged);
  const Node back = readOk(write(list));
  EXPECT_TRUE(sameGraph(back, list));
  // The null entry counts as an item.
  EXPECT_EQ(listItems(back)->size(), 2u);
}

TEST(NrbfRoundTrip, RootMayBeAStringOrAnArray) {
  // A root need not be a class object. Here the stream's root id has to lead to a lone string.
  EXPECT_EQ(*readOk(write(Node("just text"))).asString(), "just text");
  const Node strings = makeArray(TypeInfo::stringType(), {Node("a"), Node(), Node("b")});
  EXPECT_TRUE(sameGraph(readOk(write(strings)), strings));
}

}  // namespace
