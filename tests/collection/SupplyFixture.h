/*
 * Builds the maid and chip pull screens in code and prepares the global state they read.
 * SupplyScreens makes objects under the test canvas and needs no server, so it also serves tests
 * with another catalogue. SupplyTest adds the HTTP client, the server address, the definitions and
 * the player's caches in SetUp, and takes the shared ones out again in TearDown. A test sets
 * balances with Garnets or Tickets, scripts the replies, builds a screen and then steps the engine
 * until the reply has been handled. A route has to be in place before the action that sends its
 * request.
 */
#pragma once
// The supply screen's parts built as its scene file builds them, over a scripted server on
// loopback: pulls and purchases go through the request layer and their replies are set per test.
// Maids ALPHA (4 stars), BETA (5), GAMMA (6) and DELTA (5) exist with illustrations; the player
// owns ALPHA. Chips: CHIP_FOOL (major, 6 stars), CHIP_CUPS_6 and CHIP_WANDS_6 (minor, 6 stars),
// CHIP_CUPS_3 (minor, 3).

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/net/Request.h"
#include "client/ui/LocalizeBehaviour.h"
#include "collection/GachaChip.h"
#include "collection/GachaMaid.h"
#include "collection/SupplySupport.h"
#include "data/definitions/MaidVoicePack.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "tests/collection/CollectionFixture.h"

namespace collectiontest {

using Client::Utils::Request;

// The parts a test drives or checks. The pointers own nothing and are valid only while the built
// screen exists.
struct MaidGachaScreen {
  GachaMaidBehaviour* gacha = nullptr;
  engine::Button* again = nullptr;
  GachaStarsBehaviour* stars = nullptr;
  engine::AudioSource* voice = nullptr;
};

// Borrowed pointers as in MaidGachaScreen; flips is the audio source on the screen object itself.
struct ChipGachaScreen {
  GachaChipBehaviour* gacha = nullptr;
  engine::Button* again = nullptr;
  engine::AudioSource* flips = nullptr;
};

// The builders, over any catalogue (the scripted tests' small one, or the sample content's).
class SupplyScreens : public CollectionTest {
 protected:
  // The behaviour sits on the same object as a new, empty Text. It is returned instead of the Text
  // because the screens' fields hold the behaviour.
  static LocalizeBehaviour* Localized(GameObject* parent, const char* name) {
    engine::Text* text = UiFactory::CreateText(parent, name, "", {0, 0}, {200, 30});
    return text->gameObject()->AddComponent<LocalizeBehaviour>();
  }

  // A result portrait: the portrait button with its picture.
  GameObject* ResultPortraitTemplate() {
    GameObject* root = PortraitTemplate();
    auto* portrait = root->GetComponent<MaidPortraitButtonBehaviour>();
    portrait->portrait =
        UiFactory::CreateImage(root, "Picture", {0, 0}, {100, 140}, engine::Color::white());
    return root;
  }

