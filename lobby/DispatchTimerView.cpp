/*
 * Builds the list of missions on the dispatch screen and runs the countdown on a mission's button.
 * DispatchCanvasBehaviour::Awake needs LoadedData::dispatchBundle to be open already; it sorts the
 * bundle's templates by the number in their names and copies them under `content`.
 * DispatchTimerView shows either a name or a running time, and both Show methods stop the current
 * coroutine first so that two never write the same text. DispatchTime formats the seconds.
 */
#include "lobby/DispatchTimerView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "client/ui/Localizer.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

namespace {

struct Parts {
  long long hours, minutes, seconds;
};

// Fractions are cut off: 3725.9 gives 1 hour, 2 minutes, 5 seconds. Zero and negative input give
// all zeros, and whole days drop out of the hours.
Parts Split(double seconds) {
  const long long total = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
  return {(total / 3600) % 24, (total / 60) % 60, total % 60};
}

std::string TwoDigits(long long value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02lld", value);
  return buffer;
}

}  // namespace

// Leaves out the hours when they are zero: 125 gives "02m:05s", 3725 gives "01h:02m:05s".
std::string DispatchTime::Duration(double seconds) {
  const Parts p = Split(seconds);
  if (p.hours == 0) return TwoDigits(p.minutes) + "m:" + TwoDigits(p.seconds) + "s";
  return Countdown(seconds);
}

// Keeps all three parts, so the text has the same shape through the whole countdown: 59 gives
// "00h:00m:59s".
std::string DispatchTime::Countdown(double seconds) {
  const Parts p = Split(seconds);
  return TwoDigits(p.hours) + "h:" + TwoDigits(p.minutes) + "m:" + TwoDigits(p.seconds) + "s";
}

// ---- DispatchCanvasBehaviour

std::optional<long long> DispatchCanvasBehaviour::OrderNumber(std::string_view templateName) {
  // The number must fill everything after the first space: "Garden 12" gives 12, while "Garden",
  // "Garden 1b" and "Old Garden 3" give none.
  const size_t space = templateName.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view rest = templateName.substr(space + 1);
  long long value = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  return value;
}

void DispatchCanvasBehaviour::Order(std::vector<engine::GameObject*>& ordered) {
  for (const engine::GameObject* t : ordered)
    if (!OrderNumber(t->name()))
      engine::Log::Error("dispatch template without a number: " + t->name());
  // Numbers are compared by value, so "Garden 2" comes before "Garden 10", which a comparison of
  // names would reverse. Equal numbers keep the bundle's order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const engine::GameObject* a, const engine::GameObject* b) {
                     std::optional<long long> na = OrderNumber(a->name());
                     std::optional<long long> nb = OrderNumber(b->name());
                     if (na && nb) return *na < *nb;
                     // Reached only when at least one number is missing, so a difference means
                     // that exactly one name has a number.
                     if (na != nb) return na.has_value();  // numbered first
                     return a->name() < b->name();
                   });
}

void DispatchCanvasBehaviour::Awake() {
  // The mission views play their maids' lines through this source.
  if (auto* source = GetComponent<engine::AudioSource>()) {
    engine::AudioMixer* mixer = LoadedData::audioMixer.Get();
    std::vector<engine::AudioMixerGroup*> groups =
        mixer ? mixer->FindMatchingGroups(VOICE_GROUP) : std::vector<engine::AudioMixerGroup*>{};
    // Without a mixer or a matching group the source keeps the output it had.
    if (!groups.empty())
      source->outputAudioMixerGroup = engine::Ref<engine::AudioMixerGroup>(groups.front());
  }
  engine::AssetBundle* bundle = LoadedData::dispatchBundle;
  engine::Transform* parent = content.Get();
  if (!bundle || !parent) {
    engine::Log::Error("dispatch: no bundle or no content");
    return;
  }
  engine::Result<std::vector<engine::GameObject*>> templates =
      bundle->LoadAllAssets<engine::GameObject>();
  if (!templates) {
    engine::Log::Error(templates.errorMessage());
    return;
  }
  std::vector<engine::GameObject*> ordered = templates.value();
  Order(ordered);
  // The copies keep their template's name ("Garden 1"), so that the screen's parts can be found
  // by name.
  for (const engine::GameObject* t : ordered) engine::Instantiate(*t, parent)->SetName(t->name());
}

// ---- DispatchTimerView

void DispatchTimerView::Awake() {
  // Looked up once here; the key itself is shown when it has no term.
  finishedText = Localizer::KeyToTerm(DONE_KEY).value_or(DONE_KEY);
  if (!textUI)
    textUI = engine::Ref<engine::Text>(gameObject()->GetComponentInChildren<engine::Text>(true));
  if (!button) button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  if (!buttonImage) buttonImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
}

void DispatchTimerView::ShowDispatchName(const std::string& dispatchKey) {
  // A countdown left running would overwrite the name at its next tick.
  StopAllRoutines();
  if (engine::Text* text = textUI.Get())
    text->SetText(Localizer::KeyToTerm(dispatchKey).value_or(dispatchKey));
  if (engine::Image* image = buttonImage.Get()) image->SetSprite(normalButtonSprite.Get());
  if (engine::Button* b = button.Get()) b->SetInteractable(true);
}

// A length of zero or less skips the loop in Countdown, so the finished state and the event come
// without a wait.
void DispatchTimerView::ShowTimeLength(float seconds) {
  StopAllRoutines();
  if (engine::Button* b = button.Get()) b->SetInteractable(false);
  timeLength = seconds;
  StartRoutine(Countdown());
}

engine::Routine DispatchTimerView::Countdown() {
  engine::WaitForSecondsRealtime second(1);
  // Counts ticks of one second: 2.5 shows 2, 1 and 0 seconds, then finishes after the third wait.
  while (timeLength > 0) {
    if (engine::Text* text = textUI.Get()) text->SetText(DispatchTime::Countdown(timeLength));
    timeLength -= 1;
    co_await second;
  }
  if (engine::Text* text = textUI.Get()) text->SetText(finishedText);
  if (engine::Button* b = button.Get()) b->SetInteractable(true);
  if (engine::Image* image = buttonImage.Get()) image->SetSprite(completeButtonSprite.Get());
  // Invoked last, so listeners find the button already pressable with its finished text, and
  // nothing here overwrites what they change.
  Finished.Invoke();
}

VESTREL_TYPE(DispatchCanvasBehaviour) { type.Field("content", &DispatchCanvasBehaviour::content); }

// finishedText and timeLength are not registered, as Awake and ShowTimeLength set them at run
// time.
VESTREL_TYPE(DispatchTimerView) {
  type.Field("normalButtonSprite", &DispatchTimerView::normalButtonSprite);
  type.Field("completeButtonSprite", &DispatchTimerView::completeButtonSprite);
  type.Field("textUI", &DispatchTimerView::textUI);
  type.Field("button", &DispatchTimerView::button);
  type.Field("buttonImage", &DispatchTimerView::buttonImage);
}

}  // namespace Vestrel
