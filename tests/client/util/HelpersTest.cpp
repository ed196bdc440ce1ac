/*
 * Checks the client's small helpers against fixed inputs and expected results: curve points, title
 * case, list clean-up, random text, speaker names, localization keys and the hide rule of an
 * attribute. Most tests call a static function directly and need no setup. The speaker names go
 * through a fixture that supplies a small translation table and selects Japanese. Two pieces of
 * state outlive a call, the random generator and the source of the master name, so the tests seed
 * the first and the fixture clears the second.
 */
#include <gtest/gtest.h>

#include <map>

#include "client/util/BezierCurve.h"
#include "client/util/ClientUtility.h"
#include "client/util/ConditionalHideAttribute.h"
#include "client/util/StringUtil.h"
#include "engine/core/Random.h"
#include "tests/client/ui/LocalizerFixture.h"

using namespace Vestrel;

namespace {

using engine::Vector3;

// The tolerance is absolute. Near 8, the largest coordinate used, neighbouring floats lie less
// than 1e-6 apart, so 1e-5 leaves room for several rounding steps.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(BezierCurve, EndsAtTheOuterControlPointsAndWeighsTheInnerOnesInTheMiddle) {
  // The points differ on each axis so that mixed-up coordinates show. At the midpoint p1 and p2
  // weigh the same and could be swapped unnoticed; the quarter point, with 27/64 against 9/64,
  // tells them apart.
  const Vector3 p0(0, 0, 0), p1(2, 8, -1), p2(6, 8, 3), p3(8, 0, 4);
  ExpectNear(BezierCurve::GetPointOnBezierCurve(p0, p1, p2, p3, 0), p0);
  ExpectNear(BezierCurve::GetPointOnBezierCurve(p0, p1, p2, p3, 1), p3);
  // (p0 + 3 p1 + 3 p2 + p3) / 8
  ExpectNear(BezierCurve::GetPointOnBezierCurve(p0, p1, p2, p3, 0.5f), Vector3(4, 6, 1.25f));
  // A quarter of the way: u = 0.75 weighs 27/64, 27/64, 9/64, 1/64.
  ExpectNear(
      BezierCurve::GetPointOnBezierCurve(p0, p1, p2, p3, 0.25f),
      Vector3((27 * 2 + 9 * 6 + 8) / 64.0f, (27 * 8 + 9 * 8) / 64.0f, (-27 + 27 + 4) / 64.0f));
}

// A letter is raised at the start of a word and lowered inside it, so all-capital words are not
// kept as acronyms. Spaces, hyphens, underscores, brackets and digits start a new word, which is
// how "2ND" becomes "2Nd", while an apostrophe does not: "MAID'S" becomes "Maid's".
TEST(ClientUtility, TitleCasesAsEnUsDoes) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"ROVEZOD", "Rovezod"},
      {"rovezod", "Rovezod"},
      {"IRON MAIDEN", "Iron Maiden"},
      {"  two  SPACES ", "  Two  Spaces "},
      {"MAID_ROVEZOD_NAME", "Maid_Rovezod_Name"},
      {"FIRE-BREATHING", "Fire-Breathing"},
      {"MAID'S DAY", "Maid's Day"},
      {"2ND FLOOR", "2Nd Floor"},
      {"N10", "N10"},
      {"(GRACE)", "(Grace)"},
      {"", ""},
      {"한글 NAME", "한글 Name"},
      {"ÉMILE ZOË", "Émile Zoë"},
      {"émile × zoë", "Émile × Zoë"},
      {"PRICE$TAG A^B", "Price$tag A^b"},  // currency and modifier signs are no separators
  };
  for (auto [text, expected] : cases) EXPECT_EQ(ClientUtility::ToTitleCase(text), expected) << text;
}

// Empty texts are dropped along with the null ones, so five elements shrink to two. The list is
// changed in place.
TEST(ClientUtility, RemoveNullElementsKeepsOnlyTextsInOrder) {
  std::vector<std::optional<std::string>> list = {"", "first", std::nullopt, "second", ""};
  ClientUtility::RemoveNullElements(list);
  EXPECT_EQ(list, (std::vector<std::optional<std::string>>{"first", "second"}));
}

