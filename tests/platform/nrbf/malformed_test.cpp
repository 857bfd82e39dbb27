// Damaged and hostile streams: each must be refused with an error naming the
// place and the fault, never a crash, a hang or a huge allocation.
#include "platform/nrbf/dotnet.hpp"
#include "platform/nrbf/reader.hpp"
#include "platform/nrbf/writer.hpp"
#include "tests/platform/nrbf/sample_graph.hpp"
#include "tests/platform/nrbf/stream_builder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace {

using namespace plat::nrbf;
using nrbf_test::StreamBuilder;
using Rt = RecordType;
using ::testing::HasSubstr;

// Opening of a stream whose root (id 1) is a system class "C" with one member
// "m" of the given binary type; the caller appends the type's additional
// information and the member value.
StreamBuilder oneMember(std::uint8_t binaryType) {
  StreamBuilder b;
  // The binary type is the last byte of the opening, at 17 + 13 = 30, which is where an unknown
  // type such as 9 is reported. The stream is left open: the caller must append the value and call
  // end().
  b.header(1).record(Rt::SystemClassWithMembersAndTypes).i32(1).str("C").i32(1).str("m").u8(binaryType);
  return b;
}

// Writes each object in place as the value of its parent's only member, so the depth lies in the
// records themselves and no reference is involved. Every level adds 14 bytes, because an Object
// member has no additional information: with 65 levels the last record opens at 17 + 64 * 14 =
// 913. The null closes the innermost member. levels must be at least 1, or that null would stand
// at the top level, which is refused for a reason of its own.
StreamBuilder nested(int levels) {
  StreamBuilder b;
  b.header(1);
  for (int i = 0; i < levels; ++i)
    b.record(Rt::SystemClassWithMembersAndTypes).i32(i + 1).str("N").i32(1).str("c").u8(2);
  b.record(Rt::ObjectNull);
  return b.end();
}

// Top-level objects 1..n, each referring to the next one.
StreamBuilder chain(int n) {
  StreamBuilder b;
  // Object 1 carries the class metadata that the ClassWithId records below reuse through its id.
  // It refers to object 2 unconditionally, so n must be at least 2; with n = 1 the stream would
  // fail on an undefined id instead of testing depth.
  b.header(1).record(Rt::SystemClassWithMembersAndTypes).i32(1).str("N").i32(1).str("c").u8(2);
  b.record(Rt::MemberReference).i32(2);
  for (int i = 2; i <= n; ++i) {
    // These records all lie at the top level, so record nesting stays flat and depth arises only
    // when the references are followed. That is why this stream meets the object graph limit and
    // nested() the record limit.
    b.record(Rt::ClassWithId).i32(i).i32(1);
    if (i < n)
      b.record(Rt::MemberReference).i32(i + 1);
    else
      b.record(Rt::ObjectNull);
  }
  return b.end();
}

// The byte offset a reader's error names ("byte 24"); SIZE_MAX when it names
// none.
std::size_t offsetOf(const plat::Error& error) {
  constexpr std::string_view prefix = "byte ";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix test
  // that does not scan the rest of the text.
  if (error.where.rfind(prefix, 0) != 0) return SIZE_MAX;
  std::size_t offset = 0;
  const char* first = error.where.data() + prefix.size();
  const char* last = error.where.data() + error.where.size();
  const auto [end, ec] = std::from_chars(first, last, offset);
  // The number must fill the rest of the text: "byte 24" gives 24, while "byte " and "byte 24x"
  // both give SIZE_MAX. As that value exceeds the size of the streams used here, an upper bound
  // check on the result also fails when no offset was named.
  return ec == std::errc() && end == last ? offset : SIZE_MAX;
}

// One stream and the refusal it must cause. The stream comes from a function, so it is built when
// its test runs and not while the table is initialised. An empty offset drops the exact
// comparison, but the reported place must still lie within the stream.
struct Malformed {
  const char* name;
  std::function<StreamBuilder()> make;
  const char* fault;                  // a fragment of the message
  std::optional<std::size_t> offset;  // where the fault must be reported
  // Cases that leave this out run under the default limits. Setting it lets a tiny stream cross a
  // limit, as three short strings do with maxObjects = 2.
  ReadLimits limits = {};
};

class NrbfMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(NrbfMalformed, IsRefusedWithTheFaultAndItsOffset) {
  const Malformed& c = GetParam();
  const plat::Bytes bytes = c.make().get();
  const auto r = read(bytes, c.limits);
  // An accepted stream ends the test here, since the checks below need an error to look at.
  ASSERT_FALSE(r.ok()) << c.name;
  EXPECT_THAT(r.error().why, HasSubstr(c.fault)) << r.error().message();
  if (c.offset) {
    EXPECT_EQ(offsetOf(r.error()), *c.offset) << r.error().message();
  }
  // Equality is allowed because a fault may lie at the very end: the stream without MessageEnd is
  // 17 + 7 = 24 bytes long and is reported at byte 24. An error that names no offset fails here
  // too.
  EXPECT_LE(offsetOf(r.error()), bytes.size());
}

// Offsets: the header is 17 bytes; a one-member "C"/"m" opening adds 1 + 4 +
// 2 + 4 + 2 + 1 = 14, so the member's additional information starts at 31.
const Malformed kCases[] = {
    {"empty input", [] { return StreamBuilder(); }, "missing stream header", 0},
    {"no header", [] { return StreamBuilder().library(1, "L").end(); }, "missing stream header", 0},
    {"no message end", [] { return StreamBuilder().header(1).library(2, "L"); }, "missing MessageEnd", 24},
    {"version 2.0", [] { return StreamBuilder().u8(0).i32(1).i32(-1).i32(2).i32(0).end(); },
     "unsupported format version 2.0", 9},
    {"root id 0", [] { return StreamBuilder().header(0).end(); }, "no root object", 1},
    {"root never defined",
     [] { return StreamBuilder().header(5).record(Rt::BinaryObjectString).i32(1).str("x").end(); },
     "root object id 5 is not defined", 1},
    {"string of 2 GB in a small file",
     [] {
       // The length prefix holds seven bits per byte, lowest group first: four times 0x7F fills 28
       // bits and 0x07 adds the top three, which makes 2^31 - 1. Three bytes follow it, 'a', 'b'
       // and MessageEnd. The offset is that of the prefix, 17 + 1 + 4 = 22, so the length has to
       // be checked against the input before it is used.
       return StreamBuilder()
           .header(1)
           .record(Rt::BinaryObjectString)
           .i32(1)
           .bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07})
           .bytes({'a', 'b'})
           .end();
     },
     "length 2147483647 exceeds the 3 bytes left", 22},
    {"length prefix of six bytes",
     [] {
       // The high bit of each 0x80 asks for another byte. The fifth byte still asks for one, and
       // five groups of seven bits already cover a 32-bit length, so the prefix must be refused
       // there although the sixth byte would end it.
       return StreamBuilder()
           .header(1)
           .record(Rt::BinaryObjectString)
           .i32(1)
           .bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01})
           .end();
     },
     "longer than 5 bytes", 22},
    {"string not UTF-8",
     [] {
       // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte. The length is valid, so
       // the fault is placed at the text, byte 23, and not at the prefix before it.
       return StreamBuilder().header(1).record(Rt::BinaryObjectString).i32(1).u8(2).bytes({0xC3, 0x28}).end();
     },
     "not valid UTF-8", 23},
    {"object array of 2^31-1 elements",
     [] { return StreamBuilder().header(1).record(Rt::ArraySingleObject).i32(1).i32(0x7FFFFFFF).end(); },
     "more than 1000000 array elements", 22},
    {"primitive array longer than the input",
     [] { return StreamBuilder().header(1).record(Rt::ArraySinglePrimitive).i32(1).i32(1000).u8(8).i32(1).end(); },
     "array length 1000 exceeds what the 5 bytes left can hold", 22},
    {"negative array length",
     [] { return StreamBuilder().header(1).record(Rt::ArraySingleString).i32(1).i32(-1).end(); },
     "array length is negative", 22},
    {"member count of 2^31-1",
     [] {
       // The count follows the record type, the id and the two-byte name: 17 + 1 + 4 + 2 = 24. It
       // must be refused as a number, before room is made for that many members.
       return StreamBuilder()
           .header(1)
           .record(Rt::SystemClassWithMembersAndTypes)
           .i32(1)
           .str("C")
           .i32(0x7FFFFFFF)
           .end();
     },
     "member count 2147483647 exceeds", 24},
    {"unknown record type at the top", [] { return StreamBuilder().header(1).u8(19).end(); }, "unknown record type 19",
     17},
    {"unknown record type as a member value", [] { return oneMember(2).u8(0x7F).end(); }, "unknown record type 127",
     31},
    {"method call", [] { return StreamBuilder().header(1).u8(21).end(); }, "method call records are not supported", 17},
    {"null at the top", [] { return StreamBuilder().header(1).record(Rt::ObjectNull).end(); },
     "not allowed at the top level", 17},
    {"class record without member types",
     [] { return StreamBuilder().header(1).record(Rt::SystemClassWithMembers).i32(1).str("C").i32(0).end(); },
     "without member types are not supported", 17},
    {"reference to an undefined id", [] { return oneMember(2).record(Rt::MemberReference).i32(7).end(); },
     "reference to undefined object id 7", 31},
    {"reference to a negative id", [] { return oneMember(2).record(Rt::MemberReference).i32(-2).end(); },
     "non-positive id -2", 31},
    {"object id defined twice",
     [] {
       // The first string takes 1 + 4 + 2 = 7 bytes, so the second record starts at 24. A
       // duplicate is reported at the start of the second record, unlike an id of 0, which is
       // reported at the id itself.
       return StreamBuilder()
           .header(1)
           .record(Rt::BinaryObjectString)
           .i32(1)
           .str("a")
           .record(Rt::BinaryObjectString)
           .i32(1)
           .str("b")
           .end();
     },
     "object id 1 defined twice", 24},
    {"object id 0", [] { return StreamBuilder().header(1).record(Rt::BinaryObjectString).i32(0).str("a").end(); },
     "string id is 0", 18},
    {"library used before it is defined", [] { return oneMember(4).str("T").i32(5).record(Rt::ObjectNull).end(); },
     "library id 5 is not defined", 33},
    {"library defined twice", [] { return StreamBuilder().header(1).library(3, "A").library(3, "B").end(); },
     "library id 3 defined twice", 24},
    {"ClassWithId without metadata",
     [] { return StreamBuilder().header(1).record(Rt::ClassWithId).i32(1).i32(9).end(); },
     "metadata id 9 is not a class record", 22},
    {"invalid primitive type in member types", [] { return oneMember(0).u8(4).i32(0).end(); },
     "invalid primitive type 4", 31},
    {"String as a primitive member type", [] { return oneMember(0).u8(18).end(); }, "invalid primitive type 18", 31},
    {"unknown binary type", [] { return oneMember(9).end(); }, "unknown binary type 9", 30},
    {"boolean of 2", [] { return oneMember(0).u8(1).u8(2).end(); }, "neither 0 nor 1", 32},
    {"date beyond year 9999", [] { return oneMember(0).u8(13).u64(0x3000000000000000).end(); },
     "DateTime ticks out of range", 32},
    {"decimal that is no number", [] { return oneMember(0).u8(5).str("1e5").end(); }, "is not a number", 32},
    {"null run as a member value", [] { return oneMember(2).record(Rt::ObjectNullMultiple256).u8(2).end(); },
     "not allowed as a member value", 31},
    {"null run overrunning its array",
     [] {
       // The array header ends at 17 + 1 + 4 + 4 = 26 and the single null fills the first of two
       // slots. The run at 27 then claims two slots where one is left, so the check has to count
       // what is already filled and not just compare the run with the array length.
       return StreamBuilder()
           .header(1)
           .record(Rt::ArraySingleObject)
           .i32(1)
           .i32(2)
           .record(Rt::ObjectNull)
           .record(Rt::ObjectNullMultiple256)
           .u8(2)
           .end();
     },
     "null run of 2 overruns the array", 27},
    {"null run of zero",
     [] {
       // A run of zero fills no slot, so accepting it would let a stream spend records without
       // getting any nearer to the end of the array.
       return StreamBuilder()
           .header(1)
           .record(Rt::ArraySingleObject)
           .i32(1)
           .i32(2)
           .record(Rt::ObjectNullMultiple)
           .i32(0)
           .end();
     },
     "null run of length 0", 26},
    {"rectangular array",
     [] {
       // The byte at 22 is the array shape, 2 for rectangular, followed by rank 2 and two lengths
       // of 1. The rest is well formed, down to the one Int32 element, so the shape is the only
       // ground for refusal.
       return StreamBuilder()
           .header(1)
           .record(Rt::BinaryArray)
           .i32(1)
           .u8(2)
           .i32(2)
           .i32(1)
           .i32(1)
           .u8(0)
           .u8(8)
           .i32(0)
           .end();
     },
     "several dimensions", 22},
    {"string member refers to a class object",
     [] {
       // Object 2 is defined at byte 36, after the reference to it, so its type is unknown when
       // the reference is read. The fault must still be placed at the reference, byte 31, and not
       // at the object, which is valid in itself.
       auto b = oneMember(1);
       b.record(Rt::MemberReference).i32(2);
       return b.record(Rt::SystemClassWithMembersAndTypes).i32(2).str("D").i32(0).end();
     },
     "object id 2 does not fit the declared type String", 31},
    {"typed primitive in a string member",
     [] { return oneMember(1).record(Rt::MemberPrimitiveTyped).u8(8).i32(3).end(); },
     "does not fit the declared type String", 31},
    {"string array element refers to an object array",
     [] {
       // The same forward reference, but from an array element, which starts at 26. The empty
       // object array is valid, so only the declared element type makes the stream wrong.
       return StreamBuilder()
           .header(1)
           .record(Rt::ArraySingleString)
           .i32(1)
           .i32(1)
           .record(Rt::MemberReference)
           .i32(2)
           .record(Rt::ArraySingleObject)
           .i32(2)
           .i32(0)
           .end();
     },
     "does not fit the declared type String", 26},
    {"bytes after MessageEnd",
     [] { return StreamBuilder().header(1).record(Rt::BinaryObjectString).i32(1).str("x").end().u8(0); },
     "1 bytes after MessageEnd", 25},
    {"records nested deeper than the limit", [] { return nested(65); }, "records nested deeper than 64", 17 + 64 * 14},
    {"references chained deeper than the limit", [] { return chain(70); }, "object graph nested deeper than 64", {}},
    {"more objects than the limit",
     [] {
       // The strings start at 17, 24 and 31. Two objects are within the limit, so the refusal must
       // come at the third record and not at the second.
       return StreamBuilder()
           .header(1)
           .record(Rt::BinaryObjectString)
           .i32(1)
           .str("a")
           .record(Rt::BinaryObjectString)
           .i32(2)
           .str("b")
           .record(Rt::BinaryObjectString)
           .i32(3)
           .str("c")
           .end();
     },
     "more than 2 objects", 31, ReadLimits{.maxObjects = 2}},
    {"input larger than the limit", [] { return StreamBuilder().header(1).end(); }, "exceeds the limit of 10", 0,
     ReadLimits{.maxInputBytes = 10}},
};

