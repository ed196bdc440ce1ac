#pragma once
// Test double of the box creator: records every box instead of showing it, installed for its own
// lifetime (the previous creator comes back when it goes). Shows nothing, so it returns no box.

#include <string>
#include <utility>
#include <vector>

#include "data/AlertBoxCreator.h"

class RecordingAlertBoxCreator : public Vestrel::AlertBoxCreator {
 public:
  struct Box {
    std::string errorCode;
    std::string message;
    bool operator==(const Box&) const = default;
  };

  RecordingAlertBoxCreator() : previous_(AlertBoxCreator::Install(this)) {}
  ~RecordingAlertBoxCreator() override { AlertBoxCreator::Install(previous_); }
  RecordingAlertBoxCreator(const RecordingAlertBoxCreator&) = delete;
  RecordingAlertBoxCreator& operator=(const RecordingAlertBoxCreator&) = delete;

  engine::GameObject* ShowAlertBox(const std::string& translationKey, Action action) override {
    alerts.push_back(translationKey);
    alertActions.push_back(std::move(action));
    return nullptr;
  }
  engine::GameObject* ShowErrorAlertBox(const std::string& errorCode, const std::string& message,
                                        Action action) override {
    boxes.push_back({errorCode, message});
    boxActions.push_back(std::move(action));
    return nullptr;
  }
  engine::GameObject* ShowDialogBox(const std::string& translationKey, Action, Action) override {
    dialogs.push_back(translationKey);
    return nullptr;
  }
  engine::GameObject* ShowBanAlertBox(uint32_t banDays, const std::string& banReason) override {
    bans.push_back({std::to_string(banDays), banReason});
    return nullptr;
  }

  std::vector<Box> boxes;            // error boxes
  std::vector<std::string> alerts;   // alert boxes by key
  std::vector<std::string> dialogs;  // dialog boxes by key
  std::vector<Box> bans;             // ban notices: days, reason
  // The button action of each error box and alert box, in the same order (may be empty).
  std::vector<Action> boxActions;
  std::vector<Action> alertActions;

 private:
  AlertBoxCreator* previous_;
};
