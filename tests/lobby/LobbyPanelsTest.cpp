// The lobby's panels in the scene "Lobby" against a loopback server: the notice board and the
// review prompt at lobby start, the daily login panel, the coupon input and the settings.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/auth/SignInSupport.h"
#include "client/scene/ScreenTransition.h"
#include "client/ui/TabButton.h"
#include "client/ui/TabGroup.h"
#include "client/util/DataStore.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lobby/DailyRewardCanvasBehaviour.h"
#include "lobby/NoticeCanvasBehaviour.h"
#include "lobby/SetMasterNameBehaviour.h"
#include "lobby/SettingsMasterBehaviour.h"
#include "lobby/UseCouponBehaviour.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

using engine::testing::ScriptedReply;
using Vestrel::NoticeCanvasBehaviour;

// Opened as binary so the picture's bytes stay as they are. A file that cannot be opened gives an
// empty string, not an error, so the caller checks for that.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs the real "Lobby" scene against scripted replies. SetUp routes the default answers and loads
// the catalogue, a test adds its own routes and preferences, and OpenLobby applies a snapshot and
// loads the scene. From there a test finds objects by their path, presses buttons, and checks the
// requests the server saw, the MyInfo caches and the recorded boxes.
class LobbyPanelsTest : public LobbyTest {
 protected:
  // The server must be up before PointAt can use its address, and both come before any request is
  // made. The routes give empty but valid answers; a test that needs more routes the same path
  // again before it opens the lobby.
  void SetUp() override {
    ASSERT_TRUE(server.running()) << server.startError();
    PointAt(server.Url(""));
    server.Route("GET", "/api/Mail/Box", {.body = "[]"});
    server.Route("GET", "/api/Game/GachaNoti", {.body = "{}"});
    server.Route("GET", "/api/Game/Notice", {.body = "[]"});
    server.Route("GET", "/server-maintenance/check", {.body = "false"});
    StartWithCatalogue();
  }
  // The platform setting and the time scale are global and would reach the next test, so they are
  // put back even when a test stops halfway.
  void TearDown() override {
    engine::Settings::Global().Unset("platform.kind");
    engine::Time::SetTimeScale(1);
    LobbyTest::TearDown();
  }

  // The snapshot goes in before the scene loads, because the panels decide at their start, from
  // MyInfo, whether to show. Settle then waits for the requests of the start. A failed ASSERT in
  // here leaves only this helper, not the calling test.
  void OpenLobby(Total snapshot = Snapshot()) {
    MyInfo::ApplySnapshot(snapshot);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby").ok());
    engine.StepFrames(3);
    ASSERT_TRUE(Settle());
  }
  // Returns null both for a missing object, which also records a failure, and for an object
  // without the component, which does not. Callers assert on the pointer where they need the
  // difference.
  template <typename T>
  T* Component(const char* path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<T>() : nullptr;
  }
  // Counts exact path matches since the server's list was last cleared. Each comparison adds 0 or
  // 1.
  size_t Requests(const std::string& path) {
    size_t n = 0;
    for (const auto& request : server.Requests()) n += request.path == path;
    return n;
  }

  // Destroyed before the members of LobbyTest, so the client would outlive it. TearDown closes the
  // client first, which keeps requests from running against a server that is gone.
  engine::testing::LoopbackHttpServer server;
};

