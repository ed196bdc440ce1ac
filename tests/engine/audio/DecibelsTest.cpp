#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/Decibels.h"

namespace engine {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct LevelCase {
  float linear;
  float decibels;
};

// The stored volumes of the game go through here both ways: 1 -> 0 dB, 0.5 -> -6.02 dB,
// 1.3 -> +2.28 dB, and 0 is the silence floor.
TEST(Decibels, ConvertsBothWays) {
  const LevelCase cases[] = {
      {1.0f, 0.0f},   {0.5f, -6.0206f}, {1.3f, 2.2789f},
      {0.1f, -20.0f}, {10.0f, 20.0f},   {0.0f, SILENCE_DB},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.linear);
    EXPECT_NEAR(LinearToDecibels(c.linear), c.decibels, 1e-3f);
    EXPECT_NEAR(DecibelsToLinear(c.decibels), c.linear, 1e-4f);
  }
}

TEST(Decibels, SilenceFloorAndNonNumbers) {
  // At and below the floor a gain is exactly zero, never a tiny residue.
  for (float db : {SILENCE_DB, -80.5f, -200.0f, -INF, NaN}) {
    SCOPED_TRACE(db);
    EXPECT_EQ(DecibelsToLinear(db), 0.0f);
  }
  EXPECT_GT(DecibelsToLinear(-79.9f), 0.0f);
  // Zero, negative and NaN gains read back as the floor, never as minus infinity.
  for (float linear : {0.0f, -0.5f, NaN, 1e-9f}) {
    SCOPED_TRACE(linear);
    EXPECT_EQ(LinearToDecibels(linear), SILENCE_DB);
  }
}

TEST(Decibels, ClampKeepsLevelsStorable) {
  struct Case {
    float in;
    float out;
  };
  for (Case c : {Case{2.28f, 2.28f}, Case{-6.02f, -6.02f}, Case{100.0f, MAX_GAIN_DB},
                 Case{INF, MAX_GAIN_DB}, Case{-INF, SILENCE_DB}, Case{-1000.0f, SILENCE_DB}}) {
    SCOPED_TRACE(c.in);
    float db = c.in;
    EXPECT_TRUE(ClampDecibels(db));
    EXPECT_EQ(db, c.out);
  }
  float db = 3.0f;
  EXPECT_FALSE(ClampDecibels(db = NaN));
}

}  // namespace
}  // namespace engine
