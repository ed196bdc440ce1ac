/*
 * Answers questions about running missions by walking one vector in order, and edits that vector
 * when a mission starts or ends. Missions are matched by their type key, and where a single one is
 * asked for, the first match counts. Lengths come from JSON records, unit keys from
 * MyInfo::MyMaids and the present from MyInfo's clock, so MyInfo must hold a snapshot before the
 * answers mean anything.
 */
#include "client/state/MyDispatches.h"

#include <algorithm>

#include "client/state/MyInfo.h"
#include "data/AlertBoxCreator.h"
#include "data/staticdata/DispatchStaticData.h"
#include "engine/assets/Asset.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace Vestrel::Client {

namespace {

std::optional<std::string> MaidKey(int64_t maidId) {
  // Until MyInfo has its maids, an id gives an absent key instead of a null dereference.
  return MyInfo::MyMaids ? MyInfo::MyMaids->GetMaidType(maidId) : std::nullopt;
}

// Adds one entry per dispatched maid, absent keys included, so the order and number follow
// dispatchMaids.
void AppendMaids(const Models::Dispatch& dispatch, std::vector<std::optional<std::string>>& keys) {
  for (const Models::DispatchMaid& maid : dispatch.dispatchMaids)
    keys.push_back(MaidKey(maid.maidId));
}

std::string Describe(const std::vector<std::optional<std::string>>& keys) {
  std::string text;
  for (const auto& key : keys) text += (key ? *key : std::string("-")) + " ";
  return text;
}

}  // namespace

// Loading and parsing can fail separately; both are logged and give nothing, which a caller must
// tell apart from a length of zero.
std::optional<float> MyDispatches::TimeLength(std::string_view dispatchName) {
  const std::string path = engine::Str(DISPATCH_RECORDS, dispatchName);
  engine::Result<engine::TextAsset*> text = engine::Resources::Load<engine::TextAsset>(path);
  if (!text) {
    engine::Log::Error(engine::Str("dispatch ", dispatchName, ": ", text.errorMessage()));
    return std::nullopt;
  }
  auto record =
      engine::FromJson<Common::StaticData::DispatchStaticData>(text.value()->text(), path);
  if (!record) {
    engine::Log::Error(record.errorMessage());
    return std::nullopt;
  }
  return record->TimeLength;
}

bool MyDispatches::ThereIsACompletedDispatch() const {
  // Taken once, so that the missions are all measured against the same instant.
  const engine::DateTime now = MyInfo::NowTime();
  for (const Models::Dispatch& dispatch : dispatches) {
    const std::optional<float> length = TimeLength(dispatch.type);
    // With a length of 3600, an elapsed 3600 s is not yet complete but 3601 s is. An unreadable
    // length fails the first test and the search moves on to the next mission.
    if (length && (now - dispatch.startTime).TotalSeconds() > *length) return true;
  }
  return false;
}

// exists is written on both paths, so the caller need not initialise it. It has to be tested,
// because zero is also the elapsed time of a mission that has just started.
engine::TimeSpan MyDispatches::ElapsedTimeLength(std::string_view dispatchName,
                                                 bool& exists) const {
  for (const Models::Dispatch& dispatch : dispatches) {
    if (dispatch.type == dispatchName) {
      exists = true;
      return MyInfo::NowTime() - dispatch.startTime;
    }
  }
  exists = false;
  return engine::TimeSpan::Zero();
}

std::vector<std::optional<std::string>> MyDispatches::GetOccupiedMaids() const {
  std::vector<std::optional<std::string>> keys;
  for (const Models::Dispatch& dispatch : dispatches) AppendMaids(dispatch, keys);
  return keys;
}

std::vector<std::optional<std::string>> MyDispatches::GetOccupiedMaids(
    std::string_view dispatchName) const {
  std::vector<std::optional<std::string>> keys;
  for (const Models::Dispatch& dispatch : dispatches) {
    if (dispatch.type == dispatchName) {
      AppendMaids(dispatch, keys);
      // A second running mission of the same key does not add its maids.
      break;
    }
  }
  return keys;
}

// Until the next snapshot GetDispatchID answers 0 for a mission added here, which is distinct from
// its -1 for none.
void MyDispatches::DispatchStarted(std::string_view dispatchName,
                                   const std::vector<int64_t>& maidIds) {
  Models::Dispatch dispatch;
  dispatch.type = std::string(dispatchName);
  dispatch.userId = MyInfo::Player ? MyInfo::Player->ID : 0;
  for (int64_t maidId : maidIds) {
    Models::DispatchMaid maid;
    maid.maidId = maidId;
    dispatch.dispatchMaids.push_back(maid);
  }
  // The same clock that ElapsedTimeLength subtracts from, so a new mission starts near zero.
  dispatch.startTime = MyInfo::NowTime();
  dispatches.push_back(std::move(dispatch));
}

void MyDispatches::DispatchFinished(std::string_view dispatchName) {
  auto running = std::find_if(dispatches.begin(), dispatches.end(),
                              [&](const Models::Dispatch& d) { return d.type == dispatchName; });
  // A miss must return here, since the end iterator may not be passed to erase; the list stays as
  // it was.
  if (running == dispatches.end()) {
    AlertBoxCreator::CreateErrorAlertBox(
        "", engine::Str(dispatchName, "is not a running dispatch name."));
    return;
  }
  engine::Log::Debug(Describe(GetOccupiedMaids()));
  // Invalidates the iterator, so nothing after this may use it. The occupied maids are logged on
  // both sides of the removal.
  dispatches.erase(running);
  engine::Log::Debug(Describe(GetOccupiedMaids()));
  engine::Log::Debug(engine::Str(dispatchName, "없앰"));
}

int64_t MyDispatches::GetDispatchID(std::string_view dispatchName) const {
  for (const Models::Dispatch& dispatch : dispatches) {
    if (dispatch.type == dispatchName) return dispatch.id;
  }
  engine::Log::Error("존재하지 않는 Dispatch");
  return -1;
}

}  // namespace Vestrel::Client