// Calls the two static rules directly with plain values, without opening the lobby.
TEST_F(LobbyPanelsTest, TheDecisionBetweenBoardAndReviewPrompt) {
  using D = NoticeCanvasBehaviour::Decision;
  struct Case {
    bool tutorial;
    std::optional<std::string> stored;
    int64_t newest;
    D decision;
  };
  // Only an exact text match with the newest id, or an unfinished tutorial, leads away from the
  // board. With 42 as the newest, a stored "43" opens it just as "41" does, so the rule tests for
  // difference and not for a higher number.
  const Case cases[] = {
      {true, std::nullopt, 42, D::OpenBoard},
      {true, "42", 42, D::ConsiderReview},
      {true, "41", 42, D::OpenBoard},
      {true, "43", 42, D::OpenBoard},   // smaller too
      {true, "042", 42, D::OpenBoard},  // compared as text
      {false, std::nullopt, 42, D::ConsiderReview},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NoticeCanvasBehaviour::Decide(c.tutorial, c.stored, c.newest), c.decision);
  // The review belongs to levels 10 and 11 only; 9 and 12 are the neighbours on either side.
  for (uint32_t level : {9u, 10u, 11u, 12u})
    EXPECT_EQ(NoticeCanvasBehaviour::ReviewLevel(level), level == 10 || level == 11) << level;
}

TEST_F(LobbyPanelsTest, ANewNoticeOpensTheBoardWithTabsAndItsPicture) {
  // A picture from the source tree, so the download ends in a real decode.
  const std::string png = ReadFile(std::string(VESTREL_SOURCE_DIR) +
                                   "/content/bundles/imagebundle/profiles/profile 0.png");
  ASSERT_FALSE(png.empty());
  server.Route("GET", "/notice/picture.png", {.body = png, .contentType = "image/png"});
  server.Route("GET", "/notice/broken.png", {.body = "not a picture", .contentType = "image/png"});
  const std::string picture = server.Url("/notice/picture.png");
  const std::string broken = server.Url("/notice/broken.png");
  // Replaces the empty list from SetUp. The picture addresses are spliced in because they depend
  // on the running server.
  server.Route("GET", "/api/Game/Notice",
               {.body = R"([{"id": 42, "title": "Update", "image": ")" + picture +
                        R"(", "content": "New maids", "type": "NOTICE"},
                  {"id": 41, "title": "Update", "image": "", "content": "Older", "type": "NOTICE"},
                  {"id": 40, "title": "Broken", "image": ")" +
                        broken + R"(", "content": "Text stays", "type": "NOTICE"}])"});
  Total snapshot = Snapshot();
  // No id is stored yet, so 42 counts as new and the board opens by itself.
  snapshot.newestNoticeId = 42;
  OpenLobby(snapshot);
  EXPECT_EQ(engine::Preferences::Shared().GetString("NewestNoticeID"), "42");
  auto* board = Component<NoticeCanvasBehaviour>("NoticeCanvas");
  ASSERT_TRUE(board->panel->activeSelf());
  EXPECT_TRUE(board->blockImage->activeSelf());
  engine::Transform* tabs = board->tabGroup->gameObject()->transform();
  // Every notice has its own tab, even though two of the three share a title.
  ASSERT_EQ(tabs->childCount(), 3);
  EXPECT_EQ(board->noticeContentText->text(), "New maids");
  // The notice's text is there at once but its picture comes by a request of its own, so the test
  // has to step until it is shown.
  ASSERT_TRUE(StepUntil([&] { return board->noticeContentImage->gameObject()->activeSelf(); }));
  auto* textRect = dynamic_cast<engine::RectTransform*>(board->noticeContentText->transform());
  // The text moves down by the height of the picture above it: a picture 300 high would put it at
  // 1900 - 300 = 1600.
  EXPECT_FLOAT_EQ(textRect->anchoredPosition().y,
                  1900.0f - static_cast<float>(board->noticeContentImage->sprite()->height()));
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);

  // The second tab has the same title: it shows the first notice of that title.
  auto* second =
      tabs->GetChild(1)->gameObject()->GetComponent<Vestrel::Client::UI::InstantiatedTabButton>();
  second->Click();
  EXPECT_EQ(board->noticeContentText->text(), "New maids");
  ASSERT_TRUE(StepUntil([&] { return board->noticeContentImage->gameObject()->activeSelf(); }));
  // A tab chosen while a picture is still coming: the late picture is not shown under it.
  server.Route("GET", "/notice/picture.png",
               {.body = png, .contentType = "image/png", .delaySeconds = 0.2});
  // The reply now takes 0.2 seconds, so the request of this tab is still under way when the third
  // tab is pressed right after it.
  second->Click();
  tabs->GetChild(2)
      ->gameObject()
      ->GetComponent<Vestrel::Client::UI::InstantiatedTabButton>()
      ->Click();
  // Twice the delay, so the late reply has arrived before the test goes on.
  engine.RunFor(0.4f);
  ASSERT_TRUE(Settle());
  // A picture that does not decode: the box, the picture off, the text where it was.
  const float before = textRect->anchoredPosition().y;
  tabs->GetChild(2)
      ->gameObject()
      ->GetComponent<Vestrel::Client::UI::InstantiatedTabButton>()
      ->Click();
  EXPECT_EQ(board->noticeContentText->text(), "Text stays");
  ASSERT_TRUE(StepUntil([&] { return !boxes.boxes.empty(); }));
  // A failed decode is reported through the error code, with the message left empty.
  EXPECT_EQ(boxes.boxes[0].message, "");
  EXPECT_FALSE(boxes.boxes[0].errorCode.empty());
  EXPECT_FALSE(board->noticeContentImage->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(textRect->anchoredPosition().y, before);

  // The next lobby start with the same newest id opens nothing by itself.
  server.ClearRequests();
  OpenLobby(snapshot);
  EXPECT_EQ(Requests("/api/Game/Notice"), 0u);
}

