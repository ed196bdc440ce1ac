/*
 * Takes a mission from idle to running to collected, with dispatchEntry as the list of maid keys
 * shared by the requests, the figures and the voice lines. A tap on the timer button opens the
 * member picker or sends the reward request, and both the picker and the popup's repeat button
 * lead to SendStart. Each request sets requestPending_, shows the loading canvas and comes back
 * through a callback that holds a Ref to the view. The player's caches in MyInfo are tested for
 * null before use and change only once the server has replied.
 */
#include "lobby/DispatchViewBehaviour.h"

#include <algorithm>
#include <optional>

#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "client/ui/UISpineViewBehaviour.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/ItemDataModel.h"
#include "data/logics/Utility.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "lobby/DispatchRules.h"
#include "lobby/DispatchTimerView.h"
#include "lobby/story/Speakers.h"

namespace Vestrel {

using Client::MyInfo;
using Client::Controllers::DispatchController;

// The strings are separate from the C++ names, so renaming a member doesn't rename its entry here.
// Fields left out, such as dispatchEntry and voiceAudioSource, are filled by code at run time.
VESTREL_TYPE(DispatchViewBehaviour) {
  type.Field("dispatchDataModel", &DispatchViewBehaviour::dispatchDataModel);
  type.Field("dispatchTimerView", &DispatchViewBehaviour::dispatchTimerView);
  type.Field("rewardsPanel", &DispatchViewBehaviour::rewardsPanel);
  type.Field("requiredTimeText", &DispatchViewBehaviour::requiredTimeText);
  type.Method("TimerButtonClicked", &DispatchViewBehaviour::TimerButtonClicked);
}

// popupOpener is left out because ShowPopup sets it each time the popup opens.
VESTREL_TYPE(DispatchConfirmPopupBehaviour) {
  type.Field("confirmPopup", &DispatchConfirmPopupBehaviour::confirmPopup);
  type.Field("images", &DispatchConfirmPopupBehaviour::images);
  type.Field("rewardCounts", &DispatchConfirmPopupBehaviour::rewardCounts);
  type.Method("Again", &DispatchConfirmPopupBehaviour::Again);
}

// ---- the mission view

void DispatchViewBehaviour::FindPopup() {
  // A popup found once is kept. While the reference is empty each call searches again, so Awake,
  // Start and the reward callback can all call this.
  if (dispatchConfirmPopupBehaviour) return;
  if (engine::GameObject* holder = engine::GameObject::Find(POPUP_OBJECT))
    dispatchConfirmPopupBehaviour = engine::Ref<DispatchConfirmPopupBehaviour>(
        holder->GetComponent<DispatchConfirmPopupBehaviour>());
}

// The order in which the figures are found decides which maid each one shows, because ShowFigures
// pairs the two lists by index.
void DispatchViewBehaviour::Awake() {
  FindPopup();
  uiSpineViewBehaviours.clear();
  for (UISpineViewBehaviour* figure :
       gameObject()->GetComponentsInChildren<UISpineViewBehaviour>(true))
    uiSpineViewBehaviours.emplace_back(figure);
  // The parent's source; when the parent has none, the nearest one above it (the screen's).
  if (engine::Transform* parent = transform()->parent())
    voiceAudioSource = engine::Ref<engine::AudioSource>(
        parent->gameObject()->GetComponentInParent<engine::AudioSource>());
  // This has to be in place before Start calls SetView: a mission whose time ran out earlier gets
  // a remaining time of 0 or less there, and its Finished event must already reach the figures.
  if (DispatchTimerView* timer = dispatchTimerView.Get())
    timer->Finished.Add(this, &DispatchViewBehaviour::OnTimerFinished);
}

void DispatchViewBehaviour::Start() {
  FindPopup();  // views made while their screen wakes up come before the popup is active
  SetView();
}

// The result is a reference, so the case without a mission needs a string that outlives the call.
const std::string& DispatchViewBehaviour::TitleKey() const {
  static const std::string none;
  const DispatchDataModel* mission = dispatchDataModel.Get();
  return mission ? mission->titleKey : none;
}

// Tells whether the mission has a record, not whether time is left: a mission whose countdown has
// ended still counts as running, and that is how a tap on the collect button gets to the reward
// request. Without MyDispatches the mission counts as idle.
bool DispatchViewBehaviour::Running() const {
  bool exists = false;
  if (const Client::MyDispatches* dispatches = MyInfo::MyDispatches.get())
    dispatches->ElapsedTimeLength(TitleKey(), exists);
  return exists;
}

// A maid the player doesn't own is logged and skipped, so the list can be shorter than the crew
// that was sent. With three maids sent and one not owned, two keys come back, and a view with
// three figures then gets the mismatch box from ShowFigures.
std::vector<std::string> DispatchViewBehaviour::RunningMaids() const {
  std::vector<std::string> keys;
  if (const Client::MyDispatches* dispatches = MyInfo::MyDispatches.get())
    for (const std::optional<std::string>& key : dispatches->GetOccupiedMaids(TitleKey())) {
      if (key)
        keys.push_back(*key);
      else
        engine::Log::Error("dispatch " + TitleKey() +
                           ": a dispatched maid the player does not own");
    }
  return keys;
}

void DispatchViewBehaviour::SetView() {
  const DispatchDataModel* mission = dispatchDataModel.Get();
  if (!mission) {
    engine::Log::Error("dispatch view " + gameObject()->name() + ": no mission");
    return;
  }
  if (engine::Text* text = requiredTimeText.Get())
    text->SetText(DispatchTime::Duration(mission->timeLength));
  SetRewardsPanel();
  DispatchTimerView* timer = dispatchTimerView.Get();
  bool exists = false;
  engine::TimeSpan elapsed = engine::TimeSpan::Zero();
  if (const Client::MyDispatches* dispatches = MyInfo::MyDispatches.get())
    elapsed = dispatches->ElapsedTimeLength(mission->titleKey, exists);
  // False both for a mission without a record and when MyDispatches is missing. The view then
  // stays idle and dispatchEntry keeps what it held.
  if (!exists) {
    if (timer) timer->ShowDispatchName(mission->titleKey);
    return;
  }
  // The figures are shown before the timer starts, because a timer given 0 or less raises Finished
  // and OnTimerFinished then works on figures that already have their maids.
  dispatchEntry = RunningMaids();
  ShowFigures();
  // With a length of 3600 and 3000 seconds elapsed, 600 are left. With 4000 elapsed the result is
  // -400, which the timer treats as done.
  if (timer)
    timer->ShowTimeLength(mission->timeLength - static_cast<float>(elapsed.TotalSeconds()));
}

// Reward i goes to child i of the panel, whose own child 0 holds the picture and child 1 the
// count. Changing the order of these children in the scene changes what is filled. All places are
// hidden first, so a second call leaves nothing from the one before.
void DispatchViewBehaviour::SetRewardsPanel() {
  engine::Transform* panel = rewardsPanel.Get();
  const DispatchDataModel* mission = dispatchDataModel.Get();
  if (!panel || !mission) return;
  for (int i = 0; i < panel->childCount(); ++i) panel->GetChild(i)->gameObject()->SetActive(false);
  for (size_t i = 0; i < mission->rewards.size(); ++i) {
    const StageItem& reward = mission->rewards[i];
    // With three places and four rewards the loop stops at i = 3, after the first three have been
    // shown, and logs once however many rewards are left over.
    if (static_cast<int>(i) >= panel->childCount()) {
      engine::Log::Error("dispatch " + mission->titleKey + ": more rewards than reward places");
      break;
    }
    const ItemDataModel* item = reward.item.Get();
    if (!item) continue;  // an empty entry keeps its place hidden
    engine::GameObject* place = panel->GetChild(static_cast<int>(i))->gameObject();
    place->SetActive(true);
    engine::Transform* t = place->transform();
    if (t->childCount() > 0)
      if (auto* image = t->GetChild(0)->gameObject()->GetComponent<engine::Image>()) {
        image->SetSprite(item->thumbnail.Get());
        image->SetNativeSize();
      }
    if (t->childCount() > 1)
      if (auto* count = t->GetChild(1)->gameObject()->GetComponent<engine::Text>()) {
        // A quantity of 1 or less only disables the text; its old string stays in it, unseen.
        count->SetEnabled(reward.quantity > 1);
        if (reward.quantity > 1) count->SetText(std::to_string(reward.quantity));
      }
  }
}

// All or nothing: when the numbers differ, no figure is changed and the player sees both numbers.
void DispatchViewBehaviour::ShowFigures() {
  if (dispatchEntry.size() != uiSpineViewBehaviours.size()) {
    AlertBoxCreator::CreateErrorAlertBox("", FIGURE_COUNT_MESSAGE +
                                                 std::to_string(dispatchEntry.size()) + "/" +
                                                 std::to_string(uiSpineViewBehaviours.size()));
    return;
  }
  for (size_t i = 0; i < dispatchEntry.size(); ++i)
    if (UISpineViewBehaviour* figure = uiSpineViewBehaviours[i].Get())
      figure->Show(dispatchEntry[i]);
}

// Speaks for one maid of dispatchEntry, picked at random. A missing voice pack, source or clip
// means silence, not an error.
void DispatchViewBehaviour::PlayVoice(bool start) {
  // An empty list has no valid index to pick. Below, the upper bound has to be exclusive: with
  // three maids the index must be 0, 1 or 2.
  if (dispatchEntry.empty()) return;
  const std::string& key = dispatchEntry[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(dispatchEntry.size())))];
  MaidVoicePack* pack = SecretarySpeakerBehaviour::FindVoicePack(
      Common::Logics::Utility::ExtractMaidEnglishName(key));
  engine::AudioSource* source = voiceAudioSource.Get();
  if (!pack || !source) return;
  const AudioClipRef& clip = start ? pack->dispatchStart : pack->dispatchEnd;
  if (!clip) return;
  // Views under the same parent find the same source, and it holds one clip, so a later line takes
  // the place of an earlier one.
  source->clip = clip;
  source->Play();
}

