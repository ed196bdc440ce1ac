/*
 * Converts levels at 20 dB per factor of ten, turning NaN away before it reaches pow or log10.
 */
#include "engine/audio/Decibels.h"

#include <algorithm>
#include <cmath>

namespace engine {

float DecibelsToLinear(float decibels) {
  if (!(decibels > SILENCE_DB)) return 0.0f;  // also catches NaN
  // For example, -20 dB gives 0.1 and 20 dB gives 10.
  return std::pow(10.0f, decibels / 20.0f);
}

float LinearToDecibels(float linear) {
  if (!(linear > 0.0f)) return SILENCE_DB;
  return std::max(SILENCE_DB, 20.0f * std::log10(linear));
}

bool ClampDecibels(float& decibels) {
  if (std::isnan(decibels)) return false;
  decibels = std::clamp(decibels, SILENCE_DB, MAX_GAIN_DB);
  return true;
}

}  // namespace engine
