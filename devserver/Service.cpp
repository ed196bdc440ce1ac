#include "devserver/Service.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "devserver/Schema.h"
#include "engine/core/Log.h"

namespace devserver {
namespace {

int64_t SystemMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Hex(const unsigned char* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
  return out;
}

// The tables whose rows carry a user_id, for Context::Owns.
bool IsOwnedTable(std::string_view table) {
  // Owns pastes the table name into its SQL, where a bound parameter is not possible, so only
  // names on this list may get that far.
  static const std::array<std::string_view, 7> tables{"maids",      "chips", "items",     "skins",
                                                      "furnitures", "rooms", "dispatches"};
  for (std::string_view t : tables)
    if (t == table) return true;
  return false;
}

}  // namespace

// At the limit Handle drops the oldest half in one go, 50000 entries, so the costly shift of the
// vector happens rarely and not on each request.
constexpr size_t MAX_JOURNAL = 100000;

std::string TokenHash(const std::string& token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
  return Hex(digest, size);
}

Reply Json(const json& value) { return Reply{200, value.dump(), JSON_CONTENT_TYPE}; }
namespace {

// The CRC-32 of PNG chunks, a bit at a time. 0u - (crc & 1u) is all ones when the low bit is set
// and 0 otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(const std::string& bytes, size_t from) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) {
    crc ^= static_cast<uint8_t>(bytes[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// The length counts the data alone while the checksum covers type and data, which is why `start`
// is taken after the length is written. Empty data, as for IEND, still gives a complete chunk.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out += type;
  out += data;
  PutBigEndian(out, Crc32(out, start));
}

// An RGB PNG of `width` x `height` from `pixel(x, y)`, its image data in stored (uncompressed)
// deflate blocks.
template <typename Pixel>
std::string EncodePng(uint32_t width, uint32_t height, Pixel pixel) {
  std::string raw;
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (uint32_t x = 0; x < width; ++x) {
      const std::array<uint8_t, 3> rgb = pixel(x, y);
      raw.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
    }
  }
  std::string deflated = "\x78\x01";
  uint32_t a = 1, b = 0;
  for (char ch : raw) {
    a = (a + static_cast<uint8_t>(ch)) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block has a 16-bit length, so it holds at most 65535 bytes: a 640 x 240 picture,
  // 461040 bytes with its filter bytes, makes seven full blocks and one of 2295. `at == 0` lets
  // empty data still produce the one final block a stream needs.
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t length = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + length >= raw.size();
    deflated.push_back(last ? 1 : 0);
    deflated.push_back(static_cast<char>(length & 0xFF));
    deflated.push_back(static_cast<char>(length >> 8));
    deflated.push_back(static_cast<char>(~length & 0xFF));
    deflated.push_back(static_cast<char>((~length >> 8) & 0xFF));
    deflated.append(raw, at, length);
    if (last) break;
  }
  PutBigEndian(deflated, (b << 16) | a);
  std::string header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  // The explicit 5 is needed because the literal contains zero bytes, at the first of which a
  // plain conversion would stop.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", deflated);
  PutChunk(png, "IEND", "");
  return png;
}

}  // namespace

const std::string& NoticePicturePng() {
  static const std::string png = EncodePng(640, 240, [](uint32_t x, uint32_t y) {
    // A dusk sky over three hills, in the screens' colours.
    const float t = static_cast<float>(y) / 240.0f;
    std::array<uint8_t, 3> sky = {static_cast<uint8_t>(60 + 150 * t),
                                  static_cast<uint8_t>(40 + 80 * t),
                                  static_cast<uint8_t>(90 + 40 * t)};
    const float fx = static_cast<float>(x);
    const float hills[] = {170 - 30 * std::sin(fx / 70.0f), 190 - 25 * std::sin(fx / 45.0f + 1),
                           215 - 15 * std::sin(fx / 30.0f + 2)};
    const std::array<uint8_t, 3> colours[] = {{70, 56, 92}, {52, 42, 70}, {36, 30, 50}};
    // y grows downward, so a pixel below an edge is inside that hill, and the front hill, index 2,
    // is tested first to cover the others. At x = 0 the edges are near 170, 169 and 201: y = 180
    // takes colour 1 and y = 210 colour 2.
    for (int i = 2; i >= 0; --i)
      if (static_cast<float>(y) > hills[i]) return colours[i];
    return sky;
  });
  return png;
}

Reply Text(std::string text) { return Reply{200, std::move(text), "text/plain"}; }
Reply Error(int status, std::string message) {
  return Reply{status, std::move(message), "text/plain"};
}

Context::Context(Service& s, const HttpCall& c, const json* body, int64_t nowMs)
    : service(s), call(c), in(body), now(nowMs) {}

// A failure sets failed_, which Dispatch reads after the handler, so a handler may go on after a
// failed write without testing the result.
bool Context::Exec(std::string_view sql, std::vector<Value> values) {
  engine::Result<int> done = service.database().Execute(sql, values);
  if (!done) {
    engine::Log::Error(done.errorMessage());
    failed_ = true;
    return false;
  }
  return true;
}

int64_t Context::Insert(std::string_view sql, std::vector<Value> values) {
  return Exec(sql, std::move(values)) ? service.database().LastInsertId() : 0;
}

std::optional<int64_t> Context::Int(std::string_view sql, std::vector<Value> values) {
  engine::Result<std::optional<int64_t>> value = service.database().QueryInt(sql, values);
  if (!value) {
    engine::Log::Error(value.errorMessage());
    failed_ = true;
    return std::nullopt;
  }
  return *value;
}

void Context::Each(std::string_view sql, std::vector<Value> values,
                   const std::function<void(const Row&)>& each) {
  engine::Result<void> done = service.database().Query(sql, values, each);
  if (!done) {
    engine::Log::Error(done.errorMessage());
    failed_ = true;
  }
}

bool Context::Owns(std::string_view table, int64_t id) {
  if (!IsOwnedTable(table)) {
    engine::Log::Error(engine::Str("devserver: no ownership test for the table ", table));
    failed_ = true;
    return false;
  }
  std::string sql = "SELECT 1 FROM ";
  sql.append(table).append(" WHERE id = ? AND user_id = ?");
  return Int(sql, {id, userId}).has_value();
}

int64_t Context::AddItem(const std::string& type, int64_t count) {
  // The cap applies to the first insert and to a later sum: 4294967290 plus 10 stays at
  // 4294967295.
  Exec(
      "INSERT INTO items (user_id, type, count) VALUES (?, ?, MIN(?, 4294967295)) "
      "ON CONFLICT (user_id, type) DO UPDATE SET count = MIN(count + excluded.count, 4294967295)",
      {userId, type, count});
  // Ask for the id, since the statement above may have updated a row, and the last insert id would
  // then belong to some other insert.
  return Int("SELECT id FROM items WHERE user_id = ? AND type = ?", {userId, type}).value_or(0);
}

// Rank is one plus the number of ranked players ahead, and equal points go to the lower id, so no
// two share a rank. Players 1, 2 and 3 with 50, 80 and 80 points get ranks 3, 1 and 2.
void Context::RankArenaPlayers() {
  constexpr const char* RANKED = "unranked = 0 AND platform_user_id NOT LIKE 'seed-no-rank-%'";
  // The "o." joins only the first column of RANKED. The bare platform_user_id inside the subquery
  // still means the row of o, because the inner table is searched first.
  Exec(engine::Str("UPDATE users SET rank = 1 + (SELECT COUNT(*) FROM users AS o WHERE o.", RANKED,
                   " AND (o.arena_point > users.arena_point OR (o.arena_point = users.arena_point "
                   "AND o.id < users.id))) WHERE ",
                   RANKED));
  // A second statement, because assignments within one UPDATE see the row as it was before, with
  // the old rank.
  Exec(engine::Str("UPDATE users SET best_rank = MIN(best_rank, rank) WHERE ", RANKED));
}

// Nothing changes when the player has too few. Taking the whole stack deletes its row, so no stack
// of 0 is left: from 5, taking 3 leaves 2 and taking 5 removes it.
bool Context::TakeItem(int64_t itemId, int64_t count) {
  std::optional<int64_t> owned =
      Int("SELECT count FROM items WHERE id = ? AND user_id = ?", {itemId, userId});
  if (!owned || *owned < count) return false;
  if (*owned == count) return Exec("DELETE FROM items WHERE id = ?", {itemId});
  return Exec("UPDATE items SET count = count - ? WHERE id = ?", {count, itemId});
}

void Context::AddSilver(int64_t amount) {
  Exec("UPDATE users SET silver = MIN(silver + ?, 2147483647) WHERE id = ?", {amount, userId});
}

void Context::AddFreeGarnet(int64_t amount) {
  Exec("UPDATE users SET free_garnet = MIN(free_garnet + ?, 2147483647) WHERE id = ?",
       {amount, userId});
}

int64_t Context::NewChip(const std::string& type) {
  return Insert("INSERT INTO chips (user_id, type, create_time) VALUES (?, ?, ?)",
                {userId, type, now});
}

int64_t Context::NewMaid(const std::string& type) {
  return Insert("INSERT INTO maids (user_id, type, create_time) VALUES (?, ?, ?)",
                {userId, type, now});
}

// Returns the new row's id, or 0 for currency, which makes none. Several chips become separate
// rows and the last id is returned. Maid, Skin and Furniture add at most one whatever the count,
// and an unknown category falls through to AddItem.
int64_t Context::Grant(const std::string& category, const std::string& type, int64_t count) {
  if (category == "Silver") {
    AddSilver(count);
    return 0;
  }
  if (category == "Garnet") {
    AddFreeGarnet(count);
    return 0;
  }
  if (category == "Chip") {
    int64_t id = 0;
    for (int64_t i = 0; i < count; ++i) id = NewChip(type);
    return id;
  }
  if (category == "Maid") return NewMaid(type);
  if (category == "Skin")
    return Insert("INSERT OR IGNORE INTO skins (user_id, type) VALUES (?, ?)", {userId, type});
  if (category == "Furniture")
    return Insert("INSERT INTO furnitures (user_id, type) VALUES (?, ?)", {userId, type});
  return AddItem(type, count);
}

// maintenance_ reads options_ and not options, which has been moved from by then; this needs
// options_ to be declared before it in the class.
Service::Service(Options options)
    : options_(std::move(options)),
      random_(std::random_device{}()),
      maintenance_(options_.maintenance) {
  if (!options_.clock) options_.clock = SystemMillis;
  AddUserRoutes(*this);
  AddGameRoutes(*this);
  AddBattleRoutes(*this);
  AddCollectionRoutes(*this);
  AddProgressRoutes(*this);
  AddMansionRoutes(*this);
}

engine::Result<void> Service::Open() {
  checkerTables_ = options_.checkerTables;
  if (!checkerTables_)
    checkerTables_ = std::make_shared<const Vestrel::Common::Logics::Battle::InspectorTables>(
        Vestrel::Common::Logics::Battle::InspectorTables::Current());
  if (auto opened = db_.Open(options_.databasePath); !opened) return opened;
  // Both scripts run on each Open, also on a kept database file, so they have to tolerate tables
  // and rows that exist.
  if (auto schema = db_.ExecScript(SCHEMA_SQL); !schema) return schema;
  // Files kept from before the stand-in scored its logs lack the score column.
  engine::Result<std::optional<int64_t>> scored =
      db_.QueryInt("SELECT COUNT(*) FROM pragma_table_info('battle_logs') WHERE name = 'score'");
  if (!scored) return scored.error();
  if (scored.value().value_or(0) == 0)
    if (auto added = db_.ExecScript("ALTER TABLE battle_logs ADD COLUMN score INTEGER"); !added)
      return added;
  return db_.ExecScript(SEED_SQL);
}

void Service::Add(std::string method, std::string group, std::string operation, Handler handler,
                  bool signedIn) {
  routes_.push_back(
      {std::move(method), "/api/" + group + "/" + operation, signedIn, std::move(handler)});
}

std::vector<std::pair<std::string, std::string>> Service::Routes() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Route& r : routes_) out.emplace_back(r.method, r.path);
  return out;
}

