/*
 * Builds a complete demo screen in code. Awake creates one canvas and passes it to a series of
 * builders, each of which adds a titled panel and fills it through the shared Label and Panel
 * helpers. Objects whose components need fields or children are mostly kept inactive while these
 * are set up, then switched on, so the components start with their data in place. The builders
 * share LoadedData::uiBundle, which has to be opened before the star row is built, and the panel
 * names, which the developer tools look up once the other panels exist.
 */
#include "client/ui/WidgetGallery.h"

#include <iterator>
#include <string>
#include <string_view>

#include "client/ui/ButtonDoubleClickAfterSeconds.h"
#include "client/ui/DotableObject.h"
#include "client/ui/DropdownBehaviour.h"
#include "client/ui/GarnetTextBehaviour.h"
#include "client/ui/GridLayoutGroup.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/Localizer.h"
#include "client/ui/QuestionMarkBehaviour.h"
#include "client/ui/ScreenShotMode.h"
#include "client/ui/SetToggleImage.h"
#include "client/ui/SilverTextBehaviour.h"
#include "client/ui/SlidingNumberCounter.h"
#include "client/ui/SpecTester.h"
#include "client/ui/StarViewBehaviour.h"
#include "client/ui/TabButton.h"
#include "client/ui/TabGroup.h"
#include "client/ui/TimeUntil.h"
#include "client/ui/WalletCounterBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/BuildConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"

