// The maid and chip gacha and their pull buttons, against a scripted server: what each button
// pays, what a reply adds and reveals, the result grid's maid cores, the chip cards and their
// flip sounds, and what a refusal leaves.
#include <algorithm>
#include <map>
#include <set>

#include "client/state/QuestManager.h"
#include "tests/collection/SupplyFixture.h"

namespace collectiontest {
namespace {

// The helpers drive a pull as a player would, with clicks and frames. They rely on busy() staying
// true from the start of a pull until its grid is up.
class GachaTest : public SupplyTest {
 protected:
  // Reveals until the grid is up: one tap per name.
  int TapThrough(GachaMaidBehaviour* gacha, int limit = 20) {
    // One frame is stepped before the first tap so that a change already pending takes effect.
    // Each later tap gets a frame of its own, since two clicks in one frame count as one. A result
    // equal to the limit means the reveal may not have ended.
    int taps = 0;
    engine.Step();
    while (gacha->busy() && taps < limit) {
      gacha->OnClick();
      engine.Step();
      ++taps;
    }
    return taps;
  }
  bool Settled(GachaMaidBehaviour* gacha) {
    return StepUntil([&] { return !gacha->busy() || gacha->animatorObject->activeSelf(); });
  }
  // Lists the active portraits in child order and skips inactive children and those without a
  // portrait. An index into the result equals the child index only if nothing was skipped before
  // it.
  std::vector<std::string> GridKeys(GachaMaidBehaviour* gacha) {
    std::vector<std::string> keys;
    engine::Transform* t = gacha->resultMaidPanel->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      GameObject* child = t->GetChild(i)->gameObject();
      if (child->activeSelf())
        if (auto* portrait = child->GetComponent<MaidPortraitButtonBehaviour>())
          keys.push_back(portrait->MaidKey());
    }
    return keys;
  }
  // Counts the marked images that show the core sprite at this moment, so it is 0 before the swap
  // even though markedImages is already filled. References to destroyed images are passed over.
  size_t Cores(GachaMaidBehaviour* gacha) {
    size_t n = 0;
    for (const auto& image : gacha->markedImages())
      if (image && image->sprite() == coreSprite) ++n;
    return n;
  }
};

TEST_F(GachaTest, EachButtonPaysItsWayAndRefusesWhatThePlayerCannotPay) {
  // garnets and held are the balances before the pull. sent tells whether a request must go out,
  // and the two After fields are the balances expected once the case ends.
  struct Case {
    const char* what;
    bool tickets;
    int count;
    int32_t garnets;
    uint32_t held;
    bool sent;
    int32_t garnetsAfter;
    uint32_t ticketsAfter;
  };
  // The rows pin the prices from both sides: 1700 garnets leave 100 after a ten-pull, and 1599 buy
  // nothing. The last row holds 5000 garnets but only nine tickets, which shows that a ticket pull
  // does not fall back on garnets.
  const Case cases[] = {
      {"one for exactly 160", false, 1, 160, 0, true, 0, 0},
      {"ten for 1600, free first", false, 10, 1700, 0, true, 100, 0},
      {"ten short by one", false, 10, 1599, 0, false, 1599, 0},
      {"one ticket", true, 1, 0, 1, true, 0, 0},
      {"ten tickets of 12", true, 10, 0, 12, true, 0, 2},
      {"ten with nine tickets", true, 10, 5000, 9, false, 5000, 9},
  };
  ReplyMaids("GachaMaid", {MaidJson(501, "MAID_BETA")}, {});
  ReplyMaids("GachaMaid10", {MaidJson(502, "MAID_GAMMA")}, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resets the owned maids for each case, so the maid won in the row before is new again.
    MakeMaids({{"ALPHA", 4, Vestrel::Common::JobEnum{}, 0, 0}});
    Garnets(c.garnets);
    Tickets(GachaMaidBehaviour::MAID_GACHA_TICKET, c.held);
    boxes.alerts.clear();
    boxes.boxes.clear();
    server.ClearRequests();
    MaidGachaScreen screen = BuildMaidGacha();
    c.tickets ? screen.gacha->TicketGacha(c.count) : screen.gacha->Gacha(c.count);
    // Checked before any frame is stepped, so the overlay has to go up inside the call itself. A
    // refused pull must not raise it at all.
    EXPECT_EQ(LoadingCanvasBehaviour::count, c.sent ? 1 : 0) << "the overlay is up first";
    if (c.sent) {
      // Two endings are accepted because a pull may finish outright or lower the overlay and then
      // wait for taps. TapThrough handles both, as it taps only while the pull is busy.
      ASSERT_TRUE(
          StepUntil([&] { return !screen.gacha->busy() || LoadingCanvasBehaviour::count == 0; }));
      TapThrough(screen.gacha);
      EXPECT_EQ(server.RequestCount(), 1u);
      EXPECT_EQ(server.LastRequest().path,
                c.count == 10 ? "/api/Store/GachaMaid10" : "/api/Store/GachaMaid");
      // The body is empty, so the path alone tells the server how large the pull is.
      EXPECT_EQ(server.LastRequest().body, "{}");
      EXPECT_TRUE(screen.again->interactable() != c.tickets) << "again repeats garnet pulls only";
    } else {
      // Nothing signals that a request was not sent, so a few frames pass first to let a late one
      // show up in the count.
      engine.StepFrames(3);
      EXPECT_EQ(server.RequestCount(), 0u);
      // The two refusals are recorded in different lists: tickets open a box with a message,
      // garnets raise a named alert.
      if (c.tickets)
        EXPECT_EQ(boxes.boxes.at(0).message, "Not enough tickets");
      else
        EXPECT_EQ(boxes.alerts, (std::vector<std::string>{"NOT_ENOUGH_GARNET_ALERT_BOX"}));
    }
    EXPECT_EQ(MyInfo::Wallet->TotalGarnet(), c.garnetsAfter);
    EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity(GachaMaidBehaviour::MAID_GACHA_TICKET),
              c.ticketsAfter);
    EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
    // The screen is destroyed and a frame stepped, so the next case does not run beside the old
    // one.
    engine::Destroy(screen.gacha->gameObject());
    engine.Step();
  }
}

