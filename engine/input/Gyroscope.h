#pragma once
// The device gyroscope. This desktop has none: DesktopGyroscope is the stand-in (it remembers
// whether it is enabled and its update interval, and its rates are always zero), FakeGyroscope
// lets tests set the rates. Input::gyro() gives the current one.

#include "engine/core/Math.h"

namespace engine {

class Gyroscope {
 public:
  virtual ~Gyroscope() = default;
  virtual bool enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Seconds between device samples, as asked for (the stand-ins only store it).
  virtual float updateInterval() const = 0;
  virtual void SetUpdateInterval(float seconds) = 0;
  // Degrees per second about each axis, as the device reports them, and with the bias removed.
  virtual Vector3 rotationRate() const = 0;
  virtual Vector3 rotationRateUnbiased() const = 0;
  virtual Quaternion attitude() const = 0;
};

class DesktopGyroscope : public Gyroscope {
 public:
  bool enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  float updateInterval() const override { return updateInterval_; }
  void SetUpdateInterval(float seconds) override;
  Vector3 rotationRate() const override { return {}; }
  Vector3 rotationRateUnbiased() const override { return {}; }
  Quaternion attitude() const override { return Quaternion::identity(); }

 private:
  bool enabled_ = false;
  float updateInterval_ = 1.0f / 60.0f;
};

// A gyroscope whose readings tests set. Rates read zero while it is disabled, as a real device's
// do.
class FakeGyroscope : public DesktopGyroscope {
 public:
  void SetRates(Vector3 rate, Vector3 unbiased) {
    rate_ = rate;
    unbiased_ = unbiased;
  }
  Vector3 rotationRate() const override { return enabled() ? rate_ : Vector3{}; }
  Vector3 rotationRateUnbiased() const override { return enabled() ? unbiased_ : Vector3{}; }

 private:
  Vector3 rate_;
  Vector3 unbiased_;
};

}  // namespace engine
