#pragma once
// Fast placement matrices for the per-frame builders: translation, rotation
// and scale composed without general 4 x 4 products.
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

namespace plat::affine {

inline Mat4 trs(Vec3 t, Quat q, Vec3 s) {
  // The rotation part of a unit quaternion, column by column.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y,
              wz = w * z;
  Mat4 m;
  m[0] = Vec4((1 - 2 * (yy + zz)) * s.x, 2 * (xy + wz) * s.x, 2 * (xz - wy) * s.x, 0);
  m[1] = Vec4(2 * (xy - wz) * s.y, (1 - 2 * (xx + zz)) * s.y, 2 * (yz + wx) * s.y, 0);
  m[2] = Vec4(2 * (xz + wy) * s.z, 2 * (yz - wx) * s.z, (1 - 2 * (xx + yy)) * s.z, 0);
  m[3] = Vec4(t, 1);
  return m;
}

// a x b for matrices whose last row is (0, 0, 0, 1).
inline Mat4 mul(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 3; ++c) r[c] = a[0] * b[c].x + a[1] * b[c].y + a[2] * b[c].z;
  r[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
  return r;
}

inline Mat4 local(const Transform& t) {
  return trs(t.localPosition(), t.localRotation(), t.localScale());
}

inline Mat4 localToWorld(const Transform& t) {
  Mat4 m = local(t);
  for (const Transform* p = t.parent(); p; p = p->parent()) m = mul(local(*p), m);
  return m;
}

}  // namespace plat::affine
