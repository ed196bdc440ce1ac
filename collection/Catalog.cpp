/*
 * Drives the catalog's buttons and the detail page they share. A button finds its HumanoidCatalog
 * entry in Awake, and a click passes that entry to the page held in a static Ref, then reports the
 * quest event behind the loading canvas. The page builds its text keys and asset names from the
 * entry's upper-case English name, and keeps a voice position that moves on with each sample
 * played. Texts read some values, such as height, by field name, so fields are set before the
 * texts are refreshed.
 */
#include "collection/Catalog.h"

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/QuestController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/Localizer.h"
#include "client/ui/StarViewBehaviour.h"
#include "collection/SupplySupport.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/Unit.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace Vestrel {

namespace {

using Client::Controllers::QuestController;
using Client::Utils::ErrorHandler;

// A null text is skipped, and without a reference argument the text keeps the one it has. The
// reference is set before Refresh, since the refreshed text may read fields through it.
void SetKey(LocalizeBehaviour* text, std::string key, engine::Component* reference = nullptr) {
  if (!text) return;
  if (reference) text->reference = engine::Ref<engine::Component>(reference);
  text->SetKey(std::move(key));
  text->Refresh();
}

std::string Upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes outside ASCII can be.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

void ShowIllustration(engine::Image* image, engine::Sprite* sprite, const std::string& name,
                      bool ownPivot) {
  if (!image) return;
  // Set even when null, so that a missing illustration does not leave the previous character's
  // picture in place.
  image->SetSprite(sprite);
  if (!sprite) {
    engine::Log::Warning("catalog: no illustration " + name);
    return;
  }
  image->SetNativeSize();
  if (ownPivot)
    if (engine::RectTransform* rect = image->rectTransform()) rect->SetPivot(sprite->pivot);
}

}  // namespace

// ---- skills

void SkillsViewBehaviour::ViewSkills(std::string_view maidType) {
  // Reset before the keys are set: each SetKey below refreshes its text with this component as
  // reference, and the levels are registered for reading by name.
  passiveLevel = activeLevel = ultimateLevel = 1;
  // If GetNameOnly gives "Rovezod", the first key is "ROVEZOD_PASSIVE_NAME".
  const std::string name = Upper(Supply::GetNameOnly(maidType));
  SetKey(passiveName.Get(), name + "_PASSIVE_NAME", this);
  SetKey(passiveDescription.Get(), name + "_PASSIVE_DESCRIPTION", this);
  SetKey(activeName.Get(), name + "_ACTIVE_NAME", this);
  SetKey(activeDescription.Get(), name + "_ACTIVE_DESCRIPTION", this);
  SetKey(ultimateName.Get(), name + "_ULTIMATE_NAME", this);
  SetKey(ultimateDescription.Get(), name + "_ULTIMATE_DESCRIPTION", this);
}

// ---- detail page

engine::AudioClip* CatalogDetailedPageBehaviour::SampleClip(const MaidVoicePack& pack,
                                                            int position) {
  // The order of this table is the order in which the samples play. It holds 23 clips, so position
  // 23 falls outside it and gives null, which PlaySampleVoice passes over like an empty slot.
  const AudioClipRef* const clips[] = {
      &pack.get,           &pack.gameOn,   &pack.tap1,        &pack.tap2,
      &pack.drag1,         &pack.drag2,    &pack.battleStart, &pack.battleSelect1,
      &pack.battleSelect2, &pack.command1, &pack.command2,    &pack.active1,
      &pack.active2,       &pack.active3,  &pack.ultimate1,   &pack.ultimate2,
      &pack.ultimate3,     &pack.victory,  &pack.death,       &pack.dispatchStart,
      &pack.dispatchEnd,   &pack.upgrade,  &pack.trustMax};
  if (position < 0 || position >= static_cast<int>(std::size(clips))) return nullptr;
  return clips[position]->Get();
}

