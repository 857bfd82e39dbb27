// Exact byte layouts of small graphs, derived by hand from the record
// definitions of the format, and the reading of layouts the writer does not
// produce itself (inline class records, forward references).
#include "platform/nrbf/dotnet.hpp"
#include "platform/nrbf/reader.hpp"
#include "platform/nrbf/writer.hpp"
#include "tests/platform/nrbf/stream_builder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace plat::nrbf;
using nrbf_test::StreamBuilder;
using Rt = RecordType;

TypeInfo int32Type() {
  return TypeInfo::primitiveType(PrimitiveType::Int32);
}

// A read error is reported with its message as a non-fatal failure, and a null Node is returned so
// that the calling test can go on to its own comparison.
Node readOk(const plat::Bytes& bytes) {
  auto r = read(bytes);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message());
  return r.ok() ? r.value() : Node();
}

TEST(NrbfLayout, ClassWithIntAndStringMember) {
  const Node root = makeObject(makeLayout("Sample", "Lib", {{"count", int32Type()}, {"name", TypeInfo::stringType()}}),
                               {Node(7), Node("ab")});
  // Integers are little endian and strings carry their length in front. One counter hands out the
  // ids: 1 to the root, 2 to the library, 3 to the string. The library record has to come first
  // because the class record refers to it by id. The type bytes of all members stand together,
  // followed by the extra information of those that need it: Int32 adds its code 0x08, String adds
  // nothing.
  const plat::Bytes expected = {
      0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,                        // header: root id 1, header id -1
      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                              // major 1, minor 0
      0x0C, 0x02, 0x00, 0x00, 0x00, 0x03, 'L',  'i',  'b',                         // BinaryLibrary id 2 "Lib"
      0x05, 0x01, 0x00, 0x00, 0x00,                                                // ClassWithMembersAndTypes id 1
      0x06, 'S',  'a',  'm',  'p',  'l',  'e',                                     // class name
      0x02, 0x00, 0x00, 0x00,                                                      // member count
      0x05, 'c',  'o',  'u',  'n',  't',  0x04, 'n',  'a',  'm', 'e', 0x00, 0x01,  // Primitive, String
      0x08,                                                                        // Int32
      0x02, 0x00, 0x00, 0x00,                                                      // library id 2
      0x07, 0x00, 0x00, 0x00,                                                      // count = 7
      0x06, 0x03, 0x00, 0x00, 0x00, 0x02, 'a',  'b',                               // BinaryObjectString id 3 "ab"
      0x0B,                                                                        // MessageEnd
  };
  // The hand-made bytes are checked in both directions, so a mistake made alike by writer and
  // reader cannot cancel out as it could in a plain round trip.
  EXPECT_EQ(write(root), expected);
  EXPECT_TRUE(sameGraph(readOk(expected), root));
}

