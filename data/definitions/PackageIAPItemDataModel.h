#pragma once
// PackageIAPItemDataModel: a package item ("PACKAGEIAP_" + name) and its contents.

#include <vector>

#include "data/definitions/NonProperItem.h"
#include "data/definitions/StageItem.h"

namespace Vestrel {

class PackageIAPItemDataModel : public NonProperItem {
  VESTREL_OBJECT(PackageIAPItemDataModel, NonProperItem)
 public:
  std::vector<StageItem> items;
};

}  // namespace Vestrel
