/*
 * Places ContactLog's type definition in one source file, outside the header.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
VESTREL_TYPE(ContactLog) {}
}  // namespace physicstest
