// The tutorial overlays built as their scene files build them: texts by key until one is
// missing, the lobby's derived steps and its report against a scripted server, the supply
// tutorial around the tutorial draw, the once-per-device overlays, and the manage-maids tutorial
// driven by presses on the screen's buttons.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/net/Request.h"
#include "collection/ChipSlots.h"
#include "engine/core/Instantiate.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "lobby/story/ManageMaidsTutorial.h"
#include "lobby/story/TutorialViewBehaviour.h"
#include "tests/lobby/story/StoryFixture.h"

namespace storytest {
namespace {

using Vestrel::TutorialViewBehaviour;
using Vestrel::Client::Utils::Request;

// The overlay's parts: box with its writer, curtain, dialog button, highlight.
struct Overlay {
  GameObject* box = nullptr;
  GameObject* curtain = nullptr;
  engine::Button* button = nullptr;
  GameObject* highlight = nullptr;
  // Sits on a label inside the box, so it is hidden together with it.
  Vestrel::TypeWriter* writer = nullptr;
};

// Shared set-up for the overlay tests. Requests travel over a real HTTP client to a server inside
// the test process, and engine frames drive the client, so a test that depends on an answer must
// call Settle before checking it.
class TutorialTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    // As an engine system the client advances with the frames, which is what lets Settle bring
    // requests to their end.
    engine.AddSystem(client.get());
    Request::SetHttpClient(client.get());
    engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, server.Url(""));
    // The maintenance check gets an answer of its own. Reports counts by path, so these checks do
    // not disturb its number.
    server.Route("GET", "/server-maintenance/check", {.body = "false"});
    // A key ends in step and text number, both counted from 1, and a step ends at the first number
    // without a row. LOBBY has no rows for step 2, which makes it a step without text, and the
    // ARENA row stops before its Japanese column.
    Texts(
        "TUTORIAL_DIALOG_LOBBY_1_1\t가\tGo to supply.\tい\n"
        "TUTORIAL_DIALOG_LOBBY_1_2\t나\tPress the button.\tろ\n"
        "TUTORIAL_DIALOG_LOBBY_3_1\t다\tWell done.\tは\n"
        "TUTORIAL_DIALOG_SUPPLY_1_1\t가\tDraw here.\tい\n"
        "TUTORIAL_DIALOG_SUPPLY_2_1\t나\tYou got her.\tろ\n"
        "TUTORIAL_DIALOG_SUPPLY_2_2\t다\tGo back.\tは\n"
        "TUTORIAL_DIALOG_DISPATCH_1_1\t가\tSend maids.\tい\n"
        "TUTORIAL_DIALOG_DISPATCH_1_2\t나\tCollect later.\tろ\n"
        "TUTORIAL_DIALOG_ARENA_1_1\t가\tFight here.\n"
        "TUTORIAL_DIALOG_MANAGEMAIDS_1_1\t가\tPick a maid.\tい\n"
        "TUTORIAL_DIALOG_MANAGEMAIDS_2_1\t나\tPick a report.\tろ\n"
        "TUTORIAL_DIALOG_MANAGEMAIDS_3_1\t다\tNow chips.\tは\n"
        "TUTORIAL_DIALOG_MANAGEMAIDS_3_2\t라\tPress a slot.\tに\n"
        "TUTORIAL_DIALOG_MANAGEMAIDS_3_3\t마\tPick a chip.\tほ\n"
        "TUTORIAL_DIALOG_MANAGEMAIDS_4_1\t바\tLeave now.\tへ\n");
  }
  void TearDown() override {
    // The engine and Request hold plain pointers to the client, so both let go of it here, before
    // the fixture's members are destroyed.
    engine.RemoveSystem(client.get());
    Request::SetHttpClient(nullptr);
    engine::Settings::Global().Unset(engine::build::SERVER_URL_SETTING);
    StoryTest::TearDown();
  }

  Overlay MakeOverlay() {
    Overlay o;
    o.curtain = UiFactory::CreateElement(canvas, "Curtain", {0, 0}, {1920, 1080});
    o.box = UiFactory::CreateElement(canvas, "DialogBox", {0, -300}, {1200, 200});
    o.button = UiFactory::CreateButton(o.box, "DialogButton", "", {0, 0}, {1200, 200});
    o.writer = Writer(o.box, "Text");
    o.highlight = UiFactory::CreateElement(canvas, "Highlight", {0, 0}, {100, 100});
    // The three parts start hidden, so a later check that finds them visible proves that the
    // tutorial showed them.
    o.curtain->SetActive(false);
    o.box->SetActive(false);
    o.highlight->SetActive(false);
    return o;
  }
  // Puts a tutorial on an inactive object and wires the parts common to the overlays. The caller
  // sets the fields of its own screen next and then calls Run, which activates the object.
  // Activating earlier would start the tutorial with unset references.
  template <typename T>
  T* Attach(const Overlay& o) {
    GameObject* holder = GameObject::Create("Tutorial");
    holder->SetActive(false);
    T* tutorial = holder->AddComponent<T>();
    tutorial->dialogButton = o.button;
    tutorial->dialogBox = o.box;
    tutorial->curtain = o.curtain;
    tutorial->tutorialTypeWriter = o.writer;
    tutorial->highlight = o.highlight;
    return tutorial;
  }
  // The position matters, as At recognises the highlighted control by its coordinates. Controls
  // that a test must tell apart need different places.
  GameObject* Control(const char* name, engine::Vector2 at) {
    return UiFactory::CreateButton(canvas, name, "", at, {80, 40})->gameObject();
  }
  // Starts the tutorial (its Start runs in the next frame) and lets the typing finish.
  void Run(TutorialViewBehaviour* tutorial) {
    tutorial->gameObject()->SetActive(true);
    engine.Step();
    Type();
  }
  // Engine time, not real time. It has to cover the longest row in the table, since the tests
  // compare complete texts.
  void Type() { engine.RunFor(0.8f); }
  // Clicks the dialog button and waits until the next text is typed out. Steps that must be
  // checked before the typing ends click the button directly.
  void Press(const Overlay& o) {
    o.button->Click();
    Type();
  }
  // Exact comparison of floats works here because the highlight is expected to take over the
  // control's own position. Depth is ignored, and a hidden highlight never counts.
  static bool At(const Overlay& o, const GameObject* control) {
    const engine::Vector3 a = o.highlight->transform()->position();
    const engine::Vector3 b = control->transform()->position();
    return o.highlight->activeSelf() && a.x == b.x && a.y == b.y;
  }
  // True when box and curtain are both up. The standalone tutorial is given no curtain, so its
  // test looks at the box alone.
  bool Shown(const Overlay& o) const { return o.box->activeSelf() && o.curtain->activeSelf(); }
  void Maids(std::vector<MaidRow> rows) { MakeMaids(rows); }
  // Frames a millisecond apart until no request is in flight (the server answers on its thread).
  bool Settle() {
    // The limit is in real time because the server answers on its own thread. A request that never
    // ends makes this return false after 10 s instead of hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int quiet = 0;
    // Three idle frames in a row are needed, since one request can follow another with an idle
    // frame between them. Idle, idle, busy counts 1, 2, 0 and the wait goes on.
    while (quiet < 3) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.Step();
      quiet = client->InFlightCount() == 0 ? quiet + 1 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  size_t Reports() const {
    size_t n = 0;
    for (const engine::testing::RecordedRequest& r : server.Requests())
      n += r.path == "/api/User/DoneTutorial" ? 1 : 0;
    return n;
  }

  // Declared before the client, so it is destroyed after it and the client never outlives its
  // server.
  engine::testing::LoopbackHttpServer server;
  std::unique_ptr<engine::HttpClient> client = std::make_unique<engine::HttpClient>();
};