TEST_F(GachaTest, OwnedAndRepeatedMaidsTurnIntoCoresOneRealSecondAfterTheGrid) {
  // Three new maids, seven cores of maids owned before (ALPHA) or drawn earlier in the pull (BETA),
  // and the shared core total, which is counted but never revealed.
  MakeMaids({{"ALPHA", 4, Vestrel::Common::JobEnum{}, 0, 0}});
  std::vector<std::string> items;
  // The quantities are new totals, not amounts to add. ALPHA arrives as 2, 4, 6, 8 and 10 and must
  // end at 10, where adding them up would give 30. BETA ends at 10 in the same way, not at 15.
  for (int i = 0; i < 5; ++i) items.push_back(ItemJson(71, "MAIDCORE_ALPHA", 2 * (i + 1)));
  for (int i = 0; i < 2; ++i) items.push_back(ItemJson(72, "MAIDCORE_BETA", 5 * (i + 1)));
  items.push_back(ItemJson(73, "MATERIAL_MAIDCORE", 40));
  ReplyMaids("GachaMaid10",
             {MaidJson(601, "MAID_BETA"), MaidJson(602, "MAID_GAMMA"), MaidJson(603, "MAID_DELTA")},
             items);
  Garnets(1600);
  // Counts the events themselves, whatever names they carry, so a pull that raised one for each of
  // its ten results would show here as 10.
  int gachaEvents = 0;
  auto listener = Client::QuestEventHandler::questEvent().Add(
      [&](const std::vector<std::string>&) { ++gachaEvents; });
  Client::QuestProgress progress;
  progress.guideQuestprogress["GetMaidOrChipInSupply"] = 0;
  Client::QuestManager::StaticDatas statics;
  statics["GetMaidOrChipInSupply"].QuestId = "GetMaidOrChipInSupply";
  statics["GetMaidOrChipInSupply"].MaxProgress = 3;
  // The quest stands at 0 of 3 when the pull begins, so it is still open when the event arrives.
  MyInfo::QuestManager = std::make_shared<Client::QuestManager>(progress, statics);
  server.Route("POST", "/api/Quest/Done", engine::testing::ScriptedReply{.body = ""});

  MaidGachaScreen screen = BuildMaidGacha();
  screen.gacha->Gacha(10);
  // The reveal object becoming active means that the reply has been applied. The balances below
  // are checked before the first tap, so they must not depend on the player finishing the reveal.
  ASSERT_TRUE(StepUntil([&] { return screen.gacha->animatorObject->activeSelf(); }));
  EXPECT_EQ(MyInfo::Wallet->TotalGarnet(), 0);
  // ALPHA from before and the three new maids make 4. The seven core results add no maid.
  EXPECT_EQ(MyInfo::MyMaids->TotalPlayerMaids.size(), 4u);
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("MAIDCORE_ALPHA"), 10u);
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("MAIDCORE_BETA"), 10u);
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("MATERIAL_MAIDCORE"), 40u);

  // One name per tap; two taps in one frame move one step.
  std::vector<std::string> shown;
  // The first name is up before any tap. The second entry is read after the double click, so its
  // voice clip must belong to the name now on screen and not to the one before.
  shown.push_back(screen.gacha->maidNameText->key);
  screen.gacha->OnClick();
  screen.gacha->OnClick();
  engine.Step();
  shown.push_back(screen.gacha->maidNameText->key);
  EXPECT_EQ(screen.voice->clip.Get(),
            screen.gacha->GetMaidGetAudioClip(Supply::GetNameOnly(shown.back())));
  // The double click counts as one tap and TapThrough adds nine. Ten results need ten taps,
  // because the last tap replaces the final name with the grid.
  int taps = 1 + TapThrough(screen.gacha);
  EXPECT_EQ(taps, 10);
  std::vector<std::string> grid = GridKeys(screen.gacha);
  ASSERT_EQ(grid.size(), 10u);
  // Compared without regard to order: five ALPHA cores, BETA once as a new maid and twice as
  // cores, and GAMMA and DELTA once each, ten in all.
  std::multiset<std::string> expected{"MAID_ALPHA_NAME", "MAID_ALPHA_NAME", "MAID_ALPHA_NAME",
                                      "MAID_ALPHA_NAME", "MAID_ALPHA_NAME", "MAID_BETA_NAME",
                                      "MAID_BETA_NAME",  "MAID_BETA_NAME",  "MAID_GAMMA_NAME",
                                      "MAID_DELTA_NAME"};
  EXPECT_EQ(std::multiset<std::string>(grid.begin(), grid.end()), expected);
  // Seven marked: five ALPHA (owned before), two of the three BETA (all but the first shown).
  EXPECT_EQ(screen.gacha->markedImages().size(), 7u);
  // The position in the key list is reused as a child index, which holds only while the panel has
  // no inactive or other child ahead of it. The first BETA stands for the new maid, so its picture
  // must not be among the marked ones.
  auto firstBeta = std::find(grid.begin(), grid.end(), "MAID_BETA_NAME") - grid.begin();
  auto* firstBetaPortrait = screen.gacha->resultMaidPanel->transform()
                                ->GetChild(static_cast<int>(firstBeta))
                                ->gameObject()
                                ->GetComponent<MaidPortraitButtonBehaviour>();
  for (const auto& image : screen.gacha->markedImages())
    EXPECT_NE(image.Get(), firstBetaPortrait->portrait.Get());

  // Real time, even with the game paused.
  engine::Time::SetTimeScale(0);
  // The two runs add up to 1.1 seconds around the one-second mark: no core at 0.9 and all seven at
  // 1.1. With the time scale at 0, a timer on scaled time would never fire.
  engine.RunFor(0.9f);
  EXPECT_EQ(Cores(screen.gacha), 0u);
  engine.RunFor(0.2f);
  EXPECT_EQ(Cores(screen.gacha), 7u);
  EXPECT_EQ(gachaEvents, 1) << "one pull counts once";
  // The listener captures a local variable by reference, so it has to be removed before this test
  // returns.
  Client::QuestEventHandler::questEvent().Remove(listener);
}