  // The screen is switched off before the behaviour is added and on again only after the last
  // field is set, so nothing that waits for an active object runs on half-filled fields. Set any
  // new field before the final SetActive(true).
  MaidGachaScreen BuildMaidGacha() {
    GameObject* screen = UiFactory::CreateElement(canvas, "MaidGacha", {0, 0}, {1000, 800});
    screen->SetActive(false);
    auto* gacha = screen->AddComponent<GachaMaidBehaviour>();
    gacha->illustSlot =
        UiFactory::CreateImage(screen, "Illust", {0, 0}, {10, 10}, engine::Color::white());
    gacha->ultimateIllustSlot =
        UiFactory::CreateImage(screen, "Ultimate", {0, 0}, {10, 10}, engine::Color::white());
    gacha->maidNameText = Localized(screen, "Name");
    gacha->maidCVText = Localized(screen, "CV");
    gacha->maidGetText = Localized(screen, "Line");
    GameObject* stage = UiFactory::CreateElement(screen, "Stage", {0, 0}, {900, 700});
    // The stage keeps its own flag off even after the screen goes on. Result and Stars hang under
    // it, so they stay inactive in the hierarchy until the stage itself is switched on.
    stage->SetActive(false);
    gacha->animatorObject = stage;
    gacha->animator = stage->AddComponent<engine::Animator>();
    gacha->voiceAudioSource = screen->AddComponent<engine::AudioSource>();
    // A child object of its own gives the jingle a source separate from the voice source on the
    // screen.
    gacha->gachaMaidSource = UiFactory::CreateElement(screen, "Jingle", {0, 0}, {1, 1})
                                 ->AddComponent<engine::AudioSource>();
    gacha->maidSlot = ResultPortraitTemplate();
    gacha->resultMaidPanel = UiFactory::CreateElement(stage, "Result", {0, 0}, {900, 400});
    GameObject* stars = UiFactory::CreateElement(stage, "Stars", {0, 0}, {200, 30});
    // Six images cover the highest grade in the scripted catalogue, GAMMA with 6 stars. They are
    // in place before the star behaviour is added to their parent.
    for (int i = 0; i < 6; ++i)
      UiFactory::CreateImage(stars, "Star", {0, 0}, {20, 20}, engine::Color::white());
    auto* starRow = stars->AddComponent<GachaStarsBehaviour>();
    gacha->gachaStarsBehaviour = starRow;
    engine::Button* again = UiFactory::CreateButton(screen, "Again", "", {0, 0}, {50, 20});
    gacha->againButton = again;
    screen->SetActive(true);
    return {gacha, again, starRow, gacha->voiceAudioSource.Get()};
  }

  // Follows the same order as BuildMaidGacha: off, fill, on. The cards object stays off after the
  // screen is activated.
  ChipGachaScreen BuildChipGacha() {
    GameObject* screen = UiFactory::CreateElement(canvas, "ChipGacha", {0, 0}, {1000, 800});
    screen->SetActive(false);
    auto* gacha = screen->AddComponent<GachaChipBehaviour>();
    GameObject* cards = UiFactory::CreateElement(screen, "Cards", {0, 0}, {900, 700});
    cards->SetActive(false);
    gacha->animator = cards->AddComponent<engine::Animator>();
    // Each pass adds one face and its back, so the same index in cards and cardBacks means the
    // same card. The back is a child of the face and moves with it.
    for (int i = 0; i < 10; ++i) {
      engine::Image* face =
          UiFactory::CreateImage(cards, "Card", {0, 0}, {60, 90}, engine::Color::white());
      gacha->cards.emplace_back(face);
      gacha->cardBacks.emplace_back(UiFactory::CreateImage(face->gameObject(), "Back", {0, 0},
                                                           {60, 90}, engine::Color::white()));
    }
    gacha->gachaChipSource = screen->AddComponent<engine::AudioSource>();
    for (size_t i = 0; i < 3; ++i) {
      auto clip = std::make_unique<engine::AudioClip>();
      clip->SetName("cardFlip" + std::to_string(i));
      // The raw pointer is taken before Keep receives the owner, since clip.get() would be null
      // after the move. Moving the unique_ptr does not move the clip, so the reference still
      // points at it.
      gacha->flipClips[i] = engine::Ref<engine::AudioClip>(clip.get());
      Keep(std::move(clip));
    }
    gacha->chipBackNormal = engine::Ref<engine::Sprite>(backNormal);
    gacha->chipBackSixStars = engine::Ref<engine::Sprite>(backSixStars);
    engine::Button* again = UiFactory::CreateButton(screen, "Again", "", {0, 0}, {50, 20});
    gacha->againButton = again;
    screen->SetActive(true);
    return {gacha, again, gacha->gachaChipSource.Get()};
  }