// ---- lobby

struct LobbyScreen {
  Overlay overlay;
  Vestrel::LobbyTutorialViewBehaviour* tutorial = nullptr;
  GameObject* supply = nullptr;
  GameObject* manage = nullptr;
  GameObject* battle = nullptr;
};

class LobbyTutorialTest : public TutorialTest {
 protected:
  // Builds the lobby and runs the tutorial's start-up, including any report it sends. Player,
  // maids and server route must therefore be set before the call.
  LobbyScreen Lobby() {
    LobbyScreen s;
    s.overlay = MakeOverlay();
    s.supply = Control("Supply", {300, 100});
    s.manage = Control("ManageMaids", {300, 0});
    s.battle = Control("Battle", {300, -100});
    s.tutorial = Attach<Vestrel::LobbyTutorialViewBehaviour>(s.overlay);
    s.tutorial->supplyButton = s.supply;
    s.tutorial->manageMaidButton = s.manage;
    s.tutorial->battleButton = s.battle;
    Run(s.tutorial);
    return s;
  }
  // Removes what Lobby built. The step test finds its target by name, so a "Supply" button left
  // over from one case could be taken for that of the next.
  void Leave(LobbyScreen& s) {
    for (GameObject* o : {s.overlay.box, s.overlay.curtain, s.overlay.highlight, s.supply, s.manage,
                          s.battle, s.tutorial->gameObject()})
      engine::Destroy(o);
    engine.Step();
  }
  // The server's list of requests grows through the whole test. Once a report is in it, this stays
  // true, so the case that reports has to come last.
  bool Reported() const { return Reports() > 0; }
};

