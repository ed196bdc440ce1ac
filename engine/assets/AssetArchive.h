#pragma once
// AssetArchive: the file format of asset bundles and of the compiled-in resources. One zip
// archive (libzip) holding a manifest, "manifest.json", and the asset files it lists:
//
//   { "format": 1, "name": "unitbundle",
//     "assets": [ { "name": "MAID_ROVEZOD", "type": "Unit", "file":
//     "assets/units/MAID_ROVEZOD.json" },
//                 { "name": "RovezodPortrait", "type": "Sprite", "file":
//                 "assets/RovezodPortrait.png" } ] }
//
// The manifest's order is the bundle order. Names are unique ignoring ASCII case, and looked up
// that way; `type` is a built-in asset kind ("TextAsset", "Sprite", "AudioClip", "Font",
// "GameObject" for templates, "SceneAsset") or the registered name of a data-asset type.
//
// This layer knows nothing of engine objects: it only checks the archive and hands out bytes, so
// it may be opened on a worker thread. Not thread-safe once open: use it from one thread at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Result.h"

struct zip;
struct zip_source;

namespace engine {

struct AssetEntry {
  std::string name;  // as the content names it
  std::string key;   // the name in lower case: the lookup key and the listed name
  std::string type;
  std::string file;  // path inside the archive
  uint64_t zipIndex = 0;
};

// Lower-cases ASCII letters only (asset names are ASCII; other bytes pass through unchanged).
std::string AsciiLower(std::string_view text);

class AssetArchive {
 public:
  static constexpr int FORMAT = 1;
  static constexpr const char* MANIFEST = "manifest.json";
  // Larger members are refused: a lying header must not make us allocate without bound.
  static constexpr uint64_t MAX_ENTRY_BYTES = uint64_t{256} << 20;
  static constexpr uint64_t MAX_MANIFEST_BYTES = uint64_t{16} << 20;

  ~AssetArchive();
  AssetArchive(const AssetArchive&) = delete;
  AssetArchive& operator=(const AssetArchive&) = delete;

  // Opens the archive file at `path` (read lazily while open).
  static Result<std::unique_ptr<AssetArchive>> OpenFile(const std::string& path);
  // Opens archive bytes held by the archive itself. `label` names it in errors.
  static Result<std::unique_ptr<AssetArchive>> OpenMemory(std::vector<uint8_t> bytes,
                                                          std::string label);
  // Opens bytes that outlive the archive (the archive embedded in the executable).
  static Result<std::unique_ptr<AssetArchive>> OpenStatic(const void* data, size_t size,
                                                          std::string label);

  const std::string& label() const { return label_; }  // the file path or the given label
  const std::string& name() const { return name_; }    // the name the manifest gives
  const std::vector<AssetEntry>& entries() const { return entries_; }
  // The entry of that name, ignoring ASCII case; null when absent.
  const AssetEntry* Find(std::string_view name) const;

  Result<std::vector<uint8_t>> ReadBytes(const AssetEntry& entry) const;
  Result<std::string> ReadText(const AssetEntry& entry) const;
  // The first `count` bytes of the entry (all of it when shorter), without reading the rest.
  Result<std::vector<uint8_t>> ReadHead(const AssetEntry& entry, size_t count) const;

  // Reads and parses ahead the members `isDocument` picks, for an archive opened on a worker
  // thread, so that the frame loop does not parse them itself. A member that does not read or
  // parse is left out (its reader then reports it as usual).
  void ParseAhead(const std::function<bool(const AssetEntry&)>& isDocument);
  // The document parsed ahead for `entry`, handed out once; empty when there is none.
  std::optional<Json> TakeParsed(const AssetEntry& entry) const;

 private:
  AssetArchive() = default;
  static Result<std::unique_ptr<AssetArchive>> Open(zip_source* source, std::string label,
                                                    std::vector<uint8_t> owned);
  Result<void> ReadManifest();
  Result<std::string> ReadMember(uint64_t index, uint64_t limit) const;

  std::string label_;
  std::string name_;
  std::vector<uint8_t> bytes_;  // the archive, when held in memory
  zip* zip_ = nullptr;
  std::vector<AssetEntry> entries_;
  std::vector<size_t> byKey_;                             // entry indices sorted by key
  mutable std::vector<std::optional<Json>> parsedAhead_;  // by entry index, when parsed ahead
};

// Writes archives in that format: the packing tool, tests and benchmarks use it. Output is
// deterministic (fixed member times, bundle order as added).
class AssetArchiveWriter {
 public:
  explicit AssetArchiveWriter(std::string name) : name_(std::move(name)) {}

  // Adds an asset. Fails on an empty name or type, or a name already present (ignoring case).
  // `file` defaults to "assets/" + name. Text-like content should be compressed; PNG and OGG
  // are compressed already.
  Result<void> Add(std::string name, std::string type, std::string_view bytes, bool compress = true,
                   std::string file = {});
  size_t size() const { return assets_.size(); }

  // Writes the archive to `path` (through a temporary file, so a reader never sees half of it).
  Result<void> WriteFile(const std::string& path) const;
  Result<std::vector<uint8_t>> WriteMemory() const;

  // For tests of damaged archives: a member the manifest does not list, and a manifest text
  // written in place of the generated one.
  void AddRawMember(std::string file, std::string bytes);
  void OverrideManifest(std::string text) { manifestOverride_ = std::move(text); }
  std::string ManifestText() const;

 private:
  struct Pending {
    std::string name, type, file, bytes;
    bool compress;
    bool listed;
  };
  std::string name_;
  std::vector<Pending> assets_;
  std::string manifestOverride_;
};

}  // namespace engine
