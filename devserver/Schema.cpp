/*
 * Holds two SQL scripts as constants: one creates the tables, the other puts in the first rows.
 * The table script has to run first, because the seed inserts into its tables. Both can be run
 * again on a database that is already filled, since tables are created only if absent and seed
 * rows are added only where their check finds none. For the same reason, a column added to a
 * CREATE TABLE here does not reach a database file that already has that table. The record
 * builders select these columns by name, so a rename has to be made in both places.
 */
#include "devserver/Schema.h"

namespace devserver {

// Cascades work only with foreign keys switched on for the connection, as Database::Open does.
// Deleting a maid then removes its maid_chips, room_maids, dispatch_maids and arena_maids rows,
// but the chips themselves stay, and so do obelisk_keepers rows, which declare no reference.
// Deleting a user cascades to tokens alone. The UNIQUE clauses carry rules too: a chip sits on one
// maid at most, a slot holds one chip, and a piece of furniture or a maid is in one room at most.
// A coupon code may span several reward rows, while coupon_taken allows one entry per user and
// code.
const char* const SCHEMA_SQL = R"sql(
CREATE TABLE IF NOT EXISTS game (
  id INTEGER PRIMARY KEY, discount_percent REAL NOT NULL DEFAULT 0,
  android_version INTEGER NOT NULL DEFAULT 0, ios_version INTEGER NOT NULL DEFAULT 0,
  gacha_noti_user_name TEXT NOT NULL DEFAULT '', gacha_noti_item_key TEXT NOT NULL DEFAULT '',
  pickup_maid_key TEXT NOT NULL DEFAULT '', pickup_maid_image TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY, platform TEXT NOT NULL DEFAULT '',
  platform_user_id TEXT NOT NULL UNIQUE, email TEXT NOT NULL DEFAULT '',
  name TEXT, profile_image_index INTEGER NOT NULL DEFAULT 0,
  silver INTEGER NOT NULL DEFAULT 0, free_garnet INTEGER NOT NULL DEFAULT 0,
  paid_garnet INTEGER NOT NULL DEFAULT 0, last_clear_stage INTEGER NOT NULL DEFAULT 0,
  exp INTEGER NOT NULL DEFAULT 0, arena_point INTEGER NOT NULL DEFAULT 0,
  last_arena_point INTEGER NOT NULL DEFAULT 0, rank INTEGER NOT NULL DEFAULT 4294967295,
  best_rank INTEGER NOT NULL DEFAULT 4294967295, unranked INTEGER NOT NULL DEFAULT 1,
  command_power INTEGER NOT NULL DEFAULT 0, last_use_command_power_time INTEGER,
  arena_ticket_count INTEGER NOT NULL DEFAULT 0, last_use_arena_ticket_time INTEGER,
  join_time INTEGER, last_play_time INTEGER, last_generate_token_time INTEGER,
  banned INTEGER NOT NULL DEFAULT 0, ban_days INTEGER NOT NULL DEFAULT 0,
  ban_reason TEXT NOT NULL DEFAULT '', done_store_tutorial INTEGER NOT NULL DEFAULT 0,
  done_tutorial INTEGER NOT NULL DEFAULT 0, daily_reward_count INTEGER NOT NULL DEFAULT 0,
  obelisk_floor INTEGER NOT NULL DEFAULT 0, last_daily_reward_time INTEGER,
  pickup_count INTEGER NOT NULL DEFAULT 0, guest INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens (
  token_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  kind TEXT NOT NULL, generate_time INTEGER NOT NULL, expire_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS push_keys (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, token_hash TEXT NOT NULL,
  UNIQUE (user_id, token_hash));
CREATE TABLE IF NOT EXISTS maids (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, type TEXT NOT NULL,
  skin_type TEXT NOT NULL DEFAULT '', exp INTEGER NOT NULL DEFAULT 0,
  passive_level INTEGER NOT NULL DEFAULT 1, active_level INTEGER NOT NULL DEFAULT 1,
  ultimate_level INTEGER NOT NULL DEFAULT 1, upgrade_count INTEGER NOT NULL DEFAULT 0,
  intimacy INTEGER NOT NULL DEFAULT 0, create_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS maid_chips (
  id INTEGER PRIMARY KEY, maid_id INTEGER NOT NULL REFERENCES maids(id) ON DELETE CASCADE,
  slot INTEGER NOT NULL, chip_id INTEGER NOT NULL REFERENCES chips(id) ON DELETE CASCADE,
  UNIQUE (maid_id, slot), UNIQUE (chip_id));
CREATE TABLE IF NOT EXISTS skins (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, type TEXT NOT NULL, UNIQUE (user_id, type));
CREATE TABLE IF NOT EXISTS items (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, type TEXT NOT NULL,
  count INTEGER NOT NULL, UNIQUE (user_id, type));
CREATE TABLE IF NOT EXISTS chips (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, type TEXT NOT NULL,
  exp INTEGER NOT NULL DEFAULT 0, is_locked INTEGER NOT NULL DEFAULT 0,
  upgrade_count INTEGER NOT NULL DEFAULT 0, create_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS purchases (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, shop TEXT NOT NULL,
  purchase_type TEXT NOT NULL, day INTEGER NOT NULL, count INTEGER NOT NULL,
  UNIQUE (user_id, shop, purchase_type, day));
CREATE TABLE IF NOT EXISTS battles (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, stage_id TEXT NOT NULL,
  best_star INTEGER NOT NULL DEFAULT 0, first_battle_time INTEGER, start_time INTEGER,
  last_battle_time INTEGER, cleared INTEGER NOT NULL DEFAULT 0, UNIQUE (user_id, stage_id));
-- inspect_point: the client's score of the log; score: the stand-in's own (null in files kept
-- from before it scored its logs).
CREATE TABLE IF NOT EXISTS battle_logs (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, mode TEXT NOT NULL, target TEXT NOT NULL,
  valid INTEGER NOT NULL, inspect_point INTEGER NOT NULL DEFAULT 0, log TEXT NOT NULL,
  record_time INTEGER NOT NULL, score INTEGER);
CREATE TABLE IF NOT EXISTS obelisk_runs (
  user_id INTEGER PRIMARY KEY, floor INTEGER NOT NULL, chamber INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS obelisk_keepers (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, floor INTEGER NOT NULL,
  maid_id INTEGER NOT NULL, UNIQUE (user_id, floor));
CREATE TABLE IF NOT EXISTS dispatches (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, type TEXT NOT NULL,
  start_time INTEGER NOT NULL, UNIQUE (user_id, type));
CREATE TABLE IF NOT EXISTS dispatch_maids (
  id INTEGER PRIMARY KEY,
  dispatch_id INTEGER NOT NULL REFERENCES dispatches(id) ON DELETE CASCADE,
  maid_id INTEGER NOT NULL REFERENCES maids(id) ON DELETE CASCADE);
CREATE TABLE IF NOT EXISTS quests (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, type TEXT NOT NULL,
  done_count INTEGER NOT NULL DEFAULT 0, reward_taken INTEGER NOT NULL DEFAULT 0,
  UNIQUE (user_id, type));
CREATE TABLE IF NOT EXISTS rooms (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS furnitures (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, type TEXT NOT NULL, use_time INTEGER);
CREATE TABLE IF NOT EXISTS room_furnitures (
  id INTEGER PRIMARY KEY, room_id INTEGER NOT NULL REFERENCES rooms(id) ON DELETE CASCADE,
  furniture_id INTEGER NOT NULL UNIQUE REFERENCES furnitures(id) ON DELETE CASCADE,
  x INTEGER NOT NULL, y INTEGER NOT NULL, flipped INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS room_maids (
  id INTEGER PRIMARY KEY, room_id INTEGER NOT NULL REFERENCES rooms(id) ON DELETE CASCADE,
  maid_id INTEGER NOT NULL UNIQUE REFERENCES maids(id) ON DELETE CASCADE);
CREATE TABLE IF NOT EXISTS notices (
  id INTEGER PRIMARY KEY, title TEXT NOT NULL, image TEXT NOT NULL, content TEXT NOT NULL,
  type TEXT NOT NULL, write_time INTEGER);
CREATE TABLE IF NOT EXISTS mails (
  id INTEGER PRIMARY KEY, title TEXT NOT NULL, content TEXT NOT NULL,
  to_all INTEGER NOT NULL, user_id INTEGER, send_time INTEGER NOT NULL, duration INTEGER);
CREATE TABLE IF NOT EXISTS mail_rewards (
  id INTEGER PRIMARY KEY, mail_id INTEGER NOT NULL REFERENCES mails(id) ON DELETE CASCADE,
  category TEXT NOT NULL, type TEXT NOT NULL, count INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS mail_taken (
  id INTEGER PRIMARY KEY, mail_id INTEGER NOT NULL, user_id INTEGER NOT NULL,
  UNIQUE (mail_id, user_id));
CREATE TABLE IF NOT EXISTS coupons (
  code TEXT NOT NULL, category TEXT NOT NULL, type TEXT NOT NULL, count INTEGER NOT NULL,
  PRIMARY KEY (code, category, type));
CREATE TABLE IF NOT EXISTS coupon_taken (
  code TEXT NOT NULL, user_id INTEGER NOT NULL, PRIMARY KEY (code, user_id));
CREATE TABLE IF NOT EXISTS arenas (
  user_id INTEGER PRIMARY KEY, start_time INTEGER, last_arena_time INTEGER,
  pending_opponent_id INTEGER);
CREATE TABLE IF NOT EXISTS arena_maids (
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL,
  maid_id INTEGER NOT NULL REFERENCES maids(id) ON DELETE CASCADE,
  x REAL NOT NULL, y REAL NOT NULL);
CREATE TABLE IF NOT EXISTS arena_records (
  id INTEGER PRIMARY KEY, attacker_id INTEGER NOT NULL, name TEXT NOT NULL,
  arena_point INTEGER NOT NULL, rank INTEGER NOT NULL, arena_point_diff INTEGER NOT NULL,
  opponent_id INTEGER NOT NULL, opponent_name TEXT NOT NULL,
  opponent_arena_point INTEGER NOT NULL, opponent_rank INTEGER NOT NULL,
  opponent_arena_point_diff INTEGER NOT NULL, record_time INTEGER NOT NULL);
)sql";

// Statement order matters: the reward takes the lowest mail id, and the mails statement before it
// makes sure there is one, as mail_id may not be NULL. On a fresh database the welcome mail gets
// id 1 and its reward points to 1. Notices, mails and rewards are seeded only while their whole
// table is empty, so one row of another kind is enough to hold the seed back, and emptying a table
// brings it back on the next run. The game and coupon rows are matched by primary key: a coupon
// count edited from 1000 to 50 stays 50.
const char* const SEED_SQL = R"sql(
INSERT OR IGNORE INTO game (id) VALUES (1);
INSERT INTO notices (title, image, content, type, write_time)
  SELECT 'Welcome to the stand-in server', '/notices/welcome.png', 'Local play: nothing here is kept on a real server.',
         'NOTICE', NULL
  WHERE NOT EXISTS (SELECT 1 FROM notices);
INSERT INTO mails (title, content, to_all, user_id, send_time, duration)
  SELECT 'Welcome', 'A gift for local play.', 1, NULL, 0, NULL
  WHERE NOT EXISTS (SELECT 1 FROM mails);
INSERT INTO mail_rewards (mail_id, category, type, count)
  SELECT (SELECT MIN(id) FROM mails), 'Garnet', 'MONEYITEM_GARNET', 500
  WHERE NOT EXISTS (SELECT 1 FROM mail_rewards);
INSERT OR IGNORE INTO coupons (code, category, type, count)
  VALUES ('VESTREL', 'Silver', 'MONEYITEM_SILVER', 1000);
)sql";

}  // namespace devserver