TEST_F(LobbyTutorialTest, TheStepIsDerivedFromThePlayerAtEveryVisit) {
  MakePlayer(false);
  struct Case {
    const char* what;
    std::vector<MaidRow> maids;
    uint32_t step;
    int64_t highestExp;
    const char* firstText;  // nullptr: the step has no text
    const char* pointsAt;
  };
  // Missing Rovezod outweighs EXP: ALPHA's 30 still gives step 1. With her, the highest EXP
  // decides: 0 gives step 2, and max(0, 12) = 12 gives step 3, though the EXP belongs to another
  // maid.
  const std::vector<Case> cases = {
      {"without the tutorial maid", {{"ALPHA", 4, {}, 30, 0}}, 1, 30, "Go to supply.", "Supply"},
      {"with her, no EXP yet", {{"ROVEZOD", 5, {}, 0, 0}}, 2, 0, nullptr, "ManageMaids"},
      {"any maid with EXP",
       {{"ROVEZOD", 5, {}, 0, 0}, {"BETA", 4, {}, 12, 1}},
       3,
       12,
       "Well done.",
       "Battle"},
  };
  server.Route("PUT", "/api/User/DoneTutorial", {.body = ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Maids(c.maids);
    EXPECT_EQ(Vestrel::LobbyTutorialViewBehaviour::HighestEXP(), c.highestExp);
    LobbyScreen s = Lobby();
    EXPECT_EQ(s.tutorial->tutorialIndex, c.step);
    GameObject* target = GameObject::Find(c.pointsAt);
    if (c.firstText) {
      EXPECT_TRUE(Shown(s.overlay));
      EXPECT_EQ(TextOf(s.overlay.writer), c.firstText);
      EXPECT_FALSE(s.overlay.highlight->activeSelf());
      // Step 1 has two texts, so the first press shows "Press the button." and the second hides
      // the box. Step 3 has one text and needs one press. The limit of 3 keeps a box that never
      // closes from looping forever.
      for (int i = 0; i < 3 && Shown(s.overlay); ++i) Press(s.overlay);
    }
    // A step without text hides the box at the first call and points at once.
    EXPECT_FALSE(Shown(s.overlay));
    EXPECT_TRUE(At(s.overlay, target));
    // The text counter is back at 0 once a step has run out of texts.
    EXPECT_EQ(s.tutorial->textIndex, 0u);
    // The report is answered on the server's thread, so its result can be checked only after this
    // wait.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Reported(), c.step == 3);
    Leave(s);
  }
  // The same player served the three cases. The successful report in the last one set the flag,
  // without a new player being loaded.
  EXPECT_TRUE(MyInfo::Player->FinishedTutorial);
}

TEST_F(LobbyTutorialTest, AFailedReportShowsTheErrorAndTheNextVisitReportsAgain) {
  MakePlayer(false);
  Maids({{"ROVEZOD", 5, {}, 40, 0}});
  // EXP above zero puts the player at step 3, so the report goes out at once and meets this
  // failure.
  server.Route("PUT", "/api/User/DoneTutorial", {.status = 500, .body = ""});
  LobbyScreen first = Lobby();
  ASSERT_TRUE(Settle());
  // The flag follows the server's answer, not the attempt. Staying false is what makes the next
  // visit report again.
  EXPECT_FALSE(MyInfo::Player->FinishedTutorial);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].message, "CHECK_TUTORIAL_OVER_ERROR_ALERT_BOX");
  // The loading counter must return to zero after a failure too, or the loading screen would stay
  // up over the lobby.
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
  Leave(first);

  server.Route("PUT", "/api/User/DoneTutorial", {.body = ""});
  LobbyScreen second = Lobby();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(MyInfo::Player->FinishedTutorial);
  // The server has counted since the start of the test: one failed report and one accepted.
  EXPECT_EQ(Reports(), 2u);
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
  Leave(second);
}

