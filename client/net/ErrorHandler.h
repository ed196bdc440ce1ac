#pragma once
// ErrorHandler: where a failed server call becomes something the player sees. A screen passes one
// of these operations as the request's error handler:
//
//   StartRoutine(MaidController::LevelUp(maidId, onLevelUp, ErrorHandler::LevelUpErrorHandler));
//
// The standard handler hides the loading overlay once (the screen showed it before the call), lets
// the common check handle authorization, ban and gateway failures, and otherwise shows the error
// box with the server's message, or the handler's fallback key when the server sent none. The
// common check reacts to the failure's HTTP status (RequestError::status); a failure without a
// status (no network, no reply, a reply that does not decode) is never taken for one.
//
// The common check (CheckCommonError), in this order:
//   0. start the maintenance check (it runs on the surviving "LoadingCanvasManager"; without that
//      object it is skipped);
//   1. 401: the error box "401_ERROR_ALERT_BOX" whose button remembers the scene and opens
//      "Reauth" (UserController::Reauth); handled;
//   2. 403: the ban query (GetBanInfo with the stored "platformUserId", on the surviving overlay
//      object), whose answer shows the ban box; handled. Without the overlay object the query
//      cannot run, and the caller's own box is shown instead of nothing;
//   3. 502, 503: the error box "502_ERROR_ALERT_BOX" / "503_ERROR_ALERT_BOX"; handled;
//   4. anything else: not handled, the caller shows its own box.
//
// The battle starts (StartBattleErrorHandler, StartArenaErrorHandler) are sent while the fight
// already runs on the device. A fight whose start the server did not take cannot be recorded, so
// whatever the failure, the box's button leaves it: the start's own box and the 502/503 boxes open
// the screen the battle was chosen from ("SelectChapter", "PvpLobby"), and after a 401 the
// re-sign-in returns there instead of to the battle (CheckCommonError with `leaveTo`). A ban ends
// on the title as everywhere.
//
// The maintenance check and the ban query hide no overlay of their own: they never showed one,
// and a surplus hide would take down the overlay of another call still under way.
//
// Handlers keep no state. `battleError` (no arguments) is raised by EndBattleErrorHandler after
// its box, also when the common check handled the failure; the battle logger listens to it.
// Frame loop only.

#include <string>
#include <string_view>
#include <vector>

#include "client/net/RequestError.h"
#include "client/ui/Localizer.h"
#include "engine/core/Event.h"

namespace Vestrel::Client::Utils {

// The handlers that follow the standard steps exactly, with their fallback keys.
#define VESTREL_STANDARD_ERROR_HANDLERS(X)                                                 \
  X(NoticeErrorHandler, ErrorMessageKey("NOTICE_ERROR_ALERT_BOX"))                         \
  X(QuestRewardErrorHandler, ErrorMessageKey("QUEST_REWARD_ERROR_ALERT_BOX"))              \
  X(QuestDoneErrorHandler, ErrorMessageKey("QUEST_ERROR_ALERT_BOX"))                       \
  X(UseCouponErrorHandler, ErrorMessageKey("USE_COUPON_ERROR_ALERT_BOX"))                  \
  X(LoadBoxErrorHandler, ErrorMessageKey("RECEIVING_MAIL_ERROR_ALERT_BOX"))                \
  X(RewardReceivedErrorHandler, ErrorMessageKey("RECEIVING_REWARDS_ERROR_ALERT_BOX"))      \
  X(RewardDispatchErrorHandler, ErrorMessageKey("RECEIVING_REWARDS_ERROR_ALERT_BOX"))      \
  X(DispatchStartErrorHandler, ErrorMessageKey("DISPATCH_START_ERROR_ALERT_BOX"))          \
  X(LockChipErrorHandler, ErrorMessageKey("TOGGLE_LOCK_CHIP_ERROR_ALERT_BOX"))             \
  X(EquipChipErrorHandler, ErrorMessageKey("TOGGLE_EQUIP_UNEQUIP_CHIP_ERROR_ALERT_BOX"))   \
  X(UnequipChipErrorHandler, ErrorMessageKey("TOGGLE_EQUIP_UNEQUIP_CHIP_ERROR_ALERT_BOX")) \
  X(DisassembleChipsErrorHandler, ErrorMessageKey("DISASSEMBLE_CHIP_ERROR_ALERT_BOX"))     \
  X(UpgradeChipErrorHandler, ErrorMessageKey("LEVELUP_ERROR_ALERT_BOX"))                   \
  X(LevelUpErrorHandler, ErrorMessageKey("LEVELUP_ERROR_ALERT_BOX"))                       \
  X(UpgradeStarErrorHandler, ErrorMessageKey("OVERCLOCK_ERROR_ALERT_BOX"))                 \
  X(BuySkinErrorHandler, ErrorMessageKey("BUY_SKIN_ERROR_ALERT_BOX"))                      \
  X(SetSkinErrorHandler, ErrorMessageKey("SET_SKIN_ERROR_ALERT_BOX"))                      \
  X(SetProfileImageErrorHandler, ErrorMessageKey("CHANGE_PROFILE_IMAGE_ERROR_ALERT_BOX"))  \
  X(ChangeNameErrorHandler, ErrorMessageKey("SET_MASTER_NAME_ERROR_ALERT_BOX"))            \
  X(CheckTutorialOverErrorHandler, ErrorMessageKey("CHECK_TUTORIAL_OVER_ERROR_ALERT_BOX")) \
  X(TutorialGachaMaidErrorHandler, ErrorMessageKey("MAID_GACHA_ERROR_ALERT_BOX"))          \
  X(GachaMaidErrorHandler, ErrorMessageKey("MAID_GACHA_ERROR_ALERT_BOX"))                  \
  X(GachaChipErrorHandler, ErrorMessageKey("CHIP_GACHA_ERROR_ALERT_BOX"))                  \
  X(FreeItemPurchasedErrorHandler, ErrorMessageKey("ITEM_PURCHASE_ERROR_ALERT_BOX"))       \
  X(PaidGarnetItemPurchasedErrorHandler, ErrorMessageKey("ITEM_PURCHASE_ERROR_ALERT_BOX")) \
  X(UseItemErrorHandler, ErrorMessageKey("USE_ITEM_ERROR_ALERT_BOX"))                      \
  X(GetMyArenaInfoErrorHandler, ErrorMessageKey("GET_ARENA_INFORMATION_ERROR_ALERT_BOX"))  \
  X(ArenaUserErrorHandler, ErrorMessageKey("ARENAUSER_ERROR_ALERT_BOX"))                   \
  X(EndArenaErrorHandler, ErrorMessageKey("END_ARENA_ERROR_ALERT_BOX"))                    \
  X(AuthErrorHandler, ErrorMessageKey("AUTH_ERROR_ALERT_BOX"))                             \
  X(BuyFurnitureErrorHandler, ErrorMessageKey("BUY_FURNITURE_ERROR_ALERT_BOX"))            \
  X(AddRoomErrorHandler, ErrorMessageKey("ADD_ROOM_ERROR_ALERT_BOX"))                      \
  X(PlaceMaidErrorHandler, ErrorMessageKey("PLACE_MAID_ERROR_ALERT_BOX"))                  \
  X(UnplaceFurnitureErrorHandler, ErrorMessageKey("UNPLACE_FURNITURE_ERROR_ALERT_BOX"))    \
  X(DestroyFurnitureErrorHandler, ErrorMessageKey("DESTROY_FURNITURE_ERROR_ALERT_BOX"))    \
  X(UseFurnitureErrorHandler, ErrorMessageKey("USE_FURNITURE_ERROR_ALERT_BOX"))

class ErrorHandler {
 public:
  // Scene and key names.
  static constexpr const char* TITLE_SCENE = "Title";
  static constexpr const char* PVP_LOBBY_SCENE = "PvpLobby";
  static constexpr const char* SELECT_CHAPTER_SCENE = "SelectChapter";
  static constexpr const char* ARENA_SEASON_END_MESSAGE =
      "You can't fight in the arena for 5 hours after the end of the season.";
  static constexpr const char* BAN_INFO_FALLBACK = "Cannot Get Ban Info";

