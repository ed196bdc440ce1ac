#pragma once
// Two views of the arena.
//
// ArenaResultViewBehaviour: the arena scene's result panel. A win or a loss shows the panel as
// every mode's screen does and raises the quests of "arenaWin" or "arenaLose" (whatever the log's
// verdict). The point change ("+N"/"-N") is written by the arena manager once the end reply has
// come; until then the point text stays disabled. Back goes to "PvpLobby".
//
// ArenaEvaluationViewBehaviour: the days, hours and minutes left until the weekly arena
// evaluation (Monday 00:00 local time), for its localized text ([d], [h], [m]). From Monday 00:00
// to 04:59 the evaluation is running and all three are 0. Computed when created and then every
// second of real time while the component stays enabled; once found disabled, it stops.

#include <cstdint>
#include <string>

#include "battle/flow/BattleResultView.h"
#include "engine/assets/DateTime.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class LocalizeBehaviour;

class ArenaResultViewBehaviour : public BattleResultViewManager {
  VESTREL_OBJECT(ArenaResultViewBehaviour, BattleResultViewManager)
 public:
  static constexpr const char* LOBBY_SCENE = "PvpLobby";

  engine::Ref<engine::Text> arenaPointText;

  void StartStep() override;
  void OnStageClear() override;
  void OnGameOver() override;
  void OnBackButtonPressed() override;
  void SetArenaPointText(const std::string& text);
};

class ArenaEvaluationViewBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ArenaEvaluationViewBehaviour, engine::Behaviour)
 public:
  struct Left {
    int32_t d = 0;
    int32_t h = 0;
    int32_t m = 0;
    bool operator==(const Left&) const = default;
  };

  int32_t d = 0;
  int32_t h = 0;
  int32_t m = 0;
  engine::Ref<LocalizeBehaviour> localizeBehaviour;

  void Awake() override;
  // What is left at local time `now` until the next evaluation.
  static Left TimeLeft(const engine::DateTime& now);
  void Refresh();

 private:
  engine::Routine RefreshRoutine();
};

}  // namespace Vestrel
