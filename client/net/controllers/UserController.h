#pragma once
// UserController: sign-in, tokens, account, profile, arena standing, push token.
// Paths below /api/User/. Every operation fills its request record from its arguments and returns
// the idle routine of a Request verb; the calling screen runs it. Nothing here keeps state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/controllers/ControllerSupport.h"
#include "client/net/models/Models.h"

namespace Vestrel::Client::Controllers {

class UserController {
 public:
  struct BanInfo {
    VESTREL_RECORD(BanInfo)

    uint32_t banDays = 0;
    std::string banReason;

    bool operator==(const BanInfo&) const = default;
  };

  // The account link request. It carries platform tokens: never logged.
  struct ChangeGuestToNormalParams {
    VESTREL_RECORD(ChangeGuestToNormalParams)

    std::string platformUserId;  // the guest identity
    std::string platformIdToken;
    std::string newPlatformUserId;
    std::string newPlatform;
    std::string newPlatformIdToken;
    std::string newPlatformAuthCode;
    std::string newEmail;

    bool operator==(const ChangeGuestToNormalParams&) const = default;
  };

  struct ArenaInfo {
    VESTREL_RECORD(ArenaInfo)

    uint32_t arenaPoint = 0;
    uint32_t rank = 0;
    uint32_t bestRank = 0;

    bool operator==(const ArenaInfo&) const = default;
  };

  struct ChangeNameParams {
    VESTREL_RECORD(ChangeNameParams)

    std::string name;

    bool operator==(const ChangeNameParams&) const = default;
  };

  struct SetProfileImageParams {
    VESTREL_RECORD(SetProfileImageParams)

    uint32_t profileImageIndex = 0;

    bool operator==(const SetProfileImageParams&) const = default;
  };

  struct AddPushTokenParams {
    VESTREL_RECORD(AddPushTokenParams)

    std::string token;

    bool operator==(const AddPushTokenParams&) const = default;
  };

  // Config::ServerUrl() + "/api/User/" + path.
  static std::string URL(std::string_view path);

  // POST "Auth" RequestTokenInfo -> RequestTokenResult. Sign-in with a platform code or the refresh
  // token (GrantTypes).
  static engine::Routine Auth(Models::RequestTokenInfo info,
                              Callback<Models::RequestTokenResult> callback,
                              ErrorCallback errorHandler);
  // GET "GetBanInfo?platformUserId=<id>" -> BanInfo.
  static engine::Routine GetBanInfo(std::string platformUserId, Callback<BanInfo> callback,
                                    ErrorCallback errorHandler);
  // PUT "ChangeGuestToNormal" ChangeGuestToNormalParams -> RequestTokenResult. Links the guest
  // account to a platform account.
  static engine::Routine ChangeGuestToNormal(ChangeGuestToNormalParams params,
                                             Callback<Models::RequestTokenResult> callback,
                                             ErrorCallback errorHandler);
  // PUT "ChangeName" ChangeNameParams -> text.
  static engine::Routine ChangeName(std::string name, TextCallback callback,
                                    ErrorCallback errorHandler);
  // PUT "SetProfileImage" SetProfileImageParams -> text.
  static engine::Routine SetProfileImage(uint32_t profileImageIndex, TextCallback callback,
                                         ErrorCallback errorHandler);
  // PUT "DoneTutorial" "{}" -> text.
  static engine::Routine DoneTutorial(TextCallback callback, ErrorCallback errorHandler);
  // PUT "DoneStoreTutorial" "{}" -> int64_t. The reply is the id of the maid granted by the shop
  // tutorial.
  static engine::Routine DoneStoreTutorial(Callback<int64_t> callback, ErrorCallback errorHandler);
  // GET "ArenaRank" -> list of User. The current ranking, best first.
  static engine::Routine ArenaRank(Callback<std::vector<Models::User>> callback,
                                   ErrorCallback errorHandler);
  // GET "LastArenaRank" -> list of User. Last week's ranking.
  static engine::Routine LastArenaRank(Callback<std::vector<Models::User>> callback,
                                       ErrorCallback errorHandler);
  // POST "AddPushToken" AddPushTokenParams -> text. Registers the device's push token (a credential
  // of the device: never logged).
  static engine::Routine AddPushToken(std::string token, TextCallback callback,
                                      ErrorCallback errorHandler);
  // GET "GetArenaInfo" -> ArenaInfo.
  static engine::Routine GetArenaInfo(Callback<ArenaInfo> callback, ErrorCallback errorHandler);
  // No request: remembers the active scene as the one to return to after signing in
  // (Router::Remember: not "Reauth" or "Login" themselves) and loads the scene "Reauth".
  static void Reauth();
};

}  // namespace Vestrel::Client::Controllers