void CatalogDetailedPageBehaviour::SetHumanoidCatalogDetailedPage(HumanoidCatalog* catalog) {
  if (!catalog) return;
  humanoidCatalog = engine::Ref<HumanoidCatalog>(catalog);
  const std::string& name = catalog->englishNameUpper;
  // For the name "ROVEZOD" this is "MAID_ROVEZOD_NAME", used for the unit lookup, the localized
  // name and the skills.
  const std::string maidKey = "MAID_" + name + "_NAME";
  if (StarViewBehaviour* stars = starViewBehaviour.Get()) {
    const Unit* unit = Supply::ExactUnit(maidKey);
    stars->gameObject()->SetActive(false);  // clears the previous entry's stars
    stars->gameObject()->SetActive(true);
    // An unknown unit leaves the row cleared. The grade is held at 0 or more before the cast, as
    // -1 would turn into 4294967295 stars.
    if (unit) stars->ShowStars(static_cast<uint32_t>(std::max(0, unit->birthGrade)), 0);
  }
  if (engine::Text* text = unitName.Get()) text->SetText(name);
  // Without a translation the key itself is shown.
  if (engine::Text* text = localizedUnitName.Get())
    text->SetText(Localizer::KeyToTerm(maidKey).value_or(maidKey));
  if (SkillsViewBehaviour* skills = skillsViewBehaviour.Get()) skills->ViewSkills(maidKey);
  const std::string cvKey = "CATALOG_" + name + "_CV";
  if (engine::Text* text = cv.Get()) text->SetText(Localizer::KeyToTerm(cvKey).value_or(cvKey));
  std::string noteKey = "CATALOG_" + name + "_NOTE";
  // Only the key is set here; the note is refreshed near the end, once the body data and
  // references are in place.
  if (LocalizeBehaviour* text = note.Get()) text->SetKey(std::move(noteKey));
  // Copied into the page's own registered fields, because its texts look them up there and not in
  // the catalog entry.
  height = catalog->height;
  weight = catalog->weight;
  bustSize = catalog->bustSize;
  const std::string title = Supply::TitleCase(name);
  engine::Sprite* dialogue = nullptr;
  if (LoadedData::imageBundle)
    if (auto sprite = LoadedData::imageBundle->LoadAsset<engine::Sprite>(title + "Dialogue"))
      dialogue = sprite.value();
  // The image bundle is tried first; this fallback is keyed by the bare title, without the
  // "Dialogue" suffix.
  if (!dialogue) {
    auto found = LoadedData::DialogueSprites.find(title);
    if (found != LoadedData::DialogueSprites.end()) dialogue = found->second.Get();
  }
  ShowIllustration(illust1.Get(), dialogue, title + "Dialogue", false);
  ShowIllustration(illust2.Get(), Supply::UnitBundleSprite(title + "Ultimate"), title + "Ultimate",
                   true);
  maidVoicePack = catalog->voicePack;
  // A newly opened entry starts again from its first sample.
  sampleVoiceIndex = 0;
  // The page's texts read height, weight and bustSize by name.
  for (auto& text : localizeBehaviours)
    if (LocalizeBehaviour* t = text.Get()) {
      // Only an unset reference is filled in. A text already pointed elsewhere, as ViewSkills does
      // with its own, keeps that source.
      if (!t->reference) t->reference = engine::Ref<engine::Component>(this);
      t->Refresh();
    }
  if (LocalizeBehaviour* t = note.Get()) t->Refresh();
  // Shown last, after the texts and pictures have been filled in.
  if (engine::GameObject* shown = page.Get()) shown->SetActive(true);
}

void CatalogDetailedPageBehaviour::ShiftSampleVoiceIndex() {
  // Wraps after the last position: 22 goes to 23, and 23 goes to 0.
  sampleVoiceIndex = sampleVoiceIndex >= SAMPLE_POSITIONS - 1 ? 0 : sampleVoiceIndex + 1;
}

void CatalogDetailedPageBehaviour::PlaySampleVoice() {
  const MaidVoicePack* pack = maidVoicePack.Get();
  if (!pack) return;
  // The index is a public, registered field, so it may have been set out of range from outside.
  if (sampleVoiceIndex < 0 || sampleVoiceIndex >= SAMPLE_POSITIONS) sampleVoiceIndex = 0;
  // At most one full round, so a pack without clips ends silently with the index back where it
  // began.
  for (int tried = 0; tried < SAMPLE_POSITIONS; ++tried) {
    engine::AudioClip* clip = SampleClip(*pack, sampleVoiceIndex);
    // Moves on before the clip is tested, so gaps are passed and the next press starts after the
    // clip just played. From 22, trustMax plays if present and leaves 23; the next press finds 23
    // empty and goes on to 0.
    ShiftSampleVoiceIndex();
    if (!clip) continue;
    if (engine::AudioSource* source = audioSource.Get()) {
      source->clip = engine::Ref<engine::AudioClip>(clip);
      source->Play();
    }
    return;
  }
}

// ---- entries

engine::Ref<CatalogDetailedPageBehaviour> CatalogButtonBehaviour::catalogDetailedPage;

void CatalogButtonBehaviour::Awake() {
  // The page may not be found yet; OnButtonClick looks again. Once one button has found it, the
  // others reuse it.
  if (!catalogDetailedPage)
    if (engine::GameObject* found = engine::GameObject::Find(DETAILED_PAGE))
      catalogDetailedPage = engine::Ref<CatalogDetailedPageBehaviour>(
          found->GetComponent<CatalogDetailedPageBehaviour>());
  if (engine::Button* b = button.Get())
    b->onClick().Add(this, &CatalogButtonBehaviour::OnButtonClick);
  // An entry that is already assigned wins; then the loaded catalogs are searched by name, and the
  // unit bundle comes last.
  if (!humanoidCatalog) {
    for (const auto& entry : LoadedData::HumanoidCatalogs)
      if (entry && entry->name() == catalogName) humanoidCatalog = entry;
    if (!humanoidCatalog && LoadedData::unitBundle)
      if (auto loaded = LoadedData::unitBundle->LoadAsset<HumanoidCatalog>(catalogName))
        humanoidCatalog = engine::Ref<HumanoidCatalog>(loaded.value());
  }
  const HumanoidCatalog* entry = humanoidCatalog.Get();
  // The click handler is already attached by now; the detail page ignores a null entry.
  if (!entry) {
    engine::Log::Error("catalog: no entry " + catalogName);
    return;
  }
  const Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  // Without the player's maid list nothing counts as owned, so maids are darkened; other species
  // keep their colour either way.
  const bool owned = maids && maids->HasUnit("MAID_" + entry->englishNameUpper + "_NAME");
  if (entry->species == Vestrel::Common::Species::maid && !owned)
    if (engine::Image* picture = image.Get()) picture->SetColor(darkColor);
}

