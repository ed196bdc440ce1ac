/*
 * Runs a conversation as a coroutine that freezes game time and steps through its lines on the
 * player's taps. Start and its listeners launch ShowDialogue, which opens the overlay, hands each
 * line to ShowDialogueElement and waits until typing has finished and a tap has come. Two flags
 * link the routines: ShowNextDialogueElement raises `showNextTrigger`, Typewrite may consume it to
 * complete the text, and ShowDialogue reads it to advance. Background changes and typing run as
 * routines of their own beside that loop, in real time. CloseDialogue undoes the freeze and clears
 * `open_`, which lets a waiting conversation begin.
 */
#include "lobby/story/DialogueManager.h"

#include "battle/flow/SceneData.h"
#include "battle/flow/StageManager.h"
#include "client/scene/AnimatorResources.h"
#include "client/ui/Localizer.h"
#include "client/ui/MusicPlayer.h"
#include "client/util/ClientUtility.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vestrel {

namespace {

constexpr engine::Color WHITE{1, 1, 1, 1};

// Gives null, after logging, for a closed bundle as well as a failed or empty load, so callers
// need one null test and can carry on without the sound.
engine::AudioClip* LoadClip(engine::AssetBundle* bundle, const std::string& name,
                            const char* bundleName) {
  if (!bundle) {
    engine::Log::Error(engine::Str("dialogue: ", bundleName, " is not open for the clip ", name));
    return nullptr;
  }
  engine::Result<engine::AudioClip*> clip = bundle->LoadAsset<engine::AudioClip>(name);
  if (!clip.ok() || !clip.value()) {
    engine::Log::Error(engine::Str("dialogue: no clip ", name, " in ", bundleName));
    return nullptr;
  }
  return clip.value();
}

}  // namespace

void DialogueManager::Start() {
  engine::GameObject* holder = engine::GameObject::Find(SceneData::HOLDER_NAME);
  BattleSceneData* data = holder ? holder->GetComponent<BattleSceneData>() : nullptr;
  if (data && data->replayStory) {
    if (engine::GameObject* player = engine::GameObject::Find(MusicPlayer::OBJECT_NAME))
      musicPlayer = engine::Ref<MusicPlayer>(player->GetComponent<MusicPlayer>());
    StageManager* manager = gameObject()->GetComponent<StageManager>();
    stageManager = engine::Ref<StageManager>(manager);
    // The manager's stage takes precedence; the stage in the scene data serves when there is no
    // manager or it has no stage.
    const StageDataModel* stage =
        manager && manager->stageInfo() ? manager->stageInfo() : data->stage.Get();
    if (stage && stage->startDialogue) StartRoutine(ShowDialogue(stage->startDialogue));
    if (manager) manager->phaseStart.Add(this, &DialogueManager::OnPhaseStart);
    if (stage && stage->clearDialogue) {
      engine::Ref<DialogueManager> self(this);
      engine::Ref<MainScenarioDialogue> clear = stage->clearDialogue;
      // Win is static and so outlives this scene object: the listener is registered with this
      // component as its owner and reaches it through a reference that is tested first.
      StageManager::Win.Add(engine::Ref<engine::Object>(this), [self, clear] {
        if (DialogueManager* manager = self.Get())
          manager->StartRoutine(manager->ShowDialogue(clear));
      });
    }
  }
  if (engine::GameObject* canvas = dialogueCanvas.Get())
    audioSource = engine::Ref<engine::AudioSource>(canvas->GetComponent<engine::AudioSource>());
  // The staging runs on unscaled time: a conversation holds the game time at 0.
  if (engine::Animator* animator = dialogueAnimator.Get())
    AnimatorResources::Attach(animator, DIALOGUE_CONTROLLER);
}

void DialogueManager::OnPhaseStart(int32_t phaseIndex) {
  StageManager* manager = stageManager.Get();
  const StageDataModel* stage = manager ? manager->stageInfo() : nullptr;
  // With three phases only 0 to 2 pass; the sign is tested before the cast, since -1 as size_t
  // would become a huge number.
  if (!stage || phaseIndex < 0 || static_cast<size_t>(phaseIndex) >= stage->phases.size()) return;
  const Phase& phase = stage->phases[static_cast<size_t>(phaseIndex)];
  if (phase.dialogue) StartRoutine(ShowDialogue(phase.dialogue));
}

