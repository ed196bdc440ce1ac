// The mansion's road against the stand-in server with the seeded account: buying, placing from
// the box, moving, mirroring, putting back and scrapping a piece, adding and renaming a room. The
// server's next snapshot must agree with the caches.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "client/net/AuthConstants.h"
#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/net/controllers/MansionController.h"
#include "client/net/controllers/UserController.h"
#include "client/state/MyWallet.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyPanelSwitch.h"
#include "mansion/FurniturePages.h"
#include "mansion/FurniturePlaceBehaviour.h"
#include "mansion/MansionFloors.h"
#include "mansion/MansionMaidSelectCanvasBehaviour.h"
#include "mansion/MansionShop.h"
#include "mansion/RoomMaidBehaviour.h"
#include "mansion/RoomPetBehaviour.h"
#include "tests/mansion/MansionFixture.h"

namespace mansiontest {
namespace {

using Vestrel::Client::Controllers::GameController;
using Vestrel::Client::Controllers::MansionController;
using Vestrel::Client::Controllers::UserController;

// Runs the mansion's screens against a development server owned by the test fixture. Each test
// loads the catalogue, signs in, opens the mansion from the first snapshot and then presses
// buttons or calls the behaviours behind them. Settle lets the requests finish before the client's
// caches and the screen are checked. Signing in again later only fetches a new snapshot, which
// shows what the server itself has kept. The catalogue has to come first, since signing in needs
// the loading canvas to run its routines.
devserver::Options Seeded() {
  engine::Result<devserver::Options> options = devserver::SeededOptions();
  EXPECT_TRUE(options.ok()) << options.errorMessage();
  return options ? options.value() : devserver::Options{};
}

class MansionStandInTest : public MansionTest {
 protected:
  // GoogleTest builds a new fixture for each test, so each one has its own server, made from newly
  // built options.
  devserver::DevServer server{Seeded()};

  // Signs in a new guest of the seeded account and takes the game-start snapshot.
  std::optional<Total> SignInAndStart() {
    // Only the first call starts the server and points the client at it. Later calls skip this and
    // the sign-in, and go straight to the snapshot.
    if (!signedIn_) {
      engine::Result<int> port = server.Start();
      EXPECT_TRUE(port.ok()) << port.errorMessage();
      PointAt(server.Url());
    }
    Vestrel::LoadingCanvasBehaviour* host = Vestrel::LoadingCanvasBehaviour::Find();
    // The loading canvas runs the request routines, so without it nothing can be sent, and the
    // caller's ASSERT_TRUE stops the test.
    if (!host) return std::nullopt;
    bool failed = false;
    if (!signedIn_) {
      Vestrel::Client::Models::RequestTokenInfo guest;
      guest.grantType = std::string(VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode);
      guest.platformUserId = "mansion-road";
      guest.guest = true;
      host->StartRoutine(UserController::Auth(
          guest,
          [this](const Vestrel::Client::Models::RequestTokenResult& tokens) {
            // The token is stored before signedIn_ ends the wait, so it is in place when the
            // game-start request goes out.
            Vestrel::Client::Utils::Request::accessToken = tokens.accessToken;
            signedIn_ = true;
          },
          [&failed](const Vestrel::Client::Utils::RequestError&) { failed = true; }));
      // Steps the engine until one of the two callbacks has run. A wait that runs out and a
      // refused sign-in both give an empty result.
      if (!StepUntil([&] { return signedIn_ || failed; }) || failed) return std::nullopt;
    }
    std::optional<Total> snapshot;
    host->StartRoutine(
        GameController::Start([&](const Total& total) { snapshot = total; },
                              [&](const Vestrel::Client::Utils::RequestError&) { failed = true; }));
    StepUntil([&] { return snapshot || failed; });
    // Still empty if the request failed or never answered.
    return snapshot;
  }

  // The result points into the snapshot, so it is valid only while that snapshot lives. Null means
  // the server doesn't have the piece.
  static const Furniture* ServerPiece(const Total& snapshot, int64_t id) {
    for (const Furniture& piece : snapshot.furnitures)
      if (piece.id == id) return &piece;
    return nullptr;
  }
  // Searches all rooms by the piece's id, not the record's own id, so the piece is found wherever
  // it stands.
  static const RoomFurniture* ServerRecord(const Total& snapshot, int64_t furnitureId) {
    for (const Room& room : snapshot.rooms)
      for (const RoomFurniture& record : room.roomFurnitures)
        if (record.furnitureId == furnitureId) return &record;
    return nullptr;
  }

