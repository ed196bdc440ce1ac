/*
 * Picks at lobby start between opening the notice board and considering the review question, then
 * keeps the board's tabs and content in step with the server's reply. Show requests the notices,
 * NoticeCallback stores them and builds the tabs, and a tab press arrives through a shared event
 * at OnTabButtonClick, which finds the notice again by the text of the tab's label. That search
 * runs over the stored reply, so the reply has to stay in place as long as the tabs do. The
 * picture of a notice comes later through a routine whose handle is kept for stopping it.
 */
#include "lobby/NoticeCanvasBehaviour.h"

#include "client/net/ErrorHandler.h"
#include "client/net/PictureDownload.h"
#include "client/net/controllers/GameController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/TabButton.h"
#include "client/ui/TabGroup.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vestrel {

namespace {
using Client::MyInfo;
using Client::UI::InstantiatedTabButton;
using Client::UI::TabButton;

// Gives null for a null tab, so callers test one result for both a missing tab and a missing
// label.
engine::Text* LabelOf(TabButton* tab) {
  return tab ? tab->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetTextY(engine::Text* text, float y) {
  if (!text) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(text->gameObject()->transform());
  if (!rect) return;
  engine::Vector2 at = rect->anchoredPosition();
  rect->SetAnchoredPosition({at.x, y});
}
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// engine::Sprite, and destroying the unique_ptr in picture_ needs the complete type.
NoticeCanvasBehaviour::NoticeCanvasBehaviour() = default;
NoticeCanvasBehaviour::~NoticeCanvasBehaviour() = default;

// An absent id counts as different: with newest id 42, nothing stored or "41" opens the board and
// "42" does not. An unfinished tutorial goes to the review branch and leaves the stored id alone,
// so the notice is still new once the tutorial is done.
NoticeCanvasBehaviour::Decision NoticeCanvasBehaviour::Decide(
    bool finishedTutorial, const std::optional<std::string>& storedId, int64_t newestNoticeId) {
  if (finishedTutorial && (!storedId || *storedId != std::to_string(newestNoticeId)))
    return Decision::OpenBoard;
  return Decision::ConsiderReview;
}

void NoticeCanvasBehaviour::Start() {
  InstantiatedTabButton::tabButtonEvent.Add(this, &NoticeCanvasBehaviour::OnTabButtonClick);
  engine::Preferences& preferences = engine::Preferences::Shared();
  std::optional<std::string> stored;
  if (preferences.HasKey(NEWEST_NOTICE_KEY)) stored = preferences.GetString(NEWEST_NOTICE_KEY);
  // Without a player this is false, and ConsiderReview then returns at its own player check, so
  // neither prompt appears.
  const bool finished = MyInfo::Player && MyInfo::Player->FinishedTutorial;
  if (Decide(finished, stored, MyInfo::newestNoticeID) == Decision::OpenBoard) {
    preferences.SetString(NEWEST_NOTICE_KEY, std::to_string(MyInfo::newestNoticeID));
    Show();
    // One start shows the board or considers the review, not both. A player of a review level who
    // has a new notice is asked at a later start.
    return;
  }
  ConsiderReview();
}

void NoticeCanvasBehaviour::ConsiderReview() {
  engine::Preferences& preferences = engine::Preferences::Shared();
  if (!MyInfo::Player || !ReviewLevel(MyInfo::Player->PlayerLevel()) ||
      preferences.HasKey(DONE_REVIEW_KEY))
    return;
  const engine::PlatformKind kind = engine::Platform::Kind();
  if (kind == engine::PlatformKind::IPhone || kind == engine::PlatformKind::Android) {
    const char* setting =
        kind == engine::PlatformKind::IPhone ? APP_STORE_SETTING : PLAY_STORE_SETTING;
    std::string page = engine::Settings::Global().GetString(setting, "");
    // The link handler runs when the dialog is answered, after this method has returned, so it
    // holds its own copy of the page address.
    AlertBoxCreator::CreateDialogBox(REVIEW_DIALOG,
                                     [page] {
                                       if (auto opened = engine::Platform::OpenLink(page); !opened)
                                         engine::Log::Error("review: " + opened.errorMessage());
                                     },
                                     {});
  }
  preferences.SetInt(DONE_REVIEW_KEY, 1);
}

void NoticeCanvasBehaviour::Show() {
  LoadingCanvasBehaviour::ShowCanvas();
  // The reply can come after the board is destroyed. The Ref then yields null, and the other
  // branch still takes down the loading canvas shown above.
  engine::Ref<NoticeCanvasBehaviour> self(this);
  StartRoutine(Client::Controllers::GameController::Notice(
      [self](const std::vector<Client::Models::Notice>& reply) {
        if (NoticeCanvasBehaviour* board = self.Get()) {
          board->NoticeCallback(reply);
        } else {
          LoadingCanvasBehaviour::HideCanvas();
        }
      },
      &Client::Utils::ErrorHandler::NoticeErrorHandler));
}

// Hides the two objects and nothing more: the notices and tabs stay as they are until the next
// reply rebuilds them.
void NoticeCanvasBehaviour::Close() {
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(false);
  if (engine::GameObject* shown = blockImage.Get()) shown->SetActive(false);
}

void NoticeCanvasBehaviour::NoticeCallback(const std::vector<Client::Models::Notice>& reply) {
  LoadingCanvasBehaviour::HideCanvas();
  if (engine::GameObject* shown = blockImage.Get()) shown->SetActive(true);
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(true);
  // GetNoticeFromTitle returns pointers into this copy, so they are valid until the next reply
  // replaces it.
  notices = reply;
  noticeTabButton = engine::Ref<engine::GameObject>(LoadedData::FindUIPrefab(TAB_TEMPLATE));
  Client::UI::TabGroup* group = tabGroup.Get();
  if (!group) return;
  group->tabButtons.clear();
  engine::Transform* row = group->gameObject()->transform();
  // Counting down keeps the remaining indexes right even if a destroyed child leaves the row at
  // once.
  for (int i = row->childCount(); i-- > 0;) engine::Destroy(row->GetChild(i)->gameObject());
  engine::GameObject* tabTemplate = noticeTabButton.Get();
  if (!tabTemplate) {
    engine::Log::Error("notices: no tab template \"NoticeTabButton\" in the ui bundle");
    return;
  }
  for (const Client::Models::Notice& notice : notices) {
    engine::GameObject* tabObject = engine::Instantiate(*tabTemplate, row);
    auto* tab = tabObject->GetComponent<InstantiatedTabButton>();
    if (!tab) continue;
    // The tabs share one content page, whose text and image OnTabButtonClick overwrites.
    tab->page = noticeContentPage;
    tab->tapGroup = tabGroup;
    // The label doubles as the lookup key, so it must carry the title unchanged: a shortened or
    // decorated label would find no notice when pressed.
    if (engine::Text* label = LabelOf(tab)) label->SetText(notice.title);
    group->tabButtons.emplace_back(tab);
  }
  if (!group->tabButtons.empty()) {
    auto* first = dynamic_cast<InstantiatedTabButton*>(group->tabButtons.front().Get());
    group->OnTabSelected(first);
    OnTabButtonClick(first);
  }
}

const Client::Models::Notice* NoticeCanvasBehaviour::GetNoticeFromTitle(
    const std::string& title) const {
  for (const Client::Models::Notice& notice : notices)
    if (notice.title == title) return &notice;
  return nullptr;
}

void NoticeCanvasBehaviour::OnTabButtonClick(InstantiatedTabButton* tabButton) {
  engine::Text* label = LabelOf(tabButton);
  const Client::Models::Notice* notice = label ? GetNoticeFromTitle(label->text()) : nullptr;
  // A press that leads to no notice returns before the stop below, so the current page and its
  // download carry on.
  if (!notice) return;
  StopRoutine(pictureDownload_);
  engine::Text* text = noticeContentText.Get();
  if (text) text->SetText(notice->content);
  // The image stays off until GetTextureCallback turns it on, which keeps the previous notice's
  // picture away from the new text.
  if (engine::Image* image = noticeContentImage.Get()) image->gameObject()->SetActive(false);
  if (!notice->image.empty()) {
    pictureDownload_ = StartRoutine(DownloadPicture(notice->image));
  } else {
    SetTextY(text, ANCHORED_Y);
  }
}

engine::Routine NoticeCanvasBehaviour::DownloadPicture(std::string url) {
  return Client::Utils::DownloadPicture(std::move(url), "notice",
                                        [this](std::unique_ptr<engine::Sprite> picture) {
                                          // The image is handed a plain pointer, so picture_ takes
                                          // ownership first and keeps the sprite alive while it is
                                          // shown.
                                          picture_ = std::move(picture);
                                          GetTextureCallback(picture_.get());
                                        });
}

void NoticeCanvasBehaviour::GetTextureCallback(engine::Sprite* texture) {
  engine::Image* image = noticeContentImage.Get();
  if (!texture || !image) return;
  texture->pivot = {0.5f, 0.5f};
  texture->pixelsPerUnit = 100;
  image->gameObject()->SetActive(true);
  image->SetSprite(texture);
  image->SetNativeSize();
  // Moves the text down by the picture's height: a height of 600 gives 1900 - 600 = 1300. The
  // position is computed from ANCHORED_Y and not from the current one, so repeated pictures do not
  // add up.
  SetTextY(noticeContentText.Get(), ANCHORED_Y - static_cast<float>(texture->height()));
}

VESTREL_TYPE(NoticeCanvasBehaviour) {
  type.Field("panel", &NoticeCanvasBehaviour::panel);
  type.Field("tabGroup", &NoticeCanvasBehaviour::tabGroup);
  type.Field("noticeContentPage", &NoticeCanvasBehaviour::noticeContentPage);
  type.Field("noticeContentText", &NoticeCanvasBehaviour::noticeContentText);
  type.Field("noticeContentImage", &NoticeCanvasBehaviour::noticeContentImage);
  type.Field("blockImage", &NoticeCanvasBehaviour::blockImage);
  type.Method("Show", &NoticeCanvasBehaviour::Show);
  type.Method("Close", &NoticeCanvasBehaviour::Close);
}

}  // namespace Vestrel
