#pragma once
// The stand-in server's logic without the HTTP around it: a table of routes (one per operation
// of the fourteen groups, plus the maintenance flag file), the bearer-token check, and the
// SQLite state of every account. DevServer (DevServer.h) puts it behind cpp-httplib.
//
// Every request runs alone (one mutex) inside one transaction: a handler that answers an error
// leaves the database as it was. Errors are answered with a status and a short upper-case text
// ("NOT_ENOUGH_ITEM"), the way the client's error boxes expect a server message.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/logics/battle/BattleInspector.h"
#include "devserver/Database.h"
#include "devserver/Wire.h"
#include "engine/core/Result.h"

namespace devserver {

// The maintenance flag file that the client reads from its storage host.
inline constexpr const char* MAINTENANCE_PATH = "/server-maintenance/check";
// The texts of the storage host that the terms panel shows (no token either).
inline constexpr const char* TERMS_PATH = "/terms/terms";
inline constexpr const char* PRIVACY_PATH = "/terms/privacy";
// The picture of the welcome notice, open to anyone like the texts above. A notice whose image is
// a path on this server (it starts with "/") is listed with the address the caller reached it by.
inline constexpr const char* NOTICE_PICTURE_PATH = "/notices/welcome.png";

// The welcome notice's picture: a PNG drawn in code (a banner of bands), the same every call.
const std::string& NoticePicturePng();

// JSON replies name their charset. cpp-httplib then leaves them uncompressed: setting up deflate
// for each small reply costs far more on loopback than the bytes it saves.
inline constexpr const char* JSON_CONTENT_TYPE = "application/json; charset=utf-8";

// The largest request body; larger ones are refused with 413 before they are read.
inline constexpr size_t MAX_BODY_BYTES = size_t{4} << 20;
// The highest obelisk floor; floors are numbered from 0.
inline constexpr uint32_t MAX_OBELISK_FLOOR = 21;

// One line of what a grant gives: of a package's contents, or of a battle's drop.
struct PackageContent {
  std::string category;  // "Item", "Chip", "Silver", "Garnet"
  std::string type;
  int64_t count = 0;
};
using PackageContents = std::map<std::string, std::vector<PackageContent>, std::less<>>;

// The sample content's packages (the item bundle's package definitions), read once.
const PackageContents& SamplePackages();

// One shop offer: what a purchase grants, costs and how often a day it may be bought.
struct Offer {
  std::string shop;      // "silver", "paidGarnet", or "skin" (keyed by the skin it sells)
  std::string itemType;  // the item (or chip) granted
  int64_t itemCount = 1;
  int64_t price = 0;
  int64_t maxPurchaseCount = 0;
};
using Offers = std::map<std::string, Offer, std::less<>>;

// The sample content's offers by offer key (the misc bundle's silver and paid-garnet offers, the
// definitions the exported offer records are made from), read once.
const Offers& SampleOffers();

// The published probability pictures of the storage host, from content/devserver/probability.
inline constexpr const char* PROBABILITY_PREFIX = "/probability/";

struct Options {
  // The SQLite file of the accounts; ":memory:" keeps them only while the server runs.
  std::string databasePath = ":memory:";
  // 0 takes a free port. The server listens on 127.0.0.1 only.
  int port = 0;
  // The content of the maintenance flag file.
  bool maintenance = false;
  // What the gacha pulls draw from, and the maid the shop tutorial grants.
  // maidPool holds maids of every birth grade; chipPool a six-star chip among others.
  std::vector<std::string> maidPool{"MAID_MEI",  "MAID_ROVEZOD",     "MAID_AKINA",
                                    "MAID_NERO", "MAID_YIRGACHEFFE", "MAID_SYLVIA"};
  std::vector<std::string> chipPool{"CHIP_FOOL", "CHIP_SWORDS_Q", "CHIP_CUPS_10"};
  std::string tutorialMaid = "MAID_ROVEZOD";
  // What OpenPackage grants, by package key.
  PackageContents packages = SamplePackages();
  // What the shops sell, by offer key.
  Offers offers = SampleOffers();
  // What every finished story and obelisk battle grants, in reply order (the stand-in has no
  // stage tables): one battle report unless a test names another drop.
  std::vector<PackageContent> battleDrop{{"Item", "MATERIAL_ELEMENTARYBATTLEREPORT", 1}};
  // Pulls and purchases are paid: a pull takes tickets when the player holds the pull size, else
  // garnets (free ones first); an offer charges its price and keeps its daily limit; an unknown
  // offer is refused. Off, nothing is charged and an unknown offer grants one item named by its
  // key (for tests that buy and pull without funds).
  bool payments = true;
  // CheckUpdate answers "true" for versions below these.
  int64_t minimumAndroidVersion = 0;
  int64_t minimumIosVersion = 0;
  // How long a connection may stay silent while its request is read, and idle between
  // kept-alive requests, before it is closed: a stalled peer holds a worker no longer.
  int readTimeoutMs = 2000;
  // Where time comes from (unix milliseconds); tests may pin it.
  std::function<int64_t()> clock;
  // When set, every new account starts with this state (SeedAccount.h).
  std::optional<json> seedAccount;
  // The static data the battle logs are scored against. Null: a copy of the process-wide checker
  // tables as they are when the server opens (the tool fills them from the compiled-in records
  // first). A copy, because the server scores on its own threads while the client's catalogue
  // may refill the process-wide tables.
  std::shared_ptr<const Vestrel::Common::Logics::Battle::InspectorTables> checkerTables;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = JSON_CONTENT_TYPE;
  // The connection is to be closed without a complete reply (an injected fault).
  bool drop = false;
};

// A failure the server can be told to answer one request with, for tests of the client's error
// handling. Whichever it is, the request itself is not carried out: nothing changes.
enum class Fault {
  ServerError,   // 500 "INTERNAL_ERROR"
  Maintenance,   // 503 "UNDER_MAINTENANCE" (the maintenance flag file is left as it is)
  ExpiredToken,  // 401 "UNAUTHORIZED", and the access token it carried expires now (its
                 // refresh token still signs in)
  Drop,          // the connection closes before the reply is complete
};

// Which request gets the fault: the first one matching `method` and `path` (the path without the
// query; an empty member matches anything) after `skip` matching ones have been served.
struct FaultRule {
  Fault fault = Fault::ServerError;
  std::string method;
  std::string path;
  int skip = 0;
};

// One request as the server saw it, in the journal.
struct Served {
  std::string method;
  std::string path;
  int status = 0;  // 0: dropped
};

struct HttpCall {
  std::string method;
  std::string path;  // without the query
  std::map<std::string, std::string> query;
  std::string authorization;  // the "Authorization" header, or empty
  std::string host;           // the "Host" header ("127.0.0.1:8080"), or empty
  std::string body;
};

class Service;

// What a handler works with: the database, the caller and the request's members. Its database
// helpers log a failure and mark the call failed, so handlers read straight through and the
// service answers 500 and rolls back when anything went wrong.
class Context {
 public:
  Context(Service& service, const HttpCall& call, const json* body, int64_t now);

