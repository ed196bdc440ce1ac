#pragma once
// The stand-in server's SQLite schema and its seed rows (the game settings, a notice, a mail to
// every player and a coupon). Times are unix milliseconds; NULL is "never".

namespace devserver {

extern const char* const SCHEMA_SQL;
extern const char* const SEED_SQL;

}  // namespace devserver