namespace Vestrel {

namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;

const engine::Color PANEL{0.13f, 0.12f, 0.16f, 0.95f};
const engine::Color ACCENT{0.93f, 0.75f, 0.35f, 1};
const engine::Color BUTTON{0.3f, 0.3f, 0.4f, 1};

// Creates a text whose content comes from the translation key. The key also serves as the object's
// name, and the text starts empty until Refresh fills it. Callers use the returned text to replace
// the white colour or the left alignment set here.
engine::Text* Label(GameObject* parent, std::string_view key, Vector2 at, Vector2 size,
                    int fontSize = 18) {
  engine::Text* text = UiFactory::CreateText(parent, std::string(key), "", at, size, fontSize);
  text->SetColor(engine::Color::white());
  text->SetAlignment(engine::TextAnchor::MiddleLeft);
  auto* localize = text->gameObject()->AddComponent<LocalizeBehaviour>();
  localize->SetKey(std::string(key));
  localize->Refresh();
  return text;
}

// Positions count from the centre of the parent. For a panel 300 high the title sits at 300 / 2 -
// 22 = 128 and is 32 high, so it spans 112 to 144 and stays 6 below the top edge. The panel's
// object is returned as the parent for the content.
GameObject* Panel(GameObject* canvas, std::string name, Vector2 at, Vector2 size,
                  std::string_view titleKey) {
  engine::Image* panel = UiFactory::CreateImage(canvas, std::move(name), at, size, PANEL);
  engine::Text* title =
      Label(panel->gameObject(), titleKey, {0, size.y / 2 - 22}, {size.x - 30, 32}, 20);
  title->SetColor(ACCENT);
  return panel->gameObject();
}

// Makes sure LoadedData::uiBundle is set, trying the cheapest source first. A failed load is only
// logged: the pointer stays empty, the rest of the gallery is still built, and a later call would
// try again.
void OpenInterfaceBundle() {
  if (LoadedData::uiBundle) return;
  // A bundle that is already open under this name is adopted instead of being loaded from its file
  // a second time.
  if (engine::AssetBundle* open = engine::AssetBundle::Find(LoadedData::UI_BUNDLE)) {
    LoadedData::uiBundle = open;
    return;
  }
  engine::Result<engine::AssetBundle*> bundle =
      engine::AssetBundle::LoadFromFile(LoadedData::bundlesPath + "/" + LoadedData::UI_BUNDLE);
  if (bundle)
    LoadedData::uiBundle = bundle.value();
  else
    engine::Log::Error("WidgetGallery: " + bundle.errorMessage());
}

void BuildTabs(GameObject* canvas) {
  using Vestrel::Client::UI::TabButton;
  using Vestrel::Client::UI::TabGroup;
  GameObject* panel =
      Panel(canvas, "TabsPanel", {-420, 140}, {400, 300}, TranslationKey("GALLERY_TABS_TITLE"));
  GameObject* row = UiFactory::CreateElement(panel, "Tabs", {0, 80}, {360, 44});
  // The row stays off until the group knows all its buttons and each button knows its group and
  // page.
  row->SetActive(false);
  auto* group = row->AddComponent<TabGroup>();
  const std::string_view tabKeys[] = {TranslationKey("GALLERY_TAB_MAIDS"),
                                      TranslationKey("GALLERY_TAB_ITEMS"),
                                      TranslationKey("GALLERY_TAB_QUESTS")};
  const std::string_view pageKeys[] = {TranslationKey("GALLERY_PAGE_MAIDS"),
                                       TranslationKey("GALLERY_PAGE_ITEMS"),
                                       TranslationKey("GALLERY_PAGE_QUESTS")};
  // The tabs land at x = -120, 0 and 120. With a width of 112 that leaves gaps of 8 and keeps them
  // inside the 360 wide row.
  for (int i = 0; i < 3; ++i) {
    engine::Image* tab =
        UiFactory::CreateImage(row, "Tab", {-120.0f + 120 * i, 0}, {112, 40}, BUTTON);
    engine::Text* label = Label(tab->gameObject(), tabKeys[i], {0, 0}, {108, 36}, 16);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    auto* button = tab->gameObject()->AddComponent<TabButton>();
    button->tapGroup = group;
    // All pages occupy the same place below the tabs, so they would overlap if more than one were
    // visible.
    GameObject* page = UiFactory::CreateElement(panel, "Page", {0, -20}, {360, 140});
    Label(page, pageKeys[i], {0, 0}, {340, 120}, 16);
    button->page = page;
    // The link goes both ways: the button points to its group and page, and the group lists the
    // button. The order of this list is the index used for the selection below.
    group->tabButtons.emplace_back(button);
  }
  row->SetActive(true);
  // Starts on the middle tab, the items page. This follows the activation, when the group and its
  // buttons are fully linked.
  group->OnTabSelected(group->tabButtons[1].Get());
  group->tabButtons[1]->Image()->SetColor(ACCENT);

  // Star rows from the interface templates.
  GameObject* stars = UiFactory::CreateElement(panel, "Stars", {0, -115}, {360, 40});
  auto* grid = stars->AddComponent<GridLayoutGroup>();
  grid->rect = {0, 0, 360, 40};
  grid->cellSize = {40, 40};
  grid->childAlignment = LayoutGroup::Alignment::middleCenter;
  stars->AddComponent<StarViewBehaviour>()->ShowStars(6, 4);
  // Runs after ShowStars, so the layout works on the row as the stars left it.
  grid->OnReset();
}

// Shows eight sliding numbers in a grid. The work is split into two loops: the first creates the
// cells while the grid is inactive, the second sets the numbers once the grid is active and laid
// out.
void BuildCounters(GameObject* canvas) {
  GameObject* panel = Panel(canvas, "CountersPanel", {0, 140}, {400, 300},
                            TranslationKey("GALLERY_COUNTERS_TITLE"));
  GameObject* cells = UiFactory::CreateElement(panel, "Grid", {0, -20}, {360, 200});
  cells->SetActive(false);
  auto* grid = cells->AddComponent<GridLayoutGroup>();
  // Four cells and three gaps fill the width exactly: 4 * 84 + 3 * 8 = 360. The eight cells thus
  // fit in two rows, 2 * 56 + 10 = 122 high.
  grid->cellSize = {84, 56};
  grid->spacing = {8, 10};
  // Must equal the number of entries in ends, which is written out separately below.
  grid->childCount = 8;
  grid->childAlignment = LayoutGroup::Alignment::upperLeft;
  const uint32_t ends[] = {7, 15, 42, 99, 250, 1200, 30000, 5};
  for (size_t i = 0; i < std::size(ends); ++i) {
    // Every cell is created at the origin; the grid's OnReset places them later.
    engine::Image* cell =
        UiFactory::CreateImage(cells, "Cell", {0, 0}, {84, 56}, {0.22f, 0.2f, 0.28f, 1});
    engine::Text* number =
        UiFactory::CreateText(cell->gameObject(), "Number", "", {0, 0}, {80, 50}, 22);
    number->SetAlignment(engine::TextAnchor::MiddleCenter);
    number->SetColor(engine::Color::white());
    number->gameObject()->AddComponent<SlidingNumberCounter>();
  }
  cells->SetActive(true);
  grid->OnReset();
  // Child i belongs to ends[i] because the cells are the only children and were created in that
  // order. The counter sits on the number text inside the cell, hence the search through the
  // children.
  for (size_t i = 0; i < std::size(ends); ++i)
    cells->transform()
        ->GetChild(static_cast<int>(i))
        ->gameObject()
        ->GetComponentInChildren<SlidingNumberCounter>()
        ->SetToNumber(ends[i]);
}

// Fills the upper part of the panel with three reset countdowns and the lower part with four
// wallet values. Every line is created inactive and switched on only after its component has been
// configured.
void BuildCountdowns(GameObject* canvas) {
  GameObject* panel =
      Panel(canvas, "ResetsPanel", {420, 140}, {400, 300}, TranslationKey("GALLERY_RESETS_TITLE"));
  // Sets what the three countdown types have in common. The auto* parameter keeps the concrete
  // type, so the caller can set a field such as targetDay or dayInMonth on the result.
  auto countdown = [&](auto* component, std::string_view key, float) {
    component->localizeKey = std::string(key);
    component->hour = 5;
    return component;
  };
  // Returns the line switched off; the caller activates it after setting the component's fields.
  auto line = [&](float y) {
    engine::Text* text = UiFactory::CreateText(panel, "Countdown", "", {0, y}, {360, 34}, 18);
    text->SetColor(engine::Color::white());
    text->gameObject()->SetActive(false);
    return text->gameObject();
  };
  GameObject* daily = line(82);
  countdown(daily->AddComponent<TimeUntilDaily>(), TranslationKey("DAILY_RESET_LABEL"), 82);
  daily->SetActive(true);
  GameObject* weekly = line(46);
  countdown(weekly->AddComponent<TimeUntil>(), TranslationKey("WEEKLY_RESET_LABEL"), 46)
      ->targetDay = 1;
  weekly->SetActive(true);
  GameObject* monthly = line(10);
  countdown(monthly->AddComponent<TimeUntilMonthly>(), TranslationKey("MONTHLY_RESET_LABEL"), 10)
      ->dayInMonth = 1;
  monthly->SetActive(true);

  // The wallet: the counters and currency texts (filled once a game-start snapshot is in), one
  // line each: the label from the left edge, the value against the right edge, so that long labels
  // ("Command power", "アリーナチケット") never run into the values.
  const std::string_view labels[] = {
      TranslationKey("GALLERY_COMMAND_POWER"), TranslationKey("GALLERY_ARENA_TICKETS"),
      TranslationKey("GALLERY_GARNETS"), TranslationKey("GALLERY_SILVER")};
  GameObject* values[4] = {};
  for (int i = 0; i < 4; ++i) {
    // The lines sit at -34, -63, -92 and -121. The label covers x from -180 to 40 and the value
    // from 40 to 160, so the two meet without overlapping.
    float y = -34.0f - 29.0f * static_cast<float>(i);
    Label(panel, labels[i], {-70, y}, {220, 28}, 16);
    // The dash stands in the line until a component writes a value.
    engine::Text* value = UiFactory::CreateText(panel, "Value", "-", {100, y}, {120, 28}, 16);
    value->SetAlignment(engine::TextAnchor::MiddleRight);
    value->SetColor(ACCENT);
    value->gameObject()->SetActive(false);
    values[i] = value->gameObject();
  }
  // The indices follow the order of labels above; a change in one needs the same change in the
  // other.
  values[0]->AddComponent<CommandPowerTextBehaviour>();
  values[1]->AddComponent<ArenaTicketTextBehaviour>();
  // Of the four components, this is the one whose text reference is assigned here, while its
  // object is still inactive.
  values[2]->AddComponent<GarnetTextBehaviour>()->totalGarnet =
      values[2]->GetComponent<engine::Text>();
  values[3]->AddComponent<SilverTextBehaviour>();
  for (GameObject* value : values) value->SetActive(true);
}

void BuildControls(GameObject* canvas) {
  GameObject* panel = Panel(canvas, "ControlsPanel", {-210, -185}, {820, 300},
                            TranslationKey("GALLERY_CONTROLS_TITLE"));
  // A translated dropdown.
  engine::Dropdown* dropdown = UiFactory::CreateDropdown(panel, "Language", {-250, 70}, {260, 44});
  // Switched off so that the option keys are in place before DropdownBehaviour becomes active.
  dropdown->gameObject()->SetActive(false);
  dropdown->gameObject()->AddComponent<DropdownBehaviour>()->dropOptionsKeys = {
      std::string(TranslationKey("GALLERY_OPTION_FAST")),
      std::string(TranslationKey("GALLERY_OPTION_NORMAL"))};
  dropdown->gameObject()->SetActive(true);
  // Redraws the caption of the closed dropdown once the options have had the chance to be filled
  // in.
  dropdown->RefreshShownValue();

  // A toggle drawn by two images.
  engine::Toggle* toggle = UiFactory::CreateToggle(panel, "Toggle", {-250, 0}, {44, 44});
  // Both images have the same place and size, so SetToggleImage needs references to both to show
  // the one that fits the state.
  engine::Image* on = UiFactory::CreateImage(toggle->gameObject(), "On", {0, 0}, {36, 36}, ACCENT);
  engine::Image* off =
      UiFactory::CreateImage(toggle->gameObject(), "Off", {0, 0}, {36, 36}, {0.4f, 0.4f, 0.45f, 1});
  toggle->gameObject()->SetActive(false);
  auto* images = toggle->gameObject()->AddComponent<SetToggleImage>();
  images->onImage = on;
  images->offImage = off;
  toggle->gameObject()->SetActive(true);
  // Set after the activation, when both images are already linked to the component.
  toggle->SetIsOn(true);
  Label(panel, TranslationKey("GALLERY_TOGGLE_LABEL"), {-60, 0}, {300, 40});

  // A button with a notification dot and a double-click guard.
  engine::Button* mail = UiFactory::CreateButton(panel, "Mail", "", {-250, -70}, {160, 48});
  mail->GetComponent<engine::Image>()->SetColor(BUTTON);
  Label(mail->gameObject(), TranslationKey("GALLERY_MAIL_BUTTON"), {0, 0}, {150, 44})
      ->SetAlignment(engine::TextAnchor::MiddleCenter);
  // The button reaches 80 to the right and 24 up from its centre. The dot spans 66 to 82 and 10 to
  // 26, so it sticks out of the top right corner by 2.
  engine::Image* dot = UiFactory::CreateImage(mail->gameObject(), "RedDot", {74, 18}, {16, 16},
                                              {0.9f, 0.15f, 0.2f, 1});
  auto* dotable = mail->gameObject()->AddComponent<DotableObject>();
  dotable->button = mail;
  dotable->redDot = dot;
  // Comes after button and redDot have been assigned.
  dotable->ShowDot();
  mail->gameObject()->AddComponent<ButtonDoubleClickAfterSeconds>();
  Label(panel, TranslationKey("GALLERY_DOUBLE_CLICK_HINT"), {110, -70}, {500, 40}, 16);

  // A press-and-hold tooltip, shown.
  engine::Image* mark = UiFactory::CreateImage(panel, "QuestionMark", {150, 70}, {40, 40}, ACCENT);
  UiFactory::CreateText(mark->gameObject(), "Mark", "?", {0, 0}, {36, 36}, 24)
      ->SetAlignment(engine::TextAnchor::MiddleCenter);
  // The tooltip starts at x = 270 - 100 = 170, just where the question mark ends (150 + 20), so it
  // does not cover the mark that is pressed.
  engine::Image* tooltip =
      UiFactory::CreateImage(panel, "Tooltip", {270, 70}, {200, 44}, {0.05f, 0.05f, 0.08f, 1});
  Label(tooltip->gameObject(), TranslationKey("GALLERY_TOOLTIP"), {0, 0}, {190, 40}, 16);
  mark->gameObject()->AddComponent<QuestionMarkBehaviour>()->tooltip = tooltip->gameObject();
}

// Adds the screenshot button and the stat calculator. It must run after the other builders because
// it finds their panels by name.
void BuildDeveloperTools(GameObject* canvas) {
  GameObject* panel =
      Panel(canvas, "ToolsPanel", {420, -185}, {400, 300}, TranslationKey("GALLERY_TOOLS_TITLE"));
  engine::Button* shot = UiFactory::CreateButton(panel, "ScreenshotMode", "", {0, 70}, {240, 44});
  shot->GetComponent<engine::Image>()->SetColor(BUTTON);
  Label(shot->gameObject(), TranslationKey("GALLERY_SCREENSHOT_MODE"), {0, 0}, {230, 40}, 16)
      ->SetAlignment(engine::TextAnchor::MiddleCenter);
  auto* mode = shot->gameObject()->AddComponent<ScreenShotMode>();
  mode->thisImage = shot->GetComponent<engine::Image>();
  // These names must match those given to Panel; a name that is not found is skipped. ToolsPanel
  // is not listed, so the button that switches the mode is not one of its elements.
  for (const char* name : {"TabsPanel", "CountersPanel", "ResetsPanel", "ControlsPanel"})
    if (engine::GameObject* element = canvas->FindChild(name)) mode->elements.emplace_back(element);
  // Each press asks for the opposite of the current toggle state.
  shot->onClick().Add(engine::Ref<engine::Object>(mode), [mode] { mode->Set(!mode->toggle); });

  // The dropdown, input field and text exist before SpecTester is added and activated. Nothing
  // here links them to it, so check SpecTester before changing their names, types or order.
  GameObject* tester = UiFactory::CreateElement(panel, "SpecTester", {0, -40}, {360, 160});
  tester->SetActive(false);
  UiFactory::CreateDropdown(tester, "Unit", {-70, 50}, {200, 36});
  UiFactory::CreateInputField(tester, "Level", {110, 50}, {120, 36});
  engine::Text* specs = UiFactory::CreateText(tester, "Text", "", {0, -30}, {340, 100}, 14);
  specs->SetColor(engine::Color::white());
  tester->AddComponent<SpecTester>();
  tester->SetActive(true);
}

}  // namespace

