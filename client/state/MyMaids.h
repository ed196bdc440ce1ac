#pragma once
// MyMaids: the maids the player owns, as the server's records of the snapshot (plus maids added
// since) and as one MaidInstantiationData each, with the last story and arena squads (unit keys in
// the plain preferences store, "LastSquad" and "LastArenaSquad", joined by "|") and where their
// maids stood (StateStores, "LastDeploymentPositions" and "LastArenaDeploymentPositions").
//
// A server maid whose unit definition the catalogue lacks cannot be shown or fielded: she is left
// out of TotalPlayerMaids with an error line (her server record stays in totalServerMaids), so
// every record here has a definition. The changes below are made after the server confirmed
// them; an unknown maid key shows the error box "You don't have the maid named <key>" and changes
// nothing. Frame loop only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/models/Possessions.h"
#include "client/state/LastDeploymentPositions.h"
#include "client/state/MaidInstantiationData.h"

namespace Vestrel::Client {

class MyMaids {
 public:
  static constexpr const char* LAST_SQUAD_KEY = "LastSquad";
  static constexpr const char* LAST_ARENA_SQUAD_KEY = "LastArenaSquad";
  static constexpr const char* LAST_POSITIONS_KEY = "LastDeploymentPositions";
  static constexpr const char* LAST_ARENA_POSITIONS_KEY = "LastArenaDeploymentPositions";

  explicit MyMaids(const std::vector<Models::Possessions::Maid>& maids);

  std::vector<Models::Possessions::Maid> totalServerMaids;
  std::vector<MaidInstantiationData> TotalPlayerMaids;
  std::vector<std::string> LastSquad;
  std::vector<std::string> LastArenaSquad;
  Client::LastDeploymentPositions LastDeploymentPositions;
  Client::LastDeploymentPositions LastArenaDeploymentPositions;

  // The maid's record (valid until the list changes), or null with the error box.
  MaidInstantiationData* GetMaidInstantiationData(std::string_view maidKey);
  bool HasUnit(std::string_view unitKey) const;
  int64_t GetMaidId(std::string_view maidType) const;  // -1 when not owned
  std::optional<std::string> GetMaidType(int64_t maidId) const;
  // Whether some server record's type contains `maidName` in upper case.
  bool HasServerMaidData(std::string_view maidName) const;

  // A new maid (gacha, rewards).
  void AddServerMaid(const Models::Possessions::Maid& serverMaidData);
  void IncreaseMaidEXP(std::string_view maidKey, uint32_t exp);
  void MaidOverclock(std::string_view maidKey);
  // skillType "Passive", "Active" or "Ultimate"; another text shows an error box.
  void MaidSkillLevelUp(std::string_view maidKey, std::string_view skillType);
  // Puts the chip in the slot. Only slots 0 <= slot < ChipSlotCount() exist (birth grade + 5, at
  // most ten); another slot shows the error box "<key> doesn't have the slot number <n>".
  void EquipChip(std::string_view maidKey, int32_t slotNumber, int64_t chipId);

  // isPVP: the arena squad, else the story squad. GetLastSquad reloads the squad (dropping keys of
  // maids not owned) and its positions (storing a zero record when there is none).
  void GetLastSquad(bool isPVP);
  void SetLastSquad(bool isPVP, const std::vector<std::string>& maidEntry);
  void SetLastDeploymentPositions(bool isPVP, const Client::LastDeploymentPositions& positions);
  const std::vector<std::string>& LastSquadOf(bool isPVP) const {
    return isPVP ? LastArenaSquad : LastSquad;
  }

 private:
  // The battle-ready record of a server maid, or nothing when her definition is missing.
  static std::optional<MaidInstantiationData> Build(const Models::Possessions::Maid& record);
  void Append(const Models::Possessions::Maid& record);
};

}  // namespace Vestrel::Client