INSTANTIATE_TEST_SUITE_P(Cases, NrbfMalformed, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Malformed>& info) {
                           // Test names may hold only letters, digits and underscores, so "version
                           // 2.0" becomes "version_2_0". Names must also be unique, so two cases
                           // may not differ in punctuation alone.
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// The accepting side of the depth limits: 64 levels pass where the table has 65 nested records
// refused. The chain of 70 that is refused there passes once maxDepth is 70, which shows that the
// limit decides and not the shape of the stream.
TEST(NrbfLimits, StreamsWithinTheLimitsAreRead) {
  EXPECT_TRUE(read(nested(64).get()).ok());
  EXPECT_TRUE(read(chain(64).get()).ok());
  EXPECT_TRUE(read(chain(70).get(), ReadLimits{.maxDepth = 70}).ok());
  EXPECT_TRUE(read(chain(1000).get(), ReadLimits{.maxDepth = 1000}).ok());
}

TEST(NrbfMalformedFile, EveryTruncationOfASaveFileIsRefused) {
  // Every prefix is read from the start, so the work grows with the square of the file size.
  // Raising these counts makes the test slower quickly.
  const plat::Bytes whole =
      write(nrbf_test::saveFile({.seasons = 1, .stagesPerSeason = 2, .missionsPerStage = 1, .flags = 2}));
  ASSERT_TRUE(read(whole).ok());
  // Runs from the empty input up to the stream that lacks only its last byte, the MessageEnd. An
  // error must point within the prefix, never at bytes that were cut off.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    const auto r = read(plat::ByteView(whole.data(), n));
    ASSERT_FALSE(r.ok()) << "prefix of " << n << " bytes was accepted";
    ASSERT_LE(offsetOf(r.error()), n);
  }
}

