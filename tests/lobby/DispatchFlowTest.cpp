// The "Dispatch" scene against the stand-in server: its tutorial on the first visit, the missions
// of the dispatch bundle in their order, a mission started from the member picker, counted down,
// collected (a double tap sends one reward request) and sent again from the reward popup, with the
// quest reports reaching the server.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/net/AuthConstants.h"
#include "client/net/controllers/DispatchController.h"
#include "client/net/controllers/UserController.h"
#include "client/state/QuestManager.h"
#include "client/ui/Localizer.h"
#include "collection/DispatchMaidSelectBehaviour.h"
#include "data/logics/Utility.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/DispatchTimerView.h"
#include "lobby/DispatchViewBehaviour.h"
#include "lobby/story/Speakers.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

using Vestrel::DispatchViewBehaviour;

devserver::Options Seeded() {
  engine::Result<devserver::Options> options = devserver::SeededOptions();
  EXPECT_TRUE(options.ok()) << options.errorMessage();
  return options ? options.value() : devserver::Options{};
}

class DispatchFlowTest : public LobbyTest {
 protected:
  void SetUp() override {
    engine::Result<int> port = server.Start();
    ASSERT_TRUE(port.ok()) << port.errorMessage();
    PointAt(server.Url());
    StartWithCatalogue();
    if (HasFatalFailure()) return;
    overlay = Vestrel::LoadingCanvasBehaviour::Find();
    Vestrel::Client::Models::RequestTokenInfo info;
    info.grantType = VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode;
    info.platformUserId = "dispatch-flow";
    info.guest = true;
    bool signedIn = false;
    overlay->StartRoutine(Vestrel::Client::Controllers::UserController::Auth(
        info,
        [&](const Vestrel::Client::Models::RequestTokenResult& token) {
          Vestrel::Client::Utils::Request::accessToken = token.accessToken;
          signedIn = true;
        },
        nullptr));
    ASSERT_TRUE(StepUntil([&] { return signedIn; }));
    MyInfo::ApplySnapshot(ServerState());
    overlay->StartRoutine(Vestrel::LoadedData::LoadDispatchBundle());
    ASSERT_TRUE(StepUntil([] { return Vestrel::LoadedData::dispatchBundle != nullptr; }));
    Vestrel::Client::QuestEventHandler::questEvent().Add(
        [this](const std::vector<std::string>& ids) { raised.push_back(ids); });
  }

  // The account as the stand-in has it now.
  Total ServerState() {
    Total total;
    bool done = false;
    overlay->StartRoutine(Vestrel::Client::Controllers::GameController::Start(
        [&](const Total& t) {
          total = t;
          done = true;
        },
        [&](const Vestrel::Client::Utils::RequestError&) { done = true; }));
    EXPECT_TRUE(StepUntil([&] { return done; }));
    return total;
  }

  static engine::Button* ButtonAt(const std::string& path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    return object ? object->GetComponent<engine::Button>() : nullptr;
  }

  devserver::DevServer server{Seeded()};
  Vestrel::LoadingCanvasBehaviour* overlay = nullptr;
  std::vector<std::vector<std::string>> raised;
};

