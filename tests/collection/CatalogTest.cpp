// The maid catalog: darkened entries, the detail page and its voice samples, the skills at level
// 1 and the quest report of a first view.
#include <set>

#include "client/state/QuestManager.h"
#include "client/ui/StarViewBehaviour.h"
#include "collection/Catalog.h"
#include "tests/collection/SupplyFixture.h"

namespace collectiontest {
namespace {

// Entries, voice packs, the page and the buttons are built by hand here. Entries also go into the
// global LoadedData list, through which a button finds its entry by name, so an entry has to exist
// before its button does.
class CatalogTest : public SupplyTest {
 protected:
  // The object name is in title case with a suffix, so "BETA" becomes "BetaCatalog", while
  // englishNameUpper keeps the capitals. The pack may be null, which gives an entry without voice
  // samples.
  HumanoidCatalog* Entry(const char* name, Vestrel::Common::Species species,
                         MaidVoicePack* pack = nullptr) {
    auto entry = std::make_unique<HumanoidCatalog>();
    entry->SetName(Supply::TitleCase(name) + "Catalog");
    entry->englishNameUpper = name;
    entry->species = species;
    entry->height = 150;
    entry->weight = 45;
    entry->bustSize = 80;
    entry->voicePack = engine::Ref<MaidVoicePack>(pack);
    // The list must take the pointer before the next line moves the entry away, after which
    // entry.get() would be null.
    LoadedData::HumanoidCatalogs.emplace_back(entry.get());
    return Keep(std::move(entry));
  }
  engine::AudioClip* Clip(const std::string& name) {
    auto clip = std::make_unique<engine::AudioClip>();
    clip->SetName(name);
    return Keep(std::move(clip));
  }
  // A pack whose every sample position holds a clip named after it, but those in `gaps`.
  MaidVoicePack* Pack(const std::set<int>& gaps = {}) {
    auto pack = std::make_unique<MaidVoicePack>();
    // This array and the names below run in parallel, and the index in both is the sample
    // position. Position 0 is get, 2 and 3 are the taps and 22 is trustMax, so a new sample needs
    // a line in both arrays and a higher loop limit.
    AudioClipRef* slots[] = {
        &pack->get,           &pack->gameOn,   &pack->tap1,        &pack->tap2,
        &pack->drag1,         &pack->drag2,    &pack->battleStart, &pack->battleSelect1,
        &pack->battleSelect2, &pack->command1, &pack->command2,    &pack->active1,
        &pack->active2,       &pack->active3,  &pack->ultimate1,   &pack->ultimate2,
        &pack->ultimate3,     &pack->victory,  &pack->death,       &pack->dispatchStart,
        &pack->dispatchEnd,   &pack->upgrade,  &pack->trustMax};
    const char* names[] = {
        "get",         "gameOn",        "tap1",          "tap2",      "drag1",     "drag2",
        "battleStart", "battleSelect1", "battleSelect2", "command1",  "command2",  "active1",
        "active2",     "active3",       "ultimate1",     "ultimate2", "ultimate3", "victory",
        "death",       "dispatchStart", "dispatchEnd",   "upgrade",   "trustMax"};
    for (int i = 0; i < 23; ++i)
      if (!gaps.count(i)) *slots[i] = engine::Ref<engine::AudioClip>(Clip(names[i]));
    // This clip is set although it is no sample position. If the page ever played it, the step
    // from trustMax back to get would fail.
    pack->manageMaidsSelect = engine::Ref<engine::AudioClip>(Clip("manageMaidsSelect"));
    return Keep(std::move(pack));
  }