TEST(NrbfLayout, SecondObjectOfAClassReusesMetadataThroughClassWithId) {
  const auto point = makeLayout("Point", "Lib", {{"x", int32Type()}});
  const TypeInfo pointType = TypeInfo::userClass("Point", "Lib");
  // The two Points are separate objects built on one layout, which is what lets the second refer
  // to the metadata of the first.
  const Node root = makeObject(makeLayout("Holder", "Lib", {{"a", pointType}, {"b", pointType}}),
                               {makeObject(point, {Node(10)}), makeObject(point, {Node(20)})});
  // Slots of a class type hold references, and the objects themselves follow after the Holder in
  // the order they were met. Ids run 1 for the Holder, 2 for the library, 3 and 4 for the Points.
  // The second Point names object 3 as the source of its metadata and then has only its value,
  // 0x14 = 20, left to store.
  const plat::Bytes expected = {
      0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x0C, 0x02, 0x00, 0x00, 0x00, 0x03, 'L',  'i',  'b',  0x05, 0x01, 0x00, 0x00, 0x00, 0x06,
      'H',  'o',  'l',  'd',  'e',  'r',                                                   // Holder, id 1
      0x02, 0x00, 0x00, 0x00, 0x01, 'a',  0x01, 'b',  0x04, 0x04,                          // Class, Class
      0x05, 'P',  'o',  'i',  'n',  't',  0x02, 0x00, 0x00, 0x00,                          // ClassTypeInfo Point, lib 2
      0x05, 'P',  'o',  'i',  'n',  't',  0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  // Holder's library
      0x09, 0x03, 0x00, 0x00, 0x00,                                                        // a: MemberReference 3
      0x09, 0x04, 0x00, 0x00, 0x00,                                                        // b: MemberReference 4
      0x05, 0x03, 0x00, 0x00, 0x00, 0x05, 'P',  'o',  'i',  'n',  't',                     // first Point, id 3
      0x01, 0x00, 0x00, 0x00, 0x01, 'x',  0x00, 0x08, 0x02, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00,  // x = 10
      0x01, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,  // ClassWithId 4, metadata 3
      0x14, 0x00, 0x00, 0x00,                                // x = 20
      0x0B,
  };
  EXPECT_EQ(write(root), expected);
  const Node back = readOk(expected);
  EXPECT_TRUE(sameGraph(back, root));
  // Both Points share the one layout read from the stream.
  EXPECT_EQ(member(back, "a")->asObject()->sharedLayout(), member(back, "b")->asObject()->sharedLayout());
}

TEST(NrbfLayout, EachFurtherObjectOfAClassCostsOnlyAClassWithIdRecord) {
  const auto point = makeLayout("Point", "Lib", {{"x", int32Type()}});
  auto arrayOf = [&](int n) {
    std::vector<Node> points;
    points.reserve(static_cast<size_t>(n));
    // Each pass makes a new object. Repeating one node would add references to it and no further
    // ClassWithId records.
    for (int i = 0; i < n; ++i) points.push_back(makeObject(point, {Node(i)}));
    // Taking the difference of two such arrays cancels the header, the array record and the one
    // full description of Point, which both sizes contain. What is left is the cost of a single
    // element.
    return makeArray(TypeInfo::objectType(), std::move(points));
  };
  // MemberReference (5) + ClassWithId (9) + the Int32 value (4).
  EXPECT_EQ(write(arrayOf(41)).size() - write(arrayOf(40)).size(), 18u);
}

// One kind together with the most significant byte that the stored Int64 must then have.
struct DateTimeCase {
  DateTimeKind kind;
  std::uint8_t topByte;
};

TEST(NrbfLayout, DateTimePacksTicksAndKindIntoOneInt64) {
  // The kind sits in the top two bits above the ticks. These ticks leave 0x08 in the top byte, so
  // the kinds 0 to 3 add 0x00, 0x40, 0x80 and 0xC0: Utc, for instance, gives 0x08 + 0x40 = 0x48.
  const DateTimeCase cases[] = {{DateTimeKind::Unspecified, 0x08},
                                {DateTimeKind::Utc, 0x48},
                                {DateTimeKind::Local, 0x88},
                                {DateTimeKind::LocalAmbiguous, 0xC8}};
  const auto layout = makeLayout("Stamp", {}, {{"when", TypeInfo::primitiveType(PrimitiveType::DateTime)}});
  for (const auto& c : cases) {
    // Names the kind in the failure message, since the same checks run for all four.
    SCOPED_TRACE(static_cast<int>(c.kind));
    const Node root = makeObject(layout, {Node(DateTime{637000000000000000, c.kind})});
    const plat::Bytes bytes = write(root);
    // Header 17, SystemClassWithMembersAndTypes: 1 + id 4 + "Stamp" 6 + count 4
    // + "when" 5 + type 1 + DateTime 1; then the value and MessageEnd.
    ASSERT_EQ(bytes.size(), 17u + 22u + 8u + 1u);
    // The last byte is MessageEnd, so the value is the eight bytes before it. Being little endian,
    // it has the byte with the kind at its end.
    const plat::Bytes value(bytes.end() - 9, bytes.end() - 1);
    EXPECT_EQ(value, (plat::Bytes{0x00, 0x80, 0xEC, 0x01, 0x20, 0x14, 0xD7, c.topByte}));
    // The class record fills 22 bytes after the 17 of the header, and the type code of its only
    // member is the last of them, at offset 21.
    EXPECT_EQ(bytes[17 + 21], 13);  // PrimitiveType DateTime
    const Node back = readOk(bytes);
    EXPECT_EQ(*member(back, "when")->get<DateTime>(), (DateTime{637000000000000000, c.kind}));
  }
}

