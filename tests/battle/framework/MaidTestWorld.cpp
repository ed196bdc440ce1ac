/*
 * Builds the world the maid tests run in and makes maids, buttons and chips for them. SetUp packs
 * the fixture folder into an in-memory bundle, registers the animator controllers read from JSON,
 * and fills the static tables and scene objects that maids depend on. SpawnMaid and MakeButton
 * then copy templates out of that bundle, which they find by its name, so they work only after
 * SetUp. TearDown empties the static tables again and restores the log level.
 */
#include "tests/battle/framework/MaidTestWorld.h"

#include <fstream>
#include <sstream>

#include "battle/flow/BattleVoiceManager.h"
#include "client/state/MyInfo.h"
#include "client/state/MySkins.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "engine/anim/AnimationJson.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentPacker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

VESTREL_TYPE(TestSkillMaid) {}

// The routine ends as soon as the clip has been started, leaving the state at skill. Waiting for
// the clip here would be wrong, since its event closes the skill.
engine::Routine TestSkillMaid::ActiveSkill() {
  ++skillsCast;
  state = Vestrel::Common::EState::skill;
  if (engine::Animator* a = animator.Get()) a->Play("Skill");
  // The only coroutine keyword in the body; without it this would be a plain function with no
  // Routine to return.
  co_return;
}

namespace {

// A file that cannot be opened gives an empty string and no error, so a wrong path shows up only
// when the text is parsed.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The controller is named after the last part of its path: "AnimatorControllers/Testsword" gives
// "Testsword". A path without a slash is used whole, because npos + 1 wraps to 0.
void RegisterController(const std::string& path, const std::string& json) {
  engine::Result<std::unique_ptr<engine::AnimatorController>> read =
      engine::ReadAnimatorController(json, path.substr(path.rfind('/') + 1));
  ASSERT_TRUE(read.ok()) << read.errorMessage();
  engine::AnimatorControllerLibrary::Register(path, std::move(read.value()));
}

}  // namespace

void MaidTestWorld::SetUp() {
  BattleTestWorld::SetUp();
  // Capturing starts before the fixtures are loaded, so messages from loading are kept as well.
  messages = std::make_unique<engine::LogCapture>();
  previousLevel = engine::Log::MinimumLevel();
  engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
  engine::Result<engine::AssetArchiveWriter> packed =
      engine::ContentPacker::Pack(std::string(VESTREL_FIXTURES_DIR) + "/battle/maids",
                                  engine::ContentPacker::Mode::Bundle, "maidfixtures");
  ASSERT_TRUE(packed.ok()) << packed.errorMessage();
  engine::Result<std::vector<uint8_t>> bytes = packed.value().WriteMemory();
  ASSERT_TRUE(bytes.ok());
  engine::Result<engine::AssetBundle*> bundle =
      engine::AssetBundle::LoadFromMemory(std::move(bytes.value()), "maidfixtures");
  ASSERT_TRUE(bundle.ok()) << bundle.errorMessage();

  const std::string controller =
      ReadFile(std::string(VESTREL_FIXTURES_DIR) + "/battle/maidcontrollers/TestMaid.json");
  for (const char* name : {"Testsword", "Testshield"})
    RegisterController(std::string("AnimatorControllers/") + name, controller);
  // A maid whose ultimate clip never calls OnAnimationUltimate.
  RegisterController(
      "AnimatorControllers/Testbroken",
      ReadFile(std::string(VESTREL_FIXTURES_DIR) + "/battle/maidcontrollers/TestMaidBroken.json"));

  LoadedData::chipDataModels.clear();
  engine::Result<std::vector<ChipDataModel*>> chips =
      bundle.value()->LoadAllAssets<ChipDataModel>();
  ASSERT_TRUE(chips.ok()) << chips.errorMessage();
  for (ChipDataModel* chip : chips.value()) LoadedData::chipDataModels.emplace_back(chip);

  Vestrel::Client::MyInfo::MySkins =
      std::make_shared<Vestrel::Client::MySkins>(std::vector<Vestrel::Client::MySkins::Skin>{});

  // Has to exist before a maid is spawned, since her set-up takes this object's SpriteRenderer as
  // her ultimate curtain.
  curtain = engine::GameObject::Create("UltimateBlack");
  curtain->AddComponent<engine::SpriteRenderer>()->SetEnabled(false);
  engine::GameObject* manager = engine::GameObject::Create("GameManager");
  manager->AddComponent<engine::AudioSource>();
  manager->AddComponent<BattleVoiceManager>();
  buttonPanel = engine::GameObject::Create("MaidButtonPanel");
}

void MaidTestWorld::TearDown() {
  Vestrel::Client::MyInfo::MySkins.reset();
  LoadedData::chipDataModels.clear();
  BattleTestWorld::TearDown();
  engine::Log::SetMinimumLevel(previousLevel);
  // Released last, so lines logged while the battle world is taken down are still captured.
  messages.reset();
}

engine::GameObject* MaidTestWorld::MaidTemplate(const std::string& name) {
  engine::AssetBundle* bundle = engine::AssetBundle::Find("maidfixtures");
  if (!bundle) return nullptr;
  engine::Result<engine::GameObject*> found = bundle->LoadAsset<engine::GameObject>(name);
  EXPECT_TRUE(found.ok()) << found.errorMessage();
  return found ? found.value() : nullptr;
}

MaidBehaviour* MaidTestWorld::SpawnMaid(const MaidSpec& spec) {
  engine::GameObject* original = MaidTemplate(spec.templateName);
  if (!original) return nullptr;
  // The record is filled on the template before copying, because the maid reads it during
  // Instantiate. All three fields are written, defaults included, so values from an earlier spawn
  // do not linger. A template without the record, such as TestBareMaid, is copied as it is.
  if (auto* data = original->GetComponent<BattleInstantiationData>()) {
    data->level = spec.level;
    data->chips = spec.chips;
    data->skinName = spec.skinName;
  }
  // The parent is what puts her on a side; nothing else here passes mySide on.
  engine::GameObject* parent = spec.mySide ? myUnits : enemyUnits;
  engine::GameObject* copy = engine::Instantiate(*original, engine::Vector3{spec.x, spec.y, 0},
                                                 engine::Quaternion{}, parent->transform());
  return copy->GetComponent<MaidBehaviour>();
}

MaidButtonBehaviour* MaidTestWorld::MakeButton(MaidBehaviour* maid) {
  engine::GameObject* original = MaidTemplate("TestMaidButton");
  if (!original || !maid) return nullptr;
  engine::GameObject* button = engine::Instantiate(*original, buttonPanel->transform());
  maid->SetMaidButton(button);
  return button->GetComponent<MaidButtonBehaviour>();
}

Chip MaidTestWorld::MakeChip(int64_t id, const std::string& type, uint32_t upgradeCount) {
  Chip chip;
  chip.id = id;
  chip.type = type;
  chip.upgradeCount = upgradeCount;
  chip.isEquipped = true;
  return chip;
}