// A small graph that still uses most record kinds: metadata reuse, shared
// objects, a cycle, strings, boxed primitives, null runs, a list, an enum,
// primitive and general arrays.
Node compactGraph() {
  const TypeInfo self = TypeInfo::userClass("P", "L");
  // Root and child share one layout object, and its member "c" has the class's own type, so each
  // can stand in the other's slot 4.
  const auto layout = makeLayout("P", "L",
                                 {{"i", TypeInfo::primitiveType(PrimitiveType::Int32)},
                                  {"s", TypeInfo::stringType()},
                                  {"d", TypeInfo::primitiveType(PrimitiveType::DateTime)},
                                  {"o", TypeInfo::objectType()},
                                  {"c", self},
                                  {"e", TypeInfo::userClass("E", "L")},
                                  {"l", TypeInfo::systemClass("S")}});
  auto root = std::make_shared<ClassObject>(layout);
  auto child = std::make_shared<ClassObject>(layout);
  child->value(0) = Node(-3);
  child->value(1) = Node("ab");
  child->value(2) = Node(DateTime{5, DateTimeKind::Utc});
  child->value(3) =
      makeArray(TypeInfo::primitiveType(PrimitiveType::Int16), {Node(std::int16_t{1}), Node(std::int16_t{2})});
  // The edge back to the root must not own it. The root owns the child through its own slots, so
  // an owning edge here would keep both alive for good.
  child->value(4) = Node::backReference(root);
  child->value(5) = makeEnum("E", "L", 2);
  child->value(6) = makeList("q", TypeInfo::stringType(), {});
  root->value(0) = Node(7);
  root->value(1) = Node("ab");
  root->value(2) = Node(DateTime{637000000000000000, DateTimeKind::Local});
  // The two nulls are adjacent so that they can form a run, and the child appears twice so that
  // one object is met again within the same array.
  root->value(3) = makeArray(TypeInfo::objectType(), {Node(child), Node(), Node(), Node("x"), Node(2.5), Node(child)});
  root->value(4) = Node(child);
  root->value(5) = makeEnum("E", "L", 1);
  root->value(6) = makeList("q", TypeInfo::stringType(), {Node("r"), Node("t")});
  return makeObject(makeLayout("H", "L", {{"p", self}, {"g", TypeInfo::userClass("P[]", "L")}}),
                    {Node(root), makeArray(self, {Node(child), Node()})});
}

// Every one-byte change of a valid stream must either be refused or give a
// graph that the writer accepts and that reads back the same.
TEST(NrbfMalformedFile, EverySingleByteCorruptionIsHandled) {
  const plat::Bytes whole = write(compactGraph());
  ASSERT_TRUE(read(whole).ok());
  int accepted = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // None of the masks is zero, so the byte really changes each time: 0x01 moves a value by one,
    // 0x80 flips the top bit, which is the continuation bit in a length prefix, and 0xFF inverts
    // everything.
    for (std::uint8_t change : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
      plat::Bytes damaged = whole;
      damaged[i] ^= change;
      const auto r = read(damaged);
      if (!r.ok()) continue;
      ++accepted;
      // A damaged stream may be accepted, but then the reader must not have built a graph that the
      // writer puts out as something unreadable or different.
      const auto again = read(write(r.value()));
      ASSERT_TRUE(again.ok()) << "byte " << i << ": " << again.error().message();
      ASSERT_TRUE(sameGraph(again.value(), r.value())) << "byte " << i;
    }
  }
  // Changes inside values (numbers, string bytes) are legitimate streams.
  EXPECT_GT(accepted, 0);
}

}  // namespace
