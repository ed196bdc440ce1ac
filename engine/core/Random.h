#pragma once
// Random numbers for game code. One process-wide source, injectable and seedable, so tests can
// make any roll come out as they need:
//   Random::Range(int min, int max)     min <= n < max   (max excluded; min when max <= min)
//   Random::Range(float min, float max) min <= x <= max  (both ends included)
//   Random::value()                     0 <= x <= 1
// RandomGenerator is a separate generator for code that asks for its own (seeded from the
// millisecond tick by FromTick()).

#include <cstdint>
#include <memory>
#include <random>

namespace engine {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual uint32_t NextUInt() = 0;  // uniform over the full 32-bit range
};

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed) : engine_(seed) {}
  static RandomGenerator FromTick();

  // min <= n < max; min when max <= min.
  int Next(int min, int max);
  int Next(int max) { return Next(0, max); }
  // 0 <= x < 1.
  double NextDouble();

 private:
  std::mt19937 engine_;
};

class Random {
 public:
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float value();

  // Reseeds the default source.
  static void InitState(uint32_t seed);
  // Replaces the source (null restores a default source); returns the previous one.
  static std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source);
};

}  // namespace engine
