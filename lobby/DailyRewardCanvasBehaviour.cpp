/*
 * Creates the login reward panel and switches on its day marks. Both behaviours take the template
 * from their own field or else from LoadedData, and pass the player's dailyRewardCount through
 * UpdateCheckMark to the shared ShowMarks. The lobby does this from Awake and animates the newest
 * mark with a coroutine; the settings do it on each View, replacing their previous panel.
 */
#include "lobby/DailyRewardCanvasBehaviour.h"

#include <algorithm>

#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {
using Client::MyInfo;

// Without a player the day is 0, for which ShowMarks switches nothing on.
uint32_t LoginDay() { return MyInfo::Player ? MyInfo::Player->user.dailyRewardCount : 0; }
}  // namespace

// Only switches marks on; those after `day` stay as the template has them.
engine::Transform* DailyRewardCanvasBehaviour::ShowMarks(engine::GameObject& panel, uint32_t day) {
  engine::Transform* root = panel.transform();
  if (root->childCount() == 0) return nullptr;
  engine::Transform* marks = root->GetChild(0);
  // With 8 children, day 3 gives 3 and day 9 gives 7. With no children it is -1, so the loop is
  // skipped and null returned.
  const int last = std::min<int64_t>(day, marks->childCount() - 1);
  for (int n = 1; n <= last; ++n) marks->GetChild(n)->gameObject()->SetActive(true);
  return last >= 1 ? marks->GetChild(last) : nullptr;
}

void DailyRewardCanvasBehaviour::Awake() {
  if (!MyInfo::Player || !MyInfo::Player->FinishedTutorial || !MyInfo::takenDailyLoginReward)
    return;
  engine::GameObject* panelTemplate = dailyLoginRewardPanel.Get();
  if (!panelTemplate) panelTemplate = LoadedData::FindUIPrefab(PANEL_TEMPLATE);
  if (!panelTemplate) return;
  // From here the field holds the copy, which UpdateCheckMark reads, so this must come before that
  // call.
  dailyLoginRewardPanel = engine::Ref<engine::GameObject>(
      engine::Instantiate(*panelTemplate, gameObject()->transform()));
  dailyLoginRewardPanel->SetActive(true);
  engine::Log::Info(engine::Str("daily login: day ", LoginDay()));
  UpdateCheckMark(LoginDay());
  // Cleared only once the panel exists; the earlier returns leave the flag as it was.
  MyInfo::takenDailyLoginReward = false;
}

void DailyRewardCanvasBehaviour::UpdateCheckMark(uint32_t day) {
  engine::GameObject* panel = dailyLoginRewardPanel.Get();
  if (!panel) return;
  if (engine::Transform* newest = ShowMarks(*panel, day))
    StartRoutine(DoubleToOriginalScale(engine::Ref<engine::Transform>(newest)));
}

engine::Routine DailyRewardCanvasBehaviour::DoubleToOriginalScale(
    engine::Ref<engine::Transform> mark) {
  if (!mark) co_return;
  const engine::Vector3 s = mark->localScale();
  mark->SetLocalScale({POP_SCALE * s.x, POP_SCALE * s.y, s.z});
  float t = 0;
  // Each frame takes off the square of the total time, so the shrinking speeds up. From scale 3
  // with frames of 0.1 s, the steps 0.01, 0.04, 0.09 and so on reach 0.96 after eight frames. The
  // mark is checked after each wait because its panel may be destroyed meanwhile.
  while (mark && mark->localScale().x > 1) {
    co_await engine::NextFrame{};
    if (!mark) co_return;
    t += engine::Time::unscaledDeltaTime();
    engine::Vector3 now = mark->localScale();
    mark->SetLocalScale({now.x - t * t, now.y - t * t, now.z});
  }
  // The last step usually overshoots, so x and y are set to exactly 1.
  if (mark) mark->SetLocalScale({1, 1, s.z});
}

void SettingsLoginRewardsViewBehaviour::View() {
  engine::GameObject* panelTemplate = dailyLoginRewardsPanel.Get();
  if (!panelTemplate)
    panelTemplate = LoadedData::FindUIPrefab(DailyRewardCanvasBehaviour::PANEL_TEMPLATE);
  engine::Transform* parent = gameObject()->transform();
  // The panel goes under the ancestor three levels up; a shorter chain ends in null and nothing is
  // shown.
  for (int i = 0; i < 3 && parent; ++i) parent = parent->parent();
  if (!panelTemplate || !parent) return;
  // Removes the copy from an earlier View, so panels do not pile up.
  if (engine::GameObject* old = dailyLoginRewardsInstance.Get()) engine::Destroy(old);
  dailyLoginRewardsInstance =
      engine::Ref<engine::GameObject>(engine::Instantiate(*panelTemplate, parent));
  dailyLoginRewardsInstance->SetActive(true);
  UpdateCheckMark(LoginDay());
}

void SettingsLoginRewardsViewBehaviour::UpdateCheckMark(uint32_t day) {
  if (engine::GameObject* panel = dailyLoginRewardsInstance.Get())
    DailyRewardCanvasBehaviour::ShowMarks(*panel, day);
}

VESTREL_TYPE(DailyRewardCanvasBehaviour) {
  type.Field("dailyLoginRewardPanel", &DailyRewardCanvasBehaviour::dailyLoginRewardPanel);
}

VESTREL_TYPE(SettingsLoginRewardsViewBehaviour) {
  type.Field("dailyLoginRewardsPanel", &SettingsLoginRewardsViewBehaviour::dailyLoginRewardsPanel);
  type.Method("View", &SettingsLoginRewardsViewBehaviour::View);
}

}  // namespace Vestrel
