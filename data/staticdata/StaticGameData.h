#pragma once
// StaticGameData: a loader kept beside the static-data records. It reads the chip, stage, unit and
// quest records from the exported folder tree into four dictionaries keyed by each file's path.
// The client's start-up does not use it (the catalogue fills the checker's tables from the
// compiled-in records instead); tools and the stand-in server may.

#include <map>
#include <string>
#include <string_view>

#include "data/staticdata/ItemStaticData.h"
#include "data/staticdata/QuestStaticData.h"
#include "data/staticdata/StageStaticData.h"
#include "data/staticdata/UnitStaticData.h"
#include "engine/core/Result.h"

namespace Vestrel::Client {

class StaticGameData {
 public:
  static std::map<std::string, Common::StaticData::ChipStaticData> chips;
  static std::map<std::string, Common::StaticData::StageStaticData> stages;
  static std::map<std::string, Common::StaticData::UnitStaticData> units;
  static std::map<std::string, Common::StaticData::QuestStaticData> quests;

  // Reads every file of "<root>/JSON ScriptableObjects/Items/Chips/", ".../Stages/", ".../Units/"
  // and ".../Quests" (root empty: the absolute folders) into the dictionaries, under the file's
  // path; a file read again replaces its entry. A missing folder or a file that is not a valid
  // record is logged with its path and skipped; the others still load, and the result names the
  // first failure.
  static engine::Result<void> Load(std::string_view root = {});
};

}  // namespace Vestrel::Client
