/*
 * Runs the arena lobby: the player's squad and start button, the ranking with its growing
 * leaderboard, and the view of another player's squad. Awake takes the last arena squad into
 * maidEntry and passes it to the scene carrier, whose team the start button checks before leaving
 * for the arena. Start sends two independent requests, for the ranking and for the player's own
 * standing, and their replies may arrive in either order. Leaderboard rows are made in chunks: the
 * last row of a chunk watches its own height and asks the lobby for the next one. The picker's
 * squad comes in through SetMaidEntryPortraits, which repeats the steps of Awake.
 */
#include "lobby/PvpLobbyCanvasBehaviour.h"

#include <algorithm>
#include <cctype>

#include "battle/flow/SceneData.h"
#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/state/MyMaids.h"
#include "client/state/MyWallet.h"
#include "client/state/QuestManager.h"
#include "client/ui/LocalizeBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/ItemDataModel.h"
#include "data/definitions/Unit.h"
#include "data/logics/Utility.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "lobby/SquadOrder.h"

namespace Vestrel {

using Client::MyInfo;
using Client::Controllers::ArenaController;
using Client::Controllers::UserController;
using VestrelServer::Common::Logics::Rating::TierCalculator;
namespace Possessions = Client::Models::Possessions;

// Shared by the rows and found by the first press, so later presses skip the search by name.
engine::Ref<OtherUserArenaMaidViewBehaviour> PlayerInfoView::otherUserView;

VESTREL_ENGINE_STATE(PlayerInfoView::otherUserView);

VESTREL_TYPE(PlayerInfoView) {
  type.Field("rankText", &PlayerInfoView::rankText);
  type.Field("profileImage", &PlayerInfoView::profileImage);
  type.Field("tierImage", &PlayerInfoView::tierImage);
  type.Field("idText", &PlayerInfoView::idText);
  type.Field("scoreText", &PlayerInfoView::scoreText);
  type.Method("ButtonClicked", &PlayerInfoView::ButtonClicked);
}

VESTREL_TYPE(PvpLobbyCanvasBehaviour) {
  type.Field("topPlayerInfoViews", &PvpLobbyCanvasBehaviour::topPlayerInfoViews);
  type.Field("myInfoView", &PvpLobbyCanvasBehaviour::myInfoView);
  type.Field("entryPanel", &PvpLobbyCanvasBehaviour::entryPanel);
  type.Field("maidEntryPortraitImages", &PvpLobbyCanvasBehaviour::maidEntryPortraitImages);
  type.Field("maidSelectCanvas", &PvpLobbyCanvasBehaviour::maidSelectCanvas);
  type.Field("leaderboardPanel", &PvpLobbyCanvasBehaviour::leaderboardPanel);
  type.Field("leaderboardElement", &PvpLobbyCanvasBehaviour::leaderboardElement);
  type.Field("startButton", &PvpLobbyCanvasBehaviour::startButton);
  type.Method("UpdateStartButton", &PvpLobbyCanvasBehaviour::UpdateStartButton);
  type.Method("OnMaidSelectButtonClicked", &PvpLobbyCanvasBehaviour::OnMaidSelectButtonClicked);
  type.Method("OnStartButtonClicked", &PvpLobbyCanvasBehaviour::OnStartButtonClicked);
}

VESTREL_TYPE(OtherUserArenaMaidViewBehaviour) {
  type.Field("canvas", &OtherUserArenaMaidViewBehaviour::canvas);
  type.Field("maidImages", &OtherUserArenaMaidViewBehaviour::maidImages);
  type.Field("localizeBehaviour", &OtherUserArenaMaidViewBehaviour::localizeBehaviour);
  type.Field("userName", &OtherUserArenaMaidViewBehaviour::userName);
}

namespace {

// Resizes the image to its sprite. SetCommon does without this, so profile and tier pictures keep
// the size of their layout.
void ShowSprite(engine::Image* image, engine::Sprite* sprite) {
  if (!image) return;
  image->SetSprite(sprite);
  image->SetNativeSize();
}

}  // namespace

// ---- a row

void PlayerInfoView::SetCommon(Tier tier, uint32_t profileSpriteIndex,
                               const std::string& masterName, uint32_t arenaPoint) {
  if (engine::Image* image = profileImage.Get()) {
    auto found = LoadedData::ProfileSprites.find(profileSpriteIndex);
    // An unknown profile index falls back to picture 0, and to no sprite if that is missing too.
    // The tier below has no such fallback, because another tier's badge would be false
    // information.
    if (found == LoadedData::ProfileSprites.end()) found = LoadedData::ProfileSprites.find(0);
    image->SetSprite(found != LoadedData::ProfileSprites.end() ? found->second.Get() : nullptr);
  }
  if (engine::Image* image = tierImage.Get()) {
    auto found = LoadedData::TierSprites.find(tier);
    image->SetSprite(found != LoadedData::TierSprites.end() ? found->second.Get() : nullptr);
  }
  if (engine::Text* text = idText.Get()) text->SetText(masterName);
  if (engine::Text* text = scoreText.Get()) text->SetText(std::to_string(arenaPoint));
}

// Leaves rankText alone: a top view stands for a fixed place, so its rank does not depend on the
// user put into it.
void PlayerInfoView::SetTopPlayerInfo(int64_t userId, Tier tier, uint32_t profileSpriteIndex,
                                      const std::string& masterName, uint32_t arenaPoint) {
  SetCommon(tier, profileSpriteIndex, masterName, arenaPoint);
  id = userId;
}

void PlayerInfoView::SetMyInfo(uint32_t rank, Tier tier, uint32_t profileSpriteIndex,
                               const std::string& masterName, uint32_t arenaPoint) {
  // A player without a rank keeps the text already there, so the NO_RANK number itself does not
  // appear on screen.
  if (rank != PvpLobbyCanvasBehaviour::NO_RANK)
    if (engine::Text* text = rankText.Get()) text->SetText(std::to_string(rank));
  SetCommon(tier, profileSpriteIndex, masterName, arenaPoint);
}

void PlayerInfoView::SetLeaderboardPlayerInfo(int64_t userId, PvpLobbyCanvasBehaviour* lobby,
                                              uint32_t rank, Tier tier, uint32_t profileSpriteIndex,
                                              const std::string& masterName, uint32_t arenaPoint,
                                              bool isChunkLast) {
  if (engine::Text* text = rankText.Get()) text->SetText(std::to_string(rank));
  pvpLobbyCanvasBehaviour = engine::Ref<PvpLobbyCanvasBehaviour>(lobby);
  SetCommon(tier, profileSpriteIndex, masterName, arenaPoint);
  chunkLast = isChunkLast;
  id = userId;
  // Started last because the routine checks before its first wait, and CheckOnce needs chunkLast
  // and the lobby reference in place by then. Other rows run no routine.
  if (chunkLast) StartRoutine(CheckIfVisible());
}

bool PlayerInfoView::CheckOnce() {
  if (!chunkLast || alreadyVisible) return false;
  // A height of 0 or less counts as not yet scrolled into view. The list grows downwards, so a
  // chunk's last row rises past 0 as the player scrolls towards it.
  if (transform()->position().y <= 0) return false;
  // Set before the lobby is called, so one row requests one chunk even if the call leads back
  // here.
  alreadyVisible = true;
  if (PvpLobbyCanvasBehaviour* lobby = pvpLobbyCanvasBehaviour.Get())
    lobby->LoadMoreLeaderboardPlayers();
  return true;
}

engine::Routine PlayerInfoView::CheckIfVisible() {
  // Polls at the interval until the row has fired or is disabled; a row that has done its work
  // costs nothing further.
  while (enabled() && !alreadyVisible) {
    if (CheckOnce()) break;
    co_await engine::WaitForSecondsRealtime(CHECK_INTERVAL);
  }
}

void PlayerInfoView::ButtonClicked() {
  if (!otherUserView) {
    if (engine::GameObject* holder =
            engine::GameObject::Find(OtherUserArenaMaidViewBehaviour::SCENE_OBJECT))
      otherUserView = engine::Ref<OtherUserArenaMaidViewBehaviour>(
          holder->GetComponent<OtherUserArenaMaidViewBehaviour>());
  }
  OtherUserArenaMaidViewBehaviour* view = otherUserView.Get();
  if (!view) {
    engine::Log::Error(std::string("arena lobby: no squad view on ") +
                       OtherUserArenaMaidViewBehaviour::SCENE_OBJECT);
    return;
  }
  // The row keeps the user's id but not the name, so the name is read back from the text on
  // display.
  view->SetView(id, idText ? idText->text() : std::string());
}

// ---- the lobby

bool PvpLobbyCanvasBehaviour::InMondayWindow(const engine::DateTime& localTime) {
  // Covers Monday from 00:00 to 04:59; at 05:00 the hour is 5 and the window is over.
  return localTime.DayOfWeek() == engine::DayOfWeek::Monday && localTime.Hour() <= 4;
}

// Touches no member state: progress lives in the cursor, which must be handed back unchanged for
// the next chunk so that ranks and ties continue across the boundary.
std::vector<PvpLobbyCanvasBehaviour::Row> PvpLobbyCanvasBehaviour::NextChunk(
    const std::vector<Client::Models::User>& users, Cursor& cursor) {
  std::vector<Row> rows;
  const size_t n = std::min(users.size(), LEADERBOARD_MAX_SIZE);
  // The chunk size counts users looked at, not rows made, so skipped users make a chunk shorter.
  const size_t end = std::min(cursor.next + LEADERBOARD_CHUNK_SIZE, n);
  for (size_t i = cursor.next; i < end; ++i) {
    const Client::Models::User& user = users[i];
    if (user.unranked || user.rank == NO_RANK) continue;
    // Compared with the user just before in the list, shown or not, across chunk boundaries.
    if (i > 0) {
      const uint32_t before = users[i - 1].arenaPoint;
      // Equal points share a rank and the next lower score skips the shared places. From rank 1
      // and ties 1, points 900, 900, 850 give ranks 1, 1, 3: the second user raises ties to 2, and
      // the third adds those 2. Points higher than the user before change neither number, so the
      // list has to come sorted from high to low.
      if (user.arenaPoint == before) {
        ++cursor.ties;
      } else if (user.arenaPoint < before) {
        cursor.rank += cursor.ties;
        cursor.ties = 1;
      }
    }
    // Keeps the index into the user list, since after a skipped user a row's place in the chunk no
    // longer matches the user's place in the list.
    rows.push_back({i, cursor.rank, false});
  }
  // If the list has become shorter than the cursor, end lies below it; the maximum stops the
  // cursor from moving back and giving out users twice.
  cursor.next = std::max(cursor.next, end);
  // The last row made carries the trigger, unless the list is used up.
  if (!rows.empty() && cursor.next < n) rows.back().chunkLast = true;
  return rows;
}

void PvpLobbyCanvasBehaviour::Awake() {
  engine::Time::SetTimeScale(1);
  dataHolder = engine::Ref<engine::GameObject>(SceneData::Holder());
  arenaSceneData = engine::Ref<ArenaSceneData>(&SceneData::Carrier<ArenaSceneData>());
  engine::Button* panel = entryPanel.Get();
  // The handler is created before the portraits are set below, and it gets an empty reference when
  // there is no entry panel.
  maidEntryPortraitsHandler = std::make_unique<MaidEntryPortraitsHandler>(
      engine::Ref<engine::GameObject>(panel ? panel->gameObject() : nullptr),
      maidEntryPortraitImages);
  // Without maid data the squad starts empty, which also keeps the start button hidden until the
  // picker delivers one.
  if (const Client::MyMaids* maids = MyInfo::MyMaids.get())
    maidEntry.insert(maidEntry.end(), maids->LastArenaSquad.begin(), maids->LastArenaSquad.end());
  UpdateStartButton();
  maidEntryPortraitsHandler->SetMaidEntryPortraits(maidEntry);
  SetMaids();
  if (panel) panel->onClick().Add(this, &PvpLobbyCanvasBehaviour::OnMaidSelectButtonClicked);
  if (engine::Button* start = startButton.Get())
    start->onClick().Add(this, &PvpLobbyCanvasBehaviour::OnStartButtonClicked);
  // Tickets are part of the wallet, so a change there can show or hide the start button without a
  // new squad being chosen.
  Client::MyWallet::propertyChanged().Add(this, &PvpLobbyCanvasBehaviour::UpdateStartButton);
  // The picker hands the squad back to this screen.
  if (engine::GameObject* picker = maidSelectCanvas.Get())
    if (auto* select = picker->GetComponent<PvpMaidSelectCanvasBehaviour>();
        select && !select->pvpLobbyCanvas)
      select->pvpLobbyCanvas = engine::Ref<engine::Component>(this);
}

void PvpLobbyCanvasBehaviour::Start() {
  // The callbacks hold a Ref and not the bare pointer, because the screen can be destroyed before
  // a reply arrives.
  engine::Ref<PvpLobbyCanvasBehaviour> self(this);
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(UserController::ArenaRank(
      [self](const std::vector<Client::Models::User>& users) {
        if (PvpLobbyCanvasBehaviour* lobby = self.Get()) lobby->ArenaRankCallback(users);
      },
      [](const Client::Utils::RequestError& error) {
        LoadingCanvasBehaviour::HideCanvas();
        Client::Utils::ErrorHandler::ArenaRankErrorHandler(error);
      }));
  // Shown once per request, as each reply or error handler makes its own HideCanvas call.
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(UserController::GetArenaInfo(
      [self](const UserController::ArenaInfo& info) {
        if (PvpLobbyCanvasBehaviour* lobby = self.Get()) lobby->GetMyArenaInfoCallback(info);
      },
      [](const Client::Utils::RequestError& error) {
        LoadingCanvasBehaviour::HideCanvas();
        Client::Utils::ErrorHandler::GetMyArenaInfoErrorHandler(error);
      }));
}

void PvpLobbyCanvasBehaviour::ArenaRankCallback(const std::vector<Client::Models::User>& users) {
  LoadingCanvasBehaviour::HideCanvas();
  rankedUsers.clear();
  // Unranked users are dropped here, so the positions NextChunk returns refer to rankedUsers and
  // not to the server's list.
  for (const Client::Models::User& user : users)
    if (!user.unranked) rankedUsers.push_back(user);
  // Tells GetMyArenaInfoCallback that the ranking is on screen and that it must redraw the own row
  // itself.
  rankingArrived_ = true;
  SetView();
}

void PvpLobbyCanvasBehaviour::GetMyArenaInfoCallback(const UserController::ArenaInfo& arenaInfo) {
  LoadingCanvasBehaviour::HideCanvas();
  Client::Player* player = MyInfo::Player.get();
  if (!player) return;
  // Stored before the row is drawn and before the tier selects the quests, so both work from the
  // new standing. If this reply comes first it is just stored, and SetView draws the row later.
  player->SetArenaEndResult(arenaInfo.arenaPoint, arenaInfo.rank);
  // The own row shows the standing just received, whichever reply came first.
  if (rankingArrived_) SetMyInfoView();
  std::vector<std::string> ids;
  if (const Client::QuestManager* quests = MyInfo::QuestManager.get())
    for (std::string& questId : quests->GetTypesByTier(player->Tier()))
      if (!questId.empty()) ids.push_back(std::move(questId));
  // Raised after the standing is stored, because the ids belong to the player's present tier;
  // empty ids have been left out.
  Client::QuestEventHandler::RaiseQuests(*this, ids);
}

void PvpLobbyCanvasBehaviour::SetView() {
  SetTopPlayers();
  LoadMoreLeaderboardPlayers();
  SetMyInfoView();
}

void PvpLobbyCanvasBehaviour::SetTopPlayers() {
  // Fewer than four users: the top views keep their editor state.
  if (rankedUsers.size() < TOP_PLAYER_VIEW_COUNT + 1) return;
  for (size_t i = 0; i < TOP_PLAYER_VIEW_COUNT && i < topPlayerInfoViews.size(); ++i) {
    PlayerInfoView* view = topPlayerInfoViews[i].Get();
    if (!view) continue;
    const Client::Models::User& user = rankedUsers[i];
    // Takes the rank from the user's record, while the leaderboard rows pass the shared rank that
    // NextChunk worked out.
    view->SetTopPlayerInfo(user.id, TierCalculator::CalculateTier(user.rank, user.arenaPoint),
                           user.profileImageIndex, user.name.value_or(""), user.arenaPoint);
  }
}

// Serves both the first chunk, from SetView, and the later ones, from a row's CheckOnce. cursor_
// moves on with each call, so repeated calls continue the list.
void PvpLobbyCanvasBehaviour::LoadMoreLeaderboardPlayers() {
  const std::vector<Row> rows = NextChunk(rankedUsers, cursor_);
  engine::GameObject* original = leaderboardElement.Get();
  if (rows.empty()) return;
  if (!original) {
    engine::Log::Error("arena lobby: no leaderboard row template");
    return;
  }
  engine::Transform* parent = leaderboardPanel ? leaderboardPanel->transform() : transform();
  // Runs parallel to rows, with a null entry where a copy has no PlayerInfoView, so the second
  // loop can pair them by index.
  std::vector<PlayerInfoView*> views;
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::GameObject* made = engine::Instantiate(*original, parent);
    // Makes the copy visible even when the template is kept inactive.
    made->SetActive(true);
    views.push_back(made->GetComponent<PlayerInfoView>());
  }
  // The rows take their places before the chunk's last row first looks at its height: a row
  // not yet laid out sits at the top of the list and would ask for every chunk at once.
  if (auto* panel = dynamic_cast<engine::RectTransform*>(parent))
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const Client::Models::User& user = rankedUsers[row.position];
    PlayerInfoView* view = views[i];
    if (!view) {
      engine::Log::Error("arena lobby: the leaderboard row has no PlayerInfoView");
      continue;
    }
    view->SetLeaderboardPlayerInfo(
        user.id, this, row.rank, TierCalculator::CalculateTier(row.rank, user.arenaPoint),
        user.profileImageIndex, user.name.value_or(""), user.arenaPoint, row.chunkLast);
  }
}

