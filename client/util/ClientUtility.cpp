/*
 * Turns enumeration values into display names or translation keys and cleans up text. The one
 * piece of state is the master name source, kept in the EngineContext: SetMasterNameSource writes
 * it and NarratorToName calls it on each request, so a changed name shows up at once.
 */
#include "client/util/ClientUtility.h"

#include <algorithm>

#include "client/ui/Localizer.h"
#include "data/logics/Utility.h"
#include "engine/core/EngineContext.h"

namespace Vestrel {

namespace {

// Changes ASCII letters only; digits and other bytes pass through.
char ToUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

struct MasterNameState {
  ClientUtility::MasterNameSource source;
};
ClientUtility::MasterNameSource& MasterName() {
  return engine::EngineContext::Get<MasterNameState>().source;
}

// Falls back to the key itself when there is no term for it.
std::string TermOf(std::string_view key) {
  return Localizer::KeyToTerm(key).value_or(std::string(key));
}

}  // namespace

std::string ClientUtility::ToTitleCase(std::string_view text) {
  return Vestrel::Common::Logics::Utility::ToTitleCase(text);
}

void ClientUtility::RemoveNullElements(std::vector<std::optional<std::string>>& list) {
  std::erase_if(list,
                [](const std::optional<std::string>& text) { return !text || text->empty(); });
}

void ClientUtility::SetMasterNameSource(MasterNameSource source) {
  MasterName() = std::move(source);
}

std::string ClientUtility::NarratorToName(Narrator narrator) {
  switch (narrator) {
    case Narrator::Null: return {};
    case Narrator::Unknown: return "?";
    // An empty std::function would throw when called, hence the check.
    case Narrator::Player: return MasterName() ? MasterName()() : std::string();
    case Narrator::Vur: return TermOf(TranslationKey("NPC_VUR_NAME"));
    case Narrator::Ruvi: return TermOf(TranslationKey("NPC_RUVI_NAME"));
    default: break;
  }
  const std::string_view name = NarratorName(narrator);
  // A value named "N3" gives "MAID_N3_NAME".
  std::string key = "MAID_";
  for (char c : name) key += ToUpper(static_cast<unsigned char>(c));
  key += "_NAME";
  // Checked first because TermOf would return the raw key for a missing entry, not the speaker's
  // name.
  if (Localizer::HasKey(key)) return TermOf(key);
  return std::string(name);
}

std::optional<std::string_view> ClientUtility::GetJobEnumLocalizationKey(
    Vestrel::Common::JobEnum job) {
  using Vestrel::Common::JobEnum;
  switch (job) {
    case JobEnum::defender: return TranslationKey("JOB_DEFENDER_DESCRIPTION");
    case JobEnum::fighter: return TranslationKey("JOB_FIGHTER_DESCRIPTION");
    case JobEnum::sniper: return TranslationKey("JOB_SNIPER_DESCRIPTION");
    case JobEnum::caster: return TranslationKey("JOB_CASTER_DESCRIPTION");
    case JobEnum::none: return TranslationKey("JOB_NONE_DESCRIPTION");
  }
  // Reached only by a number cast to JobEnum that matches no case.
  return std::nullopt;
}

std::optional<std::string_view> ClientUtility::GetArcaneLocalizationKey(
    Vestrel::Common::StaticData::Arcane arcane) {
  using Vestrel::Common::StaticData::Arcane;
  switch (arcane) {
    case Arcane::major: return TranslationKey("CHIP_MAJOR_ARCANE_DESCRIPTION");
    case Arcane::minor: return TranslationKey("CHIP_MINOR_ARCANE_DESCRIPTION");
  }
  return std::nullopt;
}

}  // namespace Vestrel
