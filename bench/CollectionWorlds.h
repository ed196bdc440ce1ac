#pragma once
// The set-up the collection screens' list benchmarks share: an empty scene with a canvas and an
// inactive holder of templates, and a catalogue and player state filled by hand with many maids
// and chips (no bundles), emptied again at the end.
//
//   struct World : benchsupport::ListWorld {
//     World() { OwnMaids(500); }
//   };
//
// Header only: every benchmark program is one source file.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiFactory.h"

namespace benchsupport {

struct ListWorld {
  engine::testing::TestEngine engine{1.0f / 60};
  std::vector<std::unique_ptr<engine::Object>> assets;  // what the catalogue lists point at
  engine::GameObject* canvas = nullptr;
  engine::GameObject* templates = nullptr;  // inactive: the screens' tile templates

  // Errors only in the log, an in-memory preferences store, the empty scene "Bench" with "Canvas"
  // and "Templates".
  ListWorld() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine::SceneManager::RegisterScene("Bench", [](engine::Scene&) { return engine::Ok(); });
    (void)engine::SceneManager::LoadSceneNow("Bench");
    canvas = engine::UiFactory::CreateCanvas("Canvas");
    templates = engine::GameObject::Create("Templates");
    templates->SetActive(false);
  }
  ~ListWorld() {
    Vestrel::Client::MyInfo::Reset();
    Vestrel::LoadedData::totalMaids.clear();
    Vestrel::LoadedData::chipDataModels.clear();
    Vestrel::LoadedData::TotalItems.clear();
  }

  // `count` maids "MAID_M<i>X" (grades 4, 5, 6 in turn) in the catalogue, each owned (id i + 1,
  // some EXP, skill levels 1) as the player's maids; `tune` changes a maid's definition and record
  // before they are kept.
  void OwnMaids(int count,
                const std::function<void(int, Vestrel::Unit&,
                                         Vestrel::Client::Models::Possessions::Maid&)>& tune = {}) {
    std::vector<Vestrel::Client::Models::Possessions::Maid> records;
    for (int i = 0; i < count; ++i) {
      auto unit = std::make_unique<Vestrel::Unit>();
      unit->unitKey = "MAID_M" + std::to_string(i) + "X_NAME";
      unit->birthGrade = 4 + i % 3;
      Vestrel::Client::Models::Possessions::Maid maid;
      maid.id = i + 1;
      maid.type = "MAID_M" + std::to_string(i) + "X";
      maid.exp = (i * 7919) % 100000;
      maid.passiveLevel = maid.activeLevel = maid.ultimateLevel = 1;
      if (tune) tune(i, *unit, maid);
      Vestrel::LoadedData::totalMaids.emplace_back(unit.get());
      assets.push_back(std::move(unit));
      records.push_back(maid);
    }
    Vestrel::Client::MyInfo::MyMaids = std::make_shared<Vestrel::Client::MyMaids>(records);
  }

  // The player's inventory: `chips` and nothing else.
  static void OwnChips(std::vector<Vestrel::Chip> chips) {
    Vestrel::Client::MyInfo::Inventory = std::make_shared<Vestrel::Client::MyInventory>(
        std::vector<Vestrel::Client::MyInventory::Item>{}, std::move(chips),
        std::vector<Vestrel::Client::Models::Possessions::TodaySilverItemPurchaseRecord>{},
        std::vector<Vestrel::Client::Models::Possessions::TodayPaidGarnetItemPurchaseRecord>{});
  }
};

}  // namespace benchsupport
