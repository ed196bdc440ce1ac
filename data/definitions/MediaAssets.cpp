/*
 * Declares the reflected fields of the sound, voice, catalogue and skin definitions, and holds no
 * other logic. Each declaration pairs a field name with a member, and reflection-based code such
 * as MemberwiseCopy sees just the members listed. A catalogue entry leads to its voice pack by
 * reference, so the two are declared separately.
 */
#include "data/definitions/AudioSet.h"
#include "data/definitions/HumanoidCatalog.h"
#include "data/definitions/MaidVoicePack.h"
#include "data/definitions/SkinPackDataModel.h"

namespace Vestrel {

VESTREL_TYPE(AudioSet) { type.Field("audioClips", &AudioSet::audioClips); }

// All the clips have the same type, so a name paired with the wrong member still compiles: "tap1"
// with the tap2 member would quietly mix up two voices.
VESTREL_TYPE(MaidVoicePack) {
  type.Field("get", &MaidVoicePack::get);
  type.Field("gameOn", &MaidVoicePack::gameOn);
  type.Field("tap1", &MaidVoicePack::tap1);
  type.Field("tap2", &MaidVoicePack::tap2);
  type.Field("drag1", &MaidVoicePack::drag1);
  type.Field("drag2", &MaidVoicePack::drag2);
  type.Field("battleStart", &MaidVoicePack::battleStart);
  type.Field("battleSelect1", &MaidVoicePack::battleSelect1);
  type.Field("battleSelect2", &MaidVoicePack::battleSelect2);
  type.Field("command1", &MaidVoicePack::command1);
  type.Field("command2", &MaidVoicePack::command2);
  type.Field("active1", &MaidVoicePack::active1);
  type.Field("active2", &MaidVoicePack::active2);
  type.Field("active3", &MaidVoicePack::active3);
  type.Field("ultimate1", &MaidVoicePack::ultimate1);
  type.Field("ultimate2", &MaidVoicePack::ultimate2);
  type.Field("ultimate3", &MaidVoicePack::ultimate3);
  type.Field("victory", &MaidVoicePack::victory);
  type.Field("death", &MaidVoicePack::death);
  type.Field("dispatchStart", &MaidVoicePack::dispatchStart);
  type.Field("dispatchEnd", &MaidVoicePack::dispatchEnd);
  type.Field("upgrade", &MaidVoicePack::upgrade);
  type.Field("trustMax", &MaidVoicePack::trustMax);
  type.Field("manageMaidsSelect", &MaidVoicePack::manageMaidsSelect);
}

VESTREL_TYPE(HumanoidCatalog) {
  type.Field("dogamNumber", &HumanoidCatalog::dogamNumber);
  type.Field("species", &HumanoidCatalog::species);
  type.Field("englishNameUpper", &HumanoidCatalog::englishNameUpper);
  // The three measurements and dogamNumber are all int32_t, so a swapped pair would not be caught
  // by the compiler either.
  type.Field("height", &HumanoidCatalog::height);
  type.Field("weight", &HumanoidCatalog::weight);
  type.Field("bustSize", &HumanoidCatalog::bustSize);
  type.Field("voicePack", &HumanoidCatalog::voicePack);
}

VESTREL_TYPE(SkinPackDataModel) {
  // skinType and maidType are also declared by PurchaseSkinDataModel, which holds the price; this
  // definition has the visual references and no price.
  type.Field("skinType", &SkinPackDataModel::skinType);
  type.Field("maidType", &SkinPackDataModel::maidType);
  type.Field("secretary", &SkinPackDataModel::secretary);
  type.Field("battleSDPrefab", &SkinPackDataModel::battleSDPrefab);
  type.Field("maidButton", &SkinPackDataModel::maidButton);
  type.Field("portraitSprite", &SkinPackDataModel::portraitSprite);
  type.Field("skinThumbnail", &SkinPackDataModel::skinThumbnail);
  // The two skeleton references are separate fields, so setting one leaves the other as it was.
  type.Field("skeletonDataAsset", &SkinPackDataModel::skeletonDataAsset);
  type.Field("fullBodySkeletonDataAsset", &SkinPackDataModel::fullBodySkeletonDataAsset);
}

}  // namespace Vestrel
