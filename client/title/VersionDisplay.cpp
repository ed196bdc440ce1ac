/*
 * Copies the platform's application version into the Text component on the same object, and does
 * nothing if there is none.
 */
#include "client/title/VersionDisplay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

namespace Vestrel::Client {

VESTREL_TYPE(VersionDisplay) {}

void VersionDisplay::Awake() {
  if (engine::Text* text = gameObject()->GetComponent<engine::Text>())
    text->SetText(std::string(engine::Platform::ApplicationVersion()));
}

}  // namespace Vestrel::Client
