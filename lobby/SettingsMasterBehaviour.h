#pragma once
// The settings screen's profile and options: SettingsMasterBehaviour (name, picture, player id
// with a copy button, the account-link button for guests), ChangeProfileImageBehaviour (the 40
// profile pictures), LobbyConfigPanelBehaviour (three volume sliders, language, frame rate),
// TermsAndPrivacyPanelBehaviour, ToNaverCafeButton (the community page) and ResetGameBehaviour.

#include <cstdint>
#include <string>
#include <vector>

#include "collection/ItemSlotBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Sprite;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace Vestrel {

class LanguageSetter;
class SetFrameRate;

// Follows renames, picture changes and the guest state (the link button) for as long as it
// lives.
class SettingsMasterBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(SettingsMasterBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Text> masterNameField;
  engine::Ref<engine::Image> profileImage;
  engine::Ref<engine::Text> playerIDField;
  engine::Ref<engine::Button> copyToClipboardButton;
  engine::Ref<engine::GameObject> setMasterNamePanel;
  engine::Ref<engine::Button> linkButton;

  void Awake() override;
  void SetFields();
  void OnMasterNameChanged();
  void CopyPlayerId();

  // The picture keyed `index`, or the one keyed 0 when there is none.
  static engine::Sprite* ProfileSprite(uint32_t index);
};

// The picture panel: rebuilt each time it is shown (one item slot per picture, none selected, the
// set button not pressable); a tapped slot is selected; the set button sends UserController
// SetProfileImage once and, on success, stores the index, raises profileImageChanged and closes.
class ChangeProfileImageBehaviour : public engine::Behaviour, public ISlotHandler {
  VESTREL_OBJECT(ChangeProfileImageBehaviour, engine::Behaviour)
 public:
  static engine::Event<>& profileImageChanged();

  engine::Ref<engine::GameObject> slot;  // the slot template
  engine::Ref<engine::Button> setButton;
  engine::Ref<engine::Transform> imagesPanel;
  int32_t selectedIndex = -1;
  std::vector<engine::Ref<ItemSlotBehaviour>> itemSlots;
  bool requesting = false;

  void Awake() override;
  void OnEnable() override;
  void SlotClicked(ItemSlotBehaviour* clicked) override;
  void OnSetButtonClicked();
  void SetProfileImageCallback(const std::string& body);
};

class LobbyConfigPanelBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(LobbyConfigPanelBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Slider> soundSlider;
  engine::Ref<engine::Slider> bgmSlider;
  engine::Ref<engine::Slider> voiceSlider;
  engine::Ref<engine::Toggle> koreanToggle;
  engine::Ref<engine::Toggle> englishToggle;
  engine::Ref<engine::Toggle> japaneseToggle;
  engine::Ref<engine::Toggle> frameRate30;
  engine::Ref<engine::Toggle> frameRate60;
  engine::Ref<LanguageSetter> languageSetter;
  engine::Ref<SetFrameRate> setFrameRate;
  bool languageToggleSet = false;
  bool frameRateToggleSet = false;

  void Awake() override;
  void LoadSettings();
  void SaveSettings();
  void OnSoundVolumeChanged(float value);
  void OnMusicVolumeChanged(float value);
  void OnVoiceVolumeChanged(float value);
  // Bound to the toggles, each passing its own number. Only a toggle switched on acts: switching
  // one off (the group turning it off for another) passes nothing on.
  void OnLanguageToggleValueChanged(int language);
  void OnFrameRateToggleValueChanged(int value);

 private:
  void SetMixer(const char* parameter, float value);
  static bool IsOn(const engine::Ref<engine::Toggle>& toggle);
};

// Shows the terms of use and the privacy policy (plain GETs of "terms/terms" and "terms/privacy"
// on the storage host) each time its scene starts, until every toggle is on.
class TermsAndPrivacyPanelBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(TermsAndPrivacyPanelBehaviour, engine::Behaviour)
 public:
  static constexpr const char* TERMS_PATH = "terms/terms";
  static constexpr const char* PRIVACY_PATH = "terms/privacy";

  std::vector<engine::Ref<engine::Toggle>> toggles;
  engine::Ref<engine::GameObject> blocker;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> termsText;
  engine::Ref<engine::Text> privatePolicyText;

  void Start() override;
  void OnToggleValueChanged(bool isOn);
  void OnTermsOfUseGot(const std::string& text);
  void OnPrivacyPolicyGot(const std::string& text);

  // The storage host's address of `path`.
  static std::string Url(const std::string& path);
};

class ToNaverCafeButton : public engine::Behaviour {
  VESTREL_OBJECT(ToNaverCafeButton, engine::Behaviour)
 public:
  static constexpr const char* COMMUNITY_SETTING = "community.url";
  engine::Ref<engine::Button> button;
  void Awake() override;
  void Open();
};

// Deletes every preference (the encrypted sign-in entries live in the same store), writes empty
// refresh tokens and goes back to the title, which asks the player to sign in again.
class ResetGameBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ResetGameBehaviour, engine::Behaviour)
 public:
  void ResetGame();
};

}  // namespace Vestrel
