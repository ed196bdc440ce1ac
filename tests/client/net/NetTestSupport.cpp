#include "tests/client/net/NetTestSupport.h"

namespace Vestrel::Client::Testing {

VESTREL_TYPE(RoutineHost) {}

}  // namespace Vestrel::Client::Testing