TEST_F(GachaTest, RepliesWithoutMaidsOrWithUnknownNamesRevealOnlyWhatExists) {
  MakeMaids({{"ALPHA", 4, Vestrel::Common::JobEnum{}, 0, 0}});
  // A ticket total and a core of a maid nobody knows ("ALPH" is no substring match of ALPHA).
  ReplyMaids("GachaMaid", {MaidJson(700, "MAID_ALPH")},
             {ItemJson(80, "MATERIAL_GACHATICKET_MAID", 3), ItemJson(81, "MAIDCORE_OMEGA", 2)});
  Garnets(160);
  MaidGachaScreen screen = BuildMaidGacha();
  screen.gacha->Gacha(1);
  // No tap is given while waiting. If a result were waiting to be revealed, the pull would stay
  // busy and this would time out.
  ASSERT_TRUE(StepUntil([&] { return !screen.gacha->busy(); }));
  EXPECT_TRUE(GridKeys(screen.gacha).empty()) << "nothing to reveal: the empty grid at once";
  // Items are booked even when they have no maid to show, so both totals must arrive although the
  // grid is empty.
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("MATERIAL_GACHATICKET_MAID"), 3u);
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("MAIDCORE_OMEGA"), 2u);
}

TEST_F(GachaTest, ARefusedPullPaysAddsAndRevealsNothing) {
  Refuse("POST", "/api/Store/GachaMaid");
  Garnets(500);
  MaidGachaScreen screen = BuildMaidGacha();
  screen.gacha->Gacha(1);
  screen.gacha->Gacha(1);  // a second tap while the first is under way
  ASSERT_TRUE(StepUntil([&] { return !screen.gacha->busy(); }));
  // One request and one box for two taps show that the second was dropped silently, neither queued
  // nor answered with a message of its own.
  EXPECT_EQ(server.RequestCount(), 1u);
  // The balance is unchanged, so the price must not be taken on the strength of the tap alone.
  EXPECT_EQ(MyInfo::Wallet->TotalGarnet(), 500);
  EXPECT_EQ(MyInfo::MyMaids->TotalPlayerMaids.size(), 1u);
  EXPECT_FALSE(screen.gacha->animatorObject->activeSelf());
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(GachaTest, TheTutorialRevealsRovezodOnlyOnceTheServerGrantedHer) {
  // Only the definition is added, so she can be shown and granted but is not owned yet.
  AddUnit({"ROVEZOD", 5, Vestrel::Common::JobEnum{}, 0, 0});
  LoadedData::DialogueSprites["Rovezod"] =
      engine::Ref<engine::Sprite>(Keep(engine::Sprite::FromImage("RovezodDialogue", {})));
  MyInfo::Player = std::make_shared<Client::Player>(Client::Models::User{});
  MyInfo::Player->ID = 42;

  // The refusal comes first and the same screen is used again below, so a failed grant must also
  // leave the screen ready for another try.
  Refuse("PUT", "/api/User/DoneStoreTutorial");
  MaidGachaScreen screen = BuildMaidGacha();
  screen.gacha->TutorialGacha();
  EXPECT_EQ(LoadingCanvasBehaviour::count, 1);
  ASSERT_TRUE(StepUntil([&] { return !screen.gacha->busy(); }));
  EXPECT_FALSE(screen.gacha->animatorObject->activeSelf()) << "a refused grant shows no maid";
  EXPECT_FALSE(MyInfo::MyMaids->HasUnit("MAID_ROVEZOD_NAME"));
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);

  // The body of the reply is the id of the granted maid, which is why the new record must carry
  // 77.
  server.Route("PUT", "/api/User/DoneStoreTutorial", engine::testing::ScriptedReply{.body = "77"});
  screen.gacha->TutorialGacha();
  ASSERT_TRUE(StepUntil([&] { return screen.gacha->animatorObject->activeSelf(); }));
  // The overlay is a counter, so hiding it a second time would take it to -1 and spoil the count
  // for the next user.
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0) << "hidden once, not twice";
  EXPECT_EQ(screen.gacha->maidNameText->key, "MAID_ROVEZOD_NAME");
  const Client::MaidInstantiationData* rovezod =
      MyInfo::MyMaids->GetMaidInstantiationData("MAID_ROVEZOD_NAME");
  ASSERT_NE(rovezod, nullptr);
  EXPECT_EQ(rovezod->id, 77);
  TapThrough(screen.gacha);
  EXPECT_EQ(GridKeys(screen.gacha), (std::vector<std::string>{"MAID_ROVEZOD_NAME"}));
  EXPECT_EQ(screen.gacha->markedImages().size(), 0u) << "not owned before the grant";
}