engine::Routine DialogueManager::ShowDialogue(engine::Ref<MainScenarioDialogue> conversation) {
  // Another conversation holds the scale at 0: wait for it to give the scale back first.
  if (open_)
    co_await engine::WaitWhile(
        [self = engine::Ref<DialogueManager>(this)] { return self && self->open_; });
  MainScenarioDialogue* asset = conversation.Get();
  // A null conversation leaves here, before `open_` is set and time is stopped, so nothing needs
  // undoing.
  if (!asset) co_return;
  open_ = true;
  // With the clip cleared, HandleMusic sees nothing playing on the first line: an empty music name
  // changes nothing, and a name equal to the old clip's loads and plays it afresh.
  if (engine::AudioSource* music = dialogueMusicAudioSource.Get()) music->clip = {};
  dialogue = conversation;
  backupTimeScale = engine::Time::timeScale();
  engine::Time::SetTimeScale(0);
  PlayConversation(asset);

  const size_t count = asset->dialogueElements.size();
  for (size_t i = 0; i < count; ++i) {
    // Drops the tap that ended the previous line, which would otherwise complete the new text at
    // once.
    showNextTrigger = false;
    // The asset lives as long as its bundle; the line is copied so a reload cannot pull it away.
    ShowDialogueElement(DialogueElement(asset->dialogueElements[i]));
    // Both flags are needed: a tap during typing is consumed by Typewrite, so the finished line
    // still waits for another.
    co_await engine::WaitUntil([self = engine::Ref<DialogueManager>(this)] {
      return !self || (self->typeWritingFinished && self->showNextTrigger);
    });
    if (engine::AudioSource* source = audioSource.Get()) {
      if (engine::AudioClip* clip =
              LoadClip(LoadedData::uiBundle, NEXT_DIALOGUE_CLIP, LoadedData::UI_BUNDLE)) {
        source->clip = engine::Ref<engine::AudioClip>(clip);
        source->Play();
      }
    }
  }
  CloseDialogue();
}

void DialogueManager::PlayConversation(MainScenarioDialogue* conversation) {
  if (engine::GameObject* canvas = dialogueCanvas.Get()) canvas->SetActive(true);
  if (engine::GameObject* shown = backgroundInstance.Get()) shown->SetActive(false);
  backgroundInstance = {};
  if (!conversation->backgrounds.empty() && conversation->backgrounds.front()) {
    currentBackgroundIndex = 0;
    ShowBackground(0);
  }
}

void DialogueManager::ShowBackground(int index) {
  MainScenarioDialogue* conversation = dialogue.Get();
  engine::GameObject* panel = dialoguePanel.Get();
  if (!conversation || !panel || index < 0 ||
      static_cast<size_t>(index) >= conversation->backgrounds.size())
    return;
  const engine::GameObject* background =
      conversation->backgrounds[static_cast<size_t>(index)].Get();
  if (!background) return;
  engine::GameObject* instance = engine::Instantiate(*background, panel->transform());
  if (!instance) return;
  instance->SetActive(true);
  instance->transform()->SetAsFirstSibling();
  backgroundInstance = engine::Ref<engine::GameObject>(instance);
}

void DialogueManager::ShowNextDialogueElement() { showNextTrigger = true; }

void DialogueManager::ShowDialogueElement(const DialogueElement& line) {
  if (line.trigger != DialogueAnimationTrigger::None) HandleDialogueAnimationTrigger(line.trigger);
  HandleMusic(line.musicName);
  SetNarratorSprite(line);
  engine::Text* name = narrator.Get();
  // A Null left narrator marks a line without a speaker name: the label is emptied and its backing
  // hidden. The other branch shows the backing again, since an earlier line may have hidden it.
  if (line.left == Narrator::Null) {
    if (name) name->SetText({});
    if (engine::GameObject* back = narratorBack.Get()) back->SetActive(false);
  } else {
    if (engine::GameObject* back = narratorBack.Get()) back->SetActive(true);
    if (name)
      name->SetText(ClientUtility::NarratorToName(line.rightSpeaking ? line.right : line.left));
  }
  // A key without a term gives empty text; Typewrite then finishes without a pause and the line
  // simply waits for a tap.
  std::string text = Localizer::KeyToTerm(line.narration).value_or(std::string());
  StartRoutine(Typewrite(narration, std::move(text), line.SpeakingSpeedCooldown()));
}

