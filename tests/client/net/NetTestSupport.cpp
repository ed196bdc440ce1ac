/*
 * Supplies the out-of-line half of the behaviour whose routines tests start.
 */
#include "tests/client/net/NetTestSupport.h"

using namespace Vestrel;

namespace Vestrel::Client::Testing {

VESTREL_TYPE(RoutineHost) {}

}  // namespace Vestrel::Client::Testing
