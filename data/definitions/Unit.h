#pragma once
// Unit: the definition of one maid, summon, enemy, boss or tower, found by its `unitKey`. The
// asset is named by the key's first two parts ("MAID_ROVEZOD" for "MAID_ROVEZOD_NAME").

#include <cstdint>
#include <memory>
#include <string>

#include "data/CommonTypes.h"
#include "data/SharedList.h"
#include "data/Stat.h"
#include "data/definitions/AssetRefs.h"
#include "data/definitions/AudioSet.h"
#include "data/definitions/MaidVoicePack.h"
#include "data/definitions/MemberwiseCopy.h"
#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace Vestrel {

class Unit : public engine::DataAsset {
  VESTREL_OBJECT(Unit, engine::DataAsset)
 public:
  std::string unitKey;
  engine::Ref<MaidVoicePack> voicePack;  // maids; may be empty
  int32_t birthGrade = 0;                // stars at acquisition
  Vestrel::Common::Species species = Vestrel::Common::Species::maid;
  int32_t dogamNumber = 0;  // number in the maid catalogue
  // Level-1 stats and per-level increments. Shared with copies of the unit: a unit in battle scales
  // it into private records of its own.
  SharedRecord<Stat> initialStat = std::make_shared<Stat>();
  float speed = 0;
  float baseNormalAttackCooldown = 0;  // seconds between normal attacks
  Vestrel::Common::Attacktype attackType = Vestrel::Common::Attacktype::Melee;
  float splashRadius = 0;  // 0 for none
  bool useUltimate = false;
  Vestrel::Common::ActiveSkillType activeSkillType = Vestrel::Common::ActiveSkillType::none;
  engine::Ref<AudioSet> hitAudios;
  engine::Ref<AudioSet> deathAudios;
  TemplateRef normalFireEffect;
  TemplateRef normalMissile;
  TemplateRef normalHitEffect;
  AudioClipRef attackAudio;
  SharedList<AudioClipRef> attackAudios;  // alternative attack sounds
  TemplateRef skillFireEffect;
  TemplateRef skillMissile;
  TemplateRef skillHitEffect;
  AudioClipRef skillAudio;
  TemplateRef ultimateFireEffect;
  TemplateRef ultimateMissile;
  TemplateRef ultimateHitEffect;
  AudioClipRef ultimateAudio;
  engine::Vector3 missileOffset;  // spawn offsets from the unit's position
  engine::Vector3 fireEffectOffset;
  float activeSkillStartCooldownTime = 0;  // seconds before the first active skill
  float activeSkillCooldownTime = 0;
  int32_t mpGainOnAttack = 0;
  int32_t mpGainOnDamaged = 0;
  int32_t mpGainOnSkill = 0;
  Vestrel::Common::JobEnum job = Vestrel::Common::JobEnum::defender;

  // A member-wise copy for one battle: plain fields are the copy's own, the stat record, the lists
  // and the referenced assets and templates are shared with this asset.
  std::unique_ptr<Unit> CreateUnitInstance() const { return MemberwiseCopy(*this); }
};

}  // namespace Vestrel
