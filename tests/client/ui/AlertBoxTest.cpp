/*
 * Opens message boxes through the static AlertBoxCreator calls and checks their text, buttons,
 * layering and lifetime. The fixture fills the localization table, loads an empty "Lobby" scene
 * and installs a TemplateAlertBoxCreator as the creator behind those calls. A test then finds the
 * box's parts by child index, clicks a button and steps the engine, because a closed box is gone
 * only after that step. The last test takes the creator away and expects log lines in place of
 * boxes.
 */
#include <gtest/gtest.h>

#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/TemplateAlertBoxCreator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/client/ui/LocalizerFixture.h"

using namespace Vestrel;

namespace {

using engine::GameObject;

// The installed creator is global state shared with other tests, so SetUp keeps the one it
// replaces and TearDown puts it back.
class AlertBoxTest : public LocalizerTest {
 protected:
  void SetUp() override {
    // Tab-separated rows, one column per language; the expected texts below come from the English
    // column. BAN_DAYS stands twice in the English ban text, so a replacement that stopped at the
    // first match would be noticed.
    tables[Localizer::MAIN_TABLE] =
        "Key\tKorean\tEnglish\tJapanese\n"
        "GREETING\t안녕하세요\tHello\tこんにちは\n"
        "QUIT_CONFIRM\t종료할까요?\tQuit the game?\t終了しますか？\n"
        "BAN_DESCRIPTION\tBAN_DAYS일 정지\tSuspended for BAN_DAYS days "
        "(BAN_DAYS).\tBAN_DAYS日停止\n"
        "BUTTON_OK\t확인\tOK\tOK\n"
        "BUTTON_YES\t예\tYes\tはい\n"
        "BUTTON_NO\t아니요\tNo\tいいえ\n"
        "ERROR_BOX_TITLE\t오류\tError\tエラー\n";
    // Runs after the table is filled, so that a base set-up that reads the tables finds these
    // rows.
    LocalizerTest::SetUp();
    // Both loaders succeed without adding objects, so whatever root object turns up later was made
    // by the test. "Title" is needed by the ban notice and by the scene change test.
    for (const char* scene : {"Lobby", "Title"})
      engine::SceneManager::RegisterScene(scene, [](engine::Scene&) { return engine::Ok(); });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby"));
    previous = AlertBoxCreator::Install(&creator);
  }
  void TearDown() override {
    // The creator is a member of this fixture, so its address must not stay installed once the
    // fixture is destroyed.
    AlertBoxCreator::Install(previous);
    LocalizerTest::TearDown();
  }

  // The root's first child is the panel, and index counts the panel's children. Alert and ban
  // boxes have the message at 0 and the button at 1; an error box has message, title, code and
  // button at 0 to 3; a dialog has the message at 0, yes at 1 and no at 2. Reordering a template's
  // children breaks these tests.
  static GameObject* PanelChild(GameObject* box, int index) {
    return box->transform()->GetChild(0)->GetChild(index)->gameObject();
  }
  static std::string TextOf(GameObject* box, int index) {
    return PanelChild(box, index)->GetComponent<engine::Text>()->text();
  }
  // A button's caption is a Text on the button's first child, not on the button itself, so TextOf
  // can't read it.
  static std::string LabelOf(GameObject* box, int index) {
    return PanelChild(box, index)
        ->transform()
        ->GetChild(0)
        ->gameObject()
        ->GetComponent<engine::Text>()
        ->text();
  }
  // The action runs inside Click, but the box still exists when this returns; step the engine
  // before testing that it has closed.
  static bool Press(GameObject* box, int index) {
    return PanelChild(box, index)->GetComponent<engine::Button>()->Click();
  }

