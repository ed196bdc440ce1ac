/*
 * Drives the stage selection screen, from the chosen chapter to the start of a battle. On first
 * enabling, the screen places the chapter's board, collects its buttons, opens the stages reached
 * so far and fills in stars and the last squad. A tapped button's label picks the stage, and that
 * selection then feeds the mission panel, the start button and the enemy and reward queries.
 * Stage, squad and story choice travel to the battle in the shared BattleSceneData carrier, which
 * has to be filled before the scene changes. A separate component scrolls the board to the stage
 * to play next, and another closes the mission panel.
 */
#include "lobby/StageSelectCanvasBehaviour.h"

#include <algorithm>

#include "battle/flow/SceneData.h"
#include "battle/framework/UnitBehaviour.h"
#include "client/scene/AnimatorResources.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/state/MyMaids.h"
#include "client/state/MyWallet.h"
#include "client/state/StageClearManager.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/Localizer.h"
#include "client/ui/MusicPlayer.h"
#include "client/ui/StageStarViewBehaviour.h"
#include "collection/ItemDescriptionPopupBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/Unit.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lobby/ChapterButtonBehaviour.h"
#include "lobby/SquadOrder.h"

namespace Vestrel {

namespace {

using Client::MyInfo;

// The Chapter asset named by the ChapterHolder of "DataHolder", or null (logged).
engine::Ref<Chapter> HeldChapter() {
  engine::GameObject* holder = SceneData::Holder();
  const ChapterHolder* chapterHolder = holder->GetComponent<ChapterHolder>();
  if (!chapterHolder) {
    engine::Log::Error("no chapter chosen");
    return {};
  }
  engine::AssetBundle* bundle = LoadedData::stageBundle;
  if (!bundle) {
    engine::Log::Error("stage bundle not loaded");
    return {};
  }
  engine::Result<Chapter*> chapter = bundle->LoadAsset<Chapter>(chapterHolder->chapter);
  if (!chapter) {
    engine::Log::Error(chapter.errorMessage());
    return {};
  }
  return engine::Ref<Chapter>(chapter.value());
}

// Without a clear manager nothing counts as cleared, so LockStagesOnLoad opens just the first
// stage.
bool IsClear(const std::string& stageName) {
  const Client::StageClearManager* clears = MyInfo::StageClearManager.get();
  return clears && clears->IsClear(stageName);
}

// Takes the first text found under the button, whatever its object is called, unlike StageLabel,
// which looks for one named child. Stars and scrolling match stages by this text, so the stage
// name has to come first among a button's texts.
std::string FirstLabel(const engine::Button& button) {
  const engine::Text* text = button.gameObject()->GetComponentInChildren<engine::Text>(true);
  return text ? text->text() : std::string();
}

float AnchoredX(const engine::Button& button) {
  auto* rect = dynamic_cast<engine::RectTransform*>(button.transform());
  return rect ? rect->anchoredPosition().x : 0.0f;
}

}  // namespace

// ---- EnemiesPanelBehaviour

void EnemiesPanelBehaviour::SetRewardImages(const SharedList<StageItem>& stageItems) {
  // The loop runs over the slots, not the rewards, so that slots left over from a richer stage are
  // blanked. With 5 slots and 2 rewards, slots 0 and 1 are filled and 2 to 4 cleared; rewards
  // beyond the last slot are not shown. A reward whose item is null leaves a blank slot at its own
  // position.
  for (size_t a = 0; a < itemSlotBehaviours.size(); ++a) {
    ItemSlotBehaviour* slot = itemSlotBehaviours[a].Get();
    if (!slot) continue;
    const ItemDataModel* item = a < stageItems.size() ? stageItems[a].item.Get() : nullptr;
    if (item) {
      slot->isChip = item->itemCategory == ItemCategory::proper;
      slot->SetItemSlot(this, item->itemType, item->thumbnail.Get(), stageItems[a].quantity);
    } else {
      // Slots are reused from stage to stage, so the flag is reset here too; otherwise a blank
      // slot would keep the chip state of its previous item. The empty type passed below is what
      // makes SlotClicked ignore the slot.
      slot->isChip = false;
      slot->SetItemSlot(this, "", transparent.Get(), 0);
    }
  }
}

void EnemiesPanelBehaviour::SlotClicked(ItemSlotBehaviour* itemSlotBehaviour) {
  ItemDescriptionPopupBehaviour* popup = itemDescriptionPopupBehaviour.Get();
  // A slot without reward has nothing to describe (the popup would show the last item again).
  if (!popup || !itemSlotBehaviour || itemSlotBehaviour->itemType.empty()) return;
  popup->gameObject()->SetActive(true);
  popup->SetInEnemiesPanel(itemSlotBehaviour);
}

// ---- StageSelectCanvasBehaviour

void StageSelectCanvasBehaviour::Awake() {
  // Spending or gaining command power while the screen is open can change whether the stage is
  // affordable. Notifications that arrive before a stage is picked do nothing, because
  // UpdateStartButton returns without a selection.
  Client::MyWallet::propertyChanged().Add(this, &StageSelectCanvasBehaviour::UpdateStartButton);
  // The scene cannot name this component among the object's others: the time-limit text reads
  // its fields from this screen, and the squad picker hands its squad back to it, unless set.
  if (LocalizeBehaviour* limit = stageTimeLimitLocalizeBehaviour.Get())
    if (!limit->reference) limit->reference = engine::Ref<engine::Component>(this);
  if (engine::GameObject* picker = maidSelectCanvas.Get())
    if (auto* canvas = picker->GetComponent<StageSelectSceneMaidSelectCanvas>())
      if (!canvas->stageSelectCanvas)
        canvas->stageSelectCanvas = engine::Ref<engine::Component>(this);
  // OpenMissionBack sets its triggers on this animator, so the controller is attached here, before
  // OnEnable wires the buttons that lead there.
  AnimatorResources::Attach(GetComponent<engine::Animator>(), MISSION_PANEL_CONTROLLER);
}

void StageSelectCanvasBehaviour::OnEnable() {
  // A second pass would instantiate another board, append the last squad to maidEntry again and
  // register the click handlers twice.
  if (built_) return;  // the board, locks, stars and entry are computed once per visit
  built_ = true;
  // The time scale is global, so a value left by an earlier scene would still apply here.
  engine::Time::SetTimeScale(1);
  dataHolder = engine::Ref<engine::GameObject>(SceneData::Holder());
  if (!chapter) chapter = HeldChapter();  // a chapter set beforehand (tools, tests) is kept
  // The carrier is filled in three places: OpenMissionBack writes the stage, SetMaids the squad
  // and OnStartButtonClicked the story choice. It must be resolved before SetMaids runs below,
  // which does nothing without it.
  battleSceneData = engine::Ref<BattleSceneData>(&SceneData::Carrier<BattleSceneData>());

  const Chapter* shown = chapter.Get();
  if (shown && shown->backgroundBoard) {
    chapterBoard = engine::Ref<engine::GameObject>(
        engine::Instantiate(*shown->backgroundBoard.Get(), transform()));
  } else {
    engine::Log::Error("챕터 보드 백그라운드가 없음.");
  }
  // chapterBoard is also a registered field, so a board already set there is used when the chapter
  // supplies none.
  if (engine::GameObject* board = chapterBoard.Get()) {
    // UI siblings draw in order, so the first one lies behind the rest of the screen.
    board->transform()->SetAsFirstSibling();
    stageButtons.clear();
    for (engine::Button* button : board->GetComponentsInChildren<engine::Button>(true)) {
      stageButtons.emplace_back(button);
      // The handler captures a Ref and resolves it at the click; one that no longer resolves
      // arrives as null, which OnStageButtonClicked ignores.
      engine::Ref<engine::Button> own(button);
      button->onClick().Add(engine::Ref<engine::Object>(this),
                            [this, own] { OnStageButtonClicked(own.Get()); });
    }
  }
  // Both calls walk stageButtons, so they have to follow the collection above.
  LockStagesOnLoad();
  SetStageButtonStars();

  engine::Button* panel = entryPanel.Get();
  maidEntryPortraitsHandler = std::make_unique<MaidEntryPortraitsHandler>(
      engine::Ref<engine::GameObject>(panel ? panel->gameObject() : nullptr),
      maidEntryPortraitImages);
  // The screen starts with the squad used last. maidEntry keeps the picked order for the
  // portraits, while SetMaids derives the battle order from it separately.
  if (const Client::MyMaids* maids = MyInfo::MyMaids.get())
    maidEntry.insert(maidEntry.end(), maids->LastSquad.begin(), maids->LastSquad.end());
  maidEntryPortraitsHandler->SetMaidEntryPortraits(maidEntry);
  SetMaids();

  if (panel) panel->onClick().Add(this, &StageSelectCanvasBehaviour::OnMaidSelectButtonClicked);
  if (engine::Button* start = startButton.Get())
    start->onClick().Add(this, &StageSelectCanvasBehaviour::OnStartButtonClicked);

  if (shown) {
    const std::string& name = shown->chapterName;
    // The playlist is the part of the chapter name before the first underscore: "forest_2" gives
    // "forest". Without an underscore, find returns npos and substr yields the whole name.
    MusicPlayer::playlistChangeEvent.Invoke(name.substr(0, name.find('_')));
  }
}

// The result is compared with stage names in GetButton and passed to GetStage on a tap, so the
// label must equal the stage's name exactly. A missing child or text gives an empty string.
std::string StageSelectCanvasBehaviour::StageLabel(const engine::Button& button) {
  engine::Transform* label = button.transform()->Find(STAGE_LABEL);
  const engine::Text* text = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
  return text ? text->text() : std::string();
}

void StageSelectCanvasBehaviour::OnStageButtonClicked(engine::Button* pressed) {
  if (!pressed) return;
  OpenMissionBack(StageLabel(*pressed));
}

void StageSelectCanvasBehaviour::OpenMissionBack(const std::string& stageName) {
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (animator) {
    // A disappear trigger still pending from an earlier close would shut the panel again as soon
    // as it appeared.
    animator->ResetTrigger(DISAPPEAR_TRIGGER);
    animator->SetTrigger(APPEAR_TRIGGER);
  }
  if (engine::Text* t = stageNumber.Get()) t->SetText(stageName);
  const Chapter* shown = chapter.Get();
  // Selection and carrier are both overwritten before the null check. An unknown name therefore
  // clears them, and OnStartButtonClicked refuses to start instead of launching the stage chosen
  // before.
  selectedStage = shown ? shown->GetStage(stageName) : engine::Ref<StageDataModel>();
  if (BattleSceneData* carrier = battleSceneData.Get()) carrier->stage = selectedStage;
  const StageDataModel* stage = selectedStage.Get();
  if (!stage) {
    engine::Log::Error(stageName + "에 해당하는 스테이지 정보가 없습니다");
    // The appear trigger has already been set above, so the panel is sent away again.
    if (animator) animator->SetTrigger(DISAPPEAR_TRIGGER);
    return;
  }
  if (engine::Text* t = missionBriefing.Get()) {
    // The briefing is a localization key. When no term exists for it, the raw key is shown; an
    // empty briefing skips the lookup and clears the text of the previous stage.
    std::optional<std::string> term;
    if (!stage->missionBriefing.empty()) term = Localizer::KeyToTerm(stage->missionBriefing);
    t->SetText(stage->missionBriefing.empty() ? std::string()
                                              : term.value_or(stage->missionBriefing));
  }
  if (engine::Text* t = recommendedLevel.Get()) t->SetText(stage->recommendedLevel);
  if (EnemiesPanelBehaviour* rewards = enemiesPanelBehaviour.Get())
    rewards->SetRewardImages(stage->stageItems);
  // The time-limit text reads this field through the reference set in Awake, so the value must be
  // stored before Refresh.
  timeLimit = stage->timeLimit;
  if (LocalizeBehaviour* limit = stageTimeLimitLocalizeBehaviour.Get()) limit->Refresh();
  if (engine::Text* t = requiredCommandPowerText.Get()) {
    // The cost is shown as a deduction: 12 becomes "-12", while 0 stays "0" rather than "-0".
    t->SetText(stage->requiredCommandPower == 0
                   ? std::string("0")
                   : "-" + std::to_string(stage->requiredCommandPower));
  }
  UpdateStartButton();
  if (engine::Text* t = silverEarned.Get()) t->SetText(std::to_string(stage->silverEarned));
  if (engine::Text* t = playerExpEarned.Get()) t->SetText(std::to_string(stage->playerExpEarned));
  // The story is switched on by default for a stage not yet cleared and off for a cleared one. The
  // player may still change it, so the toggle is read again at the start.
  if (engine::Toggle* toggle = replayStoryToggle.Get()) toggle->SetIsOn(!IsClear(stage->name()));
}

// Shows the start button when there is both a squad and enough command power. The cost turns red
// for lack of power only: with 10 power against a cost of 12 the button is hidden and the cost
// red, but with 20 power and no squad the button is hidden and the cost keeps its normal colour.
void StageSelectCanvasBehaviour::UpdateStartButton() {
  const StageDataModel* stage = selectedStage.Get();
  if (!stage) return;
  engine::Text* cost = requiredCommandPowerText.Get();
  // The colour is reset first, or the red of an unaffordable stage would remain on the next
  // affordable one.
  if (cost) cost->SetColor(affordableCostColor);
  const Client::MyWallet* wallet = MyInfo::Wallet.get();
  const int64_t power = wallet ? static_cast<int64_t>(wallet->CommandPower) : 0;
  // A missing wallet fails the test even for a stage that costs 0.
  const bool enoughPower = wallet && power >= static_cast<int64_t>(stage->requiredCommandPower);
  engine::Button* start = startButton.Get();
  if (!maidEntry.empty() && enoughPower) {
    if (start) start->gameObject()->SetActive(true);
    return;
  }
  if (start) start->gameObject()->SetActive(false);
  if (!enoughPower && cost) cost->SetColor(engine::Color::red());
}

// Takes the squad handed back by the picker and brings portraits, start button and carrier into
// line with it. The handler is created in OnEnable, hence its null check.
void StageSelectCanvasBehaviour::SetMaidEntryPortraits(const std::vector<std::string>& maidKeys) {
  maidEntry = maidKeys;
  if (maidEntryPortraitsHandler) maidEntryPortraitsHandler->SetMaidEntryPortraits(maidEntry);
  UpdateStartButton();
  SetMaids();
}

void StageSelectCanvasBehaviour::SetMaids() {
  BattleSceneData* carrier = battleSceneData.Get();
  if (!carrier) return;
  // Keys the player does not own drop out here, so the carrier's squad can be shorter than
  // maidEntry, or empty.
  carrier->maids = SquadInMaidListOrder(MyInfo::MyMaids.get(), maidEntry);
}

void StageSelectCanvasBehaviour::OnMaidSelectButtonClicked() {
  if (engine::GameObject* back = backButton.Get()) back->SetActive(false);
  if (engine::GameObject* picker = maidSelectCanvas.Get()) picker->SetActive(true);
}

void StageSelectCanvasBehaviour::OnStartButtonClicked() {
  BattleSceneData* carrier = battleSceneData.Get();
  // The button's visibility depends on maidEntry, whereas this checks the squad really handed
  // over, which is empty when none of the picked keys is owned.
  if (!carrier || !carrier->stage || carrier->maids.empty()) return;
  if (engine::Toggle* toggle = replayStoryToggle.Get()) carrier->replayStory = toggle->isOn();
  ScreenTransition::Go(BATTLE_SCENE);
}

// Locks every button, then opens the first stage and each stage that follows an unbroken run of
// cleared ones. With stages A, B, C, D and A and B cleared, A, B and C open and D stays locked.
// Board buttons that match no stage remain locked.
void StageSelectCanvasBehaviour::LockStagesOnLoad() {
  for (const engine::Ref<engine::Button>& button : stageButtons)
    if (engine::Button* b = button.Get()) b->SetInteractable(false);
  const Chapter* shown = chapter.Get();
  if (!shown || shown->stages.empty()) return;
  auto unlock = [this](const StageDataModel* stage) {
    if (!stage) return;
    if (engine::Button* b = GetButton(stage->name()))
      b->SetInteractable(true);
    else
      engine::Log::Error(stage->name() + " 버튼이 없음");
  };
  unlock(shown->stages.front().Get());
  // The bound keeps i + 1 inside the list; the last stage's own clear state is not needed, as
  // nothing follows it. The first uncleared or null stage ends the run, even if a later one is
  // cleared.
  for (size_t i = 0; i + 1 < shown->stages.size(); ++i) {
    const StageDataModel* stage = shown->stages[i].Get();
    if (!stage || !IsClear(stage->name())) break;
    unlock(shown->stages[i + 1].Get());
  }
}

void StageSelectCanvasBehaviour::SetStageButtonStars() {
  const Client::StageClearManager* clears = MyInfo::StageClearManager.get();
  for (const engine::Ref<engine::Button>& button : stageButtons) {
    engine::Button* b = button.Get();
    if (!b) continue;
    StageStarViewBehaviour* stars =
        b->gameObject()->GetComponentInChildren<StageStarViewBehaviour>(true);
    // A board button without a star view is passed over.
    if (!stars) continue;
    stars->ShowStars(clears ? clears->GetStageStar(FirstLabel(*b)) : 0);
  }
}

// Compares labels in board order, so the first of two buttons with the same label wins.
engine::Button* StageSelectCanvasBehaviour::GetButton(const std::string& buttonName) const {
  for (const engine::Ref<engine::Button>& button : stageButtons) {
    engine::Button* b = button.Get();
    if (b && StageLabel(*b) == buttonName) return b;
  }
  return nullptr;
}

// Lists each distinct enemy of the selected stage once, in order of first appearance across the
// phases. No selection gives nullopt, which callers can tell apart from a stage whose list is
// empty.
std::optional<std::vector<engine::Ref<Unit>>> StageSelectCanvasBehaviour::GetEnemyInfo() const {
  const StageDataModel* stage = selectedStage.Get();
  if (!stage) return std::nullopt;
  std::vector<engine::Ref<Unit>> units;
  for (const Phase& phase : stage->phases) {
    for (const UnitTypeAndQuantity& entry : phase.unitTypesAndQuantities) {
      // The entry refers to an enemy template; its unit is read straight from the template's
      // component, without instantiating it.
      const engine::GameObject* enemy = entry.enemyUnitType.Get();
      const UnitBehaviour* behaviour = enemy ? enemy->GetComponent<UnitBehaviour>() : nullptr;
      if (!behaviour || !behaviour->character) {
        engine::Log::Error(
            engine::Str("stage ", stage->name(), ": an enemy template without unit"));
        continue;
      }
      const Unit* unit = behaviour->character.Get();
      // Duplicates are recognised by the identity of the Unit object, not by its key: phases with
      // X, Y and then Y, X yield X and Y.
      bool seen = std::any_of(units.begin(), units.end(), [unit](const engine::Ref<Unit>& known) {
        return known.Get() == unit;
      });
      if (!seen) units.push_back(behaviour->character);
    }
  }
  return units;
}

std::optional<std::vector<engine::Ref<engine::Sprite>>>
StageSelectCanvasBehaviour::GetStageItemThumbnails() const {
  const StageDataModel* stage = selectedStage.Get();
  if (!stage) return std::nullopt;
  std::vector<engine::Ref<engine::Sprite>> thumbnails;
  // Rewards without an item are skipped and repeats are kept, so an index in the result need not
  // match the index in stageItems.
  for (const StageItem& reward : stage->stageItems)
    if (const ItemDataModel* item = reward.item.Get()) thumbnails.push_back(item->thumbnail);
  return thumbnails;
}

// ---- ScrollRectToClearedStageSetter

void ScrollRectToClearedStageSetter::Start() {
  // Set depends on the chapter, scroll rect, buttons and span that Initialize gathers.
  Initialize();
  Set();
}

void ScrollRectToClearedStageSetter::Initialize() {
  if (!chapter) chapter = HeldChapter();
  // Replaces whatever the registered scrollRect field held with the component on this object.
  scrollRect = engine::Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>());
  buttons.clear();
  engine::ScrollRect* scroll = scrollRect.Get();
  if (!scroll || !scroll->content()) return;
  for (engine::Button* button :
       scroll->content()->gameObject()->GetComponentsInChildren<engine::Button>(true))
    buttons.emplace_back(button);
  if (buttons.empty()) return;
  // Maps button positions to the 0 to 1 scroll range, taking the first and last buttons found as
  // the two ends. With the first at x = 200 and the last at 1000, width is 800 and offset -0.25; a
  // button at 600 then gives 600 / 800 - 0.25 = 0.5, the first 0 and the last 1.
  width = AnchoredX(*buttons.back().Get()) - AnchoredX(*buttons.front().Get());
  offset = width == 0 ? 0 : -AnchoredX(*buttons.front().Get()) / width;
}

