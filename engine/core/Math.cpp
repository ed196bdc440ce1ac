/*
 * Converts between quaternions and angles in degrees. Euler and eulerAngles share one rotation
 * order, so a change to either needs the matching change in the other.
 */
#include "engine/core/Math.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  float half = degrees * DEG2RAD * 0.5f;
  float s = std::sin(half);
  // A quaternion holds half the angle: 90 degrees about up gives about (0, 0.707, 0, 0.707). The
  // axis may have any length above the normalizing threshold.
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // Applied in the order z, x, y: q = qy * qx * qz.
  Quaternion qx = AngleAxis(ex, Vector3::right());
  Quaternion qy = AngleAxis(ey, Vector3::up());
  Quaternion qz = AngleAxis(ez, Vector3::forward());
  return qy * qx * qz;
}

namespace {
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  // fmod keeps the sign, so -90 becomes 270. The next step snaps rounding noise to zero: -0.0001
  // would otherwise read as nearly 360.
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0;
  return d;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler() above (rotation matrix of qy*qx*qz, read back as x, y, z).
  float sinX = 2.0f * (w * x - y * z);
  float ex;
  float ey;
  float ez;
  // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told apart. The
  // whole turn goes to y, z becomes 0, and x beyond about 89.2 degrees reads as exactly 90.
  if (std::fabs(sinX) >= 0.9999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * RAD2DEG;
    ez = 0;
  } else {
    ex = std::asin(sinX) * RAD2DEG;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * RAD2DEG;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * RAD2DEG;
  }
  return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value; the result lies in 0 to 180. The min
  // keeps rounding above 1 from making acos return NaN.
  float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(dot, 1.0f)) * RAD2DEG;
}

}  // namespace engine
