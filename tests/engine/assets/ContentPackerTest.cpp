/*
 * Checks how a folder of content files becomes an asset archive: which type a file gets, how
 * assets are named and ordered, and how problems are reported. Tests that pack write files into a
 * scratch folder, run the packer over it and mostly read the result back through AssetArchive, so
 * the writer and the reader are tested together. The last test covers the build side, where
 * generated source must change with the archive while unchanged files are left alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/assets/AssetArchive.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A scratch content folder, removed afterwards.
class PackerTest : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests do not see each other's files. Clearing
  // it first removes what an interrupted run may have left, which would otherwise be packed as
  // well.
  void SetUp() override {
    root = fs::temp_directory_path() /
           Str("vestrel-pack-", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  // Creates the parent folders as needed and writes in binary mode, so the packer reads exactly
  // these bytes.
  void Write(const std::string& relative, const std::string& bytes) {
    const fs::path path = root / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path root;
};

TEST_F(PackerTest, FilesBecomeAssetsByExtensionAndContent) {
  // The extension decides first, in any case, and only the last one counts, so a.json.txt is text.
  // Content matters for .json alone: a lower-case "type", with "fields" absent or an object, names
  // a data asset. A list in "fields" or at the top level makes it plain text.
  struct Case {
    const char* file;
    const char* content;
    const char* type;
  } cases[] = {
      {"a.png", "", "Sprite"},
      {"a.OGG", "", "AudioClip"},
      {"a.wav", "", "AudioClip"},
      {"a.ttc", "", "Font"},
      {"a.tsv", "", "TextAsset"},
      {"a.json.txt", "{}", "TextAsset"},
      {"a.json", R"({"type": "Unit", "fields": {"hp": 1}})", "Unit"},
      {"a.json", R"({"type": "Unit"})", "Unit"},
      {"a.json", R"({"name": "A", "components": []})", "GameObject"},
      {"a.json", R"({"name": "A", "children": []})", "GameObject"},
      {"a.json", R"({"roots": []})", "SceneAsset"},
      {"a.json", R"({"Type": "Unit", "Category": "x"})", "TextAsset"},  // a static-data record
      {"a.json", R"({"type": "Unit", "fields": [1]})", "TextAsset"},
      {"a.json", R"([{"type": "Unit"}])", "TextAsset"},
  };
  for (const Case& c : cases) {
    Result<std::string> type = ContentPacker::TypeOf(c.file, c.content);
    ASSERT_TRUE(type) << c.file << ": " << type.errorMessage();
    EXPECT_EQ(type.value(), c.type) << c.file << " " << c.content;
  }
  EXPECT_FALSE(ContentPacker::TypeOf("a.psd", ""));
  // Malformed JSON is an error and does not fall back to TextAsset, so a typo cannot quietly turn
  // a data asset into text.
  EXPECT_FALSE(ContentPacker::TypeOf("a.json", "{oops"));
}

TEST_F(PackerTest, PacksABundleInPathOrderWithStemNames) {
  // MAID_B is written before MAID_A so that the order checked below must come from sorting the
  // paths, not from the order of creation. Its "name" is allowed because it equals the file's
  // stem.
  Write("units/MAID_B.json", R"({"type": "Unit", "name": "MAID_B", "fields": {}})");
  Write("units/MAID_A.json", R"({"type": "Unit", "fields": {}})");
  Write("Zeta.txt", "z");
  Write("skeletons/Rovezod.json.txt", "{}");
  Write(".hidden.txt", "skipped");
  Write(".git/config", "skipped too");
  Result<AssetArchiveWriter> packed =
      ContentPacker::Pack(root, ContentPacker::Mode::Bundle, "quest/dailybundle");
  ASSERT_TRUE(packed) << packed.errorMessage();
  Result<std::unique_ptr<AssetArchive>> archive =
      AssetArchive::OpenMemory(packed->WriteMemory().value(), "packed");
  ASSERT_TRUE(archive) << archive.errorMessage();
  EXPECT_EQ(archive.value()->name(), "quest/dailybundle");
  std::vector<std::string> names, files;
  for (const AssetEntry& e : archive.value()->entries()) {
    names.push_back(e.name);
    files.push_back(e.file);
  }
  // The order follows the relative paths, with the capital in Zeta.txt ahead of skeletons/ and
  // units/. Only the last extension is dropped, so Rovezod.json.txt becomes Rovezod.json, and the
  // two dot entries are absent.
  EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "Rovezod.json", "MAID_A", "MAID_B"}));
  EXPECT_EQ(files[2], "assets/units/MAID_A.json");
  EXPECT_EQ(archive.value()->ReadText(*archive.value()->Find("zeta")).value(), "z");

  // The same content packs to the same bytes.
  EXPECT_EQ(packed->WriteMemory().value(),
            ContentPacker::Pack(root, ContentPacker::Mode::Bundle, "quest/dailybundle")
                ->WriteMemory()
                .value());
}

TEST_F(PackerTest, PacksResourcesUnderTheirPaths) {
  Write("TextAssets/JSON ScriptableObjects/Units/MAID_A.json", R"({"UnitType": "MAID_A_NAME"})");
  Write("Scenes/Title.json", R"({"roots": []})");
  Result<AssetArchiveWriter> packed = ContentPacker::Pack(root, ContentPacker::Mode::Resources, "");
  ASSERT_TRUE(packed) << packed.errorMessage();
  auto archive = AssetArchive::OpenMemory(packed->WriteMemory().value(), "res").value();
  ASSERT_EQ(archive->entries().size(), 2u);
  // In this mode the name is the whole relative path without its extension, where a bundle would
  // use the stem alone. Scenes sorts before TextAssets although it was written second.
  EXPECT_EQ(archive->entries()[0].name, "Scenes/Title");
  EXPECT_EQ(archive->entries()[0].type, "SceneAsset");
  EXPECT_EQ(archive->entries()[1].name, "TextAssets/JSON ScriptableObjects/Units/MAID_A");
  EXPECT_EQ(archive->entries()[1].type, "TextAsset");
}

// Scene files are stored compact: the document read back is the one written, whitespace aside.
TEST_F(PackerTest, StoresScenesCompactWithTheSameDocument) {
  // Values that careless compacting would damage: double spaces and escapes inside strings,
  // non-ASCII text, and 9007199254740993, which is 2^53 + 1 and would become ...992 if it passed
  // through a double.
  const std::string scene = R"({
    "roots": [
      {"name": "Panel  with  spaces", "components": [
        {"type": "Text", "fields": {"text": "안녕 こんにちは\n\"Hi\"", "fontSize": 24}},
        {"type": "Image", "fields": {"color": {"r": 0.07, "g": 1e-7, "b": 0.1, "a": 1.0}}}
      ], "children": [], "big": 9007199254740993, "negative": -12}
    ]
  })";
  Write("Scenes/Lobby.json", scene);
  Result<AssetArchiveWriter> packed = ContentPacker::Pack(root, ContentPacker::Mode::Resources, "");
  ASSERT_TRUE(packed) << packed.errorMessage();
  auto archive = AssetArchive::OpenMemory(packed->WriteMemory().value(), "res").value();
  ASSERT_EQ(archive->entries().size(), 1u);
  Result<std::string> stored = archive->ReadText(archive->entries()[0]);
  ASSERT_TRUE(stored) << stored.errorMessage();
  EXPECT_EQ(stored->find("\n    "), std::string::npos) << stored.value();
  EXPECT_LT(stored->size(), scene.size());
  // Compares parsed documents rather than text, so different spacing is accepted but a changed
  // value is not.
  EXPECT_EQ(Json::parse(stored.value()), Json::parse(scene));
  EXPECT_EQ(Json::parse(stored.value())["roots"][0]["name"], "Panel  with  spaces");
}

TEST_F(PackerTest, ReportsEveryProblemWithItsFile) {
  // Panel and panel are in different folders, but bundle names come from the stem and ignore case,
  // so they collide. The error is expected against b/panel.txt, the later path, and names the file
  // that took the name first.
  Write("a/Panel.png", "");
  Write("b/panel.txt", "");
  Write("Broken.json", "{\n  \"type\": \"Unit\",\n  \"fields\": {\"hp\": }\n}");
  Write("Named.json", R"({"type": "Unit", "name": "Other"})");
  Write("Mystery.psd", "");
  Result<AssetArchiveWriter> packed = ContentPacker::Pack(root, ContentPacker::Mode::Bundle, "x");
  ASSERT_FALSE(packed);
  const std::string& error = packed.errorMessage();
  for (const std::string& expected :
       {Str((root / "Broken.json").string(), ": line 3, column 20"),
        Str((root / "Named.json").string(),
            ": its \"name\" is \"Other\" but the file makes it Named"),
        Str((root / "Mystery.psd").string(), ": no asset kind for files ending in \".psd\""),
        Str((root / "b/panel.txt").string(), ": the asset name panel is already used by ",
            (root / "a/Panel.png").string())})
    EXPECT_NE(error.find(expected), std::string::npos) << "missing: " << expected << "\n" << error;
  EXPECT_FALSE(ContentPacker::Pack(root / "nowhere", ContentPacker::Mode::Bundle, "x"));
}

TEST_F(PackerTest, EmbeddingSourceFollowsTheArchiveAndUnchangedFilesKeepTheirTime) {
  // The arrays have the same length and differ only in the last byte, so a check by size alone
  // would miss the change.
  const std::vector<uint8_t> a = {1, 2, 3}, b = {1, 2, 4};
  const std::string sourceA = ContentPacker::EmbedSource(root / "res.zip", a);
  // The quotes are expected with backslashes because the directive stands inside a string literal
  // in the generated source.
  EXPECT_NE(sourceA.find(".incbin \\\"" + (root / "res.zip").string() + "\\\""), std::string::npos)
      << sourceA;
  EXPECT_NE(sourceA.find("Resources::InstallEmbedded"), std::string::npos);
  // The path is the same in both calls, so the difference must come from the bytes. Without it, a
  // changed archive would leave the generated source as it was and give a build no reason to
  // compile it again.
  EXPECT_NE(sourceA, ContentPacker::EmbedSource(root / "res.zip", b));
  EXPECT_EQ(sourceA, ContentPacker::EmbedSource(root / "res.zip", a));

  const fs::path file = root / "out/file.bin";
  ASSERT_TRUE(ContentPacker::WriteIfChanged(file, "same"));
  const auto first = fs::last_write_time(file);
  // Lets the clock move on, so that a needless rewrite would show up as a later file time.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(ContentPacker::WriteIfChanged(file, "same"));
  EXPECT_EQ(fs::last_write_time(file), first);
  ASSERT_TRUE(ContentPacker::WriteIfChanged(file, "different"));
  EXPECT_NE(fs::last_write_time(file), first);
}

}  // namespace
}  // namespace engine
