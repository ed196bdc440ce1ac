#pragma once
// MansionDeveloperView: a developer tool of the mansion scene (developer builds only). With the
// setting "developer.mansionView" set to "shop", "ghost", "addroom", "maids" or "activities" it
// opens the furniture shop, starts a drag of the room's first piece held over another piece (a
// red ghost), opens the add-room canvas of the next floor, opens the room maid picker, or sets
// the room's first three maids resting, watering and speaking, a few frames after the room is
// entered ("room": none),
// so that `vestrel --scene Mansion --screenshot PATH` can picture each:
//
//   VESTREL_DEVELOPER_MANSIONVIEW=shop vestrel --scene Mansion --screenshot shop.png
//
// Without the setting, and in release builds, it does nothing.

#include <string>

#include "engine/core/Behaviour.h"

namespace Vestrel {

class MansionDeveloperView : public engine::Behaviour {
  VESTREL_OBJECT(MansionDeveloperView, engine::Behaviour)
 public:
  static constexpr const char* SETTING = "developer.mansionView";
  static constexpr int DELAY_FRAMES = 8;

  void Start() override;

 private:
  engine::Routine OpenLater(std::string view);
};

}  // namespace Vestrel
