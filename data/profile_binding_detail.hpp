#pragma once
// Internal to the save-file bindings: the checked walk over a graph read
// from a file. A GraphReader keeps the path of the member being read, the
// first error, and for each class layout met the positions of the members a
// binding asks for (checked once per layout, not once per object).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/save_file_error.hpp"
#include "data/user_data.hpp"
#include "platform/crypto/guarded_int.hpp"
#include "platform/nrbf/graph.hpp"

namespace ProfileBindingDetail {

// What a member must be declared as. Record takes any class, system class or
// object declaration (the value is checked where it is used).
enum class Slot : uint8_t { Int32, Double, Single, Boolean, String, DateTime, Record };

struct MemberSpec {
  std::string_view name;
  Slot slot;
};

class GraphReader {
 public:
  // Marks the member or element being read, for messages.
  class Scope {
   public:
    Scope(GraphReader& reader, std::string_view name, std::ptrdiff_t index = -1) : reader_(reader) {
      reader_.path_.push_back({name, index});
    }
    ~Scope() { reader_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    GraphReader& reader_;
  };

  // Records the first error, prefixed with the current path; returns false
  // so that callers can `return reader.fail(...)`.
  bool fail(SaveFileFault fault, const std::string& what);
  bool failed() const { return failed_; }
  const plat::Error& error() const { return error_; }

  // The object under `node` when it is a class object named `className`;
  // nullptr (after failing with `fault`) otherwise, null included.
  const plat::nrbf::ClassObject* object(const plat::nrbf::Node& node, std::string_view className,
                                        SaveFileFault fault = SaveFileFault::Invalid);
  // Positions in `o` of each member of `specs`, in the order of `specs`;
  // nullptr after failing when one is missing or declared otherwise.
  const std::size_t* members(const plat::nrbf::ClassObject& o, std::span<const MemberSpec> specs);

  // The items of a List`1 (its first _size entries of _items); `isNull` is
  // set for a null list, which gives no items. Fails past `maxCount` items.
  bool list(const plat::nrbf::Node& node, std::size_t maxCount, bool& isNull, std::span<const plat::nrbf::Node>& items);
  bool guardedInt(const plat::nrbf::Node& node, plat::GuardedInt& out);
  bool enumeration(const plat::nrbf::Node& node, std::string_view enumClass, int32_t& out);

  static std::string describe(const plat::nrbf::Node& node);

 private:
  struct PathPart {
    std::string_view name;
    std::ptrdiff_t index;
  };
  std::vector<PathPart> path_;
  bool failed_ = false;
  plat::Error error_;
  struct Resolved {
    const MemberSpec* specs = nullptr;
    std::vector<std::size_t> positions;
  };
  std::unordered_map<const plat::nrbf::ClassLayout*, Resolved> resolved_;
};

// The profile from its graph; false after failing.
bool ReadUserData(GraphReader& reader, const plat::nrbf::Node& node, UserData& out);

using LayoutPtr = std::shared_ptr<const plat::nrbf::ClassLayout>;

// The layouts of the records the graph bindings write, and the declared
// element types of the lists and of the flag pairs; the direct stream
// (profile_binding_stream.cpp) writes and expects the same.
struct StreamLayouts {
  LayoutPtr file, version, control;  // tq_file_binding.cpp
  LayoutPtr user, season, stage, mission, guarded, gameMode, missionType;
  LayoutPtr stringList, seasonList, stageList, missionList, boolList;
  LayoutPtr flagsFull, flagsEmpty, comparer, pair;  // the flag dictionary with and without flags
  plat::nrbf::TypeInfo seasonElement, stageElement, missionElement, pairElement;
};
const StreamLayouts& Layouts();

// The parts of StreamLayouts that each binding makes.
void AddProfileLayouts(StreamLayouts& out);
void AddFileLayouts(StreamLayouts& out);

}  // namespace ProfileBindingDetail

namespace ProfileBindingDetail {

// `text` when it is well-formed UTF-8, else a copy in `scratch` with each
// ill-formed sequence replaced by U+FFFD: the stream may only hold UTF-8,
// and one bad id must not make the whole save unreadable.
const std::string& SafeText(const std::string& text, std::string& scratch);

}  // namespace ProfileBindingDetail
