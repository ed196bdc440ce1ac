/*
 * Sets up an isolated client for each test: SetUp installs in-memory preferences, loads an empty
 * scene and creates a canvas and an inactive template root, and TearDown empties the definition
 * lists again. The Add and Make helpers fill two global stores, LoadedData with definitions and
 * MyInfo with what the player holds, while the fixture keeps ownership of the definitions and
 * sprites through Keep. Tile templates and the inventory screen are assembled in code and wired
 * field by field. BuildInventoryScreen activates its screen last, so data that must be seen on
 * activation has to be in the stores before that call.
 */
#pragma once
// A small catalogue, player state and set of tile templates for the collection screens: maids of
// birth grades 4 to 6 and every job, chips of both arcana and several stars, every item kind
// (command-power and arena-ticket refills, garnets, silver, a package, materials and maid cores),
// and templates built like the interface bundle's (picture first child, count second; a chip tile
// with a lock icon and six stars; a portrait button).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/MaidPortraitButtonStarViewBehaviour.h"
#include "client/ui/YouveGotBehaviour.h"
#include "collection/InventoryManager.h"
#include "collection/ItemDescriptionPopupBehaviour.h"
#include "collection/ItemSlotBehaviour.h"
#include "collection/MaidPortraitButtonBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/ConsumableItem.h"
#include "data/definitions/MaterialItem.h"
#include "data/definitions/PackageIAPItemDataModel.h"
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
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "tests/data/RecordingAlertBoxCreator.h"

