// The settings screen's buttons and the first-run naming scene against a loopback server: the
// terms panel, the name that opens the lobby, copy, community, login rewards, account linking and
// the language switch.
#include <gtest/gtest.h>

#include "client/auth/LinkWithGoogleBehaviour.h"
#include "client/auth/SignInSupport.h"
#include "client/ui/Localizer.h"
#include "client/util/DataStore.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lobby/DailyRewardCanvasBehaviour.h"
#include "lobby/SetMasterNameBehaviour.h"
#include "lobby/SettingsMasterBehaviour.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

using engine::testing::ScriptedReply;

// The server hands out these two texts and the panel must show them unchanged, so the same
// constants serve as reply and as expectation.
constexpr const char* TERMS = "Terms of use: play fair.";
constexpr const char* PRIVACY = "Privacy: nothing leaves this machine.";

class SettingsScreenTest : public LobbyTest {
 protected:
  void SetUp() override {
    // Checked first because the address below is of use only when the server is listening. On
    // failure the rest of SetUp is skipped.
    ASSERT_TRUE(server.running()) << server.startError();
    PointAt(server.Url(""));
    // Empty lists and objects here, and a maintenance check that answers false, keep mail, notices
    // and gacha news from adding anything to the scenes under test.
    server.Route("GET", "/api/Mail/Box", {.body = "[]"});
    server.Route("GET", "/api/Game/GachaNoti", {.body = "{}"});
    server.Route("GET", "/api/Game/Notice", {.body = "[]"});
    server.Route("GET", "/server-maintenance/check", {.body = "false"});
    server.Route("GET", "/terms/terms", {.body = TERMS, .contentType = "text/plain"});
    server.Route("GET", "/terms/privacy", {.body = PRIVACY, .contentType = "text/plain"});
    server.Route("PUT", "/api/User/ChangeName", {.body = ""});
    engine::Preferences::Shared().SetString("NewestNoticeID", "0");
    StartWithCatalogue();
  }
  // Undoes what outlives a single test: the guest flag, the link opener and the community setting.
  // The opener installed by one test captures a local vector by reference, so it must not remain
  // after that test.
  void TearDown() override {
    MyInfo::IAmGuest = false;
    engine::Platform::SetLinkOpener(nullptr);
    engine::Settings::Global().Unset(Vestrel::ToNaverCafeButton::COMMUNITY_SETTING);
    LobbyTest::TearDown();
  }

  // Applies the snapshot before loading, so the scene starts from it. The ASSERTs end this helper
  // but not the calling test, which carries on after a failed load with that failure recorded.
  void Open(const char* scene, Total snapshot = Snapshot()) {
    MyInfo::ApplySnapshot(snapshot);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene).ok());
    engine.StepFrames(3);
    ASSERT_TRUE(Settle());
  }
  // A missing object is reported with its path and gives null. An object without the component
  // gives null with no report, so callers that dereference the result should assert it first.
  template <typename T>
  T* Component(const char* path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<T>() : nullptr;
  }
  // Fails through Component when the object is missing, but does nothing, without a report, when
  // the object has no Button.
  void Click(const char* path) {
    if (auto* button = Component<engine::Button>(path)) button->Click();
  }
  // Matches the path exactly and ignores the method. It counts over the server's whole record, so
  // requests from an earlier Open in the same test are included.
  size_t Requests(const std::string& path) {
    size_t n = 0;
    // The comparison yields 0 or 1, which is added to the total.
    for (const auto& request : server.Requests()) n += request.path == path;
    return n;
  }

  // A member, so each test gets its own server, and a route replaced in one test does not carry
  // over to the next.
  engine::testing::LoopbackHttpServer server;
};

