/*
 * Turns raw 32-bit draws into bounded integers, floats and doubles. The static Random calls share
 * one replaceable source held in EngineContext, while each RandomGenerator advances its own engine
 * and leaves the shared sequence alone. Integer ranges on both sides go through the same mapping,
 * at one draw per number.
 */
#include "engine/core/Random.h"

#include <chrono>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {

class MersenneSource : public RandomSource {
 public:
  explicit MersenneSource(uint32_t seed) : engine_(seed) {}
  uint32_t NextUInt() override { return static_cast<uint32_t>(engine_()); }

 private:
  std::mt19937 engine_;
};

uint32_t TickSeed() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint32_t>(ms.count());
}

struct SharedSource {
  std::unique_ptr<RandomSource> source = std::make_unique<MersenneSource>(TickSeed());
};
std::unique_ptr<RandomSource>& Source() { return EngineContext::Get<SharedSource>().source; }

// Maps a 32-bit draw onto [min, max) without modulo bias worth speaking of for game ranges.
int MapToRange(uint32_t draw, int min, int max) {
  if (max <= min) return min;
  // Widening first keeps max - min from overflowing int. The high half of draw * span is the
  // offset: for [0, 10), a draw of 2147483648 gives 5, and the largest draw gives 9.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(draw) * span) >> 32));
}

}  // namespace

RandomGenerator RandomGenerator::FromTick() { return RandomGenerator(TickSeed()); }

int RandomGenerator::Next(int min, int max) {
  return MapToRange(static_cast<uint32_t>(engine_()), min, max);
}

double RandomGenerator::NextDouble() {
  return static_cast<double>(static_cast<uint32_t>(engine_())) / 4294967296.0;
}

int Random::Range(int min, int max) { return MapToRange(Source()->NextUInt(), min, max); }

// Dividing by 2^32 - 1, not 2^32 as NextDouble does, lets the largest draw give exactly 1.
float Random::value() {
  return static_cast<float>(static_cast<double>(Source()->NextUInt()) / 4294967295.0);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

void Random::InitState(uint32_t seed) { Source() = std::make_unique<MersenneSource>(seed); }

// The caller owns the returned source and can pass it back later to resume its sequence.
std::unique_ptr<RandomSource> Random::SetSource(std::unique_ptr<RandomSource> source) {
  std::unique_ptr<RandomSource> previous = std::move(Source());
  Source() = source ? std::move(source) : std::make_unique<MersenneSource>(TickSeed());
  return previous;
}

}  // namespace engine
