/*
 * Checks that asset bundles open, load their assets and fail with messages that point at the
 * cause, and that embedded resources are found by path. The bundle tests open sample bundles from
 * the build tree or pack small ones on the spot, then load assets through the returned pointer.
 * Open bundles sit in one registry looked up by name, so a bundle that others refer to must be
 * opened before the referring asset is loaded, and the fixture empties the registry after each
 * test. The failure tests match fragments of error texts, so rewording an engine message breaks
 * them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Font.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StreamingAssets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/testing/Harness.h"
#include "tests/engine/assets/SampleTypes.h"

namespace engine::assettest {
namespace {

// Ends in a slash because the tests append bundle names directly, including nested ones such as
// "sample/extrabundle".
const std::string BUNDLES = std::string(VESTREL_BINARY_DIR) + "/StreamingAssets/AssetBundles/";

// Bundles stay registered until they are unloaded, and a second bundle of the same name is
// refused, so without the TearDown below one test's samplebundle would block the next test from
// opening it.
class BundleTest : public ::testing::Test {
 protected:
  void TearDown() override { AssetBundle::UnloadAll(); }

  // A failed open is recorded here with its message and comes back as null. EXPECT does not stop
  // the caller, so callers that go on to use the pointer ASSERT it first.
  static AssetBundle* Open(const std::string& name) {
    Result<AssetBundle*> bundle = AssetBundle::LoadFromFile(BUNDLES + name);
    EXPECT_TRUE(bundle) << bundle.errorMessage();
    return bundle ? bundle.value() : nullptr;
  }

  // A bundle made in memory from (name, type, content) triples.
  struct Item {
    std::string name, type, content;
  };
  // `fromWorker` writes it to a file instead and opens that on a worker thread, which reads
  // its documents ahead.
  static Result<AssetBundle*> Make(const std::string& bundleName, std::vector<Item> items,
                                   bool fromWorker = false) {
    // Errors from adding or writing are returned in the same Result as errors from opening, so a
    // caller checks one value whichever step failed.
    AssetArchiveWriter writer(bundleName);
    for (Item& item : items) {
      Result<void> added = writer.Add(item.name, item.type, item.content);
      if (!added) return added.error();
    }
    if (fromWorker) {
      // The file is called bundleName + ".test", the same label the in-memory branch passes below.
      // Error texts therefore contain "badbundle.test" in both modes, which
      // ExpectClearErrorsForBadAssets relies on.
      const std::string path =
          (std::filesystem::temp_directory_path() / (bundleName + ".test")).string();
      if (Result<void> written = writer.WriteFile(path); !written) return written.error();
      auto request = AssetBundle::LoadFromFileAsync(path);
      // The wait is bounded: 1000 rounds of at least 2 ms give the worker about two seconds or
      // more, and a load that never ends cannot hang the test run.
      for (int i = 0; i < 1000 && !request->IsDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return request->result();
    }
    Result<std::vector<uint8_t>> bytes = writer.WriteMemory();
    if (!bytes) return bytes.error();
    return AssetBundle::LoadFromMemory(std::move(bytes.value()), bundleName + ".test");
  }

  static void ExpectClearErrorsForBadAssets(bool fromWorker);
};

TEST_F(BundleTest, SampleBundleListsLowerCaseNamesInBundleOrder) {
  // MAID_ALPHA refers to an asset in this bundle. A reference into a bundle that is not open is a
  // load error, so this one has to be open before the unit is loaded below.
  ASSERT_TRUE(Open("sample/extrabundle"));
  AssetBundle* bundle = Open("samplebundle");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->name(), "samplebundle");
  // The order is the bundle's own and not alphabetical: greetings and notes come before
  // alphafigure. Only the listing is in lower case; the loaded asset still answers to MAID_ALPHA.
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"checker", "greetings", "notes", "alphafigure", "enemy_slime",
                                      "maid_alpha", "maid_beta"}));
  EXPECT_TRUE(bundle->Contains("Maid_Alpha"));
  EXPECT_EQ(AssetBundle::Find("SampleBundle"), bundle);

  // Any spelling finds the same asset, which keeps the name its content gives.
  Result<SampleUnit*> lower = bundle->LoadAsset<SampleUnit>("maid_alpha");
  Result<SampleUnit*> upper = bundle->LoadAsset<SampleUnit>("MAID_ALPHA");
  ASSERT_TRUE(lower) << lower.errorMessage();
  // Comparing pointers shows that the second load hands back the object made by the first, so a
  // change of spelling does not create a duplicate.
  EXPECT_EQ(lower.value(), upper.value());
  EXPECT_EQ(lower.value()->name(), "MAID_ALPHA");
  EXPECT_GT(lower.value()->GetInstanceID(), 0);
}

TEST_F(BundleTest, DataAssetsReadTheirFieldsAndResolveReferences) {
  ASSERT_TRUE(Open("sample/extrabundle"));
  AssetBundle* bundle = Open("samplebundle");
  ASSERT_TRUE(bundle);
  SampleUnit* alpha = bundle->LoadAsset<SampleUnit>("MAID_ALPHA").value();
  EXPECT_EQ(alpha->unitKey, "MAID_ALPHA_NAME");
  EXPECT_EQ(alpha->birthGrade, 5);
  EXPECT_EQ(alpha->initialStat.hp, 1200);
  EXPECT_EQ(alpha->initialStat.attackRange, 2.5f);
  EXPECT_EQ(alpha->voiceLines, (std::vector<std::string>{"ready", "attack"}));
  // same bundle by name alone, another bundle by "bundle/name", and a cycle back to itself
  EXPECT_EQ(alpha->portrait.Get(), bundle->LoadAsset<Sprite>("Checker").value());
  // ASSERT rather than EXPECT, because the next lines read through the reference and an unresolved
  // one must end the test first.
  ASSERT_TRUE(alpha->missile);
  EXPECT_EQ(alpha->missile->unitKey, "ALPHA_MISSILE");
  EXPECT_EQ(alpha->missile->speed, 12.5f);
  ASSERT_TRUE(alpha->partner);
  EXPECT_EQ(alpha->partner->name(), "MAID_BETA");
  // The two units refer to each other, so this holds only if resolving MAID_BETA's partner finds
  // the MAID_ALPHA already being loaded instead of starting another copy.
  EXPECT_EQ(alpha->partner->partner.Get(), alpha);
  // A data asset that leaves fields out keeps its defaults.
  SampleUnit* slime = bundle->LoadAsset<SampleUnit>("ENEMY_SLIME").value();
  EXPECT_EQ(slime->birthGrade, 1);
  EXPECT_FALSE(slime->portrait);
}

TEST_F(BundleTest, LoadAllFollowsBundleOrderAndIncludesSubclasses) {
  AssetBundle* bundle = Open("sample/extrabundle");
  ASSERT_TRUE(bundle);
  Result<std::vector<SampleUnit*>> extra = bundle->LoadAllAssets<SampleUnit>();
  ASSERT_TRUE(extra) << extra.errorMessage();
  ASSERT_EQ(extra->size(), 1u);

  // The names are deliberately out of alphabetical order and mixed in case, so a loader that
  // sorted them would give alpha, Mid, Zeta and fail. Mid has an empty document, which is valid:
  // its type comes from the bundle's listing.
  Result<AssetBundle*> made = Make(
      "orderbundle", {{"Zeta", "SampleUnit", R"({"type": "SampleUnit"})"},
                      {"alpha", "SampleBoss", R"({"type": "SampleBoss", "fields": {"phases": 3}})"},
                      {"Notes", "TextAsset", "text"},
                      {"Mid", "SampleUnit", R"({})"}});
  ASSERT_TRUE(made) << made.errorMessage();
  std::vector<std::string> names;
  Result<std::vector<SampleUnit*>> units = made.value()->LoadAllAssets<SampleUnit>();
  for (SampleUnit* unit : units.value()) names.push_back(unit->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "alpha", "Mid"}));
  // The requested type acts as a filter that lets subclasses through: SampleBoss matches one
  // entry, SampleUnit matches three including the boss, and Asset matches all four, the text
  // included.
  EXPECT_EQ(made.value()->LoadAllAssets<SampleBoss>().value().size(), 1u);
  EXPECT_EQ(made.value()->LoadAllAssets<Asset>().value().size(), 4u);
  EXPECT_EQ(made.value()->LoadAllAssets<TextAsset>().value()[0]->text(), "text");
}

TEST_F(BundleTest, SpritesDecodeOnFirstUse) {
  AssetBundle* bundle = Open("samplebundle");
  ASSERT_TRUE(bundle);
  Sprite* sprite = bundle->LoadAsset<Sprite>("checker").value();
  EXPECT_EQ(sprite->width(), 2);
  EXPECT_EQ(sprite->height(), 2);
  // Width and height are known before any pixels are decoded, so asking for the size must not
  // trigger a decode.
  EXPECT_FALSE(sprite->IsDecoded());
  Result<const PixelImage*> image = sprite->Decode();
  ASSERT_TRUE(image) << image.errorMessage();
  EXPECT_TRUE(sprite->IsDecoded());
  // Four RGBA pixels, row by row: red and green, then blue and a white one with alpha 128. The
  // white pixel keeps 255 in its colour channels, so the decoder must not premultiply by alpha.
  const std::vector<uint8_t> expected = {255, 0, 0,   255, 0,   255, 0,   255,
                                         0,   0, 255, 255, 255, 255, 255, 128};
  EXPECT_EQ(image.value()->rgba, expected);
  // The second call returns the same image object, so the decoded pixels are kept and not produced
  // again.
  EXPECT_EQ(sprite->Decode().value(), image.value());

  TextAsset* table = bundle->LoadAsset<TextAsset>("Greetings").value();
  EXPECT_NE(table->text().find("안녕하세요"), std::string::npos);
}

TEST_F(BundleTest, FontsReadTheirFileOnFirstUse) {
  // The length 8 is passed explicitly because the head contains zero bytes, at which a plain C
  // string would end. With the filler the content is 4008 bytes, and the byte comparison below
  // covers the whole of it.
  const std::string collection = std::string("ttcf\0\x02\0\0", 8) + std::string(4000, 'x');
  Result<AssetBundle*> made = Make("fontbundle", {{"Big", "Font", collection}});
  ASSERT_TRUE(made) << made.errorMessage();
  Font* font = made.value()->LoadAsset<Font>("Big").value();
  EXPECT_FALSE(font->loaded());
  EXPECT_TRUE(font->IsCollection());  // from the head checked at load
  EXPECT_FALSE(font->loaded());
  EXPECT_EQ(std::string(font->bytes().begin(), font->bytes().end()), collection);
  EXPECT_TRUE(font->loaded());
  // Equal addresses show that bytes() returns a reference to one stored buffer, not a fresh copy
  // for each call.
  EXPECT_EQ(&font->bytes(), &font->bytes());
}

TEST_F(BundleTest, OpensAsynchronouslyAndRegistersOnTheFrameLoop) {
  auto request = AssetBundle::LoadFromFileAsync(BUNDLES + "samplebundle");
  auto missing = AssetBundle::LoadFromFileAsync(BUNDLES + "nosuchbundle");
  LogCapture log;
  // Waits for both requests together, up to 500 rounds of 2 ms or more. If time runs out, the
  // IsDone assertions below fail instead of the test hanging.
  for (int i = 0; i < 500 && !(request->IsDone() && missing->IsDone()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(request->IsDone());
  ASSERT_TRUE(request->result()) << request->result().errorMessage();
  EXPECT_EQ(request->assetBundle(), AssetBundle::Find("samplebundle"));
  EXPECT_EQ(request->Progress(), 1.0f);
  ASSERT_TRUE(missing->IsDone());
  EXPECT_FALSE(missing->result());
  // A failed request still counts as done. Its result holds the error and its bundle pointer is
  // null, so callers must test one of them before using the bundle.
  EXPECT_EQ(missing->assetBundle(), nullptr);
  EXPECT_TRUE(log.Contains("nosuchbundle: no such file"));
}

// Opens two bundles one after the other from a routine, as the catalogue's load does.
class BundleLoader : public Behaviour {
  VESTREL_OBJECT(BundleLoader, Behaviour)
 public:
  std::vector<std::string> steps;
  // The paths are taken by value because a coroutine outlives the call that starts it. A reference
  // parameter would dangle after the first suspension, since the caller's list is a temporary.
  Routine Load(std::vector<std::string> paths) {
    for (const std::string& path : paths) {
      auto request = AssetBundle::LoadFromFileAsync(path);
      // The routine is suspended here until this request is done, and only then does the loop
      // start the next one. That is why the steps come out in the order of the paths, however long
      // each read takes.
      co_await WaitFor(*request);
      // A failure is recorded as a step and the loop carries on, so a missing file in the middle
      // does not keep later bundles from opening.
      steps.push_back(request->result() ? request->assetBundle()->name()
                                        : "failed: " + request->result().errorMessage());
    }
  }
};
VESTREL_TYPE(BundleLoader) {}

TEST_F(BundleTest, ARoutineAwaitsEachOpenOnTheFrameLoop) {
  // The routine is resumed by this engine's steps, so the engine has to exist before the routine
  // starts and stay alive until the loop below is over.
  testing::TestEngine engine;
  auto* loader = GameObject::Create("LoadingCanvasManager")->AddComponent<BundleLoader>();
  LogCapture log;
  loader->StartRoutine(loader->Load(
      {BUNDLES + "sample/extrabundle", BUNDLES + "missing", BUNDLES + "samplebundle"}));
  EXPECT_TRUE(loader->steps.empty());  // the first read is still on its worker
  // Frames take real time here, so the workers can finish between them.
  for (int frame = 0; frame < 2000 && loader->steps.size() < 3; ++frame) {
    engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(loader->steps.size(), 3u);
  EXPECT_EQ(loader->steps[0], "sample/extrabundle");
  EXPECT_NE(loader->steps[1].find("failed: cannot open the bundle file " + BUNDLES +
                                  "missing: no such file"),
            std::string::npos)
      << loader->steps[1];
  EXPECT_EQ(loader->steps[2], "samplebundle");
  // Opened on the frame loop, the bundles resolve references to each other.
  EXPECT_TRUE(
      AssetBundle::Find("samplebundle")->LoadAsset<SampleUnit>("MAID_ALPHA").value()->missile);
}

TEST_F(BundleTest, UnloadingDestroysTheAssetsAndTheirRefsReadAsGone) {
  AssetBundle* bundle = Open("samplebundle");
  ASSERT_TRUE(bundle);
  // The Ref is held across Unload on purpose: unlike a raw pointer, it can still be tested once
  // its object has been destroyed.
  Ref<SampleUnit> unit(bundle->LoadAsset<SampleUnit>("ENEMY_SLIME").value());
  ASSERT_TRUE(unit);
  bundle->Unload();
  EXPECT_FALSE(unit);
  // Looks the bundle up by name instead of through the old pointer, which must not be used after
  // Unload.
  EXPECT_EQ(AssetBundle::Find("samplebundle"), nullptr);
  EXPECT_TRUE(Open("samplebundle"));  // and it can be opened again
}

// Writes `bytes` to a fresh file in the test's temporary folder.
std::string TempFile(const std::string& name, const std::string& bytes) {
  const auto dir = std::filesystem::temp_directory_path() / "vestrel-asset-tests";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  // Binary mode keeps the bytes exactly as given, without newline translation. The stream is a
  // temporary, so it is flushed and closed at the end of this statement, before the caller opens
  // the file.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST_F(BundleTest, BadArchivesAreClearErrorsThatNameTheFile) {
  // Add refuses a name that differs from an earlier one only in case, so the faulty archive is put
  // together by hand: a raw member plus a manifest that lists both Panel and panel. This exercises
  // the reader's own check and not just the writer's.
  AssetArchiveWriter duplicate("dupbundle");
  ASSERT_TRUE(duplicate.Add("Panel", "TextAsset", "a"));
  EXPECT_FALSE(duplicate.Add("PANEL", "TextAsset", "b"));  // the writer refuses it too
  duplicate.AddRawMember("assets/other", "b");
  duplicate.OverrideManifest(R"({"format": 1, "name": "dupbundle", "assets": [
      {"name": "Panel", "type": "TextAsset", "file": "assets/Panel"},
      {"name": "panel", "type": "TextAsset", "file": "assets/other"}]})");
  AssetArchiveWriter noManifest("x");
  noManifest.OverrideManifest("{");
  AssetArchiveWriter missingFile("x");
  // The manifest is well formed but lists assets/A, which was never added to the archive. The
  // mismatch has to surface when the bundle is opened, not when the asset is first loaded.
  missingFile.OverrideManifest(
      R"({"format": 1, "assets": [{"name": "A", "type": "TextAsset", "file": "assets/A"}]})");
  AssetArchiveWriter wrongFormat("x");
  wrongFormat.OverrideManifest(R"({"format": 2, "assets": []})");
  AssetArchiveWriter unnamed("x");
  unnamed.OverrideManifest(R"({"format": 1, "assets": [{"type": "TextAsset", "file": "m"}]})");
  auto bytesOf = [](const AssetArchiveWriter& w) {
    std::vector<uint8_t> b = w.WriteMemory().value();
    return std::string(b.begin(), b.end());
  };

  // `file` is the whole path to open and `error` a fragment the message must contain. The loop
  // also looks for the path itself in the message, so an error that describes the problem without
  // naming the file fails too.
  struct Case {
    std::string file;
    const char* error;
  } cases[] = {
      {BUNDLES + "nosuchbundle", "nosuchbundle: no such file"},
      {TempFile("notazip", "PK\x03\x04 this is not really a zip archive"),
       "notazip: not a readable bundle archive"},
      {TempFile("empty", ""), "empty: not a readable bundle archive"},
      {TempFile("duplicate", bytesOf(duplicate)),
       "duplicate manifest.json: the asset name panel is used twice (assets/Panel and "
       "assets/other)"},
      {TempFile("badmanifest", bytesOf(noManifest)), "badmanifest manifest.json: line 1, column 2"},
      {TempFile("missingfile", bytesOf(missingFile)),
       "the file assets/A of asset A is missing from the archive"},
      {TempFile("wrongformat", bytesOf(wrongFormat)), "unsupported format"},
      {TempFile("unnamed", bytesOf(unnamed)),
       "asset 0 needs a \"name\", a \"type\" and a \"file\""},
  };
  for (const Case& c : cases) {
    Result<AssetBundle*> bundle = AssetBundle::LoadFromFile(c.file);
    ASSERT_FALSE(bundle) << c.file;
    EXPECT_NE(bundle.errorMessage().find(c.error), std::string::npos)
        << c.file << "\n  got: " << bundle.errorMessage();
    EXPECT_NE(bundle.errorMessage().find(c.file), std::string::npos) << bundle.errorMessage();
  }
  // A failed open must leave nothing in the registry; otherwise a corrected bundle of the same
  // name would be refused as already open.
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "vestrel-asset-tests");

  ASSERT_TRUE(Open("samplebundle"));
  Result<AssetBundle*> twice = AssetBundle::LoadFromFile(BUNDLES + "samplebundle");
  ASSERT_FALSE(twice);
  EXPECT_NE(twice.errorMessage().find("a bundle named samplebundle is already open"),
            std::string::npos);
}

TEST_F(BundleTest, BadAssetsAreClearErrorsThatNameTheFileAndTheAsset) {
  // The same errors whether the bundle was opened here or on a worker that parsed ahead.
  for (const bool fromWorker : {false, true}) {
    SCOPED_TRACE(fromWorker ? "opened on a worker" : "opened here");
    // Both rounds build a bundle called badbundle, and the second would be refused while the first
    // is still open.
    AssetBundle::UnloadAll();
    ExpectClearErrorsForBadAssets(fromWorker);
  }
}

void BundleTest::ExpectClearErrorsForBadAssets(bool fromWorker) {
  // Opening must succeed although nearly every asset is faulty: contents are judged when an asset
  // is loaded, so one bad file does not make the others unreachable. With fromWorker the documents
  // are parsed early, yet an error must still wait for its asset's load.
  Result<AssetBundle*> made = Make(
      "badbundle",
      {{"Broken", "SampleUnit", "{\"type\": \"SampleUnit\",\n \"fields\": {\"birthGrade\": }}"},
       {"WrongValue", "SampleUnit", R"({"fields": {"initialStat": {"hp": "lots"}}})"},
       {"MissingRef", "SampleUnit", R"({"fields": {"partner": {"asset": "badbundle/Nobody"}}})"},
       {"ClosedBundle", "SampleUnit", R"({"fields": {"partner": {"asset": "unitbundle/X"}}})"},
       {"WrongRefType", "SampleUnit", R"({"fields": {"partner": {"asset": "Notes"}}})"},
       {"BadRefForm", "SampleUnit", R"({"fields": {"partner": "Notes"}})"},
       {"PathRef", "SampleUnit", R"({"fields": {"partner": {"path": "../x"}}})"},
       {"Mislabelled", "SampleUnit", R"({"type": "SampleBoss"})"},
       {"Unknown", "NoSuchType", R"({})"},
       {"NotPng", "Sprite", "GIF89a"},
       {"HugePng", "Sprite",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\0\0\0\0\0\x01\x08\x06\0\0\0\0\0\0\0",
                    33)},
       {"NotFont", "Font", "hello"},
       {"Notes", "TextAsset", "plain text"}},
      fromWorker);
  ASSERT_TRUE(made) << made.errorMessage();
  AssetBundle* bundle = made.value();
  // Positions count from 1. In Broken, the second line starts with a space and the value missing
  // after "birthGrade": leaves the closing brace at column 27, where the parser gives up. HugePng
  // is rejected on the size its header declares, without any pixel data being present.
  struct Case {
    const char* asset;
    const char* error;
  } cases[] = {
      {"Broken", "line 2, column 27: syntax error"},
      {"WrongValue", "at fields.initialStat.hp: expected a whole number, found a text"},
      {"MissingRef", "at fields.partner: missing asset badbundle/Nobody"},
      {"ClosedBundle",
       "at fields.partner: the asset unitbundle/X is in the bundle unitbundle, which is not open"},
      {"WrongRefType", "at fields.partner: cannot load the referenced asset badbundle/Notes"},
      {"BadRefForm", "at fields.partner: expected null or a reference"},
      {"PathRef", "object paths are only valid inside templates"},
      {"Mislabelled",
       "the file's \"type\" is \"SampleBoss\" but the bundle lists it as SampleUnit"},
      {"Unknown", "unknown type name NoSuchType"},
      {"NotPng", "the sprite NotPng is not a PNG image"},
      {"HugePng", "unsupported size of 65536 x 1"},
      {"NotFont", "the font NotFont is not a TrueType or OpenType file"},
      {"Nothing", "no asset named Nothing in the bundle badbundle"},
  };
  for (const Case& c : cases) {
    // Asks for the base type Asset, which any asset satisfies, so the failure comes from the
    // content and not from a type mismatch.
    Result<Object*> asset = bundle->LoadAsset(c.asset, Asset::StaticType());
    ASSERT_FALSE(asset) << c.asset;
    EXPECT_NE(asset.errorMessage().find(c.error), std::string::npos)
        << c.asset << "\n  got: " << asset.errorMessage();
    EXPECT_NE(asset.errorMessage().find("badbundle.test"), std::string::npos)
        << asset.errorMessage();
    if (std::string(c.asset) != "Nothing") {  // an absent asset has no file to name
      EXPECT_NE(asset.errorMessage().find(Str("(asset ", c.asset, ")")), std::string::npos)
          << asset.errorMessage();
    }
  }
  // Asking for the wrong type names both types; the good asset still loads.
  Result<SampleUnit*> wrong = bundle->LoadAsset<SampleUnit>("Notes");
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.errorMessage().find("the asset is a TextAsset, not a SampleUnit"),
            std::string::npos);
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Notes").value()->text(), "plain text");
  // Loading all of a type reports every failure and keeps the rest loaded.
  Result<std::vector<SampleUnit*>> all = bundle->LoadAllAssets<SampleUnit>();
  ASSERT_FALSE(all);
  // The eight are the entries listed as SampleUnit, from Broken to Mislabelled. Mislabelled counts
  // because the listing decides, not the type inside its file, while Unknown is listed under
  // another type and is left out.
  EXPECT_NE(all.errorMessage().find("8 of the SampleUnit assets failed"), std::string::npos)
      << all.errorMessage();
  EXPECT_NE(all.errorMessage().find("(asset MissingRef)"), std::string::npos);
}

TEST_F(BundleTest, ABrokenPngDecodesToAnErrorOnce) {
  // The 29 bytes are the PNG signature and an image header for 2 x 2 pixels. That is enough for
  // the sprite to load, because the pixel data is not looked at until Decode.
  std::string png =
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x02\x08\x06\0\0\0", 29);
  png += "garbage that is no zlib stream";
  Result<AssetBundle*> made = Make("pngbundle", {{"Broken", "Sprite", png}});
  ASSERT_TRUE(made);
  Sprite* sprite = made.value()->LoadAsset<Sprite>("Broken").value();
  LogCapture log;
  EXPECT_FALSE(sprite->Decode());
  EXPECT_FALSE(sprite->Decode());
  // The second Decode fails as well but logs nothing more, so a broken sprite that is asked for
  // repeatedly does not flood the log.
  EXPECT_EQ(log.Count("cannot decode the sprite Broken"), 1u);
}

TEST_F(BundleTest, LongReferenceChainsLoadAndABrokenLinkDiscardsTheWholeBatch) {
  // Makes length + 1 units, U0 to U<length>, where each one's partner is the next and the final
  // unit has `last` as its whole document. chain(1000, "{}") gives 1001 units joined by 1000
  // links.
  auto chain = [](int length, const char* last) {
    std::vector<Item> items;
    for (int i = 0; i < length; ++i)
      items.push_back({Str("U", i), "SampleUnit",
                       Str(R"({"fields": {"birthGrade": )", i, R"(, "partner": {"asset": "U)",
                           i + 1, R"("}}})")});
    items.push_back({Str("U", length), "SampleUnit", last});
    return items;
  };
  Result<AssetBundle*> good = Make("chainbundle", chain(1000, "{}"));
  ASSERT_TRUE(good);
  Result<SampleUnit*> head = good.value()->LoadAsset<SampleUnit>("U0");
  ASSERT_TRUE(head) << head.errorMessage();
  int links = 0;
  // Follows the partners until one is unset, which is the case only for U1000, whose empty
  // document names no partner.
  for (SampleUnit* u = head.value(); u->partner; u = u->partner.Get()) ++links;
  EXPECT_EQ(links, 1000);

  Result<AssetBundle*> broken =
      Make("brokenchain", chain(60, R"({"fields": {"birthGrade": "last"}})"));
  ASSERT_TRUE(broken);
  // U30 reaches the faulty U60 through thirty links. The message must name the asset that was
  // asked for and the one that is really at fault, not merely the next unit in the chain.
  Result<SampleUnit*> middle = broken.value()->LoadAsset<SampleUnit>("U30");
  ASSERT_FALSE(middle);
  EXPECT_NE(middle.errorMessage().find(
                "assets/U30 (asset U30): the referenced asset U60 failed to load: "),
            std::string::npos)
      << middle.errorMessage();
  EXPECT_NE(middle.errorMessage().find("(asset U60): at fields.birthGrade"), std::string::npos);
  // Nothing of the failed batch stays behind; a load that does not reach the break still works.
  Result<std::vector<SampleUnit*>> all = broken.value()->LoadAllAssets<SampleUnit>();
  ASSERT_FALSE(all);
  // All 61 units, U0 to U60, fail because each chain ends at U60. Had the earlier load left U30 to
  // U59 behind as finished objects, they would count as loaded and the number would be smaller.
  EXPECT_NE(all.errorMessage().find("61 of the SampleUnit assets failed"), std::string::npos)
      << all.errorMessage().substr(0, 200);
}

TEST(StreamingAssets, TheBuildTreesFolderIsFoundFromTheTestProgram) {
  // Both sides are made canonical because BUNDLES ends in a slash and either path may run through
  // symbolic links. canonical also throws if the folder does not exist.
  EXPECT_EQ(std::filesystem::canonical(StreamingAssets::BundlesPath()),
            std::filesystem::canonical(BUNDLES));
  EXPECT_TRUE(AssetArchive::OpenFile(StreamingAssets::BundlesPath() + "/sample/extrabundle"));
}

TEST(Resources, EmbeddedResourcesLoadByPathAndByFolder) {
  Result<TextAsset*> greeting = Resources::Load<TextAsset>("EngineSamples/Greeting");
  ASSERT_TRUE(greeting) << greeting.errorMessage();
  EXPECT_EQ(greeting.value()->name(), "Greeting");
  EXPECT_NE(greeting.value()->text().find("Engine sample text"), std::string::npos);
  // Case and slashes at either end are ignored, and the equal pointers show that both spellings
  // reach one object.
  EXPECT_EQ(Resources::Load<TextAsset>("/enginesamples/GREETING/").value(), greeting.value());

  // Gamma lies in the subfolder Records/Deeper, so LoadAll has to descend into folders. A trailing
  // slash must make no difference.
  for (const char* folder : {"EngineSamples/Records", "EngineSamples/Records/"}) {
    Result<std::vector<TextAsset*>> records = Resources::LoadAll<TextAsset>(folder);
    ASSERT_TRUE(records) << records.errorMessage();
    std::vector<std::string> names;
    for (TextAsset* t : records.value()) names.push_back(t->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta", "Gamma"})) << folder;
  }
  // "Rec" is only the beginning of the folder name Records. Folders match by whole path parts, and
  // a folder without matches gives an empty list, not an error.
  EXPECT_TRUE(Resources::LoadAll<TextAsset>("EngineSamples/Rec").value().empty());
  EXPECT_TRUE(Resources::Exists("EngineSamples/Records/Deeper/Gamma"));
  Result<TextAsset*> missing = Resources::Load<TextAsset>("EngineSamples/Nope");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.errorMessage(), "no resource at EngineSamples/Nope");
}

TEST(Resources, TestsCanSwapTheArchive) {
  AssetArchiveWriter writer("");
  ASSERT_TRUE(writer.Add("Folder/Only", "TextAsset", "swapped"));
  // The swapped archive replaces the embedded one instead of being layered over it, so Greeting
  // cannot be found until it is removed.
  Resources::UseArchive(AssetArchive::OpenMemory(writer.WriteMemory().value(), "swap").value());
  EXPECT_EQ(Resources::Load<TextAsset>("Folder/Only").value()->text(), "swapped");
  EXPECT_FALSE(Resources::Exists("EngineSamples/Greeting"));
  // Null brings the embedded resources back. The archive in use is shared by the whole program, so
  // a test that leaves its own in place would break later tests that load embedded resources.
  Resources::UseArchive(nullptr);
  EXPECT_TRUE(Resources::Exists("EngineSamples/Greeting"));
}

}  // namespace
}  // namespace engine::assettest
