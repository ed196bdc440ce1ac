// The manage-maids screen over 500 owned maids.
//   BM_ManageMaidsOpen         the screen made: every portrait built and sorted (goal < 16 ms)
//   BM_ManageMaidsUpdateSlots  the list rebuilt after a growth step (goal < 16 ms)
//   BM_PopupShowTenChips       the popup filled for a maid wearing ten chips (goal < 2 ms)
#include "collection/ManageMaids.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/CollectionWorlds.h"
#include "client/state/MyInfo.h"
#include "collection/ChipSlots.h"
#include "collection/MaidPortraitButtonBehaviour.h"
#include "collection/MaidPortraitsSorter.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {

using namespace Vestrel;
using engine::GameObject;
using engine::UiFactory;

// Number of owned maids, and so the length of the list that the open and rebuild benchmarks work
// on.
constexpr int MAIDS = 500;
// Used both for the chips made and for the slots in each row, so worn slots 0 to 9 each have a
// frame to land in.
constexpr int SLOTS = 10;

// The base constructor has already made the canvas and the inactive template holder when this one
// runs. Catalogue fills the static player state and chip lists first, then the portrait template
// and the popup are built, since Screen hands both to each manager it makes.
struct World : benchsupport::ListWorld {
  GameObject* portrait = nullptr;
  ManageMaidsPopupBehaviour* popup = nullptr;

  World() {
    Catalogue();
    portrait = PortraitTemplate();
    popup = Popup();
  }

  // 500 maids of grades 4 to 6; the first wears ten chips (all kinds of effect in turn).
  void Catalogue() {
    std::vector<Vestrel::Chip> chips;
    for (int i = 0; i < SLOTS; ++i) {
      auto d = std::make_unique<ChipDataModel>();
      d->itemType = "CHIP_K" + std::to_string(i);
      // Stars run 1 to 6 and start over: chip 5 has 6 stars, chip 6 has 1 again, chip 9 has 4.
      d->stars = 1 + static_cast<uint32_t>(i % 6);
      d->constant = 5;
      d->coefficient = 2;
      // Since 17 is one less than 18, the value steps down by one after the first chip: 0, 17, 16
      // and so on to 9, so the ten chips get ten different stat types.
      d->affectedStatType = static_cast<ChipDataModel::AffectedStatType>(i * 17 % 18);
      LoadedData::chipDataModels.emplace_back(d.get());
      LoadedData::TotalItems.emplace_back(d.get());
      Vestrel::Chip chip;
      // Ids 1000 to 1009; the first maid's worn records below point at the chips by the same
      // numbers.
      chip.id = 1000 + i;
      chip.type = d->itemType;
      chip.upgradeCount = 1;
      chip.isEquipped = true;
      chips.push_back(chip);
      // The catalogue lists were given the raw pointer, so the model must stay alive in assets.
      // Moving the unique_ptr leaves its address unchanged, but empties d, so this comes last.
      assets.push_back(std::move(d));
    }
    // The callback runs before OwnMaids stores the definition and the record, so the changes made
    // here are the ones kept.
    OwnMaids(MAIDS, [](int i, Unit& unit, Client::Models::Possessions::Maid& maid) {
      unit.speed = 1.2f;
      unit.baseNormalAttackCooldown = 1.5f;
      unit.initialStat->hp = 1000;
      unit.initialStat->agility = 300;
      unit.initialStat->incrementalHP = 25;
      // The comparison counts as 1 or 0, giving 6 upgrades to the first maid and none to the
      // others.
      maid.upgradeCount = 6 * (i == 0);
      if (i == 0)
        for (int s = 0; s < SLOTS; ++s) {
          Client::Models::Possessions::MaidChip worn;
          // OwnMaids sets the id before it calls back, so this is already 1 for the first maid.
          worn.maidId = maid.id;
          worn.slot = static_cast<uint32_t>(s);
          worn.chipId = 1000 + s;
          maid.maidChips.push_back(worn);
        }
    });
    OwnChips(chips);
  }

  // The tile is made once under the inactive holder and shared by every screen the benchmarks
  // open.
  GameObject* PortraitTemplate() {
    engine::Image* back =
        UiFactory::CreateImage(templates, "Portrait", {0, 0}, {112, 150}, engine::Color::white());
    GameObject* root = back->gameObject();
    auto* button = root->AddComponent<engine::Button>();
    auto* p = root->AddComponent<MaidPortraitButtonBehaviour>();
    p->button = button;
    p->backImage = back;
    p->portrait =
        UiFactory::CreateImage(root, "Portrait", {0, 12}, {96, 96}, engine::Color::white());
    p->maidName = UiFactory::CreateText(root, "Name", "", {0, -60}, {110, 20}, 14);
    p->levelText = UiFactory::CreateText(root, "Level", "", {0, 60}, {110, 20}, 14);
    return root;
  }

