/*
 * Fills the lobby's player header from Client::MyInfo::Player and puts the stored volumes on the
 * mixer. Start runs each setter once; after that the rename event refreshes the name text alone,
 * so changed EXP needs another call of SetExpSlider. A missing player, widget or mixer skips just
 * the part that needs it.
 */
#include "lobby/LobbyPlayerDataUIManager.h"

#include "client/state/MyInfo.h"
#include "client/ui/AudioVolumeSetter.h"
#include "data/logics/Utility.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "lobby/SetMasterNameBehaviour.h"

namespace Vestrel {

namespace {
using Common::Logics::Utility;
constexpr uint32_t TOP_LEVEL = 100;
}  // namespace

void LobbyPlayerDataUIManager::Start() {
  engine::Preferences::Shared().SetInt(PLAYED_BEFORE_KEY, 1);
  SetMasterNameText();
  SetExpSlider();
  SetAudioVolume();
  // The handler rebuilds the whole text, so a rename also brings the shown level up to date.
  SetMasterNameBehaviour::masterNameChanged().Add(this,
                                                  &LobbyPlayerDataUIManager::SetMasterNameText);
}

void LobbyPlayerDataUIManager::SetMasterNameText() {
  const auto& player = Client::MyInfo::Player;
  engine::Text* text = masterNameText.Get();
  if (!player || !text) return;
  text->SetText("Lv." + std::to_string(player->PlayerLevel()) + " " +
                player->MasterName.value_or(""));
}

// If a level began at 100 EXP and the next at 200, a total of 160 would give the value 0.6 and 40
// remaining.
LobbyPlayerDataUIManager::ExpBar LobbyPlayerDataUIManager::ExpBarOf(int64_t exp) {
  const uint32_t level = Utility::GetLevel(exp);
  // Returns before level + 1 is looked up, so no requirement beyond TOP_LEVEL is asked for.
  if (level >= TOP_LEVEL) return {1.0f, 0};
  const int64_t begins = Utility::GetRequiredExp(level);
  const int64_t next = Utility::GetRequiredExp(level + 1);
  ExpBar bar;
  // Both differences are cast before dividing; an integer division would leave the bar at 0 until
  // the next level.
  bar.value = static_cast<float>(exp - begins) / static_cast<float>(next - begins);
  bar.remaining = next - exp;
  return bar;
}

void LobbyPlayerDataUIManager::SetExpSlider() {
  const auto& player = Client::MyInfo::Player;
  if (!player) return;
  const ExpBar bar = ExpBarOf(player->PlayerEXP);
  if (engine::Slider* slider = expSlider.Get()) slider->SetValue(bar.value);
  if (engine::Text* text = remainingExpText.Get())
    text->SetText("-" + std::to_string(bar.remaining));
}

void LobbyPlayerDataUIManager::ApplyStoredVolumes(engine::AudioMixer& mixer) {
  engine::Preferences& preferences = engine::Preferences::Shared();
  for (const char* key : {AudioVolumeSetter::SE_VOLUME, AudioVolumeSetter::MUSIC_VOLUME,
                          AudioVolumeSetter::VOICE_VOLUME}) {
    // A volume that was never stored leaves the mixer as it is. Without this test the default of 0
    // would silence it. The same string names the preference and the mixer parameter.
    if (!preferences.HasKey(key)) continue;
    mixer.SetFloat(key, engine::LinearToDecibels(preferences.GetFloat(key, 0)));
  }
}

void LobbyPlayerDataUIManager::SetAudioVolume() {
  if (engine::AudioMixer* mixer = AudioVolumeSetter::GameMixer()) ApplyStoredVolumes(*mixer);
}

VESTREL_TYPE(LobbyPlayerDataUIManager) {
  type.Field("masterNameText", &LobbyPlayerDataUIManager::masterNameText);
  type.Field("expSlider", &LobbyPlayerDataUIManager::expSlider);
  type.Field("remainingExpText", &LobbyPlayerDataUIManager::remainingExpText);
}

}  // namespace Vestrel
