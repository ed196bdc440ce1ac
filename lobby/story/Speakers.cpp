/*
 * Gives voice and text to the lobby secretary, the supply clerk and the title screen.
 * SecretarySpeakerBehaviour::SetSecretary is the single entry for changing the secretary: Start
 * calls it with the stored name and SecretarySelectCanvasBehaviour::SlotClicked with the chosen
 * one, and it updates picture, voice pack, text and preference together. Speak then relies on the
 * name and pack it left behind. The clerk and the title pick a random line from their lists, and
 * all spoken clips go through PlayOn.
 */
#include "lobby/story/Speakers.h"

#include <algorithm>

#include "client/state/MyInfo.h"
#include "client/state/MyMaids.h"
#include "client/state/MySkins.h"
#include "client/state/Player.h"
#include "client/ui/Localizer.h"
#include "collection/SupplyShop.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/SkinPackDataModel.h"
#include "data/definitions/Unit.h"
#include "data/logics/Utility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "lobby/story/TypeWriter.h"

namespace Vestrel {

using Client::MyInfo;

namespace {

// Held by the engine context and not by the speaker, so a speaker made later still knows that the
// greeting was played.
struct SecretaryState {
  bool alreadyPlayed = false;
};

// Changes ASCII letters only, independent of the locale; other bytes stay as they are. It builds
// translation keys, so "Anna" gives MAID_VOICE_ANNA_GAMEON.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

void PlayOn(const engine::Ref<engine::AudioSource>& source, const AudioClipRef& clip) {
  engine::AudioSource* out = source.Get();
  if (!out) return;
  // Without a clip the source is left alone, so whatever it is playing goes on.
  if (!clip) {
    engine::Log::Warning("speaker: a line without a clip");
    return;
  }
  out->clip = clip;
  out->Play();
}

}  // namespace

// ---- SecretarySpeakerBehaviour

bool& SecretarySpeakerBehaviour::alreadyPlayed() {
  return engine::EngineContext::Get<SecretaryState>().alreadyPlayed;
}

// Searches the packs already loaded, then asks the unit bundle for the plain name. Null means that
// neither has one, and the caller chooses the substitute.
MaidVoicePack* SecretarySpeakerBehaviour::FindVoicePack(const std::string& englishName) {
  if (englishName.empty()) return nullptr;
  // The packs of the unit bundle are named by the English name, alone or followed by "Voice".
  const std::string suffixed = englishName + "Voice";
  for (const engine::Ref<MaidVoicePack>& pack : LoadedData::maidVoicePacks)
    if (pack && (pack->name() == englishName || pack->name() == suffixed)) return pack.Get();
  if (engine::AssetBundle* bundle = LoadedData::unitBundle) {
    engine::Result<MaidVoicePack*> loaded = bundle->LoadAsset<MaidVoicePack>(englishName);
    if (loaded.ok() && loaded.value()) return loaded.value();
  }
  return nullptr;
}

void SecretarySpeakerBehaviour::Start() {
  SetSecretary(engine::Preferences::Shared().GetString(SECRETARY_NAME_KEY, DEFAULT_SECRETARY));
}

void SecretarySpeakerBehaviour::SetSecretary(std::string voicePackName) {
  MaidVoicePack* pack = FindVoicePack(voicePackName);
  // The default name is excluded because looking it up again would fail the same way. If even the
  // default has no pack, the picture and text are still set and only the voice is missing.
  if (!pack && voicePackName != DEFAULT_SECRETARY) {
    engine::Log::Error("secretary: no voice pack " + voicePackName + ", " + DEFAULT_SECRETARY +
                       " takes her place");
    voicePackName = DEFAULT_SECRETARY;
    pack = FindVoicePack(voicePackName);
  }
  // Must run before name_ and maidVoicePack are replaced, since it compares with the former
  // secretary. On the first call of a new speaker no pack is held, so restoring the stored name
  // does not bring the greeting back; a real change of secretary does.
  if (maidVoicePack && name_ != voicePackName) alreadyPlayed() = false;
  name_ = voicePackName;
  ShowPicture(voicePackName);
  maidVoicePack = engine::Ref<MaidVoicePack>(pack);
  TypeKey("MAID_VOICE_" + Upper(voicePackName) + "_GAMEON");
  // Stored after the fallback, so a name without a pack is replaced by the default in the
  // preferences too.
  engine::Preferences::Shared().SetString(SECRETARY_NAME_KEY, voicePackName);
  const bool tutorialDone = MyInfo::Player && MyInfo::Player->FinishedTutorial;
  // The text above is typed on each call, but the voice greets once. Before the tutorial is
  // finished the flag stays unset, so the greeting is still due afterwards.
  if (alreadyPlayed() || !tutorialDone) return;
  if (pack) Play(pack->gameOn);
  alreadyPlayed() = true;
}

// Shows either a flat sprite in front of the office or, for a worn skin, a separate figure with
// both of those hidden. It first returns to the flat state, so each path below starts from the
// same point whatever was shown before.
void SecretarySpeakerBehaviour::ShowPicture(const std::string& englishName) {
  engine::Image* picture = gameObject()->GetComponent<engine::Image>();
  if (picture) picture->SetEnabled(true);
  if (engine::GameObject* room = office.Get()) room->SetActive(true);
  if (engine::GameObject* figure = maidSkinSecretaryInstance.Get()) {
    // Hidden first, so the old figure is out of sight even if its removal takes effect later.
    figure->SetActive(false);
    engine::Destroy(figure);
  }
  maidSkinSecretaryInstance = {};

  auto found = LoadedData::DialogueSprites.find(englishName);
  // This check comes before the one for skins: a maid without a dialogue sprite gets the unknown
  // picture, or no sprite if that is missing too, even when she wears a skin.
  if (found == LoadedData::DialogueSprites.end() || !found->second) {
    auto unknown = LoadedData::DialogueSprites.find(UNKNOWN_PICTURE);
    if (picture)
      picture->SetSprite(unknown != LoadedData::DialogueSprites.end() ? unknown->second.Get()
                                                                      : nullptr);
    return;
  }
  const std::string maidKey = "MAID_" + Upper(englishName) + "_NAME";
  const Client::MySkins* skins = MyInfo::MySkins.get();
  if (skins && skins->MaidWearsSkin(maidKey)) {
    std::optional<std::string> skin = skins->GetSkinTypeMaidIsWearing(maidKey);
    SkinPackDataModel* skinPack = skin ? skins->GetSkinPackDataModel(*skin) : nullptr;
    const engine::GameObject* figure = skinPack ? skinPack->secretary.Get() : nullptr;
    if (figure) {
      if (picture) picture->SetEnabled(false);
      if (engine::GameObject* room = office.Get()) room->SetActive(false);
      // The figure becomes a sibling of this object, not a child, and the Ref kept below is what
      // lets the next call remove it.
      engine::GameObject* made = engine::Instantiate(*figure, gameObject()->transform()->parent());
      maidSkinSecretaryInstance = engine::Ref<engine::GameObject>(made);
      return;
    }
    // A worn skin without its pack or figure: her own picture.
    engine::Log::Error("secretary: skin " + skin.value_or(std::string()) +
                       " has no secretary figure");
  }
  if (picture) picture->SetSprite(found->second.Get());
}

void SecretarySpeakerBehaviour::Play(const AudioClipRef& clip) { PlayOn(audioSource, clip); }

void SecretarySpeakerBehaviour::TypeKey(const std::string& key) {
  if (TypeWriter* writer = typeWriter.Get())
    writer->TypeWrite(Localizer::KeyToTerm(key).value_or(std::string()));
}

// Does nothing until SetSecretary has set a name. Range(0, 2) gives 0 or 1, and the one draw
// selects both text and clip so that they match.
void SecretarySpeakerBehaviour::Speak() {
  if (name_.empty()) return;
  const bool first = engine::Random::Range(0, 2) == 0;
  TypeKey("MAID_VOICE_" + Upper(name_) + (first ? "_TAP_1" : "_TAP_2"));
  if (MaidVoicePack* pack = maidVoicePack.Get()) Play(first ? pack->tap1 : pack->tap2);
}

// ---- SecretarySelectCanvasBehaviour

void SecretarySelectCanvasBehaviour::OnEnable() {
  if (loaded_) return;
  // Portraits are made on the first showing; enabling the panel again adds no second set.
  loaded_ = true;
  LoadMaidPortraits();
}

void SecretarySelectCanvasBehaviour::LoadMaidPortraits() {
  // The lobby scene opens before the bundles in tests and tools: the interface bundle's portrait
  // template is taken when the panel first shows.
  if (!maidPortraitButton)
    maidPortraitButton =
        engine::Ref<engine::GameObject>(LoadedData::FindUIPrefab(PORTRAIT_TEMPLATE));
  const engine::GameObject* prefab = maidPortraitButton.Get();
  engine::GameObject* panel = maidPanel.Get();
  const Client::MyMaids* maids = MyInfo::MyMaids.get();
  if (!prefab || !panel || !maids) return;
  for (const Client::MaidInstantiationData& record : maids->TotalPlayerMaids) {
    if (!record.unit) continue;
    engine::GameObject* copy = engine::Instantiate(*prefab, panel->transform());
    // A copy may inherit an inactive state from the template, so it is switched on explicitly.
    copy->SetActive(true);
    auto* portrait = copy->GetComponent<MaidPortraitButtonBehaviour>();
    if (!portrait) {
      engine::Log::Error("secretary choice: the portrait template has no portrait button");
      engine::Destroy(copy);
      // Each copy comes from the same template and would lack the component too, so the whole loop
      // ends here and not just this record.
      return;
    }
    const Unit* unit = LoadedData::FindUnitData(record.unit->unitKey);
    // Both lists grow together, so the same index means the same portrait in each.
    maidPortraitInstances.emplace_back(copy);
    maidPortraitButtonBehaviours.emplace_back(portrait);
    // The canvas passes itself along with the unit key; a unit without catalogue data gets grade
    // 0.
    portrait->Initialize(this, record.unit->unitKey,
                         unit ? static_cast<int32_t>(unit->birthGrade) : 0);
  }
  // Handed over after the loop, so the sorter receives the full list.
  if (MaidPortraitsSorter* sorter = maidPortraitsSorter.Get())
    sorter->Set(maidPortraitButtonBehaviours);
}

// Turns the portrait's maid key into the English name that voice packs and sprites are looked up
// by. The panel closes even when no speaker is assigned.
void SecretarySelectCanvasBehaviour::SlotClicked(MaidPortraitButtonBehaviour* portrait) {
  if (!portrait) return;
  if (SecretarySpeakerBehaviour* secretary = secretarySpeakerBehaviour.Get())
    secretary->SetSecretary(Common::Logics::Utility::ExtractMaidEnglishName(portrait->MaidKey()));
  Close();
}

// ---- SupplyRuviSpeakerBehaviour

void SupplyRuviSpeakerBehaviour::Start() {
  OnSupplyEnter();
  // Subscribed after the entry line, so purchases are answered from then on with a line from the
  // bought lists.
  PurchaseSilverItemConfirmPopupBehaviour::itemPurchased().Add(
      this, &SupplyRuviSpeakerBehaviour::OnItemBought);
}

void SupplyRuviSpeakerBehaviour::SayOneOf(const std::vector<std::string>& ments,
                                          const std::vector<AudioClipRef>& clips) {
  // Text and clip are paired by index, and the shorter list sets the range: with 5 texts and 3
  // clips the index is 0 to 2 and the last two texts are not used.
  const size_t count = std::min(ments.size(), clips.size());
  if (count == 0) {
    engine::Log::Warning("supply clerk: no lines to say");
    return;
  }
  const size_t index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(count)));
  if (TypeWriter* writer = typeWriter.Get())
    writer->TypeWrite(Localizer::KeyToTerm(ments[index]).value_or(std::string()));
  PlayOn(audioSource, clips[index]);
}