// Empty ids are dropped. RaiseQuests is called even when none remain, with an empty list.
void DispatchViewBehaviour::RaiseQuestEvent(const char* eventName) {
  std::vector<std::string> ids;
  if (const Client::QuestManager* quests = MyInfo::QuestManager.get())
    for (std::string& id : quests->GetTypesByEventName(eventName))
      if (!id.empty()) ids.push_back(std::move(id));
  Client::QuestEventHandler::RaiseQuests(*this, ids);
}

// One button with two meanings: Running decides between picking maids and collecting the reward.
void DispatchViewBehaviour::TimerButtonClicked() {
  if (requestPending_ || !dispatchDataModel) return;
  if (!Running()) {
    SelectDispatchedMaids();
    return;
  }
  // Set before the routine starts, so a callback that clears the flag can't be overwritten by this
  // line afterwards.
  requestPending_ = true;
  // The view may be destroyed while the request is out, so the callbacks look it up through the
  // Ref. The error handler is called even when the view is gone.
  engine::Ref<DispatchViewBehaviour> self(this);
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(DispatchController::Reward(
      TitleKey(),
      [self](const std::vector<DispatchReward>& rewards) {
        if (DispatchViewBehaviour* view = self.Get()) view->RewardDispatchCallback(rewards);
      },
      [self](const Client::Utils::RequestError& error) {
        if (DispatchViewBehaviour* view = self.Get()) view->requestPending_ = false;
        Client::Utils::ErrorHandler::RewardDispatchErrorHandler(error);
      }));
  // Read from the records while the mission still has one, since RewardDispatchCallback ends it.
  // The repeat button sends this same list later. The voice line doesn't wait for the reply.
  dispatchEntry = RunningMaids();
  PlayVoice(false);
}