void DialogueManager::HandleDialogueAnimationTrigger(DialogueAnimationTrigger trigger) {
  const char* name = nullptr;
  switch (trigger) {
    case DialogueAnimationTrigger::ChangeBackground: name = "ChangeBackground"; break;
    case DialogueAnimationTrigger::LeftShake: name = "LeftShake"; break;
    case DialogueAnimationTrigger::RightShake: name = "RightShake"; break;
    case DialogueAnimationTrigger::LeftFadeIn: name = "LeftFadeIn"; break;
    case DialogueAnimationTrigger::RightFadeIn: name = "RightFadeIn"; break;
    case DialogueAnimationTrigger::BothFadeIn: name = "BothFadeIn"; break;
    default: break;
  }
  if (name)
    if (engine::Animator* animator = dialogueAnimator.Get()) animator->SetTrigger(name);
  // ChangeBackgroundOnly has no animator trigger above and swaps the picture alone, while
  // ChangeBackground does both.
  if (trigger == DialogueAnimationTrigger::ChangeBackground ||
      trigger == DialogueAnimationTrigger::ChangeBackgroundOnly)
    StartRoutine(ChangeBackgroundSprite());
}

// Compares the line's music with the clip in the source. With "A" in the source, a line naming "A"
// leaves it as it is, an empty name stops it and unmutes the main music, and "B" replaces it once
// loaded. With no clip, an empty name does nothing.
void DialogueManager::HandleMusic(const std::string& musicName) {
  engine::AudioSource* source = dialogueMusicAudioSource.Get();
  if (!source) return;
  engine::AudioClip* playing = source->clip.Get();
  if (playing && musicName.empty()) {
    source->clip = {};
    source->Stop();
    if (MusicPlayer* player = musicPlayer.Get()) player->Unmute();
    return;
  }
  if (musicName.empty() || (playing && playing->name() == musicName)) return;
  if (!playing) engine::Log::Debug("여기");
  // A clip the stage bundle lacks keeps the main music rather than leaving the scene silent.
  engine::AudioClip* clip = LoadClip(LoadedData::stageBundle, musicName, LoadedData::STAGE_BUNDLE);
  if (!clip) return;
  if (MusicPlayer* player = musicPlayer.Get()) player->Mute();
  source->clip = engine::Ref<engine::AudioClip>(clip);
  source->Play();
}

void DialogueManager::SetPortrait(engine::Image* image, engine::Sprite* sprite) {
  if (!image) return;
  if (!sprite || sprite->width() <= 0 || sprite->height() <= 0) {
    if (sprite) engine::Log::Error("dialogue: portrait " + sprite->name() + " has no size");
    image->SetSprite(blankNarrator.Get());
    image->SetNativeSize();
    return;
  }
  image->SetSprite(sprite);
  image->SetNativeSize();
  // The portrait stands on the pivot drawn into the sprite (kept as a fraction of its size).
  if (auto* rect = dynamic_cast<engine::RectTransform*>(image->gameObject()->transform()))
    rect->SetPivot(sprite->pivot);
}