TEST(StringUtil, RandomStringDrawsItsLengthFromTheSixtyTwoCharacters) {
  using Vestrel::Client::Utils::StringUtil;
  EXPECT_EQ(std::string_view(StringUtil::CHARS).size(), 62u);
  EXPECT_EQ(StringUtil::RandomString(0), "");
  // A negative length must be caught before it is turned into an unsigned size, where -5 would
  // become a huge number.
  EXPECT_EQ(StringUtil::RandomString(-5), "");

  // The fixed seed makes the counts below the same on each run, so the check on the spread cannot
  // fail by chance now and then.
  engine::Random::InitState(7);
  std::map<char, int> seen;
  // 6200 draws over 62 characters give an expected count of 100 for each.
  const std::string text = StringUtil::RandomString(6200);
  ASSERT_EQ(text.size(), 6200u);
  for (char c : text) {
    ASSERT_NE(std::string_view(StringUtil::CHARS).find(c), std::string_view::npos) << c;
    ++seen[c];
  }
  // Every character turns up, none far from its share of 100.
  EXPECT_EQ(seen.size(), 62u);
  // With a mean of 100 the standard deviation is about 10, so 50 lies some five deviations below
  // it. A character left out of the draw altogether is caught by the size check above.
  for (auto [c, count] : seen) EXPECT_GT(count, 50) << c;

  // The engine's source decides: the same seed gives the same text.
  engine::Random::InitState(11);
  const std::string first = StringUtil::RandomString(16);
  // The first call has moved the generator on, so it must be seeded again before the second text
  // can match.
  engine::Random::InitState(11);
  EXPECT_EQ(StringUtil::RandomString(16), first);
}

// The table has rows for four speakers only. Akina, N3 and Seraph are left out on purpose, so that
// the fallback to the value's name can be tested.
class NarratorNames : public LocalizerTest {
 protected:
  void SetUp() override {
    // The columns are separated by tabs, with the key first. The rows use two prefixes, NPC_ and
    // MAID_, so a speaker's name alone does not give its key.
    tables[Localizer::MAIN_TABLE] =
        "Key\tKorean\tEnglish\tJapanese\n"
        "NPC_VUR_NAME\t부르\tVur\tヴール\n"
        "NPC_RUVI_NAME\t루비\tRuvi\tルビ\n"
        "MAID_ROVEZOD_NAME\t로베조드\tRovezod\tロベゾド\n"
        "MAID_YIRGACHEFFE_NAME\t예가체프\tYirgacheffe\tイルガチェフェ\n";
    LocalizerTest::SetUp();
    Preferences().SetInt(Localizer::LANGUAGE_KEY, static_cast<int>(Language::Japanese));
  }
  void TearDown() override {
    // The source is shared by all callers and outlives the test. One test installs a lambda that
    // refers to a local variable, which would dangle if the source stayed in place.
    ClientUtility::SetMasterNameSource(nullptr);
    LocalizerTest::TearDown();
  }
};

TEST_F(NarratorNames, EachSpeakerHasItsShownName) {
  // The name contains markup and a brace expression, so any formatting or tag handling on the way
  // would change it and fail the comparison.
  ClientUtility::SetMasterNameSource([] { return std::string("<b>Master</b> {level * 10}"); });
  const std::pair<Narrator, std::string_view> cases[] = {
      {Narrator::Null, ""},
      {Narrator::Unknown, "?"},
      {Narrator::Player, "<b>Master</b> {level * 10}"},  // as the player typed it
      {Narrator::Vur, "ヴール"},
      {Narrator::Ruvi, "ルビ"},
      {Narrator::Rovezod, "ロベゾド"},
      {Narrator::Yirgacheffe, "イルガチェフェ"},
      {Narrator::Akina, "Akina"},  // no translation: the value's name
      {Narrator::N3, "N3"},
      {Narrator::Seraph, "Seraph"},
  };
  // Capturing begins just before the lookups, so lines written during setup do not count against
  // them.
  engine::LogCapture log;
  for (auto [narrator, name] : cases)
    EXPECT_EQ(ClientUtility::NarratorToName(narrator), name) << static_cast<int>(narrator);
  EXPECT_TRUE(log.lines().empty());  // a speaker without a translation is not a missing key
}

