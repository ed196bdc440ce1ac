#pragma once
// Asset: the base of the immutable things bundles and resources hand out (texts, sprites, fonts,
// data-definition assets, scene files). Assets have positive instance ids. They are owned by the
// bundle or resource archive that loaded them and live as long as it stays open (for bundles:
// the whole run); everyone else holds a Ref<T> or, within a frame, a plain pointer.
//
// DataAsset is the base of the game's data-definition assets: classes whose reflected fields
// (VESTREL_TYPE) are read from a JSON file of the form
//   { "type": "Unit", "name": "MAID_ROVEZOD", "fields": { "birthGrade": 5, ... } }

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class Asset : public Object {
  VESTREL_OBJECT(Asset, Object)
 public:
  Asset() { UseAssetInstanceId(); }
};

class DataAsset : public Asset {
  VESTREL_OBJECT(DataAsset, Asset)
};

// A text file of a bundle or of the resources (TSV and CSV tables, JSON records, raw JSON).
class TextAsset : public Asset {
  VESTREL_OBJECT(TextAsset, Asset)
 public:
  TextAsset() = default;
  TextAsset(std::string name, std::string text) : text_(std::move(text)) {
    SetName(std::move(name));
  }

  const std::string& text() const { return text_; }
  std::string_view bytes() const { return text_; }

 private:
  std::string text_;
};

}  // namespace engine