  // Two separate sprites let a test tell by pointer which back a card shows. They are made with
  // the fixture object, before SetUp runs.
  engine::Sprite* backNormal = Keep(engine::Sprite::FromImage("chipBackNormal", {}));
  engine::Sprite* backSixStars = Keep(engine::Sprite::FromImage("chipBackSixStars", {}));
};

// Googletest makes a new fixture object for each test, so the server, its routes and the client
// start fresh. Settings, the request layer and LoadedData are shared between tests, which is why
// TearDown has to undo them.
class SupplyTest : public SupplyScreens {
 protected:
  void SetUp() override {
    SupplyScreens::SetUp();
    engine.AddSystem(client.get());
    Request::SetHttpClient(client.get());
    engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, server.Url(""));
    // A fixed seed makes the random choices repeat from run to run.
    engine::Random::InitState(7);
    for (const MaidRow& row :
         std::vector<MaidRow>{{"ALPHA", 4, Vestrel::Common::JobEnum{}, 0, 0},
                              {"BETA", 5, Vestrel::Common::JobEnum{}, 0, 0},
                              {"GAMMA", 6, Vestrel::Common::JobEnum{}, 0, 0},
                              {"DELTA", 5, Vestrel::Common::JobEnum{}, 0, 0}}) {
      AddUnit(row);
      // This is the name as Supply::TitleCase returns it, whatever the variable is called. The
      // same string keys DialogueSprites and starts the names of the sprite and the clip.
      const std::string lower = Supply::TitleCase(row.name);
      LoadedData::DialogueSprites[lower] =
          engine::Ref<engine::Sprite>(Keep(engine::Sprite::FromImage(lower + "Dialogue", {})));
      auto pack = std::make_unique<MaidVoicePack>();
      auto clip = std::make_unique<engine::AudioClip>();
      clip->SetName(lower + "Get");
      pack->get = engine::Ref<engine::AudioClip>(clip.get());
      // The pack refers to the clip and the list refers to the pack. Both raw pointers are taken
      // before the owners are moved into Keep.
      LoadedData::maidVoicePacks.emplace_back(pack.get());
      Keep(std::move(clip));
      Keep(std::move(pack));
    }
    // Only ALPHA is owned, so pulling ALPHA is a duplicate while BETA, GAMMA and DELTA are new.
    MakeMaids({{"ALPHA", 4, Vestrel::Common::JobEnum{}, 0, 0}});
    core = AddItemDefinition<MaterialItem>("MATERIAL_MAIDCORE", ItemCategory::material);
    coreSprite = Keep(engine::Sprite::FromImage("MaidCore", {}));
    core->thumbnail = engine::Ref<engine::Sprite>(coreSprite);
    // Among the maids, only ALPHA and BETA get a core definition of their own.
    for (const char* key : {"MAIDCORE_ALPHA", "MAIDCORE_BETA", "MATERIAL_GACHATICKET_MAID",
                            "MATERIAL_GACHATICKET_CHIP"})
      AddItemDefinition<MaterialItem>(key, ItemCategory::material);
    // CHIP_FOOL and the two minor six-star chips share a grade and differ in arcane, while
    // CHIP_CUPS_3 shares their arcane and differs in grade. A test can therefore tell which of the
    // two a screen goes by.
    AddChipDefinition("CHIP_FOOL", 6)->arcane = ChipDataModel::Arcane::major;
    AddChipDefinition("CHIP_CUPS_6", 6)->arcane = ChipDataModel::Arcane::minor;
    AddChipDefinition("CHIP_WANDS_6", 6)->arcane = ChipDataModel::Arcane::minor;
    AddChipDefinition("CHIP_CUPS_3", 3)->arcane = ChipDataModel::Arcane::minor;
    // Garnets and Tickets write through these caches, so both must exist before a test calls them.
    MakeInventory({}, {});
    MakeWallet();
  }
  void TearDown() override {
    // The time scale is global, so a change made by one test would carry over into the next.
    engine::Time::SetTimeScale(1);
    // The engine and the request layer hold raw pointers to the client, so both let go of it
    // before the fixture is destroyed.
    engine.RemoveSystem(client.get());
    Request::SetHttpClient(nullptr);
    engine::Settings::Global().Unset(engine::build::SERVER_URL_SETTING);
    // These collections outlive the test and refer to objects handed to Keep, so they are emptied
    // before the base teardown.
    LoadedData::DialogueSprites.clear();
    LoadedData::maidVoicePacks.clear();
    SupplyScreens::TearDown();
  }