// Reads the player's own record and not the ranking list, so a player missing from that list still
// gets a row.
void PvpLobbyCanvasBehaviour::SetMyInfoView() {
  PlayerInfoView* view = myInfoView.Get();
  const Client::Player* player = MyInfo::Player.get();
  if (!view || !player) return;
  view->SetMyInfo(
      player->user.rank, TierCalculator::CalculateTier(player->user.rank, player->ArenaPoint),
      player->user.profileImageIndex, player->MasterName.value_or(""), player->ArenaPoint);
}

void PvpLobbyCanvasBehaviour::UpdateStartButton() {
  engine::Button* start = startButton.Get();
  if (!start) return;
  const Client::MyWallet* wallet = MyInfo::Wallet.get();
  // Four conditions together: outside the Monday window, a wallet present, at least one ticket and
  // a squad. The button is hidden, not greyed out, when one fails.
  const bool shown = !InMondayWindow(MyInfo::NowLocalTime()) && wallet &&
                     wallet->ArenaTicket >= 1 && !maidEntry.empty();
  start->gameObject()->SetActive(shown);
}

// Entry point for a newly chosen squad, replacing the old one whole. Portraits, button and carrier
// all derive from maidEntry, so it is assigned first and the three are updated after it.
void PvpLobbyCanvasBehaviour::SetMaidEntryPortraits(const std::vector<std::string>& maidNames) {
  maidEntry = maidNames;
  // The handler exists from Awake on; a squad set earlier is kept in maidEntry without portraits
  // being drawn.
  if (maidEntryPortraitsHandler) maidEntryPortraitsHandler->SetMaidEntryPortraits(maidEntry);
  UpdateStartButton();
  SetMaids();
}

