// The layouts of the standard .NET types and the accessors that take them
// apart, including graphs from files whose members do not agree.
#include "platform/nrbf/dotnet.hpp"

#include <gtest/gtest.h>

namespace {

using namespace plat::nrbf;

const std::string kCore = std::string(kCoreLibrary);

TEST(NrbfDotnet, ListCapacityFollowsTheGrowthOfAdd) {
  // Nothing is allocated for an empty list, the first Add gives room for 4, and each overflow
  // doubles it: 33 items pass through 4, 8, 16 and 32 to reach 64.
  const std::pair<std::size_t, std::int32_t> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {33, 64}};
  for (auto [count, capacity] : cases) EXPECT_EQ(listCapacity(count), capacity) << count;
}

TEST(NrbfDotnet, DictionaryHashSizeFollowsThePrimeSequenceOfAdd) {
  // Each step goes to the first entry of the .NET prime table that is at least twice the old size:
  // 3 gives 7, 7 gives 17, 17 gives 37. The table skips some primes, so 37 doubles to 74 and lands
  // on 89. A count equal to the size still fits, which is why 17 stays at 17 and 18 moves on to
  // 37.
  const std::pair<std::size_t, std::int32_t> cases[] = {{0, 0},   {1, 3},   {3, 3},   {4, 7},    {7, 7},    {8, 17},
                                                        {17, 17}, {18, 37}, {38, 89}, {90, 197}, {198, 431}};
  for (auto [count, size] : cases) EXPECT_EQ(dictionaryHashSize(count), size) << count;
}

TEST(NrbfDotnet, QualifiedNamesOfTypes) {
  EXPECT_EQ(qualifiedTypeName(TypeInfo::stringType()), "System.String, " + kCore);
  EXPECT_EQ(qualifiedTypeName(TypeInfo::primitiveType(PrimitiveType::Int32)), "System.Int32, " + kCore);
  EXPECT_EQ(qualifiedTypeName(TypeInfo::userClass("SeasonData", "Game, Version=0.0.0.0")),
            "SeasonData, Game, Version=0.0.0.0");
  // A system class carries no library of its own, so the core library is filled in, just as for
  // strings and primitives.
  EXPECT_EQ(qualifiedTypeName(TypeInfo::systemClass("System.Version")), "System.Version, " + kCore);
}

TEST(NrbfDotnet, ListOfPrimitivesPadsItsArrayWithZeros) {
  const Node list =
      makeList(TypeInfo::primitiveType(PrimitiveType::Int32), {Node(7), Node(8), Node(9), Node(10), Node(11)});
  const ClassObject* o = list.asObject();
  EXPECT_EQ(o->className(), "System.Collections.Generic.List`1[[System.Int32, " + kCore + "]]");
  EXPECT_TRUE(o->layout().isSystem());
  EXPECT_EQ(o->layout().members[0].type, TypeInfo::primitiveArray(PrimitiveType::Int32));
  const ArrayObject* items = o->member("_items")->asArray();
  // Five items need a capacity of 8. The three spare slots hold Int32 zeros rather than nulls,
  // because an array of primitives has no way to store a null.
  ASSERT_EQ(items->elements.size(), 8u);
  EXPECT_EQ(items->record, ArrayRecord::SinglePrimitive);
  EXPECT_EQ(*items->elements[7].get<std::int32_t>(), 0);
  EXPECT_EQ(*o->member("_size")->get<std::int32_t>(), 5);
  EXPECT_EQ(*o->member("_version")->get<std::int32_t>(), 5);
  // listItems cuts the array back to _size, so the padding does not come back as items.
  const auto back = listItems(list);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 5u);
  EXPECT_EQ(*back->back().get<std::int32_t>(), 11);
}

TEST(NrbfDotnet, ListOfClassesDeclaresAnArrayOfTheClass) {
  const Node list = makeList(TypeInfo::userClass("StageData", "Game"), {});
  const ClassObject* o = list.asObject();
  EXPECT_EQ(o->className(), "System.Collections.Generic.List`1[[StageData, Game]]");
  // The member is declared with the array's name, the class name plus [], while the array itself
  // below names the bare class as its element type. Both keep the library of the class.
  EXPECT_EQ(o->layout().members[0].type, TypeInfo::userClass("StageData[]", "Game"));
  const ArrayObject* items = o->member("_items")->asArray();
  EXPECT_EQ(items->record, ArrayRecord::Binary);
  EXPECT_EQ(items->elementType, TypeInfo::userClass("StageData", "Game"));
  EXPECT_TRUE(items->elements.empty());
  EXPECT_EQ(listItems(list)->size(), 0u);
}