TEST_F(SettingsScreenTest, TheTermsPanelShowsBothTextsAndGoesOnlyOnceEveryToggleIsOn) {
  Open("SetMasterName");
  auto* terms = Component<Vestrel::TermsAndPrivacyPanelBehaviour>("TermsCanvas");
  ASSERT_NE(terms, nullptr);
  EXPECT_EQ(terms->termsText->text(), TERMS);
  EXPECT_EQ(terms->privatePolicyText->text(), PRIVACY);
  // The loading overlay is counted, so zero means that each request to show it was matched by one
  // to take it down.
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
  EXPECT_EQ(Requests("/terms/terms"), 1u);
  EXPECT_EQ(Requests("/terms/privacy"), 1u);
  for (const auto& request : server.Requests())
    if (request.path.rfind("/terms/", 0) == 0) EXPECT_FALSE(request.HasHeader("Authorization"));

  // Asserted before the toggles are indexed. The two toggles must both be on at the same moment
  // for the panel to close.
  ASSERT_EQ(terms->toggles.size(), 2u);
  terms->toggles[0]->SetIsOn(true);
  EXPECT_TRUE(terms->panel->activeSelf());
  EXPECT_TRUE(terms->blocker->activeSelf());
  terms->toggles[0]->SetIsOn(false);
  // Two switch-on events have now happened, but the first toggle is off again. A panel that
  // counted events instead of reading the current states would close here.
  terms->toggles[1]->SetIsOn(true);
  EXPECT_TRUE(terms->panel->activeSelf());
  terms->toggles[0]->SetIsOn(true);
  EXPECT_FALSE(terms->panel->activeSelf());
  EXPECT_FALSE(terms->blocker->activeSelf());
  EXPECT_TRUE(boxes.boxes.empty());

  // A text the host cannot give: one box, the overlay down, the other text still shown.
  server.Route("GET", "/terms/terms", {.status = 404, .body = "missing"});
  Open("SetMasterName");
  // Fetched again because the scene was loaded anew and the earlier pointer belonged to the
  // previous one.
  terms = Component<Vestrel::TermsAndPrivacyPanelBehaviour>("TermsCanvas");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].errorCode, "");
  EXPECT_FALSE(boxes.boxes[0].message.empty());
  EXPECT_EQ(terms->privatePolicyText->text(), PRIVACY);
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
}

TEST_F(SettingsScreenTest, TheFirstRunNameIsSentOnceAndOpensTheLobby) {
  Total snapshot = Snapshot();
  // A user without a name is the first-run state that the naming scene is for.
  snapshot.user.name.reset();
  Open("SetMasterName", snapshot);
  auto* naming = Component<Vestrel::SetMasterNameBehaviour>("SetMasterNameCanvas/NamePanel");
  ASSERT_NE(naming, nullptr);
  // Eight characters for "Seo-yeon", one for the space and two for the emoji make the 11.
  naming->text->SetText("Seo-yeon 😀");  // a surrogate pair counts two: 11 units
  Click("SetMasterNameCanvas/NamePanel/ConfirmButton");
  // No frame runs between the two clicks, so the second lands while the first request is still
  // pending. It must not send another, and the request count of 1 below checks that.
  Click("SetMasterNameCanvas/NamePanel/ConfirmButton");
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::activeSceneName() == "Lobby"; }));
  EXPECT_EQ(Requests("/api/User/ChangeName"), 1u);
  EXPECT_EQ(MyInfo::Player->MasterName, "Seo-yeon 😀");
  // Lets the lobby finish its own loading before the header is read.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Component<engine::Text>("LobbyCanvas/Header/MasterNameText")->text(),
            "Lv.1 Seo-yeon 😀");
  EXPECT_TRUE(boxes.alerts.empty());
  EXPECT_TRUE(boxes.boxes.empty());

  // A refused name keeps the player on the naming scene with the old name.
  server.Route("PUT", "/api/User/ChangeName", {.status = 400, .body = "INVALID_NAME"});
  // The snapshot still has no name, so applying it again takes away the name stored by the first
  // half of the test.
  Open("SetMasterName", snapshot);
  naming = Component<Vestrel::SetMasterNameBehaviour>("SetMasterNameCanvas/NamePanel");
  naming->text->SetText("Bad");
  Click("SetMasterNameCanvas/NamePanel/ConfirmButton");
  ASSERT_TRUE(Settle());
  // The extra frames give a wrongly started scene change time to show before the scene name is
  // checked.
  engine.StepFrames(5);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "SetMasterName");
  EXPECT_FALSE(MyInfo::Player->MasterName.has_value());
  // Passes when at least one of the two kinds of message was shown, without fixing which.
  EXPECT_FALSE(boxes.alerts.empty() && boxes.boxes.empty());
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
}