TEST_F(GachaTest, AgainRepeatsTheLastGarnetPullAndAnUnknownSizeShowsItsBox) {
  // With neither maids nor items in the reply there is nothing to reveal, so both pulls end
  // without taps. The 320 garnets pay for exactly two pulls of 160.
  ReplyMaids("GachaMaid", {}, {});
  Garnets(320);
  MaidGachaScreen screen = BuildMaidGacha();
  screen.gacha->Gacha(1);
  ASSERT_TRUE(StepUntil([&] { return !screen.gacha->busy(); }));
  screen.gacha->GachaAgain();
  ASSERT_TRUE(StepUntil([&] { return !screen.gacha->busy(); }));
  EXPECT_EQ(server.RequestCount(), 2u);
  EXPECT_EQ(MyInfo::Wallet->TotalGarnet(), 0);
  // GachaAgain takes its size from currentCount. Setting it to 3 by hand reaches the branch for a
  // size that is neither 1 nor 10, which must answer with a box and send nothing.
  screen.gacha->currentCount = 3;
  screen.gacha->GachaAgain();
  EXPECT_EQ(boxes.boxes.back().message, "Gacha count of 3 doesn't exist");
  EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(GachaTest, TicketAndGarnetButtonsFollowTheTicketsAndTheChipLimits) {
  struct Case {
    uint32_t tickets;
    size_t chips;
    bool garnet1, ticket1, garnet10, ticket10, alert;
  };
  // Tickets choose between the buttons: one ticket replaces the single garnet button and ten
  // replace the other. Chips then hide whatever would take the total above 999. At 989 a ten-pull
  // still fits, at 990 it does not, and at 999 even a single one is hidden. The alert is expected
  // whenever the chip count hides something.
  const Case cases[] = {
      {0, 0, true, false, true, false, false},    {1, 0, false, true, true, false, false},
      {9, 0, false, true, true, false, false},    {10, 0, false, true, false, true, false},
      {10, 989, false, true, false, true, false}, {0, 990, true, false, false, false, true},
      {10, 998, false, true, false, false, true}, {10, 999, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tickets << " tickets, " << c.chips << " chips");
    Tickets(GachaMaidBehaviour::MAID_GACHA_TICKET, c.tickets);
    // The chips are blank because only their number matters for the limit.
    MyInfo::Inventory->chips.assign(c.chips, Vestrel::Chip{});
    boxes.alerts.clear();
    GameObject* row = UiFactory::CreateElement(canvas, "Buttons", {0, 0}, {400, 40});
    // Kept inactive until the four buttons and the ticket type are set, so that the first refresh
    // finds them in place.
    row->SetActive(false);
    auto* swap = row->AddComponent<ReplaceGarnetWithGachaTicketBehaviour>();
    GameObject* buttons[4];
    for (int i = 0; i < 4; ++i) buttons[i] = UiFactory::CreateElement(row, "B", {0, 0}, {10, 10});
    swap->garnet1Button = buttons[0];
    swap->ticket1Button = buttons[1];
    swap->garnet10Button = buttons[2];
    swap->ticket10Button = buttons[3];
    swap->ticketItemType = GachaMaidBehaviour::MAID_GACHA_TICKET;
    row->SetActive(true);
    engine.Step();
    EXPECT_EQ(buttons[0]->activeSelf(), c.garnet1);
    EXPECT_EQ(buttons[1]->activeSelf(), c.ticket1);
    EXPECT_EQ(buttons[2]->activeSelf(), c.garnet10);
    EXPECT_EQ(buttons[3]->activeSelf(), c.ticket10);
    EXPECT_EQ(!boxes.alerts.empty(), c.alert);
    // The wallet event refreshes it: the tickets spent bring the garnet buttons back.
    Tickets(GachaMaidBehaviour::MAID_GACHA_TICKET, 0);
    MyInfo::Inventory->chips.clear();
    // Clearing the chips directly announces nothing, so the event is raised by hand. No frame is
    // stepped before the checks, so the handler has to refresh the buttons at once.
    Client::MyWallet::propertyChanged().Invoke();
    EXPECT_TRUE(buttons[0]->activeSelf());
    EXPECT_TRUE(buttons[2]->activeSelf());
    // Removes the row so that it does not react to the wallet event of the next case.
    engine::Destroy(row);
    engine.Step();
  }
}

TEST_F(GachaTest, AOnePullButtonShowsTheTicketWhenOneIsHeld) {
  auto* ticket =
      AddItemDefinition<MaterialItem>("MATERIAL_GACHATICKET_CHIP", ItemCategory::material);
  engine::Sprite* icon = Keep(engine::Sprite::FromImage("ChipTicket", {}));
  ticket->thumbnail = engine::Ref<engine::Sprite>(icon);
  // AddItemDefinition has already put the ticket at the end of the list. The extra entry at the
  // front makes a search from the start meet this one, which has the thumbnail, before any other
  // of the same key.
  LoadedData::TotalItems.insert(LoadedData::TotalItems.begin(), engine::Ref<ItemDataModel>(ticket));
  for (uint32_t held : {0u, 1u}) {
    Tickets("MATERIAL_GACHATICKET_CHIP", held);
    engine::Button* button = UiFactory::CreateButton(canvas, "One", "", {0, 0}, {80, 40});
    engine::Image* iconImage = UiFactory::CreateImage(button->gameObject(), "Icon", {0, 0},
                                                      {20, 20}, engine::Color::white());
    engine::Text* price =
        UiFactory::CreateText(button->gameObject(), "Price", "90", {0, 0}, {40, 20});
    // Only the type is set, before the first frame, and no image or text is assigned. The
    // behaviour has to find the icon and the price under its button by itself.
    auto* face = button->gameObject()->AddComponent<GachaOneButtonBehaviour>();
    face->gachaType = GachaOneButtonBehaviour::GachaType::chip;
    engine.Step();
    // Without a ticket the icon stays without a sprite and the price text is untouched. With one,
    // the ticket picture takes the place of the price, so the text must be empty.
    EXPECT_EQ(iconImage->sprite(), held ? icon : nullptr);
    EXPECT_EQ(price->text(), held ? "" : "90");
  }
}

// ---- chips

TEST_F(GachaTest, TenCardsShowSixStarBacksAndTurnOnePerTapWithTheirFlipSounds) {
  ReplyChips("GachaChip10",
             {ChipJson(1, "CHIP_CUPS_3"), ChipJson(2, "CHIP_FOOL"), ChipJson(3, "CHIP_CUPS_3"),
              ChipJson(4, "CHIP_CUPS_6"), ChipJson(5, "CHIP_CUPS_3"), ChipJson(6, "CHIP_WANDS_6"),
              ChipJson(7, "CHIP_CUPS_3"), ChipJson(8, "CHIP_CUPS_3"), ChipJson(9, "CHIP_CUPS_3"),
              ChipJson(10, "CHIP_CUPS_3")});
  Garnets(900);
  ChipGachaScreen screen = BuildChipGacha();
  screen.gacha->Gacha(10);
  // The second call comes before any reply. It must raise neither the overlay count to 2 nor the
  // number of requests.
  screen.gacha->Gacha(10);
  EXPECT_EQ(LoadingCanvasBehaviour::count, 1);
  // Waiting for busy alone would succeed at once, since the pull is busy while its request is
  // under way. Together with the lowered overlay it means that the cards are dealt and waiting for
  // taps.
  ASSERT_TRUE(
      StepUntil([&] { return screen.gacha->busy() && LoadingCanvasBehaviour::count == 0; }));
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(MyInfo::Wallet->TotalGarnet(), 0);
  EXPECT_EQ(MyInfo::Inventory->chips.size(), 10u) << "every chip joins the inventory at once";
  // The backs reveal the six-star cards before they are turned. Positions 1, 3 and 5, counted from
  // 0, hold CHIP_FOOL, CHIP_CUPS_6 and CHIP_WANDS_6.
  for (size_t i = 0; i < 10; ++i)
    EXPECT_EQ(screen.gacha->cardBacks[i]->sprite(),
              i == 1 || i == 3 || i == 5 ? backSixStars : backNormal)
        << i;
  std::map<std::string, int> sounds;
  for (int i = 0; i < 10; ++i) {
    // The face gets its sprite only when its card is turned, so a null sprite before the tap also
    // shows that the taps before it did not turn this card early.
    EXPECT_EQ(screen.gacha->cards[static_cast<size_t>(i)]->sprite(), nullptr) << "face down";
    screen.gacha->OnClick();
    screen.gacha->OnClick();  // a double tap turns one card
    engine.Step();
    ASSERT_NE(screen.flips->clip.Get(), nullptr);
    ++sounds[screen.flips->clip->name()];
    // The animator is given the number of cards turned so far, so it reads 1 after the first tap
    // and 10 after the last.
    EXPECT_EQ(screen.gacha->animator->GetInteger("Flip"), i + 1);
  }
  // The counts match the deal: seven three-star cards, two six-star cards of a suit, and one
  // CHIP_FOOL.
  EXPECT_EQ(sounds,
            (std::map<std::string, int>{{"cardFlip0", 7}, {"cardFlip1", 2}, {"cardFlip2", 1}}));
  EXPECT_FALSE(screen.gacha->busy());
  EXPECT_TRUE(screen.again->interactable());
}

TEST_F(GachaTest, ASinglePullShowsItsCardAtOnceAndRepliesOfAnotherLengthDealWhatCame) {
  ChipGachaScreen screen = BuildChipGacha();
  struct Case {
    const char* what;
    bool tickets;
    int count;
    std::vector<std::string> chips;
    size_t cardsShown;
  };
  // One screen serves all the cases in turn, so each deal must also hide the cards of the one
  // before. After the three-card reply, the last case must be back to a single card.
  const std::vector<Case> cases = {
      {"one for tickets", true, 1, {ChipJson(21, "CHIP_FOOL")}, 1},
      {"a ten-pull bringing three",
       false,
       10,
       {ChipJson(31, "CHIP_CUPS_3"), ChipJson(32, "CHIP_CUPS_3"), ChipJson(33, "CHIP_FOOL")},
       3},
      {"one bringing two", false, 1, {ChipJson(41, "CHIP_CUPS_3"), ChipJson(42, "CHIP_CUPS_6")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = MyInfo::Inventory->chips.size();
    Garnets(900);
    Tickets(GachaChipBehaviour::CHIP_GACHA_TICKET, 10);
    ReplyChips(c.count == 10 ? "GachaChip10" : "GachaChip", c.chips);
    c.tickets ? screen.gacha->TicketGacha(c.count) : screen.gacha->Gacha(c.count);
    ASSERT_TRUE(StepUntil([&] { return LoadingCanvasBehaviour::count == 0; }));
    // The whole reply is booked even when not all of it is shown: a single pull that brings two
    // chips adds both but shows one card.
    EXPECT_EQ(MyInfo::Inventory->chips.size(), before + c.chips.size());
    // Only ten-pulls are tapped, once for each card dealt. With three chips in the reply, three
    // taps must finish the pull, not ten.
    for (size_t i = 0; i < c.cardsShown && c.count == 10; ++i) {
      screen.gacha->OnClick();
      engine.Step();
    }
    size_t shown = 0;
    // Adds up a bool for each card, which gives the number of cards left active.
    for (const auto& card : screen.gacha->cards) shown += card->gameObject()->activeSelf();
    EXPECT_EQ(shown, c.cardsShown);
    EXPECT_FALSE(screen.gacha->cardBacks[0]->gameObject()->activeSelf()) << "turned";
    if (c.tickets)
      EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity(GachaChipBehaviour::CHIP_GACHA_TICKET),
                10u - static_cast<uint32_t>(c.count));
    // A single card is shown already turned, so the flip counter of the animator stays at 0.
    if (c.count == 1) EXPECT_EQ(screen.gacha->animator->GetInteger("Flip"), 0);
    EXPECT_EQ(screen.again->interactable(), !c.tickets);
    EXPECT_FALSE(screen.gacha->busy());
  }
  // Tickets short of the pull: nothing is sent.
  server.ClearRequests();
  // Both balances are one short: nine tickets for ten, and 89 garnets for a pull that costs 90.
  Tickets(GachaChipBehaviour::CHIP_GACHA_TICKET, 9);
  screen.gacha->TicketGacha(10);
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
  Garnets(89);
  screen.gacha->Gacha(1);
  EXPECT_EQ(boxes.alerts.back(), "NOT_ENOUGH_GARNET_ALERT_BOX");
  engine.StepFrames(3);
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(GachaTest, TheSixStarShowcaseDrawsOnlySixStarChipsAndHidesWithoutAny) {
  GameObject* showcase = UiFactory::CreateElement(canvas, "Showcase", {0, 0}, {200, 200});
  showcase->SetActive(false);
  auto* display = showcase->AddComponent<RandomSixStarsChipDisplayBehaviour>();
  display->chipTypeText = UiFactory::CreateText(showcase, "Type", "", {0, 0}, {100, 20});
  std::set<std::string> seen;
  // Each activation draws anew, so switching the object off and on gives 30 draws without stepping
  // a frame. If the three chips are equally likely, the chance that one of them never turns up is
  // about 1 in 60,000.
  for (int i = 0; i < 30; ++i) {
    showcase->SetActive(true);
    ASSERT_NE(display->shown(), nullptr);
    EXPECT_EQ(display->shown()->stars, 6u);
    EXPECT_EQ(display->chipDescriptionValue, display->shown()->constant);
    seen.insert(display->shown()->itemType);
    showcase->SetActive(false);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"CHIP_FOOL", "CHIP_CUPS_6", "CHIP_WANDS_6"}));
  // The field is an integer: the description formula reads it as a whole number.
  EXPECT_TRUE(RandomSixStarsChipDisplayBehaviour::StaticType()
                  .FindField("chipDescriptionValue")
                  ->Is<int32_t>());

  // Only the references leave the list. The definitions still belong to the fixture, so the chip
  // drawn last stays alive and shown() is null below only if the display lets go of it.
  LoadedData::chipDataModels.erase(
      std::remove_if(LoadedData::chipDataModels.begin(), LoadedData::chipDataModels.end(),
                     [](const engine::Ref<ChipDataModel>& chip) { return chip->stars >= 6; }),
      LoadedData::chipDataModels.end());
  showcase->SetActive(true);
  // The display switches itself off during its own activation, so the object is inactive again as
  // soon as SetActive returns.
  EXPECT_FALSE(showcase->activeSelf()) << "no six-star chip: hidden, not searched forever";
  EXPECT_EQ(display->shown(), nullptr);
}

}  // namespace
}  // namespace collectiontest