  Service& service;
  const HttpCall& call;
  Fields in;
  int64_t now;         // unix milliseconds
  int64_t userId = 0;  // the signed-in caller, 0 for open operations

  bool Exec(std::string_view sql, std::vector<Value> values = {});
  int64_t Insert(std::string_view sql, std::vector<Value> values = {});
  std::optional<int64_t> Int(std::string_view sql, std::vector<Value> values = {});
  void Each(std::string_view sql, std::vector<Value> values,
            const std::function<void(const Row&)>& each);
  bool failed() const { return failed_; }

  // Whether a row of `table` with this id belongs to the caller (`table` is one of ours).
  bool Owns(std::string_view table, int64_t id);
  // Adds to an item stack (creating it); returns the item's id.
  int64_t AddItem(const std::string& type, int64_t count);
  // Takes from a stack; false when the caller has fewer.
  bool TakeItem(int64_t itemId, int64_t count);
  void AddSilver(int64_t amount);
  void AddFreeGarnet(int64_t amount);
  int64_t NewChip(const std::string& type);
  int64_t NewMaid(const std::string& type);
  // Grants one reward and returns the id of the record it made (0 for currencies).
  int64_t Grant(const std::string& category, const std::string& type, int64_t count);
  // Ranks every arena player by points, equal points the older account first, and keeps each
  // one's best rank. The seed's players without rank (SeedAccount.h) keep the no-rank value.
  void RankArenaPlayers();

 private:
  bool failed_ = false;
};

using Handler = std::function<Reply(Context&)>;

Reply Json(const json& value);
Reply Text(std::string text);
Reply Error(int status, std::string message);

class Service {
 public:
  explicit Service(Options options);

  // Opens the database, creates the schema and the seed rows.
  engine::Result<void> Open();
  Reply Handle(const HttpCall& call);

  void SetMaintenance(bool on);

  // Arms a fault (FaultRule); each armed fault fires once, in the order armed when two match the
  // same request (the first wins, the other waits for the next one).
  void InjectFault(FaultRule rule);
  void ClearFaults();
  // The armed faults that have not fired yet.
  size_t pendingFaults();
  // Every request answered since the server opened (or the journal was cleared), in order.
  std::vector<Served> Journal();
  void ClearJournal();
  const Options& options() const { return options_; }
  // The tables the battle logs are scored against (set by Open).
  const Vestrel::Common::Logics::Battle::InspectorTables& checkerTables() const {
    return *checkerTables_;
  }
  Database& database() { return db_; }
  int64_t Now() const;
  // Uniform in [0, bound).
  size_t Pick(size_t bound);
  std::string NewToken();

  // The routes of one group: "Auth" -> handler, and whether a signed-in caller is needed.
  struct Route {
    std::string method;
    std::string path;
    bool signedIn;
    Handler handler;
  };
  void Add(std::string method, std::string group, std::string operation, Handler handler,
           bool signedIn = true);
  // Every route as (method, path), in the order added.
  std::vector<std::pair<std::string, std::string>> Routes() const;

 private:
  Reply Dispatch(const Route& route, const HttpCall& call);
  // The caller of a bearer token, or 0.
  int64_t Authenticate(const std::string& authorization, int64_t now);

  Options options_;
  std::shared_ptr<const Vestrel::Common::Logics::Battle::InspectorTables> checkerTables_;
  Database db_;
  std::mutex mutex_;
  std::mt19937_64 random_;
  std::vector<Route> routes_;
  bool maintenance_;
  std::vector<FaultRule> faults_;
  std::vector<Served> journal_;
  // The armed fault for the call, taken off the list (skips counted down on the way); null when
  // none matches.
  std::optional<Fault> TakeFault(const HttpCall& call);
  Reply Answer(const HttpCall& call);
  Reply Inflict(Fault fault, const HttpCall& call);
};

// SHA-256 of a token as lower-case hex: the server stores no token in the clear.
std::string TokenHash(const std::string& token);

// Each group's routes (devserver/routes/*.cpp).
void AddUserRoutes(Service& service);
void AddGameRoutes(Service& service);
void AddBattleRoutes(Service& service);      // Battle, Arena, Obelisk
void AddCollectionRoutes(Service& service);  // Maid, Chip, Item, Store
void AddProgressRoutes(Service& service);    // Quest, Dispatch, Mail, Coupon
void AddMansionRoutes(Service& service);

}  // namespace devserver
