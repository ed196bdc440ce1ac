/*
 * Exercises a dropdown and a text field the way a user would, with clicks, typed text and key
 * presses injected into the input and processed by stepping the engine. Listeners collect the
 * reported values in vectors, so the tests check both the final state and which notifications were
 * sent.
 */
#include <gtest/gtest.h>

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class DropdownTest : public enginetest::UiFixture {
 protected:
  GameObject* canvas = UiFactory::CreateCanvas("Tool", 0);
  Dropdown* dropdown = UiFactory::CreateDropdown(canvas, "Units", {0, 100}, {200, 30});
  std::vector<int> changes;
  void SetUp() override {
    // The options are added before the listener, so nothing from the set-up can end up in the
    // recorded changes.
    dropdown->AddOptions({"MAID_ROVEZOD", "MAID_AKINA", "MAID_BREE"});
    dropdown->onValueChanged().Add([this](int v) { changes.push_back(v); });
  }
};

TEST_F(DropdownTest, PickingAnOptionFromTheOpenListChangesTheValue) {
  EXPECT_EQ(dropdown->captionText()->text(), "MAID_ROVEZOD");
  Click(CenterOf(dropdown->gameObject()));
  ASSERT_TRUE(dropdown->isExpanded());
  // The item objects are fetched after opening, as they stand for the list on screen.
  std::vector<GameObject*> items = dropdown->itemObjects();
  ASSERT_EQ(items.size(), 3u);
  Click(CenterOf(items[2]));
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(dropdown->captionText()->text(), "MAID_BREE");
  EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(DropdownTest, ClickingElsewhereClosesTheListWithoutAChange) {
  Click(CenterOf(dropdown->gameObject()));
  ASSERT_TRUE(dropdown->isExpanded());
  Click({20, 20});
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, ValuesStayInRange) {
  dropdown->SetValue(7);
  // With three options 7 is clamped to the last index, 2, and that clamped value is what listeners
  // receive. The silent setter clamps -1 to 0 in the same way, which is why the recorded changes
  // stay at one entry.
  EXPECT_EQ(dropdown->value(), 2);
  dropdown->SetValueWithoutNotify(-1);
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(changes, std::vector<int>{2});
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->captionText()->text(), "");
  Click(CenterOf(dropdown->gameObject()));
  EXPECT_FALSE(dropdown->isExpanded()) << "nothing to choose from";
}

class InputFieldTest : public enginetest::UiFixture {
 protected:
  GameObject* canvas = UiFactory::CreateCanvas("Coupon", 0);
  InputField* field = UiFactory::CreateInputField(canvas, "CodeInput", {0, 0}, {240, 36});
  std::vector<std::string> ended;
  void SetUp() override {
    field->onEndEdit().Add([this](std::string t) { ended.push_back(t); });
  }
  void Focus() { Click(CenterOf(field->gameObject())); }
  void Type(const std::string& text) {
    input.InjectText(text);
    engine.Step();
  }
  // Press and release take a frame each, so a following call counts as a fresh press.
  void Key(KeyCode key) {
    input.InjectKey(key, true);
    engine.Step();
    input.InjectKey(key, false);
    engine.Step();
  }
};

TEST_F(InputFieldTest, TypingEditsTheTextAndReturnEndsTheEdit) {
  Focus();
  ASSERT_TRUE(field->isFocused());
  Type("마스터");
  Type("ab");
  // Removes the "b" just typed, one character and not the whole last input.
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "마스터a");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"마스터a"});
  EXPECT_EQ(field->textComponent()->text(), "마스터a") << "no caret once the edit ended";
}

TEST_F(InputFieldTest, TheLimitCountsUtf16UnitsAndControlsAreDropped) {
  field->SetCharacterLimit(4);
  Focus();
  // The newline and tab are dropped without using up the limit, so four Korean characters fit and
  // the fifth is refused.
  Type("가나\n\t다라마");
  EXPECT_EQ(field->text(), "가나다라");
  // The limit also applies to text set from code: three emoji are six units, and two of them fill
  // the four allowed.
  field->SetText("😀😀😀");
  EXPECT_EQ(field->text(), "😀😀") << "each of these counts two units";
}

TEST_F(InputFieldTest, EscapeRestoresAndClickingElsewhereKeeps) {
  field->SetText("old");
  Focus();
  Type("er");
  // Escape throws away "er" and restores the text from when the field was focused. The edit still
  // ends with a notification, which is why "old" is the first entry in the list.
  Key(KeyCode::Escape);
  EXPECT_EQ(field->text(), "old");
  Focus();
  Type("!");
  Click({10, 10});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "old!");
  EXPECT_EQ(ended, (std::vector<std::string>{"old", "old!"}));
}

TEST_F(InputFieldTest, TypedTagsAreShownNotObeyed) {
  // With rich text on, this tag would make the content fully transparent and the user could not
  // see what was entered.
  field->SetText("<color=#ffffff00>hidden</color>");
  Text* shown = field->textComponent();
  EXPECT_FALSE(shown->supportRichText());
  EXPECT_EQ(shown->text(), "<color=#ffffff00>hidden</color>");
}

TEST_F(InputFieldTest, NotInteractableFieldsDoNotFocus) {
  field->SetInteractable(false);
  Focus();
  EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace engine