TEST_F(DispatchFlowTest, StartCollectAndSendTheSameMaidsAgain) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Dispatch").ok());
  engine.StepFrames(2);
  engine::GameObject* content =
      engine::GameObject::Find("DispatchCanvas/MissionList/Viewport/Content");
  ASSERT_NE(content, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < content->transform()->childCount(); ++i)
    names.push_back(content->transform()->GetChild(i)->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Garden 1", "Market 2", "Library 3", "Patrol 4",
                                             "Harbor 5", "Observatory 6"}));

  // The first visit on this device shows the screen's tutorial; tapped through, it is over.
  const std::string dialog = "DispatchTutorialCanvas/DialogBox";
  ASSERT_NE(engine::GameObject::Find(dialog), nullptr);
  for (int tap = 0; tap < 10 && engine::GameObject::Find(dialog); ++tap) {
    ButtonAt(dialog + "/DialogButton")->Click();
    engine.StepFrames(2);
  }
  EXPECT_EQ(engine::GameObject::Find(dialog), nullptr);
  EXPECT_TRUE(engine::Preferences::Shared().HasKey("DISPATCH_TUTORIAL_OVER"));

  // The garden takes one maid of any job for 30 minutes.
  const std::string garden = "DispatchCanvas/MissionList/Viewport/Content/Garden 1";
  auto* view = engine::GameObject::Find(garden)->GetComponent<DispatchViewBehaviour>();
  auto* timer = view->dispatchTimerView.Get();
  engine::Button* timerButton = ButtonAt(garden + "/TimerButton");
  ASSERT_NE(timerButton, nullptr);
  EXPECT_EQ(view->requiredTimeText->text(), "30m:00s");
  ASSERT_TRUE(timerButton->Click());

  // The picker lists the eligible maids; one is picked and sent.
  auto* picker = engine::FindObjectOfType<Vestrel::DispatchMaidSelectBehaviour>();
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(engine::GameObject::Find("DispatchCanvas/DispatchMaidSelect/Panel"));
  ASSERT_FALSE(picker->maidPortraitButtonBehaviours.empty());
  engine::Button* send = ButtonAt("DispatchCanvas/DispatchMaidSelect/Panel/Window/DispatchButton");
  EXPECT_FALSE(send->interactable());
  picker->maidPortraitButtonBehaviours.front()->button->Click();
  const std::string sent = picker->dispatchEntry.front();
  const int64_t sentId = MyInfo::MyMaids->GetMaidId(sent);
  ASSERT_TRUE(send->Click());
  EXPECT_EQ(engine::GameObject::Find("DispatchCanvas/DispatchMaidSelect/Panel"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return !view->requestPending(); }));
  bool running = false;
  MyInfo::MyDispatches->ElapsedTimeLength("DISPATCH_GARDEN", running);
  EXPECT_TRUE(running);
  EXPECT_EQ(view->dispatchEntry, std::vector<std::string>{sent});
  EXPECT_FALSE(timerButton->interactable());
  EXPECT_EQ(timer->textUI->text(), "00h:30m:00s");
  // She says her dispatch line through the screen's source, which the mixer's "Voice" group takes.
  auto* voice = engine::GameObject::Find("DispatchCanvas")->GetComponent<engine::AudioSource>();
  ASSERT_NE(voice->outputAudioMixerGroup.Get(), nullptr);
  EXPECT_EQ(voice->outputAudioMixerGroup->name(), "Voice");
  const Vestrel::MaidVoicePack* pack = Vestrel::SecretarySpeakerBehaviour::FindVoicePack(
      Vestrel::Common::Logics::Utility::ExtractMaidEnglishName(sent));
  ASSERT_NE(pack, nullptr) << sent;
  EXPECT_EQ(voice->clip.Get(), pack->dispatchStart.Get());
  ASSERT_TRUE(Settle());
  ASSERT_FALSE(raised.empty());
  EXPECT_NE(std::find(raised.front().begin(), raised.front().end(), "DISPATCH_ONCE_GUIDE"),
            raised.front().end());

  // Thirty minutes of real time later (a second a frame: the timer counts once a frame at most):
  // collect. A second tap in the same frame sends nothing.
  engine.SetFrameDelta(1);
  engine.RunFor(30 * 60 + 1);
  engine.SetFrameDelta(0.02f);
  EXPECT_EQ(timer->textUI->text(), timer->finishedText);
  ASSERT_TRUE(timerButton->interactable());
  const int32_t silverBefore = MyInfo::Wallet->Silver;
  timerButton->Click();
  timerButton->Click();
  engine::GameObject* popup = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    popup = engine::GameObject::Find("DispatchCanvas/ConfirmPopupParent/Popup");
    return popup != nullptr;
  }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;
  EXPECT_EQ(voice->clip.Get(), pack->dispatchEnd.Get());
  // The stand-in pays the mission's record: Garden Care's 3000 silver first, then its items.
  EXPECT_EQ(MyInfo::Wallet->Silver, silverBefore + 3000);
  MyInfo::MyDispatches->ElapsedTimeLength("DISPATCH_GARDEN", running);
  EXPECT_FALSE(running);
  EXPECT_EQ(timer->textUI->text(), Vestrel::Localizer::KeyToTerm("DISPATCH_GARDEN"));
  auto* confirm = engine::GameObject::Find("DispatchCanvas/ConfirmPopupParent")
                      ->GetComponent<Vestrel::DispatchConfirmPopupBehaviour>();
  EXPECT_TRUE(confirm->images[0]->enabled());
  EXPECT_EQ(confirm->rewardCounts[0]->text(), "3000");
  EXPECT_TRUE(confirm->images[1]->enabled());

  // Again: the same maid on the same mission, without the picker.
  ASSERT_TRUE(ButtonAt("DispatchCanvas/ConfirmPopupParent/Popup/Box/AgainButton")->Click());
  EXPECT_EQ(engine::GameObject::Find("DispatchCanvas/ConfirmPopupParent/Popup"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return !view->requestPending(); }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;
  EXPECT_EQ(timer->textUI->text(), "00h:30m:00s");
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);

  // The server has the mission running with that maid, and the quest reports.
  Total state = ServerState();
  ASSERT_EQ(state.dispatches.size(), 1u);
  EXPECT_EQ(state.dispatches[0].type, "DISPATCH_GARDEN");
  ASSERT_EQ(state.dispatches[0].dispatchMaids.size(), 1u);
  EXPECT_EQ(state.dispatches[0].dispatchMaids[0].maidId, sentId);
  auto doneCount = [&](const std::string& type) -> uint32_t {
    for (const auto& quest : state.quests)
      if (quest.type == type) return quest.doneCount;
    return 0;
  };
  EXPECT_EQ(doneCount("CompleteDispatchThreeTimes"), 1u);
  EXPECT_GE(doneCount("DISPATCH_ONCE_GUIDE"), 1u);
}

