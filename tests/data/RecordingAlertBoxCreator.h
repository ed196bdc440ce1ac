#pragma once
// Test double of the box creator: records every error box instead of showing it, installed for
// its own lifetime (the previous creator comes back when it goes).

#include <string>
#include <vector>

#include "data/AlertBoxCreator.h"

class RecordingAlertBoxCreator : public AlertBoxCreator {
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

  void ShowErrorAlertBox(const std::string& errorCode, const std::string& message) override {
    boxes.push_back({errorCode, message});
  }

  std::vector<Box> boxes;

 private:
  AlertBoxCreator* previous_;
};
