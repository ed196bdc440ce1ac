// Room maids in the room scene, with a scripted random source and the test engine's fixed clock:
// the specialty choice, walking, picking up and putting down, lines, the three activities, the
// dragging and tapping by touch, pets, and the room maid picker against a scripting loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client/ui/Localizer.h"
#include "collection/MaidPortraitButtonBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "engine/ui/EventSystem.h"
#include "mansion/FurniturePlaceBehaviour.h"
#include "mansion/MansionMaidSelectCanvasBehaviour.h"
#include "mansion/MansionShop.h"
#include "mansion/PathFinder.h"
#include "mansion/RoomMaidBehaviour.h"
#include "mansion/RoomMaidDragger.h"
#include "mansion/RoomPetBehaviour.h"
#include "tests/mansion/MansionFixture.h"

namespace mansiontest {
namespace {

using Vestrel::MaidPortraitButtonBehaviour;
using Vestrel::MansionMaidSelectCanvasBehaviour;
using Vestrel::PathFinder;
using Vestrel::RoomMaidBehaviour;
using Vestrel::RoomMaidDragger;
using Vestrel::RoomPetBehaviour;
using Vestrel::RoomSpecialty;
using Vestrel::Client::Models::Mansion::RoomMaid;
using Vestrel::Client::Models::Possessions::Maid;

// Draws come from a queue of values in [0, 1]; an empty queue goes on with a fixed spread of
// values (the fractions of n times the golden ratio).
class ScriptedRandom : public engine::RandomSource {
 public:
  // The queue belongs to the fixture, not to this source. A test can therefore refill `draws`
  // after the source is installed, and the next draw reads the new values.
  std::deque<double>* values;
  int n = 0;
  explicit ScriptedRandom(std::deque<double>* v) : values(v) {}
  uint32_t NextUInt() override {
    // n advances on every draw, even one answered from the queue, so where the spread goes on
    // depends on how many scripted values came before. The first three fractions are 0.618, 0.236
    // and 0.854. After two scripted values, the first unscripted draw is 0.854.
    double v = ++n * 0.6180339887;
    v -= static_cast<int>(v);
    if (!values->empty()) {
      v = values->front();
      values->pop_front();
    }
    // Scaled to the full range of the integer: 0.0 gives 0 and 1.0 gives 4294967295, the largest
    // value. A factor one higher would push a scripted 1.0 out of range, and values outside [0, 1]
    // must not be queued for the same reason.
    return static_cast<uint32_t>(v * 4294967295.0);
  }
};

// Shared fixture for the maid tests. SetUp puts two things into engine globals that point back
// into this object: the random source, which reads `draws`, and the log sink, which fills
// `logLines`. Both must be taken out again before the fixture is destroyed.
class RoomMaidsTest : public MansionTest {
 protected:
  engine::testing::LoopbackHttpServer server;
  engine::InputSystem input;
  engine::EventSystem events;
  engine::RenderSystem render{std::make_unique<engine::NullRenderBackend>(1280, 720)};
  engine::PhysicsWorld2D physics;
  std::deque<double> draws;
  std::vector<std::string> logLines;
  engine::Log::Sink previousSink;
  engine::LogLevel previousLevel = engine::LogLevel::Info;