void PvpLobbyCanvasBehaviour::SetMaids() {
  ArenaSceneData* carrier = arenaSceneData.Get();
  if (!carrier) return;
  // The start button checks this team and not maidEntry, so SetMaids has to follow each change of
  // the squad.
  carrier->myTeam = SquadInMaidListOrder(MyInfo::MyMaids.get(), maidEntry);
}

void PvpLobbyCanvasBehaviour::OnMaidSelectButtonClicked() {
  if (engine::GameObject* picker = maidSelectCanvas.Get()) picker->SetActive(true);
}

void PvpLobbyCanvasBehaviour::OnStartButtonClicked() {
  // A press the button should not have allowed (hidden in the same frame, double tap).
  const ArenaSceneData* carrier = arenaSceneData.Get();
  if (!carrier || carrier->myTeam.empty()) return;
  ScreenTransition::Go(ARENA_SCENE);
}

// ---- another player's squad

void OtherUserArenaMaidViewBehaviour::Awake() {
  // The title reads userName of this view.
  if (LocalizeBehaviour* title = localizeBehaviour.Get(); title && !title->reference)
    title->reference = engine::Ref<engine::Component>(this);
}

void OtherUserArenaMaidViewBehaviour::SetView(int64_t userId, const std::string& name) {
  LoadingCanvasBehaviour::ShowCanvas();
  // Set before the request; the title picks it up when the reply refreshes it, so name and squad
  // change together.
  userName = name;
  engine::Ref<OtherUserArenaMaidViewBehaviour> self(this);
  StartRoutine(ArenaController::ArenaUser(
      userId,
      [self](const ArenaController::ArenaUserResult& result) {
        if (OtherUserArenaMaidViewBehaviour* view = self.Get()) view->ArenaUserCallback(result);
      },
      [](const Client::Utils::RequestError& error) {
        LoadingCanvasBehaviour::HideCanvas();
        Client::Utils::ErrorHandler::ArenaUserErrorHandler(error);
      }));
}