void Service::SetMaintenance(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  maintenance_ = on;
}

int64_t Service::Now() const { return options_.clock(); }

size_t Service::Pick(size_t bound) {
  // A bound of 0 returns 0, since 0 - 1 would wrap to the largest size_t. The caller must not use
  // that 0 to index an empty list.
  return bound ? std::uniform_int_distribution<size_t>(0, bound - 1)(random_) : 0;
}

std::string Service::NewToken() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    // Never fall back to a predictable token: an empty one is refused by every check.
    engine::Log::Error("devserver: no random bytes for a token");
    return {};
  }
  return Hex(bytes, sizeof bytes);
}

// Gives the user's id, or 0 for a missing header, an unknown or expired token and a failed query
// alike. The header has to be longer than "Bearer ", and a token whose expire_time equals `now`
// has already run out.
int64_t Service::Authenticate(const std::string& authorization, int64_t now) {
  static constexpr std::string_view BEARER = "Bearer ";
  if (authorization.size() <= BEARER.size() || authorization.compare(0, BEARER.size(), BEARER))
    return 0;
  std::string token = authorization.substr(BEARER.size());
  engine::Result<std::optional<int64_t>> user = db_.QueryInt(
      "SELECT user_id FROM tokens WHERE token_hash = ? AND kind = 'access' AND expire_time > ?",
      {TokenHash(token), now});
  return user && *user ? **user : 0;
}

