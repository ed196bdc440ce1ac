#pragma once
// What every endpoint group shares: the request layer's callback types and the URL of an
// operation. The groups are static classes without state (client/net/controllers).

#include <string>
#include <string_view>

#include "battle/flow/BattleLog.h"
#include "client/net/Request.h"

namespace Vestrel::Client::Controllers {

using Utils::Request;
using TextCallback = Request::TextCallback;
template <typename T>
using Callback = Request::Callback<T>;
using ErrorCallback = Request::ErrorCallback;
using Vestrel::Common::Logics::Battle::BattleLog;

// Config::ServerUrl() + "/api/" + group + "/" + path; the path may hold a query.
std::string GroupUrl(std::string_view group, std::string_view path);

}  // namespace Vestrel::Client::Controllers