// A List`1 read from a file whose members were tampered with.
Node listWith(Node items, Node size) {
  // Builds the object directly instead of through makeList, so that _items and _size can
  // contradict each other. The values are matched to the members by position, and the last one is
  // _version.
  return makeObject(makeLayout("System.Collections.Generic.List`1[[System.String, " + kCore + "]]", {},
                               {{"_items", TypeInfo::stringArray()},
                                {"_size", TypeInfo::primitiveType(PrimitiveType::Int32)},
                                {"_version", TypeInfo::primitiveType(PrimitiveType::Int32)}}),
                    {std::move(items), std::move(size), Node(0)});
}

TEST(NrbfDotnet, ListItemsRefusesMembersThatDisagree) {
  const Node two = makeArray(TypeInfo::stringType(), {Node("a"), Node("b")});
  // A size below the array length is normal spare capacity, and a null array is accepted as long
  // as the size is 0.
  EXPECT_EQ(listItems(listWith(two, Node(1)))->size(), 1u);
  EXPECT_EQ(listItems(listWith(Node(), Node(0)))->size(), 0u);
  // Refused are a size past the end of the array, a negative size, and a null array that claims an
  // item. An Int64 size is refused too, even though its value 1 would fit, and so is a node that
  // is another class or no object at all.
  EXPECT_FALSE(listItems(listWith(two, Node(3))));
  EXPECT_FALSE(listItems(listWith(two, Node(-1))));
  EXPECT_FALSE(listItems(listWith(Node(), Node(1))));
  EXPECT_FALSE(listItems(listWith(two, Node(std::int64_t{1}))));
  EXPECT_FALSE(listItems(makeVersion(1, 0)));
  EXPECT_FALSE(listItems(Node("not a list")));
}

TEST(NrbfDotnet, DictionaryLayoutMatchesDotNet) {
  const TypeInfo value = TypeInfo::userClass("ObscuredInt", "Game");
  const std::string key = "System.String, " + kCore;
  const std::string pair = "System.Collections.Generic.KeyValuePair`2[[" + key + "],[ObscuredInt, Game]]";
  // One node serves as the value of three entries, so the identity check at the end can tell a
  // shared object from an equal copy.
  const Node valueObject = makeObject(makeLayout("ObscuredInt", "Game", {}), {});
  const Node dict = makeDictionary(
      TypeInfo::stringType(), value,
      {{Node("a"), valueObject}, {Node("b"), valueObject}, {Node("c"), Node()}, {Node("d"), valueObject}});
  const ClassObject* o = dict.asObject();
  EXPECT_EQ(o->className(), "System.Collections.Generic.Dictionary`2[[" + key + "],[ObscuredInt, Game]]");
  // The pair type counts as a system class even though one of its arguments is a user class,
  // because KeyValuePair itself belongs to the core library.
  const std::vector<MemberInfo> members = {
      {"Version", TypeInfo::primitiveType(PrimitiveType::Int32)},
      {"Comparer", TypeInfo::systemClass("System.Collections.Generic.GenericEqualityComparer`1[[" + key + "]]")},
      {"HashSize", TypeInfo::primitiveType(PrimitiveType::Int32)},
      {"KeyValuePairs", TypeInfo::systemClass(pair + "[]")}};
  EXPECT_EQ(o->layout().members, members);
  // Version equals the number of entries added, and HashSize is dictionaryHashSize(4), which is 7.
  EXPECT_EQ(*o->member("Version")->get<std::int32_t>(), 4);
  EXPECT_EQ(*o->member("HashSize")->get<std::int32_t>(), 7);
  EXPECT_TRUE(o->member("Comparer")->asObject()->layout().members.empty());
  const ArrayObject* pairs = o->member("KeyValuePairs")->asArray();
  ASSERT_EQ(pairs->elements.size(), 4u);
  EXPECT_EQ(pairs->elementType, TypeInfo::systemClass(pair));
  // The pairs point at the same layout object, not merely at equal ones.
  EXPECT_EQ(pairs->elements[0].asObject()->sharedLayout(), pairs->elements[3].asObject()->sharedLayout());

  const auto back = dictionaryPairs(dict);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 4u);
  EXPECT_EQ(*(*back)[1].first.asString(), "b");
  EXPECT_EQ((*back)[1].second.identity(), valueObject.identity());
  EXPECT_TRUE((*back)[2].second.isNull());
}

TEST(NrbfDotnet, EmptyDictionaryHasNoPairsMember) {
  const Node dict = makeDictionary(TypeInfo::stringType(), TypeInfo::primitiveType(PrimitiveType::Int32), {});
  const ClassObject* o = dict.asObject();
  EXPECT_EQ(o->layout().members.size(), 3u);
  // The member is missing from the layout, so member() returns a null pointer here and not a
  // pointer to a null node. HashSize 0 goes with that absence.
  EXPECT_EQ(o->member("KeyValuePairs"), nullptr);
  EXPECT_EQ(*o->member("HashSize")->get<std::int32_t>(), 0);
  EXPECT_EQ(dictionaryPairs(dict)->size(), 0u);
}