void Service::InjectFault(FaultRule rule) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.push_back(std::move(rule));
}

void Service::ClearFaults() {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.clear();
}

size_t Service::pendingFaults() {
  std::lock_guard<std::mutex> lock(mutex_);
  return faults_.size();
}

std::vector<Served> Service::Journal() {
  std::lock_guard<std::mutex> lock(mutex_);
  return journal_;
}

void Service::ClearJournal() {
  std::lock_guard<std::mutex> lock(mutex_);
  journal_.clear();
}

// An empty method or path in a rule matches any. The walk goes on after a fault is taken so that
// the skips of the other matching rules count this call too. With A at skip 0 and B at skip 1, the
// first call takes A and lowers B to 0, and the second takes B.
std::optional<Fault> Service::TakeFault(const HttpCall& call) {
  std::optional<Fault> taken;
  for (auto it = faults_.begin(); it != faults_.end();) {
    if ((!it->method.empty() && it->method != call.method) ||
        (!it->path.empty() && it->path != call.path)) {
      ++it;
      continue;
    }
    if (it->skip > 0) {
      --it->skip;
      ++it;
      continue;
    }
    if (taken) {
      ++it;  // a second fault for the same request waits for the next one
      continue;
    }
    taken = it->fault;
    it = faults_.erase(it);
  }
  return taken;
}