TEST(NrbfLayout, NullRunsInArraysUseTheNullMultipleRecords) {
  std::vector<Node> elements{Node(1), Node(), Node(), Node(), Node("s")};
  // The resize appends 300 null nodes to the five elements, making 305. The run of 3 fits the
  // record with a one-byte count, while 300 is over 255 and needs the one with an Int32 count.
  elements.resize(elements.size() + 300);
  const Node root = makeArray(TypeInfo::objectType(), elements);
  // The slots are declared Object, so the integer must carry its own type code, 8 for Int32. It
  // takes no id, which is why the string after it gets 2, right after the array.
  const plat::Bytes expected = StreamBuilder()
                                   .header(1)
                                   .record(Rt::ArraySingleObject)
                                   .i32(1)
                                   .i32(305)
                                   .record(Rt::MemberPrimitiveTyped)
                                   .u8(8)
                                   .i32(1)
                                   .record(Rt::ObjectNullMultiple256)
                                   .u8(3)
                                   .record(Rt::BinaryObjectString)
                                   .i32(2)
                                   .str("s")
                                   .record(Rt::ObjectNullMultiple)
                                   .i32(300)
                                   .end()
                                   .get();
  EXPECT_EQ(write(root), expected);
  EXPECT_TRUE(sameGraph(readOk(expected), root));
}

TEST(NrbfLayout, ListOfStringsIsASystemClassWithAStringArray) {
  // The library name is written out in full here, so the bytes do not depend on the constant the
  // writer side uses.
  const std::string name =
      "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
      "PublicKeyToken=b77a5c561934e089]]";
  const Node list = makeList(TypeInfo::stringType(), {Node("aGun01"), Node("sGun01")});
  // The three 2s in a row are unrelated: the id of the array, then _size, then _version. The array
  // has the capacity for two strings, 4, and its two free slots are stored as one run of nulls. No
  // library record appears, because the list, its array and the strings all belong to the core
  // library.
  const plat::Bytes expected = StreamBuilder()
                                   .header(1)
                                   .record(Rt::SystemClassWithMembersAndTypes)
                                   .i32(1)
                                   .str(name)
                                   .i32(3)
                                   .str("_items")
                                   .str("_size")
                                   .str("_version")
                                   .bytes({6, 0, 0})  // StringArray, Primitive, Primitive
                                   .bytes({8, 8})     // Int32, Int32
                                   .record(Rt::MemberReference)
                                   .i32(2)
                                   .i32(2)
                                   .i32(2)  // _size, _version
                                   .record(Rt::ArraySingleString)
                                   .i32(2)
                                   .i32(4)  // capacity 4
                                   .record(Rt::BinaryObjectString)
                                   .i32(3)
                                   .str("aGun01")
                                   .record(Rt::BinaryObjectString)
                                   .i32(4)
                                   .str("sGun01")
                                   .record(Rt::ObjectNullMultiple256)
                                   .u8(2)
                                   .end()
                                   .get();
  EXPECT_EQ(write(list), expected);
}