TEST(NrbfDotnet, ObjectKeysUseTheObjectComparer) {
  // A string key gets GenericEqualityComparer in the test above; a user class as key gets
  // ObjectEqualityComparer. Member 1 is Comparer.
  const Node dict = makeDictionary(TypeInfo::userClass("Key", "Game"), TypeInfo::stringType(), {});
  EXPECT_EQ(dict.asObject()->layout().members[1].type.className,
            "System.Collections.Generic.ObjectEqualityComparer`1[[Key, Game]]");
}

TEST(NrbfDotnet, DictionaryPairsRefusesMembersThatDisagree) {
  const auto layoutWith = [](bool withPairs) {
    // Comparer and KeyValuePairs are declared as Object, so the cases below can put a null, an
    // array or anything else in them.
    std::vector<MemberInfo> m = {{"Version", TypeInfo::primitiveType(PrimitiveType::Int32)},
                                 {"Comparer", TypeInfo::objectType()},
                                 {"HashSize", TypeInfo::primitiveType(PrimitiveType::Int32)}};
    if (withPairs) m.push_back({"KeyValuePairs", TypeInfo::objectType()});
    return makeLayout("System.Collections.Generic.Dictionary`2[[K],[V]]", {}, m);
  };
  const auto pairLayout =
      makeLayout("KeyValuePair", {}, {{"key", TypeInfo::objectType()}, {"value", TypeInfo::objectType()}});
  const Node goodPair = makeObject(pairLayout, {Node("k"), Node(1)});
  const Node nullKey = makeObject(pairLayout, {Node(), Node(1)});
  const Node noValue = makeObject(makeLayout("KeyValuePair", {}, {{"key", TypeInfo::objectType()}}), {Node("k")});

  // A HashSize other than 0 promises pairs, so it is refused when the member is missing, and
  // equally when the member is there but null.
  EXPECT_FALSE(dictionaryPairs(makeObject(layoutWith(false), {Node(0), Node(), Node(3)})));
  EXPECT_FALSE(dictionaryPairs(makeObject(layoutWith(true), {Node(1), Node(), Node(3), Node()})));
  EXPECT_FALSE(dictionaryPairs(
      makeObject(layoutWith(true), {Node(1), Node(), Node(-3), makeArray(TypeInfo::objectType(), {})})));
  // Each pair must be an object with both members and a key that is not null. A null value, in
  // contrast, is legal, as the dictionary with the entry "c" shows.
  EXPECT_FALSE(dictionaryPairs(
      makeObject(layoutWith(true), {Node(1), Node(), Node(3), makeArray(TypeInfo::objectType(), {nullKey})})));
  EXPECT_FALSE(dictionaryPairs(
      makeObject(layoutWith(true), {Node(1), Node(), Node(3), makeArray(TypeInfo::objectType(), {noValue})})));
  EXPECT_FALSE(dictionaryPairs(
      makeObject(layoutWith(true), {Node(1), Node(), Node(3), makeArray(TypeInfo::objectType(), {Node(5)})})));
  EXPECT_EQ(dictionaryPairs(
                makeObject(layoutWith(true), {Node(1), Node(), Node(3), makeArray(TypeInfo::objectType(), {goodPair})}))
                ->size(),
            1u);
  EXPECT_FALSE(dictionaryPairs(makeList(TypeInfo::stringType(), {})));
}

TEST(NrbfDotnet, VersionAndEnum) {
  const Node v = makeVersion(4, 0, 30319, 42);
  EXPECT_EQ(v.asObject()->className(), "System.Version");
  EXPECT_EQ(v.asObject()->layout().members[3].name, "_Revision");
  EXPECT_EQ(versionParts(v), (std::array<std::int32_t, 4>{4, 0, 30319, 42}));
  // Parts left out are stored as -1, the value .NET uses for an undefined build or revision, so
  // they stay distinct from 0.
  EXPECT_EQ(versionParts(makeVersion(1, 2)), (std::array<std::int32_t, 4>{1, 2, -1, -1}));
  // The class name alone does not make a version: this object is called System.Version but has
  // only value__ in place of the four parts.
  EXPECT_FALSE(versionParts(makeEnum("System.Version", {}, 1)));

  const Node e = makeEnum("MissionData+MissionType", "Game", 3);
  EXPECT_EQ(e.asObject()->layout().members,
            (std::vector<MemberInfo>{{"value__", TypeInfo::primitiveType(PrimitiveType::Int32)}}));
  EXPECT_EQ(enumValue(e), 3);
  // enumValue wants an object with value__; neither a version nor a bare Int32 passes for an enum.
  EXPECT_FALSE(enumValue(v));
  EXPECT_FALSE(enumValue(Node(3)));
}

}  // namespace