Reply Service::Inflict(Fault fault, const HttpCall& call) {
  switch (fault) {
    case Fault::ServerError: return Error(500, "INTERNAL_ERROR");
    case Fault::Maintenance: return Error(503, "UNDER_MAINTENANCE");
    // The stored token is really expired, so later calls with it fail in Authenticate too. Now()
    // is enough, since the test there is a strict "later than".
    case Fault::ExpiredToken: {
      static constexpr std::string_view BEARER = "Bearer ";
      if (call.authorization.size() > BEARER.size() &&
          call.authorization.compare(0, BEARER.size(), BEARER) == 0) {
        const std::string token = call.authorization.substr(BEARER.size());
        if (auto expired = db_.Execute(
                "UPDATE tokens SET expire_time = ? WHERE token_hash = ? AND kind = 'access'",
                {Now(), TokenHash(token)});
            !expired)
          engine::Log::Error(expired.errorMessage());
      }
      return Error(401, "UNAUTHORIZED");
    }
    case Fault::Drop: {
      Reply reply = Error(500, "");
      reply.drop = true;
      return reply;
    }
  }
  return Error(500, "INTERNAL_ERROR");
}

// The lock covers the handler as well, so calls run one after another and their transactions do
// not mix. A handler must not call InjectFault, Journal or the other locking methods, as one
// thread cannot take a std::mutex twice.
Reply Service::Handle(const HttpCall& call) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<Fault> fault = faults_.empty() ? std::nullopt : TakeFault(call);
  Reply reply = fault ? Inflict(*fault, call) : Answer(call);
  // A server left running keeps the latest requests only.
  if (journal_.size() >= MAX_JOURNAL)
    journal_.erase(journal_.begin(), journal_.begin() + MAX_JOURNAL / 2);
  journal_.push_back(Served{call.method, call.path, reply.drop ? 0 : reply.status});
  return reply;
}

