// The collection screens' lists.
//   BM_PickerBuild      a squad picker over 500 owned maids made and sorted (goal < 16 ms)
//   BM_PickerResort     the same picker re-sorted, picked maids first (goal < 2 ms)
//   BM_InventoryBuild   the inventory screen over 999 unequipped chips (goal < 16 ms)
//   BM_BareTiles        999 copies of the bare tile template, for comparison
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/CollectionWorlds.h"
#include "client/state/MyInfo.h"
#include "client/ui/MaidPortraitButtonStarViewBehaviour.h"
#include "collection/InventoryManager.h"
#include "collection/ItemDescriptionPopupBehaviour.h"
#include "collection/ItemSlotBehaviour.h"
#include "collection/MaidPortraitButtonBehaviour.h"
#include "collection/MaidPortraitsSorter.h"
#include "collection/MaidSelectCanvasBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {

using namespace Vestrel;
using engine::GameObject;
using engine::UiFactory;

constexpr int MAIDS = 500;
constexpr int CHIPS = 999;

// Adds the owned data and the templates the benchmarks need. Templates hang under `templates`,
// apart from the `canvas` that holds the screens. Data must be owned before a screen is activated,
// since activation builds its list.
struct World : benchsupport::ListWorld {
  void Maids() { OwnMaids(MAIDS); }

  void Chips() {
    const char* types[] = {"CHIP_A_1", "CHIP_B_2", "CHIP_C_3", "CHIP_D_4", "CHIP_E_5", "CHIP_F"};
    for (uint32_t s = 0; s < 6; ++s) {
      auto chip = std::make_unique<ChipDataModel>();
      chip->itemType = types[s];
      chip->stars = s + 1;
      // LoadedData is given raw pointers while `assets` takes ownership, so the models live only
      // as long as `assets` holds them. The pointers are taken before the move, after which `chip`
      // is null.
      LoadedData::chipDataModels.emplace_back(chip.get());
      LoadedData::TotalItems.emplace_back(chip.get());
      assets.push_back(std::move(chip));
    }
    std::vector<Vestrel::Chip> chips;
    for (int i = 0; i < CHIPS; ++i) {
      // Types repeat every 6 chips and upgrades every 4, so the list holds 12 different pairs,
      // about 83 chips of each. i = 7, for example, gives id 8, a CHIP_B_2 with upgrade 3.
      Vestrel::Chip chip;
      chip.id = i + 1;
      chip.type = types[i % 6];
      chip.upgradeCount = static_cast<uint32_t>(i % 4);
      chips.push_back(chip);
    }
    OwnChips(chips);
  }

  // The button and the portrait behaviour sit on the background image's own object, which is the
  // one returned; the face and the three texts are its children.
  GameObject* Portrait() {
    engine::Image* back =
        UiFactory::CreateImage(templates, "Portrait", {0, 0}, {120, 160}, engine::Color::white());
    GameObject* root = back->gameObject();
    auto* portrait = root->AddComponent<MaidPortraitButtonBehaviour>();
    portrait->button = root->AddComponent<engine::Button>();
    portrait->backImage = back;
    portrait->portrait =
        UiFactory::CreateImage(root, "Face", {0, 0}, {100, 100}, engine::Color::white());
    portrait->maidName = UiFactory::CreateText(root, "Name", "", {0, -60}, {110, 20}, 14);
    portrait->levelText = UiFactory::CreateText(root, "Level", "", {0, 60}, {110, 20}, 14);
    portrait->selectionNumberText = UiFactory::CreateText(root, "Number", "", {40, 60}, {20, 20});
    return root;
  }

  // Both kinds of tile share the frame, picture and count; a chip tile also gets a lock and six
  // stars, the highest count Chips() hands out. `slot` points at whichever behaviour was added, so
  // the common fields are wired once at the end.
  GameObject* Tile(bool chip) {
    engine::Image* frame =
        UiFactory::CreateImage(templates, "Tile", {0, 0}, {100, 100}, engine::Color::white());
    GameObject* root = frame->gameObject();
    engine::Image* picture =
        UiFactory::CreateImage(root, "Picture", {0, 0}, {80, 80}, engine::Color::white());
    engine::Text* count = UiFactory::CreateText(root, "Count", "", {30, -30}, {40, 20}, 14);
    ItemSlotBehaviour* slot = nullptr;
    if (chip) {
      auto* chipSlot = root->AddComponent<ChipItemSlotBehaviour>();
      chipSlot->lockImage =
          UiFactory::CreateImage(root, "Lock", {35, 35}, {20, 20}, engine::Color::white());
      GameObject* stars = UiFactory::CreateElement(root, "Stars", {0, -40}, {90, 15});
      auto* view = stars->AddComponent<MaidPortraitButtonStarViewBehaviour>();
      for (size_t i = 0; i < 6; ++i)
        view->starImages[i] =
            UiFactory::CreateImage(stars, "Star", {0, 0}, {14, 14}, engine::Color::white());
      chipSlot->starsBehaviour = view;
      slot = chipSlot;
    } else {
      slot = root->AddComponent<ItemSlotBehaviour>();
    }
    slot->selectionImage = frame;
    slot->itemImage = picture;
    slot->countText = count;
    return root;
  }

