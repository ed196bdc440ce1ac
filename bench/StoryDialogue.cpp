// Story dialogue, headless on the null renderer: the cost of one frame of a conversation while
// its line types and while the player taps through it (the overlay, the portraits, the name and
// the typed line of a DialogueManager built as the battle scene builds it), and of a hundred type
// writers typing at once (the lobby and tutorial boxes use one each).
// Goal: a conversation frame and the hundred writers each well under a millisecond (a 60 Hz frame
// has 16.7 ms), so the battle scene's own frame is what counts.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/flow/SceneData.h"
#include "data/definitions/MainScenarioDialogue.h"
#include "data/definitions/StageDataModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "lobby/story/DialogueManager.h"
#include "lobby/story/TypeWriter.h"

using namespace Vestrel;
using engine::UiFactory;

namespace {

// A line of 60 Hangul syllables: every character is three bytes of UTF-8.
std::string LongLine() {
  std::string line;
  for (int i = 0; i < 60; ++i) line += "가";
  return line;
}

struct World {
  engine::testing::TestEngine engine{1.0f / 60};
  std::unique_ptr<MainScenarioDialogue> conversation = std::make_unique<MainScenarioDialogue>();
  std::unique_ptr<StageDataModel> stage = std::make_unique<StageDataModel>();
  DialogueManager* manager = nullptr;

  explicit World(int lines) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine::SceneManager::RegisterScene("Story", [](engine::Scene&) { return engine::Ok(); });
    engine::SceneManager::LoadSceneNow("Story");
    for (int i = 0; i < lines; ++i) {
      DialogueElement line;
      line.left = Narrator::Rudovu;
      line.right = i % 2 ? Narrator::Player : Narrator::Null;
      line.rightSpeaking = i % 3 == 0;
      line.narration = "BENCH_LINE";  // untranslated: the key itself would be empty text
      conversation->dialogueElements.push_back(line);
    }
    stage->startDialogue = engine::Ref<MainScenarioDialogue>(conversation.get());
    BattleSceneData& data = SceneData::Carrier<BattleSceneData>();
    data.stage = engine::Ref<StageDataModel>(stage.get());
    data.replayStory = true;
    engine::GameObject* canvas = UiFactory::CreateCanvas("DialogueCanvas");
    engine::GameObject* panel = UiFactory::CreateElement(canvas, "Panel", {0, 0}, {1920, 1080});
    engine::GameObject* holder = engine::GameObject::Create("GameManager");
    holder->SetActive(false);
    manager = holder->AddComponent<DialogueManager>();
    manager->dialogueCanvas = canvas;
    manager->dialoguePanel = panel;
    manager->narrator1Image = UiFactory::CreateImage(panel, "Left", {}, {10, 10}, {});
    manager->narrator2Image = UiFactory::CreateImage(panel, "Right", {}, {10, 10}, {});
    manager->narrator = UiFactory::CreateText(canvas, "Name", "", {}, {300, 50});
    manager->narration = UiFactory::CreateText(canvas, "Narration", "", {}, {1200, 120});
    manager->narratorBack = UiFactory::CreateElement(canvas, "Back", {}, {300, 50});
  }
  void Open() {
    manager->gameObject()->SetActive(true);
    engine.Step();
  }
};

// Frames of a conversation whose lines type without a tap (the longest stretch of a
// conversation): one iteration is one frame; the line is typed anew each time it completes.
void BM_ConversationTypingFrame(benchmark::State& state) {
  World world(1);
  world.Open();
  engine::Text* label = world.manager->narration.Get();
  const std::string text = LongLine();
  for (auto _ : state) {
    if (world.manager->typeWritingFinished)
      world.manager->StartRoutine(world.manager->Typewrite(engine::Ref<engine::Text>(label), text,
                                                           engine::WaitForSecondsRealtime(0.02f)));
    world.engine.Step();
  }
  engine::Time::SetTimeScale(1);
}
BENCHMARK(BM_ConversationTypingFrame);

// A conversation of 200 lines tapped through, one tap a frame (completing, then advancing).
void BM_ConversationTappedThrough(benchmark::State& state) {
  for (auto _ : state) {
    World world(200);
    world.Open();
    int frames = 0;
    while (world.manager->dialogueOpen() && frames < 2000) {
      world.manager->ShowNextDialogueElement();
      world.engine.Step();
      ++frames;
    }
    state.counters["frames"] = frames;
    engine::Time::SetTimeScale(1);
  }
}
BENCHMARK(BM_ConversationTappedThrough)->Unit(benchmark::kMillisecond);

// A hundred type writers typing a long line each: one iteration is one frame.
void BM_HundredTypeWritersFrame(benchmark::State& state) {
  World world(0);
  engine::GameObject* canvas = UiFactory::CreateCanvas("Boxes");
  std::vector<TypeWriter*> writers;
  for (int i = 0; i < 100; ++i) {
    engine::Text* text = UiFactory::CreateText(canvas, "Box", "", {}, {400, 60});
    writers.push_back(text->gameObject()->AddComponent<TypeWriter>());
  }
  const std::string line = LongLine();
  for (auto _ : state) {
    if (writers.front()->text->text().size() >= line.size())
      for (TypeWriter* writer : writers) writer->TypeWrite(line);
    world.engine.Step();
  }
}
BENCHMARK(BM_HundredTypeWritersFrame);

}  // namespace

BENCHMARK_MAIN();
