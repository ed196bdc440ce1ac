#pragma once
// A chapter: the chapter to clear first (the empty text when there is none, never null), its name
// and its stages' asset names in play order.

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

struct ChapterStaticData {
  VESTREL_RECORD(ChapterStaticData)

  std::string PrecedingChapter;
  std::string ChapterName;
  std::vector<std::string> Stages;

  bool operator==(const ChapterStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData
