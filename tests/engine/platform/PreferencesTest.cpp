/*
 * Checks the Preferences store, a key-value file in SQLite whose writes are held in memory until
 * Save, the end of a frame or the store's destruction commits them. Most tests write through one
 * store and then open another on the same file, since a second connection sees only what was
 * committed. Others make trouble on purpose: a held write lock, a damaged file, a path that cannot
 * be a file and a writer process killed in mid-work. Each uses its own temporary folder, so no
 * state passes between them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "tests/engine/platform/TestFolders.h"

namespace engine {
namespace {

using testing::TempFolder;

// Records a failed open as a test failure, but cannot stop the caller, which gets null. Tests that
// go on to use the store for long therefore assert on the pointer. In a one-line use such as
// `OpenOrFail(file)->GetInt("b")` the store closes at the end of that statement.
std::unique_ptr<Preferences> OpenOrFail(const std::filesystem::path& file) {
  Result<std::unique_ptr<Preferences>> store = Preferences::Open(file);
  EXPECT_TRUE(store) << (store ? "" : store.errorMessage());
  return store ? std::move(store).value() : nullptr;
}

TEST(Preferences, ValuesSurviveReopeningTheFile) {
  TempFolder folder;
  const auto file = folder / "nested/prefs.db";  // the folder is created on open
  {
    // The inner scope closes this store, so the one opened after it must take its values from the
    // file and not from memory.
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    store->SetInt("targetFrameRate", 60);
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetFloat("musicVol", 0.35f);
    store->SetString("Language", "한국어");
    // An empty string is a stored value, not a missing key: HasKey is true for it and the default
    // is not used.
    store->SetString("empty", "");
    store->SetString("long", std::string(100000, 'z'));
    // The explicit length of 3 keeps the zero byte; built from the bare literal, the string would
    // end after "a".
    store->SetString("zero", std::string("a\0b", 3));
    store->SetInt("overwritten", 1);
    // The last write decides the kind as well as the value, so the key holds text from here on and
    // GetInt gives its default.
    store->SetString("overwritten", "now text");
    store->SetInt("deleted", 5);
    ASSERT_TRUE(store->Save());
    // The key was committed by the save above, so this deletion has to remove it from the file and
    // not just cancel a pending write. Deleting an unknown key must not make the next save fail.
    store->DeleteKey("deleted");
    store->DeleteKey("never-there");
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("targetFrameRate"), 60);
  EXPECT_EQ(store->GetInt("min"), INT_MIN);
  EXPECT_EQ(store->GetInt("max"), INT_MAX);
  EXPECT_EQ(store->GetFloat("musicVol"), 0.35f);
  EXPECT_EQ(store->GetString("Language"), "한국어");
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetString("long").size(), 100000u);
  EXPECT_EQ(store->GetString("zero"), std::string("a\0b", 3));
  EXPECT_EQ(store->GetString("overwritten"), "now text");
  EXPECT_EQ(store->GetInt("overwritten", -1), -1) << "another kind of value gives the default";
  EXPECT_FALSE(store->HasKey("deleted"));
  EXPECT_EQ(store->GetInt("deleted", 7), 7);
  EXPECT_EQ(store->GetFloat("absent", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
}

TEST(Preferences, DeleteAllClearsTheFileAndLaterWritesStay) {
  TempFolder folder;
  const auto file = folder / "prefs.db";
  {
    auto store = OpenOrFail(file);
    store->SetString("refreshToken", "old");
    store->SetInt("seVol", 3);
    ASSERT_TRUE(store->Save());
    // Still pending when DeleteAll runs, which must drop waiting writes as well as committed ones;
    // otherwise the next save would bring this key back.
    store->SetInt("unsaved", 1);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("seVol"));
    store->SetString("refreshToken", "");  // the settings reset writes this after clearing
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenOrFail(file);
  EXPECT_FALSE(store->HasKey("seVol"));
  EXPECT_FALSE(store->HasKey("unsaved"));
  EXPECT_TRUE(store->HasKey("refreshToken"));
  EXPECT_EQ(store->GetString("refreshToken", "x"), "");
}

TEST(Preferences, WritesWaitForTheEndOfTheFrameOrTheOwnersEnd) {
  TempFolder folder;
  const auto file = folder / "prefs.db";
  auto store = OpenOrFail(file);
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  EXPECT_EQ(store->GetInt("a"), 1) << "reads see writes at once";
  EXPECT_TRUE(store->HasUnsavedChanges());
  // The second store has its own connection, so it cannot see writes still held by the first.
  EXPECT_FALSE(OpenOrFail(file)->HasKey("a")) << "nothing reaches the file before the frame ends";
  store->EndOfFrame();
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(OpenOrFail(file)->GetInt("b"), 2);

  store->SetInt("c", 3);
  store.reset();  // closing saves what is pending
  EXPECT_EQ(OpenOrFail(file)->GetInt("c"), 3);
}

TEST(Preferences, AnEngineFrameCommitsTheWritesOfThatFrame) {
  TempFolder folder;
  const auto file = folder / "prefs.db";
  testing::TestEngine engine;
  auto store = OpenOrFail(file);
  // The engine gets a plain pointer and the test keeps ownership, so the store must take itself
  // off the engine's list when it is destroyed.
  engine.AddSystem(store.get());
  store->SetInt("targetFrameRate", 30);
  EXPECT_FALSE(OpenOrFail(file)->HasKey("targetFrameRate"));
  engine.Step();
  EXPECT_EQ(OpenOrFail(file)->GetInt("targetFrameRate"), 30);
  store.reset();  // leaves the engine's systems as it goes
  // Would call into a destroyed store if it were still registered.
  engine.Step();
}

TEST(Preferences, AFailedSaveKeepsTheWritesAndSucceedsLater) {
  TempFolder folder;
  const auto file = folder / "prefs.db";
  auto store = OpenOrFail(file);
  // Another connection holds the write lock, as a second client on the same folder would.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without waiting for a first write, so each save below
  // is refused until the rollback.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store->SetString("guest", "True");
  {
    LogCapture log;
    // Two frames fail in a row but only the first may log; otherwise a lasting lock would add a
    // line every frame.
    store->EndOfFrame();
    store->EndOfFrame();
    EXPECT_EQ(log.Count("preferences: saving failed"), 1u) << "one line per failure streak";
    EXPECT_FALSE(log.Contains("True")) << "values never reach the log";
  }
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_FALSE(store->Save());

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // No value is set again here: the write kept from the failed saves is what this frame commits.
  store->EndOfFrame();
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(OpenOrFail(file)->GetString("guest"), "True");
}

TEST(Preferences, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
  // `damage` creates the bad file at the given path, and `what` names the case in failure
  // messages.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
  };
  const Case cases[] = {
      {"not a database",
       [](const std::filesystem::path& f) {
         std::ofstream(f, std::ios::binary) << "this is not a database file at all, just text...";
       }},
      {"damaged pages",
       [](const std::filesystem::path& f) {
         {
           auto store = OpenOrFail(f);
           // Enough keys to make the file longer than the stretch overwritten below, which ends at
           // byte 7111.
           for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), "value");
           ASSERT_TRUE(store->Save());
         }
         sqlite3* db = nullptr;  // fold the write-ahead log into the file, then scribble on it
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         // Opening for both reading and writing keeps the existing content; output alone would
         // truncate the file.
         std::fstream out(f, std::ios::in | std::ios::out | std::ios::binary);
         // Writing starts at byte 4112, so the SQLite header at the start stays intact and the
         // file still looks like a database. The damage has to be found further in.
         out.seekp(4096 + 16);
         out << std::string(3000, '\x5a');
       }},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    c.damage(file);
    // Capturing starts after the damage is done, so only messages from the opening below are
    // examined.
    LogCapture log;
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store) << c.what;
    EXPECT_TRUE(log.Contains("is damaged")) << c.what;
    EXPECT_TRUE(log.Contains("moved it to")) << c.what;
    // The second case did save "key1", so its absence shows that nothing was carried over from the
    // damaged file.
    EXPECT_FALSE(store->HasKey("key1")) << c.what;
    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Save()) << c.what;
    store.reset();
    EXPECT_EQ(OpenOrFail(file)->GetInt("fresh"), 1) << c.what;
    int asideFiles = 0;
    // A write-ahead log moved along with the file bears the same prefix, so it is left out to
    // count one per damaged store.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().filename().string().starts_with("prefs.db.corrupt-") &&
          !entry.path().string().ends_with("-wal"))
        ++asideFiles;
    EXPECT_EQ(asideFiles, 1) << c.what << ": the damaged file is kept for inspection";
  }
}

TEST(Preferences, OpeningWhereNoFileCanBeIsAnError) {
  TempFolder folder;
  // An ordinary file stands where the parent folder would have to be, so that folder cannot be
  // created.
  std::ofstream(folder / "blocker") << "x";
  EXPECT_FALSE(Preferences::Open(folder / "blocker/prefs.db"));
  std::filesystem::create_directories(folder / "a-folder.db");
  EXPECT_FALSE(Preferences::Open(folder / "a-folder.db"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "a-folder.db")) << "never moved aside";
}

// The value each round of the writer stores under "text": long enough to span several pages, so
// a torn write would show as a mix of two rounds.
std::string RoundText(int round) {
  // Round 27 gives 20000 times 'b' and then "27". The letters repeat every 26 rounds, so the
  // number at the end is what tells round 27 from round 1.
  return std::string(20000, static_cast<char>('a' + round % 26)) + std::to_string(round);
}

TEST(Preferences, AProcessKilledWhileWritingLeavesTheLastCommitReadable) {
  TempFolder folder;
  const auto file = folder / "prefs.db";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // The fork comes before any store is opened, because an SQLite connection must not be carried
  // into a child process.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The writer: commits round after round and reports each finished commit, until killed.
    close(pipeFds[0]);
    Result<std::unique_ptr<Preferences>> store = Preferences::Open(file);
    // _exit skips the destructors and test reporting copied from the parent. The codes 2, 3 and 4
    // tell a failed open, save and report apart in the status printed below.
    if (!store) _exit(2);
    for (int round = 1; round < 1000000; ++round) {
      (*store)->SetInt("round", round);
      (*store)->SetString("text", RoundText(round));
      (*store)->SetFloat("half", round / 2.0f);
      if (!(*store)->Save()) _exit(3);
      // Sent only after Save has succeeded, so the parent can count every round it reads as
      // committed.
      if (write(pipeFds[1], &round, sizeof round) != sizeof round) _exit(4);
    }
    _exit(0);
  }
  // While the parent held its own copy of the write end, a read after the child's death would
  // block forever instead of returning 0.
  close(pipeFds[1]);
  int lastReported = 0;
  // Waits for 40 commits so that the kill lands in the middle of steady writing.
  while (lastReported < 40) {
    int round = 0;
    ASSERT_EQ(read(pipeFds[0], &round, sizeof round), static_cast<ssize_t>(sizeof round));
    lastReported = round;
  }
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, so it can neither write nor hold a lock when the file is
  // reopened.
  waitpid(child, &status, 0);
  close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;

  auto store = OpenOrFail(file);
  ASSERT_TRUE(store);
  const int round = store->GetInt("round");
  // The child may commit further rounds between its last report read here and the kill, so a
  // higher round is fine and a lower one is not.
  EXPECT_GE(round, lastReported) << "a reported commit was lost";
  EXPECT_EQ(store->GetString("text"), RoundText(round)) << "values of different rounds mixed";
  EXPECT_EQ(store->GetFloat("half"), round / 2.0f);
}

TEST(Preferences, SharedStoreLivesInThePersistentDataFolder) {
  TempFolder folder;
  testing::ScopedEnv env("VESTREL_DATA_DIR", folder.path().string());
  // Drops a shared store that an earlier test may have opened elsewhere, so the next use opens one
  // in the folder set above.
  Preferences::SetShared(nullptr);
  Preferences::Shared().SetInt("seVol", 4);
  EXPECT_EQ(Preferences::Shared().file(), folder / "preferences.db");
  Preferences::SetShared(nullptr);  // closes, saving first
  EXPECT_EQ(Preferences::Shared().GetInt("seVol"), 4);
  // Closes the store while its folder still exists and before the variable is restored, so later
  // users of Shared() do not get this file.
  Preferences::SetShared(nullptr);
}

}  // namespace
}  // namespace engine