 private:
  // Set by the sign-in callback and kept for the fixture's life, so that one test signs in once.
  bool signedIn_ = false;
};

TEST_F(MansionStandInTest, BuyPlaceMoveMirrorPutBackAndScrapAPiece) {
  StartWithCatalogue();
  std::optional<Total> start = SignInAndStart();
  ASSERT_TRUE(start);
  OpenMansion(*start);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Manager()->room()->name, "Hall");
  // The alert list is compared as a whole after the purchase, so anything raised while opening
  // must go first.
  boxes.alerts.clear();

  // Buy a bed (8000 silver) from the shop's details popup; a double tap buys once.
  engine::GameObject::Find("Canvas/ShopButton")->GetComponent<engine::Button>()->onClick().Invoke();
  engine.Step();
  auto* shop = engine::FindObjectOfType<Vestrel::MansionShopBehaviour>();
  ASSERT_NE(shop, nullptr);
  Vestrel::ShopFurnitureDetailsPopupBehaviour* details = shop->furnitureDetailsPopupBehaviour.Get();
  ASSERT_NE(details, nullptr);
  details->gameObject()->SetActive(true);
  // The qualified name calls the base class's Set itself, even if the popup overrides it, so the
  // buy button is updated by hand next.
  details->Vestrel::FurnitureDetailsPopupBehaviour::Set(
      RoomManager::GetFurnitureDataModel("FURNITURE_BED"));
  details->UpdateBuyButton();
  EXPECT_TRUE(details->buyButton->interactable());
  // The balance and the piece count are taken before buying, so the checks below don't depend on
  // the seeded amounts.
  const int32_t silver = MyInfo::Wallet->Silver;
  const size_t owned = MyInfo::MyMansion->furniturePieces.size();
  details->Buy();
  // The second call comes before the engine steps again, while the first purchase is still under
  // way. One more piece, 8000 silver less and a single alert show that it did nothing.
  details->Buy();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(MyInfo::MyMansion->furniturePieces.size(), owned + 1);
  EXPECT_EQ(MyInfo::Wallet->Silver, silver - 8000);
  EXPECT_EQ(boxes.alerts, std::vector<std::string>{"MANSION_FURNITURE_BUY_SUCCESS_ALERT_BOX"});
  EXPECT_FALSE(details->gameObject()->activeSelf());
  EXPECT_EQ(shop->maxFurnitureCountText->text(), std::to_string(owned + 1) + "/999");
  // A copy, because the piece is later removed from this list, while its id is needed to the end
  // of the test.
  const Furniture bed = MyInfo::MyMansion->furniturePieces.back();
  shop->GetComponent<Vestrel::LobbyPanelSwitch>()->Close();

  // Place it from the box: the first free spot from the far corner.
  auto* mode =
      engine::GameObject::Find("PlaceMode")->GetComponent<Vestrel::FurniturePlaceBehaviour>();
  // The place page is looked up only after a step with the mode enabled.
  mode->SetEnabled(true);
  engine.Step();
  auto* page = engine::FindObjectOfType<Vestrel::FurniturePlacePageUIBehaviour>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->category, "FLOOR_DECO");
  const size_t records = Manager()->room()->roomFurnitures.size();
  page->PlaceFurniture(bed);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Manager()->room()->roomFurnitures.size(), records + 1);
  EXPECT_EQ(mode->maxRoomFurnitureCountText->text(), std::to_string(records + 1) + "/50");
  RoomFurnitureBehaviour* placed = Piece("FURNITURE_BED");
  ASSERT_NE(placed, nullptr);
  // A placed piece must leave the box's list, or it could be placed a second time.
  for (const auto& slot : page->furniturePiecesToShow) EXPECT_NE(slot.id, bed.id);
  // Also a copy: record.x has to keep the column from before the move, to compare with x - 1
  // afterwards.
  const RoomFurniture record = Manager()->room()->roomFurnitures.back();
  EXPECT_EQ(record.furnitureId, bed.id);

  // Move it one cell to the left, then mirror it. The room's maids wander, and a piece is not
  // moved or mirrored onto a maid: they leave the room for this part.
  if (engine::GameObject* maids = mode->maidsPanel.Get()) {
    // The rising index needs Destroy to leave the children listed until the next Step; if they
    // went at once, it would skip every second one.
    for (int i = 0; i < maids->transform()->childCount(); ++i)
      engine::Destroy(maids->transform()->GetChild(i)->gameObject());
    engine.Step();
  }
  engine::GameObject* bedObject = Manager()->FindFurniturePieceTransform(record.id);
  ASSERT_NE(bedObject, nullptr);
  RoomFurnitureBehaviour* bedPiece = bedObject->GetComponent<RoomFurnitureBehaviour>();
  // The mirror and put-back buttons take no argument and act on the piece set here, so it must be
  // set before they are clicked.
  mode->currentMovingFurniture = engine::Ref<engine::GameObject>(bedObject);
  // Stands in for a drag: the object is put at the world position of the cell to the left, and
  // MoveFurniture is then called on it.
  bedObject->transform()->SetPosition(Manager()->AnchorWorldPosition({record.x - 1, record.y, 0}));
  mode->MoveFurniture(bedObject);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(bedPiece->roomFurniture().x, record.x - 1);
  mode->FlipButtonClicked();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(bedPiece->roomFurniture().flipped);
  // Fetches a new snapshot, so the checks below read the server's record and not the client's
  // copy.
  std::optional<Total> after = SignInAndStart();
  ASSERT_TRUE(after);
  ASSERT_NE(ServerRecord(*after, bed.id), nullptr);
  EXPECT_EQ(ServerRecord(*after, bed.id)->x, record.x - 1);
  EXPECT_TRUE(ServerRecord(*after, bed.id)->flipped);
  EXPECT_EQ(after->user.silver, MyInfo::Wallet->Silver);  // the price was charged there too

  // The stand-in keeps a placed piece from being scrapped.
  bool refused = false;
  // Calls the controller directly, without the scrapping page, so the refusal is the server's own.
  Vestrel::LoadingCanvasBehaviour::Find()->StartRoutine(MansionController::DestroyFurniture(
      bed.id, [](const std::string&) {},
      [&refused](const Vestrel::Client::Utils::RequestError& error) {
        // Only status 400 counts. On success or another error refused stays false, and the wait
        // below fails.
        refused = error.HasStatus(400);
      }));
  ASSERT_TRUE(StepUntil([&] { return refused; }));

  // Put it back in the box, then scrap it from the scrapping page.
  mode->PutInTheBoxClicked();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Manager()->room()->roomFurnitures.size(), records);
  // The piece is still owned but stands in no room now, which the server requires before it can be
  // scrapped.
  EXPECT_FALSE(MyInfo::MyMansion->IsPlaced(bed.id));
  engine::GameObject::Find("Canvas/ScrapButton")
      ->GetComponent<engine::Button>()
      ->onClick()
      .Invoke();
  engine.Step();
  auto* scrap = engine::FindObjectOfType<Vestrel::FurnitureDestroyPageUIBehaviour>();
  ASSERT_NE(scrap, nullptr);
  scrap->DestroyFurniture(bed);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MyInfo::MyMansion->GetFurniturePiece(bed.id), nullptr);
  after = SignInAndStart();
  ASSERT_TRUE(after);
  EXPECT_EQ(ServerPiece(*after, bed.id), nullptr);
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;
}

TEST_F(MansionStandInTest, AddAndRenameARoom) {
  StartWithCatalogue();
  std::optional<Total> start = SignInAndStart();
  ASSERT_TRUE(start);
  OpenMansion(*start);
  ASSERT_TRUE(Settle());
  const size_t rooms = MyInfo::MyMansion->rooms.size();
  // The room to be added gets index 2 only if there are two rooms now, and the checks below rely
  // on that.
  ASSERT_EQ(rooms, 2u);
  // The third floor's button opens the add-room canvas.
  engine::GameObject::Find("Canvas/Floors/Floor3")
      ->GetComponent<engine::Button>()
      ->onClick()
      .Invoke();
  engine.Step();
  auto* adding = engine::FindObjectOfType<Vestrel::AddRoomCanvasBehaviour>();
  ASSERT_NE(adding, nullptr);
  // Room indexes start at 0, so the third floor is 2.
  EXPECT_EQ(adding->roomIndex, 2);
  adding->text->SetText("Thirteen char");
  adding->SetRoomName();
  // The name has 13 characters, one too many. It raises this one alert, and the canvas stays open
  // for another try.
  EXPECT_EQ(boxes.alerts, std::vector<std::string>{"ROOM_NAME_LENGTH_LIMIT_ALERT_BOX"});
  adding->text->SetText("Twelve chars");
  adding->SetRoomName();
  adding->SetRoomName();  // a double tap adds one room
  ASSERT_TRUE(Settle());
  ASSERT_EQ(MyInfo::MyMansion->rooms.size(), rooms + 1);
  // The view must have moved to the new room, because the renaming below acts on the room on show.
  EXPECT_EQ(Manager()->roomIndex(), 2);
  EXPECT_EQ(
      engine::GameObject::Find("Canvas/TopBar/RoomName/Name")->GetComponent<engine::Text>()->text(),
      "Twelve chars");

  // Rename it from the name display's panel.
  engine::GameObject::Find("Canvas/TopBar/RoomName")
      ->GetComponent<Vestrel::MansionNameDisplay>()
      ->ChangeName();
  engine.Step();
  auto* renaming = engine::FindObjectOfType<Vestrel::ChangeRoomNameBehaviour>();
  ASSERT_NE(renaming, nullptr);
  renaming->text->SetText("Study");
  renaming->ChangeName();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Manager()->room()->name, "Study");
  // The cached name and the text on screen are checked separately, since one could change without
  // the other.
  EXPECT_EQ(
      engine::GameObject::Find("Canvas/TopBar/RoomName/Name")->GetComponent<engine::Text>()->text(),
      "Study");
  std::optional<Total> after = SignInAndStart();
  ASSERT_TRUE(after);
  ASSERT_EQ(after->rooms.size(), rooms + 1);
  EXPECT_EQ(after->rooms.back().name, "Study");
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
}

