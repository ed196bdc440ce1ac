#include "client/util/ClientUtility.h"

#include <algorithm>

#include "client/ui/Localizer.h"
#include "engine/core/EngineContext.h"

namespace Vestrel {

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Characters that count as letters: ASCII letters and every byte of a non-ASCII UTF-8 sequence.
bool IsLetter(unsigned char c) { return IsAsciiLetter(c) || c >= 0x80; }

// Inside a word, what keeps the word going besides letters: digits and the apostrophe. Everything
// else of ASCII (spaces, controls, punctuation, symbols) separates words.
bool ContinuesWord(unsigned char c) { return IsLetter(c) || IsAsciiDigit(c) || c == '\''; }

char ToLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char ToUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

struct MasterNameState {
  ClientUtility::MasterNameSource source;
};
ClientUtility::MasterNameSource& MasterName() {
  return engine::EngineContext::Get<MasterNameState>().source;
}

std::string TermOf(std::string_view key) {
  return Localizer::KeyToTerm(key).value_or(std::string(key));
}

}  // namespace

std::string ClientUtility::ToTitleCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inWord = false;
  for (unsigned char c : text) {
    if (inWord) {
      inWord = ContinuesWord(c);
      out += ToLower(c);
    } else if (IsLetter(c)) {
      inWord = true;
      out += ToUpper(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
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
    case Narrator::Player: return MasterName() ? MasterName()() : std::string();
    case Narrator::Vur: return TermOf(TranslationKey("NPC_VUR_NAME"));
    case Narrator::Ruvi: return TermOf(TranslationKey("NPC_RUVI_NAME"));
    default: break;
  }
  const std::string_view name = NarratorName(narrator);
  std::string key = "MAID_";
  for (char c : name) key += ToUpper(static_cast<unsigned char>(c));
  key += "_NAME";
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