void SupplyRuviSpeakerBehaviour::OnSupplyEnter() { SayOneOf(enterMents, enterAudioClips); }
void SupplyRuviSpeakerBehaviour::OnItemBought() { SayOneOf(boughtMents, boughtAudioClips); }
// Pressing the clerk draws another line from the entry lists.
void SupplyRuviSpeakerBehaviour::OnPointerDown(engine::PointerEventData&) { OnSupplyEnter(); }

// ---- TitleSpeakerBehaviour

void TitleSpeakerBehaviour::Start() {
  // An empty list must be caught here, as there would be no valid index to draw.
  if (titleMents.empty()) return;
  const size_t index =
      static_cast<size_t>(engine::Random::Range(0, static_cast<int>(titleMents.size())));
  // Here titleMents holds the clips themselves, whereas the clerk's similarly named lists hold
  // translation keys.
  PlayOn(audioSource, titleMents[index]);
}

// ---- reflection

VESTREL_TYPE(SecretarySpeakerBehaviour) {
  // The current name, voice pack and skin figure are not registered, as SetSecretary and
  // ShowPicture set them at run time.
  type.Field("audioSource", &SecretarySpeakerBehaviour::audioSource);
  type.Field("typeWriter", &SecretarySpeakerBehaviour::typeWriter);
  type.Field("office", &SecretarySpeakerBehaviour::office);
  type.Method("Speak", &SecretarySpeakerBehaviour::Speak);
  type.Method("SetSecretary", &SecretarySpeakerBehaviour::SetSecretary);
}

