/*
 * Registers the base data asset type, declaring no reflected fields of its own.
 */
#include "data/definitions/DataAsset.h"

VESTREL_TYPE(DataAsset) {}
