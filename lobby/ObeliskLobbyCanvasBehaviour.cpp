/*
 * Builds the tower's floor list from the stage bundle and the player's state, and runs the
 * countdown, the scrolling and the entry button around it. The lobby's Start gathers the floor
 * assets, BuildRows picks one per floor by composing its name, and each row's Set fills itself by
 * comparing its floor with the player's. A pressed row goes back through a shared reference to the
 * lobby, whose picker receives the row's floor data. The scrolling depends on rows the lobby makes
 * in its own Start, so it waits before measuring them.
 */
#include "lobby/ObeliskLobbyCanvasBehaviour.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/Localizer.h"
#include "client/ui/UISpineViewBehaviour.h"
#include "collection/MaidSelectCanvasBehaviour.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ItemDataModel.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "lobby/ChapterButtonBehaviour.h"

namespace Vestrel {

// Shared by the rows and looked up at the first challenge press that needs it, not while the rows
// are built.
engine::Ref<ObeliskLobbyCanvasBehaviour> ObeliskFloorSlotBehaviour::obeliskLobbyCanvasBehaviour;

VESTREL_ENGINE_STATE(ObeliskFloorSlotBehaviour::obeliskLobbyCanvasBehaviour);

VESTREL_TYPE(ObeliskLobbyCanvasBehaviour) {
  type.Field("obeliskFloorParentTransform",
             &ObeliskLobbyCanvasBehaviour::obeliskFloorParentTransform);
  type.Field("obeliskLobbyMaidSelectBehaviour",
             &ObeliskLobbyCanvasBehaviour::obeliskLobbyMaidSelectBehaviour);
}

VESTREL_TYPE(ObeliskFloorSlotBehaviour) {
  type.Field("enemyImages", &ObeliskFloorSlotBehaviour::enemyImages);
  type.Field("itemSlot", &ObeliskFloorSlotBehaviour::itemSlot);
  type.Field("challengeButton", &ObeliskFloorSlotBehaviour::challengeButton);
  type.Field("uiSpineViewBehaviour", &ObeliskFloorSlotBehaviour::uiSpineViewBehaviour);
  type.Field("floorText", &ObeliskFloorSlotBehaviour::floorText);
  type.Field("floorEffectText", &ObeliskFloorSlotBehaviour::floorEffectText);
  type.Field("recommendedLevelText", &ObeliskFloorSlotBehaviour::recommendedLevelText);
  type.Method("OpenSelectMaidCanvas", &ObeliskFloorSlotBehaviour::OpenSelectMaidCanvas);
}

VESTREL_TYPE(ObeliskResetViewBehaviour) {
  type.Field("d", &ObeliskResetViewBehaviour::d);
  type.Field("h", &ObeliskResetViewBehaviour::h);
  type.Field("m", &ObeliskResetViewBehaviour::m);
  type.Field("localizeBehaviour", &ObeliskResetViewBehaviour::localizeBehaviour);
}

VESTREL_TYPE(ScrollRectToClearedObeliskFloorBehaviour) {
  type.Field("scrollRect", &ScrollRectToClearedObeliskFloorBehaviour::scrollRect);
}

VESTREL_TYPE(ObeliskButtonBehaviour) {
  type.Method("OnObeliskButtonClicked", &ObeliskButtonBehaviour::OnObeliskButtonClicked);
}

namespace {

// Without a player the floor is 0, so the lowest row offers the challenge and the rows above it
// are locked.
uint32_t PlayerFloor() {
  return Client::MyInfo::Player ? Client::MyInfo::Player->user.obeliskFloor : 0;
}

}  // namespace

// ---- the lobby

std::optional<uint32_t> ObeliskLobbyCanvasBehaviour::FloorOfName(const std::string& name) {
  // For "OF_12_3" the separators are at 2 and 5 and the piece between them is "12". The second one
  // may be missing: "OF_12" also gives 12.
  const size_t first = name.find('_');
  if (first == std::string::npos) return std::nullopt;
  const size_t second = name.find('_', first + 1);
  const std::string piece =
      name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  uint32_t floor = 0;
  const std::from_chars_result read =
      std::from_chars(piece.data(), piece.data() + piece.size(), floor);
  // The whole piece must be a number that fits 32 bits. "OF_1a_0" stops at the letter and gives
  // nothing, as do a sign, an empty piece and an overflow.
  if (piece.empty() || read.ec != std::errc() || read.ptr != piece.data() + piece.size())
    return std::nullopt;
  return floor;
}

std::optional<uint32_t> ObeliskLobbyCanvasBehaviour::ChooseVariant(uint32_t seed, uint32_t floor,
                                                                   uint32_t count) {
  // A floor without variants has nothing to choose (and nothing to divide by).
  if (count == 0) return std::nullopt;
  // Adding 1 keeps floor 0 from giving a product of 0 for every seed. The largest 32-bit seed and
  // floor still fit in 64 bits, while a 32-bit product would wrap and pick another variant.
  uint64_t n = static_cast<uint64_t>(seed) * (static_cast<uint64_t>(floor) + 1);
  uint32_t sum = 0;
  // Seed 12345 on floor 2 gives 12345 x 3 = 37035 with digit sum 18; among 4 variants that is 18 %
  // 4 = 2, so BuildRows looks for "OF_2_2". Seed 0 gives variant 0.
  for (; n > 0; n /= 10) sum += static_cast<uint32_t>(n % 10);
  return sum % count;
}

uint32_t ObeliskLobbyCanvasBehaviour::GetStageCountOfFloor(uint32_t floorNumber) const {
  uint32_t count = 0;
  // An asset whose name holds no floor number yields an empty optional, which equals no floor, so
  // it is not counted.
  for (const engine::Ref<ObeliskFloorDataModel>& floor : totalObeliskFloorDataModels)
    if (floor && FloorOfName(floor->name()) == floorNumber) ++count;
  return count;
}

void ObeliskLobbyCanvasBehaviour::Start() {
  engine::Time::SetTimeScale(1);
  obeliskFloorSlot = LoadedData::FindUIPrefab(FLOOR_SLOT);
  totalObeliskFloorDataModels.clear();
  // With no bundle, or a load that fails, the list stays empty; BuildRows then finds no variants
  // and logs the floors instead of making rows.
  if (LoadedData::stageBundle) {
    engine::Result<std::vector<ObeliskFloorDataModel*>> floors =
        LoadedData::stageBundle->LoadAllAssets<ObeliskFloorDataModel>();
    if (floors)
      for (ObeliskFloorDataModel* floor : floors.value())
        totalObeliskFloorDataModels.emplace_back(floor);
  } else {
    engine::Log::Error("obelisk lobby: the stage bundle is not loaded; no floors");
  }
  BuildRows();
}

void ObeliskLobbyCanvasBehaviour::BuildRows() {
  engine::GameObject* original = obeliskFloorSlot.Get();
  engine::Transform* parent =
      obeliskFloorParentTransform ? obeliskFloorParentTransform->transform() : transform();
  if (!original) {
    engine::Log::Error(std::string("obelisk lobby: no template ") + FLOOR_SLOT);
    return;
  }
  const uint32_t seed = Client::MyInfo::obeliskSeed;
  // Rows are made in rising floor order because the scrolling uses a row's place among its
  // siblings as its floor number.
  for (uint32_t f = 0; f < OBELISK_FLOOR_COUNT; ++f) {
    const std::optional<uint32_t> variant = ChooseVariant(seed, f, GetStageCountOfFloor(f));
    if (!variant) {
      engine::Log::Error("obelisk lobby: floor " + std::to_string(f) +
                         " has no variant in the stage bundle; it gets no row");
      continue;
    }
    // The variant is an index below the count, so a floor's assets must be numbered from 0 without
    // gaps: three variants of floor 7 have to be OF_7_0, OF_7_1 and OF_7_2.
    const std::string name = "OF_" + std::to_string(f) + "_" + std::to_string(*variant);
    ObeliskFloorDataModel* floor = nullptr;
    // The search runs to the end, so of two assets with the same name the later one is used.
    for (const engine::Ref<ObeliskFloorDataModel>& candidate : totalObeliskFloorDataModels)
      if (candidate && candidate->name() == name) floor = candidate.Get();
    if (!floor) {
      engine::Log::Error("obelisk lobby: floor " + std::to_string(f) + " has no asset " + name +
                         "; it gets no row");
      continue;
    }
    engine::GameObject* row = engine::Instantiate(*original, parent);
    if (auto* slot = row->GetComponent<ObeliskFloorSlotBehaviour>())
      slot->Set(floor);
    else
      engine::Log::Error(std::string("obelisk lobby: ") + FLOOR_SLOT + " has no floor row");
  }
}

// ---- a row

uint32_t ObeliskFloorSlotBehaviour::GetFloor() const {
  // Falls back to 0 when there is no floor data or its name holds no number. Rows from BuildRows
  // do not meet this, since their asset was found by a name with the number in it.
  const ObeliskFloorDataModel* floor = obeliskFloor.Get();
  return floor ? ObeliskLobbyCanvasBehaviour::FloorOfName(floor->name()).value_or(0) : 0;
}

// Reads floorNum, so Set has to assign that first. The first keeper listed for the floor decides;
// its type is looked up among the player's own maids, and the result is empty if that list is
// absent.
std::optional<std::string> ObeliskFloorSlotBehaviour::GetKeeper() const {
  for (const Client::Models::ObeliskKeeperMaid& keeper : Client::MyInfo::obeliskKeeperMaids)
    if (keeper.floor == floorNum)
      return Client::MyInfo::MyMaids ? Client::MyInfo::MyMaids->GetMaidType(keeper.maidId)
                                     : std::nullopt;
  return std::nullopt;
}

void ObeliskFloorSlotBehaviour::Set(ObeliskFloorDataModel* floor) {
  // Stored before anything else because GetFloor below reads it, and OpenSelectMaidCanvas later
  // hands it to the picker.
  obeliskFloor = floor;
  if (!floor) return;
  floorNum = GetFloor();
  if (floorText) floorText->SetText(std::to_string(floorNum + 1));
  if (recommendedLevelText) recommendedLevelText->SetText(floor->recommendedLevel);
  const auto& spawns = floor->obeliskSpawnStructs;
  // Bounded by the limit, the images on the row and the enemies of the floor. With three enemies
  // the fourth and fifth images keep the template's state.
  for (size_t i = 0; i < ENEMY_IMAGES && i < enemyImages.size() && i < spawns.size(); ++i) {
    if (engine::Image* image = enemyImages[i].Get()) {
      image->SetSprite(spawns[i].ghostSprite.Get());
      image->SetNativeSize();
    }
  }
  if (!floor->stageItems.empty() && itemSlot) {
    const StageItem& first = floor->stageItems[0];
    // The row is passed as the slot's click handler, and its SlotClicked is empty, so a click
    // reported there has no effect.
    if (const ItemDataModel* item = first.item.Get())
      itemSlot->SetItemSlot(this, item->itemType, item->thumbnail.Get(), first.quantity);
  }
  const uint32_t playerFloor = PlayerFloor();
  // With the player on floor 5, rows 0 to 4 lose the button, row 5 (shown as 6) keeps it as the
  // template has it, and rows from 6 on show it locked.
  if (floorNum < playerFloor) {
    if (UISpineViewBehaviour* figure = uiSpineViewBehaviour.Get())
      if (std::optional<std::string> keeper = GetKeeper()) figure->Show(*keeper);
    if (challengeButton) challengeButton->gameObject()->SetActive(false);
  } else if (floorNum > playerFloor) {
    if (challengeButton) challengeButton->SetInteractable(false);
  }
  if (floorEffectText) {
    std::string effect = floor->mapEffectText;
    // Works on a copy, so the shared floor asset keeps its spelling. The unsigned char parameter
    // matters because toupper is undefined for negative char values.
    std::transform(effect.begin(), effect.end(), effect.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // A key built at run time: one per map effect.
    const std::string key = "OBELISKEFFECT_" + effect;
    // "fog" looks up OBELISKEFFECT_FOG. A floor without an effect, or a key without a translation,
    // shows an empty text.
    floorEffectText->SetText(effect.empty() ? "" : Localizer::KeyToTerm(key).value_or(""));
  }
}

bool ObeliskFloorSlotBehaviour::InMorningReset(const engine::DateTime& now) {
  if (now.DayOfWeek() != engine::DayOfWeek::Thursday) return false;
  // Two hour tests are needed because the window crosses five o'clock. Whole minutes are compared,
  // so 04:30:59 is still outside, 04:31:00 is inside and 05:30:00 is outside again.
  return (now.Hour() == 4 && now.Minute() > 30) || (now.Hour() == 5 && now.Minute() < 30);
}

void ObeliskFloorSlotBehaviour::OpenSelectMaidCanvas() {
  // Tested at the press and not when the row is filled, so a list opened before the window still
  // refuses once it begins.
  if (InMorningReset(Client::MyInfo::NowLocalTime())) {
    AlertBoxCreator::CreateAlertBox("OBELISK_MORNING_INITIALIZATION_ALERT_BOX");
    return;
  }
  if (!obeliskLobbyCanvasBehaviour)
    obeliskLobbyCanvasBehaviour = engine::FindObjectOfType<ObeliskLobbyCanvasBehaviour>();
  ObeliskLobbyCanvasBehaviour* lobby = obeliskLobbyCanvasBehaviour.Get();
  ObeliskLobbyMaidSelectBehaviour* picker =
      lobby ? lobby->obeliskLobbyMaidSelectBehaviour.Get() : nullptr;
  if (!picker) {
    engine::Log::Error("obelisk lobby: no squad picker to open");
    return;
  }
  picker->gameObject()->SetActive(true);
  picker->Set(obeliskFloor.Get());
}

// ---- the reset countdown

ObeliskResetViewBehaviour::Left ObeliskResetViewBehaviour::TimeLeft(const engine::DateTime& now) {
  // The formula below holds for days numbered 0 to 6 with Thursday as 4. Its 11 is 4 + 7, which
  // keeps the difference positive: Wednesday (3) gives 8 % 7 = 1, Friday (5) gives 6.
  const int day = static_cast<int>(now.DayOfWeek());
  const int thursday = static_cast<int>(engine::DayOfWeek::Thursday);
  int days = 0;
  // Thursday needs its own case, as the formula would give 0 all day and the target would lie in
  // the past after 04:30. At 04:29 the target is today; from 04:30 sharp it is a week ahead.
  if (day == thursday)
    days = (now.Hour() < 4 || (now.Hour() == 4 && now.Minute() < 30)) ? 0 : 7;
  else
    days = (11 - day) % 7;
  // The days count from today's midnight. Wednesday 10:00 gives Thursday 04:30, which is 0 days,
  // 18 hours and 30 minutes; the seconds are dropped, so the last minute reads 0, 0, 0.
  const engine::DateTime target = now.Date().AddDays(days).AddHours(4.5);
  const engine::TimeSpan span = target - now;
  return {span.Days(), span.Hours(), span.Minutes()};
}

void ObeliskResetViewBehaviour::Awake() {
  if (!localizeBehaviour) localizeBehaviour = GetComponent<LocalizeBehaviour>();
  // The label's text reads d, h and m of this view.
  if (LocalizeBehaviour* label = localizeBehaviour.Get(); label && !label->reference)
    label->reference = engine::Ref<engine::Component>(this);
  StartRoutine(Refresh());
}

// The three numbers are set before the label refreshes, since its text reads them. One clock
// reading serves both the countdown and the window test, so the two cannot disagree within a pass.
void ObeliskResetViewBehaviour::RefreshOnce(const engine::DateTime& now) {
  const Left left = TimeLeft(now);
  d = left.d;
  h = left.h;
  m = left.m;
  LocalizeBehaviour* label = localizeBehaviour.Get();
  if (!label) return;
  if (ObeliskFloorSlotBehaviour::InMorningReset(now)) label->SetKey(MORNING_KEY);
  label->Refresh();
}

engine::Routine ObeliskResetViewBehaviour::Refresh() {
  while (enabled()) {
    RefreshOnce(Client::MyInfo::NowLocalTime());
    co_await engine::WaitForSecondsRealtime(1.0f);
  }
}

// ---- scrolling to the player's floor

void ScrollRectToClearedObeliskFloorBehaviour::Start() { StartRoutine(DoAfterSecondFrame()); }

engine::Routine ScrollRectToClearedObeliskFloorBehaviour::DoAfterSecondFrame() {
  // The lobby's Start makes the rows and may run after this component's Start; measuring at once
  // could find an empty list.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  if (Initialize()) MoveToTargetFloor(PlayerFloor());
}

bool ScrollRectToClearedObeliskFloorBehaviour::Initialize() {
  if (!scrollRect) scrollRect = GetComponent<engine::ScrollRect>();
  engine::ScrollRect* view = scrollRect.Get();
  engine::RectTransform* content = view ? view->content() : nullptr;
  // Cleared before the checks that can fail, so after a false result MoveToTargetFloor finds no
  // old rows to use.
  children.clear();
  if (!content) return false;
  // The rows' places as the canvas lays them out (also when nothing is drawn).
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  for (int i = 0; i < content->childCount(); ++i)
    if (auto* row = dynamic_cast<engine::RectTransform*>(content->GetChild(i)))
      children.emplace_back(row);
  if (children.empty()) return false;
  const float first = children.front()->localPosition().y;
  // Signed distance from first to last row, negative for a list running downwards. Rows at -50,
  // -150 and -250 give height -200 and offset 50 / -200 = -0.25.
  height = children.back()->localPosition().y - first;
  // One row: nothing to scroll over (position 0).
  offset = height != 0 ? -first / height : 0;
  return true;
}

bool ScrollRectToClearedObeliskFloorBehaviour::MoveToTargetFloor(uint32_t obeliskFloor) {
  engine::ScrollRect* view = scrollRect.Get();
  if (!view || obeliskFloor >= children.size() || !children[obeliskFloor]) return false;
  // Equals (y - first) / height. In that example the middle row gives 0.75 - 0.25 = 0.5, and the
  // first gives 0, which the flip below turns into 1, the top. Initialize must have run to supply
  // height and offset.
  float position = height != 0 ? children[obeliskFloor]->localPosition().y / height + offset : 0.0f;
  // 0 is the bottom of the view: a tower laid out upwards has floor 0 there; a list laid out
  // downwards (the last row below the first) has it at the top.
  if (height < 0) position = 1.0f - position;
  view->SetVerticalNormalizedPosition(position);
  return true;
}

// ---- the entry button

void ObeliskButtonBehaviour::Awake() {
  auto* button = GetComponent<engine::Button>();
  // Read once on waking; without a clear manager the entry stays locked.
  const bool open = Client::MyInfo::StageClearManager &&
                    Client::MyInfo::StageClearManager->ChapterIsClear("Chapter1");
  if (button) button->SetInteractable(open);
}

void ObeliskButtonBehaviour::OnObeliskButtonClicked() {
  // The lobby hub does not open the stage bundle itself: without the load started here the
  // transition would wait for it for good.
  ChapterSelection::OpenOnceStageBundleIsOpen("ObeliskLobby");
}

}  // namespace Vestrel
