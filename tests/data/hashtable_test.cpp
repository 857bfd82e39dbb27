// Hash-table bodies: key equality, the holder's version operations and the
// runtime's layout.
#include <gtest/gtest.h>

#include "data/save_file_format.hpp"
#include "data/tq_file_binding.hpp"
#include "platform/nrbf/nrbf.hpp"

namespace tenring::testing {
namespace {

using plat::nrbf::Node;

TEST(TqHashtableKeys, EqualTextAndNumbersAreOneKeyObjectsOnlyThemselves) {
  TqHashtable t;
  t.set(Node("a"), Node(int32_t{1}));
  // The same text from a literal and from a std::string is one key, so this replaces 1 with 2 and
  // adds no entry.
  t.set(Node(std::string("a")), Node(int32_t{2}));
  t.set(Node(int32_t{7}), Node(int32_t{3}));
  t.set(Node(int64_t{7}), Node(int32_t{4}));  // another type, another key
  const Node v1 = plat::nrbf::makeVersion(1, 0);
  const Node v2 = plat::nrbf::makeVersion(1, 0);
  t.set(v1, Node(int32_t{5}));
  // v1 and v2 hold equal versions but are two objects, and object keys match by identity, so both
  // entries stay.
  t.set(v2, Node(int32_t{6}));
  t.set(Node(), Node(int32_t{9}));  // refused
  // Five entries remain: the text a, the two sevens, v1 and v2.
  EXPECT_EQ(t.size(), 5u);
  EXPECT_EQ(*t.find(Node("a"))->get<int32_t>(), 2);
  EXPECT_EQ(*t.find(v1)->get<int32_t>(), 5);
  EXPECT_TRUE(t.remove(Node(int64_t{7})));
  EXPECT_TRUE(t.contains(Node(int32_t{7})));
}

TEST(TqFileBodyHashtableOps, OverwriteCopiesAppendAndUpdateMerge) {
  TqHashtable newer;
  newer.set(Node("a"), Node(int32_t{1}));
  newer.set(Node("list"), plat::nrbf::makeVersion(2, 0));

  TqFileBodyHashtable body;
  body.fileBody->set(Node("old"), Node(int32_t{0}));
  // Overwriting drops what the body held, so old is gone, and gives it copies of the objects in
  // newer.
  body.versionOverwrite(newer);
  EXPECT_FALSE(body.fileBody->contains(Node("old")));
  ASSERT_TRUE(body.fileBody->contains(Node("list")));
  EXPECT_NE(body.fileBody->find(Node("list"))->identity(), newer.find(Node("list"))->identity())
      << "the overwrite is a deep copy";

  TqFileBodyHashtable merged;
  merged.fileBody->set(Node("a"), Node(int32_t{9}));
  merged.fileBody->set(Node("b"), Node(int32_t{2}));
  // Appending adds only the keys the body lacks: a keeps 9 instead of taking 1, and list arrives
  // as the very object newer holds.
  merged.versionAppend(newer);
  EXPECT_EQ(*merged.fileBody->find(Node("a"))->get<int32_t>(), 9);
  EXPECT_TRUE(merged.fileBody->contains(Node("b")));
  EXPECT_EQ(merged.fileBody->find(Node("list"))->identity(), newer.find(Node("list"))->identity())
      << "appended values are shared";
  // Updating removes the keys newer does not have, so b goes and a and list are left.
  merged.versionUpdate(newer);
  EXPECT_FALSE(merged.fileBody->contains(Node("b")));
  EXPECT_EQ(merged.fileBody->size(), 2u);
}

TEST(TqHashtableLayout, IsTheRuntimesHashtable) {
  TqHashtable t;
  // With the runtime's load factor of 0.72, 3 buckets take 2 entries and 7 take 5. The third key
  // therefore grows the table to 7 buckets and the sixth to 17.
  for (int i = 0; i < 6; ++i) t.set(Node("k" + std::to_string(i)), Node(int32_t{i}));
  // The general reader is used here so that the record itself can be inspected before a table is
  // rebuilt from it below.
  auto graph = plat::nrbf::read(SaveFileFormat::Serialize(t));
  ASSERT_TRUE(graph);
  const auto& o = *graph->asObject();
  EXPECT_EQ(o.className(), "System.Collections.Hashtable");
  EXPECT_TRUE(o.layout().isSystem());
  std::vector<std::string> names;
  for (const auto& m : o.layout().members) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"LoadFactor", "Version", "Comparer", "HashCodeProvider", "HashSize",
                                             "Keys", "Values"}));
  EXPECT_EQ(o.member("Keys")->asArray()->elements.size(), 6u);
  // A table grown by adding six keys has 17 buckets: 3, then 7, then 17.
  EXPECT_EQ(*o.member("HashSize")->get<int32_t>(), 17);

  auto back = SaveFileFormat::Deserialize<TqHashtable>(SaveFileFormat::Serialize(t));
  ASSERT_TRUE(back);
  EXPECT_EQ(*(*back)->find(Node("k5"))->get<int32_t>(), 5);
  TqFileBodyHashtable holder;
  holder.fileBody = std::make_shared<TqHashtable>(t);
  auto holderBack = SaveFileFormat::Deserialize<TqFileBodyHashtable>(SaveFileFormat::Serialize(holder));
  ASSERT_TRUE(holderBack);
  EXPECT_EQ((*holderBack)->fileBody->size(), 6u);
}

}  // namespace
}  // namespace tenring::testing