VESTREL_TYPE(SecretarySelectCanvasBehaviour) {
  type.Field("secretarySpeakerBehaviour",
             &SecretarySelectCanvasBehaviour::secretarySpeakerBehaviour);
  type.Field("maidPortraitButton", &SecretarySelectCanvasBehaviour::maidPortraitButton);
  type.Field("maidPanel", &SecretarySelectCanvasBehaviour::maidPanel);
  type.Field("maidPortraitsSorter", &SecretarySelectCanvasBehaviour::maidPortraitsSorter);
  type.Method("Close", &SecretarySelectCanvasBehaviour::Close);
}

VESTREL_TYPE(SupplyRuviSpeakerBehaviour) {
  type.Field("audioSource", &SupplyRuviSpeakerBehaviour::audioSource);
  type.Field("enterMents", &SupplyRuviSpeakerBehaviour::enterMents);
  type.Field("enterAudioClips", &SupplyRuviSpeakerBehaviour::enterAudioClips);
  type.Field("boughtMents", &SupplyRuviSpeakerBehaviour::boughtMents);
  type.Field("boughtAudioClips", &SupplyRuviSpeakerBehaviour::boughtAudioClips);
  type.Field("typeWriter", &SupplyRuviSpeakerBehaviour::typeWriter);
  type.Method("OnSupplyEnter", &SupplyRuviSpeakerBehaviour::OnSupplyEnter);
}

VESTREL_TYPE(TitleSpeakerBehaviour) {
  type.Field("audioSource", &TitleSpeakerBehaviour::audioSource);
  type.Field("titleMents", &TitleSpeakerBehaviour::titleMents);
}

}  // namespace Vestrel
