/*
 * Builds small user interface objects on a canvas, drives them with clicks, frame steps and
 * activation, and checks what the widgets then show. The fixture loads a scene and creates the
 * canvas before each test, and the engine object advances time, so delays and layouts can be
 * checked frame by frame. Several widgets do their setup when enabled, which is why many tests
 * deactivate an object, fill in the component's fields and then activate it. The scene, log level
 * and loaded bundles are shared state that the fixture sets up or restores.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "client/ui/ButtonDoubleClickAfterSeconds.h"
#include "client/ui/DotableObject.h"
#include "client/ui/DropdownBehaviour.h"
#include "client/ui/GridLayoutGroup.h"
#include "client/ui/InverseAlphaRaycast.h"
#include "client/ui/MaidPortraitButtonStarViewBehaviour.h"
#include "client/ui/QuestionMarkBehaviour.h"
#include "client/ui/RandomAnimNumber.h"
#include "client/ui/RectTransformMoving.h"
#include "client/ui/SetToggleImage.h"
#include "client/ui/StageStarViewBehaviour.h"
#include "client/ui/StarViewBehaviour.h"
#include "client/ui/TabButton.h"
#include "client/ui/TabGroup.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "tests/client/ui/LocalizerFixture.h"

namespace {

using namespace Vestrel;

using engine::GameObject;
using engine::RectTransform;
using engine::UiFactory;
using engine::Vector2;

// Adds a running engine, a scene and a canvas to the localizer fixture.
class WidgetsTest : public LocalizerTest {
 protected:
  void SetUp() override {
    LocalizerTest::SetUp();
    // The minimum level is set through static calls and outlives the test object, so it is saved
    // here and put back in TearDown.
    logLevel = engine::Log::MinimumLevel();
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    engine::SceneManager::RegisterScene("Widgets", [](engine::Scene&) { return engine::Ok(); });
    // A failed load leaves SetUp at once, before the canvas is created.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Widgets"));
    canvas = UiFactory::CreateCanvas("Canvas");
  }
  void TearDown() override {
    // Bundles stay loaded beyond the test object, and the star view test expects to start without
    // one.
    engine::AssetBundle::UnloadAll();
    engine::Log::SetMinimumLevel(logLevel);
    LocalizerTest::TearDown();
  }

  engine::LogLevel logLevel = engine::LogLevel::Info;

  // Being a member, it exists before SetUp loads the scene and lasts until after TearDown.
  engine::testing::TestEngine engine{1.0f / 60};
  GameObject* canvas = nullptr;
};

// Clicks at `first` seconds after the button was enabled and `gap` seconds later.
TEST_F(WidgetsTest, DoubleClickGuardTimings) {
  struct Case {
    float first;
    float gap;
    int raised;
  };
  // The five seconds are measured at the second click: 4.8 + 0.3 = 5.1 counts, 2.0 + 0.1 = 2.1
  // does not. The pair limit lies between the gaps of 0.3 and 0.6 seconds.
  const Case cases[] = {
      {6.0f, 0.3f, 1},  // quick pair once the five seconds have passed
      {6.0f, 0.6f, 0},  // too slow
      {2.0f, 0.1f, 0},  // too soon after enabling
      {4.8f, 0.3f, 1},  // the second click comes after the five seconds: it counts
  };
  for (const Case& c : cases) {
    engine::Button* button = UiFactory::CreateButton(canvas, "Button", "x", {0, 0}, {100, 40});
    auto* guard = button->gameObject()->AddComponent<ButtonDoubleClickAfterSeconds>();
    int raised = 0;
    int64_t raisedFrame = -1;
    // The callback refers to locals of this loop pass, so the button is destroyed before the pass
    // ends.
    guard->OnButtonDoubleClick.Add([&] {
      ++raised;
      raisedFrame = engine::Time::frameCount();
    });
    engine.RunFor(c.first);
    button->Click();
    engine.RunFor(c.gap);
    button->Click();
    // Read before time moves on, because the event is expected exactly one frame after this click.
    int64_t secondClickFrame = engine::Time::frameCount();
    // Leaves time both for the event and for the click count to run out; the count must be back at
    // 0 whether or not the event was raised.
    engine.RunFor(1);
    EXPECT_EQ(raised, c.raised) << c.first << " + " << c.gap;
    if (c.raised) {
      EXPECT_EQ(raisedFrame, secondClickFrame + 1) << "the frame after the click";
    }
    EXPECT_EQ(guard->clickCount, 0);
    engine::Destroy(button->gameObject());
    engine.Step();
  }
}

TEST_F(WidgetsTest, DoubleClickGuardRestartsItsFiveSecondsOnEveryEnable) {
  engine::Button* button = UiFactory::CreateButton(canvas, "Button", "x", {0, 0}, {100, 40});
  auto* guard = button->gameObject()->AddComponent<ButtonDoubleClickAfterSeconds>();
  int raised = 0;
  guard->OnButtonDoubleClick.Add([&] { ++raised; });
  engine.RunFor(6);
  // Switching off and on within one frame is enough to restart the wait, though the button has
  // been enabled for six seconds.
  button->gameObject()->SetActive(false);
  button->gameObject()->SetActive(true);
  engine.RunFor(1);
  button->Click();
  // Two clicks in the same frame are a pair; this one fails only because one second has passed
  // since the last enable.
  button->Click();
  engine.RunFor(1);
  EXPECT_EQ(raised, 0);
  // Since that enable, 1 + 1 + 4 = 6 seconds have now passed, so the next pair counts.
  engine.RunFor(4);
  button->Click();
  button->Click();
  // Two frames cover the one-frame delay between the second click and the event.
  engine.StepFrames(2);
  EXPECT_EQ(raised, 1);
}

class GridTest : public WidgetsTest {
 protected:
  // A grid element of `width` x 400 with `children` children, enabled after it is set up.
  GridLayoutGroup* MakeGrid(float width, Vector2 cell, LayoutGroup::Alignment alignment,
                            int children) {
    GameObject* element = UiFactory::CreateElement(canvas, "Grid", {0, 0}, {width, 400});
    // Inactive while the fields are set and the children added, so the component is not enabled
    // with default values.
    element->SetActive(false);
    auto* grid = element->AddComponent<GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = {10, 10};
    grid->childAlignment = alignment;
    // The children start at 1 x 1, so a size equal to the cell proves that the layout resized
    // them.
    for (int i = 0; i < children; ++i)
      UiFactory::CreateElement(element, engine::Str("Cell", i), {0, 0}, {1, 1});
    element->SetActive(true);
    return grid;
  }
  // The cast gives null for a plain transform; the children here come from
  // UiFactory::CreateElement, and `i` must be below the child count.
  static RectTransform* Child(GridLayoutGroup* grid, int i) {
    return dynamic_cast<RectTransform*>(grid->transform()->GetChild(i));
  }
};

TEST_F(GridTest, PlacesChildrenByColumnRowAndAlignment) {
  using A = LayoutGroup::Alignment;
  // `child6` is the expected position of the last child, `anchor` the point expected as both
  // anchor and pivot.
  struct Case {
    A alignment;
    Vector2 child6;
    Vector2 anchor;
  };
  // 500 wide, cells 100 x 50, spacing 10: five columns; 7 children, child 6 in column 1, row 1.
  const Case cases[] = {
      {A::upperLeft, {110, -60}, {0, 1}},
      {A::upperRight, {-110, -60}, {1, 1}},
      {A::lowerLeft, {110, 60}, {0, 0}},
      {A::lowerRight, {-110, 60}, {1, 0}},
      {A::middleCenter, {10, -60}, {0.5f, 0.5f}},  // c - (7 mod 5) div 2 = 0; r - (7 div 5) div 2 =
                                                   // 1
      {A::upperCenter, {10, -60}, {0.5f, 1}},
  };
  for (const Case& c : cases) {
    // Columns are 500 / 100 = 5 without counting the spacing; with it, five cells would need 540.
    // Child 6 is at column 6 mod 5 = 1 and row 6 div 5 = 1, so it lies 1 * 110 across and 1 * 60
    // down, with the sign flipped for right and lower alignments. Centring shifts only the cell
    // part: x is 0 * 100 + 1 * 10 = 10.
    GridLayoutGroup* grid = MakeGrid(500, {100, 50}, c.alignment, 7);
    // The layout runs in the step, not on activation alone, so positions are read after it.
    engine.Step();
    EXPECT_EQ(grid->ColumnCount(), 5);
    RectTransform* child = Child(grid, 6);
    EXPECT_EQ(child->anchoredPosition(), c.child6) << static_cast<int>(c.alignment);
    // Anchor and pivot share one point, so the position is the distance from that corner or centre
    // of the grid.
    EXPECT_EQ(child->anchorMin(), c.anchor);
    EXPECT_EQ(child->pivot(), c.anchor);
    EXPECT_EQ(child->sizeDelta(), (Vector2{100, 50}));
    engine::Destroy(grid->gameObject());
    engine.Step();
  }
}

TEST_F(GridTest, ACellWiderThanTheGridOrAGridWithoutWidthGivesOneColumn) {
  for (float width : {50.0f, 0.0f}) {
    // 50 / 100 and 0 / 100 both round down to 0 columns, which must be raised to 1 because the
    // column count is used as a divisor.
    GridLayoutGroup* grid = MakeGrid(width, {100, 50}, LayoutGroup::Alignment::middleCenter, 3);
    engine.Step();
    EXPECT_EQ(grid->ColumnCount(), 1) << width;
    // One column, three rows: c - (3 mod 1) div 2 = 0; middle rows around r - (3 div 1) div 2.
    EXPECT_EQ(Child(grid, 0)->anchoredPosition(), (Vector2{0, 50})) << width;
    // The cell part uses the shifted row and the spacing the plain row: child 2 is at -((2 - 1) *
    // 50 + 2 * 10) = -70, child 0 at -((0 - 1) * 50 + 0) = 50.
    EXPECT_EQ(Child(grid, 2)->anchoredPosition(), (Vector2{0, -70})) << width;
    engine::Destroy(grid->gameObject());
    engine.Step();
  }
  // No cell width: nothing is placed or resized.
  GridLayoutGroup* grid = MakeGrid(500, {0, 50}, LayoutGroup::Alignment::upperLeft, 2);
  // A position the layout would not produce, so finding it unchanged after a step shows that no
  // layout took place.
  Child(grid, 1)->SetAnchoredPosition({7, 7});
  engine.Step();
  EXPECT_EQ(Child(grid, 1)->anchoredPosition(), (Vector2{7, 7}));
  EXPECT_EQ(Child(grid, 1)->sizeDelta(), (Vector2{1, 1}));
}

TEST_F(GridTest, LaysOutAgainWhileTheChildCountDiffersFromTheConfiguredOne) {
  GridLayoutGroup* grid = MakeGrid(500, {100, 50}, LayoutGroup::Alignment::upperLeft, 2);
  // Two children against a configured three: the counts differ, so the next step lays out and
  // records both transforms.
  grid->childCount = 3;
  engine.Step();
  EXPECT_EQ(grid->childTransforms.size(), 2u);
  // The third child makes the counts equal, so the marker position set below must survive the
  // step.
  UiFactory::CreateElement(grid->gameObject(), "Late", {0, 0}, {1, 1});
  Child(grid, 1)->SetAnchoredPosition({7, 7});
  engine.Step();
  EXPECT_EQ(Child(grid, 1)->anchoredPosition(), (Vector2{7, 7})) << "count matches: no layout";
  // A fourth child makes them differ again. It lands in column 3, at 3 * (100 + 10) = 330.
  UiFactory::CreateElement(grid->gameObject(), "Later", {0, 0}, {1, 1});
  engine.Step();
  EXPECT_EQ(grid->childTransforms.size(), 4u);
  EXPECT_EQ(Child(grid, 3)->anchoredPosition(), (Vector2{330, 0}));
}

TEST_F(WidgetsTest, TabsShowTheChosenPageWithTheSelectedSprite) {
  using Vestrel::Client::UI::InstantiatedTabButton;
  using Vestrel::Client::UI::TabButton;
  using Vestrel::Client::UI::TabGroup;
  // Only the addresses of these sprites matter; the checks compare pointers.
  engine::Sprite selected, unselected;
  GameObject* groupObject = UiFactory::CreateElement(canvas, "Tabs", {0, 0}, {400, 60});
  // Activating the group selects a tab, so it stays inactive until the tabs, pages and sprites are
  // in place.
  groupObject->SetActive(false);
  auto* group = groupObject->AddComponent<TabGroup>();
  group->selectedTabImage = &selected;
  group->unselectedTabImage = &unselected;
  std::vector<TabButton*> tabs;
  std::vector<GameObject*> pages;
  for (int i = 0; i < 3; ++i) {
    engine::Image* image =
        UiFactory::CreateImage(groupObject, engine::Str("Tab", i), {0, 0}, {80, 40});
    // Only the last tab is of the derived type, so the test can tell which kind of click raises
    // the static event.
    TabButton* tab = i == 2 ? image->gameObject()->AddComponent<InstantiatedTabButton>()
                            : image->gameObject()->AddComponent<TabButton>();
    tab->tapGroup = group;
    pages.push_back(UiFactory::CreateElement(canvas, engine::Str("Page", i), {0, 0}, {10, 10}));
    tab->page = pages.back();
    group->tabButtons.emplace_back(tab);
    tabs.push_back(tab);
  }
  groupObject->SetActive(true);
  // The state of the pages in tab order, so one comparison shows both that the chosen page is
  // visible and that the others are hidden.
  auto shown = [&] {
    std::vector<bool> out;
    for (GameObject* page : pages) out.push_back(page->activeSelf());
    return out;
  };
  // The first tab is selected by activation alone, before a click.
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(tabs[0]->Image()->sprite(), &selected);
  EXPECT_EQ(tabs[1]->Image()->sprite(), &unselected);

  // The event is static and so shared by the instances of the class; the canvas is passed along
  // with the listener.
  InstantiatedTabButton* raised = nullptr;
  InstantiatedTabButton::tabButtonEvent.Add(engine::Ref<engine::Object>(canvas),
                                            [&](InstantiatedTabButton* tab) { raised = tab; });
  tabs[1]->Click();
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  // A plain tab switches pages but does not raise the event.
  EXPECT_EQ(raised, nullptr);
  tabs[2]->Click();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(tabs[2]->Image()->sprite(), &selected);
  EXPECT_EQ(tabs[1]->Image()->sprite(), &unselected);
  EXPECT_EQ(raised, tabs[2]);

  GameObject* empty = UiFactory::CreateElement(canvas, "NoTabs", {0, 0}, {10, 10});
  // The object is already active, so the component is enabled as it is added, with an empty tab
  // list.
  EXPECT_NE(empty->AddComponent<TabGroup>(), nullptr) << "an empty group selects nothing";
}

TEST_F(WidgetsTest, StarRows) {
  engine::Sprite full, blank;
  auto images = [&](int n) {
    std::vector<engine::Ref<engine::Image>> out;
    for (int i = 0; i < n; ++i)
      out.emplace_back(UiFactory::CreateImage(canvas, engine::Str("Star", i), {0, 0}, {10, 10}));
    return out;
  };
  auto* portrait = canvas->AddComponent<MaidPortraitButtonStarViewBehaviour>();
  portrait->starImages = images(6);
  portrait->fullStarSprite = &full;
  portrait->blankStarSprite = &blank;
  // Draws the row as text: '-' for a hidden image, '*' for a full star and 'o' for a blank one.
  auto row = [&] {
    std::string out;
    for (auto& image : portrait->starImages)
      out += !image->gameObject()->activeSelf() ? '-' : image->sprite() == &full ? '*' : 'o';
    return out;
  };
  // The first number is how many images are shown, the second how many are full. Six full stars
  // with four shown gives "****--", so the surplus is cut off without touching the hidden images.
  portrait->ShowStars(4, 6);
  EXPECT_EQ(row(), "****--");
  // Five shown, two of them full: two '*', three 'o' and one hidden image. The fifth image was
  // hidden by the call before and must come back.
  portrait->ShowStars(5, 2);
  EXPECT_EQ(row(), "**ooo-");
  portrait->ShowStars(6, 6);
  EXPECT_EQ(row(), "******");

  auto* stage = canvas->AddComponent<StageStarViewBehaviour>();
  stage->starImages = images(3);
  stage->fullStar = &full;
  stage->blankStar = &blank;
  stage->ShowStars(2);
  EXPECT_EQ(stage->starImages[1]->sprite(), &full);
  EXPECT_EQ(stage->starImages[2]->sprite(), &blank);
  engine::LogCapture log;
  // More stars than the three images: the call logs its message once and returns without changing
  // a sprite.
  stage->ShowStars(4);
  EXPECT_EQ(log.Count("별의 갯수는 3 개를 넘길 수 없습니다."), 1u);
  EXPECT_EQ(stage->starImages[1]->sprite(), &full) << "unchanged";
}

TEST_F(WidgetsTest, StarViewCopiesTheInterfaceTemplatesAndEmptiesWhenDisabled) {
  GameObject* rowObject = UiFactory::CreateElement(canvas, "Stars", {0, 0}, {200, 40});
  auto* stars = rowObject->AddComponent<StarViewBehaviour>();
  engine::LogCapture log;
  // The order is maximum, then value; 5 is above 3, so the message is logged.
  stars->ShowStars(3, 5);
  EXPECT_EQ(log.Count("값이 max값보다 클 수 없습니다"), 1u);
  stars->ShowStars(2, 1);  // no interface bundle: nothing, with an error line
  EXPECT_EQ(rowObject->transform()->childCount(), 0);
  EXPECT_TRUE(log.Contains("FullStar"));

  // The bundle is read from the build directory, so it must have been built before this test runs.
  const std::filesystem::path bundles =
      std::filesystem::path(VESTREL_BINARY_DIR) / "StreamingAssets" / "AssetBundles";
  auto ui = engine::AssetBundle::LoadFromFile((bundles / LoadedData::UI_BUNDLE).string());
  ASSERT_TRUE(ui) << ui.errorMessage();
  // The widget takes its templates from this shared pointer, so the same ShowStars call can work
  // from here on.
  LoadedData::uiBundle = ui.value();
  // Maximum 5 and value 3 give three full stars followed by two blank ones.
  stars->ShowStars(5, 3);
  ASSERT_EQ(rowObject->transform()->childCount(), 5);
  std::vector<std::string> names;
  for (int i = 0; i < 5; ++i)
    names.push_back(rowObject->transform()->GetChild(i)->gameObject()->name());
  // The "(Clone)" ending shows that the children are copies, not the bundle's own templates.
  EXPECT_EQ(names,
            (std::vector<std::string>{"FullStar(Clone)", "FullStar(Clone)", "FullStar(Clone)",
                                      "BlankStar(Clone)", "BlankStar(Clone)"}));
  rowObject->SetActive(false);
  // The children are counted only after a frame step, once the removal has taken effect.
  engine.Step();
  EXPECT_EQ(rowObject->transform()->childCount(), 0);
  rowObject->SetActive(true);
  // A count of 1 shows that no star from before the disabling is left and that the row can be
  // filled again.
  stars->ShowStars(1, 1);
  EXPECT_EQ(rowObject->transform()->childCount(), 1);
}

TEST_F(WidgetsTest, DropdownOptionsAreTranslatedInOrder) {
  // Set before the dropdown is enabled, because its options are translated at that moment.
  Localizer::SetLanguage(Language::Japanese);
  engine::Dropdown* dropdown = UiFactory::CreateDropdown(canvas, "Dropdown", {0, 0}, {200, 40});
  dropdown->gameObject()->SetActive(false);
  auto* behaviour = dropdown->gameObject()->AddComponent<DropdownBehaviour>();
  // The last key has no translation and must appear as itself, keeping its place so that option
  // indexes still match the keys.
  behaviour->dropOptionsKeys = {"QUEST_1", "GREETING", "NO_SUCH_KEY"};
  dropdown->gameObject()->SetActive(true);
  ASSERT_EQ(dropdown->options().size(), 3u);
  EXPECT_EQ(dropdown->options()[0].text, "クエスト");
  EXPECT_EQ(dropdown->options()[1].text, "こんにちは");
  EXPECT_EQ(dropdown->options()[2].text, "NO_SUCH_KEY");
}

TEST_F(WidgetsTest, SmallComponents) {
  // Toggle images: exactly one shown on each change.
  engine::Toggle* toggle = UiFactory::CreateToggle(canvas, "Toggle", {0, 0}, {40, 40});
  engine::Image* on = UiFactory::CreateImage(toggle->gameObject(), "On", {0, 0}, {10, 10});
  engine::Image* off = UiFactory::CreateImage(toggle->gameObject(), "Off", {0, 0}, {10, 10});
  // Inactive until both images are assigned, so the component is enabled with its references in
  // place.
  toggle->gameObject()->SetActive(false);
  auto* images = toggle->gameObject()->AddComponent<SetToggleImage>();
  images->onImage = on;
  images->offImage = off;
  toggle->gameObject()->SetActive(true);
  // Switched on and then off, so both directions are checked whatever state the toggle started in.
  toggle->SetIsOn(true);
  EXPECT_TRUE(on->gameObject()->activeSelf());
  EXPECT_FALSE(off->gameObject()->activeSelf());
  toggle->SetIsOn(false);
  EXPECT_FALSE(on->gameObject()->activeSelf());
  EXPECT_TRUE(off->gameObject()->activeSelf());

  // The red dot, and the button's click event handed back.
  engine::Button* button = UiFactory::CreateButton(canvas, "Mail", "Mail", {0, 0}, {80, 40});
  engine::Image* dot = UiFactory::CreateImage(button->gameObject(), "RedDot", {0, 0}, {8, 8});
  auto* dotable = button->gameObject()->AddComponent<DotableObject>();
  dotable->button = button;
  dotable->redDot = dot;
  int clicks = 0;
  // ShowDot returns a pointer to the button's own click event, so a listener added through it
  // hears the later Click.
  engine::WidgetEvent<>* clicked = dotable->ShowDot();
  ASSERT_NE(clicked, nullptr);
  clicked->Add([&] { ++clicks; });
  EXPECT_TRUE(dot->gameObject()->activeSelf());
  button->Click();
  EXPECT_EQ(clicks, 1);
  dotable->HideDot();
  EXPECT_FALSE(dot->gameObject()->activeSelf());
  // Without a button there is no event to hand back, so the result is null and callers must check
  // it.
  dotable->button = nullptr;
  EXPECT_EQ(dotable->ShowDot(), nullptr);

  // Press-and-hold tooltip.
  GameObject* mark = UiFactory::CreateElement(canvas, "Question", {0, 0}, {20, 20});
  GameObject* tooltip = UiFactory::CreateElement(canvas, "Tooltip", {0, 0}, {100, 40});
  // Hidden first, so that the press below is what shows it.
  tooltip->SetActive(false);
  auto* question = mark->AddComponent<QuestionMarkBehaviour>();
  question->tooltip = tooltip;
  engine::PointerEventData data;
  question->OnPointerDown(data);
  EXPECT_TRUE(tooltip->activeSelf());
  question->OnPointerUp(data);
  EXPECT_FALSE(tooltip->activeSelf());

  // Scaled moves, alpha hit thresholds, the random animation number.
  GameObject* layer = UiFactory::CreateElement(canvas, "Layer", {0, 0}, {10, 10});
  auto* moving = layer->AddComponent<RectTransformMoving>();
  moving->coefficient = 0.5f;
  // The coefficient scales both axes: 100 * 0.5 = 50 and -40 * 0.5 = -20.
  moving->SetAnchoredPosition({100, -40});
  EXPECT_EQ(dynamic_cast<RectTransform*>(layer->transform())->anchoredPosition(),
            (Vector2{50, -20}));
  engine::Image* shaped = UiFactory::CreateImage(canvas, "Shaped", {0, 0}, {10, 10});
  // The threshold is set as the component is added; no frame step is needed before it is read.
  shaped->gameObject()->AddComponent<InverseAlphaRaycast>();
  EXPECT_FLOAT_EQ(shaped->alphaHitTestMinimumThreshold(), 1.0f);
  engine::Image* round = UiFactory::CreateImage(canvas, "Round", {0, 0}, {10, 10});
  round->gameObject()->AddComponent<NonRectangularButtons>();
  EXPECT_FLOAT_EQ(round->alphaHitTestMinimumThreshold(), 0.1f);
  std::set<int> drawn;
  // With even draws over eight values, the chance that one is missed in 200 tries is about 8 *
  // (7/8)^200, roughly 2 in 100 billion.
  for (int i = 0; i < 200; ++i) {
    GameObject* figure = GameObject::Create("Figure");
    // The number is read straight after AddComponent, so it must be drawn by then and not on a
    // later frame.
    drawn.insert(figure->AddComponent<RandomAnimNumber>()->rnd);
    engine::Destroy(figure);
  }
  // Comparing whole sets checks two things: each number from 0 to 7 occurs, and none outside that
  // range does.
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
