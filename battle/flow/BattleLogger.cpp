/*
 * Collects the lines units raise during a battle, stamps each with a running clock, and turns the
 * finished log into a verdict and a text file. Awake hooks the listeners, OnBattleStart starts the
 * clock and names the stage, and Win or Lose runs Finish, which closes the log and hands it to
 * Inpect. That method scores the log, saves it and sets InspectResult, the value the story result
 * screen waits for. The helpers at the end renumber instance ids and are separate from this path.
 */
#include "battle/flow/BattleLogger.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "battle/flow/ArenaStageManager.h"
#include "battle/flow/ObeliskStageManager.h"
#include "battle/flow/StageManager.h"
#include "client/net/ErrorHandler.h"
#include "client/state/MyInfo.h"
#include "data/logics/battle/BattleInspector.h"
#include "engine/assets/JsonRecords.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"

namespace Vestrel {

engine::Event<int32_t, const std::string&> BattleLogger::logEvent;

VESTREL_ENGINE_STATE(BattleLogger::logEvent);

VESTREL_TYPE(BattleLogger) {}

namespace checker = Common::Logics::Battle;

std::string BattleLogger::ClockText(float seconds) {
  // The longest finite float takes a sign, 39 digits, a point and two decimals, 43 characters, so
  // 64 are enough. std::to_chars ignores the locale, which keeps the decimal sign a point.
  char buffer[64];
  const std::to_chars_result written = std::to_chars(
      buffer, buffer + sizeof buffer, static_cast<double>(seconds), std::chars_format::fixed, 2);
  if (written.ec != std::errc()) return "0.00";
  return std::string(buffer, written.ptr);
}

uint64_t BattleLogger::FileTimeNow() {
  // 1601-01-01 to 1970-01-01 in 100-nanosecond intervals.
  constexpr uint64_t EPOCH_DIFFERENCE = 116444736000000000ULL;
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // Nanoseconds divided by 100 give file time ticks, so one second after the start of 1970 becomes
  // 116444736010000000. A clock set before 1970 counts as zero ticks instead of wrapping in the
  // unsigned sum.
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  return EPOCH_DIFFERENCE + static_cast<uint64_t>(ticks < 0 ? 0 : ticks);
}

// Listening begins in Awake, ahead of BattleStart, so lines raised while the squad is being
// created are kept; elapsedTime is still 0 then and they are stamped "0.00". The battleError
// listener only writes the file again and leaves the verdict alone.
void BattleLogger::Awake() {
  StageManager::Win.Add(this, &BattleLogger::OnWin);
  StageManager::Lose.Add(this, &BattleLogger::OnLose);
  StageManager::BattleStart.Add(this, &BattleLogger::OnBattleStart);
  logEvent.Add(this, &BattleLogger::OnLogEvent);
  Client::Utils::ErrorHandler::battleError().Add(engine::Ref<engine::Object>(this),
                                                 [this] { SaveNotValidLog(); });
}

void BattleLogger::OnLogEvent(int32_t who, const std::string& what) {
  battleLog.characterLogs.push_back({who, what, ClockText(elapsedTime)});
}

void BattleLogger::OnBattleStart() {
  StartRoutine(ElapsedTimeChecker());
  // The scene name selects the battle type, and with it the checker and the chips used in Inpect.
  // In the two stage scenes the first manager that has stage data gives the name; if none has, the
  // name stays empty. A scene with another name keeps the default type, pve.
  const std::string scene = engine::SceneManager::activeSceneName();
  if (scene == "Arena") {
    battleLog.clearedStageName = "PVP";
    battleType = BattleType::pvp;
  } else if (scene == "Battle") {
    for (StageManager* manager : engine::FindObjectsOfType<StageManager>()) {
      if (const StageDataModel* stage = manager->stageInfo()) {
        battleLog.clearedStageName = stage->name();
        break;
      }
    }
    battleType = BattleType::pve;
  } else if (scene == "Obelisk") {
    for (ObeliskStageManager* manager : engine::FindObjectsOfType<ObeliskStageManager>()) {
      if (const ObeliskFloorDataModel* floor = manager->FloorInfo()) {
        battleLog.clearedStageName = floor->name();
        break;
      }
    }
    battleType = BattleType::obelisk;
  }
}

engine::Routine BattleLogger::ElapsedTimeChecker() {
  // Finish ends this loop through battleOver; from then on elapsedTime stands still, and a line
  // logged later carries the final clock value.
  while (!battleOver) {
    elapsedTime += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
}

void BattleLogger::OnWin() { Finish(); }
void BattleLogger::OnLose() { Finish(); }

void BattleLogger::Finish() {
  // The finish time and duration have to be in the log before Inpect runs, because the checker and
  // the saved file both take battleLog as it is at that moment.
  battleLog.battleFinishTime = Client::MyInfo::NowTime();
  battleOver = true;
  battleLog.elapsedTime = ClockText(elapsedTime);
  Inpect();
}

void BattleLogger::Inpect() {
  std::vector<checker::Chip> chips;
  if (Client::MyInfo::Inventory) {
    for (const Chip& chip : Client::MyInfo::Inventory->chips) {
      // The client's record and the checker's share their field names.
      engine::Result<checker::Chip> read =
          engine::FromJson<checker::Chip>(engine::ToJson(chip), "chip");
      // A chip that fails to convert is reported and left out, and the log is still scored with
      // the remaining ones.
      if (read)
        chips.push_back(read.value());
      else
        engine::Log::Error("battle log: chip " + std::to_string(chip.id) +
                           " does not convert: " + read.errorMessage());
    }
  }
  // An arena log may name the chips the opponent's team wears.
  if (battleType == BattleType::pvp)
    chips.insert(chips.end(), ArenaStageManager::battleOpponentChips.begin(),
                 ArenaStageManager::battleOpponentChips.end());
  if (battleType == BattleType::obelisk)
    inspectNumber = checker::ObeliskInspector().Inspect(&battleLog, std::move(chips));
  else
    inspectNumber = checker::BattleInspector().Inspect(&battleLog, std::move(chips));
  SaveNotValidLog();
  // The limit itself fails: a score of 49 is a success, 50 is not. A log file that could not be
  // written has no influence here.
  InspectResult = inspectNumber < VALID_BELOW ? Result::success : Result::fail;
  PrintToConsole(InspectResult == Result::success ? "success" : "fail");
}

bool BattleLogger::SaveNotValidLog() {
  const std::filesystem::path folder = engine::Paths::PersistentDataFolder() / LOG_FOLDER;
  engine::Result<void> made = engine::Paths::EnsureFolder(folder);
  if (!made) {
    engine::Log::Error("battle log: cannot make " + folder.string() + ": " + made.errorMessage());
    return false;
  }
  // One file per call: a call within the same tick as the last one takes the next tick.
  uint64_t stamp = std::max(FileTimeNow(), lastFileTime_ + 1);
  // With an error_code the existence test does not throw, and a test that fails counts as "no such
  // file" and ends the search. If 500.txt and 501.txt exist, a stamp of 500 moves on to 502, so no
  // older log is overwritten.
  std::error_code error;
  while (std::filesystem::exists(folder / (std::to_string(stamp) + ".txt"), error)) ++stamp;
  lastFileTime_ = stamp;
  const std::filesystem::path file = folder / (std::to_string(stamp) + ".txt");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << engine::ToJson(battleLog);
  // Closing flushes the stream, so the test below also catches an error that appears only when the
  // buffered text reaches the disk.
  out.close();
  if (!out) {
    engine::Log::Error("battle log: cannot write " + file.string());
    return false;
  }
  lastLogFile = file.string();
  return true;
}

void BattleLogger::PrintToConsole(const std::string& message) { engine::Log::Debug(message); }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Replaces every whole number of `text` (an optional '-' and digits, with no digit on either
// side) that is a key of `positions` by its value, in one pass.
std::string ReplaceWholeNumbers(const std::string& text,
                                const std::unordered_map<int64_t, size_t>& positions) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const bool sign = text[i] == '-' && i + 1 < text.size() && IsDigit(text[i + 1]);
    // A number cannot begin right after a digit. In "5-3" the '-' follows a digit and is copied as
    // text, so the numbers found are 5 and 3, not 5 and -3.
    const bool startsNumber = (sign || IsDigit(text[i])) && (i == 0 || !IsDigit(text[i - 1]));
    if (!startsNumber) {
      out += text[i++];
      continue;
    }
    size_t end = i + (sign ? 1 : 0);
    while (end < text.size() && IsDigit(text[end])) ++end;
    const std::string number = text.substr(i, end - i);
    int64_t value = 0;
    const std::from_chars_result read =
        std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits too long for 64 bits fail to parse and are copied unchanged, like numbers that are
    // not listed.
    auto found = read.ec == std::errc() ? positions.find(value) : positions.end();
    out += found == positions.end() ? number : std::to_string(found->second);
    i = end;
  }
  return out;
}

}  // namespace

void BattleLogger::ShortenInstanceIds() {
  // emplace refuses an id it already holds, so the counter moves only on a first appearance:
  // writers -40, -12, -40, -7 get 0, 1, 2 for -40, -12 and -7.
  std::unordered_map<int64_t, size_t> positions;
  size_t next = 0;
  for (const LogElement& line : battleLog.characterLogs)
    if (positions.emplace(line.who, next).second) ++next;
  for (LogElement& line : battleLog.characterLogs) {
    if (line.who < 0) line.who = static_cast<int32_t>(positions.at(line.who));
    if (line.what.find('-') != std::string::npos)
      line.what = ReplaceWholeNumbers(line.what, positions);
  }
}

}  // namespace Vestrel
