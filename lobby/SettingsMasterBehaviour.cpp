/*
 * Drives the settings screens: the player's profile, the picture chooser, the sound, language and
 * frame rate options, the terms panel, the community link and the reset. The components meet
 * through shared state and events rather than direct calls: a new name or picture is written to
 * MyInfo::Player first, then an event makes SettingsMasterBehaviour read it again. Options live in
 * the shared preferences, and their controls are filled without notifying, so that loading is not
 * taken for a change by the player. Server requests and downloads run as routines behind the
 * loading overlay.
 */
#include "lobby/SettingsMasterBehaviour.h"

#include <string>

#include "client/auth/SignInSupport.h"
#include "client/net/ErrorHandler.h"
#include "client/net/controllers/UserController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/ui/AudioVolumeSetter.h"
#include "client/ui/LanguageSetter.h"
#include "client/ui/Localizer.h"
#include "client/ui/SetFrameRate.h"
#include "client/util/DataStore.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lobby/SetMasterNameBehaviour.h"

namespace Vestrel {

namespace {
using Client::MyInfo;

// A type of its own, so that EngineContext::Get keeps this event apart from those of other
// components.
struct ProfileEvents {
  engine::Event<> changed;
};

constexpr const char* TITLE_SCENE = "Title";
// The frames of the image bundle that mark a picture slot as normal or selected.
constexpr const char* NORMAL_FRAME = "FrameNormal";
constexpr const char* SELECTED_FRAME = "FrameLegend";

// Gives an empty reference when the bundle is not loaded or lacks the sprite, so the chooser can
// still be built without frames.
engine::Ref<engine::Sprite> FrameSprite(const char* name) {
  engine::AssetBundle* bundle = LoadedData::imageBundle;
  if (!bundle) return {};
  engine::Result<engine::Sprite*> sprite = bundle->LoadAsset<engine::Sprite>(name);
  return sprite ? engine::Ref<engine::Sprite>(sprite.value()) : engine::Ref<engine::Sprite>();
}
}  // namespace

// ---- profile

engine::Sprite* SettingsMasterBehaviour::ProfileSprite(uint32_t index) {
  // An unknown index falls back to picture 0: with pictures 0 to 4 loaded, index 9 shows picture
  // 0. The result is null only when picture 0 is needed and is itself absent or its reference is
  // empty, so callers must accept null.
  auto it = LoadedData::ProfileSprites.find(index);
  if (it == LoadedData::ProfileSprites.end()) it = LoadedData::ProfileSprites.find(0);
  return it == LoadedData::ProfileSprites.end() ? nullptr : it->second.Get();
}

// Fills the fields once before subscribing; after that the name, picture and guest state events
// keep them current.
void SettingsMasterBehaviour::Awake() {
  SetFields();
  if (engine::Button* copy = copyToClipboardButton.Get())
    copy->onClick().Add(this, &SettingsMasterBehaviour::CopyPlayerId);
  SetMasterNameBehaviour::masterNameChanged().Add(this,
                                                  &SettingsMasterBehaviour::OnMasterNameChanged);
  ChangeProfileImageBehaviour::profileImageChanged().Add(this, &SettingsMasterBehaviour::SetFields);
  // A linked account is offered the link no more.
  MyInfo::guestStateChanged().Add(this, &SettingsMasterBehaviour::SetFields);
}

// Rereads everything from MyInfo::Player, so one handler serves several events and may run any
// number of times. Without a player the fields keep what they show.
void SettingsMasterBehaviour::SetFields() {
  const auto& player = MyInfo::Player;
  if (!player) return;
  if (engine::Text* name = masterNameField.Get()) name->SetText(player->MasterName.value_or(""));
  if (engine::Image* picture = profileImage.Get())
    picture->SetSprite(ProfileSprite(player->user.profileImageIndex));
  if (engine::Text* id = playerIDField.Get()) id->SetText(std::to_string(player->ID));
  // The link button can be pressed only while the account is a guest; the guest state event brings
  // this line round again after linking.
  if (engine::Button* link = linkButton.Get()) link->SetInteractable(MyInfo::IAmGuest);
}

// The event is raised only after a successful change, so the name panel stays open when the name
// is too long or the request fails.
void SettingsMasterBehaviour::OnMasterNameChanged() {
  SetFields();
  if (engine::GameObject* namePanel = setMasterNamePanel.Get()) namePanel->SetActive(false);
}

void SettingsMasterBehaviour::CopyPlayerId() {
  if (MyInfo::Player) engine::Platform::SetClipboardText(std::to_string(MyInfo::Player->ID));
}

// ---- profile picture

engine::Event<>& ChangeProfileImageBehaviour::profileImageChanged() {
  return engine::EngineContext::Get<ProfileEvents>().changed;
}

void ChangeProfileImageBehaviour::Awake() {
  if (engine::Button* set = setButton.Get())
    set->onClick().Add(this, &ChangeProfileImageBehaviour::OnSetButtonClicked);
}

// Rebuilds the chooser each time it is enabled: the set button is off, nothing is selected and the
// slots are made anew from the loaded pictures. The old references are dropped before their
// objects are destroyed.
void ChangeProfileImageBehaviour::OnEnable() {
  if (engine::Button* set = setButton.Get()) set->SetInteractable(false);
  selectedIndex = -1;
  itemSlots.clear();
  engine::Transform* parent = imagesPanel.Get();
  engine::GameObject* slotTemplate = slot.Get();
  if (!parent) return;
  // Counts down because each pass takes a child out: removing from the end leaves the lower
  // indices valid. With three children it visits 2, 1, 0.
  for (int i = parent->childCount(); i-- > 0;) {
    engine::GameObject* child = parent->GetChild(i)->gameObject();
    // SlotClicked reads a slot's place among its siblings, so old slots must leave the panel
    // before new ones are added. If three stayed behind, the first new slot would stand at 3 and
    // not at 0.
    child->transform()->SetParent(nullptr, false);  // out of the count at once
    engine::Destroy(child);
  }
  if (!slotTemplate) return;
  // Walks the keys in ascending order so that the slots appear in that order, and makes no slot
  // for a key without a picture.
  for (uint32_t key = 0; key < LoadedData::PROFILE_SPRITE_COUNT; ++key) {
    auto it = LoadedData::ProfileSprites.find(key);
    if (it == LoadedData::ProfileSprites.end()) continue;
    engine::GameObject* made = engine::Instantiate(*slotTemplate, parent);
    made->SetActive(true);
    auto* itemSlot = made->GetComponent<ItemSlotBehaviour>();
    if (!itemSlot) continue;
    // Frames set on the template win; the bundle's frames only fill the gaps.
    if (!itemSlot->defaultSprite) itemSlot->defaultSprite = FrameSprite(NORMAL_FRAME);
    if (!itemSlot->selectedSprite) itemSlot->selectedSprite = FrameSprite(SELECTED_FRAME);
    itemSlot->SetItemSlot(this, "", it->second.Get(), 0);
    itemSlot->SetSelection(ItemSlotBehaviour::ESlotState::normal);
    itemSlots.emplace_back(itemSlot);
  }
}

// Resets every slot before marking the clicked one. The clicked slot is in the list too, so the
// reverse order would clear its mark again.
void ChangeProfileImageBehaviour::SlotClicked(ItemSlotBehaviour* clicked) {
  if (!clicked) return;
  if (engine::Button* set = setButton.Get()) set->SetInteractable(true);
  for (const engine::Ref<ItemSlotBehaviour>& each : itemSlots)
    if (ItemSlotBehaviour* other = each.Get())
      other->SetSelection(ItemSlotBehaviour::ESlotState::normal);
  clicked->SetSelection(ItemSlotBehaviour::ESlotState::selected);
  selectedIndex = clicked->transform()->GetSiblingIndex();
}

void ChangeProfileImageBehaviour::OnSetButtonClicked() {
  // The value -1 means no choice yet. The test also protects the cast below, which would turn -1
  // into 4294967295.
  if (selectedIndex < 0 || requesting) return;
  requesting = true;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<ChangeProfileImageBehaviour> self(this);
  StartRoutine(Client::Controllers::UserController::SetProfileImage(
      static_cast<uint32_t>(selectedIndex),
      [self](const std::string& body) {
        if (ChangeProfileImageBehaviour* panel = self.Get()) {
          panel->SetProfileImageCallback(body);
        } else {
          // The overlay was shown by this request, so it is hidden even when the panel no longer
          // exists to do it.
          LoadingCanvasBehaviour::HideCanvas();
        }
      },
      [self](const Client::Utils::RequestError& error) {
        // Clearing the flag lets the player try again after a failure; selectedIndex is kept, so
        // the same choice can be sent with another press.
        if (ChangeProfileImageBehaviour* panel = self.Get()) panel->requesting = false;
        Client::Utils::ErrorHandler::SetProfileImageErrorHandler(error);
      }));
}

void ChangeProfileImageBehaviour::SetProfileImageCallback(const std::string&) {
  requesting = false;
  LoadingCanvasBehaviour::HideCanvas();
  // Written before the event is raised, because SetFields takes the picture index from the player
  // record.
  if (MyInfo::Player) MyInfo::Player->user.profileImageIndex = static_cast<uint32_t>(selectedIndex);
  profileImageChanged().Invoke();
  gameObject()->SetActive(false);
}

// ---- options

bool LobbyConfigPanelBehaviour::IsOn(const engine::Ref<engine::Toggle>& toggle) {
  const engine::Toggle* t = toggle.Get();
  return t && t->isOn();
}

// The order matters: the flags go down first so that the toggle handlers ignore anything that
// arrives early, LoadSettings fills the controls and raises the flags, and the sliders are
// subscribed last.
void LobbyConfigPanelBehaviour::Awake() {
  setFrameRate = engine::Ref<SetFrameRate>(gameObject()->GetComponent<SetFrameRate>());
  languageSetter = engine::Ref<LanguageSetter>(gameObject()->GetComponent<LanguageSetter>());
  languageToggleSet = false;
  frameRateToggleSet = false;
  LoadSettings();
  if (engine::Slider* s = soundSlider.Get())
    s->onValueChanged().Add(this, &LobbyConfigPanelBehaviour::OnSoundVolumeChanged);
  if (engine::Slider* s = bgmSlider.Get())
    s->onValueChanged().Add(this, &LobbyConfigPanelBehaviour::OnMusicVolumeChanged);
  if (engine::Slider* s = voiceSlider.Get())
    s->onValueChanged().Add(this, &LobbyConfigPanelBehaviour::OnVoiceVolumeChanged);
}

void LobbyConfigPanelBehaviour::LoadSettings() {
  engine::Preferences& preferences = engine::Preferences::Shared();
  // The same names serve as preference keys here and in SaveSettings and as mixer parameters in
  // SetMixer.
  const std::pair<engine::Ref<engine::Slider>*, const char*> sliders[] = {
      {&soundSlider, AudioVolumeSetter::SE_VOLUME},
      {&bgmSlider, AudioVolumeSetter::MUSIC_VOLUME},
      {&voiceSlider, AudioVolumeSetter::VOICE_VOLUME}};
  for (const auto& [slider, key] : sliders) {
    // Without a saved value the slider keeps the position from the layout, so the fallback 0 is
    // never what silences a new player.
    if (engine::Slider* s = slider->Get(); s && preferences.HasKey(key))
      s->SetValueWithoutNotify(preferences.GetFloat(key, 0));
  }
  // Switched on without notifying, so loading changes neither the language nor the rate.
  const engine::Ref<engine::Toggle>* languageToggles[] = {&koreanToggle, &englishToggle,
                                                          &japaneseToggle};
  // The toggle order must match the numeric values of Language: 0 lights koreanToggle, 1
  // englishToggle and 2 japaneseToggle. OnLanguageToggleValueChanged relies on the same order.
  const int language = static_cast<int>(Localizer::language());
  if (language >= 0 && language < 3)
    if (engine::Toggle* t = languageToggles[language]->Get()) t->SetIsOnWithoutNotify(true);
  languageToggleSet = true;
  const int rate = preferences.GetInt(SetFrameRate::DATA_NAME, SetFrameRate::DEFAULT_FRAMERATE);
  // A stored rate other than 30 or 60 lights neither toggle here, and the layout's state stays.
  engine::Toggle* rateToggle = rate == 60   ? frameRate60.Get()
                               : rate == 30 ? frameRate30.Get()
                                            : nullptr;
  if (rateToggle) rateToggle->SetIsOnWithoutNotify(true);
  frameRateToggleSet = true;
}

// Saves all three volumes whichever slider moved, reading the sliders themselves. A missing slider
// leaves its stored value untouched.
void LobbyConfigPanelBehaviour::SaveSettings() {
  engine::Preferences& preferences = engine::Preferences::Shared();
  if (engine::Slider* s = soundSlider.Get())
    preferences.SetFloat(AudioVolumeSetter::SE_VOLUME, s->value());
  if (engine::Slider* s = bgmSlider.Get())
    preferences.SetFloat(AudioVolumeSetter::MUSIC_VOLUME, s->value());
  if (engine::Slider* s = voiceSlider.Get())
    preferences.SetFloat(AudioVolumeSetter::VOICE_VOLUME, s->value());
}

// Only the mixer gets decibels; the preferences keep the slider's linear value, so a slider left
// at 0.5 is loaded back as 0.5. The value is saved even when there is no mixer.
void LobbyConfigPanelBehaviour::SetMixer(const char* parameter, float value) {
  if (engine::AudioMixer* mixer = AudioVolumeSetter::GameMixer())
    mixer->SetFloat(parameter, engine::LinearToDecibels(value));
  SaveSettings();
}

void LobbyConfigPanelBehaviour::OnSoundVolumeChanged(float value) {
  SetMixer(AudioVolumeSetter::SE_VOLUME, value);
}
void LobbyConfigPanelBehaviour::OnMusicVolumeChanged(float value) {
  SetMixer(AudioVolumeSetter::MUSIC_VOLUME, value);
}
void LobbyConfigPanelBehaviour::OnVoiceVolumeChanged(float value) {
  SetMixer(AudioVolumeSetter::VOICE_VOLUME, value);
}

// Acts only for a toggle that is now on. Going from Korean (0) to English (1), a call with 0 stops
// because its toggle is off, while a call with 1 finds its toggle on and a different current
// language, and sets it. The range test must come before the array is indexed.
void LobbyConfigPanelBehaviour::OnLanguageToggleValueChanged(int language) {
  if (!languageToggleSet) return;
  const engine::Ref<engine::Toggle>* toggles[] = {&koreanToggle, &englishToggle, &japaneseToggle};
  if (language < 0 || language > 2 || !IsOn(*toggles[language])) return;
  if (static_cast<int>(Localizer::language()) == language) return;  // already this language
  LanguageSetter::SetLanguage(static_cast<Language>(language));
}

void LobbyConfigPanelBehaviour::OnFrameRateToggleValueChanged(int value) {
  if (!frameRateToggleSet) return;
  // Any value other than 60 is checked against frameRate30, yet the value itself is passed on, so
  // the layout should pass 30 or 60.
  const engine::Ref<engine::Toggle>& toggle = value == 60 ? frameRate60 : frameRate30;
  if (!IsOn(toggle)) return;
  if (SetFrameRate* rate = setFrameRate.Get()) {
    rate->SetFrameRateFunc(value);
  } else {
    engine::Log::Error("options: no SetFrameRate on the panel");
  }
}

// ---- terms and privacy

std::string TermsAndPrivacyPanelBehaviour::Url(const std::string& path) {
  // The setting overrides the address built into the program. Trailing slashes are cut so that
  // exactly one joins the parts: "host//" and "a/b" give "host/a/b". The path is expected to have
  // no leading slash.
  std::string host = engine::Settings::Global().GetString(engine::build::STORAGE_URL_SETTING,
                                                          engine::build::STORAGE_URL);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/" + path;
}

namespace {
// Takes the address and both functions by value, because the routine outlives the call that starts
// it and references to the caller's temporaries would dangle after the first wait. A success goes
// to callback and an unreachable server to errorHandler; other failures are shown here, and a
// cancelled request ends without calling either.
engine::Routine DownloadText(std::string url, std::function<void(const std::string&)> callback,
                             std::function<void(const Client::Utils::RequestError&)> errorHandler) {
  engine::HttpRequestSpec spec;
  spec.method = engine::HttpMethod::Get;
  spec.url = std::move(url);
  std::shared_ptr<engine::HttpRequest> request =
      Client::Utils::Request::httpClient().Send(std::move(spec));
  co_await engine::WaitFor(*request);
  if (request->cancelled()) co_return;
  if (request->succeeded()) {
    callback(request->body());
    co_return;
  }
  if (request->unreachable()) {
    errorHandler(Client::Utils::RequestError::Unreachable());
    co_return;
  }
  // This branch bypasses errorHandler, so it has to hide the overlay itself before showing the
  // request's own error text.
  LoadingCanvasBehaviour::HideCanvas();
  AlertBoxCreator::CreateErrorAlertBox("", request->error());
}
}  // namespace

// Starts both downloads without waiting for the first, so the texts may arrive in either order.
// Each has its own ShowCanvas, matched by a HideCanvas in the method that receives its text; keep
// these in pairs when adding another download.
void TermsAndPrivacyPanelBehaviour::Start() {
  engine::Ref<TermsAndPrivacyPanelBehaviour> self(this);
  auto errors = [](const Client::Utils::RequestError& error) {
    Client::Utils::ErrorHandler::TermsAndPrivacyErrorHandler(error);
  };
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(DownloadText(
      Url(PRIVACY_PATH),
      [self](const std::string& text) {
        if (auto* panel = self.Get()) panel->OnPrivacyPolicyGot(text);
      },
      errors));
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(DownloadText(
      Url(TERMS_PATH),
      [self](const std::string& text) {
        if (auto* panel = self.Get()) panel->OnTermsOfUseGot(text);
      },
      errors));
  for (const engine::Ref<engine::Toggle>& toggle : toggles)
    if (engine::Toggle* t = toggle.Get())
      t->onValueChanged().Add(this, &TermsAndPrivacyPanelBehaviour::OnToggleValueChanged);
}

void TermsAndPrivacyPanelBehaviour::OnTermsOfUseGot(const std::string& text) {
  LoadingCanvasBehaviour::HideCanvas();
  if (engine::Text* shown = termsText.Get()) shown->SetText(text);
}

void TermsAndPrivacyPanelBehaviour::OnPrivacyPolicyGot(const std::string& text) {
  LoadingCanvasBehaviour::HideCanvas();
  if (engine::Text* shown = privatePolicyText.Get()) shown->SetText(text);
}

// Ignores the new value and checks the whole list, so the order of ticking does not matter. With
// two toggles, the first tick returns at the second toggle and the second tick closes the panel
// and its blocker. An unassigned entry in the list keeps the panel open.
void TermsAndPrivacyPanelBehaviour::OnToggleValueChanged(bool) {
  for (const engine::Ref<engine::Toggle>& toggle : toggles)
    if (!toggle || !toggle->isOn()) return;
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(false);
  if (engine::GameObject* shown = blocker.Get()) shown->SetActive(false);
}

// ---- community page and reset

void ToNaverCafeButton::Awake() {
  // A button assigned in the layout takes precedence; otherwise the one on the same object is
  // used.
  if (!button) button = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
  if (engine::Button* own = button.Get()) own->onClick().Add(this, &ToNaverCafeButton::Open);
}

void ToNaverCafeButton::Open() {
  // The page comes from the settings, and a failure to open it is only logged, so the player sees
  // no message from here.
  const std::string page = engine::Settings::Global().GetString(COMMUNITY_SETTING, "");
  if (auto opened = engine::Platform::OpenLink(page); !opened)
    engine::Log::Error("community page: " + opened.errorMessage());
}

// DeleteAll drops the shared preferences, among them the volumes and the frame rate that
// LoadSettings reads. The sign-in tokens are written through DataStore and are therefore
// overwritten separately. The title scene is requested last, once this state has been reset.
void ResetGameBehaviour::ResetGame() {
  engine::Preferences::Shared().DeleteAll();
  Client::Utils::DataStore::SetString(Client::SignInSupport::REFRESH_TOKEN_KEY, "");
  Client::Utils::DataStore::SetString(Client::SignInSupport::EDITOR_REFRESH_TOKEN_KEY, "");
  ScreenTransition::Go(TITLE_SCENE);
}

VESTREL_TYPE(SettingsMasterBehaviour) {
  type.Field("masterNameField", &SettingsMasterBehaviour::masterNameField);
  type.Field("profileImage", &SettingsMasterBehaviour::profileImage);
  type.Field("playerIDField", &SettingsMasterBehaviour::playerIDField);
  type.Field("copyToClipboardButton", &SettingsMasterBehaviour::copyToClipboardButton);
  type.Field("setMasterNamePanel", &SettingsMasterBehaviour::setMasterNamePanel);
  type.Field("linkButton", &SettingsMasterBehaviour::linkButton);
}

VESTREL_TYPE(ChangeProfileImageBehaviour) {
  type.Field("slot", &ChangeProfileImageBehaviour::slot);
  type.Field("setButton", &ChangeProfileImageBehaviour::setButton);
  type.Field("imagesPanel", &ChangeProfileImageBehaviour::imagesPanel);
}

// The toggle handlers are registered by name because Awake subscribes only the sliders. The
// setFrameRate and languageSetter references are not listed, since Awake finds them on the object.
VESTREL_TYPE(LobbyConfigPanelBehaviour) {
  type.Field("soundSlider", &LobbyConfigPanelBehaviour::soundSlider);
  type.Field("bgmSlider", &LobbyConfigPanelBehaviour::bgmSlider);
  type.Field("voiceSlider", &LobbyConfigPanelBehaviour::voiceSlider);
  type.Field("koreanToggle", &LobbyConfigPanelBehaviour::koreanToggle);
  type.Field("englishToggle", &LobbyConfigPanelBehaviour::englishToggle);
  type.Field("japaneseToggle", &LobbyConfigPanelBehaviour::japaneseToggle);
  type.Field("frameRate30", &LobbyConfigPanelBehaviour::frameRate30);
  type.Field("frameRate60", &LobbyConfigPanelBehaviour::frameRate60);
  type.Method("OnLanguageToggleValueChanged",
              &LobbyConfigPanelBehaviour::OnLanguageToggleValueChanged);
  type.Method("OnFrameRateToggleValueChanged",
              &LobbyConfigPanelBehaviour::OnFrameRateToggleValueChanged);
}

VESTREL_TYPE(TermsAndPrivacyPanelBehaviour) {
  type.Field("toggles", &TermsAndPrivacyPanelBehaviour::toggles);
  type.Field("blocker", &TermsAndPrivacyPanelBehaviour::blocker);
  type.Field("panel", &TermsAndPrivacyPanelBehaviour::panel);
  type.Field("termsText", &TermsAndPrivacyPanelBehaviour::termsText);
  type.Field("privatePolicyText", &TermsAndPrivacyPanelBehaviour::privatePolicyText);
}

VESTREL_TYPE(ToNaverCafeButton) { type.Field("button", &ToNaverCafeButton::button); }

VESTREL_TYPE(ResetGameBehaviour) { type.Method("ResetGame", &ResetGameBehaviour::ResetGame); }

}  // namespace Vestrel