TEST(NrbfLayout, ListOfClassObjectsUsesTheGeneralArrayRecord) {
  const TypeInfo point = TypeInfo::userClass("Point", "Lib");
  // The layout is built apart from the element type given to makeList. The two meet only through
  // the same name and library.
  const Node list = makeList(point, {makeObject(makeLayout("Point", "Lib", {{"x", int32Type()}}), {Node(5)})});
  const std::string name = "System.Collections.Generic.List`1[[Point, Lib]]";
  // The library record precedes the list although the list has id 1, because the type of _items
  // already refers to library 2. The array gets id 3 and the Point id 4. Inside the array there is
  // only a reference to the Point and a run of three nulls for the rest of capacity 4; the body of
  // the Point comes after the array. It cites library 2 again, with no second library record.
  const plat::Bytes expected = StreamBuilder()
                                   .header(1)
                                   .library(2, "Lib")  // needed by the member type Point[]
                                   .record(Rt::SystemClassWithMembersAndTypes)
                                   .i32(1)
                                   .str(name)
                                   .i32(3)
                                   .str("_items")
                                   .str("_size")
                                   .str("_version")
                                   .bytes({4, 0, 0})
                                   .str("Point[]")
                                   .i32(2)
                                   .bytes({8, 8})
                                   .record(Rt::MemberReference)
                                   .i32(3)
                                   .i32(1)
                                   .i32(1)
                                   .record(Rt::BinaryArray)
                                   .i32(3)
                                   .u8(0)
                                   .i32(1)
                                   .i32(4)  // Single, rank 1
                                   .u8(4)
                                   .str("Point")
                                   .i32(2)  // Class Point, lib 2
                                   .record(Rt::MemberReference)
                                   .i32(4)
                                   .record(Rt::ObjectNullMultiple256)
                                   .u8(3)
                                   .record(Rt::ClassWithMembersAndTypes)
                                   .i32(4)
                                   .str("Point")
                                   .i32(1)
                                   .str("x")
                                   .u8(0)
                                   .u8(8)
                                   .i32(2)
                                   .i32(5)
                                   .end()
                                   .get();
  EXPECT_EQ(write(list), expected);
  EXPECT_TRUE(sameGraph(readOk(expected), list));
}

TEST(NrbfLayout, SharedObjectIsWrittenOnceAndACycleRefersBack) {
  // Both members have the class itself as their type, and root and child use the same layout, so
  // the child can be written as a ClassWithId record that names the root for its metadata.
  const auto layout = makeLayout(
      "Link", "L", {{"next", TypeInfo::userClass("Link", "L")}, {"other", TypeInfo::userClass("Link", "L")}});
  auto root = std::make_shared<ClassObject>(layout);
  auto child = std::make_shared<ClassObject>(layout);
  root->value(0) = Node(child);
  root->value(1) = Node(child);
  // A plain Node(root) here would let root and child own each other through their shared pointers
  // and never be freed. The child's second member is left unset and is written as ObjectNull.
  child->value(0) = Node::backReference(root);
  const plat::Bytes expected = StreamBuilder()
                                   .header(1)
                                   .library(2, "L")
                                   .record(Rt::ClassWithMembersAndTypes)
                                   .i32(1)
                                   .str("Link")
                                   .i32(2)
                                   .str("next")
                                   .str("other")
                                   .bytes({4, 4})
                                   .str("Link")
                                   .i32(2)
                                   .str("Link")
                                   .i32(2)
                                   .i32(2)
                                   .record(Rt::MemberReference)
                                   .i32(3)
                                   .record(Rt::MemberReference)
                                   .i32(3)  // asked for twice in a row: the same id, no number used
                                   .record(Rt::ClassWithId)
                                   .i32(3)
                                   .i32(1)
                                   .record(Rt::MemberReference)
                                   .i32(1)  // back to the root, which uses up id 4
                                   .record(Rt::ObjectNull)
                                   .end()
                                   .get();
  EXPECT_EQ(write(Node(root)), expected);

  // Watches the graph without owning it, so it can tell whether the objects are gone after the
  // block that holds the last Node.
  std::weak_ptr<ClassObject> alive;
  {
    const Node back = readOk(expected);
    // Stops the test here if the graph is wrong, because the lines below follow pointers into it.
    ASSERT_TRUE(sameGraph(back, Node(root)));
    const Node* next = member(back, "next");
    EXPECT_EQ(next->identity(), member(back, "other")->identity());
    // The way down to the child owns it, and only the step that closes the cycle, from the child
    // to the root, is a back reference. Both still give the identity of the object they lead to.
    EXPECT_FALSE(next->isBackReference());
    EXPECT_TRUE(member(*next, "next")->isBackReference());
    EXPECT_EQ(member(*next, "next")->identity(), back.identity());
    alive = back.shareObject();
  }
  EXPECT_TRUE(alive.expired()) << "the cycle read from the stream must not keep itself alive";
}

