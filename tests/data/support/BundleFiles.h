#pragma once
// Bundle files and resource archives written by tests: a temporary folder of bundle files in the
// archive format the game reads, with data assets, sprites, fonts and texts made here.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetArchive.h"

namespace testdata {

struct FileAsset {
  std::string name;
  std::string type;
  std::string bytes;
};

// The JSON file of a data asset: {"type": ..., "name": ..., "fields": ...}.
inline FileAsset Data(std::string type, std::string name, std::string fields = "{}") {
  std::string text =
      "{\"type\": \"" + type + "\", \"name\": \"" + name + "\", \"fields\": " + fields + "}";
  return {std::move(name), std::move(type), std::move(text)};
}

// A 1 x 1 PNG image.
inline FileAsset Png(std::string name) {
  static const unsigned char PNG[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
      0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
      0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
      0x9c, 0x63, 0x68, 0x68, 0x68, 0xf8, 0x0f, 0x00, 0x05, 0x84, 0x02, 0x80, 0x8c, 0xcd,
      0x66, 0x26, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  return {std::move(name), "Sprite", std::string(reinterpret_cast<const char*>(PNG), sizeof PNG)};
}

// The smallest file the font assets accept (a TrueType signature and a table directory's room).
inline FileAsset FontFile(std::string name) {
  return {std::move(name), "Font", std::string("\x00\x01\x00\x00", 4) + std::string(12, '\0')};
}

inline FileAsset Text(std::string name, std::string text) {
  return {std::move(name), "TextAsset", std::move(text)};
}

inline engine::AssetArchiveWriter Writer(const std::string& name,
                                         const std::vector<FileAsset>& assets) {
  engine::AssetArchiveWriter writer(name);
  for (const FileAsset& asset : assets) {
    engine::Result<void> added = writer.Add(asset.name, asset.type, asset.bytes);
    EXPECT_TRUE(added.ok()) << added.errorMessage();
  }
  return writer;
}

// An archive to serve as the compiled-in resources (engine::Resources::UseArchive).
inline std::unique_ptr<engine::AssetArchive> ResourceArchive(const std::vector<FileAsset>& assets) {
  engine::Result<std::vector<uint8_t>> bytes = Writer("", assets).WriteMemory();
  EXPECT_TRUE(bytes.ok());
  engine::Result<std::unique_ptr<engine::AssetArchive>> archive =
      engine::AssetArchive::OpenMemory(std::move(bytes.value()), "test resources");
  EXPECT_TRUE(archive.ok()) << archive.errorMessage();
  return std::move(archive.value());
}

// A temporary folder of bundle files, removed with the object.
class BundleFolder {
 public:
  explicit BundleFolder(const std::string& label)
      : path_(std::filesystem::temp_directory_path() /
              ("vestrel_" + label + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BundleFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BundleFolder(const BundleFolder&) = delete;
  BundleFolder& operator=(const BundleFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes the bundle `name` ("unitbundle", "quest/dailybundle") as the file of that name.
  void Write(const std::string& name, const std::vector<FileAsset>& assets) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    engine::Result<void> written = Writer(name, assets).WriteFile((path_ / name).string());
    ASSERT_TRUE(written.ok()) << written.errorMessage();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testdata
