/*
 * Exercises object templates and scene files end to end: bundle assets and JSON text are turned
 * into GameObject trees, copied, written back out and loaded as scenes. The fixture loads two
 * bundles from disk and empties the static hook log that TplHealth writes to, so each test starts
 * with a known record of which objects woke up. ExpectFigure is the common yardstick, applied in
 * turn to the bundle's template, a live clone and a tree read back from text. The failure tests
 * feed in broken JSON and check that the error names both the source and the spot within it.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/TemplateFile.h"
#include "engine/testing/Harness.h"
#include "tests/engine/assets/SampleTypes.h"

namespace engine::assettest {
namespace {

// Names are appended directly, so the trailing slash must stay.
const std::string BUNDLES = std::string(VESTREL_BINARY_DIR) + "/StreamingAssets/AssetBundles/";

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is static and outlives a test; entries left by an earlier test would break the exact
    // comparisons below.
    TplHealth::hooks().clear();
    for (const char* name : {"samplebundle", "sample/extrabundle"}) {
      Result<AssetBundle*> bundle = AssetBundle::LoadFromFile(BUNDLES + name);
      // A fatal failure in SetUp makes gtest skip the test body, so no test runs with samples
      // still null.
      ASSERT_TRUE(bundle) << bundle.errorMessage();
    }
    samples = AssetBundle::Find("samplebundle");
  }

  // Returns null after recording a failure, since ASSERT macros need a void function. Callers
  // therefore assert on the pointer before using it.
  GameObject* LoadFigure() {
    Result<GameObject*> figure = samples->LoadAsset<GameObject>("AlphaFigure");
    EXPECT_TRUE(figure) << figure.errorMessage();
    return figure ? figure.value() : nullptr;
  }

  // As a member, the engine is constructed before SetUp runs, so it is up when the bundles load
  // and stays up until the test object is destroyed.
  testing::TestEngine engine;
  AssetBundle* samples = nullptr;
};

// What every copy of the sample figure must look like, template or clone.
void ExpectFigure(GameObject& root, AssetBundle& samples) {
  EXPECT_EQ(root.layer(), Layers::NameToLayer("UI"));
  EXPECT_EQ(root.tag(), "Player");
  // The parentheses keep the preprocessor from splitting the braced initializer at its commas.
  EXPECT_EQ(root.transform()->localPosition(), (Vector3{1, 2, 0}));
  EXPECT_EQ(root.transform()->localScale(), (Vector3{-1, 1, 1}));
  // A failed ASSERT here leaves only this helper; the calling test is marked as failed but carries
  // on.
  ASSERT_EQ(root.children().size(), 2u);
  GameObject* bars = root.FindChild("Bars");
  ASSERT_TRUE(bars);
  // Bars is inactive, so the lookups through it also show that FindChild reaches inactive objects
  // and what lies below them.
  EXPECT_FALSE(bars->activeSelf());
  GameObject* hpBar = bars->FindChild("HpBar");
  ASSERT_TRUE(hpBar);

  auto* health = root.GetComponent<TplHealth>();
  ASSERT_TRUE(health);
  EXPECT_EQ(health->hp, 1200);
  // inner references point into this very tree
  EXPECT_EQ(health->bar.Get(), hpBar->transform());
  // Comparing addresses is what tells a remapped reference from a stale one: a clone still
  // pointing at the template's Bars would have an equal-looking object but a different address.
  EXPECT_EQ(health->target.Get(), bars);
  auto* label = hpBar->GetComponent<TplLabel>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, "HP");
  EXPECT_EQ(label->owner.Get(), health);
  auto* shadow = root.FindChild("Shadow")->GetComponent<TplHealth>();
  EXPECT_FALSE(shadow->enabled());
  // This reference runs upwards, from a child to the root, while the ones above run downwards;
  // both directions have to survive copying and rereading.
  EXPECT_EQ(shadow->target.Get(), &root);
  // asset references point at the bundle's assets
  EXPECT_EQ(health->icon.Get(), samples.LoadAsset<Sprite>("Checker").value());
  // Loading an asset again must give the same object, so these address checks also prove that
  // clones share assets instead of duplicating them.
  EXPECT_EQ(health->unit.Get(), samples.LoadAsset<SampleUnit>("MAID_ALPHA").value());
  // Stops before the indexing below if a binding is absent.
  ASSERT_EQ(health->onDeath.size(), 2u);
  EXPECT_EQ(health->onDeath[0].target.Get(), hpBar);
  EXPECT_EQ(health->onDeath[1].argument.intValue, 5);
}

// Also pins down how the bundle hands templates out: the asset name matches in any case, a
// repeated load returns the same object, and nested children are not counted as assets of their
// own.
TEST_F(TemplateTest, TemplatesFromABundleHoldNestedObjectsAndInnerReferences) {
  GameObject* figure = LoadFigure();
  ASSERT_TRUE(figure);
  EXPECT_TRUE(figure->isTemplate());
  // Assets carry positive instance ids; the audio clip and mixer tests check the same rule.
  EXPECT_GT(figure->GetInstanceID(), 0);
  EXPECT_EQ(figure->name(), "AlphaFigure");
  ExpectFigure(*figure, *samples);
  EXPECT_TRUE(TplHealth::hooks().empty());  // templates run no hooks
  EXPECT_EQ(samples->LoadAsset<GameObject>("alphafigure").value(), figure);
  Result<std::vector<GameObject*>> templates = samples->LoadAllAssets<GameObject>();
  ASSERT_TRUE(templates);
  EXPECT_EQ(templates->size(), 1u);
}

TEST_F(TemplateTest, CopiesFromABundleTemplateRemapInnerReferencesAndKeepAssets) {
  GameObject* figure = LoadFigure();
  ASSERT_TRUE(figure);
  GameObject* units = GameObject::Create("MyUnits");
  // The parent is passed to Instantiate rather than set afterwards, which is why the hook text
  // below can already say "under MyUnits".
  GameObject* copy = Instantiate(*figure, units->transform());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name(), "AlphaFigure(Clone)");
  EXPECT_FALSE(copy->isTemplate());
  ExpectFigure(*copy, *samples);
  // the creation hook ran inside Instantiate, with the fields and the parent already set
  EXPECT_EQ(TplHealth::hooks(),
            (std::vector<std::string>{"Awake AlphaFigure(Clone) hp 1200 under MyUnits",
                                      "Awake Shadow hp 1 under AlphaFigure(Clone)"}));

  // The bindings reach the copy's components, not the template's.
  copy->GetComponent<TplHealth>()->Die();
  // Die fires both onDeath bindings: the label under HpBar turns to "down", and the argument 5 of
  // the second binding takes hp from 1200 to 1205.
  EXPECT_EQ(copy->FindChild("Bars")->FindChild("HpBar")->GetComponent<TplLabel>()->text, "down");
  EXPECT_EQ(copy->GetComponent<TplHealth>()->hp, 1205);
  // Had the clone kept the template's targets, these two values would have changed instead.
  EXPECT_EQ(figure->FindChild("Bars")->FindChild("HpBar")->GetComponent<TplLabel>()->text, "HP");
  EXPECT_EQ(figure->GetComponent<TplHealth>()->hp, 1200);
}

// Round trip in two parts: first the bundle's figure, then a tree built in code that holds one
// reference the format cannot express.
TEST_F(TemplateTest, WritingAndReadingBackGivesTheSameTemplate) {
  GameObject* figure = LoadFigure();
  ASSERT_TRUE(figure);
  const std::string text = TemplateFile::Write(*figure);
  // Object references are written as paths relative to the object that holds the component. The
  // root reaches its bar as "Bars/HpBar", and the label on HpBar reaches its owner on the root as
  // "../..", one step to Bars and one more to the root.
  EXPECT_NE(text.find("\"path\": \"Bars/HpBar\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"path\": \"../..\""), std::string::npos);
  // Assets are written as bundle name, slash, asset name, so the bundle has to be loaded when the
  // text is read.
  EXPECT_NE(text.find("\"asset\": \"samplebundle/Checker\""), std::string::npos);
  Result<std::unique_ptr<GameObject>> back = TemplateFile::Read(text, "written.json");
  ASSERT_TRUE(back) << back.errorMessage();
  ExpectFigure(*back.value(), *samples);
  // Writing the reread tree must give identical text, which also covers fields that ExpectFigure
  // does not look at.
  EXPECT_EQ(TemplateFile::Write(*back.value()), text);

  // A tree built in code writes and reads the same way; a reference out of the tree to an
  // object that is no asset has no written form and reads back as null.
  auto root = GameObject::CreateTemplate("Built");
  GameObject* child = root->CreateChild("Child");
  auto* health = root->AddComponent<TplHealth>();
  health->target = Ref<GameObject>(child);
  GameObject* outsider = GameObject::Create("Outsider");
  // The outsider is a separate scene object, so no relative path from Child leads to it.
  child->AddComponent<TplLabel>()->owner = Ref<TplHealth>(outsider->AddComponent<TplHealth>());
  // The capture has to be in place before the write and read on the next line, where the message
  // is logged.
  LogCapture log;
  Result<std::unique_ptr<GameObject>> built = TemplateFile::Read(TemplateFile::Write(*root));
  ASSERT_TRUE(built) << built.errorMessage();
  EXPECT_EQ(built.value()->GetComponent<TplHealth>()->target.Get(),
            built.value()->FindChild("Child"));
  // The unwritable reference costs only itself: the rest of the tree still reads, and the log
  // tells which type was dropped.
  EXPECT_FALSE(built.value()->FindChild("Child")->GetComponent<TplLabel>()->owner);
  EXPECT_TRUE(log.Contains("no reference form for the TplHealth"));
}

// Each case breaks one thing in otherwise valid input, so the reported position can be checked
// exactly.
TEST_F(TemplateTest, BadTemplatesNameTheFileAndWhereInIt) {
  // Positions run from the top of the file with zero-based indexes. In reference paths "." is the
  // component's own object, ".." its parent, a leading slash a root object, and a bare name a
  // child. For "../B" on A, the lookup climbs to X and then fails there, hence "X has no child
  // named B".
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"name": "X", "components": [{"type": "NoSuchThing"}]})",
       "at components[0].type: unknown component type NoSuchThing"},
      {R"({"name": "X", "components": [{"type": "SampleUnit"}]})",
       "at components[0].type: SampleUnit is not a component type"},
      {R"({"name": "X", "components": [{"fields": {}}]})",
       "at components[0]: a component needs a \"type\""},
      {R"({"name": "X", "components": {"type": "TplLabel"}})", "at components: expected a list"},
      {R"({"name": "X", "children": [{"name": "A", "layer": "NoLayer"}]})",
       "at children[0].layer: no layer is named NoLayer"},
      {R"({"name": "X", "layer": 40})", "at layer: layer 40 is outside 0..31"},
      {R"({"name": "X", "children": [{"name": "A", "components": [{"type": "TplLabel",
           "fields": {"owner": {"path": "../B"}}}]}]})",
       "at children[0].components[0].fields.owner: X has no child named B"},
      {R"({"name": "X", "components": [{"type": "TplLabel", "fields": {"owner": {"path": ".."}}}]})",
       "the path leads above the top of the file"},
      {R"({"name": "X", "components": [{"type": "TplLabel", "fields": {"owner": {"path": "."}}}]})",
       "at components[0].fields.owner: the object X at . has no TplHealth"},
      {R"({"name": "X", "components": [{"type": "TplLabel", "fields": {"owner": {"path": "/Y"}}}]})",
       "the file has no root object named Y"},
      {R"({"name": "X", "components": [{"type": "TplHealth", "fields": {"onDeath": [
           {"target": {"path": "."}, "component": "TplHealth", "method": "Explode"}]}}]})",
       "at components[0].fields.onDeath[0].method: TplHealth has no method Explode taking no "
       "argument"},
      {R"({"name": "X", "components": [{"type": "TplHealth", "fields": {"onDeath": [
           {"target": {"path": "."}, "component": "TplHealth", "method": "Heal", "argument": "a"}]}}]})",
       "TplHealth has no method Heal taking a text"},
      {R"({"name": "X", "components": [{"type": "TplHealth", "fields": {"onDeath": [
           {"target": {"path": "."}, "component": "TplLabel", "method": "SetText", "argument": "a"}]}}]})",
       "at components[0].fields.onDeath[0].target: the target X has no TplLabel"},
      {R"({"name": "X", "components": [{"type": "TplHealth", "fields": {"onDeath": [
           {"target": {"path": "."}, "component": "Nope", "method": "Heal"}]}}]})",
       "at components[0].fields.onDeath[0].component: unknown component type Nope"},
      {R"({"name": "X", "components": [{"type": "TplHealth", "fields": {"hp": "many"}}]})",
       "at components[0].fields.hp: expected a whole number"},
      {R"({"name": "X", "components": [{"type": "TplHealth", "fields": {"icon": {"asset": "samplebundle/Nope"}}}]})",
       "at components[0].fields.icon: missing asset samplebundle/Nope"},
      {R"({"name": "X", "components": [{"type": "TplHealth", "enabled": "no"}]})",
       "at components[0].enabled: expected true or false"},
      {R"({"name": "X", "active": 0})", "at active: expected true or false"},
      {R"({"name": "X", "children": [{"name": "A"},)", "bad.json: line 1, column"},
  };
  for (const Case& c : cases) {
    Result<std::unique_ptr<GameObject>> made = TemplateFile::Read(c.json, "bad.json");
    // Fatal, because the checks below read the error message, which a successful result would not
    // have.
    ASSERT_FALSE(made) << c.json;
    EXPECT_NE(made.errorMessage().find(c.error), std::string::npos)
        << c.json << "\n  got: " << made.errorMessage();
    // With a start position of 0, rfind can match only at the very beginning, so this tests that
    // the message starts with the file name.
    EXPECT_EQ(made.errorMessage().rfind("bad.json", 0), 0u) << made.errorMessage();
  }
  // Nesting is bounded; the limit is an error, not a crash.
  std::string deep = R"({"name": "X")";
  // The root plus 120 nested children make 121 levels, over the limit of 100. The second loop
  // closes each child object and its list, and the last brace closes the root, so the JSON is well
  // formed and only the depth can be at fault.
  for (int i = 0; i < 120; ++i) deep += R"(, "children": [{"name": "C")";
  for (int i = 0; i < 120; ++i) deep += "}]";
  deep += "}";
  Result<std::unique_ptr<GameObject>> tooDeep = TemplateFile::Read(deep, "deep.json");
  ASSERT_FALSE(tooDeep);
  EXPECT_NE(tooDeep.errorMessage().find("objects nest deeper than 100 levels"), std::string::npos);
}

// Shows that templates are parsed on request: the bundle opens although one of its entries is bad,
// and the error appears only when that entry is loaded.
TEST_F(TemplateTest, ABadTemplateInABundleIsAnErrorAndTheBundleGoesOn) {
  AssetArchiveWriter writer("tplbundle");
  ASSERT_TRUE(writer.Add(
      "Broken", "GameObject",
      R"({"name": "Broken", "components": [{"type": "TplLabel", "fields": {"owner": {"path": "Nowhere"}}}]})"));
  ASSERT_TRUE(writer.Add("Fine", "GameObject", R"({"name": "Fine", "components": []})"));
  Result<AssetBundle*> bundle =
      AssetBundle::LoadFromMemory(writer.WriteMemory().value(), "tpl.test");
  ASSERT_TRUE(bundle);
  Result<GameObject*> broken = bundle.value()->LoadAsset<GameObject>("Broken");
  ASSERT_FALSE(broken);
  // The message is built from the outside in: the source name given to LoadFromMemory, the entry
  // and asset, then the position inside the JSON.
  EXPECT_NE(
      broken.errorMessage().find("tpl.test: assets/Broken (asset Broken): at "
                                 "components[0].fields.owner: Broken has no child named Nowhere"),
      std::string::npos)
      << broken.errorMessage();
  // One failed load must not spoil the bundle for its other assets.
  EXPECT_TRUE(bundle.value()->LoadAsset<GameObject>("Fine"));
}

// Unlike templates, a loaded scene is live at once, so its Awake hook is expected in the log.
TEST_F(TemplateTest, SceneFilesLoadByNameThroughSceneManager) {
  // Both scene tests install the scene file support before they ask SceneManager for a scene by
  // name.
  SceneFile::Install();
  EXPECT_TRUE(SceneManager::HasScene("EngineSample"));
  EXPECT_FALSE(SceneManager::HasScene("NoSuchScene"));
  Result<void> loaded = SceneManager::LoadSceneNow("EngineSample");
  ASSERT_TRUE(loaded) << loaded.errorMessage();
  EXPECT_EQ(SceneManager::activeSceneName(), "EngineSample");
  GameObject* board = GameObject::Find("Board");
  // A slash in the name walks from a root object to its child.
  GameObject* line = GameObject::Find("Scoreboard/Line");
  ASSERT_TRUE(board && line);
  auto* health = board->GetComponent<TplHealth>();
  EXPECT_EQ(health->target.Get(), line);  // across roots
  EXPECT_EQ(line->GetComponent<TplLabel>()->owner.Get(), health);
  EXPECT_EQ(health->icon.Get(), samples->LoadAsset<Sprite>("Checker").value());
  // "(top)" stands where the parent's name would be, since Board is a root object.
  EXPECT_EQ(TplHealth::hooks(), (std::vector<std::string>{"Awake Board hp 7 under (top)"}));

  // Each load makes the objects anew.
  TplHealth::hooks().clear();
  ASSERT_TRUE(SceneManager::LoadSceneNow("EngineSample"));
  // Destroyed objects go away during a step, so the Board found afterwards must belong to the
  // second load.
  engine.Step();
  EXPECT_NE(GameObject::Find("Board"), nullptr);
  // The log was emptied before the reload, so a single entry means the new Board woke once and
  // nothing else logged.
  EXPECT_EQ(TplHealth::hooks().size(), 1u);
}

// The first root in the file is valid and has a TplHealth that would log on waking. The error sits
// in the second root, which shows that no object wakes until the whole file has been read
// successfully.
TEST_F(TemplateTest, ABrokenSceneFileLeavesAnEmptySceneAndSaysWhy) {
  AssetArchiveWriter writer("");
  ASSERT_TRUE(writer.Add("Scenes/Broken", "SceneAsset",
                         R"({"roots": [{"name": "Fine", "components": [{"type": "TplHealth"}]},
                                       {"name": "Bad", "components": [{"type": "TplLabel",
                                        "fields": {"owner": {"path": "/Nobody"}}}]}]})"));
  // Valid JSON of the wrong shape, to show that the missing "roots" list is reported as such.
  ASSERT_TRUE(writer.Add("Scenes/NotAScene", "SceneAsset", R"({"objects": []})"));
  // Resources holds the archive as static state, so it must be set before the scene is requested
  // and is taken out again at the end of the test.
  Resources::UseArchive(
      AssetArchive::OpenMemory(writer.WriteMemory().value(), "scenes.test").value());
  SceneFile::Install();
  // The scene is requested by the last part of its entry name, without the "Scenes/" prefix.
  Result<void> loaded = SceneManager::LoadSceneNow("Broken");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.errorMessage().find(
                "scene file Scenes/Broken: at roots[1].components[0].fields.owner: "
                "the file has no root object named Nobody"),
            std::string::npos)
      << loaded.errorMessage();
  engine.Step();  // the destroy flush
  // A scene is still active after the failure, only without objects.
  EXPECT_TRUE(SceneManager::GetActiveScene()->rootObjects().empty());
  EXPECT_TRUE(TplHealth::hooks().empty());  // nothing of the broken scene woke up

  Result<void> notScene = SceneManager::LoadSceneNow("NotAScene");
  ASSERT_FALSE(notScene);
  EXPECT_NE(notScene.errorMessage().find("a scene file is an object with a list of \"roots\""),
            std::string::npos)
      << notScene.errorMessage();
  Resources::UseArchive(nullptr);
}

}  // namespace
}  // namespace engine::assettest
