#pragma once
// The maid catalog ("Archive"): a grid of entries, one per character; maids the player does not
// own are darkened (nurses never are). An entry opens the shared detail page: names, birth-grade
// star row, the three skills at level 1, voice credit, profile note, body data, two illustrations
// and a button that plays her voice samples one after another (24 positions, gaps skipped,
// wrapping after the last). Opening an entry counts the quest event "viewCatalog" while it is
// open.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/HumanoidCatalog.h"
#include "data/definitions/MaidVoicePack.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class LocalizeBehaviour;
class StarViewBehaviour;

class SkillsViewBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(SkillsViewBehaviour, engine::Behaviour)
 public:
  engine::Ref<LocalizeBehaviour> passiveName;
  engine::Ref<LocalizeBehaviour> passiveDescription;
  engine::Ref<LocalizeBehaviour> activeName;
  engine::Ref<LocalizeBehaviour> activeDescription;
  engine::Ref<LocalizeBehaviour> ultimateName;
  engine::Ref<LocalizeBehaviour> ultimateDescription;
  uint32_t passiveLevel = 1;
  uint32_t activeLevel = 1;
  uint32_t ultimateLevel = 1;

  // The three skills of a maid key ("MAID_ROVEZOD_NAME") at level 1.
  void ViewSkills(std::string_view maidType);
};

class CatalogDetailedPageBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(CatalogDetailedPageBehaviour, engine::Behaviour)
 public:
  static constexpr int SAMPLE_POSITIONS = 24;

  engine::Ref<engine::GameObject> page;
  engine::Ref<engine::Text> unitName;
  engine::Ref<engine::Text> localizedUnitName;
  engine::Ref<engine::Text> cv;
  engine::Ref<LocalizeBehaviour> note;
  engine::Ref<engine::Image> illust1;
  engine::Ref<engine::Image> illust2;
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::Ref<LocalizeBehaviour>> localizeBehaviours;
  engine::Ref<StarViewBehaviour> starViewBehaviour;
  engine::Ref<SkillsViewBehaviour> skillsViewBehaviour;
  int32_t height = 0;
  int32_t weight = 0;
  int32_t bustSize = 0;
  engine::Ref<HumanoidCatalog> humanoidCatalog;
  engine::Ref<MaidVoicePack> maidVoicePack;
  int32_t sampleVoiceIndex = 0;

  void SetHumanoidCatalogDetailedPage(HumanoidCatalog* catalog);
  void PlaySampleVoice();
  void ShiftSampleVoiceIndex();

  // The clip of a sample position (0 .. 22; 23 and others hold none).
  static engine::AudioClip* SampleClip(const MaidVoicePack& pack, int position);
};

class CatalogButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(CatalogButtonBehaviour, engine::Behaviour)
 public:
  static constexpr const char* DETAILED_PAGE = "CatalogDetailedPage";
  static constexpr const char* QUEST_EVENT = "viewCatalog";

  std::string catalogName;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;
  engine::Color darkColor{0.6f, 0.6f, 0.6f, 1};
  engine::Ref<HumanoidCatalog> humanoidCatalog;
  static engine::Ref<CatalogDetailedPageBehaviour> catalogDetailedPage;

  void Awake() override;
  void OnButtonClick();
  void QuestDoneCallback(const std::string& result);
};

}  // namespace Vestrel
