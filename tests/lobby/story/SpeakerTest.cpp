// The speaking characters: the lobby secretary (default, greeting once per run and only after the
// tutorial, a new choice, a skin's figure, the "Unknown" picture, a stored name without a voice
// pack), the choice panel, the supply clerk and the title speaker.

#include <gtest/gtest.h>

#include "client/state/MySkins.h"
#include "collection/SupplyShop.h"
#include "data/definitions/MaidVoicePack.h"
#include "data/definitions/SkinPackDataModel.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "lobby/story/Speakers.h"
#include "tests/lobby/story/StoryFixture.h"

namespace storytest {
namespace {

using Vestrel::SecretarySpeakerBehaviour;

// Non-owning handles to one voice pack and its clips. MakePack hands the objects themselves to
// Keep. The tests compare clips by address, so a right text with another maid's voice still fails.
struct Pack {
  Vestrel::MaidVoicePack* pack;
  engine::AudioClip* gameOn;
  engine::AudioClip* tap1;
  engine::AudioClip* tap2;
};

class SpeakerTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    // This flag is static and outlives a test. Without the reset, a greeting voiced in one test
    // would leave the next test's first visit silent.
    SecretarySpeakerBehaviour::alreadyPlayed() = false;
    // The keys carry the maid's name in capitals, then the occasion. The columns are Korean,
    // English and Japanese, and the tests expect the English one because the base fixture sets the
    // platform language to en_US.
    Texts(
        "MAID_VOICE_RUDOVU_GAMEON\t어서 오세요\tWelcome back.\tお帰りなさい\n"
        "MAID_VOICE_RUDOVU_TAP_1\t네?\tYes?\tはい?\n"
        "MAID_VOICE_RUDOVU_TAP_2\t왜요?\tWhat is it?\tなに?\n"
        "MAID_VOICE_ROVEZOD_GAMEON\t왔군\tThere you are.\t来たか\n"
        "MAID_VOICE_GAMMA_GAMEON\t안녕\tHi.\tやあ\n"
        "CLERK_ENTER_1\t어서\tHello!\tいらっしゃい\n"
        "CLERK_ENTER_2\t또\tAgain!\tまた\n"
        "CLERK_BOUGHT_1\t감사\tThanks!\tどうも\n");
    // One asset name ends in "Voice" and the next does not. Both packs must be found by the plain
    // maid name, "Rudovu" and "Rovezod".
    rudovu = MakePack("Rudovu", "RudovuVoice", true);
    rovezod = MakePack("Rovezod", "Rovezod", true);
    // Gamma has a voice pack but no dialogue picture, the case that falls back to the "Unknown"
    // sprite.
    MakePack("Gamma", "GammaVoice", false);
    unknownPicture = Picture("Unknown");
  }
  void TearDown() override {
    // The three catalogue lists are static, so they are emptied here to keep one test's entries
    // out of the next. This comes before the base tear-down.
    LoadedData::maidVoicePacks.clear();
    LoadedData::DialogueSprites.clear();
    LoadedData::SkinPackDataModels.clear();
    StoryTest::TearDown();
  }

  // The catalogue key is the bare maid name, while the sprite itself is named with "Dialogue"
  // added. The tests tell pictures apart by that sprite name, for example "RudovuDialogue".
  engine::Sprite* Picture(const std::string& englishName) {
    engine::Sprite* sprite = Keep(engine::Sprite::FromImage(englishName + "Dialogue", {}));
    LoadedData::DialogueSprites[englishName] = engine::Ref<engine::Sprite>(sprite);
    return sprite;
  }
  engine::AudioClip* Clip(const std::string& clipName) {
    auto clip = std::make_unique<engine::AudioClip>();
    clip->SetName(clipName);
    return Keep(std::move(clip));
  }
  // Registers a voice pack with three distinct clips in the catalogue, and with a dialogue picture
  // if asked. There is no picture argument for the default sprite; SetUp adds that one itself.
  Pack MakePack(const std::string& englishName, const std::string& assetName, bool picture) {
    auto pack = std::make_unique<Vestrel::MaidVoicePack>();
    pack->SetName(assetName);
    Pack p{pack.get(), Clip(englishName + "GameOn"), Clip(englishName + "Tap1"),
           Clip(englishName + "Tap2")};
    pack->gameOn = engine::Ref<engine::AudioClip>(p.gameOn);
    pack->tap1 = engine::Ref<engine::AudioClip>(p.tap1);
    pack->tap2 = engine::Ref<engine::AudioClip>(p.tap2);
    // The catalogue entry has to be made before the next line, since pack is null once it has been
    // moved into Keep.
    LoadedData::maidVoicePacks.emplace_back(pack.get());
    Keep(std::move(pack));
    if (picture) Picture(englishName);
    return p;
  }