// Searches the stored reply, so the pointer is valid until the next ArenaUserCallback overwrites
// it.
const Possessions::Maid* OtherUserArenaMaidViewBehaviour::GetMaid(int64_t maidId) const {
  for (const Possessions::Maid& maid : arenaUserResult.maids)
    if (maid.id == maidId) return &maid;
  return nullptr;
}

// A maid's chip entry holds just the chip's id; the chip itself, with its type, is in the separate
// list of the reply.
const Possessions::Chip* OtherUserArenaMaidViewBehaviour::GetChip(
    const Possessions::MaidChip& maidChip, const std::vector<Possessions::Chip>& chips) {
  for (const Possessions::Chip& chip : chips)
    if (chip.id == maidChip.chipId) return &chip;
  return nullptr;
}

void OtherUserArenaMaidViewBehaviour::ArenaUserCallback(
    const ArenaController::ArenaUserResult& result) {
  LoadingCanvasBehaviour::HideCanvas();
  // Opened by the reply and not by the press, so a failed request does not bring up an empty squad
  // view.
  if (engine::GameObject* panel = canvas.Get()) panel->SetActive(true);
  // Copied before the lookups below, which return pointers into the member and not into the
  // passing reply.
  arenaUserResult = result;
  if (LocalizeBehaviour* title = localizeBehaviour.Get()) title->Refresh();
  const auto& arenaMaids = arenaUserResult.arena.arenaMaids;
  const size_t places = std::min(maidImages.size(), MAID_MAX_COUNT);
  for (size_t i = 0; i < places; ++i) {
    engine::Image* image = maidImages[i].Get();
    if (!image) continue;
    // The index is checked before the squad is read: with five images and a squad of three, places
    // 3 and 4 get no maid and are hidden.
    const Possessions::Maid* maid = i < arenaMaids.size() ? GetMaid(arenaMaids[i].maidId) : nullptr;
    if (!maid) {
      // Past the squad, or a place whose maid the reply does not carry.
      image->gameObject()->SetActive(false);
      continue;
    }
    image->gameObject()->SetActive(true);
    std::string core = Common::Logics::Utility::ExtractMaidEnglishName(maid->type);
    std::transform(core.begin(), core.end(), core.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The portrait is the thumbnail of the maid's core item, found by the upper-case name: an
    // extracted "Alice" would look up MAIDCORE_ALICE. A missing item is logged and the place stays
    // active without a sprite.
    const ItemDataModel* item = LoadedData::FindItemData("MAIDCORE_" + core);
    if (!item) engine::Log::Error("arena lobby: no item MAIDCORE_" + core + " for " + maid->type);
    ShowSprite(image, item ? item->thumbnail.Get() : nullptr);
    engine::Transform* frames = image->transform();
    // Child k of the portrait is the frame for the maid's chip k, and the frame's first child
    // holds the icon. A frame without children is passed over but still uses up its number, so the
    // order of the children must match the order of the chips.
    for (int k = 0; k < frames->childCount(); ++k) {
      engine::Transform* frame = frames->GetChild(k);
      if (frame->childCount() == 0) continue;
      engine::Image* chipImage = frame->GetChild(0)->gameObject()->GetComponent<engine::Image>();
      if (!chipImage) continue;
      const Possessions::Chip* chip =
          static_cast<size_t>(k) < maid->maidChips.size()
              ? GetChip(maid->maidChips[static_cast<size_t>(k)], arenaUserResult.chips)
              : nullptr;
      const ChipDataModel* definition = chip ? LoadedData::FindChipData(chip->type) : nullptr;
      // Covers a frame beyond the maid's chips, a chip the reply does not carry and a type without
      // a definition.
      if (!definition) {
        // Turns off just the image component, so the frame stays visible. This is needed because
        // the view is reused and the icon could still show a chip of the player viewed before.
        chipImage->SetEnabled(false);
        continue;
      }
      chipImage->SetEnabled(true);
      ShowSprite(chipImage, definition->thumbnail.Get());
    }
  }
}

}  // namespace Vestrel