TEST_F(SettingsScreenTest, CopyCommunityLoginRewardsAndTheLinkButton) {
  std::vector<std::string> opened;
  // Records the address instead of opening a browser and reports success to the caller.
  engine::Platform::SetLinkOpener([&opened](const std::string& url) {
    opened.push_back(url);
    return engine::Ok();
  });
  engine::Settings::Global().Set(Vestrel::ToNaverCafeButton::COMMUNITY_SETTING,
                                 "https://community.example/vestrel");
  // Stored before the lobby opens, because the link button is expected to be pressable from the
  // start for a guest.
  Vestrel::Client::Utils::DataStore::SetString(Vestrel::Client::SignInSupport::GUEST_KEY, "True");
  Total snapshot = Snapshot();
  snapshot.user.dailyRewardCount = 2;
  Open("Lobby", snapshot);
  Click("LobbyCanvas/SettingsButton");
  engine.Step();

  // Emptied first, so the "7" read afterwards can only come from the copy button.
  engine::Platform::SetClipboardText("");
  Click("SettingsCanvas/Panel/Board/Profile/CopyButton");
  EXPECT_EQ(engine::Platform::ClipboardText(), "7");

  Click("SettingsCanvas/Panel/Board/Options/CommunityButton");
  EXPECT_EQ(opened, std::vector<std::string>{"https://community.example/vestrel"});

  // The login rewards: the daily panel over the settings with the days so far marked; a second
  // press replaces it.
  auto* rewards = Component<Vestrel::SettingsLoginRewardsViewBehaviour>(
      "SettingsCanvas/Panel/Board/Options/DailyButton");
  ASSERT_NE(rewards, nullptr);
  Click("SettingsCanvas/Panel/Board/Options/DailyButton");
  ASSERT_TRUE(rewards->dailyLoginRewardsInstance);
  // A Ref turns false once its object is destroyed, which is how the replaced panel is checked
  // below. A raw pointer could not tell.
  engine::Ref<engine::GameObject> first = rewards->dailyLoginRewardsInstance;
  EXPECT_EQ(first->transform()->parent(),
            engine::GameObject::Find("SettingsCanvas/Panel")->transform());
  engine::Transform* marks = first->transform()->GetChild(0);
  // Starts at 1, so the child index equals the day and child 0 is left out. With a daily count of
  // 2, children 1 and 2 must be active and the later ones not.
  for (int day = 1; day < marks->childCount(); ++day)
    EXPECT_EQ(marks->GetChild(day)->gameObject()->activeSelf(), day <= 2) << day;
  Click("SettingsCanvas/Panel/Board/Options/DailyButton");
  engine.Step();
  EXPECT_TRUE(rewards->dailyLoginRewardsInstance);
  EXPECT_FALSE(first);  // the first panel is gone

  // A guest's link button opens the linking panel with both platforms' buttons.
  auto* link = Component<engine::Button>("SettingsCanvas/Panel/Board/Profile/LinkButton");
  ASSERT_TRUE(link->interactable());
  link->Click();
  engine.Step();
  engine::GameObject* panel = engine::GameObject::Find("SettingsCanvas/LinkPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_NE(
      Component<Vestrel::LinkWithGoogleBehaviour>("SettingsCanvas/LinkPanel/Box/GoogleButton"),
      nullptr);
  Click("SettingsCanvas/LinkPanel/Box/CloseButton");
  EXPECT_FALSE(panel->activeSelf());

  // Once the account is linked the open settings offer the link no more (they kept the button
  // pressable until the lobby was opened again, and the server refused a second link).
  Vestrel::Client::Utils::DataStore::SetString(Vestrel::Client::SignInSupport::GUEST_KEY, "False");
  // Rereads the stored key while the settings are open. The same button pointer is checked
  // afterwards, so the change must reach the existing button without a reopened panel.
  MyInfo::RefreshGuestState();
  EXPECT_FALSE(link->interactable());
}

TEST_F(SettingsScreenTest, SwitchingTheLanguageStoresItAndRestartsAtTheTitle) {
  const Vestrel::Language before = Vestrel::Localizer::language();
  // Picks a language that differs from the current one: 1 (English) when it is Japanese, otherwise
  // 2 (Japanese). Switching to the language already set would prove nothing.
  const int other = before == Vestrel::Language::Japanese ? 1 : 2;
  Open("Lobby");
  Click("LobbyCanvas/SettingsButton");
  engine.Step();
  auto* options =
      Component<Vestrel::LobbyConfigPanelBehaviour>("SettingsCanvas/Panel/Board/Options");
  ASSERT_NE(options, nullptr);
  engine::Toggle* toggle =
      other == 1 ? options->englishToggle.Get() : options->japaneseToggle.Get();
  toggle->SetIsOn(true);
  // The fallback of -1 matches neither language, so a missing entry fails instead of passing as a
  // stored one.
  EXPECT_EQ(engine::Preferences::Shared().GetInt("Language", -1), other);
  EXPECT_EQ(static_cast<int>(Vestrel::Localizer::language()), other);
  // The outcome is kept in a variable so that the language, which is shared by the whole process,
  // is put back before the result is reported.
  const bool reached = StepUntil([] { return engine::SceneManager::activeSceneName() == "Title"; });
  Vestrel::Localizer::SetLanguage(before);
  EXPECT_TRUE(reached);
}

}  // namespace
}  // namespace lobbytest