namespace collectiontest {

using namespace Vestrel;
using engine::GameObject;
using engine::UiFactory;
using Vestrel::Client::MyInfo;

// Borrowed pointers to the behaviours a test drives. The scene's objects own them, so they must
// not be used after the screen is destroyed.
struct InventoryScreen {
  InventoryManager* manager = nullptr;
  ItemDescriptionPopupBehaviour* popup = nullptr;
  YouveGotBehaviour* notice = nullptr;
};

// One row feeds two records: name, birthGrade and job go into the definition made by AddUnit,
// while exp and days reach only the owned maid made by MakeMaids.
struct MaidRow {
  const char* name;  // "ALPHA" -> unit key "MAID_ALPHA_NAME"
  int32_t birthGrade;
  Vestrel::Common::JobEnum job;
  int64_t exp;
  int days;  // acquired that many days after a fixed start
};

class CollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Preferences are shared by the whole process, so each test gets an empty store of its own and
    // leaves nothing on disk.
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine::SceneManager::RegisterScene("Collection", [](engine::Scene&) { return engine::Ok(); });
    // The scene is loaded before the canvas and templates are created, so they have a scene to
    // live in. A failure here ends SetUp, and the test body is then not run.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Collection"));
    MyInfo::Reset();
    LoadingCanvasBehaviour::count = 0;
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);  // untranslated names in every test
    canvas = UiFactory::CreateCanvas("Canvas");
    templates = GameObject::Create("Templates");
    // Whatever is parented here is inactive in the hierarchy, so a template does not act as a live
    // tile itself.
    templates->SetActive(false);
  }
  void TearDown() override {
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    MyInfo::Reset();
    LoadingCanvasBehaviour::count = 0;
    // These lists refer to objects owned by assets, which is destroyed only after TearDown
    // returns. Clearing them first keeps the globals from pointing at freed definitions in the
    // next test.
    LoadedData::TotalItems.clear();
    LoadedData::chipDataModels.clear();
    LoadedData::totalMaids.clear();
    LoadedData::Portraits.clear();
    engine::Preferences::SetShared(nullptr);
  }

  // Steps frames a millisecond apart until `done` (false after `limitSeconds` of wall time): for
  // replies from a server on another thread.
  bool StepUntil(const std::function<bool()>& done, double limitSeconds = 10) {
    // The condition is tested before the deadline, so one that already holds returns true without
    // stepping a frame. The limit is wall time: with a sleep of at least 1 ms per frame, 10
    // seconds allow at most about 10,000 frames, which can be far more game time than real time.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Takes ownership for the life of the fixture and returns a plain pointer. That pointer stays
  // valid while assets grows, because only the unique_ptr moves and not the object it holds.
  template <typename T>
  T* Keep(std::unique_ptr<T> asset) {
    T* raw = asset.get();
    assets.push_back(std::move(asset));
    return raw;
  }

  // Registers one object in both the chip list and the list of all items, so a change through the
  // returned pointer shows in both. Keep comes last because it empties the local unique_ptr that
  // the two get() calls read.
  ChipDataModel* AddChipDefinition(const std::string& key, uint32_t stars, int32_t constant = 5,
                                   int32_t coefficient = 2) {
    auto chip = std::make_unique<ChipDataModel>();
    chip->itemType = key;
    chip->stars = stars;
    chip->constant = constant;
    chip->coefficient = coefficient;
    chip->description = key + "_DESCRIPTION";
    chip->itemCategory = ItemCategory::proper;
    LoadedData::chipDataModels.emplace_back(chip.get());
    LoadedData::TotalItems.emplace_back(chip.get());
    return Keep(std::move(chip));
  }

  // T selects the concrete item class, for instance MaterialItem, and defaults to NonProperItem.
  // The category is set separately and is not checked against T, so the caller must pass a
  // matching pair.
  template <typename T = NonProperItem>
  T* AddItemDefinition(const std::string& key, ItemCategory category) {
    auto item = std::make_unique<T>();
    item->itemType = key;
    item->itemCategory = category;
    item->description = key + "_DESCRIPTION";
    LoadedData::TotalItems.emplace_back(item.get());
    return Keep(std::move(item));
  }

  // Adds the definition only, so the player does not own the maid afterwards. A test uses it alone
  // for a maid that is still to be won.
  Unit* AddUnit(const MaidRow& row) {
    auto unit = std::make_unique<Unit>();
    unit->unitKey = std::string("MAID_") + row.name + "_NAME";
    unit->birthGrade = row.birthGrade;
    unit->job = row.job;
    LoadedData::totalMaids.emplace_back(unit.get());
    return Keep(std::move(unit));
  }

  // The player's maids, in this order.
  void MakeMaids(const std::vector<MaidRow>& rows) {
    std::vector<Client::Models::Possessions::Maid> records;
    // Ids count up from 100 in row order, so the third row gets 102. Replies in a test should use
    // ids outside that range to stay distinguishable.
    int64_t id = 100;
    for (const MaidRow& row : rows) {
      AddUnit(row);
      Client::Models::Possessions::Maid maid;
      maid.id = id++;
      // The owned record carries the key without the suffix, "MAID_ALPHA", while the definition
      // added just above carries "MAID_ALPHA_NAME".
      maid.type = std::string("MAID_") + row.name;
      maid.exp = row.exp;
      maid.passiveLevel = maid.activeLevel = maid.ultimateLevel = 1;
      maid.createTime = engine::DateTime(2026, 1, 1, 0, 0, 0).AddDays(row.days);
      records.push_back(maid);
    }
    // Built after the loop, when the definitions of all the rows are already in totalMaids. The
    // player's maids are replaced, but the definitions accumulate, so a second call with the same
    // row lists that unit twice.
    MyInfo::MyMaids = std::make_shared<Client::MyMaids>(records);
  }

  // Replaces the whole inventory instead of adding to it, and starts with no silver or garnet
  // purchases recorded for today.
  void MakeInventory(std::vector<Client::MyInventory::Item> items,
                     std::vector<Vestrel::Chip> chips) {
    MyInfo::Inventory = std::make_shared<Client::MyInventory>(
        items, chips, std::vector<Client::Models::Possessions::TodaySilverItemPurchaseRecord>{},
        std::vector<Client::Models::Possessions::TodayPaidGarnetItemPurchaseRecord>{});
  }

  // Replaces the wallet as a whole. The arena tickets are fixed at 2 whatever the arguments, and
  // fields not set here keep the defaults of User.
  void MakeWallet(int32_t silver = 1000, uint32_t commandPower = 50) {
    Client::Models::User user;
    user.silver = silver;
    user.commandPower = commandPower;
    user.arenaTicketCount = 2;
    MyInfo::Wallet = std::make_shared<Client::MyWallet>(user);
  }

  // "ItemSlot": selection frame on the root, the picture first child, the count second.
  GameObject* ItemSlotTemplate() {
    engine::Image* frame =
        UiFactory::CreateImage(templates, "ItemSlot", {0, 0}, {100, 100}, engine::Color::white());
    GameObject* root = frame->gameObject();
    engine::Image* picture =
        UiFactory::CreateImage(root, "Picture", {0, 0}, {80, 80}, engine::Color::white());
    engine::Text* count = UiFactory::CreateText(root, "Count", "", {30, -30}, {40, 20}, 14);
    // The behaviour gets direct references as well, so the child order matters only to code that
    // looks children up by position.
    auto* slot = root->AddComponent<ItemSlotBehaviour>();
    slot->selectionImage = frame;
    slot->itemImage = picture;
    slot->countText = count;
    return root;
  }

  // Extends the plain tile's layout: picture and count keep child positions one and two, and the
  // lock and the star row follow them.
  GameObject* ChipSlotTemplate() {
    engine::Image* frame =
        UiFactory::CreateImage(templates, "ChipSlot", {0, 0}, {100, 100}, engine::Color::white());
    GameObject* root = frame->gameObject();
    engine::Image* picture =
        UiFactory::CreateImage(root, "Picture", {0, 0}, {80, 80}, engine::Color::white());
    engine::Text* count = UiFactory::CreateText(root, "Count", "", {30, -30}, {40, 20}, 14);
    engine::Image* lock =
        UiFactory::CreateImage(root, "Lock", {35, 35}, {20, 20}, engine::Color::white());
    GameObject* stars = UiFactory::CreateElement(root, "Stars", {0, -40}, {90, 15});
    auto* view = stars->AddComponent<MaidPortraitButtonStarViewBehaviour>();
    // Six stars 15 units apart and 14 wide, centred at x = -38, -23, -8, 7, 22 and 37, which
    // leaves a gap of 1 unit between neighbours.
    for (int i = 0; i < 6; ++i)
      view->starImages[static_cast<size_t>(i)] = UiFactory::CreateImage(
          stars, "Star", {-38.0f + 15 * i, 0}, {14, 14}, engine::Color::white());
    view->fullStarSprite = fullStar;
    view->blankStarSprite = blankStar;
    auto* slot = root->AddComponent<ChipItemSlotBehaviour>();
    slot->selectionImage = frame;
    slot->itemImage = picture;
    slot->countText = count;
    slot->lockImage = lock;
    slot->lockedSprite = lockedSprite;
    slot->unlockedSprite = unlockedSprite;
    slot->starsBehaviour = view;
    return root;
  }

  // The background image is itself the root, so the button, the portrait behaviour and backImage
  // share one object.
  GameObject* PortraitTemplate() {
    engine::Image* back =
        UiFactory::CreateImage(templates, "Portrait", {0, 0}, {120, 160}, engine::Color::white());
    GameObject* root = back->gameObject();
    auto* button = root->AddComponent<engine::Button>();
    auto* portrait = root->AddComponent<MaidPortraitButtonBehaviour>();
    portrait->button = button;
    portrait->backImage = back;
    portrait->selectedBackSprite = selectedBack;
    portrait->maidName = UiFactory::CreateText(root, "Name", "", {0, -60}, {110, 20}, 14);
    portrait->levelText = UiFactory::CreateText(root, "Level", "", {0, 60}, {110, 20}, 14);
    portrait->selectionNumberText = UiFactory::CreateText(root, "Number", "", {40, 60}, {20, 20});
    return root;
  }

  // The screen as the scene file builds it: four panels (the chips panel with its fixed first
  // child), the templates and the popup.
  InventoryScreen BuildInventoryScreen() {
    GameObject* screen = UiFactory::CreateElement(canvas, "Inventory", {0, 0}, {1000, 800});
    // The screen stays inactive while it is wired. Activated earlier, its behaviours could start
    // with null panels and templates.
    screen->SetActive(false);
    auto panel = [&](const char* name) {
      return UiFactory::CreateElement(screen, name, {0, 0}, {900, 200});
    };
    GameObject* consumables = panel("Consumables");
    GameObject* chips = panel("Chips");
    // This child is no item tile. It has to be created before any chip tile to keep the first
    // position in the panel.
    UiFactory::CreateElement(chips, "GradeButtons", {0, 0}, {900, 40});
    GameObject* materials = panel("Materials");
    GameObject* cores = panel("MaidCores");
    GameObject* popupObject = UiFactory::CreateElement(screen, "Popup", {0, 0}, {400, 300});
    popupObject->SetActive(false);
    auto* popup = popupObject->AddComponent<ItemDescriptionPopupBehaviour>();
    popup->title = UiFactory::CreateText(popupObject, "Title", "", {0, 0}, {300, 30});
    popup->itemImage =
        UiFactory::CreateImage(popupObject, "Picture", {0, 0}, {50, 50}, engine::Color::white());
    popup->useButton = UiFactory::CreateButton(popupObject, "Use", "", {0, 0}, {50, 20});
    engine::Toggle* toggle = UiFactory::CreateToggle(popupObject, "Lock", {0, 0}, {20, 20});
    popup->lockToggle = toggle;
    popup->toggleImage = UiFactory::CreateImage(toggle->gameObject(), "Picture", {0, 0}, {20, 20},
                                                engine::Color::white());
    popup->lockSprite = lockedSprite;
    popup->unlockSprite = unlockedSprite;
    popup->disassembleButton =
        UiFactory::CreateButton(popupObject, "Disassemble", "", {0, 0}, {50, 20});
    popup->disassembleConfirmButton =
        UiFactory::CreateButton(popupObject, "Confirm", "", {0, 0}, {50, 20});
    GameObject* noticeObject = UiFactory::CreateElement(screen, "Notice", {0, 0}, {100, 40});
    auto* notice = noticeObject->AddComponent<YouveGotBehaviour>();
    notice->amountText = UiFactory::CreateText(noticeObject, "Amount", "", {0, 0}, {100, 40});
    auto* inventory = screen->AddComponent<InventoryManager>();
    inventory->consumablesPanel = consumables;
    inventory->chipsPanel = chips;
    inventory->materialsPanel = materials;
    inventory->maidCoresPanel = cores;
    inventory->itemSlot = ItemSlotTemplate();
    inventory->chipItemSlot = ChipSlotTemplate();
    inventory->itemDescriptionPopupBehaviour = popup;
    inventory->youveGotBehaviour = notice;
    // The popup and the inventory share one notice, so a test can read the amount text in one
    // place whichever of them showed it.
    popup->youveGotBehaviour = notice;
    screen->SetActive(true);
    return {inventory, popup, notice};
  }

  // Returns the first tile with that item type, or null when the panel has none. With duplicate
  // chips of one type it therefore finds only the first.
  static ItemSlotBehaviour* Tile(GameObject* panel, const std::string& key) {
    for (ItemSlotBehaviour* tile : InventoryManager::Tiles(panel))
      if (tile->itemType == key) return tile;
    return nullptr;
  }

  // Keeps the order of the list, and writes "<gone>" for a reference whose portrait was destroyed,
  // so a stale entry shows up in a comparison instead of crashing it.
  static std::vector<std::string> Keys(
      const std::vector<engine::Ref<MaidPortraitButtonBehaviour>>& list) {
    std::vector<std::string> keys;
    for (const auto& b : list) keys.push_back(b ? b->MaidKey() : "<gone>");
    return keys;
  }

  // Declaration order matters here: the engine is built before the other members and destroyed
  // after them, so the assets are released while it still exists.
  engine::testing::TestEngine engine{1.0f / 60};
  RecordingAlertBoxCreator boxes;
  // Must stay above the sprites, because their initialisers call Keep, which pushes into this
  // vector.
  std::vector<std::unique_ptr<engine::Object>> assets;
  GameObject* canvas = nullptr;
  GameObject* templates = nullptr;
  engine::Sprite* fullStar = Keep(engine::Sprite::FromImage("FullStar", {}));
  engine::Sprite* blankStar = Keep(engine::Sprite::FromImage("BlankStar", {}));
  engine::Sprite* lockedSprite = Keep(engine::Sprite::FromImage("Locked", {}));
  engine::Sprite* unlockedSprite = Keep(engine::Sprite::FromImage("Unlocked", {}));
  engine::Sprite* selectedBack = Keep(engine::Sprite::FromImage("SelectedBack", {}));
};

}  // namespace collectiontest
