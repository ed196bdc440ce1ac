/*
 * Builds the requests for signing in, linking a guest account, editing the profile, finishing
 * tutorials, reading arena standings and registering a push token, and also sends the player to
 * the sign-in scene. Reads use Get and carry no body; Auth and AddPushToken use Post, and the
 * changes to an existing account use Put. Records that hold tokens are wrapped in
 * Request::Body::Secret before they are passed on, while the others go in bare. Reauth stands
 * apart: it makes no request and works only through the scene manager and the router.
 */
#include "client/net/controllers/UserController.h"

#include "client/net/Router.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Url.h"

namespace Vestrel::Client::Controllers {

VESTREL_NESTED_TYPE(UserController, BanInfo) {
  type.Field("banDays", &UserController::BanInfo::banDays);
  type.Field("banReason", &UserController::BanInfo::banReason);
}

// The record holds two identities side by side: the keys without a prefix describe the guest, and
// those starting with "new" describe the account being linked. Swapping a pair would still
// compile, since all the members are strings.
VESTREL_NESTED_TYPE(UserController, ChangeGuestToNormalParams) {
  type.Field("platformUserId", &UserController::ChangeGuestToNormalParams::platformUserId);
  type.Field("platformIdToken", &UserController::ChangeGuestToNormalParams::platformIdToken);
  type.Field("newPlatformUserId", &UserController::ChangeGuestToNormalParams::newPlatformUserId);
  type.Field("newPlatform", &UserController::ChangeGuestToNormalParams::newPlatform);
  type.Field("newPlatformIdToken", &UserController::ChangeGuestToNormalParams::newPlatformIdToken);
  type.Field("newPlatformAuthCode",
             &UserController::ChangeGuestToNormalParams::newPlatformAuthCode);
  type.Field("newEmail", &UserController::ChangeGuestToNormalParams::newEmail);
}

VESTREL_NESTED_TYPE(UserController, ArenaInfo) {
  type.Field("arenaPoint", &UserController::ArenaInfo::arenaPoint);
  type.Field("rank", &UserController::ArenaInfo::rank);
  type.Field("bestRank", &UserController::ArenaInfo::bestRank);
}

VESTREL_NESTED_TYPE(UserController, ChangeNameParams) {
  type.Field("name", &UserController::ChangeNameParams::name);
}

VESTREL_NESTED_TYPE(UserController, SetProfileImageParams) {
  type.Field("profileImageIndex", &UserController::SetProfileImageParams::profileImageIndex);
}

VESTREL_NESTED_TYPE(UserController, AddPushTokenParams) {
  type.Field("token", &UserController::AddPushTokenParams::token);
}

std::string UserController::URL(std::string_view path) { return GroupUrl("User", path); }

engine::Routine UserController::Auth(Models::RequestTokenInfo info,
                                     Callback<Models::RequestTokenResult> callback,
                                     ErrorCallback errorHandler) {
  // Secret marks the body as one that must stay out of logs. The bare record would also be a body,
  // as in ChangeName, so leaving the wrapper out would not stand out when reading the call.
  return Request::Post<Models::RequestTokenResult>(URL("Auth"),
                                                   Request::Body::Secret(std::move(info)),
                                                   std::move(callback), std::move(errorHandler));
}

engine::Routine UserController::GetBanInfo(std::string platformUserId, Callback<BanInfo> callback,
                                           ErrorCallback errorHandler) {
  // Only the id is encoded, not the "?" and "=" around it, which must keep their meaning in the
  // URL. Joined in raw, an id such as "a&b" would be read as the value "a" followed by a second
  // parameter "b".
  return Request::Get<BanInfo>(
      URL(std::string("GetBanInfo?platformUserId=") + engine::Url::EncodeComponent(platformUserId)),
      std::move(callback), std::move(errorHandler));
}

engine::Routine UserController::ChangeGuestToNormal(ChangeGuestToNormalParams params,
                                                    Callback<Models::RequestTokenResult> callback,
                                                    ErrorCallback errorHandler) {
  // The reply type is the same as for Auth, so a caller can handle the outcome of linking just as
  // it handles a sign-in.
  return Request::Put<Models::RequestTokenResult>(URL("ChangeGuestToNormal"),
                                                  Request::Body::Secret(std::move(params)),
                                                  std::move(callback), std::move(errorHandler));
}

engine::Routine UserController::ChangeName(std::string name, TextCallback callback,
                                           ErrorCallback errorHandler) {
  return Request::Put(URL("ChangeName"), ChangeNameParams{.name = std::move(name)},
                      std::move(callback), std::move(errorHandler));
}

engine::Routine UserController::SetProfileImage(uint32_t profileImageIndex, TextCallback callback,
                                                ErrorCallback errorHandler) {
  // The index is sent as given, with no range check here.
  return Request::Put(URL("SetProfileImage"),
                      SetProfileImageParams{.profileImageIndex = profileImageIndex},
                      std::move(callback), std::move(errorHandler));
}

engine::Routine UserController::DoneTutorial(TextCallback callback, ErrorCallback errorHandler) {
  return Request::Put(URL("DoneTutorial"), Request::Body(), std::move(callback),
                      std::move(errorHandler));
}

engine::Routine UserController::DoneStoreTutorial(Callback<int64_t> callback,
                                                  ErrorCallback errorHandler) {
  // DoneTutorial uses the plain Put and gets text, but this reply is a bare number, so the type
  // argument is needed to have it delivered as int64_t.
  return Request::Put<int64_t>(URL("DoneStoreTutorial"), Request::Body(), std::move(callback),
                               std::move(errorHandler));
}

engine::Routine UserController::ArenaRank(Callback<std::vector<Models::User>> callback,
                                          ErrorCallback errorHandler) {
  return Request::Get<std::vector<Models::User>>(URL("ArenaRank"), std::move(callback),
                                                 std::move(errorHandler));
}

engine::Routine UserController::LastArenaRank(Callback<std::vector<Models::User>> callback,
                                              ErrorCallback errorHandler) {
  // The reply has the same type as that of ArenaRank, so only the path tells the two rankings
  // apart.
  return Request::Get<std::vector<Models::User>>(URL("LastArenaRank"), std::move(callback),
                                                 std::move(errorHandler));
}

engine::Routine UserController::AddPushToken(std::string token, TextCallback callback,
                                             ErrorCallback errorHandler) {
  // The record is built inside Secret, so the token is moved from the argument into the wrapped
  // body without passing through an unwrapped variable.
  return Request::Post(URL("AddPushToken"),
                       Request::Body::Secret(AddPushTokenParams{.token = std::move(token)}),
                       std::move(callback), std::move(errorHandler));
}

engine::Routine UserController::GetArenaInfo(Callback<ArenaInfo> callback,
                                             ErrorCallback errorHandler) {
  return Request::Get<ArenaInfo>(URL("GetArenaInfo"), std::move(callback), std::move(errorHandler));
}

void UserController::Reauth() {
  // The scene name must be read before GoReauthScene, while the calling screen's scene is still
  // the active one. In the reverse order, the scene to return to could already have been replaced
  // by the sign-in scene.
  Utils::Router::Remember(engine::SceneManager::activeSceneName());
  Utils::Router::GoReauthScene();
}

}  // namespace Vestrel::Client::Controllers
