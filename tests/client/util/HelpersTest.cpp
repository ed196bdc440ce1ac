#include <gtest/gtest.h>

#include <map>

#include "client/util/BezierCurve.h"
#include "client/util/ClientUtility.h"
#include "client/util/StringUtil.h"
#include "engine/core/Random.h"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(BezierCurve, EndsAtTheOuterControlPointsAndWeighsTheInnerOnesInTheMiddle) {
  const Vector3 p0(0, 0, 0), p1(2, 8, -1), p2(6, 8, 3), p3(8, 0, 4);
  ExpectNear(BezierCurve::GetPointOnBezierCurve(p0, p1, p2, p3, 0), p0);
  ExpectNear(BezierCurve::GetPointOnBezierCurve(p0, p1, p2, p3, 1), p3);
  // (p0 + 3 p1 + 3 p2 + p3) / 8
  ExpectNear(BezierCurve::GetPointOnBezierCurve(p0, p1, p2, p3, 0.5f), Vector3(4, 6, 1.25f));
  // A quarter of the way: u = 0.75 weighs 27/64, 27/64, 9/64, 1/64.
  ExpectNear(BezierCurve::GetPointOnBezierCurve(p0, p1, p2, p3, 0.25f),
             Vector3((27 * 2 + 9 * 6 + 8) / 64.0f, (27 * 8 + 9 * 8) / 64.0f,
                     (-27 + 27 + 4) / 64.0f));
}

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
  };
  for (auto [text, expected] : cases) EXPECT_EQ(ClientUtility::ToTitleCase(text), expected) << text;
}

TEST(ClientUtility, RemoveNullElementsKeepsOnlyTextsInOrder) {
  std::vector<std::optional<std::string>> list = {"", "first", std::nullopt, "second", ""};
  ClientUtility::RemoveNullElements(list);
  EXPECT_EQ(list, (std::vector<std::optional<std::string>>{"first", "second"}));
}

TEST(StringUtil, RandomStringDrawsItsLengthFromTheSixtyTwoCharacters) {
  using Vestrel::Client::Utils::StringUtil;
  EXPECT_EQ(std::string_view(StringUtil::CHARS).size(), 62u);
  EXPECT_EQ(StringUtil::RandomString(0), "");
  EXPECT_EQ(StringUtil::RandomString(-5), "");

  engine::Random::InitState(7);
  std::map<char, int> seen;
  const std::string text = StringUtil::RandomString(6200);
  ASSERT_EQ(text.size(), 6200u);
  for (char c : text) {
    ASSERT_NE(std::string_view(StringUtil::CHARS).find(c), std::string_view::npos) << c;
    ++seen[c];
  }
  // Every character turns up, none far from its share of 100.
  EXPECT_EQ(seen.size(), 62u);
  for (auto [c, count] : seen) EXPECT_GT(count, 50) << c;

  // The engine's source decides: the same seed gives the same text.
  engine::Random::InitState(11);
  const std::string first = StringUtil::RandomString(16);
  engine::Random::InitState(11);
  EXPECT_EQ(StringUtil::RandomString(16), first);
}

}  // namespace
