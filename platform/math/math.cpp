#include "platform/math/math.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::math {

namespace {

// Wraps degrees into [0, 360); rounding can land exactly on 360 and -0 is
// folded to 0 so callers can compare results directly.
float wrapDegrees(double d) {
  double w = std::fmod(d, 360.0);
  if (w < 0) w += 360.0;
  float f = static_cast<float>(w);
  return (f >= 360.f || f == 0.f) ? 0.f : f;
}

}  // namespace

Quat angleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (!(len > 0.f)) return identity();
  float half = degrees * kDeg2Rad * 0.5f;
  Vec3 v = axis * (std::sin(half) / len);
  return Quat(std::cos(half), v.x, v.y, v.z);
}

Quat euler(Vec3 degrees) {
  return angleAxis(degrees.y, kUp) * angleAxis(degrees.x, kRight) * angleAxis(degrees.z, kForward);
}

Vec3 eulerDegrees(Quat q) {
  // Rotation matrix of q = qY * qX * qZ, rows r and columns c as m(r, c):
  //   m(1,2) = -sin x, m(0,2) = sin y cos x, m(2,2) = cos y cos x,
  //   m(1,0) = sin z cos x, m(1,1) = cos z cos x.
  // Worked in double from the float quaternion so that angles near the
  // poles keep their precision.
  double w = q.w, x = q.x, y = q.y, z = q.z;
  double n = std::sqrt(w * w + x * x + y * y + z * z);
  if (!(n > 0)) return Vec3(0.f);
  w /= n, x /= n, y /= n, z /= n;
  double m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
  double m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
  double m12 = 2 * (y * z - w * x);
  double m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
  double cosX = std::sqrt(m02 * m02 + m22 * m22);
  double pitch = std::atan2(-m12, cosX);
  double yaw, roll;
  if (cosX > 1e-6) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis, so
    // all of the turn goes to yaw.
    yaw = std::atan2(-m20, m00);
    roll = 0;
  }
  constexpr double toDeg = 180.0 / 3.14159265358979323846;
  return Vec3(wrapDegrees(pitch * toDeg), wrapDegrees(yaw * toDeg), wrapDegrees(roll * toDeg));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
  float lf = glm::length(from), lt = glm::length(to);
  if (!(lf > 0.f) || !(lt > 0.f)) return identity();
  Vec3 a = from / lf, b = to / lt;
  float d = glm::dot(a, b);
  if (d < -0.999999f) {
    // Opposite: any axis normal to `a` will do; pick one well away from it.
    Vec3 axis = glm::cross(std::abs(a.x) < 0.9f ? kRight : kUp, a);
    return angleAxis(180.f, axis);
  }
  // Half-way quaternion: (1 + d, a x b) normalised is the shortest arc.
  Vec3 c = glm::cross(a, b);
  return glm::normalize(Quat(1.f + d, c.x, c.y, c.z));
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = glm::dot(a, b);
  if (d < 0.f) b = -b, d = -d;  // q and -q are the same turn; take the short way
  if (d > 0.9995f) return glm::normalize(a + (b - a) * t);
  float theta = std::acos(std::min(d, 1.f));
  float s = std::sin(theta);
  return a * (std::sin((1.f - t) * theta) / s) + b * (std::sin(t * theta) / s);
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  float lf = glm::length(forward);
  if (!(lf > 0.f)) return identity();
  Vec3 f = forward / lf;
  Vec3 right = glm::cross(up, f);  // left-handed: up x forward points right
  float lr = glm::length(right);
  if (!(lr > 1e-6f)) return fromToRotation(kForward, f);
  right /= lr;
  Vec3 u = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

float angle(Quat a, Quat b) {
  // atan2 of the relative turn keeps small angles precise where acos would not.
  Quat r = glm::conjugate(a) * b;
  float s = glm::length(Vec3(r.x, r.y, r.z));
  return 2.f * std::atan2(s, std::abs(r.w)) * kRad2Deg;
}

float angle(Vec3 a, Vec3 b) {
  if (!(glm::length(a) > 0.f) || !(glm::length(b) > 0.f)) return 0.f;
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2Deg;
}

float clamp01(float v) {
  return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
float lerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
float lerp(float a, float b, float t) {
  return lerpUnclamped(a, b, clamp01(t));
}

float inverseLerp(float a, float b, float v) {
  if (a == b) return 0.f;
  return clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
  float diff = target - current;
  if (std::abs(diff) <= maxDelta) return target;
  return current + (diff > 0.f ? maxDelta : -maxDelta);  // a negative maxDelta moves away
}

float repeat(float t, float length) {
  if (!(length > 0.f)) return 0.f;
  float r = t - std::floor(t / length) * length;
  return (r >= length || r < 0.f) ? 0.f : r;
}

float pingPong(float t, float length) {
  if (!(length > 0.f)) return 0.f;
  return length - std::abs(repeat(t, 2.f * length) - length);
}

float deltaAngle(float from, float to) {
  float d = repeat(to - from, 360.f);
  return d > 180.f ? d - 360.f : d;
}

double roundHalfEven(double v) {
  if (!std::isfinite(v) || std::abs(v) >= 4503599627370496.0) return v;  // 2^52: already whole
  double f = std::floor(v);
  double frac = v - f;
  double r = frac > 0.5 ? f + 1 : frac < 0.5 ? f : (std::fmod(f, 2.0) == 0 ? f : f + 1);
  return r == 0 ? std::copysign(0.0, v) : r;
}

double roundHalfEven(double v, int digits) {
  if (!std::isfinite(v) || digits > 308) return v;
  if (digits < -308) return std::copysign(0.0, v);
  double scale = std::pow(10.0, std::abs(digits));  // exact up to 10^22
  // p is the scaled value rounded to a double; the sign of `residual` tells on
  // which side of p the exact result lies, so that a half made by that
  // rounding is not mistaken for a true one.
  double p, residual;
  if (digits >= 0) {
    p = v * scale;
    residual = std::fma(v, scale, -p);
  } else {
    p = v / scale;
    residual = -std::fma(p, scale, -v);
  }
  if (!std::isfinite(p) || std::abs(p) >= 4503599627370496.0) return v;
  double f = std::floor(p);
  double frac = p - f;
  double r;
  if (frac != 0.5 || residual == 0)
    r = roundHalfEven(p);
  else
    r = residual > 0 ? f + 1 : f;
  double out = digits >= 0 ? r / scale : r * scale;
  return out == 0 ? std::copysign(0.0, v) : out;
}

bool approximately(float a, float b) {
  float tol = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.f * std::numeric_limits<float>::denorm_min());
  return std::abs(b - a) < tol;
}

}  // namespace plat::math