void ScrollRectToClearedStageSetter::Set() {
  const Chapter* shown = chapter.Get();
  if (!shown || shown->stages.empty()) return;
  const Client::StageClearManager* clears = MyInfo::StageClearManager.get();
  // A finished chapter has no stage left to clear, so the view goes to its end.
  if (clears && clears->ChapterIsClear(shown->chapterName)) {
    if (const StageDataModel* last = shown->stages.back().Get()) MoveToTargetStage(last->name());
    return;
  }
  MoveToTargetStage(GetStageToClear());
}

std::string ScrollRectToClearedStageSetter::GetStageToClear() const {
  const Chapter* shown = chapter.Get();
  if (!shown || shown->stages.empty()) return {};
  // The last stage is left out of the search because it is the fallback below, cleared or not. A
  // null entry is skipped here, whereas LockStagesOnLoad stops at one.
  for (size_t i = 0; i + 1 < shown->stages.size(); ++i) {
    const StageDataModel* stage = shown->stages[i].Get();
    if (stage && !IsClear(stage->name())) return stage->name();
  }
  const StageDataModel* last = shown->stages.back().Get();
  return last ? last->name() : std::string();
}

// Scrolls to the first button whose label equals the target. When none matches, the scroll
// position is left as it was.
void ScrollRectToClearedStageSetter::MoveToTargetStage(const std::string& targetStage) {
  engine::ScrollRect* scroll = scrollRect.Get();
  if (!scroll) return;
  for (const engine::Ref<engine::Button>& button : buttons) {
    const engine::Button* b = button.Get();
    if (!b || FirstLabel(*b) != targetStage) continue;
    // A board of one button has no span: it stays at the start.
    scroll->SetHorizontalNormalizedPosition(width == 0 ? 0 : AnchoredX(*b) / width + offset);
    return;
  }
}

