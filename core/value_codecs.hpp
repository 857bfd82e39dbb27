#pragma once
// How the value holders are written in scene data, for components that
// declare fields of these types:
//
//   TqRangeValue        {"beforeValue": 10, "startValue": 20, "endValue": 40,
//                        "afterValue": 50, "rangeStart": 0, "rangeEnd": 10}
//   RangeCurve          {"minRange": <curve>, "maxRange": <curve>}
//   TqPair, TqStringIntPair, TqStringOpsIntPair   {"key": "coin", "val": 3}
//   TqVector3           [x, y, z] or {"x": 1, "y": 2, "z": 3}
//   GridVector          [x, y] or {"x": 1, "y": 2}
//   ObsInt, ObsFloat    a number, or {"val": n}
//   ObsIntRange, ObsFloatRange  {"val": n, "lowLimit": a, "highLimit": b}
//   TqEncryptInt, TqEncryptFloat  a number
//
// Members left out keep their defaults; an unknown member or a value of the
// wrong type is a load error naming the field ("field.member").
#include <functional>
#include <initializer_list>
#include <string_view>

#include "core/values.hpp"
#include "platform/core/registry.hpp"

namespace tq_detail {

struct MemberReader {
  std::string_view name;
  std::function<bool(const nlohmann::json& value, const plat::LoadContext& where)> read;
};

// Reads a JSON object member by member; false with the session's error set.
bool readMembers(const nlohmann::json& j, plat::LoadSession& s, const plat::LoadContext& w,
                 std::initializer_list<MemberReader> members);

template <class T>
MemberReader member(std::string_view name, T& out, plat::LoadSession& s) {
  return {name, [&out, &s](const nlohmann::json& v, const plat::LoadContext& at) {
            return plat::FieldCodec<T>::read(out, v, s, at);
          }};
}

}  // namespace tq_detail

namespace plat {

template <>
struct FieldCodec<TqRangeValue> {
  static bool read(TqRangeValue& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<RangeCurve> {
  static bool read(RangeCurve& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<TqStringIntPair> {
  static bool read(TqStringIntPair& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<TqStringOpsIntPair> {
  static bool read(TqStringOpsIntPair& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<TqVector3> {
  static bool read(TqVector3& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<GridVector> {
  static bool read(GridVector& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<TqEncryptInt> {
  static bool read(TqEncryptInt& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<TqEncryptFloat> {
  static bool read(TqEncryptFloat& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

template <class K, class V>
struct FieldCodec<TqPair<K, V>> {
  static bool read(TqPair<K, V>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    return tq_detail::readMembers(j, s, w,
                                  {tq_detail::member("key", out.key, s), tq_detail::member("val", out.val, s)});
  }
};

template <class T>
struct FieldCodec<ObsNumber<T>> {
  static bool read(ObsNumber<T>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    if (j.is_number()) return FieldCodec<T>::read(out.val, j, s, w);
    return tq_detail::readMembers(j, s, w, {tq_detail::member("val", out.val, s)});
  }
};

// The stored value is taken as written, as the scene holds it; clamping
// happens on writes through VAL.
template <class T>
struct FieldCodec<ObsNumberRange<T>> {
  static bool read(ObsNumberRange<T>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    return tq_detail::readMembers(j, s, w,
                                  {tq_detail::member("val", out.val, s), tq_detail::member("lowLimit", out.lowLimit, s),
                                   tq_detail::member("highLimit", out.highLimit, s)});
  }
};

}  // namespace plat