  CatalogDetailedPageBehaviour* BuildPage() {
    GameObject* holder = UiFactory::CreateElement(canvas, "CatalogDetailedPage", {0, 0}, {10, 10});
    // The holder stays inactive until the references below are filled in, so the component does
    // not become active with half of its fields unset.
    holder->SetActive(false);
    auto* page = holder->AddComponent<CatalogDetailedPageBehaviour>();
    GameObject* shown = UiFactory::CreateElement(holder, "Page", {0, 0}, {1000, 700});
    // The page starts hidden, so that finding it active later proves that setting an entry opened
    // it.
    shown->SetActive(false);
    page->page = shown;
    page->unitName = UiFactory::CreateText(shown, "UnitName", "", {0, 0}, {200, 30});
    page->localizedUnitName = UiFactory::CreateText(shown, "Name", "", {0, 0}, {200, 30});
    page->cv = UiFactory::CreateText(shown, "CV", "", {0, 0}, {200, 30});
    page->note = Localized(shown, "Note");
    page->illust1 =
        UiFactory::CreateImage(shown, "Illust1", {0, 0}, {10, 10}, engine::Color::white());
    page->illust2 =
        UiFactory::CreateImage(shown, "Illust2", {0, 0}, {10, 10}, engine::Color::white());
    page->audioSource = shown->AddComponent<engine::AudioSource>();
    // One text is enough to check that the page makes itself the source of the body data.
    page->localizeBehaviours.emplace_back(Localized(shown, "Height"));
    GameObject* skills = UiFactory::CreateElement(shown, "Skills", {0, 0}, {600, 200});
    auto* view = skills->AddComponent<SkillsViewBehaviour>();
    view->passiveName = Localized(skills, "PassiveName");
    view->passiveDescription = Localized(skills, "PassiveDescription");
    view->activeName = Localized(skills, "ActiveName");
    view->activeDescription = Localized(skills, "ActiveDescription");
    view->ultimateName = Localized(skills, "UltimateName");
    view->ultimateDescription = Localized(skills, "UltimateDescription");
    page->skillsViewBehaviour = view;
    holder->SetActive(true);
    return page;
  }

  CatalogButtonBehaviour* Button(HumanoidCatalog* entry) {
    engine::Image* picture =
        UiFactory::CreateImage(canvas, entry->name(), {0, 0}, {80, 100}, engine::Color::white());
    // As with the page, the object is switched on only after the component has its name, button
    // and image.
    picture->gameObject()->SetActive(false);
    auto* button = picture->gameObject()->AddComponent<engine::Button>();
    auto* catalog = picture->gameObject()->AddComponent<CatalogButtonBehaviour>();
    // The button is given the name alone. The entry itself is looked up by the component, and the
    // darkening test asserts that this has happened by the time the button is returned.
    catalog->catalogName = entry->name();
    catalog->button = button;
    catalog->image = picture;
    picture->gameObject()->SetActive(true);
    return catalog;
  }

  std::string Played(CatalogDetailedPageBehaviour* page) {
    page->PlaySampleVoice();
    return page->audioSource->clip ? page->audioSource->clip->name() : "<none>";
  }

