/*
 * Supplies the out-of-line VESTREL_TYPE definition that belongs to StandInHost's class
 * declaration.
 */
#include "tests/collection/StandInFixture.h"

namespace collectiontest {
VESTREL_TYPE(StandInHost) {}
}  // namespace collectiontest