Reply Service::Answer(const HttpCall& call) {
  // The flag file of the storage host: open to anyone, no token.
  if (call.path == MAINTENANCE_PATH) {
    if (call.method != "GET") return Error(405, "METHOD_NOT_ALLOWED");
    return Text(maintenance_ ? "true" : "false");
  }
  if (call.path == TERMS_PATH || call.path == PRIVACY_PATH) {
    if (call.method != "GET") return Error(405, "METHOD_NOT_ALLOWED");
    return Text(call.path == TERMS_PATH
                    ? "Terms of use of the stand-in server: local play only; nothing is kept."
                    : "Privacy policy of the stand-in server: no data leaves this machine.");
  }
  // The published probability pictures: open to anyone, no token.
  if (call.path.rfind(PROBABILITY_PREFIX, 0) == 0) {
    if (call.method != "GET") return Error(405, "METHOD_NOT_ALLOWED");
    const std::string name = call.path.substr(std::string_view(PROBABILITY_PREFIX).size());
    if (name != "maid.png" && name != "chip.png") return Error(404, "NOT_FOUND");
    std::ifstream in(std::filesystem::path(VESTREL_CONTENT_DIR) / "devserver/probability" / name,
                     std::ios::binary);
    if (!in) return Error(404, "NOT_FOUND");
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Reply{200, std::move(png), "image/png"};
  }
  if (call.path == NOTICE_PICTURE_PATH) {
    if (call.method != "GET") return Error(405, "METHOD_NOT_ALLOWED");
    return Reply{200, NoticePicturePng(), "image/png"};
  }
  const Route* found = nullptr;
  // Tells a known path called with the wrong method, 405, from an unknown one, 404. One path may
  // be added once per method, so a mismatch does not end the search.
  bool pathKnown = false;
  for (const Route& route : routes_) {
    if (route.path != call.path) continue;
    pathKnown = true;
    if (route.method == call.method) {
      found = &route;
      break;
    }
  }
  if (!found) return pathKnown ? Error(405, "METHOD_NOT_ALLOWED") : Error(404, "NOT_FOUND");
  return Dispatch(*found, call);
}

Reply Service::Dispatch(const Route& route, const HttpCall& call) {
  json body;
  const json* members = nullptr;
  if (call.body.size() > MAX_BODY_BYTES) return Error(413, "PAYLOAD_TOO_LARGE");
  if (call.method == "POST" || call.method == "PUT") {
    // Refused before parsing: nothing deeper than the records is built, stored or written back.
    if (NestsDeeperThan(call.body, MAX_JSON_DEPTH))
      return Error(400,
                   engine::Str("INVALID_BODY: nested deeper than ", MAX_JSON_DEPTH, " levels"));
    body = json::parse(call.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
      return Error(400, "INVALID_BODY: the body is not a JSON object");
    members = &body;
  }
  Context context(*this, call, members, Now());
  if (route.signedIn) {
    context.userId = Authenticate(call.authorization, context.now);
    if (!context.userId) return Error(401, "UNAUTHORIZED");
    // Tested on each signed-in call, so a ban also stops tokens already given out. If this query
    // fails, the handler still runs, but the failed flag ends it as a 500.
    if (context.Int("SELECT 1 FROM users WHERE id = ? AND banned = 1", {context.userId}))
      return Error(403, "BANNED");
  }
  // IMMEDIATE takes the write lock at the start, so a handler that reads and then writes is not
  // refused halfway because of another connection.
  if (auto begun = db_.Execute("BEGIN IMMEDIATE"); !begun) {
    engine::Log::Error(begun.errorMessage());
    return Error(500, "INTERNAL_ERROR");
  }
  Reply reply = context.in.ok() ? route.handler(context) : Error(400, context.in.error());
  // A member of the wrong kind, found while handling, decides the answer whatever the handler
  // made of the default it read in its place.
  if (!context.in.ok()) reply = Error(400, context.in.error());
  if (context.failed()) reply = Error(500, "INTERNAL_ERROR");
  // A handler's refusal of 400 or more also undoes what it wrote before, so it may return an error
  // at any point.
  bool keep = reply.status < 400;
  // After a failed COMMIT the transaction may still be open, and the next BEGIN would fail inside
  // it; hence the extra ROLLBACK.
  if (auto ended = db_.Execute(keep ? "COMMIT" : "ROLLBACK"); !ended) {
    engine::Log::Error(ended.errorMessage());
    (void)db_.Execute("ROLLBACK");
    return Error(500, "INTERNAL_ERROR");
  }
  return reply;
}

}  // namespace devserver