// ---- SetMissionBackDisappear

void SetMissionBackDisappear::Disappear() {
  const engine::GameObject* back = missionBack.Get();
  // A trigger set while the panel is hidden could stay pending and close it at its next opening.
  if (!back || !back->activeInHierarchy()) return;
  if (engine::Animator* animator = GetComponent<engine::Animator>())
    animator->SetTrigger(StageSelectCanvasBehaviour::DISAPPEAR_TRIGGER);
}

VESTREL_TYPE(EnemiesPanelBehaviour) {
  type.Field("itemDescriptionPopupBehaviour",
             &EnemiesPanelBehaviour::itemDescriptionPopupBehaviour);
  type.Field("transparent", &EnemiesPanelBehaviour::transparent);
  type.Field("itemSlotBehaviours", &EnemiesPanelBehaviour::itemSlotBehaviours);
}

VESTREL_TYPE(StageSelectCanvasBehaviour) {
  type.Field("stageNumber", &StageSelectCanvasBehaviour::stageNumber);
  type.Field("missionBriefing", &StageSelectCanvasBehaviour::missionBriefing);
  type.Field("entryPanel", &StageSelectCanvasBehaviour::entryPanel);
  type.Field("maidEntryPortraitImages", &StageSelectCanvasBehaviour::maidEntryPortraitImages);
  type.Field("enemiesPanelBehaviour", &StageSelectCanvasBehaviour::enemiesPanelBehaviour);
  type.Field("requiredCommandPowerText", &StageSelectCanvasBehaviour::requiredCommandPowerText);
  type.Field("affordableCostColor", &StageSelectCanvasBehaviour::affordableCostColor);
  type.Field("startButton", &StageSelectCanvasBehaviour::startButton);
  type.Field("maidSelectCanvas", &StageSelectCanvasBehaviour::maidSelectCanvas);
  type.Field("backButton", &StageSelectCanvasBehaviour::backButton);
  type.Field("playerExpEarned", &StageSelectCanvasBehaviour::playerExpEarned);
  type.Field("silverEarned", &StageSelectCanvasBehaviour::silverEarned);
  type.Field("replayStoryToggle", &StageSelectCanvasBehaviour::replayStoryToggle);
  type.Field("recommendedLevel", &StageSelectCanvasBehaviour::recommendedLevel);
  type.Field("stageTimeLimitLocalizeBehaviour",
             &StageSelectCanvasBehaviour::stageTimeLimitLocalizeBehaviour);
  // Registered under this name so that the time-limit text can read it through its reference to
  // this screen.
  type.Field("timeLimit", &StageSelectCanvasBehaviour::timeLimit);
  type.Field("chapterBoard", &StageSelectCanvasBehaviour::chapterBoard);
  type.Method("UpdateStartButton", &StageSelectCanvasBehaviour::UpdateStartButton);
  type.Method("OnMaidSelectButtonClicked", &StageSelectCanvasBehaviour::OnMaidSelectButtonClicked);
  type.Method("OnStartButtonClicked", &StageSelectCanvasBehaviour::OnStartButtonClicked);
}

VESTREL_TYPE(ScrollRectToClearedStageSetter) {
  type.Field("scrollRect", &ScrollRectToClearedStageSetter::scrollRect);
}

VESTREL_TYPE(SetMissionBackDisappear) {
  type.Field("missionBack", &SetMissionBackDisappear::missionBack);
  type.Method("Disappear", &SetMissionBackDisappear::Disappear);
}

}  // namespace Vestrel