// No stored id is enough to open the board. The empty list from SetUp then gives no tabs, and it
// is not treated as an error.
TEST_F(LobbyPanelsTest, NoNoticesOpenAnEmptyBoard) {
  OpenLobby();
  auto* board = Component<NoticeCanvasBehaviour>("NoticeCanvas");
  EXPECT_TRUE(board->panel->activeSelf());
  EXPECT_EQ(board->tabGroup->gameObject()->transform()->childCount(), 0);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(LobbyPanelsTest, TheReviewQuestionIsAskedOnceOnPhonesAndSettledEverywhere) {
  struct Case {
    const char* platform;
    int64_t exp;  // level 10 begins at 3852, 11 at 4985, 12 at 6325
    bool dialog;
    bool settled;
  };
  // With 3852 (level 10) and 4985 (level 11) a phone asks and stores "DoneReview". At 4000, also
  // level 10, the "other" platform asks nothing but still stores it. 6325 is level 12 and 2908
  // lies below level 10, so neither asks nor stores, and the question stays open.
  const Case cases[] = {{"android", 3852, true, true},
                        {"iphone", 4985, true, true},
                        {"other", 4000, false, true},
                        {"android", 6325, false, false},
                        {"android", 2908, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.exp));
    engine::Settings::Global().Set("platform.kind", c.platform);
    // Wipes the "DoneReview" of the case before. The notice id is stored after this, since it
    // would be wiped too.
    engine::Preferences::Shared().DeleteAll();
    engine::Preferences::Shared().SetString("NewestNoticeID", "0");  // nothing new to show
    boxes.dialogs.clear();
    Total snapshot = Snapshot();
    snapshot.user.exp = c.exp;
    OpenLobby(snapshot);
    EXPECT_EQ(boxes.dialogs.size(), c.dialog ? 1u : 0u);
    EXPECT_EQ(engine::Preferences::Shared().HasKey("DoneReview"), c.settled);
    // Asked once: the next start asks nothing.
    boxes.dialogs.clear();
    // The settled cases are stopped by the stored key, the other two again by their level.
    OpenLobby(snapshot);
    EXPECT_TRUE(boxes.dialogs.empty());
  }
  // Before the tutorial's end the board never opens, and the review may be asked instead.
  engine::Settings::Global().Set("platform.kind", "android");
  engine::Preferences::Shared().DeleteAll();
  Total beginner = Snapshot();
  beginner.user.doneTutorial = false;
  beginner.user.exp = 3852;
  // An id of 9 with nothing stored would open the board for a player past the tutorial. Here the
  // unfinished tutorial decides first, and level 10 on a phone leads to the question.
  beginner.newestNoticeId = 9;
  server.ClearRequests();
  OpenLobby(beginner);
  EXPECT_EQ(Requests("/api/Game/Notice"), 0u);
  EXPECT_EQ(boxes.dialogs.size(), 1u);
}