  static engine::Event<>& battleError();

  // True when the failure was handled here (authorization, ban, gateway).
  static bool CheckCommonError(const RequestError& error);
  // The same, for a failure that ends the screen: the 502/503 boxes' buttons open `leaveTo`, and
  // the 401 box's re-sign-in returns to `leaveTo` instead of the active scene.
  static bool CheckCommonError(const RequestError& error, const char* leaveTo);
  // The error box with the code line `errorCode` and, as message, `errorMessage` when it is not
  // empty, else `alternativeString` (a fallback key).
  static void Show(const std::string& errorCode, const std::string& errorMessage,
                   const std::string& alternativeString);

  static void CheckServerMaintenanceFunction();
  static void CheckServerMaintenanceCallback(bool isUnderMaintenance);
  static void CheckServermaintenanceErrorHandler();
  static void GetBanInfoCallback(uint32_t banDays, const std::string& banReason);
  static void GetBanInfoErrorHandler(const RequestError& error);

#define VESTREL_DECLARE_HANDLER(name, key) static void name(const RequestError& error);
  VESTREL_STANDARD_ERROR_HANDLERS(VESTREL_DECLARE_HANDLER)
#undef VESTREL_DECLARE_HANDLER

  // Standard, with the debug line "여기" after the hide.
  static void PlaceFurnitureErrorHandler(const RequestError& error);
  static void MoveFurnitureErrorHandler(const RequestError& error);
  // Standard, then always raises battleError.
  static void EndBattleErrorHandler(const RequestError& error);
  // No common check: hide the overlay, then the error box.
  static void ArenaRankErrorHandler(const RequestError& error);
  // The box's button opens "PvpLobby", for every failure (see above); the season's end text shows
  // the plain alert.
  static void StartArenaErrorHandler(const RequestError& error);
  // Leaves the overlay alone; the box's button opens "SelectChapter", for every failure.
  static void StartBattleErrorHandler(const RequestError& error);
  // The box's button opens "Title".
  static void TermsAndPrivacyErrorHandler(const RequestError& error);
  // 403 and 500 have messages of their own (no ban query, no maintenance check).
  static void ChangeGuestToNormalErrorHandler(const RequestError& error);
  // The refresh-token sign-in: 403 the ban query, 502 its box, anything else "Login".
  static void RequestTokenErrorHandler(const RequestError& error);

  // The handlers above with their fallback keys, for tests that sweep them.
  struct Entry {
    const char* name;
    void (*handler)(const RequestError&);
    std::string_view fallbackKey;
  };
  static const std::vector<Entry>& StandardHandlers();

 private:
  static void Standard(const RequestError& error, std::string_view fallbackKey);
  // Starts the ban query on the surviving overlay object; false when there is none.
  static bool RunBanQuery();
};

}  // namespace Vestrel::Client::Utils