// The picker is searched for on first use and then kept. It receives this view as the mission to
// pick for, and the chosen maids come back through OnDispatchStarted.
void DispatchViewBehaviour::SelectDispatchedMaids() {
  if (!dispatchMaidSelectBehaviour)
    dispatchMaidSelectBehaviour = engine::Ref<DispatchMaidSelectBehaviour>(
        engine::FindObjectOfType<DispatchMaidSelectBehaviour>());
  DispatchMaidSelectBehaviour* picker = dispatchMaidSelectBehaviour.Get();
  if (!picker) {
    engine::Log::Error("dispatch: no member picker in the scene");
    return;
  }
  picker->SelectMaidsToDispatch(this);
}

// The pending test comes before the assignment: DispatchStartCallback reads dispatchEntry again,
// so the list must not be replaced while a start is waiting for its reply.
void DispatchViewBehaviour::OnDispatchStarted(const std::vector<std::string>& maidNames) {
  if (requestPending_) return;
  dispatchEntry.assign(maidNames.begin(), maidNames.end());
  SendStart();
}

// Has no guards of its own. Both callers test requestPending_ first, and the repeat path also runs
// EntryVerified. The ids follow the order of dispatchEntry.
void DispatchViewBehaviour::SendStart() {
  std::vector<int64_t> ids;
  if (const Client::MyMaids* maids = MyInfo::MyMaids.get())
    for (const std::string& key : dispatchEntry) ids.push_back(maids->GetMaidId(key));
  requestPending_ = true;
  engine::Ref<DispatchViewBehaviour> self(this);
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(DispatchController::Start(
      TitleKey(), ids,
      [self](const std::string&) {
        if (DispatchViewBehaviour* view = self.Get()) view->DispatchStartCallback();
      },
      [self](const Client::Utils::RequestError& error) {
        if (DispatchViewBehaviour* view = self.Get()) view->requestPending_ = false;
        Client::Utils::ErrorHandler::DispatchStartErrorHandler(error);
      }));
}

