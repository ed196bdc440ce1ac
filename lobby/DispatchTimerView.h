#pragma once
// The dispatch screen's list and a mission's timer button.
//
// DispatchCanvasBehaviour: routes the sound source on its own object to the game mixer's first
// "Voice" group and instantiates every template of the dispatch bundle under `content`,
// ordered by the whole number after the first space of the template's name ("Mission 2" before
// "Mission 10"); each copy keeps its template's name. A name without such a number is logged and
// listed after the numbered ones, in name order.
//
// DispatchTimerView: shows the mission's name while idle; ShowTimeLength counts down once a
// second of real time ("01h:13m:20s"); at 0 or below it shows the translation of
// "DISPATCH_DONE_BUTTON", becomes the interactable collect button and raises Finished.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Vestrel {

namespace DispatchTime {
// "{0:D2}m:{1:D2}s" when the hour part is 0, else "{0:D2}h:{1:D2}m:{2:D2}s"; the hour part counts
// 0 to 23 (whole days are not shown). Fractions of a second are dropped.
std::string Duration(double seconds);
// Always with hours: "{0:D2}h:{1:D2}m:{2:D2}s", hour part 0 to 23.
std::string Countdown(double seconds);
}  // namespace DispatchTime

class DispatchCanvasBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(DispatchCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr const char* VOICE_GROUP = "Voice";

  engine::Ref<engine::Transform> content;

  void Awake() override;

  // The number after the first space of a template's name, or nothing.
  static std::optional<long long> OrderNumber(std::string_view templateName);
  // Puts the templates in list order (names without a number logged, last).
  static void Order(std::vector<engine::GameObject*>& templates);
};

class DispatchTimerView : public engine::Behaviour {
  VESTREL_OBJECT(DispatchTimerView, engine::Behaviour)
 public:
  static constexpr const char* DONE_KEY = "DISPATCH_DONE_BUTTON";

  engine::Ref<engine::Sprite> normalButtonSprite;
  engine::Ref<engine::Sprite> completeButtonSprite;
  engine::Event<> Finished;
  engine::Ref<engine::Text> textUI;
  float timeLength = 0;
  std::string finishedText;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> buttonImage;

  void Awake() override;
  void ShowDispatchName(const std::string& dispatchKey);
  void ShowTimeLength(float seconds);

 private:
  engine::Routine Countdown();
};

}  // namespace Vestrel