  struct Lobby {
    SecretarySpeakerBehaviour* secretary;
    engine::Image* picture;
    GameObject* office;
    engine::AudioSource* voice;
    Vestrel::TypeWriter* writer;
  };
  // A lobby visit: the office, the secretary's picture with its speaker, the greeting box.
  Lobby Visit() {
    // Everything a visit creates hangs under this room, so destroying the picture's parent ends
    // the whole visit.
    GameObject* room = UiFactory::CreateElement(canvas, "Room", {0, 0}, {1920, 1080});
    GameObject* office = UiFactory::CreateElement(room, "Office", {0, 0}, {1920, 1080});
    engine::Image* picture =
        UiFactory::CreateImage(room, "Secretary", {0, 0}, {600, 900}, engine::Color::white());
    // The object stays inactive while the speaker is added and wired. Activating it last means the
    // speaker starts up with its audio source, writer and office already set.
    picture->gameObject()->SetActive(false);
    auto* voice = picture->gameObject()->AddComponent<engine::AudioSource>();
    auto* secretary = picture->gameObject()->AddComponent<SecretarySpeakerBehaviour>();
    Vestrel::TypeWriter* writer = Writer(room, "Greeting");
    secretary->audioSource = voice;
    secretary->typeWriter = writer;
    secretary->office = office;
    picture->gameObject()->SetActive(true);
    // One frame for the speaker's start-up, then 0.6 s of engine time for the typing to finish.
    // Reading the text sooner could give half a greeting.
    engine.Step();
    engine.RunFor(0.6f);
    return {secretary, picture, office, voice, writer};
  }
  std::string Stored() const {
    return engine::Preferences::Shared().GetString("SecretaryName", "<none>");
  }

  Pack rudovu{};
  Pack rovezod{};
  engine::Sprite* unknownPicture = nullptr;
};

// The voice and the text follow different rules: the text is typed at every visit, while the clip
// depends on the static flag and on whether the chosen name is a new one.
TEST_F(SpeakerTest, TheSecretaryGreetsOncePerRunAndAgainWhenShesChanged) {
  MakePlayer(true);
  Lobby first = Visit();
  EXPECT_EQ(first.secretary->secretaryName(), "Rudovu");  // a fresh installation
  EXPECT_EQ(first.picture->sprite()->name(), "RudovuDialogue");
  EXPECT_EQ(TextOf(first.writer), "Welcome back.");
  EXPECT_EQ(first.voice->clip.Get(), rudovu.gameOn);
  EXPECT_EQ(Stored(), "Rudovu");

  // Destroying the room removes the speaker and its audio source but not the static flag, which is
  // how the next visit knows that the greeting was already voiced.
  engine::Destroy(first.picture->gameObject()->parent());
  Lobby second = Visit();  // the next lobby visit of the run: text only
  EXPECT_EQ(TextOf(second.writer), "Welcome back.");
  // This audio source is new and started without a clip, so null proves that the second visit
  // assigned none.
  EXPECT_EQ(second.voice->clip.Get(), nullptr);

  second.secretary->SetSecretary("Rovezod");  // a new secretary greets at once
  EXPECT_EQ(second.voice->clip.Get(), rovezod.gameOn);
  EXPECT_EQ(Stored(), "Rovezod");
  // Emptied by hand, as the clip of the first choice would otherwise still be there and hide
  // whether the second choice set it again.
  second.voice->clip = {};
  second.secretary->SetSecretary("Rovezod");  // chosen again: typed again, no clip
  engine.RunFor(0.6f);
  EXPECT_EQ(TextOf(second.writer), "There you are.");
  EXPECT_EQ(second.voice->clip.Get(), nullptr);
}

TEST_F(SpeakerTest, BeforeTheTutorialIsFinishedTheSecretaryGreetsInTextOnly) {
  MakePlayer(false);
  Lobby lobby = Visit();
  EXPECT_EQ(TextOf(lobby.writer), "Welcome back.");
  EXPECT_EQ(lobby.voice->clip.Get(), nullptr);
  // The flag must stay false here, so that the first visit after the tutorial still gets its
  // voice.
  EXPECT_FALSE(SecretarySpeakerBehaviour::alreadyPlayed());
}

