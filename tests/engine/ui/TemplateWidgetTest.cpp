/*
 * Checks that event bindings written in a JSON template work in its copies and survive being
 * written out again. The text is read into a template, Instantiate makes a live copy, and a click
 * on a widget of the copy goes through its binding to the AlertBox on the copy's root. Listeners
 * added from code are a separate list that belongs to one widget and is not copied.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/scene/TemplateFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// The receiving end of bindings in a template, as an alert box or a settings screen has it.
class AlertBox : public Behaviour {
  VESTREL_OBJECT(AlertBox, Behaviour)
 public:
  int closes = 0;
  int frameRate = 0;
  void Close() { ++closes; }
  // Takes an int although a toggle's event carries a bool: the value comes from the argument
  // stored in the binding.
  void SetFrameRate(int fps) { frameRate = fps; }
};
// Bindings find methods by the names registered here, so these strings have to match the "method"
// entries in the JSON below.
VESTREL_TYPE(AlertBox) {
  type.Method("Close", &AlertBox::Close);
  type.Method("SetFrameRate", &AlertBox::SetFrameRate);
}

// The target path ".." leads from the widget to its parent, the root object that carries the
// AlertBox. Since it is relative, it finds the matching box in each copy.
constexpr const char* ALERT = R"({
  "name": "ErrorAlertBox", "layer": "UI",
  "components": [ {"type": "RectTransform"},
                  {"type": "Canvas", "fields": {"sortingOrder": 100}},
                  {"type": "AlertBox"} ],
  "children": [
    { "name": "OkButton",
      "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": {"x": 160, "y": 48}}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [
          {"target": {"path": ".."}, "component": "AlertBox", "method": "Close"} ]}} ] },
    { "name": "Fps60",
      "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": {"x": 0, "y": 100},
                                             "sizeDelta": {"x": 40, "y": 40}}},
        {"type": "Image"},
        {"type": "Toggle", "fields": {"onValueChanged": [
          {"target": {"path": ".."}, "component": "AlertBox", "method": "SetFrameRate",
           "argument": 60} ]}} ] } ] })";

class TemplateWidgetTest : public enginetest::UiFixture {};

TEST_F(TemplateWidgetTest, BindingsFromTheTemplateRunInEveryCopyAlongsideCodeListeners) {
  Result<std::unique_ptr<GameObject>> tmpl = TemplateFile::Read(ALERT, "ErrorAlertBox.json");
  ASSERT_TRUE(tmpl.ok()) << tmpl.errorMessage();
  auto* templateButton = tmpl.value()->FindChild("OkButton")->GetComponent<Button>();
  int templateListenerCalls = 0;
  // Added before the copy is made; in the other order the check for an empty listener list on the
  // copy would prove nothing.
  templateButton->onClick().Add([&] { ++templateListenerCalls; });

  GameObject* box = Instantiate(*tmpl.value());
  auto* button = box->FindChild("OkButton")->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->onClick().listenerCount(), 0u) << "code listeners stay with their widget";
  std::vector<std::string> order;
  // Notes the number of closes at the moment the listener runs. If listeners ran before bindings,
  // the text would say 0.
  button->onClick().Add([&] {
    order.push_back(Str("listener after ", box->GetComponent<AlertBox>()->closes, " close"));
  });

  Click(CenterOf(button->gameObject()));
  auto* alert = box->GetComponent<AlertBox>();
  EXPECT_EQ(alert->closes, 1) << "the binding reached the copy, not the template";
  // The template has an AlertBox of its own, so a binding that still pointed there would be
  // counted here.
  EXPECT_EQ(tmpl.value()->GetComponent<AlertBox>()->closes, 0);
  EXPECT_EQ(order, std::vector<std::string>{"listener after 1 close"}) << "bindings first";
  EXPECT_EQ(templateListenerCalls, 0);

  // No pointer is involved this time. The listener runs again as well, which is why its log is
  // compared before this line.
  button->onClick().Invoke();
  EXPECT_EQ(alert->closes, 2) << "raising the event from code runs the bindings too";

  // The toggle starts off, so one click changes its value and raises the event.
  Click(CenterOf(box->FindChild("Fps60")));
  EXPECT_EQ(alert->frameRate, 60) << "the binding's constant argument";
}

TEST_F(TemplateWidgetTest, WidgetsWriteTheirBindingsBack) {
  Result<std::unique_ptr<GameObject>> tmpl = TemplateFile::Read(ALERT, "ErrorAlertBox.json");
  ASSERT_TRUE(tmpl.ok()) << tmpl.errorMessage();
  std::string written = TemplateFile::Write(*tmpl.value());
  // Matches the text exactly, including the space after the colon, so it depends on how the writer
  // formats JSON.
  EXPECT_NE(written.find("\"method\": \"Close\""), std::string::npos) << written;
  Result<std::unique_ptr<GameObject>> again = TemplateFile::Read(written, "written");
  ASSERT_TRUE(again.ok()) << again.errorMessage();
  // Reading the output again shows that the binding is still understood, and the count of 1 that
  // it was neither lost nor doubled.
  EXPECT_EQ(
      again.value()->FindChild("OkButton")->GetComponent<Button>()->onClick().bindings().size(),
      1u);
}

}  // namespace
}  // namespace engine
