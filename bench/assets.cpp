// Asset benchmarks.
//
// - OpenAndLoadBundle: open a bundle file of 1,000 small JSON data assets and load them all, then
//   close it. Reported in milliseconds per open-and-load; goal: under 50 ms.
// - DecodeRecordList / NlohmannParseOnly: decode a 1 MB JSON list of records into their structs,
//   beside nlohmann-json's own parse of the same text (the floor: our mapping runs on its
//   document). Both report bytes per second.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/JsonRecords.h"

namespace engine::bench {

// Keep the order of the fields: RecordListText fills this struct by position, from Hp to
// IncrementalHP.
struct BenchStat {
  VESTREL_RECORD(BenchStat)
  int64_t Hp = 0;
  int64_t AttackPower = 0;
  float AttackRange = 0;
  float IncrementalHP = 0;
};
// The names given here are the JSON keys. BenchBundlePath writes the same ones by hand, so a
// renamed key has to change in both places.
VESTREL_TYPE(BenchStat) {
  type.Field("Hp", &BenchStat::Hp);
  type.Field("AttackPower", &BenchStat::AttackPower);
  type.Field("AttackRange", &BenchStat::AttackRange);
  type.Field("IncrementalHP", &BenchStat::IncrementalHP);
}

// One record mixes the shapes a decoder has to map: text, integers, floats, a flag, a nested
// record, a list of strings and a list of pairs.
struct BenchRecord {
  VESTREL_RECORD(BenchRecord)
  std::string UnitType;
  int32_t BirthGrade = 0;
  int32_t Species = 0;
  BenchStat InitialStat;
  float Speed = 0;
  bool UseUltimate = false;
  std::vector<std::string> UnitTypes;
  std::vector<std::pair<std::string, uint32_t>> EnemyUnits;
};
VESTREL_TYPE(BenchRecord) {
  type.Field("UnitType", &BenchRecord::UnitType);
  type.Field("BirthGrade", &BenchRecord::BirthGrade);
  type.Field("Species", &BenchRecord::Species);
  type.Field("InitialStat", &BenchRecord::InitialStat);
  type.Field("Speed", &BenchRecord::Speed);
  type.Field("UseUltimate", &BenchRecord::UseUltimate);
  type.Field("UnitTypes", &BenchRecord::UnitTypes);
  type.Field("EnemyUnits", &BenchRecord::EnemyUnits);
}

// Each unit of the bundle refers to another one through partner, so loading covers references
// between assets as well as plain fields.
class BenchUnit : public DataAsset {
  VESTREL_OBJECT(BenchUnit, DataAsset)
 public:
  std::string unitKey;
  int32_t birthGrade = 0;
  BenchStat initialStat;
  float speed = 0;
  Ref<BenchUnit> partner;
  std::vector<std::string> voiceLines;
};
VESTREL_TYPE(BenchUnit) {
  type.Field("unitKey", &BenchUnit::unitKey);
  type.Field("birthGrade", &BenchUnit::birthGrade);
  type.Field("initialStat", &BenchUnit::initialStat);
  type.Field("speed", &BenchUnit::speed);
  type.Field("partner", &BenchUnit::partner);
  type.Field("voiceLines", &BenchUnit::voiceLines);
}

namespace {

constexpr int BUNDLE_ASSETS = 1000;

// Writes the bundle on the first call and afterwards only returns its path. Callers fetch the path
// before their timed loop, which keeps the writing out of the measurement.
const std::string& BenchBundlePath() {
  static const std::string path = [] {
    const std::string file =
        (std::filesystem::temp_directory_path() / "vestrel-bench-1000-assets").string();
    AssetArchiveWriter writer("benchbundle");
    for (int i = 0; i < BUNDLE_ASSETS; ++i) {
      // Unit 7, for example, gets the key MAID_UNIT7_NAME, birthGrade 1, Hp 1007 and the partner
      // U8. The modulo closes the ring: unit 999 points back to U0. The partner names must match
      // the names given to writer.Add.
      const std::string json =
          Str(R"({"type": "BenchUnit", "fields": {"unitKey": "MAID_UNIT)", i, R"(_NAME", )",
              R"("birthGrade": )", i % 6, R"(, "initialStat": {"Hp": )", 1000 + i,
              R"(, "AttackPower": 95, "AttackRange": 2.5, "IncrementalHP": 12.25}, "speed": 1.5, )",
              R"("partner": {"asset": "U)", (i + 1) % BUNDLE_ASSETS,
              R"("}, "voiceLines": ["ready", "attack", "victory"]}})");
      (void)writer.Add(Str("U", i), "BenchUnit", json);
    }
    (void)writer.WriteFile(file);
    return file;
  }();
  return path;
}

