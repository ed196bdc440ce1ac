#pragma once
// DailyRewardCanvasBehaviour (the lobby) and SettingsLoginRewardsViewBehaviour (the settings):
// the daily login panel. Its first child holds the day marks: child n is the mark of day n (child
// 0 is no mark). The lobby shows the panel once per grant (MyInfo::takenDailyLoginReward, only to
// a player past the tutorial), with the marks up to the current login day and the newest mark
// popping in from three times its size; the settings show it on demand without the pop-in. A day
// beyond the panel's marks shows every mark and pops the last.
//
// The pop-in counts real time, so it ends while the game is paused (time scale 0) too.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vestrel {

class DailyRewardCanvasBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(DailyRewardCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr float POP_SCALE = 3.0f;
  // The interface bundle's panel template, taken when the layout sets none.
  static constexpr const char* PANEL_TEMPLATE = "DailyLoginPanel";

  engine::Ref<engine::GameObject> dailyLoginRewardPanel;  // the template, then the panel

  void Awake() override;
  void UpdateCheckMark(uint32_t day);
  engine::Routine DoubleToOriginalScale(engine::Ref<engine::Transform> mark);

  // Shows marks 1..day of `panel` (as many as it has) and returns the newest shown, or null.
  static engine::Transform* ShowMarks(engine::GameObject& panel, uint32_t day);
};

class SettingsLoginRewardsViewBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(SettingsLoginRewardsViewBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> dailyLoginRewardsPanel;  // the template
  engine::Ref<engine::GameObject> dailyLoginRewardsInstance;

  void View();
  void UpdateCheckMark(uint32_t day);
};

}  // namespace Vestrel