TEST_F(DispatchFlowTest, AFailedStartOrCollectChangesNothingAndMayBeTriedAgain) {
  engine::Preferences::Shared().SetInt("DISPATCH_TUTORIAL_OVER", 1);
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Dispatch").ok());
  engine.StepFrames(2);
  EXPECT_EQ(engine::GameObject::Find("DispatchTutorialCanvas/DialogBox"), nullptr);
  const std::string garden = "DispatchCanvas/MissionList/Viewport/Content/Garden 1";
  auto* view = engine::GameObject::Find(garden)->GetComponent<DispatchViewBehaviour>();
  auto* timer = view->dispatchTimerView.Get();
  engine::Button* timerButton = ButtonAt(garden + "/TimerButton");
  auto* picker = engine::FindObjectOfType<Vestrel::DispatchMaidSelectBehaviour>();
  // The send button, found while the picker is open.
  auto send = [] {
    return ButtonAt("DispatchCanvas/DispatchMaidSelect/Panel/Window/DispatchButton")->Click();
  };
  auto sendFirst = [&] {
    timerButton->Click();
    picker->maidPortraitButtonBehaviours.front()->button->Click();
    return picker->dispatchEntry.front();
  };
  auto running = [] {
    bool exists = false;
    MyInfo::MyDispatches->ElapsedTimeLength("DISPATCH_GARDEN", exists);
    return exists;
  };

  // The maid went on another mission from elsewhere (the caches do not know): the server refuses.
  ASSERT_TRUE(timerButton->Click());
  const std::string busy = picker->maidPortraitButtonBehaviours.front()->MaidKey();
  picker->BackButton();
  bool sentElsewhere = false;
  overlay->StartRoutine(Vestrel::Client::Controllers::DispatchController::Start(
      "DISPATCH_MARKET", {MyInfo::MyMaids->GetMaidId(busy)},
      [&](const std::string&) { sentElsewhere = true; }, nullptr));
  ASSERT_TRUE(StepUntil([&] { return sentElsewhere; }));
  EXPECT_EQ(sendFirst(), busy);
  ASSERT_TRUE(send());
  ASSERT_TRUE(StepUntil([&] { return !boxes.boxes.empty(); }));
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(running());
  EXPECT_FALSE(view->requestPending());
  EXPECT_EQ(timer->textUI->text(), Vestrel::Localizer::KeyToTerm("DISPATCH_GARDEN"));
  EXPECT_TRUE(timerButton->interactable());
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);

  // Sent with another maid; collected from elsewhere meanwhile: the collect is refused, the
  // mission stays complete here and the button still works.
  boxes.boxes.clear();
  timerButton->Click();
  auto& portraits = picker->maidPortraitButtonBehaviours;
  for (auto& portrait : portraits)
    if (portrait && portrait->MaidKey() != busy) {
      portrait->button->Click();
      break;
    }
  ASSERT_TRUE(send());
  ASSERT_TRUE(StepUntil([&] { return !view->requestPending(); }));
  ASSERT_TRUE(running());
  bool collectedElsewhere = false;
  overlay->StartRoutine(Vestrel::Client::Controllers::DispatchController::Reward(
      "DISPATCH_GARDEN",
      [&](const std::vector<DispatchViewBehaviour::DispatchReward>&) { collectedElsewhere = true; },
      nullptr));
  ASSERT_TRUE(StepUntil([&] { return collectedElsewhere; }));
  ASSERT_TRUE(Settle());
  engine.SetFrameDelta(1);
  engine.RunFor(30 * 60 + 1);
  engine.SetFrameDelta(0.02f);
  ASSERT_TRUE(timerButton->Click());
  ASSERT_TRUE(StepUntil([&] { return !boxes.boxes.empty(); }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(running());
  EXPECT_FALSE(view->requestPending());
  EXPECT_TRUE(timerButton->interactable());
  EXPECT_EQ(timer->textUI->text(), timer->finishedText);
  EXPECT_EQ(engine::GameObject::Find("DispatchCanvas/ConfirmPopupParent/Popup"), nullptr);
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
  EXPECT_TRUE(timerButton->Click());  // a second try is sent
  EXPECT_TRUE(view->requestPending());
  ASSERT_TRUE(Settle());
}

}  // namespace
}  // namespace lobbytest
