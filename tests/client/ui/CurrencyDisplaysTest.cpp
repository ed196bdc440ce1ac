/*
 * Checks the on-screen silver, garnet, command power and arena ticket displays against the
 * player's wallet. Currency texts update from the wallet's change event as soon as something is
 * earned, while the two counters show count over cap and open a tooltip with a refill timer when
 * pressed. The displays read the global Client::MyInfo::Wallet, which MakeWallet replaces with
 * fixed amounts and times measured back from NOW.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/state/MyInfo.h"
#include "client/ui/GarnetTextBehaviour.h"
#include "client/ui/SilverTextBehaviour.h"
#include "client/ui/WalletCounterBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {

using namespace Vestrel;
using engine::DateTime;
using engine::GameObject;
using engine::UiFactory;

// The constructor has already set NOW and started the engine when SetUp loads the empty scene and
// makes the canvas the displays hang on.
class CurrencyDisplaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine::SceneManager::RegisterScene("Shop", [](engine::Scene&) { return engine::Ok(); });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Shop"));
    canvas = UiFactory::CreateCanvas("Canvas");
  }
  void MakeWallet(uint32_t commandPower, uint32_t tickets, double ticketMinutesAgo) {
    // Sets the client's clock to the same moment the usage times are measured from, so timers
    // start at exact values.
    Client::MyInfo::SetTimes(NOW, NOW);
    Client::Models::User user;
    user.silver = 1200;
    user.freeGarnet = 30;
    user.paidGarnet = 12;
    user.commandPower = commandPower;
    user.lastUseCommandPowerTime = NOW;
    user.arenaTicketCount = tickets;
    // Tickets were last used the given number of minutes before NOW, which puts that much of the
    // current refill behind them. Command power counts as used right now.
    user.lastUseArenaTicketTime = NOW.AddMinutes(-ticketMinutesAgo);
    Client::MyInfo::Wallet = std::make_shared<Client::MyWallet>(user);
  }
  engine::Text* NewText(const char* name) {
    return UiFactory::CreateText(canvas, name, "", {0, 0}, {200, 40});
  }

  const DateTime NOW = DateTime(2026, 3, 10, 12, 0, 0);
  engine::testing::TestEngine engine{1.0f / 60};
  GameObject* canvas = nullptr;
};

TEST_F(CurrencyDisplaysTest, TextsFollowTheWalletsChangeEvent) {
  engine::Text* silver = NewText("Silver");
  // Added before the wallet is made, yet it shows 1205 at the end, so the display must pick up a
  // wallet that arrives later.
  silver->gameObject()->AddComponent<SilverTextBehaviour>();  // no wallet yet: nothing
  EXPECT_EQ(silver->text(), "");
  MakeWallet(100, 10, 0);
  engine::Text* total = NewText("Total");
  engine::Text* paid = NewText("Paid");
  GameObject* garnetObject = UiFactory::CreateElement(canvas, "Garnets", {0, 0}, {10, 10});
  // Stays inactive until its texts are wired, since the first values are written on activation.
  // The free-garnet text is left unset, which the component has to accept.
  garnetObject->SetActive(false);
  auto* garnets = garnetObject->AddComponent<GarnetTextBehaviour>();
  garnets->totalGarnet = total;
  garnets->paidGarnet = paid;  // no free-garnet text on this screen
  garnetObject->SetActive(true);
  // The total is free plus paid: 30 + 12.
  EXPECT_EQ(total->text(), "42");
  EXPECT_EQ(paid->text(), "12");
  // No engine step follows these calls: the texts have changed by the time they return.
  Client::MyInfo::Wallet->EarnSilver(5);
  Client::MyInfo::Wallet->EarnGarnet(8);
  EXPECT_EQ(silver->text(), "1205");
  EXPECT_EQ(total->text(), "50");
}

TEST_F(CurrencyDisplaysTest, CountersShowCountOverCapAndTheirTooltipTimers) {
  // Full command power gives an idle timer, and 3 of 10 tickets give a running one.
  MakeWallet(100, 3, 10);
  engine::Text* cp = NewText("CommandPower");
  engine::Text* at = NewText("ArenaTicket");
  // Builds a hidden tooltip with a title and then a timer text below it. The tests never set
  // tooltipTimerText, so the component has to find it among these children.
  auto tooltip = [&](const char* name) {
    GameObject* t = UiFactory::CreateElement(canvas, name, {0, 0}, {100, 60});
    NewText("Title")->transform()->SetParent(t->transform());
    NewText("Timer")->transform()->SetParent(t->transform());
    t->SetActive(false);
    return t;
  };
  cp->gameObject()->SetActive(false);
  auto* power = cp->gameObject()->AddComponent<CommandPowerTextBehaviour>();
  power->tooltip = tooltip("PowerTooltip");
  cp->gameObject()->SetActive(true);
  at->gameObject()->SetActive(false);
  auto* tickets = at->gameObject()->AddComponent<ArenaTicketTextBehaviour>();
  tickets->tooltip = tooltip("TicketTooltip");
  at->gameObject()->SetActive(true);
  EXPECT_EQ(cp->text(), "100/100");
  EXPECT_EQ(at->text(), "3/10");

  engine::PointerEventData press;
  power->OnPointerDown(press);
  EXPECT_TRUE(power->tooltip->activeSelf());
  // At the cap nothing refills, so the timer stays at zero although the last use was just now.
  EXPECT_EQ(power->tooltipTimerText->text(), "0:00") << "full";
  power->OnPointerUp(press);
  EXPECT_FALSE(power->tooltip->activeSelf());

  tickets->OnPointerDown(press);
  // A ticket takes 3600 seconds and 10 minutes have passed, which leaves 50 minutes. Seconds
  // aren't padded, hence "50:0".
  EXPECT_EQ(tickets->tooltipTimerText->text(), "50:0");
  engine.RunFor(2);
  // Polled every real second: two polls later the timer reads the clock of the last poll.
  EXPECT_EQ(tickets->tooltipTimerText->text().substr(0, 4), "49:5");
  // The last digit depends on when the poll ran, so the full text is compared with a value worked
  // out from the same clock.
  EXPECT_EQ(tickets->tooltipTimerText->text(),
            WalletCounterBehaviour::MinutesSeconds(
                Client::MyInfo::Wallet->LastArenaTicketIncreaseTime.AddSeconds(3600) -
                Client::MyInfo::NowTime()));
  // 247 seconds are 4 minutes and 7 seconds, again without a leading zero.
  EXPECT_EQ(WalletCounterBehaviour::MinutesSeconds(engine::TimeSpan::FromSeconds(247)), "4:7");
}

}  // namespace