TEST_F(MansionStandInTest, ThePickerMovesAMaidIntoTheRoomAndSheWalksThere) {
  StartWithCatalogue();
  std::optional<Total> start = SignInAndStart();
  ASSERT_TRUE(start);
  OpenMansion(*start);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(Manager()->room()->name, "Hall");
  // The seeded Hall's four maids stand in the room, from their templates.
  auto maidObjects = [] {
    // Lists only the active children, in their order under the parent, so a newcomer is expected
    // at the back.
    std::vector<std::string> names;
    engine::Transform* maids = engine::GameObject::Find("Maids")->transform();
    for (int i = 0; i < maids->childCount(); ++i)
      if (maids->GetChild(i)->gameObject()->activeSelf())
        names.push_back(maids->GetChild(i)->gameObject()->name());
    return names;
  };
  EXPECT_EQ(maidObjects(), (std::vector<std::string>{"MansionRovezod", "MansionAkina",
                                                     "MansionBree", "MansionYuki"}));
  engine.RunFor(2);
  EXPECT_EQ(engine::FindObjectsOfType<Vestrel::RoomMaidBehaviour>().size(), 4u);
  EXPECT_EQ(engine::FindObjectsOfType<Vestrel::RoomPetBehaviour>().size(), 1u);  // Bree's cat

  // Elena lives in the Library: not listed here. Adelheid joins the Hall, last.
  engine::GameObject::Find("Canvas/MaidsButton")
      ->GetComponent<engine::Button>()
      ->onClick()
      .Invoke();
  engine.Step();
  auto* picker = engine::FindObjectOfType<Vestrel::MansionMaidSelectCanvasBehaviour>();
  ASSERT_NE(picker, nullptr);
  // Elena's button exists but is inactive, so the lookup still finds it and only its state is
  // checked.
  EXPECT_FALSE(picker->GetMaidPortraitButton("MAID_ELENA_NAME")->gameObject()->activeSelf());
  // The room's four maids are already picked when the picker opens, so one click adds a fifth
  // instead of replacing them.
  EXPECT_EQ(picker->PickedIds().size(), 4u);
  picker->SlotClicked(picker->GetMaidPortraitButton("MAID_ADELHEID_NAME"));
  // Going back is what applies the choice: the request runs while Settle waits, and the picker
  // closes.
  picker->BackButtonClicked();
  ASSERT_TRUE(Settle());
  engine.Step();
  EXPECT_FALSE(picker->gameObject()->activeSelf());
  ASSERT_EQ(Manager()->room()->roomMaids.size(), 5u);
  EXPECT_EQ(maidObjects().back(), "MansionAdelheid");

  // The server kept it: the next snapshot has her in the Hall.
  std::optional<Total> after = SignInAndStart();
  ASSERT_TRUE(after);
  // A reference into the snapshot, so after must outlive it. The Hall is the first room.
  const auto& hall = after->rooms.front().roomMaids;
  ASSERT_EQ(hall.size(), 5u);
  // The snapshot's record names the maid by id only, so her type is looked up in the client's maid
  // list.
  EXPECT_EQ(MyInfo::MyMaids->GetMaidType(hall.back().maidId), "MAID_ADELHEID_NAME");
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
}

}  // namespace
}  // namespace mansiontest
