#pragma once
// RequestTest: a developer test component (offered in developer builds only, the build option
// VESTREL_DEVELOPER_TOOLS): a button of a test scene calls onTest, which sends a plain GET to
// "/weatherforecast" on the game's API host, without a token and without the reachability test,
// and writes the outcome to the debug log: "Error While Sending: " and the error text when no reply
// came, otherwise "Received: " and the reply body (an error status counts as a reply). In a
// release build it only logs that the tools are not offered.

#include <string>

#include "engine/core/Behaviour.h"

namespace Vestrel {

class RequestTest : public engine::Behaviour {
  VESTREL_OBJECT(RequestTest, engine::Behaviour)
 public:
  static constexpr const char* PATH = "/weatherforecast";

  void onTest();
  engine::Routine GetRequest(std::string uri);
};

}  // namespace Vestrel
