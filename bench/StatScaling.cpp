// Cost of scaling the stats of 10,000 units to random levels (goal: under 1 ms per batch).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "data/StatMethods.h"

using namespace Vestrel;

namespace {

// Row i of both vectors belongs to one unit: initial[i] is scaled to levels[i], so the two must
// stay the same length.
struct Batch {
  std::vector<Stat> initial;
  std::vector<uint32_t> levels;
};

// The fixed seed makes runs of one build repeat the same batch. All draws share one generator, so
// adding or moving a draw changes every value after it.
Batch MakeBatch(size_t count) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int64_t> base(1, 5000);
  std::uniform_real_distribution<float> increment(-5.0f, 60.0f);
  std::uniform_int_distribution<uint32_t> level(0, 100);
  Batch batch;
  for (size_t i = 0; i < count; ++i) {
    Stat s;
    s.hp = base(rng) * 10;
    s.attackPower = base(rng);
    s.magicAttackPower = base(rng);
    // Integer division: draws of 1 to 5000 become 0 to 500 here and 0 to 250 for dexterity and
    // agility.
    s.defense = base(rng) / 10;
    s.magicDefense = base(rng) / 10;
    s.dexterity = base(rng) / 20;
    s.agility = base(rng) / 20;
    s.attackRange = 2.5f;
    s.incrementalHP = increment(rng) * 10;
    s.incrementalAttackPower = increment(rng);
    s.incrementalMagicAttackPower = increment(rng);
    s.incrementalDefense = increment(rng) / 10;
    s.incrementalMagicDefense = increment(rng) / 10;
    s.incrementalDexterity = increment(rng) / 20;
    s.incrementalAgility = increment(rng) / 20;
    batch.initial.push_back(s);
    batch.levels.push_back(level(rng));
  }
  return batch;
}

void BM_ScaleTenThousandUnits(benchmark::State& state) {
  const Batch batch = MakeBatch(10000);
  std::vector<Stat> scaled(batch.initial.size());
  for (auto _ : state) {
    for (size_t i = 0; i < batch.initial.size(); ++i) {
      engine::Result<Stat> r =
          StatMethods::CalculateRunTimeStat(&batch.initial[i], batch.levels[i]);
      // A failed result leaves the slot's earlier value in place. The slots are allocated before
      // the loop, so that allocation isn't timed.
      if (r.ok()) scaled[i] = r.value();
    }
    // Together these make the stored results count as used; otherwise the compiler could drop the
    // stores.
    benchmark::DoNotOptimize(scaled.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(batch.initial.size()));
}
BENCHMARK(BM_ScaleTenThousandUnits)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