// dispatchEntry still holds the crew of the run just collected. If the rules no longer accept it,
// the player gets the alert and nothing is sent.
void DispatchViewBehaviour::OnDispatchRestarted() {
  if (requestPending_) return;
  if (!EntryVerified()) {
    AlertBoxCreator::CreateAlertBox("CANT_DISPATCH_MAID_INCLUDED_ALERT_BOX");
    return;
  }
  SendStart();
}

// Without a mission the result is false, so a repeat ends at the alert.
bool DispatchViewBehaviour::EntryVerified() const {
  const DispatchDataModel* mission = dispatchDataModel.Get();
  return mission && DispatchRules::EntryVerified(*mission, dispatchEntry);
}

void DispatchViewBehaviour::DispatchStartCallback() {
  // The flag and the canvas are reset before the early return below, so a view that has lost its
  // mission doesn't stay locked behind the loading screen.
  requestPending_ = false;
  LoadingCanvasBehaviour::HideCanvas();
  const DispatchDataModel* mission = dispatchDataModel.Get();
  if (!mission) return;
  std::vector<int64_t> ids;
  if (const Client::MyMaids* maids = MyInfo::MyMaids.get())
    for (const std::string& key : dispatchEntry) ids.push_back(maids->GetMaidId(key));
  if (Client::MyDispatches* dispatches = MyInfo::MyDispatches.get())
    dispatches->DispatchStarted(mission->titleKey, ids);
  // When the numbers differ the line is skipped, as ShowFigures then puts up its box instead of
  // the maids.
  if (dispatchEntry.size() == uiSpineViewBehaviours.size()) PlayVoice(true);
  ShowFigures();
  if (DispatchTimerView* timer = dispatchTimerView.Get())
    timer->ShowTimeLength(mission->timeLength);
  RaiseQuestEvent(START_EVENT);
}

// Pictures and counts are gathered first, then the rewards are booked, the view goes back to idle
// and the popup opens last. dispatchEntry is left as it is for the repeat button.
void DispatchViewBehaviour::RewardDispatchCallback(const std::vector<DispatchReward>& rewards) {
  requestPending_ = false;
  LoadingCanvasBehaviour::HideCanvas();
  std::vector<engine::Sprite*> pictures;
  std::vector<uint32_t> counts;
  for (const DispatchReward& reward : rewards) {
    // A reward without a category takes the same path as an unknown one.
    const std::string category = reward.Category.value_or("");
    const ItemDataModel* data = nullptr;
    if (category == "Item" || category == "Silver" || category == "Garnet")
      data = LoadedData::FindItemData(reward.Type);
    else if (category == "Chip")
      data = LoadedData::FindChipData(reward.Type);
    else
      AlertBoxCreator::CreateErrorAlertBox(UNKNOWN_CATEGORY_CODE, UNKNOWN_CATEGORY_MESSAGE);
    // An unknown category has already shown its box, so only a known category whose definition is
    // missing is logged here.
    if (data)
      pictures.push_back(data->thumbnail.Get());
    else if (category == "Item" || category == "Silver" || category == "Garnet" ||
             category == "Chip")
      engine::Log::Error("dispatch reward without a definition: " + reward.Type);
    // Pushed even when no picture was. Three rewards of which one is unknown give two pictures and
    // three counts, and ShowPopup then hides the counts because they no longer line up.
    counts.push_back(reward.Count);
  }
  AddRewards(rewards);
  if (DispatchTimerView* timer = dispatchTimerView.Get()) timer->ShowDispatchName(TitleKey());
  for (const engine::Ref<UISpineViewBehaviour>& figure : uiSpineViewBehaviours)
    if (UISpineViewBehaviour* f = figure.Get()) f->Hide();
  RaiseQuestEvent(COMPLETE_EVENT);
  // The record ends before the popup opens, so the mission is already idle when the repeat button
  // can be pressed.
  if (Client::MyDispatches* dispatches = MyInfo::MyDispatches.get())
    dispatches->DispatchFinished(TitleKey());
  FindPopup();
  if (DispatchConfirmPopupBehaviour* popup = dispatchConfirmPopupBehaviour.Get())
    popup->ShowPopup(pictures, counts, this);
  else
    engine::Log::Error(std::string("dispatch: no reward popup on ") + POPUP_OBJECT);
}

