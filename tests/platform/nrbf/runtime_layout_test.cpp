// The writer against the runtime's own BinaryFormatter (Mono): a graph that
// uses what decides a stream's layout gives the same bytes from both.
// Skipped when mcs and mono are not installed.
#include "platform/nrbf/dotnet.hpp"
#include "platform/nrbf/reader.hpp"
#include "platform/nrbf/writer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

using namespace plat::nrbf;

// The graph of dotnet/layouts.cs.
Node runtimeGraph() {
  const std::string lib = "layouts, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  const TypeInfo i32 = TypeInfo::primitiveType(PrimitiveType::Int32);
  const auto e = enumLayout("E", lib);
  const auto sLayout = makeLayout("S", lib, {{"a", i32}, {"e", TypeInfo::userClass("E", lib)}});
  const auto s = [&](int a, int v) { return makeValue(sLayout, {Node(a), makeEnum(e, v)}); };
  const TypeInfo h = TypeInfo::userClass("H", lib);
  const Node intList = makeList(i32, {});
  const TypeInfo intListType = TypeInfo::systemClass(intList.asObject()->className());
  const auto layout =
      makeLayout("H", lib,
                 {{"j", TypeInfo::systemClass("System.String[][]")},
                  {"o", TypeInfo::objectArray()},
                  {"b", TypeInfo::objectType()},
                  {"en", TypeInfo::objectType()},
                  {"ss", TypeInfo::userClass("S[]", lib)},
                  {"s", TypeInfo::userClass("S", lib)},
                  {"next", h},
                  {"self", h},
                  {"empty1", intListType},
                  {"empty2", intListType},
                  {"names", TypeInfo::systemClass(makeList(TypeInfo::stringType(), {}).asObject()->className())}});
  auto root = std::make_shared<ClassObject>(layout);
  auto next = std::make_shared<ClassObject>(layout);
  root->value(0) = makeBinaryArray(BinaryArrayType::Jagged, TypeInfo::stringArray(),
                                   {Node(), Node(), makeArray(TypeInfo::stringType(), {Node("a")}), Node()});
  root->value(1) =
      makeArray(TypeInfo::objectType(), {Node(), Node(), Node(3), Node(), makeEnum(e, 1), Node("z"), Node()});
  root->value(2) = s(1, 0);
  root->value(3) = makeEnum(e, 0);
  root->value(4) = makeArray(TypeInfo::userClass("S", lib), {s(2, 0), s(3, 1)});
  root->value(5) = s(4, 1);
  root->value(6) = Node(next);
  root->value(7) = Node::backReference(root);
  // Every empty List<int> holds the runtime's one empty int[].
  const Node emptyItems = makeArray(i32, {});
  const auto listLayout = intList.asObject()->sharedLayout();
  root->value(8) = makeObject(listLayout, {emptyItems, Node(0), Node(0)});
  root->value(9) = makeObject(listLayout, {emptyItems, Node(0), Node(0)});
  root->value(10) = makeList(TypeInfo::stringType(), {Node("n1"), Node("n2"), Node("n3"), Node("n4"), Node("n5")});
  next->value(5) = s(0, 0);
  next->value(7) = Node::backReference(root);
  return Node(root);
}

TEST(NrbfRuntimeLayout, TheWriterWritesWhatTheRuntimeWrites) {
#if !defined(TENRING_MCS) || !defined(TENRING_MONO)
  GTEST_SKIP() << "mcs and mono are not installed";
#else
  const auto dir = std::filesystem::temp_directory_path() / ("tenring-nrbf-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string exe = (dir / "layouts.exe").string();
  const std::string out = (dir / "layouts.bin").string();
  ASSERT_EQ(std::system((std::string(TENRING_MCS) + " -out:" + exe + " " + TENRING_NRBF_DOTNET_SOURCES +
                         "/layouts.cs > /dev/null 2>&1")
                            .c_str()),
            0);
  ASSERT_EQ(std::system((std::string(TENRING_MONO) + " " + exe + " " + out + " > /dev/null 2>&1").c_str()), 0);
  std::ifstream in(out, std::ios::binary);
  const plat::Bytes runtime((std::istreambuf_iterator<char>(in)), {});
  in.close();
  std::filesystem::remove_all(dir);

  const Node graph = runtimeGraph();
  EXPECT_EQ(write(graph), runtime);
  auto back = read(runtime);
  ASSERT_TRUE(back.ok()) << back.error().message();
  EXPECT_TRUE(sameGraph(back.value(), graph));
  EXPECT_EQ(write(back.value()), runtime) << "what the runtime wrote is written again the same";
#endif
}

}  // namespace