  void TearDown() override {
    // The list is global, so entries left in it would be found by the buttons of later tests.
    LoadedData::HumanoidCatalogs.clear();
    SupplyTest::TearDown();
  }
};

TEST_F(CatalogTest, UnownedMaidsAreDarkenedAndNursesNever) {
  const engine::Color dark{0.6f, 0.6f, 0.6f, 1};
  struct Case {
    const char* name;
    Vestrel::Common::Species species;
    bool darkened;
  };
  // "ALPH" is the beginning of the owned "ALPHA" and must still be dark, so ownership is decided
  // by the whole name. The nurse stays bright without being owned.
  for (const Case& c : {Case{"ALPHA", Vestrel::Common::Species::maid, false},
                        Case{"BETA", Vestrel::Common::Species::maid, true},
                        Case{"ALPH", Vestrel::Common::Species::maid, true},
                        Case{"BOMBNURSE", Vestrel::Common::Species::nurse, false}}) {
    CatalogButtonBehaviour* button = Button(Entry(c.name, c.species));
    ASSERT_TRUE(button->humanoidCatalog) << c.name;
    // The colour is reduced to a yes or no against the exact dark tint, so one line covers both
    // outcomes.
    EXPECT_EQ(button->image->color() == dark, c.darkened) << c.name;
  }
}

TEST_F(CatalogTest, VoiceSamplesSkipGapsWrapAndRestartWithEachEntry) {
  CatalogDetailedPageBehaviour* page = BuildPage();
  HumanoidCatalog* full = Entry("BETA", Vestrel::Common::Species::maid, Pack());
  // Positions 2 and 3 are tap1 and tap2, so after gameOn the next clip must be drag1 at position
  // 4.
  HumanoidCatalog* gaps = Entry("GAMMA", Vestrel::Common::Species::maid, Pack({2, 3}));
  page->SetHumanoidCatalogDetailedPage(full);
  EXPECT_EQ(Played(page), "get");
  EXPECT_EQ(Played(page), "gameOn");
  EXPECT_EQ(Played(page), "tap1");
  // Three samples have been played, so these 19 calls cover positions 3 to 21 and leave trustMax
  // at 22 for the next line.
  for (int i = 3; i < 22; ++i) Played(page);
  EXPECT_EQ(Played(page), "trustMax");
  EXPECT_EQ(Played(page), "get") << "position 23 holds nothing, then it wraps";
  // After the wrap get has been played and position 1 is next. The shift passes over it, so tap1
  // at position 2 follows.
  page->ShiftSampleVoiceIndex();
  EXPECT_EQ(Played(page), "tap1") << "the shift moves on without playing";

  page->SetHumanoidCatalogDetailedPage(gaps);
  // The last play left the index beyond the start, so 0 here can only come from setting the new
  // entry.
  EXPECT_EQ(page->sampleVoiceIndex, 0);
  EXPECT_EQ(Played(page), "get");
  EXPECT_EQ(Played(page), "gameOn");
  EXPECT_EQ(Played(page), "drag1");

  // A pack with no clip plays nothing, and a page without a pack nothing either.
  page->maidVoicePack = engine::Ref<MaidVoicePack>(Keep(std::make_unique<MaidVoicePack>()));
  // The source still holds drag1 from the last play, which Played would report even if nothing new
  // was played.
  page->audioSource->clip = {};
  // With all positions empty the search for the next clip must end after going round instead of
  // looking forever.
  EXPECT_EQ(Played(page), "<none>");
  page->maidVoicePack = {};
  EXPECT_EQ(Played(page), "<none>");
}

TEST_F(CatalogTest, ThePageShowsTheEntryAndItsSkillsAtLevelOne) {
  CatalogDetailedPageBehaviour* page = BuildPage();
  // The entry has no voice pack, so the page must also open without one.
  page->SetHumanoidCatalogDetailedPage(Entry("GAMMA", Vestrel::Common::Species::maid));
  EXPECT_TRUE(page->page->activeSelf());
  EXPECT_EQ(page->unitName->text(), "GAMMA");
  // The localization keys are built from the upper-case English name, whereas the sprite below is
  // looked up under the title-case "Gamma".
  EXPECT_EQ(page->note->key, "CATALOG_GAMMA_NOTE");
  EXPECT_EQ(page->height, 150);
  EXPECT_EQ(page->localizeBehaviours[0]->reference.Get(), page) << "body data by formula";
  SkillsViewBehaviour* skills = page->skillsViewBehaviour.Get();
  EXPECT_EQ(skills->passiveName->key, "GAMMA_PASSIVE_NAME");
  EXPECT_EQ(skills->ultimateDescription->key, "GAMMA_ULTIMATE_DESCRIPTION");
  // Three levels of 1 add up to 3.
  EXPECT_EQ(skills->passiveLevel + skills->activeLevel + skills->ultimateLevel, 3u);
  EXPECT_EQ(page->illust1->sprite(), LoadedData::DialogueSprites["Gamma"].Get());
}

TEST_F(CatalogTest, TheFirstViewsReportTheQuestAndLaterOnesSendNothing) {
  server.Route("POST", "/api/Quest/Done", engine::testing::ScriptedReply{.body = ""});
  Client::QuestProgress progress;
  // Progress 0 with a maximum of 1 means that a single view completes the quest, which is why the
  // second click must not send anything.
  progress.guideQuestprogress["VIEW_ARCHIVE_ONCE_GUIDE"] = 0;
  Client::QuestManager::StaticDatas statics;
  statics["VIEW_ARCHIVE_ONCE_GUIDE"].QuestId = "VIEW_ARCHIVE_ONCE_GUIDE";
  statics["VIEW_ARCHIVE_ONCE_GUIDE"].MaxProgress = 1;
  // The manager is global and must be in place before the click, since the report of the view goes
  // through it.
  MyInfo::QuestManager = std::make_shared<Client::QuestManager>(progress, statics);
  // The button is never handed this page, yet the click has to fill it, so the page must exist by
  // then.
  CatalogDetailedPageBehaviour* page = BuildPage();
  CatalogButtonBehaviour* beta = Button(Entry("BETA", Vestrel::Common::Species::maid));
  // The first view goes through the engine's button, which also checks that the click is wired to
  // the component. The second one below calls the handler directly.
  beta->button->Click();
  EXPECT_EQ(page->unitName->text(), "BETA");
  // The loading count is raised as soon as the click returns and falls back to 0 when the request
  // has ended, so it serves as the signal to wait for.
  EXPECT_EQ(LoadingCanvasBehaviour::count, 1);
  ASSERT_TRUE(StepUntil([&] { return LoadingCanvasBehaviour::count == 0; }));
  EXPECT_EQ(server.RequestCount(), 1u);
  beta->OnButtonClick();
  // A wrongly sent second request would need a few frames to reach the server, so the count is
  // read only after they have passed.
  engine.StepFrames(3);
  EXPECT_EQ(server.RequestCount(), 1u) << "the quest is done";
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
}

}  // namespace
}  // namespace collectiontest
