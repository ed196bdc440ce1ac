#pragma once
// Battle numbers (HP, attack and magic attack powers, defenses, dexterity, agility, damage, heal
// amounts) are signed 64-bit integers; rates, ranges and increments are 32-bit floats. Every place
// where a float becomes a battle number goes through ToBattleNumber, so the battle, the detail
// screens and the log checker turn the same float into the same number.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Vestrel {

using BattleNumber = int64_t;

// Truncates toward zero, as the server does. A plain cast is undefined for values outside the
// 64-bit range and for NaN; here those saturate instead: NaN gives 0, values at or beyond the
// limits (infinities included) give the nearest limit.
constexpr BattleNumber ToBattleNumber(float value) {
  // 2^63 is exactly representable as a float; every float below it in magnitude fits.
  constexpr float LIMIT = 9223372036854775808.0f;
  if (value != value) return 0;
  if (value >= LIMIT) return std::numeric_limits<BattleNumber>::max();
  if (value < -LIMIT) return std::numeric_limits<BattleNumber>::min();
  return static_cast<BattleNumber>(value);
}

// Sum of two battle numbers held at the 64-bit limits instead of overflowing (signed overflow is
// undefined behaviour in C++); inside the range it is the plain sum.
constexpr BattleNumber AddBattleNumbers(BattleNumber a, BattleNumber b) {
  BattleNumber sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<BattleNumber>::max()
                 : std::numeric_limits<BattleNumber>::min();
  return sum;
}

}  // namespace Vestrel
