#pragma once
// Chapter: a story chapter, found by its asset name: the chapter to clear first, its board and its
// stages in play order.

#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/AssetRefs.h"
#include "data/definitions/StageDataModel.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

class Chapter : public engine::DataAsset {
  VESTREL_OBJECT(Chapter, engine::DataAsset)
 public:
  // The chapter that must be cleared first (empty for the first chapter). Held as a DataAsset
  // handle because a handle to the class being declared cannot be named inside it; read it through
  // PrecedingChapter().
  engine::Ref<engine::DataAsset> precedingChapter;
  TemplateRef backgroundBoard;
  std::string chapterName;
  std::vector<engine::Ref<StageDataModel>> stages;  // in play order

  // The preceding chapter, or null when there is none (or the handle names something else).
  Chapter* PrecedingChapter() const;

  // The first stage whose asset name equals `stageName` exactly (ordinal, case-sensitive); an
  // empty handle when none does.
  engine::Ref<StageDataModel> GetStage(std::string_view stageName) const;
};

}  // namespace Vestrel