  void SetUp() override {
    engine::Random::SetSource(std::make_unique<ScriptedRandom>(&draws));
    // The old level and sink are kept so that TearDown can put them back. The level goes down to
    // Debug because Logged() sees just what reaches the sink, and a message under the minimum
    // level would be missed.
    previousLevel = engine::Log::MinimumLevel();
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    previousSink = engine::Log::SetSink(
        [this](engine::LogLevel, std::string_view text) { logLines.emplace_back(text); });
    PointAt(server.Url());
    server.Route("GET", "/server-maintenance/check", {.body = "false"});
    server.Route("POST", "/api/Quest/Done", {.body = ""});
  }
  void TearDown() override {
    engine::Log::SetSink(previousSink);
    engine::Log::SetMinimumLevel(previousLevel);
    // Drops the ScriptedRandom while the deque it points to still exists. Like the sink above,
    // which captures `this`, it would otherwise outlive the fixture and leave a dangling pointer
    // for the next test.
    engine::Random::SetSource(nullptr);
    MansionTest::TearDown();
  }
  bool Logged(const std::string& part) const {
    return std::any_of(logLines.begin(), logLines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  // The snapshot's owned maids: ids 1 .. n in this order.
  static void Own(Total& snapshot, const std::vector<std::string>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      Maid maid;
      // Ids start at 1, so a key's position in the list plus one is its maid id. The tests rely on
      // this when they write bare numbers such as {3, 1, 2}.
      maid.id = static_cast<int64_t>(i + 1);
      maid.userId = 7;
      maid.type = keys[i];
      maid.passiveLevel = maid.activeLevel = maid.ultimateLevel = 1;
      snapshot.maids.push_back(maid);
    }
  }
  // `room` is an index into the snapshot's rooms, not a room id. Records are added in the order
  // given, and record ids are 1000 + the maid id, so the two kinds of id cannot be mixed up
  // unnoticed: maid 4 has record 1004.
  static void Live(Total& snapshot, size_t room, const std::vector<int64_t>& maidIds) {
    for (int64_t id : maidIds)
      snapshot.rooms[room].roomMaids.push_back(RoomMaid{1000 + id, snapshot.rooms[room].id, id});
  }

  // A hand-made maid standing at `cell`, with the template's parts a room maid needs.
  RoomMaidBehaviour* AddMaid(const std::string& name, engine::Vector3Int cell,
                             std::vector<RoomSpecialty> specialties) {
    // Needs an open mansion, since both the "Maids" parent and the manager come from it. The
    // animator, sprite and capsule are added ahead of the behaviour. The name and specialties are
    // set after it, so a test has to call engine.Step() before it looks at what she chose.
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(engine::GameObject::Find("Maids")->transform());
    go->SetLayer(engine::Layers::NameToLayer("Maids"));
    go->transform()->SetPosition(Manager()->AnchorWorldPosition(cell));
    go->AddComponent<engine::Animator>();
    engine::GameObject* body = engine::GameObject::Create("Body");
    body->transform()->SetParent(go->transform(), false);
    body->AddComponent<engine::SpriteRenderer>();
    auto* capsule = go->AddComponent<engine::CapsuleCollider2D>();
    capsule->SetSize({0.5f, 0.5f});
    auto* maid = go->AddComponent<RoomMaidBehaviour>();
    // Part of the keys of her lines: the fall test expects MANSIONROVEZOD_MENT_2 from a maid made
    // here, whatever her object is called.
    maid->maidNameUpper = "ROVEZOD";
    maid->roomSpecialties = std::move(specialties);
    maid->speechBubbleHeight = 2;
    return maid;
  }
  std::string State(RoomMaidBehaviour* maid) const {
    // Without an animator the result is an empty string, so a comparison with a state name simply
    // fails and does not dereference null.
    return maid->animator ? maid->animator->currentStateName() : "";
  }
  int64_t RecordId(const std::string& type, int nth = 0) {
    for (const RoomFurniture& record : Manager()->room()->roomFurnitures) {
      const Furniture* piece = MyInfo::MyMansion->GetFurniturePiece(record.furnitureId);
      // The countdown runs only for records whose type matches, because && stops earlier for the
      // others. With nth = 1 the first match compares 1 with 0 and lowers it, and the second match
      // returns its id. Too few matches give -1.
      if (piece && piece->type == type && nth-- == 0) return record.id;
    }
    return -1;
  }
  bool Reserved(int64_t id) const {
    const auto& list = RoomManager::Find()->occupiedFurniturePieces;
    return std::find(list.begin(), list.end(), id) != list.end();
  }
  engine::Vector2 ScreenOf(engine::Vector3 world) const {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

// The last number is the frequency that a draw is measured against. A draw of 0.2 passes Water's
// 0.3, while 0.5 does not.
const RoomSpecialty WATER{"Water", "Water", 0.3f};
const RoomSpecialty REST{"Rest", "Rest", 0.2f};

TEST_F(RoomMaidsTest, TheRarestSpecialtyIsTriedFirstAndFailuresMoveOn) {
  OpenMansion(Mansion({{{"FURNITURE_FLOWERPOT", -2, -2}}}));
  struct Case {
    const char* what;
    std::vector<RoomSpecialty> specialties;
    std::deque<double> draws;
    std::string activity;  // empty: she wanders
    const char* logged;
  };
  // In the second case Water (0.3) is listed first, but Fall (0.1) is the rarer: 0.5 fails against
  // 0.1, then 0.2 passes 0.3. In the fourth, 0.1 passes Rest's 0.2, no sofa is in the room, so -1
  // is logged and 0.5 passes Fall's 0.6. A frequency of 0 must lose even to a draw of 0.0.
  const Case cases[] = {
      {"0.1 passes before 0.3 is tried", {WATER, {"Fall", "", 0.1f}}, {0.05}, "Fall", nullptr},
      {"0.1 fails, 0.3 passes", {WATER, {"Fall", "", 0.1f}}, {0.5, 0.2}, "Water", nullptr},
      {"a frequency of 0 never", {{"Fall", "", 0.0f}}, {0.0}, "", nullptr},
      {"no free piece: -1, then the next", {REST, {"Fall", "", 0.6f}}, {0.1, 0.5}, "Fall", "-1"},
      {"an empty list", {}, {}, "", nullptr},
      {"a type without routine", {{"Dance", "", 0.9f}}, {0.1}, "", "no routine"},
      {"a frequency above 1 counts as 1", {{"Fall", "", 1.7f}}, {0.99}, "Fall", "outside 0 .. 1"},
      {"a frequency below 0 counts as 0", {{"Fall", "", -0.5f}}, {0.0}, "", "outside 0 .. 1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logLines.clear();
    // The queue has to be set before the step below, because that is where the new maid makes her
    // choice. Values left over from the previous case are thrown away here.
    draws = c.draws;
    RoomMaidBehaviour* maid = AddMaid("Maid" + std::to_string(n++), {0, 2, 0}, c.specialties);
    engine.Step();
    EXPECT_EQ(maid->activity(), c.activity);
    EXPECT_EQ(maid->wandering(), c.activity.empty());
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged));
    }
    // Earlier maids are switched off so that each case starts with one active maid on the cell,
    // with the queue to herself.
    maid->gameObject()->SetActive(false);
  }
}

TEST_F(RoomMaidsTest, AContactSkipsTheWaypointBeingWalkedTo) {
  OpenMansion(Mansion({{}}));
  RoomMaidBehaviour* maid = AddMaid("Maid", {0, 0, 0}, {});
  engine.Step();
  // Ends the wandering that began in the first step. It would otherwise move her and compete with
  // the hand-made waypoints and the walk started below.
  maid->StopActivity();
  // The first waypoint lies up the grid, the second down: a contact sends her down at once.
  maid->nodes = {{0, 2}, {0, -2}};
  const engine::Vector3 first = maid->CellToWorld({0, 2});
  const engine::Vector3 second = maid->CellToWorld({0, -2});
  const engine::Vector3 start = maid->transform()->position();
  // Stands in for a real contact. The walk has to use it up: it drops the waypoint it was heading
  // for and clears the flag, which is checked below. A flag left standing would drop the second
  // waypoint too.
  maid->collided = true;
  maid->StartRoutine(maid->WalkPath(nullptr));
  engine.Step();
  const engine::Vector3 after = maid->transform()->position();
  // Her start lies between the two waypoints, so one frame is enough to tell the direction: closer
  // to the second and farther from the first. Squared lengths serve as well as lengths for this
  // comparison.
  EXPECT_LT((after - second).sqrMagnitude(), (start - second).sqrMagnitude());
  EXPECT_GT((after - first).sqrMagnitude(), (start - first).sqrMagnitude());
  EXPECT_FALSE(maid->collided);
  engine.RunFor(3);
  EXPECT_LE((maid->transform()->position() - second).sqrMagnitude(),
            RoomMaidBehaviour::ARRIVAL_SQR);
  // At 3 units a second of game time, never faster.
  EXPECT_EQ(State(maid), "NormalWalk");
}

TEST_F(RoomMaidsTest, PickedUpDuringAnActivityShePutsDownToWander) {
  OpenMansion(Mansion({{{"FURNITURE_FLOWERPOT", -2, -2}, {"FURNITURE_FLOWERPOT", 2, 2}}}));
  // A draw of 0.0 passes the frequency of 1.0 below, so she starts watering at once.
  draws = {0.0};
  RoomMaidBehaviour* maid = AddMaid("Maid", {0, 0, 0}, {{"Water", "Water", 1.0f}});
  engine.Step();
  ASSERT_EQ(maid->activity(), "Water");
  engine.StepFrames(10);
  maid->Hang.Invoke();
  // While she is held, neither flag is set: the activity has been cut off and wandering waits for
  // the put-down. Code that takes "not in an activity" to mean "wandering" would be wrong in this
  // state.
  EXPECT_FALSE(maid->inActivity());
  EXPECT_FALSE(maid->wandering());
  EXPECT_TRUE(maid->beingHung);
  maid->Put.Invoke();
  EXPECT_TRUE(maid->wandering());
  EXPECT_FALSE(maid->beingHung);
  engine.RunFor(20);
  EXPECT_FALSE(maid->inActivity());  // the activity is not taken up again
  EXPECT_TRUE(maid->wandering());
}

TEST_F(RoomMaidsTest, RepeatedPickUpsKeepOneRoutineOfEachKind) {
  OpenMansion(Mansion({{}}));
  RoomMaidBehaviour* maid = AddMaid("Maid", {0, 0, 0}, {});
  engine.Step();
  maid->Hang.Invoke();
  maid->Put.Invoke();
  engine.Step();
  // The count is taken after one full pick-up and put-down, so it already includes whatever such a
  // cycle leaves running. A routine left behind by each further cycle would show up as running + 5
  // at the end.
  const size_t running = engine.routines().runningCount();
  for (int i = 0; i < 5; ++i) {
    maid->Hang.Invoke();
    engine.Step();
    maid->Put.Invoke();
    engine.Step();
  }
  EXPECT_EQ(engine.routines().runningCount(), running);
}

TEST_F(RoomMaidsTest, ALineShowsForThreeSecondsAndAMissingKeyShowsNothing) {
  OpenMansion(Mansion({{}}));
  RoomMaidBehaviour* maid = AddMaid("Maid", {0, 0, 0}, {});
  engine.Step();
  // An unknown key must leave the bubble closed and not show the raw key or an empty bubble.
  maid->Speak("NO_SUCH_LINE_KEY");
  engine.Step();
  EXPECT_FALSE(maid->speaking());
  maid->Speak("MANSIONROVEZOD_MENT_1");
  ASSERT_TRUE(maid->speaking());
  ASSERT_NE(maid->speechText.Get(), nullptr);
  EXPECT_EQ(maid->speechText->text(), *Vestrel::Localizer::KeyToTerm("MANSIONROVEZOD_MENT_1"));
  // The first line would end at 3 s. The second is spoken at 2 s and has to restart the time, so
  // at 4 s it still shows. It ends at 5 s, and the last check comes at 5.2 s. A timer left over
  // from the first line would close the bubble too early.
  engine.RunFor(2);
  maid->Speak("MANSIONROVEZOD_MENT_3");  // a fresh 3 seconds
  engine.RunFor(2);
  EXPECT_TRUE(maid->speaking());
  EXPECT_EQ(maid->speechText->text(), *Vestrel::Localizer::KeyToTerm("MANSIONROVEZOD_MENT_3"));
  engine.RunFor(1.2f);
  EXPECT_FALSE(maid->speaking());
}

TEST_F(RoomMaidsTest, SheRestsOnTheFirstFreePieceAndStaysPickable) {
  // Rovezod from her template (every draw 1: no specialty passes), then sent to rest.
  Total snapshot = Mansion({{{"FURNITURE_SOFA", 1, 1}}});
  Own(snapshot, {"MAID_ROVEZOD"});
  Live(snapshot, 0, {1});
  // Filled before OpenMansion, because this maid is made from the snapshot while the room opens
  // and draws there. Eight values leave room for her several specialties; the fixed spread takes
  // over after them.
  draws = std::deque<double>(8, 1.0);
  OpenMansion(snapshot);
  const int64_t sofa = RecordId("FURNITURE_SOFA");
  RoomMaidBehaviour* maid = engine::FindObjectOfType<RoomMaidBehaviour>();
  ASSERT_NE(maid, nullptr);
  ASSERT_TRUE(maid->wandering());
  maid->StopActivity();
  // Moved to a known cell away from the sofa at (1, 1), so that resting includes a walk and the
  // later position check cannot pass by chance.
  maid->transform()->SetPosition(Manager()->AnchorWorldPosition({-2, -2, 0}));
  maid->StartSpecialty("Rest", sofa);
  ASSERT_EQ(maid->activity(), "Rest");
  // The activity ends when she lies down, but the rest does not. She is then neither in an
  // activity nor wandering, the sofa stays reserved, and she remains there until someone picks her
  // up.
  ASSERT_TRUE(StepUntil([&] { return !maid->inActivity(); }, 20));
  EXPECT_TRUE(Reserved(sofa));
  EXPECT_FALSE(maid->wandering());
  EXPECT_EQ(State(maid), "Rest");
  EXPECT_EQ(maid->effectInstances.size(), 1u);
  // Her capsule is off while she lies on the piece, yet the touch further down still has to find
  // her. Picking her up therefore cannot depend on that collider being enabled.
  EXPECT_FALSE(maid->capsuleCollider->enabled());
  // She lies above the sofa's sprite, at the centre of its collider.
  engine::GameObject* piece = Manager()->FindFurniturePieceTransform(sofa);
  auto* collider = piece->GetComponent<engine::Collider2D>();
  const engine::Vector3 p = piece->transform()->position();
  EXPECT_NEAR(maid->transform()->position().x, p.x + collider->offset().x, 1e-4);
  EXPECT_NEAR(maid->transform()->position().y, p.y + collider->offset().y, 1e-4);
  EXPECT_EQ(
      maid->meshRenderer->sortingOrder(),
      piece->GetComponent<Vestrel::RoomFurnitureBehaviour>()->spriteRenderer->sortingOrder() + 1);
  // Another maid finds no free piece to rest on.
  logLines.clear();
  // The draw passes the frequency of 1.0, so the one thing that can stop the second maid is the
  // sofa's reservation. The -1 in the log shows that she tried and found nothing free.
  draws = {0.0};
  RoomMaidBehaviour* other = AddMaid("Other", {-3, 2, 0}, {{"Rest", "Rest", 1.0f}});
  engine.Step();
  EXPECT_TRUE(other->wandering());
  EXPECT_TRUE(Logged("-1"));
  // A touch on the sleeping maid still picks her up; the put-down wakes her.
  engine.Step();
  const engine::Vector3 at = maid->transform()->position();
  input.InjectTouchDown(1, ScreenOf(at + engine::Vector3{0, 0.5f, 0}));
  engine.Step();
  EXPECT_TRUE(RoomMaidDragger::maidDragging());
  EXPECT_TRUE(maid->beingHung);
  input.InjectTouchUp(1, ScreenOf(at + engine::Vector3{0, 0.5f, 0}));
  engine.StepFrames(2);
  EXPECT_FALSE(RoomMaidDragger::maidDragging());
  EXPECT_TRUE(maid->wandering());
  // The effect and the collider are checked one frame after the put-down, later than the wandering
  // flag.
  engine.Step();
  EXPECT_TRUE(maid->effectInstances.empty());
  EXPECT_TRUE(maid->capsuleCollider->enabled());
  EXPECT_TRUE(Reserved(sofa));  // until the room is entered again
}

TEST_F(RoomMaidsTest, RestGivesUpWhenThePieceCannotBeReached) {
  // Every diagonal neighbour of the sofa's two cells is taken by a bookshelf.
  std::vector<Placed> pieces{{"FURNITURE_SOFA", 0, 0}};
  // The first four cells are the diagonals of (0, 0), the last four those of (1, 0). The straight
  // neighbours (-1, 0) and (2, 0) stay free on purpose: she approaches a piece from diagonal
  // cells, so they do not help her.
  for (auto [x, y] : std::vector<std::pair<int, int>>{
           {-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, -1}, {0, 1}, {2, -1}, {2, 1}})
    pieces.push_back({"FURNITURE_BOOKSHELF", x, y});
  OpenMansion(Mansion({pieces}));
  const int64_t sofa = RecordId("FURNITURE_SOFA");
  draws = {0.0};
  RoomMaidBehaviour* maid = AddMaid("Maid", {-3, -3, 0}, {{"Rest", "Rest", 1.0f}});
  engine.StepFrames(3);
  EXPECT_TRUE(maid->wandering());
  // Giving up must not leave the sofa reserved, or no other maid could rest on it during this
  // visit to the room.
  EXPECT_FALSE(Reserved(sofa));
  // A record gone before the walk: she wanders too.
  RoomMaidBehaviour* late = AddMaid("Late", {-3, 3, 0}, {});
  engine.Step();
  // 987654 matches no record in the room. Looking up the piece has to cope with that: it logs the
  // id and falls back to wandering.
  late->StartSpecialty("Rest", 987654);
  engine.StepFrames(2);
  EXPECT_TRUE(late->wandering());
  EXPECT_TRUE(Logged("no piece 987654"));
}

TEST_F(RoomMaidsTest, AdjacentCellsAndTheCloserSpot) {
  OpenMansion(Mansion({{{"FURNITURE_SOFA", 3, 0}}}));
  RoomMaidBehaviour* maid = AddMaid("Maid", {0, 0, 0}, {});
  engine.Step();
  using Cells = std::vector<engine::Vector3Int>;
  // The four diagonals in order, only those with a floor tile (painted -4 .. 4).
  EXPECT_EQ(maid->GetAdjacentTiles(engine::Vector3Int{0, 0, 0}),
            (Cells{{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}}));
  // In the corner, (3, 5), (5, 3) and (5, 5) lie beyond the painted floor, which leaves (3, 3).
  EXPECT_EQ(maid->GetAdjacentTiles(engine::Vector3Int{4, 4, 0}), (Cells{{3, 3, 0}}));
  // The sofa covers (3, 0) and (4, 0): their diagonals, the first occurrence kept.
  EXPECT_EQ(maid->GetAdjacentTiles(RecordId("FURNITURE_SOFA")),
            (Cells{{2, -1, 0}, {2, 1, 0}, {4, -1, 0}, {4, 1, 0}, {3, -1, 0}, {3, 1, 0}}));
  // Exactly midway: the left spot.
  const engine::Vector3 left{-1.5f, 0, 0}, right{1.5f, 0, 0};
  EXPECT_EQ(RoomMaidBehaviour::GetCloserPosition({0, 3, 0}, left, right), left);
  // From x = 0.1 the left spot is 1.6 away and the right one 1.4, so the right one wins.
  EXPECT_EQ(RoomMaidBehaviour::GetCloserPosition({0.1f, 0, 0}, left, right), right);
  const std::vector<RoomFurniture> pots{
      {1, 0, 1, 2, 0, false}, {2, 0, 2, 0, 2, false}, {3, 0, 3, 1, 1, false}};
  // The pots are at (2, 0), (0, 2) and (1, 1). From the origin the squared distances are 4, 4 and
  // 2, so the third wins. Adding up the offsets would give 2 for all three and pick the first
  // instead.
  EXPECT_EQ(RoomMaidBehaviour::GetNearestRoomFurniture(pots, {0, 0, 0})->id, 3);
  EXPECT_EQ(RoomMaidBehaviour::GetNearestRoomFurniture(pots, {1, -1, 0})->id, 1);  // ties: first
  EXPECT_EQ(RoomMaidBehaviour::GetNearestRoomFurniture(std::vector<RoomFurniture>{}, {0, 0, 0}),
            nullptr);
}

TEST_F(RoomMaidsTest, WateringVisitsThePotsNearestFirstFromWhereSheStands) {
  // From (0, 0): pots A (2, 0) and B (0, 2) at equal distance (A comes first in the room),
  // C (-3, -3) far. After A she stands beside it, where B is nearer than C.
  OpenMansion(Mansion({{{"FURNITURE_FLOWERPOT", -3, -3},
                        {"FURNITURE_FLOWERPOT", 2, 0},
                        {"FURNITURE_FLOWERPOT", 0, 2}}}));
  const int64_t c = RecordId("FURNITURE_FLOWERPOT", 0);
  const int64_t a = RecordId("FURNITURE_FLOWERPOT", 1);
  const int64_t b = RecordId("FURNITURE_FLOWERPOT", 2);
  draws = {0.0};
  RoomMaidBehaviour* maid = AddMaid("Maid", {0, 0, 0}, {{"Water", "Water", 1.0f}});
  // The clip never ends on its own (the animator stands still): she waits at most its length.
  // At each pot she faces it from the spot she took.
  std::vector<int64_t> order;
  std::vector<bool> facing;  // whether she faced the pot, per watering
  std::string before;
  ASSERT_TRUE(StepUntil(
      [&] {
        // A pot is noted the first time it is seen reserved, which gives the order of visits
        // without reading her internal state. Pots are released again, so `order` must remember
        // them itself.
        for (int64_t id : {a, b, c})
          if (Reserved(id) && std::find(order.begin(), order.end(), id) == order.end())
            order.push_back(id);
        const std::string now = State(maid);
        // Reacts to the change into the state, not to the state, so each watering is judged once,
        // however many frames it lasts. The pot being watered is the last one noted in `order`.
        if (now == "Water" && before != "Water" && !order.empty()) {
          maid->animator->speed = 0;
          const engine::GameObject* pot = Manager()->FindFurniturePieceTransform(order.back());
          // Standing left of the pot she must not be flipped, standing right of it she must be. If
          // her renderer is not a SpriteRenderer the cast gives null, and the entry is false
          // rather than a crash.
          const bool onTheLeft = maid->transform()->position().x < pot->transform()->position().x;
          auto* sprite = dynamic_cast<engine::SpriteRenderer*>(maid->meshRenderer.Get());
          facing.push_back(sprite && sprite->flipX() == !onTheLeft);
        }
        // Sets the animator going again after the frozen clip, since the states that follow need
        // it to run.
        if (now != "Water" && maid->animator) maid->animator->speed = 1;
        before = now;
        return maid->wandering();
      },
      60));
  EXPECT_EQ(order, (std::vector<int64_t>{a, b, c}));
  EXPECT_EQ(facing, (std::vector<bool>{true, true, true}));
  for (int64_t id : {a, b, c}) EXPECT_FALSE(Reserved(id));  // each released when done
  EXPECT_FALSE(maid->inActivity());
}

TEST_F(RoomMaidsTest, AFallFollowsAShortWalkAndAlongWalkHasNone) {
  OpenMansion(Mansion({{}}));
  // R = 3 s. The grid is stretched so that every walk takes longer than that.
  Manager()->Tilemap()->SetCellSize({40, 20, 0});
  draws = {0.0, 0.0};  // the draw passes; R = 3
  RoomMaidBehaviour* maid = AddMaid("Maid", {0, 0, 0}, {{"Fall", "", 1.0f}});
  engine.Step();
  ASSERT_EQ(maid->activity(), "Fall");
  bool fell = false;
  engine::testing::TestEngine& e = engine;
  for (int i = 0; i < 400 && !fell; ++i) {
    e.Step();
    // Either sign is enough to count as a fall: the state, or the line that goes with it.
    fell = State(maid) == "Fall" || maid->speaking();
  }
  EXPECT_FALSE(fell);
  // Back on the plain grid, a walk of a cell or two leaves time to fall.
  Manager()->Tilemap()->SetCellSize({2, 1, 0});
  draws = {};
  // Changing the grid leaves her where the stretched one had put her, so she is stopped, set on
  // cell (0, 0) again and started afresh. The -1 passed as the piece id means no piece, which a
  // fall does not need.
  maid->StopActivity();
  maid->transform()->SetPosition(Manager()->AnchorWorldPosition({0, 0, 0}));
  maid->StartSpecialty("Fall", -1);
  ASSERT_TRUE(StepUntil([&] { return State(maid) == "Fall"; }, 30));
  EXPECT_TRUE(maid->speaking());
  EXPECT_EQ(maid->speechText->text(), *Vestrel::Localizer::KeyToTerm("MANSIONROVEZOD_MENT_2"));
  // The state ends by itself and she walks on.
  ASSERT_TRUE(StepUntil([&] { return State(maid) == "NormalWalk"; }, 30));
  // One fall does not end the activity: she walks on, still in "Fall".
  EXPECT_EQ(maid->activity(), "Fall");
}

TEST_F(RoomMaidsTest, DraggingStopsAtTheLastValidPointOverAPiece) {
  // The sofa covers (0, 0) and (1, 0); the maid stands at (-2, 0).
  OpenMansion(Mansion({{{"FURNITURE_SOFA", 0, 0}}}));
  RoomMaidBehaviour* maid = AddMaid("Maid", {-2, 0, 0}, {});
  engine.StepFrames(2);
  engine::Camera* camera = engine::Camera::main();
  // Kept for the check at the end: a finger that holds a maid must not move the view along with
  // it.
  const engine::Vector3 cameraAt = camera->transform()->position();
  const engine::Vector3 grab = maid->transform()->position();
  input.InjectTouchDown(1, ScreenOf(grab));
  engine.Step();
  ASSERT_TRUE(RoomMaidDragger::maidDragging());
  ASSERT_TRUE(maid->beingHung);
  // Finger to (-1, 0): free.
  const engine::Vector3 free = Manager()->AnchorWorldPosition({-1, 0, 0});
  input.InjectTouchMove(1, ScreenOf(free));
  engine.Step();
  EXPECT_LT((maid->transform()->position() - free).sqrMagnitude(), 1e-3f);
  // Over the sofa: she stays where she was.
  input.InjectTouchMove(1, ScreenOf(Manager()->AnchorWorldPosition({0, 0, 0})));
  engine.Step();
  input.InjectTouchMove(1, ScreenOf(Manager()->AnchorWorldPosition({1, 0, 0})));
  engine.Step();
  EXPECT_LT((maid->transform()->position() - free).sqrMagnitude(), 1e-3f);
  // Off the floor: still there.
  input.InjectTouchMove(1, ScreenOf(Manager()->AnchorWorldPosition({9, 0, 0})));
  engine.Step();
  EXPECT_LT((maid->transform()->position() - free).sqrMagnitude(), 1e-3f);
  // Past the sofa she catches up.
  const engine::Vector3 past = Manager()->AnchorWorldPosition({2, 0, 0});
  input.InjectTouchMove(1, ScreenOf(past));
  engine.Step();
  EXPECT_LT((maid->transform()->position() - past).sqrMagnitude(), 1e-3f);
  EXPECT_EQ(camera->transform()->position(), cameraAt);  // the camera stood still
  input.InjectTouchUp(1, ScreenOf(past));
  engine.StepFrames(2);
  EXPECT_FALSE(RoomMaidDragger::maidDragging());
  EXPECT_FALSE(maid->beingHung);
  EXPECT_TRUE(maid->wandering());
}

TEST_F(RoomMaidsTest, ATapOnAPieceOpensItsBarButNotInPlacementMode) {
  OpenMansion(Mansion({{{"FURNITURE_SOFA", 0, 0}, {"FURNITURE_BED", -3, -3}}}));
  auto* sofa = Piece("FURNITURE_SOFA");
  auto* bed = Piece("FURNITURE_BED");
  // Down and up happen at the same point, a little above the piece's position, with a frame
  // between them so that the press and the release are handled separately. The two frames after it
  // let the result appear.
  auto tap = [&](Vestrel::RoomFurnitureBehaviour* piece) {
    const engine::Vector2 at =
        ScreenOf(piece->transform()->position() + engine::Vector3{0, 0.3f, 0});
    input.InjectTouchDown(1, at);
    engine.Step();
    input.InjectTouchUp(1, at);
    engine.StepFrames(2);
  };
  tap(sofa);
  EXPECT_NE(sofa->infoPanelInstance.Get(), nullptr);
  EXPECT_FALSE(RoomMaidDragger::maidDragging());
  engine::GameObject::Find("PlaceMode")
      ->GetComponent<Vestrel::FurniturePlaceBehaviour>()
      ->SetEnabled(true);
  engine.Step();
  tap(bed);
  EXPECT_EQ(bed->infoPanelInstance.Get(), nullptr);  // the placement drag took the touch
}

TEST_F(RoomMaidsTest, TheGhostSeesAMaidWhereSheStandsNotWhereHerGroupWasMade) {
  OpenMansion(Mansion({{}}));
  engine::GameObject* maids = engine::GameObject::Find("Maids");
  engine::GameObject* group = engine::GameObject::Create("MansionBree");
  group->transform()->SetParent(maids->transform());
  group->transform()->SetPosition(Manager()->AnchorWorldPosition({0, 0, 0}));
  RoomMaidBehaviour* bree = AddMaid("Bree", {2, 2, 0}, {});
  // Her own position stays at (2, 2) under a group that stands at (0, 0). A check that read the
  // positions of the direct children of "Maids" would find the group and report the wrong cell.
  bree->transform()->SetParent(group->transform());
  engine.Step();
  bree->StopActivity();
  using Vestrel::FurniturePlaceBehaviour;
  EXPECT_TRUE(FurniturePlaceBehaviour::MaidOnCells(*Manager(), maids, {{2, 2, 0}}));
  EXPECT_FALSE(FurniturePlaceBehaviour::MaidOnCells(*Manager(), maids, {{0, 0, 0}}));
}

TEST_F(RoomMaidsTest, PetsFollowBeyondSevenUnitsAndStopWithinThree) {
  OpenMansion(Mansion({{}}));
  engine::GameObject* group = engine::GameObject::Create("MansionBree");
  engine::GameObject* leader = engine::GameObject::Create("Bree");
  leader->transform()->SetParent(group->transform());
  auto makePet = [&](const char* name, const char* leaderPart, engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(group->transform());
    go->transform()->SetPosition(at);
    go->AddComponent<engine::Animator>();
    auto* pet = go->AddComponent<RoomPetBehaviour>();
    pet->leaderNamePart = leaderPart;
    return pet;
  };
  // The leader stands at the origin, so the squared distances are 25 and 64 against a limit of 49:
  // the first pet stays, the second sets off. The third looks for a leader that does not exist and
  // must stay put, however far away it is.
  RoomPetBehaviour* near = makePet("Near", "Bree", {5, 0, 0});
  RoomPetBehaviour* far = makePet("Far", "Bree", {8, 0, 0});
  RoomPetBehaviour* alone = makePet("Alone", "Nobody", {9, 0, 0});
  engine.StepFrames(2);
  EXPECT_FALSE(near->following);
  EXPECT_TRUE(far->following);
  // From 8 units the far pet has 5 to cover before it is within 3. At 3 units a second that takes
  // about 1.7 s, so it has stopped well before the 3 s are over.
  engine.RunFor(3);
  EXPECT_EQ(near->transform()->position(), (engine::Vector3{5, 0, 0}));
  EXPECT_FALSE(far->following);
  const float d = far->transform()->position().magnitude();
  EXPECT_LE(d * d, RoomPetBehaviour::stopFollowTriggerSqrMagnitude + 1e-3f);
  // The lower bound catches a pet that runs on: 9 - 0.5 = 8.5 as a square allows it to end no
  // closer than about 2.92 units.
  EXPECT_GT(d * d, RoomPetBehaviour::stopFollowTriggerSqrMagnitude - 0.5f);
  EXPECT_EQ(alone->leaderTransform.Get(), nullptr);
  EXPECT_EQ(alone->transform()->position(), (engine::Vector3{9, 0, 0}));
  // A leader walking away at the pet's own speed is never caught up with.
  leader->transform()->SetPosition({-20, 0, 0});
  engine.Step();
  ASSERT_TRUE(near->following);
  const float gap = (near->transform()->position() - leader->transform()->position()).magnitude();
  for (int i = 0; i < 100; ++i) {
    // Scaled by the frame time, like the pet's own step, so both cover the same distance per frame
    // and the gap measured above holds, about 25 units at first.
    leader->transform()->SetPosition(leader->transform()->position() +
                                     engine::Vector3{-3 * engine.frameDelta(), 0, 0});
    engine.Step();
  }
  EXPECT_TRUE(near->following);
  EXPECT_NEAR((near->transform()->position() - leader->transform()->position()).magnitude(), gap,
              0.1f);
  // A leader that is gone: the pet stops and stands.
  engine::Destroy(leader);
  engine.StepFrames(3);
  EXPECT_FALSE(near->following);
  EXPECT_EQ(near->animator->currentStateName(), "Idle");
}

// Adds the room maid picker to the fixture. Open must come first, because it builds the snapshot
// and finds the picker, then Show and Close as often as needed. The ASSERTs in Open and Show leave
// just the helper, not the test that called it.
class RoomMaidPickerTest : public RoomMaidsTest {
 protected:
  // Nine owned maids; room 1 (100) holds 1, 2, 3; room 2 (101) holds 4.
  void Open(const std::vector<int64_t>& firstRoom) {
    Total snapshot = Mansion({{}, {}});
    Own(snapshot, {"MAID_ROVEZOD", "MAID_AKINA", "MAID_BREE", "MAID_YUKI", "MAID_ELENA",
                   "MAID_GRACE", "MAID_IGNA", "MAID_LASA", "MAID_MEI", "MAID_NERO"});
    Live(snapshot, 0, firstRoom);
    Live(snapshot, 1, {4});
    OpenMansion(snapshot);
    // Answers as a server that accepts everything: one record per id, in the order received. The
    // room's list afterwards therefore shows the order that was sent. The new record ids start
    // from 5000, apart from the 1000 of the snapshot's records.
    server.Route("POST", "/api/Mansion/PlaceMaid", [](const engine::testing::RecordedRequest& r) {
      const auto body = nlohmann::json::parse(r.body);
      nlohmann::json roomMaids = nlohmann::json::array();
      for (const auto& id : body["maidIds"])
        roomMaids.push_back(
            {{"id", 5000 + id.get<int64_t>()}, {"roomId", body["roomId"]}, {"maidId", id}});
      return engine::testing::ScriptedReply{.body =
                                                nlohmann::json{{"roomMaids", roomMaids}}.dump()};
    });
    picker = engine::GameObject::Find("Canvas")
                 ->transform()
                 ->Find("MaidSelect")
                 ->gameObject()
                 ->GetComponent<MansionMaidSelectCanvasBehaviour>();
    ASSERT_NE(picker, nullptr);
  }
  void Show() {
    picker->gameObject()->SetActive(true);
    engine.Step();
    ASSERT_EQ(picker->maidPortraitButtonBehaviours.size(), 10u);
  }
  // Leaving by the back button is what confirms the picks. Settle then lets the request and its
  // answer finish, so Sent() and the room are up to date when this returns.
  void Close() {
    picker->BackButtonClicked();
    Settle();
  }
  // Buttons are found by the key of the maid's name, such as MAID_YUKI_NAME, not by her type key
  // MAID_YUKI.
  MaidPortraitButtonBehaviour* Button(const std::string& key) {
    return picker->GetMaidPortraitButton(key);
  }
  std::vector<std::string> Sent() const {
    std::vector<std::string> bodies;
    for (const auto& request : server.Requests())
      if (request.target == "/api/Mansion/PlaceMaid") bodies.push_back(request.body);
    return bodies;
  }
  MansionMaidSelectCanvasBehaviour* picker = nullptr;
};

TEST_F(RoomMaidPickerTest, OtherRoomsAreHiddenAndTheRoomsMaidsArePickedInOrder) {
  Open({3, 1, 2});
  Show();
  EXPECT_FALSE(Button("MAID_YUKI_NAME")->gameObject()->activeSelf());  // lives in room 2
  EXPECT_TRUE(Button("MAID_ELENA_NAME")->gameObject()->activeSelf());
  EXPECT_EQ(picker->PickedIds(), (std::vector<int64_t>{3, 1, 2}));
  // Numbers on the buttons count from 1 in pick order, not by id: Bree has id 3 but was placed
  // first, and Rovezod, id 1, comes second.
  EXPECT_EQ(Button("MAID_BREE_NAME")->SelectionNumber(), 1);
  EXPECT_EQ(Button("MAID_ROVEZOD_NAME")->SelectionNumber(), 2);
  // The picked stand first, in pick order, even beyond the base's five.
  Close();
  EXPECT_TRUE(Sent().empty());  // no tap, nothing sent
  // In room 2 she is listed and picked.
  Manager()->EnterRoom(1);
  Show();
  EXPECT_TRUE(Button("MAID_YUKI_NAME")->gameObject()->activeSelf());
  EXPECT_EQ(picker->PickedIds(), (std::vector<int64_t>{4}));
  EXPECT_FALSE(Button("MAID_BREE_NAME")->gameObject()->activeSelf());
}

TEST_F(RoomMaidPickerTest, TheOrderCountsAndANinthTapDoesNothing) {
  Open({1, 2, 3});
  Show();
  picker->SlotClicked(
      Button("MAID_ROVEZOD_NAME"));  // unpick the first, pick her again: she is last
  // The picks go from 1, 2, 3 to 2, 3 and then to 2, 3, 1. The set of maids is the same as before,
  // so the request sent on closing shows that a change of order alone counts as a change.
  picker->SlotClicked(Button("MAID_ROVEZOD_NAME"));
  Close();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(Sent()[0])["maidIds"], nlohmann::json::parse("[2, 3, 1]"));
  const auto& maids = Manager()->room()->roomMaids;
  ASSERT_EQ(maids.size(), 3u);
  EXPECT_EQ(maids[2].maidId, 1);
  // Eight at most.
  Show();
  // These are ids 5 to 9. With the three already in the room they make eight, so Nero is the
  // ninth: her tap is ignored, and her number stays 0, which stands for not picked.
  for (const char* key : {"MAID_ELENA", "MAID_GRACE", "MAID_IGNA", "MAID_LASA", "MAID_MEI"})
    picker->SlotClicked(Button(std::string(key) + "_NAME"));
  ASSERT_EQ(picker->PickedIds().size(), 8u);
  picker->SlotClicked(Button("MAID_NERO_NAME"));
  EXPECT_EQ(picker->PickedIds().size(), 8u);
  EXPECT_EQ(Button("MAID_NERO_NAME")->SelectionNumber(), 0);
  // Not confirmed picks are not kept: the next showing rebuilds them from the room.
  picker->gameObject()->SetActive(false);
  Show();
  EXPECT_EQ(picker->PickedIds(), (std::vector<int64_t>{2, 3, 1}));
}

TEST_F(RoomMaidPickerTest, AnEmptyRoomSendsOnlyAChange) {
  Open({});
  Show();
  EXPECT_TRUE(picker->PickedIds().empty());
  Close();
  EXPECT_TRUE(Sent().empty());
  Show();
  picker->SlotClicked(Button("MAID_AKINA_NAME"));
  Close();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(Sent()[0])["maidIds"], nlohmann::json::parse("[2]"));
  // Unpicking every maid sends an empty list.
  Show();
  picker->SlotClicked(Button("MAID_AKINA_NAME"));
  Close();
  ASSERT_EQ(Sent().size(), 2u);
  // The body must hold an empty list. A missing member would read as null here and not be equal to
  // it.
  EXPECT_EQ(nlohmann::json::parse(Sent()[1])["maidIds"], nlohmann::json::array());
  EXPECT_TRUE(Manager()->room()->roomMaids.empty());
}

TEST_F(RoomMaidsTest, TheDetailsPopupNamesTheMaidsWhoUseAPiece) {
  OpenMansion(Mansion({{}}));
  auto* popup = engine::GameObject::Find("Canvas")
                    ->transform()
                    ->Find("FurnitureDetailsPopup")
                    ->gameObject()
                    ->GetComponent<Vestrel::FurnitureDetailsPopupBehaviour>();
  ASSERT_NE(popup, nullptr);
  // No maid lives in this room, so the maids gathered here cannot come from those walking about in
  // it.
  popup->GatherRoomMaids();
  ASSERT_FALSE(popup->roomMaidBehaviours.empty());
  const std::vector<std::string> resting = popup->GetInteractableMaids("Rest");
  EXPECT_FALSE(resting.empty());
  EXPECT_NE(std::find(resting.begin(), resting.end(), "MansionRovezod"), resting.end());
  // An activity that none of the maids has gives an empty list.
  EXPECT_TRUE(popup->GetInteractableMaids("Dance").empty());
  const std::string text =
      popup->Description(*RoomManager::GetFurnitureDataModel("FURNITURE_SOFA"));
  EXPECT_NE(text.find(*Vestrel::Localizer::KeyToTerm("MAID_ROVEZOD_NAME")), std::string::npos);
}

}  // namespace
}  // namespace mansiontest