  // A chip row whose chip images start hidden; each slot behaviour gets its own image's object to
  // work with. Popup calls this three times, once per star panel.
  GameObject* Row() {
    GameObject* row = UiFactory::CreateElement(templates, "Row", {0, 0}, {500, 200});
    row->AddComponent<ChipSlotPanelBehaviour>();
    for (int i = 0; i < SLOTS; ++i) {
      engine::Image* frame =
          UiFactory::CreateImage(row, "Slot", {0, 0}, {60, 60}, engine::Color::white());
      frame->gameObject()->AddComponent<engine::Button>();
      engine::Image* chip = UiFactory::CreateImage(frame->gameObject(), "Chip", {0, 0}, {40, 40},
                                                   engine::Color::white());
      chip->gameObject()->SetActive(false);
      frame->gameObject()->AddComponent<ChipsetSlotBehaviour>()->chipImage = chip->gameObject();
    }
    return row;
  }

  ManageMaidsPopupBehaviour* Popup() {
    GameObject* o = UiFactory::CreateElement(canvas, "Popup", {0, 0}, {1280, 720});
    // Kept inactive until every reference below is assigned, so the popup is not activated with
    // fields still unset.
    o->SetActive(false);
    auto* p = o->AddComponent<ManageMaidsPopupBehaviour>();
    p->statName = UiFactory::CreateText(o, "Name", "", {0, 0}, {300, 30});
    p->statValues = UiFactory::CreateText(o, "Values", "", {0, 0}, {100, 300});
    p->statIncreases = UiFactory::CreateText(o, "Increases", "", {0, 0}, {100, 300});
    p->requiredExpText = UiFactory::CreateText(o, "Exp", "", {0, 0}, {100, 20});
    p->requiredExpSlider = UiFactory::CreateSlider(o, "Bar", {0, 0}, {100, 10});
    p->chipSetPage = UiFactory::CreateElement(o, "Page", {0, 0}, {500, 200});
    p->fourStarChipSetSlotPanel = Row();
    p->fiveStarChipSetSlotPanel = Row();
    p->sixStarChipSetSlotPanel = Row();
    o->SetActive(true);
    return p;
  }

  ManageMaidsManager* Screen() {
    GameObject* o = UiFactory::CreateElement(canvas, "ManageMaids", {0, 0}, {1240, 650});
    // The sorter, the manager and the manager's references must all be in place before activation,
    // because that is when the list is built.
    o->SetActive(false);
    o->AddComponent<MaidPortraitsSorter>();
    auto* manager = o->AddComponent<ManageMaidsManager>();
    manager->maidPanel = UiFactory::CreateElement(o, "Maids", {0, 0}, {1220, 640});
    manager->maidPortraitButton = portrait;
    manager->manageMaidsPopupBehaviour = popup;
    o->SetActive(true);  // Awake: the list is built and sorted
    return manager;
  }
};

// Only building the screen is timed. Tearing it down and the frame that follows run with the clock
// paused, so each iteration starts without the previous screen.
void BM_ManageMaidsOpen(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    ManageMaidsManager* manager = world.Screen();
    benchmark::DoNotOptimize(manager->maidPortraitButtonBehaviours.size());
    state.PauseTiming();
    engine::Destroy(manager->gameObject());
    world.engine.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ManageMaidsOpen)->Unit(benchmark::kMillisecond);

// One screen serves all iterations; its first build happens before the loop and is not measured.
void BM_ManageMaidsUpdateSlots(benchmark::State& state) {
  World world;
  ManageMaidsManager* manager = world.Screen();
  for (auto _ : state) {
    manager->UpdateSlots();
    benchmark::DoNotOptimize(manager->maidPortraitButtonBehaviours.size());
    state.PauseTiming();
    world.engine.Step();  // the old portraits go at the end of the frame
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ManageMaidsUpdateSlots)->Unit(benchmark::kMillisecond);

void BM_PopupShowTenChips(benchmark::State& state) {
  World world;
  // The unit key OwnMaids gives maid 0, the one wearing ten chips; another index would show a maid
  // without chips.
  const std::string key = "MAID_M0X_NAME";
  for (auto _ : state) {
    world.popup->Show(key);
    benchmark::DoNotOptimize(world.popup->chipsetSlots.size());
    state.PauseTiming();
    // Whatever Show leaves for the next frame runs here, outside the measured time.
    world.engine.Step();
    state.ResumeTiming();
  }
}
// Reported in microseconds, unlike the two above, so the 2 ms goal reads as 2000.
BENCHMARK(BM_PopupShowTenChips)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