TEST_F(LobbyTutorialTest, AFinishedPlayerSeesNothing) {
  MakePlayer(true);
  // Without maids an unfinished player would be at step 1 and see its text. The finished flag has
  // to win over that.
  Maids({});
  LobbyScreen s = Lobby();
  EXPECT_FALSE(Shown(s.overlay));
  EXPECT_FALSE(s.overlay.highlight->activeSelf());
  EXPECT_EQ(s.overlay.button->onClick().listenerCount(), 0u);
  EXPECT_FALSE(Reported());
}

// ---- supply

TEST_F(TutorialTest, TheSupplyTutorialPointsAtTheDrawAndRestartsAtTextOneAfterIt) {
  MakePlayer(false);
  // No maids puts the supply tutorial at step 1, the one before the draw.
  Maids({});
  Overlay o = MakeOverlay();
  auto* summon = UiFactory::CreateButton(canvas, "TutorialGacha", "", {-200, 0}, {200, 80});
  auto* confirm = UiFactory::CreateButton(canvas, "Confirm", "", {0, 0}, {100, 40});
  GameObject* again = Control("Again", {100, 0});
  GameObject* back = Control("Back", {-900, 500});
  auto* tutorial = Attach<Vestrel::SupplyTutorialViewBehaviour>(o);
  tutorial->summonButton = summon;
  tutorial->gachaConfirm = confirm;
  tutorial->gachaAgain = again;
  tutorial->back = back;
  Run(tutorial);
  // The button for drawing again is hidden at start-up, so the tutorial leaves one way on.
  EXPECT_FALSE(again->activeSelf());
  EXPECT_EQ(TextOf(o.writer), "Draw here.");
  // SUPPLY step 1 has a single text, so this press ends it and moves the highlight to the draw
  // button.
  Press(o);
  EXPECT_FALSE(Shown(o));
  EXPECT_TRUE(At(o, summon->gameObject()));

  summon->Click();  // the draw: box and highlight go
  EXPECT_FALSE(Shown(o));
  EXPECT_FALSE(o.highlight->activeSelf());

  Maids({{"ROVEZOD", 5, {}, 0, 0}});  // the draw gave her
  // Clicked directly, as this button belongs to the draw result and not to the dialog. It opens
  // step 2 at its first text, whatever text step 1 had reached.
  confirm->Click();
  Type();
  EXPECT_EQ(tutorial->tutorialIndex, 2u);
  EXPECT_TRUE(Shown(o));
  EXPECT_EQ(TextOf(o.writer), "You got her.");
  Press(o);
  EXPECT_EQ(TextOf(o.writer), "Go back.");
  // Text 2 was the last of this step, so the press hides the dialog and points the way out.
  Press(o);
  EXPECT_TRUE(At(o, back));
}