// The layout assumes a 1280 by 720 canvas. The upper panels are centred at x = -420, 0 and 420 and
// are 400 wide, which leaves gaps of 20; the 820 wide controls panel below covers two of these
// columns.
void WidgetGallery::Awake() {
  // Comes first because the star row in BuildTabs uses templates from this bundle.
  OpenInterfaceBundle();
  GameObject* canvas = UiFactory::CreateCanvas("GalleryCanvas");
  // Created before the title and the panels, which makes it the canvas's first child, behind the
  // rest.
  engine::Image* background =
      UiFactory::CreateImage(canvas, "Background", {0, 0}, {1280, 720}, {0.06f, 0.06f, 0.09f, 1});
  UiFactory::Stretch(dynamic_cast<engine::RectTransform*>(background->transform()));
  engine::Text* title = Label(canvas, TranslationKey("GALLERY_TITLE"), {0, 322}, {1200, 50}, 28);
  title->SetAlignment(engine::TextAnchor::MiddleCenter);
  BuildTabs(canvas);
  BuildCounters(canvas);
  BuildCountdowns(canvas);
  BuildControls(canvas);
  // Kept last so that the four panels it looks up already exist.
  if (engine::build::DEVELOPMENT_BUILD) BuildDeveloperTools(canvas);
}

// Registers the type without fields, since Awake creates everything and no layout has to fill in
// references.
VESTREL_TYPE(WidgetGallery) {}

}  // namespace Vestrel
