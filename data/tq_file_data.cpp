#include "data/tq_file_data.hpp"

#include <charconv>

#include "platform/nrbf/class_object.hpp"

std::string_view TqFileVersionControlTypeName(TqFileVersionControlType type) {
  switch (type) {
    case TqFileVersionControlType::TqDefault: return "TqDefault";
    case TqFileVersionControlType::noControl: return "noControl";
    case TqFileVersionControlType::overwrite: return "overwrite";
    case TqFileVersionControlType::append: return "append";
    case TqFileVersionControlType::update: return "update";
  }
  return "";
}

std::string TqFileVersion::ToString() const {
  std::string text = std::to_string(Major) + "." + std::to_string(Minor);
  if (Build >= 0) {
    text += "." + std::to_string(Build);
    if (Revision >= 0) text += "." + std::to_string(Revision);
  }
  return text;
}

std::optional<TqFileVersion> TqFileVersion::Parse(std::string_view text) {
  int32_t parts[4] = {0, 0, -1, -1};
  std::size_t count = 0;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  while (true) {
    if (count == 4 || p == end || *p < '0' || *p > '9') return std::nullopt;
    int32_t value = 0;
    auto [next, ec] = std::from_chars(p, end, value);
    if (ec != std::errc()) return std::nullopt;
    parts[count++] = value;
    p = next;
    if (p == end) break;
    if (*p != '.') return std::nullopt;
    ++p;
  }
  if (count < 2) return std::nullopt;
  return TqFileVersion{parts[0], parts[1], parts[2], parts[3]};
}

bool HasBody(const TqFileBody& body) {
  if (std::holds_alternative<std::monostate>(body)) return false;
  if (const auto* n = std::get_if<plat::nrbf::Node>(&body)) return !n->isNull();
  bool present = false;
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (!std::is_same_v<V, std::monostate> && !std::is_same_v<V, plat::nrbf::Node>)
          present = v != nullptr;
      },
      body);
  return present;
}

bool SameBodyType(const TqFileBody& a, const TqFileBody& b) {
  if (a.index() != b.index()) return false;
  const auto* x = std::get_if<plat::nrbf::Node>(&a);
  if (!x) return true;
  const auto* y = std::get_if<plat::nrbf::Node>(&b);
  if (x->kind() != y->kind()) return false;
  if (x->kind() == plat::nrbf::Node::Kind::Object) return x->asObject()->className() == y->asObject()->className();
  return true;
}

TqFileData::TqFileData(std::string name) : fileName(std::move(name)) {}
TqFileData::TqFileData(TqFileVersion ver, std::string name) : version(ver), fileName(std::move(name)) {}
TqFileData::TqFileData(std::string name, TqFileVersionControlType cType)
    : fileName(std::move(name)), versionControlType(cType) {}
TqFileData::TqFileData(TqFileVersion ver, std::string name, TqFileVersionControlType cType)
    : version(ver), fileName(std::move(name)), versionControlType(cType) {}
TqFileData::TqFileData(std::string name, TqFileBody body) : fileName(std::move(name)), fileBody(std::move(body)) {}
TqFileData::TqFileData(std::string name, TqFileVersionControlType cType, TqFileBody body)
    : fileName(std::move(name)), versionControlType(cType), fileBody(std::move(body)) {}
TqFileData::TqFileData(TqFileVersion ver, std::string name, TqFileVersionControlType cType, TqFileBody body)
    : version(ver), fileName(std::move(name)), versionControlType(cType), fileBody(std::move(body)) {}

void TqFileData::versionControl(const TqFileData* newVersion) {
  if (!newVersion || !HasBody(fileBody) || !HasBody(newVersion->fileBody)) return;
  if (!SameBodyType(fileBody, newVersion->fileBody)) return;
  const bool isUpdate = newVersion->versionControlType == TqFileVersionControlType::update;
  switch (newVersion->versionControlType) {
    case TqFileVersionControlType::overwrite: fileBody = newVersion->fileBody; break;
    case TqFileVersionControlType::append:
    case TqFileVersionControlType::update:
      if (auto table = FileBodyAs<TqHashtable>()) {
        const auto& newer = *newVersion->FileBodyAs<TqHashtable>();
        isUpdate ? table->updateFrom(newer) : table->appendFrom(newer);
      } else if (auto dictionary = FileBodyAs<TqHashtableDictionary>()) {
        const auto& newer = *newVersion->FileBodyAs<TqHashtableDictionary>();
        isUpdate ? dictionary->updateFrom(newer) : dictionary->appendFrom(newer);
      }
      break;
    default: return;  // TqDefault, noControl and unknown rules change nothing
  }
  version = newVersion->version;
}