TEST_F(TutorialTest, AFinishedPlayerGetsNoTutorialDrawButton) {
  MakePlayer(true);
  Overlay o = MakeOverlay();
  auto* summon = UiFactory::CreateButton(canvas, "TutorialGacha", "", {-200, 0}, {200, 80});
  auto* tutorial = Attach<Vestrel::SupplyTutorialViewBehaviour>(o);
  // The other screen controls stay null on purpose: for a finished player the start-up has to get
  // by without them.
  tutorial->summonButton = summon;
  Run(tutorial);
  EXPECT_FALSE(summon->gameObject()->activeSelf());
  EXPECT_FALSE(Shown(o));
}

// ---- once per device

TEST_F(TutorialTest, DispatchAndArenaOverlaysShowOncePerDevice) {
  MakePlayer(true);  // they ignore the tutorial flag
  // Each visit builds a fresh overlay and tutorial, so the stored preference is what carries over
  // from one to the next.
  auto visit = [&]() {
    Overlay o = MakeOverlay();
    auto* tutorial = Attach<Vestrel::DispatchTutorialViewBehaviour>(o);
    Run(tutorial);
    return std::make_pair(o, tutorial);
  };
  auto [first, firstTutorial] = visit();
  EXPECT_TRUE(Shown(first));
  EXPECT_EQ(TextOf(first.writer), "Send maids.");
  engine::Destroy(firstTutorial->gameObject());  // left before the last text
  engine.Step();
  // Being shown is not enough to store the key. It is written when the texts run out, so a player
  // who leaves early sees the overlay again.
  EXPECT_FALSE(engine::Preferences::Shared().HasKey("DISPATCH_TUTORIAL_OVER"));

  auto [second, secondTutorial] = visit();
  EXPECT_EQ(TextOf(second.writer), "Send maids.");
  Press(second);
  EXPECT_EQ(TextOf(second.writer), "Collect later.");
  Press(second);
  EXPECT_FALSE(Shown(second));
  EXPECT_EQ(engine::Preferences::Shared().GetInt("DISPATCH_TUTORIAL_OVER"), 1);

  auto [third, thirdTutorial] = visit();
  EXPECT_FALSE(Shown(third));
  // The label was created empty, so an empty text proves that nothing was typed.
  EXPECT_EQ(TextOf(third.writer), "");

  // The arena overlay keeps its own key and still appears although the dispatch one is over.
  Overlay arena = MakeOverlay();
  Run(Attach<Vestrel::PvpLobbyTutorialViewBehaviour>(arena));
  EXPECT_EQ(TextOf(arena.writer), "Fight here.");
}

TEST_F(TutorialTest, ATextMissingInOneLanguageEndsTheStepThereQuietly) {
  // Set before the first translation. The ARENA row ends after its English text, so Japanese has
  // nothing to show from the very first text on.
  Vestrel::Localizer::SetLanguage(Vestrel::Language::Japanese);
  MakePlayer(true);
  Overlay o = MakeOverlay();
  Run(Attach<Vestrel::PvpLobbyTutorialViewBehaviour>(o));
  EXPECT_FALSE(Shown(o));
  EXPECT_EQ(TextOf(o.writer), "");
  // A step that ends without showing any text still counts as seen and stores the key.
  EXPECT_TRUE(engine::Preferences::Shared().HasKey("PVPLOBBY_TUTORIAL_OVER"));
}

// ---- manage maids

class ManageMaidsTutorialTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    MakePlayer(false);
    // Rovezod without EXP is the state in which the lobby points to this screen, its step 2.
    Maids({{"ROVEZOD", 5, {}, 0, 0}});
    maidPanel = UiFactory::CreateElement(canvas, "Maids", {-500, 0}, {400, 800});
    reports = UiFactory::CreateElement(canvas, "Reports", {0, 0}, {400, 100});
    chipSlots = UiFactory::CreateElement(canvas, "ChipSlotPanel", {0, 0}, {400, 100});
    chipEntries = UiFactory::CreateElement(canvas, "ChipEntries", {0, 0}, {400, 100});
    for (const char* name : {"Position1", "Position2", "Position3", "Position4", "Position5",
                             "Position6", "Position7"})
      places.push_back(Control(name, {static_cast<float>(places.size() * 50), 200}));
    // These buttons share one position because the tests never expect the highlight on them. The
    // back button is a target itself and stands apart.
    levelUpOpen = UiFactory::CreateButton(canvas, "LevelUp", "", {0, 100}, {80, 40});
    confirm = UiFactory::CreateButton(canvas, "Confirm", "", {0, 100}, {80, 40});
    cancel = UiFactory::CreateButton(canvas, "Cancel", "", {0, 100}, {80, 40});
    up = UiFactory::CreateButton(canvas, "Up", "", {0, 100}, {80, 40});
    back = UiFactory::CreateButton(canvas, "Back", "", {-900, 500}, {80, 40});
    popupBack = UiFactory::CreateButton(canvas, "PopupBack", "", {0, 100}, {80, 40});
    overclock = UiFactory::CreateButton(canvas, "Overclock", "", {0, 100}, {80, 40});
  }
  // Sets the fields that both tutorial classes share; a template serves because it needs nothing
  // but equal field names. It also fixes what the indexes in places mean: 0 maid, 1 level-up, 2
  // report, 3 up arrow, 4 confirm, 5 chip slot, 6 chip entry.
  template <typename T>
  void Wire(T* t) {
    t->maidPanel = maidPanel;
    t->battleReportPanel = reports;
    t->selectChipPanelContent = chipEntries;
    t->levelUpPanelOpenButton = levelUpOpen;
    t->levelUpConfirmButton = confirm;
    t->upArrowButton = up;
    t->backButton = back;
    t->firstMaidPosition = places[0];
    t->levelupPosition = places[1];
    t->reportPosition = places[2];
    t->upButtonPosition = places[3];
    t->levelupConfirmPosition = places[4];
    t->fistChipSlotPosition = places[5];
    t->chipItemSlotPosition = places[6];
  }
  // Adds a portrait to the maid panel. Those a tutorial should listen to must exist before its
  // start-up, so the tests call this before Run or the first frame.
  engine::Button* Portrait() {
    GameObject* copy = engine::Instantiate(*PortraitTemplate(), maidPanel->transform());
    copy->SetActive(true);
    return copy->GetComponent<Vestrel::MaidPortraitButtonBehaviour>()->button.Get();
  }
  static engine::Button* Entry(GameObject* parent, const char* name) {
    return UiFactory::CreateButton(parent, name, "", {0, 0}, {40, 40});
  }
  // The slot button lies one level down, in the second child after a header, so the tutorial has
  // to look there and not at the panel's direct children. The test fills the panel after step 3
  // has opened.
  void FillChipSlots() {
    UiFactory::CreateElement(chipSlots, "Header", {0, 0}, {10, 10});
    GameObject* slotRow = UiFactory::CreateElement(chipSlots, "Slots", {0, 0}, {10, 10});
    firstChipSlot = Entry(slotRow, "Slot0");
  }

  engine::InputSystem input;
  GameObject* maidPanel = nullptr;
  GameObject* reports = nullptr;
  GameObject* chipSlots = nullptr;
  GameObject* chipEntries = nullptr;
  std::vector<GameObject*> places;
  engine::Button* levelUpOpen = nullptr;
  engine::Button* confirm = nullptr;
  engine::Button* cancel = nullptr;
  engine::Button* up = nullptr;
  engine::Button* back = nullptr;
  engine::Button* popupBack = nullptr;
  engine::Button* overclock = nullptr;
  engine::Button* firstChipSlot = nullptr;
};

