#pragma once
// The languages of the game's texts. The value is stored under the preferences key "Language" and
// is also the column offset of the translation tables (column value + 1).

#include <cstdint>

namespace Vestrel {

enum class Language : int32_t { Korean = 0, English = 1, Japanese = 2 };

}  // namespace Vestrel
