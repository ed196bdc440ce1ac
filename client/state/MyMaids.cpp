/*
 * Turns the server's maid records into battle-ready ones and keeps both lists, along with the last
 * story and arena squads. Each record passes through Append, which stores the server copy and then
 * adds what Build makes of it, if anything. Changes to a maid find her by unit key and edit her
 * record in place, in memory only. Squads and positions are also written to local storage, and a
 * loaded squad is filtered against the owned maids, so the maid list has to be filled first.
 */
#include "client/state/MyMaids.h"

#include <algorithm>
#include <cctype>

#include "client/state/StateStores.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace Vestrel::Client {

namespace {

std::string_view TrimEnd(std::string_view text) {
  // The cast is needed because isspace is undefined for negative char values, which bytes of
  // non-ASCII text can be.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// Empty parts are kept: "a||b" gives three parts and an empty text gives one. The parts are views
// into the text, so it must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

MyMaids::MyMaids(const std::vector<Models::Possessions::Maid>& maids) {
  for (const Models::Possessions::Maid& record : maids) Append(record);
  // Runs after the loop because the squad filter asks HasUnit, which reads TotalPlayerMaids;
  // earlier, it would drop the whole squad.
  GetLastSquad(true);
  GetLastSquad(false);
}

std::optional<MaidInstantiationData> MyMaids::Build(const Models::Possessions::Maid& record) {
  // Unit definitions are looked up by the server type plus a suffix: type "ABC" is searched as
  // "ABC_NAME".
  Unit* unit = LoadedData::FindUnitData(record.type + "_NAME");
  if (!unit) {
    engine::Log::Error(engine::Str("maid ", record.id, " (", record.type,
                                   "): no unit definition; left out of the owned maids"));
    return std::nullopt;
  }
  MaidInstantiationData maid;
  maid.unit = engine::Ref<Unit>(unit);
  maid.exp = record.exp;
  maid.skinName = record.skinType.value_or("");
  maid.SetPassiveLevel(record.passiveLevel);
  maid.SetActiveLevel(record.activeLevel);
  maid.SetUltimateLevel(record.ultimateLevel);
  // A negative count becomes 0; cast directly, -1 would turn into 4294967295.
  maid.upgradeCount = static_cast<uint32_t>(std::max(record.upgradeCount, 0));
  maid.intimacy = record.intimacy;
  maid.acquisitionTime = record.createTime;
  maid.id = record.id;
  for (const Models::Possessions::MaidChip& chip : record.maidChips) {
    // The slot is unsigned, so the upper bound alone keeps the write inside the array. A bad slot
    // costs just that chip, not the maid.
    if (chip.slot >= static_cast<uint32_t>(MaidInstantiationData::CHIP_SLOT_COUNT)) {
      engine::Log::Error(engine::Str("maid ", record.id, " (", record.type, "): chip ", chip.chipId,
                                     " in slot ", chip.slot, ", which does not exist; skipped"));
      continue;
    }
    maid.chipSlots[chip.slot] = chip.chipId;
  }
  return maid;
}

// The server record is kept even when Build fails, so the two lists can differ in length and must
// not be matched by index.
void MyMaids::Append(const Models::Possessions::Maid& record) {
  totalServerMaids.push_back(record);
  if (std::optional<MaidInstantiationData> maid = Build(record))
    TotalPlayerMaids.push_back(std::move(*maid));
}

// Shows an error box on a miss, so use HasUnit or GetMaidId just to test for ownership. Adding a
// maid can move the records and invalidate the pointer.
MaidInstantiationData* MyMaids::GetMaidInstantiationData(std::string_view maidKey) {
  for (MaidInstantiationData& maid : TotalPlayerMaids) {
    if (maid.unit && maid.unit->unitKey == maidKey) return &maid;
  }
  AlertBoxCreator::CreateErrorAlertBox("", engine::Str("You don't have the maid named ", maidKey));
  return nullptr;
}

// Relies on -1 never being a real maid id.
bool MyMaids::HasUnit(std::string_view unitKey) const { return GetMaidId(unitKey) != -1; }

int64_t MyMaids::GetMaidId(std::string_view maidType) const {
  for (const MaidInstantiationData& maid : TotalPlayerMaids) {
    if (maid.unit && maid.unit->unitKey == maidType) return maid.id;
  }
  return -1;
}

std::optional<std::string> MyMaids::GetMaidType(int64_t maidId) const {
  for (const MaidInstantiationData& maid : TotalPlayerMaids) {
    if (maid.id == maidId && maid.unit) return maid.unit->unitKey;
  }
  return std::nullopt;
}

// Matches any part of the type, so "ann" also finds "HANNAH", and an empty name matches whenever
// there is a record. It searches the server records, so it can find a maid that HasUnit denies.
bool MyMaids::HasServerMaidData(std::string_view maidName) const {
  std::string upper(maidName);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::any_of(totalServerMaids.begin(), totalServerMaids.end(), [&](const auto& record) {
    return record.type.find(upper) != std::string::npos;
  });
}

void MyMaids::AddServerMaid(const Models::Possessions::Maid& serverMaidData) {
  Append(serverMaidData);
}

void MyMaids::IncreaseMaidEXP(std::string_view maidKey, uint32_t exp) {
  if (MaidInstantiationData* maid = GetMaidInstantiationData(maidKey)) maid->exp += exp;
}

void MyMaids::MaidOverclock(std::string_view maidKey) {
  if (MaidInstantiationData* maid = GetMaidInstantiationData(maidKey)) maid->upgradeCount += 1;
}

// The skill names are compared exactly, including case. An unowned maid has already raised her
// error box in the lookup, hence the silent return.
void MyMaids::MaidSkillLevelUp(std::string_view maidKey, std::string_view skillType) {
  MaidInstantiationData* maid = GetMaidInstantiationData(maidKey);
  if (!maid) return;
  if (skillType == "Passive") {
    // Widened to 64 bits before adding, so the sum cannot wrap in a narrower level type; the
    // setter receives the full value.
    maid->SetPassiveLevel(int64_t{maid->passiveLevel()} + 1);
  } else if (skillType == "Active") {
    maid->SetActiveLevel(int64_t{maid->activeLevel()} + 1);
  } else if (skillType == "Ultimate") {
    maid->SetUltimateLevel(int64_t{maid->ultimateLevel()} + 1);
  } else {
    AlertBoxCreator::CreateErrorAlertBox(
        "", engine::Str("The skill type ", skillType, " doesn't exist"));
  }
}

void MyMaids::EquipChip(std::string_view maidKey, int32_t slotNumber, int64_t chipId) {
  MaidInstantiationData* maid = GetMaidInstantiationData(maidKey);
  if (!maid) return;
  // Checks this maid's own slot count, where Build checks the fixed array size. The negative test
  // must come before the cast to size_t, which would make -1 a huge index.
  if (slotNumber < 0 || slotNumber >= maid->ChipSlotCount()) {
    AlertBoxCreator::CreateErrorAlertBox(
        engine::Str(maidKey, " doesn't have the slot number ", slotNumber), "");
    return;
  }
  // Replaces whatever the slot held; the id is not looked up in the inventory.
  maid->chipSlots[static_cast<size_t>(slotNumber)] = chipId;
}

void MyMaids::GetLastSquad(bool isPVP) {
  const char* squadKey = isPVP ? LAST_ARENA_SQUAD_KEY : LAST_SQUAD_KEY;
  std::vector<std::string> squad;
  engine::Preferences& preferences = engine::Preferences::Shared();
  // With no stored entry the squad stays empty, and the assignment below then clears the one in
  // memory.
  if (preferences.HasKey(squadKey)) {
    const std::string text = preferences.GetString(squadKey);
    for (std::string_view part : Split(text, '|')) {
      // Filters the list in memory only; the stored text keeps the keys of maids not owned.
      if (HasUnit(TrimEnd(part))) squad.emplace_back(part);
    }
  }
  (isPVP ? LastArenaSquad : LastSquad) = std::move(squad);

  const char* positionsKey = isPVP ? LAST_ARENA_POSITIONS_KEY : LAST_POSITIONS_KEY;
  Client::LastDeploymentPositions& positions =
      isPVP ? LastArenaDeploymentPositions : LastDeploymentPositions;
  if (auto stored = StateStores::LoadPositions(positionsKey)) {
    positions = *stored;
  } else {
    positions = Client::LastDeploymentPositions{};
    // Stores the zero record at once, so later loads have an entry to read.
    StateStores::SavePositions(positionsKey, positions);
  }
}

// Writes the entry as given, then reloads it, so the squad in memory passes the same ownership
// filter as at start-up. The keys must not contain "|", or they would split apart on reading.
void MyMaids::SetLastSquad(bool isPVP, const std::vector<std::string>& maidEntry) {
  std::string text;
  for (size_t i = 0; i < maidEntry.size(); ++i) {
    if (i > 0) text += '|';
    text += maidEntry[i];
  }
  engine::Preferences::Shared().SetString(isPVP ? LAST_ARENA_SQUAD_KEY : LAST_SQUAD_KEY, text);
  GetLastSquad(isPVP);
}

void MyMaids::SetLastDeploymentPositions(bool isPVP,
                                         const Client::LastDeploymentPositions& positions) {
  (isPVP ? LastArenaDeploymentPositions : LastDeploymentPositions) = positions;
  StateStores::SavePositions(isPVP ? LAST_ARENA_POSITIONS_KEY : LAST_POSITIONS_KEY, positions);
}

}  // namespace Vestrel::Client