TEST_F(ManageMaidsTutorialTest, TheStepsFollowThePressesAndThePressAfterTheLevelUpAdvancesTwice) {
  engine::Button* portrait = Portrait();
  Overlay o = MakeOverlay();
  auto* t = Attach<Vestrel::ManageMaidsTutorialViewBehaviour>(o);
  Wire(t);
  t->chipSlotPanel = chipSlots;
  t->levelUpCancleButton = cancel;
  t->overclockPanelOpenButton = overclock;
  t->maidPopupBackButton = popupBack;
  Portrait()->gameObject()->SetActive(true);  // made before the start-up as well
  Run(t);
  EXPECT_EQ(TextOf(o.writer), "Pick a maid.");
  EXPECT_TRUE(At(o, places[0]));
  // Step 1 has no second text, but here the press neither hides the box nor moves on. The step
  // waits for a click on a portrait.
  Press(o);  // step 1 stops at its last text
  EXPECT_EQ(TextOf(o.writer), "Pick a maid.");

  portrait->Click();
  EXPECT_FALSE(Shown(o));
  EXPECT_TRUE(At(o, places[1]));
  // Overclocking is locked during the tutorial, so the player can't wander off its path.
  EXPECT_FALSE(overclock->interactable());
  levelUpOpen->Click();  // in step 1: step 2 opens
  Type();
  EXPECT_EQ(t->tutorialIndex, 2u);
  EXPECT_EQ(TextOf(o.writer), "Pick a report.");
  // The report appears after step 2 has opened. The tutorial waits for the panel to fill, and two
  // frames are enough for it to notice the entry, hook it and move the highlight.
  engine::Button* report = Entry(reports, "Report");
  engine.StepFrames(2);
  EXPECT_TRUE(At(o, places[2]));
  report->Click();
  EXPECT_TRUE(At(o, places[3]));
  up->Click();
  EXPECT_TRUE(At(o, places[4]));
  EXPECT_FALSE(Shown(o));
  levelUpOpen->Click();  // step 2 now: nothing changes
  EXPECT_EQ(t->tutorialIndex, 2u);

  // Confirming the level-up opens step 3 and brings the box back, which had been hidden since the
  // report was clicked.
  confirm->Click();
  Type();
  EXPECT_TRUE(Shown(o));
  EXPECT_EQ(t->tutorialIndex, 3u);
  EXPECT_EQ(TextOf(o.writer), "Now chips.");
  FillChipSlots();
  // The first press after the level-up is on the dialog button: through the button and through
  // the press watch.
  input.InjectMouseButton(0, true, {960, 900});
  // The click moves from "Now chips." to "Press a slot." and the press watch, in the next frame,
  // moves on to "Pick a chip.". The text counter goes 1, 2, 3.
  o.button->Click();
  // The mouse button is still held during this frame, which is what lets the watch see the press.
  // It must be released afterwards.
  engine.Step();
  input.InjectMouseButton(0, false, {960, 900});
  Type();
  EXPECT_EQ(TextOf(o.writer), "Pick a chip.");
  EXPECT_EQ(t->textIndex, 3u);

  // The chip picker is hooked once however often it opens.
  firstChipSlot->Click();
  // A second opening must not start a second wait, or the chip would get two listeners and a
  // single click would advance twice. The count of 1 below checks this.
  firstChipSlot->Click();
  engine::Button* chip = Entry(chipEntries, "Chip");
  UiFactory::CreateElement(chipEntries, "Label", {0, 0}, {40, 10});  // an entry without a button
  // Two frames for the wait to find the new entries. The label without a button has to be passed
  // over.
  engine.StepFrames(2);
  EXPECT_TRUE(At(o, places[6]));
  EXPECT_EQ(chip->onClick().listenerCount(), 1u);
  chip->Click();  // step 3 has no more text: on into step 4
  Type();
  EXPECT_EQ(t->tutorialIndex, 4u);
  EXPECT_EQ(TextOf(o.writer), "Leave now.");
  EXPECT_TRUE(At(o, back->gameObject()));

  cancel->Click();  // confirming or cancelling at any time restarts step 3
  Type();
  EXPECT_EQ(t->tutorialIndex, 3u);
  EXPECT_EQ(TextOf(o.writer), "Now chips.");
}