TEST_F(LobbyPanelsTest, TheDailyPanelShowsOncePerGrantAndItsMarkPopsInWhilePaused) {
  // Keeps the notice board closed so that only the daily panel is in play.
  engine::Preferences::Shared().SetString("NewestNoticeID", "0");
  Total snapshot = Snapshot();
  snapshot.takenDailyLoginReward = true;
  snapshot.user.dailyRewardCount = 3;
  MyInfo::ApplySnapshot(snapshot);
  // OpenLobby is not used here because it steps frames, and the mark has to be seen before its
  // animation moves. The scale is set to 0 before the load so the whole animation falls into
  // paused time.
  engine::Time::SetTimeScale(0);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby").ok());
  auto* daily = Component<Vestrel::DailyRewardCanvasBehaviour>("DailyRewardCanvas");
  ASSERT_TRUE(daily->dailyLoginRewardPanel);
  engine::Transform* marks = daily->dailyLoginRewardPanel->transform()->GetChild(0);
  // The loop starts at 1 because child 0 is not a day's mark; after it, the index of a child is
  // its day. With a count of 3, marks 1 to 3 are on and the rest are off.
  for (int day = 1; day < marks->childCount(); ++day)
    EXPECT_EQ(marks->GetChild(day)->gameObject()->activeSelf(), day <= 3) << day;
  // Only the newest mark is animated: it starts at three times its size and shrinks to 1.
  EXPECT_FLOAT_EQ(marks->GetChild(3)->localScale().x, 3.0f);
  // Showing the panel uses up the grant, and this is what keeps the next lobby start from showing
  // it again.
  EXPECT_FALSE(MyInfo::takenDailyLoginReward);
  engine.StepFrames(200);  // real time passes while the game stands still
  EXPECT_EQ(marks->GetChild(3)->localScale().x, 1.0f);
  EXPECT_EQ(marks->GetChild(2)->localScale().x, 1.0f);
  engine::Time::SetTimeScale(1);

  // A later lobby start without a new grant shows no panel.
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby").ok());
  engine.Step();
  EXPECT_EQ(Component<Vestrel::DailyRewardCanvasBehaviour>("DailyRewardCanvas")
                ->gameObject()
                ->transform()
                ->childCount(),
            0);

  // A day beyond the marks shows them all and pops the last; a beginner sees none.
  snapshot.user.dailyRewardCount = 40;
  MyInfo::ApplySnapshot(snapshot);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby").ok());
  daily = Component<Vestrel::DailyRewardCanvasBehaviour>("DailyRewardCanvas");
  marks = daily->dailyLoginRewardPanel->transform()->GetChild(0);
  const int last = marks->childCount() - 1;
  for (int day = 1; day <= last; ++day)
    EXPECT_TRUE(marks->GetChild(day)->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(marks->GetChild(last)->localScale().x, 3.0f);

  snapshot.user.doneTutorial = false;
  MyInfo::ApplySnapshot(snapshot);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby").ok());
  EXPECT_TRUE(MyInfo::takenDailyLoginReward);  // kept until the panel is shown
}

// The length check, the double tap, the request body and the caches are followed on one panel, so
// later checks build on earlier ones, such as the number of alerts.
TEST_F(LobbyPanelsTest, ACouponIsSentAsTypedOnceAndItsRewardsApplied) {
  server.Route("POST", "/api/Coupon/Reward",
               {.body = R"({"rewards": [
                   {"Category": "Silver", "Type": "MONEYITEM_SILVER", "Count": 5000, "rewardId": 0},
                   {"Category": "PaidGarnet", "Type": "MONEYITEM_GARNET", "Count": 70, "rewardId": 0},
                   {"Category": "Maid", "Type": "MAID_AKINA", "Count": 1, "rewardId": 3},
                   {"Category": "Item", "Type": "MATERIAL_GACHATICKET_MAID", "Count": 2,
                    "rewardId": 77}]})",
                .delaySeconds = 0.05});
  OpenLobby();
  ASSERT_EQ(engine::GameObject::Find("SettingsCanvas/Panel"), nullptr);  // the settings are closed
  Component<engine::Button>("LobbyCanvas/SettingsButton")->Click();
  auto* coupon =
      Component<Vestrel::UseCouponBehaviour>("SettingsCanvas/Panel/Board/Coupon/UseButton");
  ASSERT_NE(coupon, nullptr);
  engine::InputField* input = coupon->inputField.Get();
  EXPECT_FALSE(coupon->button->interactable());
  // The button follows the input at each change: any text switches it on and an empty field
  // switches it off.
  input->SetText("x");
  EXPECT_TRUE(coupon->button->interactable());
  input->SetText("");
  EXPECT_FALSE(coupon->button->interactable());

  // One character above the limit of 50. The refusal comes from the client, so no request is
  // counted.
  input->SetText(std::string(51, 'C'));
  coupon->OnButtonClick();
  EXPECT_EQ(boxes.alerts, std::vector<std::string>{"SETTINGS_USE_COUPON_NOT_VALID_ALERT_BOX"});
  EXPECT_EQ(Requests("/api/Coupon/Reward"), 0u);

  // " Mansion warming " has 17 characters with its three spaces, and 33 more make exactly 50, the
  // longest code accepted. The spaces at the front and inside would show any trimming in the
  // request body.
  const std::string code = " Mansion warming " + std::string(33, 'x');  // 50 units, spaces kept
  input->SetText(code);
  // Read before the press, so the checks compare what was added and do not depend on the starting
  // amounts.
  const int32_t silver = MyInfo::Wallet->Silver;
  const int32_t paid = MyInfo::Wallet->PaidGarnet;
  const size_t maids = MyInfo::MyMaids->totalServerMaids.size();
  coupon->OnButtonClick();
  coupon->OnButtonClick();  // a double tap
  // The second alert is the success; the first is the refusal of the long code above.
  ASSERT_TRUE(StepUntil([&] { return boxes.alerts.size() == 2; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Requests("/api/Coupon/Reward"), 1u);
  EXPECT_EQ(server.LastRequest().body, R"({"code":")" + code + R"("})");
  EXPECT_EQ(boxes.alerts.back(), "USE_COUPON_SUCCESS_ALERT_BOX");
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + 5000);
  EXPECT_EQ(MyInfo::Wallet->PaidGarnet, paid + 70);
  EXPECT_EQ(MyInfo::MyMaids->totalServerMaids.size(), maids);  // not a coupon's category
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("MATERIAL_GACHATICKET_MAID"), 2u);
  EXPECT_EQ(input->text(), code);  // kept
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);

  // The announcement of a paid-garnet reward stays as its template made it.
  Vestrel::Client::Controllers::CouponController::TakenCouponReward garnets;
  garnets.Category = "PaidGarnet";
  garnets.Type = "MONEYITEM_GARNET";
  garnets.Count = 70;
  engine::GameObject* settings = engine::GameObject::Find("SettingsCanvas");
  // Announcements are added as children of the settings canvas, so their number and index are
  // worked out from this count.
  const int children = settings->transform()->childCount();
  coupon->ShowYouveGot(garnets);
  ASSERT_EQ(settings->transform()->childCount(), children + 1);

  // A shown announcement plays "show" in real time: it fades in, stays, and fades out again.
  garnets.Category = "Garnet";
  coupon->ShowYouveGot(garnets);
  ASSERT_EQ(settings->transform()->childCount(), children + 2);
  // The first announcement sits at index children, so this second one is at children + 1.
  engine::Ref<engine::GameObject> announcement(
      settings->transform()->GetChild(children + 1)->gameObject());
  auto* fade = announcement->GetComponent<engine::CanvasGroup>();
  auto* animator = announcement->GetComponent<engine::Animator>();
  ASSERT_TRUE(fade && animator);
  // With game time stopped, only an animation that runs on real time can still change the alpha.
  engine::Time::SetTimeScale(0);
  engine.StepFrames(30);  // half a second
  EXPECT_EQ(animator->currentStateName(), "Show");
  EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
  EXPECT_TRUE(fade->blocksRaycasts());
  // 120 frames are two more seconds. By 2.5 seconds in all, the announcement has faded out and
  // lets touches through again.
  engine.StepFrames(120);
  EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
  EXPECT_FALSE(fade->blocksRaycasts());
}

