#pragma once
// Value types of the engine layer and the math helpers the game needs.
// Vectors and quaternions are GLM's; the helpers fix the conventions:
// left-handed world with +y up and +z forward, Euler angles in degrees applied
// z first, then x, then y (roll, pitch, yaw).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace plat {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // glm stores w, x, y, z; construct with Quat(w, x, y, z)
using Mat4 = glm::mat4;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

struct Ray {
  Vec3 origin{0.f};
  Vec3 direction{0.f, 0.f, 1.f};  // unit length
  Vec3 at(float d) const { return origin + direction * d; }
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

inline Quat identity() {
  return Quat(1, 0, 0, 0);
}

// Rotation from Euler angles in degrees: z, then x, then y.
Quat euler(Vec3 degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 eulerDegrees(Quat q);
Quat angleAxis(float degrees, Vec3 axis);
// Shortest-arc rotation turning direction `from` into `to`. Zero input gives
// the identity; opposite directions turn 180 degrees about an axis normal to them.
Quat fromToRotation(Vec3 from, Vec3 to);
// Spherical-linear blend; t is clamped to 0..1.
Quat slerp(Quat a, Quat b, float t);
// Rotation whose forward axis is `forward` and whose up axis is as close to
// `up` as possible. A zero forward gives the identity; when forward is parallel
// to up, the shortest turn from +z onto forward is used.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
// Angle between two rotations in degrees.
float angle(Quat a, Quat b);
// Angle between two vectors in degrees (0 when either is zero).
float angle(Vec3 a, Vec3 b);

float lerp(float a, float b, float t);  // t clamped
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);  // clamped to 0..1; 0 when a == b
float clamp01(float v);
float moveTowards(float current, float target, float maxDelta);
// t mod length into [0, length); pingPong runs 0 -> length -> 0 over 2 length.
// Both give 0 when length <= 0.
float repeat(float t, float length);
float pingPong(float t, float length);
// Difference of two angles in degrees, in (-180, 180].
float deltaAngle(float from, float to);
// Rounds to the nearest integer, halves to the even neighbour.
double roundHalfEven(double v);
// Rounds to `digits` decimals (negative: tens, hundreds...), halves to even.
// A half is judged on the exact binary value: 2.675 is stored just below
// 2.675, so it rounds to 2.67.
double roundHalfEven(double v, int digits);

// Equal within one part in a million of the larger magnitude; values at zero
// must be nearly identical.
bool approximately(float a, float b);

}  // namespace math
}  // namespace plat
