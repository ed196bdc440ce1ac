#pragma once
// NoticeCanvasBehaviour: the notice board of the lobby and the store-review prompt. When the
// lobby starts, a player past the tutorial whose stored "NewestNoticeID" differs (as text) from
// the snapshot's newest notice id gets the board (the id is stored first, so a failed request
// does not reopen it by itself); otherwise a player of level 10 or 11 who has not settled the
// review question is asked once, on the phones, to review the game, and "DoneReview" is stored
// whatever the platform and the answer.
//
// The board: one tab per notice (template "NoticeTabButton" of the interface bundle), the first
// one selected; a tab shows the first notice of its title, with its picture above the text when
// it has one (a plain GET of the address; a picture that does not download or decode shows an
// error box with the error text as its code and leaves the text where it was). Choosing another
// tab stops a picture still on its way, so a late picture never shows under the wrong notice.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/net/models/Models.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Vestrel {

namespace Client::UI {
class InstantiatedTabButton;
class TabGroup;
}  // namespace Client::UI

class NoticeCanvasBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(NoticeCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr float ANCHORED_Y = 1900.0f;
  static constexpr const char* NEWEST_NOTICE_KEY = "NewestNoticeID";
  static constexpr const char* DONE_REVIEW_KEY = "DoneReview";
  static constexpr const char* TAB_TEMPLATE = "NoticeTabButton";
  static constexpr const char* REVIEW_DIALOG = "VESTREL_REVIEW_DIALOG_BOX";
  static constexpr const char* APP_STORE_SETTING = "review.appStoreUrl";
  static constexpr const char* PLAY_STORE_SETTING = "review.playStoreUrl";

  engine::Ref<engine::GameObject> panel;
  engine::Ref<Client::UI::TabGroup> tabGroup;
  engine::Ref<engine::GameObject> noticeContentPage;
  engine::Ref<engine::Text> noticeContentText;
  engine::Ref<engine::Image> noticeContentImage;
  engine::Ref<engine::GameObject> noticeTabButton;
  std::vector<Client::Models::Notice> notices;
  engine::Ref<engine::GameObject> blockImage;

  NoticeCanvasBehaviour();
  ~NoticeCanvasBehaviour() override;

  void Start() override;
  void Show();
  void Close();
  void NoticeCallback(const std::vector<Client::Models::Notice>& reply);
  void OnTabButtonClick(Client::UI::InstantiatedTabButton* tabButton);
  const Client::Models::Notice* GetNoticeFromTitle(const std::string& title) const;
  void GetTextureCallback(engine::Sprite* texture);

  // What the lobby start does.
  enum class Decision { OpenBoard, ConsiderReview };
  static Decision Decide(bool finishedTutorial, const std::optional<std::string>& storedId,
                         int64_t newestNoticeId);
  // Whether the review question is asked of a player at this level (before "DoneReview").
  static bool ReviewLevel(uint32_t level) { return level >= 10 && level <= 11; }

 private:
  std::unique_ptr<engine::Sprite> picture_;  // the downloaded picture shown now
  engine::RoutineHandle pictureDownload_;    // the running download, stopped by another tab
  void ConsiderReview();
  engine::Routine DownloadPicture(std::string url);
};

}  // namespace Vestrel