void OpenAndLoadBundle(benchmark::State& state) {
  const std::string& path = BenchBundlePath();
  for (auto _ : state) {
    Result<AssetBundle*> bundle = AssetBundle::LoadFromFile(path);
    if (!bundle) {
      state.SkipWithError(bundle.errorMessage().c_str());
      return;
    }
    Result<std::vector<BenchUnit*>> units = bundle.value()->LoadAllAssets<BenchUnit>();
    // A bundle that loads only in part would look faster than it is, so a wrong count ends the
    // benchmark with an error instead of a time.
    if (!units || units->size() != BUNDLE_ASSETS) {
      state.SkipWithError("the bundle did not load whole");
      return;
    }
    // Reads through one reference while the bundle is still open; the units are not used after
    // Unload.
    benchmark::DoNotOptimize(units->back()->partner.Get());
    // Unloading inside the loop puts the closing into the measured time and lets the next
    // iteration open the file again.
    bundle.value()->Unload();
  }
  state.counters["assets"] = BUNDLE_ASSETS;
}
BENCHMARK(OpenAndLoadBundle)->Unit(benchmark::kMillisecond);

// Builds the text once and shares it among the decode, parse and encode benchmarks, so their byte
// rates refer to the same records.
const std::string& RecordListText() {
  static const std::string text = [] {
    std::vector<BenchRecord> records;
    size_t size = 0;
    // The loop is bounded by bytes, not by a record count: it stops after the record that brings
    // the total to 1,048,576 or more.
    for (int i = 0; size < (1u << 20); ++i) {
      BenchRecord r;
      r.UnitType = Str("ENEMY_SLIME_", i, "_NAME");
      r.BirthGrade = i % 6;
      r.Species = i % 3;
      // Hp lies far above the 32-bit range, so its digits need the full int64_t path. Record 7
      // gets Hp 1000000000007, AttackPower 102 and AttackRange 4.25.
      r.InitialStat = {1000000000000 + i, 95 + i, 2.5f + i * 0.25f, 12.125f};
      r.Speed = 0.1f * (i % 50);
      r.UseUltimate = i % 2 == 0;
      r.UnitTypes = {"SLIME", "GOBLIN", Str("BOSS_", i % 7)};
      r.EnemyUnits = {{"SLIME", static_cast<uint32_t>(i % 100)}, {"GOBLIN", 3}};
      // Each record is encoded on its own just to measure it, with one byte more for the
      // separating comma. This has to come before the move below, which gives away the record's
      // strings and lists.
      size += ToJson(r).size() + 1;
      records.push_back(std::move(r));
    }
    return ToJson(records);
  }();
  return text;
}

void DecodeRecordList(benchmark::State& state) {
  const std::string& text = RecordListText();
  for (auto _ : state) {
    // The records are created and destroyed in every iteration, so their allocations are part of
    // the decoding time.
    Result<std::vector<BenchRecord>> records = FromJson<std::vector<BenchRecord>>(text);
    if (!records) {
      state.SkipWithError(records.errorMessage().c_str());
      return;
    }
    benchmark::DoNotOptimize(records->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(DecodeRecordList)->Unit(benchmark::kMillisecond);

void NlohmannParseOnly(benchmark::State& state) {
  const std::string& text = RecordListText();
  for (auto _ : state) {
    // The arguments mean no callback and no exceptions: malformed text would give a discarded
    // document instead of throwing.
    Json document = Json::parse(text, nullptr, false);
    benchmark::DoNotOptimize(document.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(NlohmannParseOnly)->Unit(benchmark::kMillisecond);

void EncodeRecordList(benchmark::State& state) {
  // Decoding happens once before the loop, so only the encoding is timed.
  Result<std::vector<BenchRecord>> records = FromJson<std::vector<BenchRecord>>(RecordListText());
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = ToJson(records.value());
    // The records don't change between iterations, so the last length holds for all of them and
    // can be multiplied by the iteration count below.
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(EncodeRecordList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine::bench

BENCHMARK_MAIN();
