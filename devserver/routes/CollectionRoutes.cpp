// MaidController, ChipController, ItemController and StoreController: growing maids, chips,
// items, the gacha and the shop. The stand-in checks ownership, counts and locks. Growth follows
// the shared rules and the exported records, as the client mirrors it: battle reports give the
// EXP of their kind for as much silver, skill levels take manuals and silver, overclocks take maid
// cores up to the birth grade, chips go into open slots only (4 + overclocks) and a maid wears one
// major-arcana chip of a type at most, and chip upgrades take the materials' EXP and silver. Gacha
// pulls and shop offers are paid (Options::payments). Item uses credit what the shared item rules
// give, packages grant their contents, and a disassembled chip pays the silver of its stars.
#include <filesystem>
#include <fstream>
#include <set>

#include "data/logics/ChipUpgradeCalculator.h"
#include "data/logics/ChipUtility.h"
#include "data/logics/ItemConsumeCalculator.h"
#include "data/logics/MaidLevelUpCalculator.h"
#include "data/logics/MaidcoreCalculator.h"
#include "data/logics/SkillLevelUpCalculator.h"
#include "devserver/Records.h"
#include "engine/core/Log.h"

namespace devserver {
namespace {

// A skill already at 10 is refused, so level 9 is the last one SkillLevelUp can raise.
constexpr int64_t MAX_SKILL_LEVEL = 10;
// A maid's chip slots are numbered 0 to 9; the first 4 + her overclocks are open.
constexpr int64_t CHIP_SLOTS = 10;
// Slots count from 0, so a maid without overclocks may use slots 0 to 3, one with two may use 0 to
// 5, and six overclocks open all ten.
constexpr int64_t INITIAL_OPEN_SLOTS = 4;
// A level-up keeps a maid's EXP below this total (where level 81 would begin).
constexpr int64_t MAX_MAID_EXP = 2075530;
// The shared maid cores an overclock takes.
const char* const MAID_CORE_ITEM = "MATERIAL_MAIDCORE";

// A user without a row counts as holding 0 silver, so a positive cost is refused. Handlers compare
// against this before they charge through AddSilver with a negative amount.
int64_t Silver(Context& c) {
  return c.Int("SELECT silver FROM users WHERE id = ?", {c.userId}).value_or(0);
}

// The birth grade of a maid record's unit (the exported unit records), 0 when unknown.
int64_t BirthGrade(Context& c, int64_t maidId) {
  std::string type;
  c.Each("SELECT type FROM maids WHERE id = ?", {maidId}, [&](const Row& r) { type = r.Text(0); });
  const auto& units = c.service.checkerTables().units;
  // The key with the "_NAME" suffix is tried before the bare type, and the first hit decides. The
  // fallback of 0 makes MaidUpgradeStar refuse the maid, since her upgrade count is then at least
  // her grade.
  for (const std::string& key : {type + "_NAME", type}) {
    auto unit = units.find(key);
    if (unit != units.end()) return unit->second.BirthGrade;
  }
  return 0;
}

// The pointer refers into the service's own table and is not the caller's to free. Null means the
// chip row or its type's record was not found, and callers differ on it: EquipChip skips its
// major-arcana test, while ChipUpgradeStar refuses the chip.
const Vestrel::Common::StaticData::ChipStaticData* ChipRecord(Context& c, int64_t chipId) {
  std::string type;
  c.Each("SELECT type FROM chips WHERE id = ?", {chipId}, [&](const Row& r) { type = r.Text(0); });
  const auto& chips = c.service.checkerTables().chips;
  auto record = chips.find(type);
  return record == chips.end() ? nullptr : &record->second;
}

// Takes `count` of the caller's item `type`; false (nothing taken) when short.
bool TakeItemOfType(Context& c, const std::string& type, int64_t count) {
  // A cost of zero succeeds even when the caller has no row for that item, which the lookup below
  // would report as short.
  if (count == 0) return true;
  std::optional<int64_t> item =
      c.Int("SELECT id FROM items WHERE user_id = ? AND type = ?", {c.userId, type});
  return item && c.TakeItem(*item, count);
}

// ---- maids

Reply LevelUp(Context& c) {
  using Vestrel::Common::Logics::MaidLevelUpCalculator;
  // All the checks come before the first write. TakeItem is the last condition because it already
  // spends the reports; a refusal after it would cost the player items for nothing.
  int64_t maidId = c.in.Id("maidId");
  std::string report = c.in.Text("battleReportType");
  int64_t count = c.in.Unsigned("count");
  if (!c.Owns("maids", maidId)) return Error(404, "NOT_FOUND");
  // The calculator takes a 32-bit count, so the value is capped before the cast rather than left
  // to wrap to a small number.
  const auto pieces = static_cast<uint32_t>(std::min<int64_t>(count, UINT32_MAX));
  const int64_t exp = MaidLevelUpCalculator::GetEXP(report, pieces);
  const int64_t silver = MaidLevelUpCalculator::GetSilver(report, pieces);
  // Zero EXP for a nonzero count is how an item key that is no battle report shows itself. A count
  // of zero passes here and is refused further down as NOT_ENOUGH_ITEM.
  if (exp == 0 && count != 0) return Error(400, "NOT_A_BATTLE_REPORT");
  const int64_t current = c.Int("SELECT exp FROM maids WHERE id = ?", {maidId}).value_or(0);
  // The bound itself is excluded: a maid at 2075000 EXP may gain 529, but 530 would bring her to
  // 2075530 and is refused whole, with no partial gain.
  if (current + exp >= MAX_MAID_EXP) return Error(400, "MAX_LEVEL");
  if (Silver(c) < silver) return Error(400, "NOT_ENOUGH_SILVER");
  std::optional<int64_t> item =
      c.Int("SELECT id FROM items WHERE user_id = ? AND type = ?", {c.userId, report});
  if (count == 0 || !item || !c.TakeItem(*item, count)) return Error(400, "NOT_ENOUGH_ITEM");
  c.AddSilver(-silver);
  c.Exec("UPDATE maids SET exp = exp + ? WHERE id = ?", {exp, maidId});
  return Text("");
}

Reply MaidUpgradeStar(Context& c) {
  using Vestrel::Common::Logics::MaidcoreCalculator;
  int64_t maidId = c.in.Id("maidId");
  if (!c.Owns("maids", maidId)) return Error(404, "NOT_FOUND");
  // The grade is also the number of overclocks allowed. A maid of grade 4 with three upgrades can
  // buy her fourth, and the next request gets MAX_UPGRADE.
  const int64_t grade = BirthGrade(c, maidId);
  const int64_t upgrades =
      c.Int("SELECT upgrade_count FROM maids WHERE id = ?", {maidId}).value_or(0);
  if (upgrades >= grade) return Error(400, "MAX_UPGRADE");
  // Cores are priced for the upgrade being bought, hence the count plus one: the first overclock
  // asks for the cost of number 1, not 0.
  const int64_t cores = MaidcoreCalculator::GetRequiredMaidCores(
      static_cast<int32_t>(grade), static_cast<uint32_t>(upgrades + 1));
  if (!TakeItemOfType(c, MAID_CORE_ITEM, cores)) return Error(400, "NOT_ENOUGH_ITEM");
  c.Exec("UPDATE maids SET upgrade_count = upgrade_count + 1 WHERE id = ?", {maidId});
  return Text("");
}

Reply SkillLevelUp(Context& c) {
  int64_t maidId = c.in.Id("maidId");
  std::string skill = c.in.Text("skillType");
  // A column name cannot be bound as a parameter, so it is joined into the SQL text below. Mapping
  // the request to one of three literals keeps the caller's own string out of the statement; a new
  // skill needs its own branch here.
  const char* column = skill == "Passive"    ? "passive_level"
                       : skill == "Active"   ? "active_level"
                       : skill == "Ultimate" ? "ultimate_level"
                                             : nullptr;
  if (!column) return Error(400, "INVALID_SKILL_TYPE");
  if (!c.Owns("maids", maidId)) return Error(404, "NOT_FOUND");
  std::string level = std::string("SELECT ") + column + " FROM maids WHERE id = ?";
  const int64_t current = c.Int(level, {maidId}).value_or(0);
  if (current >= MAX_SKILL_LEVEL) return Error(400, "MAX_LEVEL");
  using Vestrel::Common::Logics::SkillLevelUpCalculator;
  // Silver and manuals are looked up by the level to be reached, so going from 4 to 5 uses the
  // costs of level 5.
  const auto next = static_cast<uint32_t>(current + 1);
  const int64_t silver = SkillLevelUpCalculator::GetRequiredSilver(next);
  if (Silver(c) < silver) return Error(400, "NOT_ENOUGH_SILVER");
  // First pass: each manual is only looked up with its needed count. Taking them here would leave
  // the first kind spent when the second turns out to be short.
  for (const auto& [manual, count] : SkillLevelUpCalculator::GetRequiredMaterials(next)) {
    std::optional<int64_t> item =
        c.Int("SELECT id FROM items WHERE user_id = ? AND type = ? AND count >= ?",
              {c.userId, manual, int64_t{count}});
    if (!item) return Error(400, "NOT_ENOUGH_ITEM");
  }
  // Second pass, reached once each manual and the silver have been found sufficient, so the
  // results of the takes are not looked at.
  for (const auto& [manual, count] : SkillLevelUpCalculator::GetRequiredMaterials(next))
    TakeItemOfType(c, manual, count);
  c.AddSilver(-silver);
  c.Exec(std::string("UPDATE maids SET ") + column + " = " + column + " + 1 WHERE id = ?",
         {maidId});
  return Text("");
}

Reply EquipChip(Context& c) {
  int64_t maidId = c.in.Id("maidId");
  int64_t slot = c.in.Unsigned("slot");
  int64_t chipId = c.in.Id("chipId");
  // This bound is the fixed size of the slot range; whether the slot is open for this maid depends
  // on her overclocks and is tested separately below.
  if (slot >= CHIP_SLOTS) return Error(400, "INVALID_SLOT");
  if (!c.Owns("maids", maidId) || !c.Owns("chips", chipId)) return Error(404, "NOT_FOUND");
  // A chip sits in one slot at a time, so one worn by another maid or in another slot must be
  // taken off first. The exact same maid and slot is let through, and repeating such a request
  // just writes the same row again.
  if (c.Int("SELECT 1 FROM maid_chips WHERE chip_id = ? AND NOT (maid_id = ? AND slot = ?)",
            {chipId, maidId, slot}))
    return Error(400, "CHIP_EQUIPPED");
  const int64_t upgrades =
      c.Int("SELECT upgrade_count FROM maids WHERE id = ?", {maidId}).value_or(0);
  // With one overclock the limit is 5, so slot 4 is accepted and slot 5 is refused.
  if (slot >= INITIAL_OPEN_SLOTS + upgrades) return Error(400, "SLOT_CLOSED");
  // The target slot is left out of the search because its present chip is about to be replaced:
  // swapping one major chip for another of the same type in the same slot is allowed. A chip
  // without a record is not tested.
  const auto* record = ChipRecord(c, chipId);
  if (record && record->arcane == Vestrel::Common::StaticData::Arcane::major &&
      c.Int("SELECT 1 FROM maid_chips JOIN chips ON chips.id = maid_chips.chip_id "
            "WHERE maid_chips.maid_id = ? AND maid_chips.slot <> ? AND chips.type = "
            "(SELECT type FROM chips WHERE id = ?)",
            {maidId, slot, chipId}))
    return Error(400, "SAME_MAJOR_CHIP");
  // A slot holds one row, so a chip already in it is displaced by the update. The displaced chip
  // then has no slot row and can count as Spendable again.
  c.Exec(
      "INSERT INTO maid_chips (maid_id, slot, chip_id) VALUES (?, ?, ?) "
      "ON CONFLICT (maid_id, slot) DO UPDATE SET chip_id = excluded.chip_id",
      {maidId, slot, chipId});
  return Text("");
}

Reply UnequipChip(Context& c) {
  int64_t maidId = c.in.Id("maidId");
  if (!c.Owns("maids", maidId)) return Error(404, "NOT_FOUND");
  // A slot with no row, whether empty or outside the range, deletes nothing and still gets the
  // empty success reply. The ownership test above is what keeps the delete to the caller's own
  // maids.
  c.Exec("DELETE FROM maid_chips WHERE maid_id = ? AND slot = ?",
         {maidId, int64_t{c.in.Int("slot")}});
  return Text("");
}

// A skin is sold for paid garnets at its skin offer's price; with payments on, a skin without an
// offer is refused.
Reply BuySkin(Context& c) {
  std::string type = c.in.Text("type");
  if (type.empty()) return Error(400, "INVALID_SKIN");
  // Ownership is tested before the charge, so asking again for an owned skin costs nothing.
  if (c.Int("SELECT 1 FROM skins WHERE user_id = ? AND type = ?", {c.userId, type}))
    return Error(400, "SKIN_OWNED");
  const Options& o = c.service.options();
  if (o.payments) {
    // Offers of all shops share one map, keyed here by the skin type, so the shop must be compared
    // too; otherwise a key from the silver or garnet shop would pass as a skin.
    auto offer = o.offers.find(type);
    if (offer == o.offers.end() || offer->second.shop != "skin") return Error(400, "INVALID_SKIN");
    const int64_t price = offer->second.price;
    // Free garnets do not count towards this price, unlike a gacha pull, which goes through
    // TakeGarnets and uses them first.
    if (c.Int("SELECT paid_garnet FROM users WHERE id = ?", {c.userId}).value_or(0) < price)
      return Error(400, "NOT_ENOUGH_GARNET");
    c.Exec("UPDATE users SET paid_garnet = paid_garnet - ? WHERE id = ?", {price, c.userId});
  }
  // With payments off the block above is skipped, and any nonempty type not yet owned is inserted
  // without charge.
  return Json(
      SkinJson(c, c.Insert("INSERT INTO skins (user_id, type) VALUES (?, ?)", {c.userId, type})));
}

Reply EquipSkin(Context& c) {
  int64_t maidId = c.in.Id("maidId");
  int64_t skinId = c.in.Id("skinId");
  if (!c.Owns("maids", maidId) || !c.Owns("skins", skinId)) return Error(404, "NOT_FOUND");
  // The maid stores the skin's type, not its row id, and the skin row is left as it is, so nothing
  // here stops several maids from wearing one skin.
  c.Exec("UPDATE maids SET skin_type = (SELECT type FROM skins WHERE id = ?) WHERE id = ?",
         {skinId, maidId});
  return Text("");
}

Reply UnequipSkin(Context& c) {
  int64_t maidId = c.in.Id("maidId");
  if (!c.Owns("maids", maidId)) return Error(404, "NOT_FOUND");
  // Only the maid's own field changes; the skin stays in the caller's collection and can be put on
  // again.
  c.Exec("UPDATE maids SET skin_type = '' WHERE id = ?", {maidId});
  return Text("");
}

// ---- chips

// A chip that may be used up: owned, not locked, not in a slot.
bool Spendable(Context& c, int64_t chipId) {
  // One query covers all the conditions, so an unknown id, another player's chip, a locked chip
  // and a worn chip all give the same false.
  return c
      .Int(
          "SELECT 1 FROM chips WHERE id = ? AND user_id = ? AND is_locked = 0 AND NOT EXISTS "
          "(SELECT 1 FROM maid_chips WHERE chip_id = chips.id)",
          {chipId, c.userId})
      .has_value();
}

// Every refusal comes before the first delete, since the materials are destroyed and the silver
// charged with no later test that could turn the request down.
Reply ChipUpgradeStar(Context& c) {
  using Vestrel::Common::Logics::ChipUpgradeCalculator;
  using Vestrel::Common::Logics::ChipUtility;
  int64_t chipId = c.in.Id("chipId");
  std::vector<int64_t> materials = c.in.IdList("materialChipIds");
  if (!c.Owns("chips", chipId)) return Error(404, "NOT_FOUND");
  if (materials.empty()) return Error(400, "INVALID_MATERIAL");
  for (size_t i = 0; i < materials.size(); ++i) {
    // The chip being upgraded may not feed itself: it would be deleted with the materials before
    // its own update ran.
    if (materials[i] == chipId || !Spendable(c, materials[i]))
      return Error(400, "INVALID_MATERIAL");
    // Each id is compared with those before it, so the list 7, 9, 7 is refused at its third entry.
    // One chip must not be offered as two materials.
    for (size_t j = 0; j < i; ++j)
      if (materials[j] == materials[i]) return Error(400, "INVALID_MATERIAL");
  }
  const auto* record = ChipRecord(c, chipId);
  // A target without a record counts as having 0 stars, so the comparison below refuses it as
  // MAX_UPGRADE.
  const uint32_t stars = record ? record->Stars : 0;
  int64_t exp = 0, upgrades = 0;
  c.Each("SELECT exp, upgrade_count FROM chips WHERE id = ?", {chipId}, [&](const Row& r) {
    exp = r.Int(0);
    upgrades = r.Int(1);
  });
  if (upgrades >= stars) return Error(400, "MAX_UPGRADE");
  // Each material by its own stars: its EXP and its silver.
  ChipUpgradeCalculator::Materials byStars;
  // Entries are keyed by chip id rather than by stars, so two materials with the same stars stay
  // two entries. A material without a record has no stars to value it by and is refused.
  for (int64_t id : materials) {
    const auto* material = ChipRecord(c, id);
    if (!material) return Error(400, "INVALID_MATERIAL");
    byStars.emplace(std::to_string(id), material->Stars);
  }
  const uint32_t added = ChipUpgradeCalculator::GetEXP(byStars);
  const int64_t silver = ChipUpgradeCalculator::GetSilver(byStars);
  if (Silver(c) < silver) return Error(400, "NOT_ENOUGH_SILVER");
  // The calculator's count is capped at the chip's stars: if the EXP were enough for 7 upgrades, a
  // chip of 5 stars would still stop at 5. The EXP itself is added in full below.
  const uint32_t reached =
      std::min(ChipUtility::GetExpectedNumberOfUpgradeCount(stars, static_cast<uint32_t>(exp),
                                                            added, static_cast<uint32_t>(upgrades)),
               stars);
  for (int64_t id : materials) c.Exec("DELETE FROM chips WHERE id = ?", {id});
  c.AddSilver(-silver);
  c.Exec("UPDATE chips SET exp = exp + ?, upgrade_count = ? WHERE id = ?",
         {int64_t{added}, int64_t{reached}, chipId});
  return Text("");
}

// The flag is what Spendable reads, so a locked chip is refused both as upgrade material and for
// disassembly until it is unlocked.
Reply SetLock(Context& c, bool locked) {
  int64_t chipId = c.in.Id("chipId");
  if (!c.Owns("chips", chipId)) return Error(404, "NOT_FOUND");
  c.Exec("UPDATE chips SET is_locked = ? WHERE id = ?", {locked, chipId});
  return Text("");
}
Reply Lock(Context& c) { return SetLock(c, true); }
Reply Unlock(Context& c) { return SetLock(c, false); }

// Each listed chip is paid once, by its stars (the upgrade's silver per material chip): an id the
// caller cannot spend, or one listed twice, refuses the whole request.
Reply Disassemble(Context& c) {
  using Vestrel::Common::Logics::ChipUpgradeCalculator;
  std::vector<int64_t> chips = c.in.IdList("chipIds");
  std::set<int64_t> seen;
  // The whole list is checked before the loop below deletes anything, so a bad id at the end does
  // not leave the earlier chips gone and unpaid. insert reports false in second when the id was
  // already seen.
  for (int64_t id : chips)
    if (!seen.insert(id).second || !Spendable(c, id)) return Error(400, "INVALID_CHIP");
  const auto& records = c.service.checkerTables().chips;
  int64_t silver = 0;
  for (int64_t id : chips) {
    std::string type;
    // The type must be read before the row is deleted, as the price depends on it.
    c.Each("SELECT type FROM chips WHERE id = ?", {id}, [&](const Row& r) { type = r.Text(0); });
    auto record = records.find(type);
    // A chip without a record is still accepted and priced as one of 0 stars, whereas
    // ChipUpgradeStar refuses such a chip as material.
    silver += ChipUpgradeCalculator::EachChipRequiredSilver(
        record == records.end() ? 0 : record->second.Stars);
    c.Exec("DELETE FROM chips WHERE id = ?", {id});
  }
  c.AddSilver(silver);
  return Text("");
}

// ---- items

// The caller's item: its key, or empty when it is not the caller's.
std::string OwnedItemType(Context& c, int64_t itemId) {
  std::string type;
  // Filtering by user makes another player's item look the same as one that does not exist; Use
  // and OpenPackage answer both with NOT_ENOUGH_ITEM.
  c.Each("SELECT type FROM items WHERE id = ? AND user_id = ?", {itemId, c.userId},
         [&](const Row& r) { type = r.Text(0); });
  return type;
}

// Consumables only (a package opens, other items are not used); credits by the shared rules.
Reply Use(Context& c) {
  using Calculator = Vestrel::Common::Logics::ItemConsumeCalculator;
  int64_t itemId = c.in.Id("itemId");
  int64_t count = c.in.Unsigned("count");
  std::string type = OwnedItemType(c, itemId);
  if (type.empty()) return Error(400, "NOT_ENOUGH_ITEM");
  std::string_view kind = Calculator::GetCosumingType(type);
  // The kind is settled before TakeItem, so an item that cannot be used, or a package sent to the
  // wrong route, is not consumed.
  if (kind.empty() || kind == Calculator::PACKAGE_IAP) return Error(400, "CANNOT_USE_ITEM");
  if (count == 0 || !c.TakeItem(itemId, count)) return Error(400, "NOT_ENOUGH_ITEM");
  const auto pieces = static_cast<uint32_t>(count);
  // Command power and arena tickets are capped at 2147483647, the largest signed 32-bit value:
  // 2147483600 plus 100 is stored as 2147483647. Silver and free garnets go through the context's
  // own methods instead.
  if (kind == Calculator::COMMAND_POWER)
    c.Exec("UPDATE users SET command_power = MIN(command_power + ?, 2147483647) WHERE id = ?",
           {int64_t{Calculator::GetIncreasingCommandPower(type, pieces)}, c.userId});
  else if (kind == Calculator::ARENA_TICKET)
    c.Exec(
        "UPDATE users SET arena_ticket_count = MIN(arena_ticket_count + ?, 2147483647) "
        "WHERE id = ?",
        {int64_t{Calculator::GetIncreasingArenaTicket(type, pieces)}, c.userId});
  else if (kind == Calculator::SILVER)
    c.AddSilver(Calculator::GetIncreasingSilver(type, pieces));
  else if (kind == Calculator::FREE_GARNET)
    c.AddFreeGarnet(Calculator::GetIncreasingFreeGarnet(type, pieces));
  return Text("");
}

// Grants the package's contents `count` times; each reward carries the id of what it made.
Reply OpenPackage(Context& c) {
  int64_t itemId = c.in.Id("itemId");
  int64_t count = c.in.Unsigned("count");
  std::string type = OwnedItemType(c, itemId);
  if (type.empty()) return Error(400, "NOT_ENOUGH_ITEM");
  const PackageContents& packages = c.service.options().packages;
  auto package = packages.find(type);
  // An item with no package definition is refused while it is still in the inventory, because
  // TakeItem runs only on the next line.
  if (package == packages.end()) return Error(400, "NOT_A_PACKAGE");
  if (count == 0 || !c.TakeItem(itemId, count)) return Error(400, "NOT_ENOUGH_ITEM");
  json rewards = json::array();
  // Rewards are listed per opening and not merged: three packages of two lines each give six
  // entries, each with its own rewardId.
  for (int64_t i = 0; i < count; ++i)
    for (const PackageContent& content : package->second) {
      int64_t id = c.Grant(content.category, content.type, content.count);
      rewards.push_back(
          RewardJson(content.category, content.type, content.count, {{"rewardId", id}}));
    }
  return Json({{"rewards", rewards}});
}

// ---- store

constexpr int64_t MAID_PULL_GARNETS = 160;
// Ten pulls cost ten times one pull, with no reduction: 900 garnets for chips and 1600 for maids.
constexpr int64_t CHIP_PULL_GARNETS = 90;
const char* const MAID_TICKET = "MATERIAL_GACHATICKET_MAID";
const char* const CHIP_TICKET = "MATERIAL_GACHATICKET_CHIP";

// Takes `garnets` from the caller's garnets, free ones first; false when they do not cover it.
bool TakeGarnets(Context& c, int64_t garnets) {
  int64_t free = 0, paid = 0;
  c.Each("SELECT free_garnet, paid_garnet FROM users WHERE id = ?", {c.userId}, [&](const Row& r) {
    free = r.Int(0);
    paid = r.Int(1);
  });
  // Both balances are judged together before either is touched, so a refusal leaves them
  // unchanged.
  if (free + paid < garnets) return false;
  // With 100 free and 200 paid garnets, a cost of 160 takes all 100 free ones and 60 paid. Capping
  // at the cost keeps the paid share from going negative when the free ones are enough.
  const int64_t fromFree = std::min(free, garnets);
  return c.Exec(
      "UPDATE users SET free_garnet = free_garnet - ?, paid_garnet = paid_garnet - ? "
      "WHERE id = ?",
      {fromFree, garnets - fromFree, c.userId});
}

// A pull of `pulls` takes that many tickets when the caller holds them, else the garnets.
bool PayForPull(Context& c, const char* ticket, int64_t pulls, int64_t garnetsEach) {
  // With payments off a pull costs neither tickets nor garnets.
  if (!c.service.options().payments) return true;
  // Tickets and garnets are not mixed within one pull: a caller with 9 tickets who draws ten maids
  // keeps the tickets and pays the full 1600 garnets.
  std::optional<int64_t> item =
      c.Int("SELECT id FROM items WHERE user_id = ? AND type = ? AND count >= ?",
            {c.userId, std::string(ticket), pulls});
  if (item) return c.TakeItem(*item, pulls);
  return TakeGarnets(c, pulls * garnetsEach);
}

// The maid cores a repeated maid is worth, by her birth grade (1 when the grade is unknown).
int64_t CoresOf(Context& c, const std::string& maidType) {
  const auto& units = c.service.checkerTables().units;
  // Zero also means not found yet, so the bare type is used only when the "_NAME" key gave no
  // grade.
  int32_t grade = 0;
  for (const std::string& key : {maidType + "_NAME", maidType})
    if (auto unit = units.find(key); unit != units.end() && grade == 0)
      grade = unit->second.BirthGrade;
  switch (grade) {
    case 4: return 2;
    case 5: return 5;
    case 6: return 15;
    default: return 1;
  }
}

// Draws `pulls` maids: a new one joins the roster; one already owned (before the pull or earlier
// in it) becomes her own maid cores, one "MAIDCORE_<NAME>" record per repeat, each with the total
// at that point (so the last is the new total).
Reply DrawMaids(Context& c, int pulls, bool pickup) {
  const Options& o = c.service.options();
  std::string pickupKey;
  if (pickup)
    c.Each("SELECT pickup_maid_key FROM game WHERE id = 1", {},
           [&](const Row& r) { pickupKey = r.Text(0); });
  // An empty pool is refused before payment. A pickup draw needs no pool as long as a pickup key
  // is set; without one it falls back to the pool.
  if (o.maidPool.empty() && pickupKey.empty()) return Error(500, "NO_MAIDS_TO_DRAW");
  if (!PayForPull(c, MAID_TICKET, pulls, MAID_PULL_GARNETS)) return Error(400, "NOT_ENOUGH_GARNET");
  json maids = json::array(), types = json::array(), items = json::array();
  std::string last;
  for (int i = 0; i < pulls; ++i) {
    // A set pickup key wins every pull. Ten pickup pulls of a maid not yet owned thus give her
    // once and then nine lots of her cores.
    last = !pickupKey.empty() ? pickupKey : o.maidPool[c.service.Pick(o.maidPool.size())];
    // The query runs inside the loop so that it sees a maid added by an earlier pull of the same
    // request.
    bool owned =
        c.Int("SELECT 1 FROM maids WHERE user_id = ? AND type = ?", {c.userId, last}).has_value();
    if (owned) {
      // Everything up to the first underscore is replaced: "A_B_C" becomes "MAIDCORE_B_C". For a
      // name without an underscore, find gives npos, and adding 1 wraps it to 0, so the whole name
      // is kept.
      const std::string core = "MAIDCORE_" + last.substr(last.find('_') + 1);
      items.push_back(ItemJson(c, c.AddItem(core, CoresOf(c, last))));
    } else {
      int64_t id = c.NewMaid(last);
      maids.push_back(MaidList(c, "id = ?", {id})[0]);
    }
    // One flag per pull, in draw order, true for a new maid. It tells the reader whether that
    // pull's result is the next entry of maids or of items.
    types.push_back(!owned);
  }
  // The counter rises by pulls, not by requests, so a ten-pull adds 10.
  if (pickup)
    c.Exec("UPDATE users SET pickup_count = pickup_count + ? WHERE id = ?",
           {int64_t{pulls}, c.userId});
  // The notice sits in the single game row shared by all players, so each draw overwrites the one
  // before. It names only the last maid drawn, even after ten pulls.
  c.Exec(
      "UPDATE game SET gacha_noti_user_name = (SELECT COALESCE(name, '') FROM users WHERE id = ?), "
      "gacha_noti_item_key = ? WHERE id = 1",
      {c.userId, last});
  return Json({{"items", items}, {"maids", maids}, {"types", types}});
}

Reply DrawChips(Context& c, int pulls) {
  const Options& o = c.service.options();
  // Tested before PayForPull, so a draw that cannot give anything is not charged.
  if (o.chipPool.empty()) return Error(500, "NO_CHIPS_TO_DRAW");
  if (!PayForPull(c, CHIP_TICKET, pulls, CHIP_PULL_GARNETS)) return Error(400, "NOT_ENOUGH_GARNET");
  json chips = json::array();
  // The pool is not reduced between pulls, so one type can come up more than once. Unlike repeated
  // maids, repeated chips are not converted: each becomes a chip of its own.
  for (int i = 0; i < pulls; ++i) {
    int64_t id = c.NewChip(o.chipPool[c.service.Pick(o.chipPool.size())]);
    chips.push_back(ChipList(c, "id = ?", {id})[0]);
  }
  return Json(chips);
}

// Buys one offer of `shop`: it grants its item x count (a chip offer: that many new chips, the
// reply naming the last), charges its price and is refused once today's purchases reach its
// limit. The reply is the item with the caller's new total.
Reply Purchase(Context& c, const char* shop) {
  std::string key = c.in.Text("purchaseType");
  if (key.empty()) return Error(400, "INVALID_PURCHASE_TYPE");
  const Options& o = c.service.options();
  auto offer = o.offers.find(key);
  // A key that belongs to another shop counts as unknown here. With payments on it is refused;
  // with payments off it is granted as one item named by the key itself.
  const bool known = offer != o.offers.end() && offer->second.shop == shop;
  if (o.payments && !known) return Error(400, "INVALID_PURCHASE_TYPE");
  const int64_t day = GameDay(c.now);
  if (known) {
    const Offer& sold = offer->second;
    // Purchases are counted per user, shop, key and game day, so a new day has no row yet and
    // starts again from 0.
    const int64_t today = c.Int(
                               "SELECT count FROM purchases WHERE user_id = ? AND shop = ? AND "
                               "purchase_type = ? AND day = ?",
                               {c.userId, std::string(shop), key, day})
                              .value_or(0);
    // With a limit of 3, the fourth purchase of the day finds 3 already counted and is refused.
    // This comes before the balance is read or charged.
    if (o.payments && today >= sold.maxPurchaseCount) return Error(400, "PURCHASE_LIMIT_REACHED");
    if (o.payments) {
      // The column is joined into SQL text, so it is picked from two literals instead of being
      // taken from the request. Outside the silver shop, only paid garnets are accepted.
      const char* column = std::string_view(shop) == "silver" ? "silver" : "paid_garnet";
      const int64_t balance =
          c.Int(std::string("SELECT ") + column + " FROM users WHERE id = ?", {c.userId})
              .value_or(0);
      if (balance < sold.price)
        return Error(
            400, column == std::string_view("silver") ? "NOT_ENOUGH_SILVER" : "NOT_ENOUGH_GARNET");
      c.Exec(std::string("UPDATE users SET ") + column + " = " + column + " - ? WHERE id = ?",
             {sold.price, c.userId});
    }
  }
  // The purchase is recorded with payments off too, and for unknown keys. The first of the day
  // inserts a count of 1, and later ones raise it.
  c.Exec(
      "INSERT INTO purchases (user_id, shop, purchase_type, day, count) "
      "VALUES (?, ?, ?, ?, 1) ON CONFLICT (user_id, shop, purchase_type, day) "
      "DO UPDATE SET count = count + 1",
      {c.userId, std::string(shop), key, day});
  if (!known) return Json(ItemJson(c, c.AddItem(key, 1)));
  const Offer& sold = offer->second;
  // Searching backwards from position 0 can only match at the start, which makes this a test for
  // the "CHIP_" prefix. Chips are rows of their own and cannot be added to an item count.
  if (sold.itemType.rfind("CHIP_", 0) == 0) {
    int64_t id = 0;
    // At least one chip is made even if the offer's count is 0, so the reply has a real id to
    // name.
    for (int64_t i = 0; i < std::max<int64_t>(sold.itemCount, 1); ++i)
      id = c.NewChip(sold.itemType);
    return Json({{"id", id}, {"userId", c.userId}, {"type", sold.itemType}, {"count", 1}});
  }
  return Json(ItemJson(c, c.AddItem(sold.itemType, sold.itemCount)));
}

}  // namespace

void AddCollectionRoutes(Service& s) {
  s.Add("PUT", "Maid", "LevelUp", LevelUp);
  s.Add("PUT", "Maid", "UpgradeStar", MaidUpgradeStar);
  s.Add("PUT", "Maid", "SkillLevelUp", SkillLevelUp);
  s.Add("PUT", "Maid", "EquipChip", EquipChip);
  s.Add("PUT", "Maid", "UnequipChip", UnequipChip);
  s.Add("PUT", "Maid", "BuySkin", BuySkin);
  s.Add("PUT", "Maid", "EquipSkin", EquipSkin);
  s.Add("PUT", "Maid", "UnequipSkin", UnequipSkin);
  s.Add("PUT", "Chip", "UpgradeStar", ChipUpgradeStar);
  s.Add("PUT", "Chip", "Lock", Lock);
  s.Add("PUT", "Chip", "Unlock", Unlock);
  s.Add("PUT", "Chip", "Disassemble", Disassemble);
  s.Add("POST", "Item", "Use", Use);
  s.Add("POST", "Item", "OpenPackage", OpenPackage);
  // Handlers take only the context, so the lambdas fix the number of pulls and whether the pickup
  // maid applies.
  s.Add("POST", "Store", "GachaMaid", [](Context& c) { return DrawMaids(c, 1, false); });
  s.Add("POST", "Store", "GachaMaid10", [](Context& c) { return DrawMaids(c, 10, false); });
  s.Add("POST", "Store", "PickupMaid", [](Context& c) { return DrawMaids(c, 1, true); });
  s.Add("POST", "Store", "PickupMaid10", [](Context& c) { return DrawMaids(c, 10, true); });
  s.Add("POST", "Store", "GachaChip", [](Context& c) { return DrawChips(c, 1); });
  s.Add("POST", "Store", "GachaChip10", [](Context& c) { return DrawChips(c, 10); });
  // The shop names passed to Purchase must match the ones SampleOffers writes into its offers, or
  // those offers would not be recognised.
  s.Add("POST", "Store", "PurchaseSilverItem", [](Context& c) { return Purchase(c, "silver"); });
  s.Add("POST", "Store", "PurchasePaidGarnetItem",
        [](Context& c) { return Purchase(c, "paidGarnet"); });
}

const PackageContents& SamplePackages() {
  // The folder is read once, at the first call, and the result is kept for the life of the
  // process; files changed afterwards are not noticed. Callers share the one map by reference.
  static const PackageContents packages = [] {
    PackageContents read;
    const std::filesystem::path folder =
        std::filesystem::path(VESTREL_CONTENT_DIR) / "bundles/itembundle/packages";
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty loop instead of an
    // exception, and so no packages.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      std::ifstream in(entry.path());
      // The last argument turns off parse exceptions: broken JSON gives a discarded value, which
      // is no object, so the file is logged and skipped while the others still load.
      json asset = json::parse(in, nullptr, false);
      const json* fields =
          asset.is_object() && asset.contains("fields") ? &asset["fields"] : nullptr;
      if (!fields || !fields->contains("itemType") || !fields->contains("items")) {
        engine::Log::Error("stand-in: " + entry.path().string() + " is no package definition");
        continue;
      }
      // Two files that name the same itemType add their lines to one list. The entry exists from
      // here on, even when every line below is dropped, so such a package can be opened but gives
      // nothing.
      std::vector<PackageContent>& lines = read[(*fields)["itemType"].get<std::string>()];
      for (const json& line : (*fields)["items"]) {
        std::string key = line.value("item", json::object()).value("asset", "");
        int64_t quantity = line.value("quantity", int64_t{0});
        // A line without a quantity reads as 0 and is dropped here, as is one that names no asset.
        if (key.empty() || quantity <= 0) continue;
        // The two money keys must match exactly and chips go by prefix; whatever is left is
        // granted as an ordinary item.
        std::string category = key == "MONEYITEM_SILVER"    ? "Silver"
                               : key == "MONEYITEM_GARNET"  ? "Garnet"
                               : key.rfind("CHIP_", 0) == 0 ? "Chip"
                                                            : "Item";
        lines.push_back({category, key, quantity});
      }
    }
    return read;
  }();
  return packages;
}

}  // namespace devserver

