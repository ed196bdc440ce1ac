/*
 * Reveals a string one UTF-8 character at a time by appending to a label, each new text replacing
 * the one in progress.
 */
#include "lobby/story/TypeWriter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Text.h"

namespace Vestrel {

void TypeWriter::Awake() {
  text = engine::Ref<engine::Text>(gameObject()->GetComponent<engine::Text>());
  if (engine::Text* label = text.Get()) label->SetText({});
}

void TypeWriter::TypeWrite(std::string content) {
  engine::Text* label = text.Get();
  if (!label) {
    engine::Log::Error("type writer without a text label on " + gameObject()->name());
    return;
  }
  label->SetText({});
  // Stopped before the new typing starts, since both would append to the same label and mix their
  // characters.
  StopAllRoutines();
  StartRoutine(Type(std::move(content)));
}

engine::Routine TypeWriter::Type(std::string content) {
  size_t pos = 0;
  while (pos < content.size()) {
    size_t start = pos;
    engine::utf8::Next(content, pos);
    // Ends the loop if the decoder did not advance, which would otherwise repeat forever.
    if (pos <= start) break;
    engine::Text* label = text.Get();
    if (!label) co_return;
    std::string shown = label->text();
    shown.append(content, start, pos - start);
    label->SetText(std::move(shown));
    co_await wait;
  }
}

VESTREL_TYPE(TypeWriter) { type.Method("TypeWrite", &TypeWriter::TypeWrite); }

}  // namespace Vestrel