  // Sets both balances: a call with one argument also puts the paid garnets to 0.
  void Garnets(int32_t free, int32_t paid = 0) {
    MyInfo::Wallet->FreeGarnet = free;
    MyInfo::Wallet->PaidGarnet = paid;
  }
  // Replaces the whole item list, so a second call drops the first ticket type. A count of 0
  // leaves no stack at all instead of an empty one.
  void Tickets(const char* type, uint32_t count) {
    MyInfo::Inventory->items.clear();
    if (count > 0) MyInfo::Inventory->SetItem(type, 900, count);
  }

  // Only the id and the type vary: MaidJson(7, "BETA") starts with
  // {"id":7,"userId":1,"type":"BETA". The type is inserted without escaping, so it must not
  // contain quotes or backslashes.
  static std::string MaidJson(int64_t id, const std::string& type) {
    return R"({"id":)" + std::to_string(id) + R"(,"userId":1,"type":")" + type +
           R"(","exp":0,"passiveLevel":1,"activeLevel":1,"ultimateLevel":1,"upgradeCount":0,)"
           R"("intimacy":0,"maidChips":[],"createTime":"2026-01-02T00:00:00Z"})";
  }
  static std::string ItemJson(int64_t id, const std::string& type, uint32_t count) {
    return R"({"id":)" + std::to_string(id) + R"(,"userId":1,"type":")" + type + R"(","count":)" +
           std::to_string(count) + "}";
  }
  // A fresh chip: not upgraded, not locked, not equipped and without experience.
  static std::string ChipJson(int64_t id, const std::string& type) {
    return R"({"id":)" + std::to_string(id) +
           R"(,"upgradeCount":0,"isLocked":false,"isEquipped":false,"type":")" + type +
           R"(","exp":0})";
  }
  // Entries must already be JSON text. {"1", "2"} becomes [1,2], and an empty vector becomes [].
  static std::string List(const std::vector<std::string>& entries) {
    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
    return out + "]";
  }
  // The operation is the last path segment under /api/Store/. The arguments come maids first
  // although the body lists items first, and "types" is left empty.
  void ReplyMaids(const char* operation, const std::vector<std::string>& maids,
                  const std::vector<std::string>& items) {
    server.Route(
        "POST", std::string("/api/Store/") + operation,
        engine::testing::ScriptedReply{.body = R"({"items":)" + List(items) + R"(,"maids":)" +
                                               List(maids) + R"(,"types":[]})"});
  }
  // The body is a bare array, without the enclosing object that ReplyMaids writes.
  void ReplyChips(const char* operation, const std::vector<std::string>& chips) {
    server.Route("POST", std::string("/api/Store/") + operation,
                 engine::testing::ScriptedReply{.body = List(chips)});
  }
  // Takes the full path, unlike the reply helpers, so it can refuse any endpoint.
  void Refuse(const char* method, const char* path) {
    server.Route(method, path, engine::testing::ScriptedReply{.status = 400, .body = "REFUSED"});
  }

  // Declared before the client and therefore destroyed after it.
  engine::testing::LoopbackHttpServer server;
  std::unique_ptr<engine::HttpClient> client = std::make_unique<engine::HttpClient>();
  MaterialItem* core = nullptr;
  engine::Sprite* coreSprite = nullptr;
};

}  // namespace collectiontest