// Values of value types go in place with ids below zero, except in a slot
// declared Object, where they are boxed; an object asked for again out of
// turn uses up an id; a jagged array has one ObjectNull per null.
TEST(NrbfLayout, ValuesGoInPlaceAndIdsFollowTheRuntimesCount) {
  const auto sLayout = makeLayout("S", "L", {{"a", int32Type()}});
  const auto hLayout = makeLayout("H", "L",
                                  {{"s", TypeInfo::userClass("S", "L")},
                                   {"b", TypeInfo::objectType()},
                                   {"again", TypeInfo::userClass("H", "L")},
                                   {"j", TypeInfo::systemClass("System.String[][]")}});
  auto root = std::make_shared<ClassObject>(hLayout);
  // The same layout S is used twice: slot 0 is declared as S, so its value is written in place,
  // while slot 1 is declared Object, so its value is boxed and written later as an object of its
  // own.
  root->value(0) = makeValue(sLayout, {Node(4)});
  root->value(1) = makeValue(sLayout, {Node(1)});
  // The root refers to itself without owning itself, so the graph built here can be freed.
  root->value(2) = Node::backReference(root);
  root->value(3) = makeBinaryArray(BinaryArrayType::Jagged, TypeInfo::stringArray(),
                                   {Node(), Node(), makeArray(TypeInfo::stringType(), {Node("a")})});
  // Following the counter through the stream: 1 is the root, 2 the library, 3 goes negated to the
  // value in place, 4 to the boxed value. Meeting the root again spends 5 though the reference
  // stores 1, so the jagged array gets 6, its inner string array 7 and the string 8. The type
  // bytes 4, 2, 4, 3 mean Class, Object, Class and SystemClass: a Class adds a name and a library
  // id, a SystemClass only a name, and Object nothing.
  const plat::Bytes expected = StreamBuilder()
                                   .header(1)
                                   .library(2, "L")
                                   .record(Rt::ClassWithMembersAndTypes)
                                   .i32(1)
                                   .str("H")
                                   .i32(4)
                                   .str("s")
                                   .str("b")
                                   .str("again")
                                   .str("j")
                                   .bytes({4, 2, 4, 3})
                                   .str("S")
                                   .i32(2)
                                   .str("H")
                                   .i32(2)
                                   .str("System.String[][]")
                                   .i32(2)
                                   .record(Rt::ClassWithMembersAndTypes)  // s in place
                                   .i32(-3)
                                   .str("S")
                                   .i32(1)
                                   .str("a")
                                   .bytes({0, 8})
                                   .i32(2)
                                   .i32(4)
                                   .record(Rt::MemberReference)  // b boxed
                                   .i32(4)
                                   .record(Rt::MemberReference)  // the root again: id 5 is used up
                                   .i32(1)
                                   .record(Rt::MemberReference)
                                   .i32(6)
                                   .record(Rt::ClassWithId)  // b, with the metadata of the value in place
                                   .i32(4)
                                   .i32(-3)
                                   .i32(1)
                                   .record(Rt::BinaryArray)
                                   .i32(6)
                                   .u8(1)  // Jagged
                                   .i32(1)
                                   .i32(3)
                                   .u8(6)  // of String[]
                                   .record(Rt::ObjectNull)
                                   .record(Rt::ObjectNull)
                                   .record(Rt::MemberReference)
                                   .i32(7)
                                   .record(Rt::ArraySingleString)
                                   .i32(7)
                                   .i32(1)
                                   .record(Rt::BinaryObjectString)
                                   .i32(8)
                                   .str("a")
                                   .end()
                                   .get();
  EXPECT_EQ(write(Node(root)), expected);
  // The expected bytes are read rather than the writer's output, so the reader is tested even if
  // the comparison above has failed.
  const Node back = readOk(expected);
  EXPECT_TRUE(sameGraph(back, Node(root)));
  EXPECT_TRUE(member(back, "s")->asObject()->isValueType());
  EXPECT_FALSE(member(back, "b")->asObject()->isValueType()) << "a boxed value reads as an object";
  // Writing the graph that was read must give the same bytes again. That holds only if the reader
  // keeps apart values in place, boxed values and back references, since each of them affects the
  // records or the id count.
  EXPECT_EQ(write(back), expected);
}

