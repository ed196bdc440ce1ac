/*
 * Answers questions about stage progress from two lists the constructor fills: clear records taken
 * from battle records, and chapters parsed from JSON text assets. Stage queries go through Find, a
 * linear search by name. A chapter's state is derived from its stages at each call, so a clear
 * recorded later shows at once.
 */
#include "client/state/StageClearManager.h"

#include <algorithm>

#include "engine/assets/Asset.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace Vestrel::Client {

StageClearManager::StageClearManager(const std::vector<Models::Battle>& battles) {
  for (const Models::Battle& battle : battles) {
    // Either sign is enough: cleared false with bestStar 2 still gives a record. A battle with
    // neither gets none, because the mere presence of a record means cleared.
    if (battle.cleared || battle.bestStar != 0)
      StageClearRecords.push_back({battle.stageId, battle.bestStar});
  }
  engine::Result<std::vector<engine::TextAsset*>> texts =
      engine::Resources::LoadAll<engine::TextAsset>(CHAPTER_RECORDS);
  // Without chapters the stage queries still work, as their records are already filled.
  if (!texts) {
    engine::Log::Error(engine::Str("chapters: ", texts.errorMessage()));
    return;
  }
  for (const engine::TextAsset* text : texts.value()) {
    auto chapter = engine::FromJson<Common::StaticData::ChapterStaticData>(
        text->text(), engine::Str(CHAPTER_RECORDS, "/", text->name()));
    if (!chapter) {
      engine::Log::Error(chapter.errorMessage());
      continue;
    }
    chapters.push_back(std::move(chapter.value()));
  }
}

// The pointer leads into the vector, so a later push_back may invalidate it.
const StageClearRecordElement* StageClearManager::Find(std::string_view stageName) const {
  for (const StageClearRecordElement& record : StageClearRecords) {
    if (record.stageName == stageName) return &record;
  }
  return nullptr;
}

bool StageClearManager::IsClear(std::string_view stageName) const {
  return Find(stageName) != nullptr;
}

bool StageClearManager::ChapterIsClear(std::string_view chapterName) const {
  for (const auto& chapter : chapters) {
    if (chapter.ChapterName != chapterName) continue;
    // all_of is true for an empty range, so a known chapter without stages counts as clear.
    return std::all_of(chapter.Stages.begin(), chapter.Stages.end(),
                       [&](const std::string& stage) { return IsClear(stage); });
  }
  return false;
}

uint32_t StageClearManager::GetStageStar(std::string_view stageName) const {
  const StageClearRecordElement* record = Find(stageName);
  // 0 also stands for a stage cleared without stars; IsClear tells the two apart.
  return record ? record->stars : 0;
}

std::optional<std::string> StageClearManager::GetChapterName(std::string_view stageName) const {
  for (const auto& chapter : chapters) {
    if (std::find(chapter.Stages.begin(), chapter.Stages.end(), stageName) != chapter.Stages.end())
      return chapter.ChapterName;
  }
  return std::nullopt;
}

void StageClearManager::RecordStageClear(std::string_view stageName, uint32_t stars) {
  for (StageClearRecordElement& record : StageClearRecords) {
    if (record.stageName == stageName) {
      record.stars = std::max(record.stars, stars);
      return;
    }
  }
  StageClearRecords.push_back({std::string(stageName), stars});
}

}  // namespace Vestrel::Client
