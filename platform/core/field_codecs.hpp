#pragma once
// Readers of scene-data field values, one per field type.
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/math/curve.hpp"
#include "platform/math/ease.hpp"
#include "platform/math/math.hpp"

namespace plat {

namespace detail {
// Names of enumeration values for data files, registered with registerEnumNames.
const std::map<std::string, int, std::less<>>* enumNames(std::type_index type);
void setEnumNames(std::type_index type, std::map<std::string, int, std::less<>> names);
bool readFloats(const nlohmann::json& j, float* out, int n);
}  // namespace detail

template <class E>
requires std::is_enum_v<E>
void registerEnumNames(std::map<std::string, int, std::less<>> names) {
  detail::setEnumNames(typeid(E), std::move(names));
}

template <>
struct FieldCodec<bool> {
  static bool read(bool& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    if (!j.is_boolean()) return s.fail(w, "expected true or false");
    out = j.get<bool>();
    return true;
  }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
  static bool read(T& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    if (!j.is_number_integer()) return s.fail(w, "expected a whole number");
    auto v = j.get<int64_t>();
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
      return s.fail(w, "number out of range");
    out = static_cast<T>(v);
    return true;
  }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
  static bool read(T& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    if (!j.is_number()) return s.fail(w, "expected a number");
    out = j.get<T>();
    return true;
  }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  static bool read(E& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    if (j.is_number_integer()) {
      out = static_cast<E>(j.get<int>());
      return true;
    }
    if (j.is_string()) {
      if (auto* names = detail::enumNames(typeid(E))) {
        auto it = names->find(j.get<std::string>());
        if (it != names->end()) {
          out = static_cast<E>(it->second);
          return true;
        }
      }
      return s.fail(w, "unknown value \"" + j.get<std::string>() + "\"");
    }
    return s.fail(w, "expected a name or a whole number");
  }
};

template <>
struct FieldCodec<std::string> {
  static bool read(std::string& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    if (!j.is_string()) return s.fail(w, "expected a text");
    out = j.get<std::string>();
    return true;
  }
};

template <>
struct FieldCodec<Vec2> {
  static bool read(Vec2& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    return detail::readFloats(j, &out.x, 2) || s.fail(w, "expected [x, y]");
  }
};
template <>
struct FieldCodec<Vec3> {
  static bool read(Vec3& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    return detail::readFloats(j, &out.x, 3) || s.fail(w, "expected [x, y, z]");
  }
};
template <>
struct FieldCodec<Vec4> {
  static bool read(Vec4& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    return detail::readFloats(j, &out.x, 4) || s.fail(w, "expected [x, y, z, w]");
  }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static bool read(Quat& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    Vec3 e;
    if (!detail::readFloats(j, &e.x, 3)) return s.fail(w, "expected Euler angles [x, y, z]");
    out = math::euler(e);
    return true;
  }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static bool read(Color& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

// Easing curves by name, as ease::easeFromName reads them ("InOutSine",
// "easeOutQuad", "linear"), or by their number in ease::Ease.
template <>
struct FieldCodec<ease::Ease> {
  static bool read(ease::Ease& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

template <>
struct FieldCodec<Curve> {
  static bool read(Curve& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    Result<Curve> c = curveFromJson(j);
    if (!c) return s.fail(c.error().in(w.place()));
    out = std::move(c).value();
    return true;
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool read(std::vector<T>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    if (!j.is_array()) return s.fail(w, "expected a list");
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext at = w;
      at.field += "[" + std::to_string(i) + "]";
      // References keep the element's address until the second pass: the
      // vector is sized once, here.
      if (!FieldCodec<T>::read(out[i], j[i], s, at)) return false;
    }
    return true;
  }
};

namespace detail {
// Parses {"ref": "path"} or "path" (or null for no reference) and queues the
// assignment for the second pass. `component` is the registered type name
// the reference must carry, or empty for the object itself.
bool queueRef(const nlohmann::json& j, LoadSession& s, const LoadContext& w, std::string component,
              std::function<Result<void>(GameObject*)> assign);
std::string registeredNameOf(std::type_index type);
}  // namespace detail

// A reference to an object or to a component of a given type on it.
template <class T>
struct FieldCodec<Ref<T>> {
  static bool read(Ref<T>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    Ref<T>* slot = &out;
    std::string comp;
    if constexpr (!std::is_same_v<T, GameObject>) comp = detail::registeredNameOf(typeid(T));
    return detail::queueRef(j, s, w, comp, [slot](GameObject* target) -> Result<void> {
      if (!target) {
        *slot = nullptr;
        return {};
      }
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = target;
      } else if constexpr (std::is_same_v<T, Transform>) {
        *slot = &target->transform();
      } else {
        T* c = target->getComponent<T>();
        if (!c) return Error::because("the object '" + target->name() + "' has no component of the referenced type");
        *slot = c;
      }
      return {};
    });
  }
};

}  // namespace plat