  // Returns the picker wired but still inactive. The caller has to activate it before there are
  // portraits to click.
  MaidSelectCanvasBehaviour* Picker() {
    GameObject* object = UiFactory::CreateElement(canvas, "Picker", {0, 0}, {800, 600});
    object->SetActive(false);
    auto* picker = object->AddComponent<MaidSelectCanvasBehaviour>();
    picker->maidPanel = UiFactory::CreateElement(object, "Maids", {0, 0}, {800, 500});
    picker->maidPortraitButton = Portrait();
    picker->maidPortraitsSorter = object->AddComponent<MaidPortraitsSorter>();
    return picker;
  }
};

// The timing covers making and wiring the picker as well as the activation that fills it. The
// portrait template is made once, before the loop, so its cost stays out.
void BM_PickerBuild(benchmark::State& state) {
  World world;
  world.Maids();
  GameObject* portrait = world.Portrait();
  for (auto _ : state) {
    GameObject* object = UiFactory::CreateElement(world.canvas, "Picker", {0, 0}, {800, 600});
    // Keeping the object inactive leaves time to set the panel, template and sorter, so that
    // activation finds them in place.
    object->SetActive(false);
    auto* picker = object->AddComponent<MaidSelectCanvasBehaviour>();
    picker->maidPanel = UiFactory::CreateElement(object, "Maids", {0, 0}, {800, 500});
    picker->maidPortraitButton = portrait;
    picker->maidPortraitsSorter = object->AddComponent<MaidPortraitsSorter>();
    object->SetActive(true);  // built, sorted, picked first
    benchmark::DoNotOptimize(picker->maidPortraitButtonBehaviours.size());
    // The picker is destroyed and a frame stepped with the clock paused, so the teardown isn't
    // charged to the build.
    state.PauseTiming();
    engine::Destroy(object);
    world.engine.Step();
    state.ResumeTiming();
  }
  state.counters["maids"] = MAIDS;
}
BENCHMARK(BM_PickerBuild)->Unit(benchmark::kMillisecond);

void BM_PickerResort(benchmark::State& state) {
  World world;
  world.Maids();
  MaidSelectCanvasBehaviour* picker = world.Picker();
  picker->gameObject()->SetActive(true);
  // Picks indexes 0, 97, 194, 291 and 388, spread over the list so that SelectedFirst has maids to
  // bring up from far down. MAIDS has to stay above 388.
  for (int i = 0; i < 5; ++i)
    picker->SlotClicked(picker->maidPortraitButtonBehaviours[static_cast<size_t>(i * 97)].Get());
  MaidPortraitsSorter* sorter = picker->maidPortraitsSorter.Get();
  const MaidSortCriteria criteria[] = {MaidSortCriteria::level, MaidSortCriteria::birthGrade,
                                       MaidSortCriteria::get};
  int n = 0;
  for (auto _ : state) {
    // The criterion moves on each time (level, birthGrade, get, then level again), so a sort
    // doesn't follow one by the same criterion. SelectedFirst comes second, to put the picked
    // maids ahead of the new order.
    sorter->Sort(criteria[n++ % 3], true);
    sorter->SelectedFirst();
  }
  state.counters["maids"] = MAIDS;
}
BENCHMARK(BM_PickerResort)->Unit(benchmark::kMicrosecond);

void BM_InventoryBuild(benchmark::State& state) {
  World world;
  world.Chips();
  GameObject* itemTile = world.Tile(false);
  GameObject* chipTile = world.Tile(true);
  for (auto _ : state) {
    GameObject* screen = UiFactory::CreateElement(world.canvas, "Inventory", {0, 0}, {1000, 800});
    screen->SetActive(false);
    auto* inventory = screen->AddComponent<InventoryManager>();
    // The loop runs over the addresses of the four panel fields, so writing through `panel` fills
    // the inventory itself. This has to happen before the screen is activated below.
    for (auto* panel : {&inventory->consumablesPanel, &inventory->materialsPanel,
                        &inventory->maidCoresPanel, &inventory->chipsPanel})
      *panel = UiFactory::CreateElement(screen, "Panel", {0, 0}, {900, 200});
    UiFactory::CreateElement(inventory->chipsPanel.Get(), "Fixed", {0, 0}, {10, 10});
    inventory->itemSlot = itemTile;
    inventory->chipItemSlot = chipTile;
    screen->SetActive(true);
    benchmark::DoNotOptimize(inventory->chipsPanel->transform()->childCount());
    state.PauseTiming();
    engine::Destroy(screen);
    world.engine.Step();
    state.ResumeTiming();
  }
  state.counters["chips"] = CHIPS;
}
BENCHMARK(BM_InventoryBuild)->Unit(benchmark::kMillisecond);

// No chips are owned here and no inventory runs: the loop only copies and activates the chip tile.
// With the same count as BM_InventoryBuild, the difference between the two shows what the screen
// adds to bare copying.
void BM_BareTiles(benchmark::State& state) {
  World world;
  GameObject* tile = world.Tile(true);
  for (auto _ : state) {
    GameObject* panel = UiFactory::CreateElement(world.canvas, "Panel", {0, 0}, {900, 200});
    for (int i = 0; i < CHIPS; ++i) engine::Instantiate(*tile, panel->transform())->SetActive(true);
    state.PauseTiming();
    engine::Destroy(panel);
    world.engine.Step();
    state.ResumeTiming();
  }
  state.counters["tiles"] = CHIPS;
}
BENCHMARK(BM_BareTiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
