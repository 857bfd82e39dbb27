// libFuzzer target: any bytes go to the reader; a graph it accepts must write,
// read back to the same graph, and write again to the same bytes.
#include "platform/nrbf/reader.hpp"
#include "platform/nrbf/writer.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* what, const plat::Error* error) {
  std::fprintf(stderr, "fuzz_nrbf: %s%s%s\n", what, error ? ": " : "", error ? error->message().c_str() : "");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plat::nrbf;
  // Smaller than the defaults so that one input stays fast; a graph read
  // within these limits is written within them too.
  const ReadLimits limits{.maxInputBytes = 1 << 20, .maxDepth = 64, .maxObjects = 1 << 16, .maxArrayElements = 1 << 16};
  const auto first = read(plat::ByteView(data, size), limits);
  if (!first.ok()) return 0;
  const plat::Bytes written = write(first.value());
  const auto second = read(written, limits);
  if (!second.ok()) broken("the writer's stream of an accepted graph does not read back", &second.error());
  if (!sameGraph(second.value(), first.value())) broken("the graph changed through write and read", nullptr);
  if (write(second.value()) != written) broken("writing the graph read back gives other bytes", nullptr);
  return 0;
}