// Amounts are added to the caches, not set, so this must run once per reply. Items and chips keep
// the rewardId from the server; silver and garnet are plain sums in the wallet.
void DispatchViewBehaviour::AddRewards(const std::vector<DispatchReward>& rewards) {
  Client::MyInventory* inventory = MyInfo::Inventory.get();
  Client::MyWallet* wallet = MyInfo::Wallet.get();
  for (const DispatchReward& reward : rewards) {
    const std::string category = reward.Category.value_or("");
    if (category == "Item") {
      if (inventory) inventory->AddNonProperItem(reward.Type, reward.rewardId, reward.Count);
    } else if (category == "Chip") {
      if (inventory) inventory->AddChip(reward.Type, reward.rewardId);
    } else if (category == "Silver") {
      if (wallet) wallet->EarnSilver(reward.Count);
    } else if (category == "Garnet") {
      if (wallet) wallet->EarnGarnet(reward.Count);
    } else {
      // The player was told when the pictures were chosen.
      engine::Log::Error("dispatch reward of an unknown category: " + category);
    }
  }
}

// Only the figures change here. The record stays until the reward reply, so the next tap on the
// button collects.
void DispatchViewBehaviour::OnTimerFinished() {
  for (const engine::Ref<UISpineViewBehaviour>& figure : uiSpineViewBehaviours)
    if (UISpineViewBehaviour* f = figure.Get()) f->Complete();
}

// ---- the reward popup

void DispatchConfirmPopupBehaviour::ShowPopup(const std::vector<engine::Sprite*>& sprites,
                                              const std::vector<uint32_t>& counts,
                                              DispatchViewBehaviour* opener) {
  if (engine::GameObject* popup = confirmPopup.Get()) popup->SetActive(true);
  popupOpener = engine::Ref<DispatchViewBehaviour>(opener);
  // Everything is cleared first, so a shorter list shows nothing left over from the last popup.
  for (const engine::Ref<engine::Image>& image : images)
    if (engine::Image* i = image.Get()) i->SetEnabled(false);
  for (const engine::Ref<engine::Text>& count : rewardCounts)
    if (engine::Text* t = count.Get()) t->SetText("");
  if (sprites.size() > images.size())
    engine::Log::Error("dispatch popup: " + std::to_string(sprites.size()) + " rewards for " +
                       std::to_string(images.size()) + " pictures");
  // The caller adds a count for every reward and at most one picture for each, so passing this
  // test means equal lengths, and counts[i] belongs to sprites[i]. A new caller has to keep to
  // that.
  const bool showCounts = counts.size() <= sprites.size();
  for (size_t i = 0; i < sprites.size() && i < images.size(); ++i) {
    if (engine::Image* image = images[i].Get()) {
      image->SetEnabled(true);
      image->SetSprite(sprites[i]);
      image->SetNativeSize();
    }
    if (!showCounts || i >= rewardCounts.size()) continue;
    if (engine::Text* text = rewardCounts[i].Get())
      text->SetText(counts[i] == 1 ? std::string() : std::to_string(counts[i]));
  }
}

// The popup closes whether or not a new start was sent, and also when the opener is gone.
void DispatchConfirmPopupBehaviour::Again() {
  if (DispatchViewBehaviour* opener = popupOpener.Get()) opener->OnDispatchRestarted();
  if (engine::GameObject* popup = confirmPopup.Get()) popup->SetActive(false);
}

}  // namespace Vestrel