TEST(NrbfLayout, EqualStringsAreSharedOnlyWhenAsked) {
  const auto layout = makeLayout("Pair", {}, {{"a", TypeInfo::stringType()}, {"b", TypeInfo::stringType()}});
  // Copies of this node stand for one string instance, whereas the two nodes made from "x" for
  // equalOnly are separate instances with equal text.
  const Node same("x");
  const Node sharedNode = makeObject(layout, {same, same});
  // Each further instance costs a whole string record: 1 byte of type, 4 of id, 1 of length and 1
  // of text, which is 7. A reference to a string already written takes 1 + 4 = 5.
  const Node equalOnly = makeObject(layout, {Node("x"), Node("x")});
  // A shared string node is written once, like .NET shares a string instance.
  EXPECT_EQ(write(sharedNode).size(), write(equalOnly).size() - 7 + 5);
  // With the option set, strings are matched by their text, and the result is byte for byte the
  // stream of the graph that really shares its node.
  EXPECT_EQ(write(equalOnly, {.shareEqualStrings = true}), write(sharedNode));
  // The second member is stored as a reference to the string of the first, and the reader has to
  // turn it back into the text.
  const Node back = readOk(write(sharedNode));
  EXPECT_EQ(*member(back, "b")->asString(), "x");
}

// Layouts another writer may produce: a class record nested in place of a
// member value, a reference to a record that comes later, a library record
// in front of a member value, and a negative id on an unreferenced object.
TEST(NrbfLayout, ReadsNestedRecordsAndForwardReferences) {
  // Outer declares an Object and a String. Its child is described on the spot, after a library
  // record whose id 7 follows no sequence. The bytes 2, 0, 9 give Inner an Object and a primitive
  // Int64. Its member up refers to the root while the root is still being read, and late names id
  // 3 before that string has appeared, so this reference can be settled only later.
  const plat::Bytes bytes = StreamBuilder()
                                .header(1)
                                .record(Rt::SystemClassWithMembersAndTypes)
                                .i32(1)
                                .str("Outer")
                                .i32(2)
                                .str("child")
                                .str("late")
                                .bytes({2, 1})
                                .library(7, "Inner.Lib")
                                .record(Rt::ClassWithMembersAndTypes)
                                .i32(-5)
                                .str("Inner")
                                .i32(2)
                                .str("up")
                                .str("n")
                                .bytes({2, 0, 9})
                                .i32(7)
                                .record(Rt::MemberReference)
                                .i32(1)
                                .u64(0x0102030405060708)
                                .record(Rt::MemberReference)
                                .i32(3)
                                .record(Rt::BinaryObjectString)
                                .i32(3)
                                .str("later")
                                .end()
                                .get();
  // Only reading is tested, because the writer would lay out the same graph differently.
  const Node root = readOk(bytes);
  const Node* child = member(root, "child");
  // Both pointers are followed in the lines below, so a missing member or one that is no object
  // has to end the test here.
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->asObject(), nullptr);
  // The class record gives only the number 7; the name comes from the library record that stands
  // before it.
  EXPECT_EQ(child->asObject()->layout().library, "Inner.Lib");
  EXPECT_TRUE(member(*child, "up")->isBackReference());
  // The eight bytes of the number are all different, so a wrong byte order or a read that starts
  // at the wrong offset would change the result.
  EXPECT_EQ(*member(*child, "n")->get<std::int64_t>(), 0x0102030405060708);
  EXPECT_EQ(*member(root, "late")->asString(), "later");
}

}  // namespace
