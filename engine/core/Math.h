/*
 * Provides the float value types for positions, rotations, colours and rectangles, with scalar
 * helpers in Mathf. Operations return new values; only += and -= change the object they are called
 * on. Vector2 and Vector3 convert into each other implicitly, quaternions rotate Vector3 values,
 * and the interpolating functions clamp their factor to 0..1. The trigonometric quaternion
 * functions are defined out of line.
 */
#pragma once
// Small value types for positions, rotations and colours. Angles in degrees at the API, as the
// game's data and code use them; quaternions (x, y, z, w) for rotations.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  // Compares components exactly, with no tolerance, as do the other types here. Computed values
  // that should be equal may differ in the last bits; Mathf::Approximately covers that for single
  // floats.
  constexpr bool operator==(const Vector2&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root, which is enough for comparing lengths: (3, 4) gives 25, to be compared
  // with the square of the limit.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const {
    float m = magnitude();
    // Vectors of length 1e-5 or less become zero rather than being divided by almost nothing, so
    // callers cannot count on a result of length 1.
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Clamping rules out extrapolation: t = 1.5 gives the same result as t = 1.
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  // Moves `current` towards `target` by at most `maxDistance`; never overshoots.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    Vector2 d = target - current;
    float dist = d.magnitude();
    // The zero test matters when maxDistance is negative: it prevents a division by zero when both
    // points coincide.
    if (dist <= maxDistance || dist == 0.0f) return target;
    // From (0, 0) towards (3, 4) with a limit of 2, the distance is 5 and the result is (1.2,
    // 1.6). A negative limit moves away from the target.
    return current + d / dist * maxDistance;
  }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit on purpose of use in mixed expressions: a Vector2 gains z = 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  // Drops z without a cast, so passing two Vector3 values to Vector2::Distance measures only in
  // the xy plane.
  constexpr operator Vector2() const { return {x, y}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vector3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    // The same threshold as in Vector2. Quaternion::AngleAxis relies on this to accept axes that
    // are not of unit length.
    return m > 1e-5f ? *this / m : Vector3{};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments matters: Cross(right, up) is forward, while Cross(up, right) is its
  // negative.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Multiplies component by component; operator* takes only a single factor.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  // Moves `current` towards `target` by at most `maxDistance`; never overshoots.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // Returns the target itself on arrival, not a computed point, so callers can test for arrival
    // with ==.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + d / dist * maxDistance;
  }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Quaternion {
  // The default is the identity rotation, which needs w = 1; four zeros would not be a rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quaternion&) const = default;

  static constexpr Quaternion identity() { return {}; }

  // In a * b the rotation b is applied first, then a, so the order cannot be swapped. The product
  // is not normalized, and rounding errors build up over long chains.
  constexpr Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Holds for unit quaternions only; another length would distort the vector.
  Vector3 operator*(Vector3 v) const {
    // v' = q v q^-1, expanded.
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    // Example: 90 degrees about up, applied to forward (0, 0, 1). t is (1.414, 0, 0), t * w is (1,
    // 0, 0) and the last cross product is (0, 0, -1), so the sum is right (1, 0, 0).
    return v + t * w + Vector3::Cross(u, t);
  }
  // Negating the vector part inverts a rotation only at length 1; there is no division by the
  // squared length.
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions

  // Rotation by Euler angles in degrees, applied z, then x, then y (the usual engine order).
  static Quaternion Euler(float ex, float ey, float ez);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  static float Angle(const Quaternion& a, const Quaternion& b);
};

struct Color {
  // The default is opaque white. Channels are stored as given and are not clamped to 0..1.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Blends alpha like the other channels. Halfway from white() to clear() is (0.5, 0.5, 0.5, 0.5):
  // it darkens as it fades, because clear() is transparent black.
  static Color Lerp(Color x, Color y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// x and y are the minimum corner, and width and height are expected to be non-negative; with a
// negative or zero size Contains is false for every point.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr bool Contains(Vector2 p) const {
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border between two adjacent rectangles falls in just one of them.
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr bool Overlaps(const Rect& o) const {
    // Strict comparisons, so touching edges do not overlap: spans 0..10 and 10..20 give false. A
    // zero-size rectangle strictly inside another does count as overlapping.
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
};

namespace Mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// The inverse of Lerp: for a = 10, b = 20, v = 15 it gives 0.5. It also works with a above b, and
// values outside the range give 0 or 1. An empty range gives 0, avoiding a division by zero.
inline float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// Steps by a fixed amount and lands exactly on the target: from 10 towards 0 by 3 gives 7, 4, 1,
// then 0.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
  // The tolerance grows with the values but never falls below 1e-5, which keeps comparisons near
  // zero usable. The relative part takes over above magnitude 10; at 1000 the tolerance is 0.001.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
}  // namespace Mathf

}  // namespace engine