void DialogueManager::SetNarratorSprite(const DialogueElement& line) {
  SetPortrait(narrator1Image.Get(), line.leftSprite.Get());
  SetPortrait(narrator2Image.Get(), line.rightSprite.Get());
  engine::Animator* animator = dialogueAnimator.Get();
  engine::Image* left = narrator1Image.Get();
  engine::Image* right = narrator2Image.Get();
  // The right side is lit only if it has a narrator and is marked as speaking; otherwise the left
  // is lit and the right darkened.
  if (line.right != Narrator::Null && line.rightSpeaking) {
    // Resetting the opposite trigger first keeps one still pending from an earlier line from
    // firing alongside the new one.
    if (animator) animator->ResetTrigger("LeftAppear");
    if (left) left->SetColor(dark);
    if (right) right->SetColor(WHITE);
    if (animator) animator->SetTrigger("RightAppear");
  } else {
    if (animator) animator->ResetTrigger("RightAppear");
    if (left) left->SetColor(WHITE);
    if (right) right->SetColor(dark);
    if (animator) animator->SetTrigger("LeftAppear");
  }
  if (!animator) return;
  // Placement depends on whether a right narrator exists, not on who speaks: a line with both, the
  // left speaking, sets LeftAppear and LeftToLeft; a left-only line sets LeftAppear and
  // LeftToCenter.
  if (line.right != Narrator::Null) {
    animator->ResetTrigger("LeftToCenter");
    animator->SetTrigger("LeftToLeft");
  } else {
    animator->ResetTrigger("LeftToLeft");
    animator->SetTrigger("LeftToCenter");
  }
}

// Appends one UTF-8 character per wait: "aé" is three bytes, so `pos` goes 0, 1, 3 and the two
// bytes of the second letter are added together. The label is fetched anew on each pass because it
// may vanish during a wait. Every way out of the loop reaches the last line, which raises
// `typeWritingFinished`; without it ShowDialogue would keep waiting.
engine::Routine DialogueManager::Typewrite(engine::Ref<engine::Text> label, std::string content,
                                           engine::WaitForSecondsRealtime wait) {
  typeWritingFinished = false;
  if (engine::Text* text = label.Get()) text->SetText({});
  size_t pos = 0;
  while (pos < content.size()) {
    engine::Text* text = label.Get();
    if (!text) break;
    if (showNextTrigger) {
      showNextTrigger = false;
      text->SetText(content);
      break;
    }
    size_t start = pos;
    engine::utf8::Next(content, pos);
    if (pos <= start) break;
    std::string shown = text->text();
    shown.append(content, start, pos - start);
    text->SetText(std::move(shown));
    co_await wait;
  }
  typeWritingFinished = true;
}

engine::Routine DialogueManager::ChangeBackgroundSprite() {
  co_await engine::WaitForSecondsRealtime(BACKGROUND_CHANGE_SECONDS);
  if (engine::GameObject* shown = backgroundInstance.Get()) shown->SetActive(false);
  backgroundInstance = {};
  // With two backgrounds, the first change goes from 0 to 1 and shows the second; another gives 2,
  // which ShowBackground rejects.
  ++currentBackgroundIndex;
  // Past the end of the list the current background is only hidden.
  ShowBackground(currentBackgroundIndex);
}

void DialogueManager::CloseDialogue() {
  engine::Log::Debug("closeDialogue");
  // The scale returns before `open_` falls, so a conversation waiting on that flag saves the
  // restored value and not 0.
  engine::Time::SetTimeScale(backupTimeScale);
  if (MusicPlayer* player = musicPlayer.Get()) player->Unmute();
  if (engine::GameObject* canvas = dialogueCanvas.Get()) canvas->SetActive(false);
  open_ = false;
}

VESTREL_TYPE(DialogueManager) {
  type.Field("dialogueCanvas", &DialogueManager::dialogueCanvas);
  type.Field("dialoguePanel", &DialogueManager::dialoguePanel);
  type.Field("narrator1Image", &DialogueManager::narrator1Image);
  type.Field("narrator2Image", &DialogueManager::narrator2Image);
  type.Field("narrator", &DialogueManager::narrator);
  type.Field("narration", &DialogueManager::narration);
  type.Field("dialogueAnimator", &DialogueManager::dialogueAnimator);
  type.Field("narratorBack", &DialogueManager::narratorBack);
  type.Field("blankNarrator", &DialogueManager::blankNarrator);
  type.Field("dialogueMusicAudioSource", &DialogueManager::dialogueMusicAudioSource);
  // Registered by name so that the tap area in the scene can call it.
  type.Method("ShowNextDialogueElement", &DialogueManager::ShowNextDialogueElement);
}

}  // namespace Vestrel
