#pragma once
// The chapter buttons of "SelectChapter". A chapter is locked until the chapter before it (its
// record's PrecedingChapter) is completely cleared; a record that is missing or cannot be read
// counts as locked, with a log line.
//
//   ChapterButtonBehaviour      shows its cover (`chapterBlocker`) exactly while locked, checked
//                               each time the button is enabled; the button stays interactable
//   DifficultyChapterBehaviour  checked once when created: a locked chapter's button is made
//                               non-interactable and gets no listener
//
// Choosing a chapter writes its name into the ChapterHolder of "DataHolder" (which survives scene
// changes) and opens "SelectStage" once the stage bundle is open. When the bundle is not open yet
// its load starts on the surviving loading overlay; a bundle that cannot be opened calls the
// transition off (the player stays and may tap again) with an error box naming the bundle.

#include <string>

#include "data/staticdata/ChapterStaticData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Vestrel {

// The chosen chapter, on "DataHolder": both the record's ChapterName and the Chapter asset's name.
class ChapterHolder : public engine::Behaviour {
  VESTREL_OBJECT(ChapterHolder, engine::Behaviour)
 public:
  std::string chapter;
};

namespace ChapterSelection {
constexpr const char* STAGE_SCENE = "SelectStage";
constexpr const char* STAGE_BUNDLE_NAME = "stage";
// The compiled-in record of chapter `chapterName`; false (with a log line) when it is missing or
// unreadable.
bool ReadRecord(const std::string& chapterName, Common::StaticData::ChapterStaticData& record);
// Locked unless the preceding chapter is empty or completely cleared.
bool IsLocked(const Common::StaticData::ChapterStaticData& record);
// Writes the chapter into ChapterHolder and opens the stage screen once the stage bundle is open.
void Enter(const std::string& chapterName);
// Opens `sceneName` once the stage bundle is open, starting its load when it is not (a bundle
// that cannot be opened calls the transition off, with an error box naming the bundle).
void OpenOnceStageBundleIsOpen(const std::string& sceneName);
}  // namespace ChapterSelection

class ChapterButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ChapterButtonBehaviour, engine::Behaviour)
 public:
  std::string chapterName;
  engine::Ref<engine::GameObject> chapterBlocker;
  engine::Ref<engine::Button> button;
  Common::StaticData::ChapterStaticData chapter;

  void OnEnable() override;
  void OnClick();
  bool locked() const { return locked_; }

 private:
  bool bound_ = false;
  bool locked_ = true;
};

class DifficultyChapterBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(DifficultyChapterBehaviour, engine::Behaviour)
 public:
  std::string chapterName;
  engine::Ref<engine::Button> button;
  Common::StaticData::ChapterStaticData chapter;

  void Awake() override;
  void OnClick();
};

}  // namespace Vestrel