namespace devserver {

const Offers& SampleOffers() {
  // Built once, at the first call, like the packages. Shop and skin offers end up in the same map,
  // told apart by their shop field.
  static const Offers offers = [] {
    Offers read;
    const std::filesystem::path folder =
        std::filesystem::path(VESTREL_CONTENT_DIR) / "bundles/miscbundle";
    // Each folder is paired with the shop name its offers get, which Purchase compares with the
    // name its route passes.
    const std::pair<const char*, const char*> shops[] = {{"silveroffers", "silver"},
                                                         {"garnetoffers", "paidGarnet"}};
    for (const auto& [sub, shop] : shops) {
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator(folder / sub, error)) {
        std::ifstream in(entry.path());
        json asset = json::parse(in, nullptr, false);
        const json* fields =
            asset.is_object() && asset.contains("fields") ? &asset["fields"] : nullptr;
        if (!fields || !fields->is_object() || !fields->contains("purchaseType")) {
          engine::Log::Error("stand-in: " + entry.path().string() + " is no offer");
          continue;
        }
        std::string item = fields->value("itemDataModel", json::object()).value("asset", "");
        // Only the part after the last slash is kept, so "a/b/CHIP_X" becomes "CHIP_X". Purchase
        // needs the bare name both for its prefix test and as the type it grants.
        if (size_t slash = item.rfind('/'); slash != std::string::npos)
          item = item.substr(slash + 1);
        Offer offer;
        offer.shop = shop;
        offer.itemType = item;
        // Fields left out of the file become a count of 1, a price of 0 and a daily limit of 0.
        // With payments on, a limit of 0 refuses even the first purchase.
        offer.itemCount = fields->value("itemCount", int64_t{1});
        offer.price = fields->value("price", int64_t{0});
        offer.maxPurchaseCount = fields->value("maxPurchaseCount", int64_t{0});
        // A later file with the same purchaseType replaces the earlier offer, and directory order
        // is unspecified, so keys should be unique across the shop folders.
        read[fields->value("purchaseType", "")] = offer;
      }
    }
    // The skin offers, by the skin they sell (bought through Maid/BuySkin, never a shop).
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "skinoffers", error)) {
      std::ifstream in(entry.path());
      json asset = json::parse(in, nullptr, false);
      const json* fields =
          asset.is_object() && asset.contains("fields") ? &asset["fields"] : nullptr;
      if (!fields || !fields->is_object() || !fields->contains("skinType")) {
        engine::Log::Error("stand-in: " + entry.path().string() + " is no skin offer");
        continue;
      }
      Offer offer;
      // BuySkin insists on this shop name, and no Purchase route passes it, so with payments on a
      // skin offer cannot be bought as a shop item.
      offer.shop = "skin";
      offer.itemType = fields->value("skinType", "");
      offer.price = fields->value("price", int64_t{0});
      // The skin type is both the key and the item, because BuySkin looks the offer up by the type
      // the caller sends.
      read[offer.itemType] = offer;
    }
    return read;
  }();
  return offers;
}

}  // namespace devserver