  // Declared before the creator, so it is built first and destroyed last.
  engine::testing::TestEngine engine;
  TemplateAlertBoxCreator creator;
  AlertBoxCreator* previous = nullptr;
};

TEST_F(AlertBoxTest, AnAlertShowsItsTranslationAndItsButtonRunsTheActionAndCloses) {
  int pressed = 0;
  GameObject* box = AlertBoxCreator::CreateAlertBox("GREETING", [&] { ++pressed; });
  ASSERT_NE(box, nullptr);
  // The Ref turns false once its object is destroyed, which makes it usable after the step, when
  // the raw pointer may no longer be used.
  engine::Ref<GameObject> kept(box);
  EXPECT_EQ(box->name(), "AlertBox(Clone)");
  EXPECT_EQ(TextOf(box, 0), "Hello");
  EXPECT_EQ(LabelOf(box, 1), "OK");

  EXPECT_TRUE(Press(box, 1));
  // Checked before the step: the action has run by the time Click returns and doesn't wait for the
  // box to go.
  EXPECT_EQ(pressed, 1);
  engine.Step();
  EXPECT_FALSE(kept);
}

TEST_F(AlertBoxTest, TwoAlertsInARowEachKeepTheirOwnTextAndAction) {
  std::vector<std::string> pressed;
  GameObject* first =
      AlertBoxCreator::CreateAlertBox("GREETING", [&] { pressed.push_back("first"); });
  GameObject* second =
      AlertBoxCreator::CreateAlertBox("NO_SUCH_KEY", [&] { pressed.push_back("second"); });
  engine::Ref<GameObject> firstKept(first), secondKept(second);
  EXPECT_EQ(TextOf(first, 0), "Hello");
  EXPECT_EQ(TextOf(second, 0), "NO_SUCH_KEY");  // a missing key shows the key

  // The newer box is pressed first. If both boxes shared one stored action or one object, this
  // would run the wrong action or close the wrong box.
  Press(second, 1);
  engine.Step();
  EXPECT_EQ(pressed, (std::vector<std::string>{"second"}));
  EXPECT_TRUE(firstKept);
  EXPECT_FALSE(secondKept);
  Press(first, 1);
  engine.Step();
  EXPECT_EQ(pressed, (std::vector<std::string>{"second", "first"}));
  EXPECT_FALSE(firstKept);

  // Without an action the button still closes its box.
  engine::Ref<GameObject> plain(AlertBoxCreator::CreateAlertBox("GREETING"));
  Press(plain.Get(), 1);
  engine.Step();
  EXPECT_FALSE(plain);
}

TEST_F(AlertBoxTest, AnErrorBoxShowsTheErrorTableTextOrTheTextItself) {
  // The views in shownMessage point at string literals, so they stay valid for the whole loop.
  struct Case {
    std::string code, message;
    std::string_view shownMessage;
    size_t logLines;
  };
  // The rows cover a key with a translation, a sentence that is no key, and a key whose text is
  // empty. The last two both show the message as given, but only the sentence adds a missing-key
  // line to the log, since the empty entry does exist.
  const Case cases[] = {
      {"", "SERVER_MAINTENANCE_MESSAGE", "Under maintenance", 0},
      {"HTTP/1.1 500 Internal Server Error", "The server says no.", "The server says no.", 1},
      {"E42", "EMPTY_MESSAGE", "EMPTY_MESSAGE", 0},  // an empty text counts as none
  };
  for (const Case& c : cases) {
    // A new capture for each row keeps the line counts from adding up across rows.
    engine::LogCapture log;
    int pressed = 0;
    GameObject* box = AlertBoxCreator::CreateErrorAlertBox(c.code, c.message, [&] { ++pressed; });
    EXPECT_EQ(box->name(), "ErrorAlertBox(Clone)");
    EXPECT_EQ(TextOf(box, 0), c.shownMessage) << c.message;
    EXPECT_EQ(TextOf(box, 1), "Error");
    EXPECT_EQ(TextOf(box, 2), c.code) << c.message;
    EXPECT_EQ(log.Count("에 해당하는 키가 없습니다."), c.logLines) << c.message;
    engine::Ref<GameObject> kept(box);
    Press(box, 3);
    engine.Step();
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(kept);
  }
}

TEST_F(AlertBoxTest, ADialogRunsTheActionOfThePressedButtonOnly) {
  // Pressing a button closes the dialog, so each button gets a box and counters of its own.
  for (int button : {1, 2}) {
    int yes = 0, no = 0;
    GameObject* box = AlertBoxCreator::CreateDialogBox(
        "QUIT_CONFIRM", [&] { ++yes; }, [&] { ++no; });
    engine::Ref<GameObject> kept(box);
    EXPECT_EQ(box->name(), "DialogBox(Clone)");
    EXPECT_EQ(TextOf(box, 0), "Quit the game?");
    EXPECT_EQ(LabelOf(box, 1), "Yes");
    EXPECT_EQ(LabelOf(box, 2), "No");
    Press(box, button);
    engine.Step();
    EXPECT_EQ(yes, button == 1 ? 1 : 0);
    EXPECT_EQ(no, button == 2 ? 1 : 0);
    EXPECT_FALSE(kept);
  }
}

TEST_F(AlertBoxTest, TheBanNoticeShowsDaysAndReasonAndGoesBackToTitle) {
  GameObject* box = AlertBoxCreator::CreateBanAlertBox(3, "Using a modified client.");
  // Both BAN_DAYS marks become 3, and the reason follows after a blank line.
  EXPECT_EQ(TextOf(box, 0), "Suspended for 3 days (3).\n\nUsing a modified client.");
  // The message's own translation no longer replaces it.
  LocalizeBehaviour* message = PanelChild(box, 0)->GetComponent<LocalizeBehaviour>();
  EXPECT_FALSE(message->enabled());
  // A frame passes here so that a component still translating the message would have had its
  // chance to overwrite the combined text.
  engine.Step();
  EXPECT_EQ(TextOf(box, 0), "Suspended for 3 days (3).\n\nUsing a modified client.");

  Press(box, 1);
  // The press asks for the title scene, and the change has happened by the end of this step.
  engine.Step();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Title");
}

TEST_F(AlertBoxTest, BoxesDrawAboveEveryScreenAndTakeThePointer) {
  GameObject* screen = GameObject::Create("LobbyCanvas");
  screen->AddComponent<engine::Canvas>()->SetSortingOrder(10);
  // The three boxes are created before the loop body first runs, so they are open at the same time
  // and share one sorting order. The empty braces pass empty actions.
  for (GameObject* box : {AlertBoxCreator::CreateAlertBox("GREETING"),
                          AlertBoxCreator::CreateErrorAlertBox("", "SERVER_MAINTENANCE_MESSAGE"),
                          AlertBoxCreator::CreateDialogBox("QUIT_CONFIRM", {}, {})}) {
    auto* canvas = box->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr) << box->name();
    EXPECT_EQ(canvas->renderMode(), engine::Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->sortingOrder(), TemplateAlertBoxCreator::BOX_SORTING_ORDER);
    EXPECT_GT(canvas->sortingOrder(), screen->GetComponent<engine::Canvas>()->sortingOrder());
    // The full-screen dimmer on the root keeps the pointer from the screen below.
    EXPECT_TRUE(box->GetComponent<engine::Image>()->raycastTarget()) << box->name();
    // Belonging to the active scene is what lets a scene change remove an open box.
    EXPECT_EQ(box->scene(), engine::SceneManager::GetActiveScene());
  }
}

