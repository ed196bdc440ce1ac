#pragma once
// The seed account: a well-stocked state that the stand-in server gives every new account when
// it runs with a seed (`--seed-account` reads content/devserver/SeedAccount.json, `--seed FILE`
// another file; tests set Options::seedAccount). One JSON object, every member optional:
//
//   "user":       members of the users row: "name", "exp", "silver", "freeGarnet", "paidGarnet",
//                 "commandPower", "arenaTicketCount", "arenaPoint", "profileImageIndex",
//                 "doneTutorial", "doneStoreTutorial". The account keeps the identity it signed
//                 in with: a guest stays a guest (one device, refused by the arena) until the
//                 player links it, as every guest is linked (User/ChangeGuestToNormal); a seed
//                 that marked it linked would leave the device believing it a guest while the
//                 server refused its link.
//   "chips":      [{"name", "type", "upgradeCount", "exp", "isLocked"}]  ("name" is the seed's own
//                 label, for the maids' slots)
//   "maids":      [{"type", "skinType", "exp", "passiveLevel", "activeLevel", "ultimateLevel",
//                 "upgradeCount", "intimacy", "chips": [{"slot", "chip": label}]}]
//   "items":      [{"type", "count"}]          "skins": [key]
//   "rooms":      [{"name", "furnitures": [{"type", "x", "y", "flipped"}]}]
//   "furnitures": [key] (owned, not placed)    "battles": [{"stageId", "bestStar", "cleared"}]
//   "mails":      [{"title", "content", "rewards": [{"category", "type", "count"}]}] (to the
//                 account alone)
//   "coupons":    [{"code", "category", "type", "count"}] (open to every account)
//   "arenaOpponent": a seed of the same form (without "arenaOpponent" and "rankedUsers") for
//                 another player made with each new account, whose maids (each with "x", "y")
//                 form a stored arena team
//   "rankedUsers": [{"name", "arenaPoint", "profileImageIndex", "exp", "noRank"}] other players
//                 on the arena board, made once per server (the first seeded account makes them),
//                 without a team; "noRank": on the board without a rank (the no-rank value)
//
// After seeding, every arena player is ranked by points (the new account and its opponent too).
// Later needs add rows to the file, not options.

#include <string>

#include "devserver/Wire.h"
#include "engine/core/Result.h"

namespace devserver {

class Context;

// The seed of the sample content.
std::string DefaultSeedAccountPath();

// Reads and checks a seed file: it must be one JSON object whose members have the kinds above.
engine::Result<json> ReadSeedAccount(const std::string& path);
engine::Result<json> ParseSeedAccount(const std::string& text, const std::string& source);

struct Options;
// The stand-in's default options with the sample content's seed account (`--seed-account`).
engine::Result<Options> SeededOptions();

// Gives the caller's new account (c.userId) the seed's state, inside the caller's transaction.
void ApplySeedAccount(Context& c, const json& seed);

}  // namespace devserver
