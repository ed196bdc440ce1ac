/*
 * Applies the catalogue's font a single time, at creation; nothing here follows a later change of
 * LoadedData::Font.
 */
#include "client/ui/SetTextFont.h"

#include "data/catalogue/LoadedData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Vestrel {

void SetTextFont::Awake() {
  engine::Text* text = GetComponent<engine::Text>();
  if (text && LoadedData::Font) text->SetFont(LoadedData::Font.Get());
}

VESTREL_TYPE(SetTextFont) {}

}  // namespace Vestrel