// Both changes are made in their panels, and the check is that the open settings and the header
// take them over without the scene being loaded again.
TEST_F(LobbyPanelsTest, RenamingAndThePictureFollowInTheHeaderAndTheSettings) {
  server.Route("PUT", "/api/User/ChangeName", {.body = ""});
  server.Route("PUT", "/api/User/SetProfileImage", {.body = ""});
  Total snapshot = Snapshot();
  snapshot.user.profileImageIndex = 45;  // no such picture: the one keyed 0
  OpenLobby(snapshot);
  Component<engine::Button>("LobbyCanvas/SettingsButton")->Click();
  auto* profile = Component<Vestrel::SettingsMasterBehaviour>("SettingsCanvas/Panel/Board/Profile");
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->masterNameField->text(), "Ha-eun");
  EXPECT_EQ(profile->playerIDField->text(), "7");
  EXPECT_EQ(profile->profileImage->sprite(), Vestrel::SettingsMasterBehaviour::ProfileSprite(0));

  Component<engine::Button>("SettingsCanvas/Panel/Board/Profile/RenameButton")->Click();
  auto* rename = Component<Vestrel::SetMasterNameBehaviour>("SettingsCanvas/SetMasterNamePanel");
  ASSERT_NE(rename, nullptr);
  // The limit is 12 characters, not bytes: each syllable takes three bytes in UTF-8, so the
  // accepted name below is 36 bytes long.
  rename->text->SetText("가나다라마바사아자차카타파");  // 13
  rename->ChangeName();
  EXPECT_EQ(boxes.alerts, std::vector<std::string>{"MASTER_NAME_LENGTH_LIMIT_ALERT_BOX"});
  rename->text->SetText("가나다라마바사아자차카타");  // 12
  // The second call comes while the first request is unanswered and must not send another, as the
  // count of 1 below checks.
  rename->ChangeName();
  rename->ChangeName();
  ASSERT_TRUE(StepUntil([&] { return MyInfo::Player->MasterName == "가나다라마바사아자차카타"; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Requests("/api/User/ChangeName"), 1u);
  EXPECT_EQ(profile->masterNameField->text(), "가나다라마바사아자차카타");
  EXPECT_EQ(Component<engine::Text>("LobbyCanvas/Header/MasterNameText")->text(),
            "Lv.1 가나다라마바사아자차카타");
  EXPECT_FALSE(rename->gameObject()->activeSelf());
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Lobby");

  // The picture panel: 40 slots, nothing to set until one is tapped.
  Component<engine::Button>("SettingsCanvas/Panel/Board/Profile/ProfileButton")->Click();
  auto* pictures =
      Component<Vestrel::ChangeProfileImageBehaviour>("SettingsCanvas/ChangeProfileImagePanel");
  ASSERT_NE(pictures, nullptr);
  // The slots are there only after a frame has run.
  engine.Step();
  EXPECT_EQ(pictures->itemSlots.size(), 40u);
  EXPECT_FALSE(pictures->setButton->interactable());
  // Called directly to get past the disabled button: with no slot chosen, the handler itself sends
  // nothing.
  pictures->OnSetButtonClicked();
  EXPECT_EQ(Requests("/api/User/SetProfileImage"), 0u);
  // A tap only selects. The player's picture changes after the request sent by the set button has
  // been answered.
  pictures->SlotClicked(pictures->itemSlots[5].Get());
  EXPECT_EQ(pictures->selectedIndex, 5);
  EXPECT_TRUE(pictures->setButton->interactable());
  pictures->setButton->Click();
  ASSERT_TRUE(StepUntil([&] { return MyInfo::Player->user.profileImageIndex == 5; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.LastRequest().body, R"({"profileImageIndex":5})");
  EXPECT_FALSE(pictures->gameObject()->activeSelf());
  EXPECT_EQ(profile->profileImage->sprite(), Vestrel::SettingsMasterBehaviour::ProfileSprite(5));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(LobbyPanelsTest, OptionsLoadWithoutActingAndOnlyASwitchedOnToggleActs) {
  // Stored before the lobby opens, so the options have values to load that can be told apart from
  // a choice made in the panel.
  engine::Preferences::Shared().SetInt("targetFrameRate", 30);
  engine::Preferences::Shared().SetFloat("musicVol", 0.25f);
  OpenLobby();
  // Noted before the options open. Filling the widgets changes their values, and this must not
  // count as a choice: the stored language and the scene stay as they were.
  const int language = engine::Preferences::Shared().GetInt("Language", -1);
  Component<engine::Button>("LobbyCanvas/SettingsButton")->Click();
  engine.Step();
  auto* options =
      Component<Vestrel::LobbyConfigPanelBehaviour>("SettingsCanvas/Panel/Board/Options");
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->frameRate30->isOn());
  EXPECT_FLOAT_EQ(options->bgmSlider->value(), 0.25f);
  EXPECT_EQ(engine::Preferences::Shared().GetInt("Language", -1), language);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Lobby");

  options->frameRate60->SetIsOn(true);  // the group switches 30 off: only 60 acts
  EXPECT_EQ(engine::Preferences::Shared().GetInt("targetFrameRate", 0), 60);
  options->OnFrameRateToggleValueChanged(30);  // a toggle that is off passes nothing on
  EXPECT_EQ(engine::Preferences::Shared().GetInt("targetFrameRate", 0), 60);

  // Each slider writes its own key, so the music volume keeps the 0.25 stored at the start.
  options->soundSlider->SetValue(0.1f);
  EXPECT_FLOAT_EQ(engine::Preferences::Shared().GetFloat("seVol", 0), 0.1f);
  EXPECT_FLOAT_EQ(engine::Preferences::Shared().GetFloat("musicVol", 0), 0.25f);
}

// One value is put into each store first, the token in DataStore and a flag in the preferences, so
// the test can see both go.
TEST_F(LobbyPanelsTest, TheResetClearsBothStoresAndGoesBackToTheTitle) {
  OpenLobby();
  Vestrel::Client::Utils::DataStore::SetString(Vestrel::Client::SignInSupport::REFRESH_TOKEN_KEY,
                                               "stored-token");
  engine::Preferences::Shared().SetInt("playedBefore", 1);
  Component<engine::Button>("LobbyCanvas/SettingsButton")->Click();
  Component<engine::Button>("SettingsCanvas/Panel/Board/Coupon/ResetButton")->Click();
  // Both stores are empty as soon as the press returns, before any frame runs. The change of scene
  // takes frames, so it is waited for below.
  EXPECT_FALSE(engine::Preferences::Shared().HasKey("playedBefore"));
  EXPECT_EQ(Vestrel::Client::Utils::DataStore::GetString(
                Vestrel::Client::SignInSupport::REFRESH_TOKEN_KEY, "none"),
            "none");
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::activeSceneName() != "Lobby"; }));
  EXPECT_NE(engine::SceneManager::activeSceneName(), "Lobby");
}

}  // namespace
}  // namespace lobbytest