TEST_F(AlertBoxTest, ASceneChangeTakesOpenBoxesWithIt) {
  engine::Ref<GameObject> box(AlertBoxCreator::CreateAlertBox("GREETING"));
  // Unlike LoadSceneNow in SetUp, this load is carried out during the next step.
  engine::SceneManager::LoadScene("Title");
  engine.Step();
  EXPECT_FALSE(box);
}

TEST_F(AlertBoxTest, WithoutACreatorEveryBoxGoesToTheLogInstead) {
  // TearDown still restores the right creator, because SetUp saved it before this call.
  AlertBoxCreator::Install(nullptr);
  engine::LogCapture log;
  EXPECT_EQ(AlertBoxCreator::CreateAlertBox("GREETING"), nullptr);
  EXPECT_EQ(AlertBoxCreator::CreateErrorAlertBox("E1", "Broken"), nullptr);
  EXPECT_EQ(AlertBoxCreator::CreateDialogBox("QUIT_CONFIRM", {}, {}), nullptr);
  EXPECT_EQ(AlertBoxCreator::CreateBanAlertBox(2, "Reason"), nullptr);
  // One line per call; the loop below then finds the message or reason of each box among them.
  ASSERT_EQ(log.lines().size(), 4u);
  for (const char* text : {"GREETING", "Broken", "QUIT_CONFIRM", "Reason"})
    EXPECT_TRUE(log.Contains(text)) << text;
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->rootObjects().size(), 0u);
}

}  // namespace
