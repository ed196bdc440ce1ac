#pragma once
// StageClearManager: which story stages count as cleared and with how many stars, built from the
// snapshot's battle records, with the chapter list of the compiled-in records
// ("TextAssets/JSON ScriptableObjects/Chapters"). The battle result records new clears; stars
// never go down. Frame loop only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/models/Models.h"
#include "data/staticdata/ChapterStaticData.h"

namespace Vestrel::Client {

struct StageClearRecordElement {
  std::string stageName;
  uint32_t stars = 0;  // the best, 0 to 3

  bool operator==(const StageClearRecordElement&) const = default;
};

class StageClearManager {
 public:
  static constexpr const char* CHAPTER_RECORDS = "TextAssets/JSON ScriptableObjects/Chapters";

  // A battle record counts as a clear when it is cleared or has stars.
  explicit StageClearManager(const std::vector<Models::Battle>& battles);

  std::vector<StageClearRecordElement> StageClearRecords;
  std::vector<Common::StaticData::ChapterStaticData> chapters;  // in load order

  bool IsClear(std::string_view stageName) const;
  bool ChapterIsClear(std::string_view chapterName) const;
  uint32_t GetStageStar(std::string_view stageName) const;
  std::optional<std::string> GetChapterName(std::string_view stageName) const;
  void RecordStageClear(std::string_view stageName, uint32_t stars);

 private:
  const StageClearRecordElement* Find(std::string_view stageName) const;
};

}  // namespace Vestrel::Client
