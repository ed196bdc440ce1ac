// The full catalogue load of the sample content, headless: milliseconds from the start of
// LoadedData::Load to its callback, beside the floor, the time to read the same bundle files from
// disk (whole, one after another). Goal: the load within 3x of the floor.
//
// Reads the bundles the build packed into its streaming-assets folder (run from the build tree).
// Each load starts from nothing: no bundle open, an empty catalogue.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchWorlds.h"
#include "client/ui/LanguageISOCodeGetter.h"
#include "client/ui/Localizer.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"

using namespace Vestrel;

namespace {

using Clock = std::chrono::steady_clock;

// The settings of a load; each engine takes them with it when it ends, so every load makes them.
void Prepare() {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
  Localizer::SetTableReader([](std::string_view) -> engine::Result<std::string> {
    return std::string("Key\tKorean\tEnglish\tJapanese\n");
  });
  Localizer::SetLanguage(Language::English);
  LoadedData::bundlesPath = (engine::Paths::StreamingAssetsFolder() / "AssetBundles").string();
}

// The files Load opens, in its order.
std::vector<std::filesystem::path> LoadedFiles() {
  const std::string language(LanguageISOCodeGetter::Get(Localizer::language()));
  std::vector<std::filesystem::path> files;
  for (const std::string& name :
       {std::string(LoadedData::FONT_BUNDLE), LoadedData::CARTOON_BUNDLE_PREFIX + language,
        std::string(LoadedData::UNIT_BUNDLE), std::string(LoadedData::UI_BUNDLE),
        std::string(LoadedData::IMAGE_BUNDLE), std::string(LoadedData::ITEM_BUNDLE),
        std::string(LoadedData::CHIP_BUNDLE), std::string(LoadedData::DAILY_QUEST_BUNDLE),
        std::string(LoadedData::WEEKLY_QUEST_BUNDLE), std::string(LoadedData::NORMAL_QUEST_BUNDLE),
        std::string(LoadedData::GUIDE_QUEST_BUNDLE), std::string(LoadedData::MUSIC_BUNDLE),
        std::string(LoadedData::MISC_BUNDLE)})
    files.push_back(std::filesystem::path(LoadedData::bundlesPath) / name);
  return files;
}

// Reads every file whole into one buffer, kept from call to call so that the floor is the reading
// alone (not the first touch of fresh memory); the bytes read.
size_t ReadAll(const std::vector<std::filesystem::path>& files) {
  static std::vector<char> buffer;
  size_t total = 0;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const size_t size = static_cast<size_t>(in.tellg());
    if (buffer.size() < size) buffer.resize(size);
    in.seekg(0);
    in.read(buffer.data(), static_cast<std::streamsize>(size));
    total += static_cast<size_t>(in.gcount());
    benchmark::DoNotOptimize(buffer.data());
  }
  return total;
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The floor: the best of a few whole reads of the files.
double FloorMilliseconds(const std::vector<std::filesystem::path>& files) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const Clock::time_point start = Clock::now();
    ReadAll(files);
    best = std::min(best, Milliseconds(Clock::now() - start));
  }
  return best;
}

void BM_ReadBundleFiles(benchmark::State& state) {
  Prepare();
  const std::vector<std::filesystem::path> files = LoadedFiles();
  size_t bytes = 0;
  for (auto _ : state) bytes = ReadAll(files);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_ReadBundleFiles)->Unit(benchmark::kMillisecond);

void BM_CatalogueLoad(benchmark::State& state) {
  Prepare();
  const double floor = FloorMilliseconds(LoadedFiles());
  double total = 0;
  for (auto _ : state) {
    const double elapsed = benchsupport::TimeCatalogueLoad(Prepare);
    if (elapsed < 0) {
      state.SkipWithError("the load did not finish");
      return;
    }
    state.SetIterationTime(elapsed / 1000.0);
    total += elapsed;
  }
  const double average = total / static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor;
  state.counters["x_floor"] = average / floor;
}
BENCHMARK(BM_CatalogueLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