// A missing picture and a missing pack have different results. Gamma stays secretary under the
// "Unknown" picture, while a name without a pack is replaced by Rudovu, and the stored name is
// overwritten to match.
TEST_F(SpeakerTest, PicturesAndPacksThatAreMissing) {
  MakePlayer(true);
  struct Case {
    const char* stored;
    const char* secretary;  // who takes the place
    const char* picture;
  };
  for (const Case& c : {Case{"Gamma", "Gamma", "UnknownDialogue"},    // no dialogue picture
                        Case{"Removed", "Rudovu", "RudovuDialogue"},  // no voice pack
                        Case{"", "Rudovu", "RudovuDialogue"}}) {
    SCOPED_TRACE(c.stored);
    engine::Preferences::Shared().SetString("SecretaryName", c.stored);
    Lobby lobby = Visit();
    EXPECT_EQ(lobby.secretary->secretaryName(), c.secretary);
    EXPECT_EQ(Stored(), c.secretary);
    ASSERT_NE(lobby.picture->sprite(), nullptr);
    EXPECT_EQ(lobby.picture->sprite()->name(), c.picture);
    engine::Destroy(lobby.picture->gameObject()->parent());
    // Lets a frame pass after the destruction, so the old room is gone before the next case builds
    // its own.
    engine.Step();
  }
}

TEST_F(SpeakerTest, ASecretaryInASkinShowsItsFigureInPlaceOfPictureAndOffice) {
  MakePlayer(true);
  MakeMaids({{"RUDOVU", 5, {}, 0, 0}});
  // The skin's figure is a template. The speaker shows an instance of it, which is why the test
  // looks for the name with "(Clone)" at the end.
  std::unique_ptr<GameObject> figure = GameObject::CreateTemplate("RudovuSummerSecretary");
  auto pack = std::make_unique<Vestrel::SkinPackDataModel>();
  pack->skinType = "SKIN_RUDOVU_SUMMER";
  pack->maidType = "MAID_RUDOVU_NAME";
  pack->secretary = engine::Ref<GameObject>(figure.get());
  // As in MakePack, the catalogue takes the address before ownership moves to Keep.
  LoadedData::SkinPackDataModels.emplace_back(pack.get());
  Keep(std::move(pack));
  Keep(std::move(figure));
  // Two skins are owned, but just the summer one has a pack in the catalogue. The other serves the
  // second half of the test.
  MyInfo::MySkins =
      std::make_shared<Vestrel::Client::MySkins>(std::vector<Vestrel::Client::MySkins::Skin>{
          {1, 7, "SKIN_RUDOVU_SUMMER"}, {2, 7, "SKIN_RUDOVU_LOST"}});
  MyInfo::MySkins->SetUsingSkin("MAID_RUDOVU_NAME", "SKIN_RUDOVU_SUMMER");

  Lobby lobby = Visit();
  EXPECT_FALSE(lobby.picture->enabled());
  EXPECT_FALSE(lobby.office->activeSelf());
  // An assertion rather than an expectation, because the next line reads through this reference.
  ASSERT_TRUE(lobby.secretary->maidSkinSecretaryInstance);
  EXPECT_EQ(lobby.secretary->maidSkinSecretaryInstance->name(), "RudovuSummerSecretary(Clone)");

  // A worn skin whose pack the catalogue lacks: her own picture again, the figure gone.
  MyInfo::MySkins->SetUsingSkin("MAID_RUDOVU_NAME", "SKIN_RUDOVU_LOST");
  // Choosing the same maid again makes the speaker look up the worn skin anew, even though the
  // name has not changed.
  lobby.secretary->SetSecretary("Rudovu");
  engine.Step();
  EXPECT_TRUE(lobby.picture->enabled());
  EXPECT_TRUE(lobby.office->activeSelf());
  EXPECT_FALSE(lobby.secretary->maidSkinSecretaryInstance);
  EXPECT_EQ(lobby.picture->sprite()->name(), "RudovuDialogue");
}

TEST_F(SpeakerTest, ATouchPicksATapLineByCoinTossTypingItsText) {
  MakePlayer(true);
  Lobby lobby = Visit();
  // The fixed seed makes the 24 tosses repeatable. With a fair coin, one side would be missing in
  // about 1 of 8 million sequences (2 in 2^24), so both counters should end above zero.
  engine::Random::InitState(11);
  int first = 0, second = 0;
  for (int i = 0; i < 24; ++i) {
    lobby.secretary->Speak();
    const bool one = lobby.voice->clip.Get() == rudovu.tap1;
    // The clip is checked right after the touch and the text after the typing. Together they prove
    // that one toss picks both: tap1 goes with "Yes?" and tap2 with "What is it?".
    ASSERT_TRUE(one || lobby.voice->clip.Get() == rudovu.tap2);
    engine.RunFor(0.5f);
    EXPECT_EQ(TextOf(lobby.writer), one ? "Yes?" : "What is it?");
    (one ? first : second)++;
  }
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
}