void CatalogButtonBehaviour::OnButtonClick() {
  if (!catalogDetailedPage)
    if (engine::GameObject* found = engine::GameObject::Find(DETAILED_PAGE))
      catalogDetailedPage = engine::Ref<CatalogDetailedPageBehaviour>(
          found->GetComponent<CatalogDetailedPageBehaviour>());
  if (CatalogDetailedPageBehaviour* page = catalogDetailedPage.Get())
    page->SetHumanoidCatalogDetailedPage(humanoidCatalog.Get());
  std::vector<std::string> ids = Supply::QuestIds(QUEST_EVENT);
  // With no quest ids for the event there is no request, and the loading canvas stays hidden.
  if (ids.empty()) return;
  Client::QuestEventHandler::questEvent().Invoke(ids);
  // Shown before the routine starts, so that the callback's HideCanvas comes after it.
  LoadingCanvasBehaviour::ShowCanvas();
  // The button may be destroyed before the answer arrives. The callback then finds the Ref empty
  // and hides the canvas itself, which would otherwise stay up.
  engine::Ref<CatalogButtonBehaviour> self(this);
  StartRoutine(QuestController::Done(
      ids,
      [self](const std::string& result) {
        if (CatalogButtonBehaviour* entry = self.Get())
          entry->QuestDoneCallback(result);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      ErrorHandler::QuestDoneErrorHandler));
}

// The answer's text is not used; its arrival only ends the wait.
void CatalogButtonBehaviour::QuestDoneCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
}

// The strings are the names by which fields are looked up, so renaming one, such as
// "passiveLevel", breaks whatever reads it by that name.
VESTREL_TYPE(SkillsViewBehaviour) {
  type.Field("passiveName", &SkillsViewBehaviour::passiveName);
  type.Field("passiveDescription", &SkillsViewBehaviour::passiveDescription);
  type.Field("activeName", &SkillsViewBehaviour::activeName);
  type.Field("activeDescription", &SkillsViewBehaviour::activeDescription);
  type.Field("ultimateName", &SkillsViewBehaviour::ultimateName);
  type.Field("ultimateDescription", &SkillsViewBehaviour::ultimateDescription);
  type.Field("passiveLevel", &SkillsViewBehaviour::passiveLevel);
  type.Field("activeLevel", &SkillsViewBehaviour::activeLevel);
  type.Field("ultimateLevel", &SkillsViewBehaviour::ultimateLevel);
}

// humanoidCatalog and maidVoicePack are not registered; they are set in code when an entry opens.
VESTREL_TYPE(CatalogDetailedPageBehaviour) {
  type.Field("page", &CatalogDetailedPageBehaviour::page);
  type.Field("unitName", &CatalogDetailedPageBehaviour::unitName);
  type.Field("localizedUnitName", &CatalogDetailedPageBehaviour::localizedUnitName);
  type.Field("cv", &CatalogDetailedPageBehaviour::cv);
  type.Field("note", &CatalogDetailedPageBehaviour::note);
  type.Field("illust1", &CatalogDetailedPageBehaviour::illust1);
  type.Field("illust2", &CatalogDetailedPageBehaviour::illust2);
  type.Field("audioSource", &CatalogDetailedPageBehaviour::audioSource);
  type.Field("localizeBehaviours", &CatalogDetailedPageBehaviour::localizeBehaviours);
  type.Field("starViewBehaviour", &CatalogDetailedPageBehaviour::starViewBehaviour);
  type.Field("skillsViewBehaviour", &CatalogDetailedPageBehaviour::skillsViewBehaviour);
  type.Field("height", &CatalogDetailedPageBehaviour::height);
  type.Field("weight", &CatalogDetailedPageBehaviour::weight);
  type.Field("bustSize", &CatalogDetailedPageBehaviour::bustSize);
  type.Field("sampleVoiceIndex", &CatalogDetailedPageBehaviour::sampleVoiceIndex);
  type.Method("PlaySampleVoice", &CatalogDetailedPageBehaviour::PlaySampleVoice);
  type.Method("ShiftSampleVoiceIndex", &CatalogDetailedPageBehaviour::ShiftSampleVoiceIndex);
}

// The entry itself is not registered: Awake resolves it from catalogName.
VESTREL_TYPE(CatalogButtonBehaviour) {
  type.Field("catalogName", &CatalogButtonBehaviour::catalogName);
  type.Field("button", &CatalogButtonBehaviour::button);
  type.Field("image", &CatalogButtonBehaviour::image);
  type.Field("darkColor", &CatalogButtonBehaviour::darkColor);
  type.Method("OnButtonClick", &CatalogButtonBehaviour::OnButtonClick);
}

}  // namespace Vestrel