// Unlike the overlay version, each stage here adds its listener anew when it runs, so a repeated
// press multiplies what follows. The listener counts record this.
TEST_F(ManageMaidsTutorialTest, TheStandaloneRepeatsAStageOncePerAddedListener) {
  engine::Button* portrait = Portrait();
  GameObject* holder = GameObject::Create("Standalone");
  holder->SetActive(false);
  auto* s = holder->AddComponent<Vestrel::ManageMaidsTutorialStandaloneBehaviour>();
  Wire(s);
  // This class is given no dialog button and no curtain, so the test drives it by the screen's own
  // buttons and checks the box directly.
  Overlay o = MakeOverlay();
  s->dialogBox = o.box;
  s->tutorialTypeWriter = o.writer;
  s->highlight = o.highlight;
  s->overclockButton = overclock;
  holder->SetActive(true);
  engine.Step();
  Type();
  EXPECT_TRUE(o.box->activeSelf());
  EXPECT_EQ(TextOf(o.writer), "Pick a maid.");
  EXPECT_TRUE(At(o, places[0]));
  EXPECT_FALSE(overclock->interactable());

  portrait->Click();
  portrait->Click();  // the stage again: its listener is added again
  EXPECT_TRUE(At(o, places[1]));
  EXPECT_EQ(levelUpOpen->onClick().listenerCount(), 2u);
  levelUpOpen->Click();  // runs twice: two waits, two report listeners
  Type();
  EXPECT_EQ(TextOf(o.writer), "Pick a report.");
  engine::Button* report = Entry(reports, "Report");
  engine.StepFrames(2);
  // The doubling passes along the chain: two clicks on the portrait gave two listeners on the
  // level-up button, its one click started two waits, and each wait hooked the report. The
  // report's click then does the same to the up arrow.
  EXPECT_EQ(report->onClick().listenerCount(), 2u);
  report->Click();
  EXPECT_FALSE(o.box->activeSelf());
  EXPECT_TRUE(At(o, places[3]));
  EXPECT_EQ(up->onClick().listenerCount(), 2u);
  up->Click();
  EXPECT_TRUE(At(o, places[4]));
  confirm->Click();
  Type();
  EXPECT_TRUE(o.box->activeSelf());
  EXPECT_TRUE(At(o, places[5]));
  EXPECT_EQ(TextOf(o.writer), "Now chips.");

  // This static event stands in for a click on a chip slot, so no slot has to be built. It shows
  // the next text and starts the wait for chip entries.
  Vestrel::ChipsetSlotBehaviour::ClickEventForTutorial().Invoke();
  Type();
  EXPECT_EQ(TextOf(o.writer), "Press a slot.");
  engine::Button* chip = Entry(chipEntries, "Chip");
  engine.StepFrames(2);
  chip->Click();
  Type();
  // The chip click leads straight to the text for leaving. "Pick a chip." is not expected here,
  // unlike in the overlay version.
  EXPECT_EQ(TextOf(o.writer), "Leave now.");
  EXPECT_TRUE(At(o, back->gameObject()));
}

TEST_F(ManageMaidsTutorialTest, AFinishedPlayerGetsNoListenersNoBoxNoHighlight) {
  MakePlayer(true);
  engine::Button* portrait = Portrait();
  Overlay o = MakeOverlay();
  auto* t = Attach<Vestrel::ManageMaidsTutorialViewBehaviour>(o);
  Wire(t);
  GameObject* holder = GameObject::Create("Standalone");
  // This holder is active from the start, so its fields must be set before the next frame, when
  // Start runs. The frame inside Run below starts both tutorials.
  auto* s = holder->AddComponent<Vestrel::ManageMaidsTutorialStandaloneBehaviour>();
  Wire(s);
  s->dialogBox = o.box;
  s->highlight = o.highlight;
  // A portrait comes with listeners of its own, so it is compared with its count before the
  // start-up. The plain buttons below must stay at zero.
  const size_t portraitListeners = portrait->onClick().listenerCount();  // the portrait's own
  Run(t);
  EXPECT_FALSE(Shown(o));
  EXPECT_FALSE(o.highlight->activeSelf());
  EXPECT_EQ(portrait->onClick().listenerCount(), portraitListeners);
  for (engine::Button* b : {levelUpOpen, confirm, up, o.button})
    EXPECT_EQ(b->onClick().listenerCount(), 0u) << b->gameObject()->name();
}

}  // namespace
}  // namespace storytest