TEST_F(SpeakerTest, TheChoicePanelListsOwnedMaidsAndAClickChoosesHer) {
  MakePlayer(true);
  MakeMaids({{"RUDOVU", 5, {}, 0, 0}, {"ROVEZOD", 4, {}, 0, 1}});
  Lobby lobby = Visit();
  GameObject* panelObject = UiFactory::CreateElement(canvas, "SecretarySelect", {0, 0}, {800, 600});
  // Built inactive, so the portraits are made when the panel is first shown, after the speaker,
  // template and parent are set.
  panelObject->SetActive(false);
  auto* select = panelObject->AddComponent<Vestrel::SecretarySelectCanvasBehaviour>();
  select->secretarySpeakerBehaviour = lobby.secretary;
  select->maidPortraitButton = PortraitTemplate();
  select->maidPanel = UiFactory::CreateElement(panelObject, "Maids", {0, 0}, {800, 500});
  panelObject->SetActive(true);
  ASSERT_EQ(select->maidPortraitButtonBehaviours.size(), 2u);
  // Hiding and showing runs the panel's activation a second time. A list that was filled again
  // would hold four portraits instead of two.
  panelObject->SetActive(false);
  panelObject->SetActive(true);  // shown again: made once
  ASSERT_EQ(select->maidPortraitButtonBehaviours.size(), 2u);

  // Index 1 is expected to be Rovezod, so this also fixes the order of the portraits. The click
  // goes through the speaker, which stores the name, and then closes the panel.
  select->maidPortraitButtonBehaviours[1]->button->Click();
  EXPECT_EQ(lobby.secretary->secretaryName(), "Rovezod");
  EXPECT_EQ(Stored(), "Rovezod");
  EXPECT_FALSE(panelObject->activeSelf());
}

TEST_F(SpeakerTest, TheClerkSpeaksOnEntryAndAfterAPurchaseWithTheShorterOfHerLists) {
  GameObject* clerkObject = GameObject::Create("Ruvi");
  clerkObject->SetActive(false);
  auto* voice = clerkObject->AddComponent<engine::AudioSource>();
  auto* clerk = clerkObject->AddComponent<Vestrel::SupplyRuviSpeakerBehaviour>();
  Vestrel::TypeWriter* writer = Writer(canvas, "ClerkLine");
  engine::AudioClip* hello = Clip("hello");
  engine::AudioClip* thanks = Clip("thanks");
  clerk->audioSource = voice;
  clerk->typeWriter = writer;
  clerk->enterMents = {"CLERK_ENTER_1", "CLERK_ENTER_2"};
  // Two lines and one clip give min(2, 1) = 1 usable pair. Index 0 is the sole choice, so the
  // expected "Hello!" does not depend on chance.
  clerk->enterAudioClips = {engine::Ref<engine::AudioClip>(hello)};  // the shorter list counts
  clerk->boughtMents = {"CLERK_BOUGHT_1"};
  clerk->boughtAudioClips = {engine::Ref<engine::AudioClip>(thanks)};
  clerkObject->SetActive(true);
  engine.Step();
  engine.RunFor(0.5f);
  EXPECT_EQ(TextOf(writer), "Hello!");
  EXPECT_EQ(voice->clip.Get(), hello);

  // The purchase event is static, so the clerk hears it without holding a reference to the popup.
  Vestrel::PurchaseSilverItemConfirmPopupBehaviour::itemPurchased().Invoke();
  engine.RunFor(0.5f);
  EXPECT_EQ(TextOf(writer), "Thanks!");
  EXPECT_EQ(voice->clip.Get(), thanks);

  // One line and no clip give min(1, 0) = 0 pairs. The earlier "Thanks!" stays on the label and
  // the cleared clip stays null.
  clerk->boughtAudioClips.clear();  // nothing to pair: she says nothing
  voice->clip = {};
  Vestrel::PurchaseSilverItemConfirmPopupBehaviour::itemPurchased().Invoke();
  engine.RunFor(0.5f);
  EXPECT_EQ(TextOf(writer), "Thanks!");
  EXPECT_EQ(voice->clip.Get(), nullptr);

  engine::PointerEventData touch;
  // A touch draws from the entry lists, which still hold a pair, and not from the emptied purchase
  // lists.
  clerk->OnPointerDown(touch);
  engine.RunFor(0.5f);
  EXPECT_EQ(TextOf(writer), "Hello!");
}

TEST_F(SpeakerTest, TheTitlePlaysOneOfItsClipsOnce) {
  GameObject* title = GameObject::Create("TitleSpeaker");
  title->SetActive(false);
  auto* voice = title->AddComponent<engine::AudioSource>();
  auto* speaker = title->AddComponent<Vestrel::TitleSpeakerBehaviour>();
  engine::AudioClip* a = Clip("titleA");
  engine::AudioClip* b = Clip("titleB");
  speaker->audioSource = voice;
  speaker->titleMents = {engine::Ref<engine::AudioClip>(a), engine::Ref<engine::AudioClip>(b)};
  title->SetActive(true);
  engine.Step();
  // The pick is random and no seed is set, so either clip is accepted.
  EXPECT_TRUE(voice->clip.Get() == a || voice->clip.Get() == b);
}

}  // namespace
}  // namespace storytest
