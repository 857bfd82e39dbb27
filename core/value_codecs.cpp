#include "core/value_codecs.hpp"

#include <string>

namespace tq_detail {

bool readMembers(const nlohmann::json& j, plat::LoadSession& s, const plat::LoadContext& w,
                 std::initializer_list<MemberReader> members) {
  if (!j.is_object()) {
    std::string names;
    for (const MemberReader& m : members) names += (names.empty() ? "\"" : ", \"") + std::string(m.name) + "\"";
    return s.fail(w, "expected an object with " + names);
  }
  for (auto& [key, value] : j.items()) {
    const MemberReader* found = nullptr;
    for (const MemberReader& m : members)
      if (m.name == key) found = &m;
    plat::LoadContext at = w;
    at.field += "." + key;
    if (!found) return s.fail(at, "unknown member");
    if (!found->read(value, at)) return false;
  }
  return true;
}

}  // namespace tq_detail

namespace plat {

using tq_detail::member;
using tq_detail::readMembers;

bool FieldCodec<TqRangeValue>::read(TqRangeValue& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  return readMembers(j, s, w,
                     {member("beforeValue", out.beforeValue, s), member("startValue", out.startValue, s),
                      member("endValue", out.endValue, s), member("afterValue", out.afterValue, s),
                      member("rangeStart", out.rangeStart, s), member("rangeEnd", out.rangeEnd, s)});
}

bool FieldCodec<RangeCurve>::read(RangeCurve& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  return readMembers(j, s, w, {member("minRange", out.minRange, s), member("maxRange", out.maxRange, s)});
}

bool FieldCodec<TqStringIntPair>::read(TqStringIntPair& out, const nlohmann::json& j, LoadSession& s,
                                       const LoadContext& w) {
  return readMembers(j, s, w, {member("key", out.key, s), member("val", out.val, s)});
}

bool FieldCodec<TqStringOpsIntPair>::read(TqStringOpsIntPair& out, const nlohmann::json& j, LoadSession& s,
                                          const LoadContext& w) {
  return readMembers(j, s, w, {member("key", out.key, s), member("val", out.val, s)});
}

bool FieldCodec<TqVector3>::read(TqVector3& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  if (j.is_array()) {
    Vec3 v;
    if (!FieldCodec<Vec3>::read(v, j, s, w)) return false;
    out.Val(v);
    return true;
  }
  return readMembers(j, s, w, {member("x", out.x, s), member("y", out.y, s), member("z", out.z, s)});
}

bool FieldCodec<GridVector>::read(GridVector& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  if (j.is_array()) {
    if (j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
      return s.fail(w, "expected [x, y] of whole numbers");
    return FieldCodec<int32_t>::read(out.x, j[0], s, w) && FieldCodec<int32_t>::read(out.y, j[1], s, w);
  }
  return readMembers(j, s, w, {member("x", out.x, s), member("y", out.y, s)});
}

bool FieldCodec<TqEncryptInt>::read(TqEncryptInt& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  int32_t v = 0;
  if (!FieldCodec<int32_t>::read(v, j, s, w)) return false;
  out = TqEncryptInt(v);
  return true;
}

bool FieldCodec<TqEncryptFloat>::read(TqEncryptFloat& out, const nlohmann::json& j, LoadSession& s,
                                      const LoadContext& w) {
  float v = 0;
  if (!FieldCodec<float>::read(v, j, s, w)) return false;
  out = TqEncryptFloat(v);
  return true;
}

}  // namespace plat
