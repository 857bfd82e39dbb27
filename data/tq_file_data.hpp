#pragma once
// One data file of the save-file container: a small header (version, name,
// merge rule, read and write times) and an arbitrary body. The game keeps one
// such file, "userData", whose body is the profile. TqFileManager reads,
// caches and writes them; save_file_format.hpp gives the bytes on disk.
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "data/tq_file_body_hashtable.hpp"
#include "data/tq_file_version_control_type.hpp"
#include "data/user_data.hpp"
#include "platform/nrbf/node.hpp"
#include "platform/time/date_time.hpp"

// The runtime's version number: major.minor[.build[.revision]], a part that
// was not given being -1. Ordered part by part, -1 before 0, as the runtime
// compares versions.
struct TqFileVersion {
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t Build = -1;
  int32_t Revision = -1;

  std::strong_ordering operator<=>(const TqFileVersion&) const = default;
  bool operator==(const TqFileVersion&) const = default;
  // "1.2", "1.2.0", "1.2.0.7": the parts that were given.
  std::string ToString() const;
  // Two to four non-negative decimal parts separated by dots; nullopt otherwise.
  static std::optional<TqFileVersion> Parse(std::string_view text);
};

// The body of a file: nothing, the profile, one of the hash-table bodies, or
// any other object graph, kept as read so that it is written back unchanged.
// A Node alternative is never null (a null body is the monostate).
using TqFileBody =
    std::variant<std::monostate, std::shared_ptr<UserData>, std::shared_ptr<TqHashtable>,
                 std::shared_ptr<TqHashtableDictionary>, std::shared_ptr<TqFileBodyHashtable>, plat::nrbf::Node>;

// Whether two bodies are of the same type: the same alternative, and for
// other graphs the same class (or both arrays, or both strings).
bool SameBodyType(const TqFileBody& a, const TqFileBody& b);
bool HasBody(const TqFileBody& body);

class TqFileData {
 public:
  TqFileVersion version{0, 0, 0, -1};
  std::string fileName;
  TqFileVersionControlType versionControlType = TqFileVersionControlType::noControl;
  plat::DateTime readTime;   // local time of the last load from storage
  plat::DateTime writeTime;  // local time of the last write
  TqFileBody fileBody;

  // A missing version is 0.0.0, a missing merge rule noControl.
  TqFileData() = default;
  explicit TqFileData(std::string name);
  TqFileData(TqFileVersion ver, std::string name);
  TqFileData(std::string name, TqFileVersionControlType cType);
  TqFileData(TqFileVersion ver, std::string name, TqFileVersionControlType cType);
  TqFileData(std::string name, TqFileBody body);
  TqFileData(std::string name, TqFileVersionControlType cType, TqFileBody body);
  TqFileData(TqFileVersion ver, std::string name, TqFileVersionControlType cType, TqFileBody body);
  virtual ~TqFileData() = default;
  TqFileData(const TqFileData&) = default;
  TqFileData& operator=(const TqFileData&) = default;

  const TqFileBody& FileBody() const { return fileBody; }
  void FileBody(TqFileBody body) { fileBody = std::move(body); }
  // The body when it is a T (UserData, TqHashtable, ...), else null.
  template <class T>
  std::shared_ptr<T> FileBodyAs() const {
    const auto* p = std::get_if<std::shared_ptr<T>>(&fileBody);
    return p ? *p : nullptr;
  }

  // Folds a newer file into this one by newVersion's versionControlType:
  // nothing for TqDefault and noControl; overwrite takes its body; append and
  // update merge hash-table and dictionary-of-hash-table bodies (see
  // TqHashtable and TqHashtableDictionary). After overwrite, append or update
  // the version becomes newVersion's. Does nothing when newVersion or either
  // body is missing or the bodies are of different types. Values end up
  // shared with the newer body, not copied.
  virtual void versionControl(const TqFileData* newVersion);
};