TEST_F(NarratorNames, ThePlayerIsShownByTheCurrentMasterNameEvenWhenEmpty) {
  // No source is installed at this point, and the result is an empty text instead of the name of
  // the enum value.
  EXPECT_EQ(ClientUtility::NarratorToName(Narrator::Player), "");
  std::string masterName;
  // The lambda captures by reference, so the later assignment reaches it without a second
  // registration. Getting "Hana" then shows that the name is fetched on each call and not
  // remembered.
  ClientUtility::SetMasterNameSource([&] { return masterName; });
  EXPECT_EQ(ClientUtility::NarratorToName(Narrator::Player), "");
  masterName = "Hana";
  EXPECT_EQ(ClientUtility::NarratorToName(Narrator::Player), "Hana");
}

TEST(ClientUtility, JobAndArcanaDescriptionKeys) {
  using Vestrel::Common::JobEnum;
  using Vestrel::Common::StaticData::Arcane;
  EXPECT_EQ(ClientUtility::GetJobEnumLocalizationKey(JobEnum::defender),
            "JOB_DEFENDER_DESCRIPTION");
  EXPECT_EQ(ClientUtility::GetJobEnumLocalizationKey(JobEnum::fighter), "JOB_FIGHTER_DESCRIPTION");
  EXPECT_EQ(ClientUtility::GetJobEnumLocalizationKey(JobEnum::sniper), "JOB_SNIPER_DESCRIPTION");
  EXPECT_EQ(ClientUtility::GetJobEnumLocalizationKey(JobEnum::caster), "JOB_CASTER_DESCRIPTION");
  // The value none has a key like any other job; only a number outside the enum gives no key.
  EXPECT_EQ(ClientUtility::GetJobEnumLocalizationKey(JobEnum::none), "JOB_NONE_DESCRIPTION");
  EXPECT_EQ(ClientUtility::GetJobEnumLocalizationKey(static_cast<JobEnum>(9)), std::nullopt);
  EXPECT_EQ(ClientUtility::GetArcaneLocalizationKey(Arcane::major),
            "CHIP_MAJOR_ARCANE_DESCRIPTION");
  EXPECT_EQ(ClientUtility::GetArcaneLocalizationKey(Arcane::minor),
            "CHIP_MINOR_ARCANE_DESCRIPTION");
  // The cast makes a value past major and minor, for which the function returns nullopt instead of
  // building a key from it.
  EXPECT_EQ(ClientUtility::GetArcaneLocalizationKey(static_cast<Arcane>(2)), std::nullopt);
}

TEST(ConditionalHideAttribute, EachControllingValueSaysWhenTheFieldIsHidden) {
  using Vestrel::Common::ActiveSkillType;
  using Vestrel::Common::Species;
  struct Case {
    ConditionalHideAttribute attribute;
    std::string_view field;
    bool hidden;
  };
  // A bool is taken as the answer itself, while an enum hides the field for one particular value:
  // maid, none, Null or consumables. With two names the second is the one kept, and the field is
  // hidden if the flag is true or the skill type is none, so either is enough.
  const Case cases[] = {
      {ConditionalHideAttribute("a"), "a", false},
      {ConditionalHideAttribute("a", true), "a", true},
      {ConditionalHideAttribute("a", Species::maid), "a", true},
      {ConditionalHideAttribute("a", Species::nurse), "a", false},
      {ConditionalHideAttribute("a", ActiveSkillType::none), "a", true},
      {ConditionalHideAttribute("a", ActiveSkillType::single), "a", false},
      {ConditionalHideAttribute("a", "b", ActiveSkillType::multiple, false), "b", false},
      {ConditionalHideAttribute("a", "b", ActiveSkillType::multiple, true), "b", true},
      {ConditionalHideAttribute("a", "b", ActiveSkillType::none, false), "b", true},
      {ConditionalHideAttribute("a", Narrator::Null), "a", true},
      {ConditionalHideAttribute("a", Narrator::Mei), "a", false},
      {ConditionalHideAttribute("a", ItemCategory::consumables), "a", true},
      {ConditionalHideAttribute("a", ItemCategory::material), "a", false},
  };
  // The index is printed on failure because the attribute has no readable form of its own.
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].attribute.ConditionalSourceField, cases[i].field) << i;
    EXPECT_EQ(cases[i].attribute.HideInInspector, cases[i].hidden) << i;
  }
}

}  // namespace
