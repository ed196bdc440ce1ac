/*
 * Turns an element by the change in gyroscope rate since Awake and pulls it back toward no
 * rotation in the same frame. Awake must run first, since Update subtracts the rest reading it
 * stores. RotateTowards limits the pull to a fixed angle per call.
 */
#include "client/ui/GyroscopeResponse.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/ValueTraits.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/Input.h"

namespace Vestrel {

namespace {
// `from` turned toward `to` by at most `maxDegrees` (spherical interpolation).
engine::Quaternion RotateTowards(engine::Quaternion from, engine::Quaternion to, float maxDegrees) {
  float angle = engine::Quaternion::Angle(from, to);
  // Close enough to arrive in this step; this also keeps a zero angle out of the division below.
  if (angle <= maxDegrees || angle == 0) return to;
  // The share of the way to go: 2 degrees away with a limit of 0.05 gives t = 0.025.
  float t = maxDegrees / angle;
  float dot = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
  // q and -q are the same rotation; flipping the sign takes the shorter way round.
  if (dot < 0) {
    to = {-to.x, -to.y, -to.z, -to.w};
    dot = -dot;
  }
  // Rounding can push the dot product just above 1, where acos would return NaN.
  float theta = std::acos(std::fmin(dot, 1.0f));
  float s = std::sin(theta);
  // For nearly equal rotations the sine approaches zero, so linear weights replace the division.
  float a = s > 1e-6f ? std::sin((1 - t) * theta) / s : 1 - t;
  float b = s > 1e-6f ? std::sin(t * theta) / s : t;
  engine::Quaternion q{a * from.x + b * to.x, a * from.y + b * to.y, a * from.z + b * to.z,
                       a * from.w + b * to.w};
  float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}
}  // namespace

void GyroscopeResponse::Awake() {
  engine::Gyroscope& gyro = engine::Input::gyro();
  gyro.SetEnabled(true);
  gyro.SetUpdateInterval(UPDATE_INTERVAL);
  engine::Vector3 rest = gyro.rotationRateUnbiased();
  initialOrientationX = rest.x;
  initialOrientationY = rest.y;
  initialOrientationZ = rest.z;
}

void GyroscopeResponse::Update() {
  engine::Vector3 rate = engine::Input::gyro().rotationRateUnbiased();
  rotation = {initialOrientationX - rate.x, initialOrientationY - rate.y, 0};
  if (engine::Text* text = rotationText.Get())
    text->SetText(engine::ValueTraits<engine::Vector3>::ToText(rotation));
  engine::Transform* own = transform();
  // At 60 frames a second a rate difference of 3 turns the element by 3 * 2 / 60 = 0.1 degrees.
  own->Rotate(rotation * (engine::Time::deltaTime() * 2));
  // The ease is a step per frame, not scaled by time: at 60 frames a second it takes back up to 3
  // degrees each second.
  own->SetLocalRotation(
      RotateTowards(own->localRotation(), engine::Quaternion::identity(), EASE_DEGREES));
}

bool GyroscopeResponse::WithinRotationRange(float x, float y, float) const {
  return rotationMin.x < x && x < rotationMax.x && rotationMin.y < y && y < rotationMax.y;
}

VESTREL_TYPE(GyroscopeResponse) {
  type.Field("rotationText", &GyroscopeResponse::rotationText);
  type.Field("rotationMax", &GyroscopeResponse::rotationMax);
  type.Field("rotationMin", &GyroscopeResponse::rotationMin);
  type.Field("initialOrientationX", &GyroscopeResponse::initialOrientationX);
  type.Field("initialOrientationY", &GyroscopeResponse::initialOrientationY);
  type.Field("initialOrientationZ", &GyroscopeResponse::initialOrientationZ);
  type.Field("rotation", &GyroscopeResponse::rotation);
}

}  // namespace Vestrel
