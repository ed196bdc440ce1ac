#pragma once
// Conversions between linear gain and decibels, as the mixer stores every level in decibels.
// The silence floor is -80 dB: at or below it a gain is exactly zero, and a linear gain of zero
// (or less) reads back as the floor rather than minus infinity. Levels above 0 dB are gains
// (+2.28 dB is a linear 1.3); the mixer accepts up to MAX_GAIN_DB.

namespace engine {

constexpr float SILENCE_DB = -80.0f;
constexpr float MAX_GAIN_DB = 20.0f;

// 10^(dB / 20); 0 at or below SILENCE_DB (minus infinity included). NaN gives 0.
float DecibelsToLinear(float decibels);

// 20 log10(linear), never below SILENCE_DB; 0 and negative gains give SILENCE_DB. NaN gives
// SILENCE_DB.
float LinearToDecibels(float linear);

// A level made safe to store: clamped to [SILENCE_DB, MAX_GAIN_DB]; minus infinity becomes the
// floor. NaN has no sensible level, so it reports false and leaves `decibels` untouched.
bool ClampDecibels(float& decibels);

}  // namespace engine
