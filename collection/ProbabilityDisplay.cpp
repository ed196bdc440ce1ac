/*
 * Shows a popup whose title and picture follow from the type passed to Show. Awake hides
 * everything and hooks up the close button; Show opens the panel, sets the title key and starts a
 * download, whose callback stores the sprite in picture_ and passes the raw pointer on for
 * display. The Image only borrows that sprite, so picture_ has to own it for as long as it is
 * displayed. Closing hides the panel and the blocker but leaves the download alone.
 */
#include "collection/ProbabilityDisplay.h"

#include <vector>

#include "client/net/PictureDownload.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/Localizer.h"
#include "data/AlertBoxCreator.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"

namespace Vestrel {

namespace {
constexpr const char* UNKNOWN_TYPE = "Cannot find probability type";

// Skips an unset reference, so a scene may leave out the panel or the blocker.
void SetActive(engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}
}  // namespace

std::string ProbabilityDisplay::Url(std::string_view path) {
  // The built-in address is the fallback for the setting.
  std::string host = engine::Settings::Global().GetString(engine::build::STORAGE_URL_SETTING,
                                                          engine::build::STORAGE_URL);
  while (!host.empty() && host.back() == '/') host.pop_back();
  // Trailing slashes are gone by now: the host "files//" and CHIP_IMAGE give
  // "files/probability/chip.png".
  return host + "/" + std::string(path);
}

void ProbabilityDisplay::Awake() {
  SetActive(panel, false);
  SetActive(blockImage, false);
  // Stays disabled until GetTextureCallback has a picture, so the first opening draws no empty
  // image.
  if (engine::Image* image = probabilitiesImage.Get()) image->SetEnabled(false);
  if (engine::Button* close = closeButton.Get())
    close->onClick().Add(this, &ProbabilityDisplay::OnCloseButtonClick);
}

void ProbabilityDisplay::Show(std::string type) {
  SetActive(panel, true);
  SetActive(blockImage, true);
  std::string titleKey, path;
  if (type == "chip") {
    titleKey = TranslationKey("CHIP_PROBABILITIES_POPUP_TITLE");
    path = CHIP_IMAGE;
  } else if (type == "maid") {
    titleKey = TranslationKey("MAID_PROBABILITIES_POPUP_TITLE");
    path = MAID_IMAGE;
  } else {
    AlertBoxCreator::CreateErrorAlertBox("", UNKNOWN_TYPE);
    return;
  }
  if (LocalizeBehaviour* title = popupTitleLocalizeBehaviour.Get()) {
    title->SetKey(titleKey);
    title->Refresh();
  }
  StartRoutine(Download(Url(path)));
}

engine::Routine ProbabilityDisplay::Download(std::string url) {
  return Client::Utils::DownloadPicture(std::move(url), "probabilities",
                                        [this](std::unique_ptr<engine::Sprite> picture) {
                                          picture_ = std::move(picture);
                                          GetTextureCallback(picture_.get());
                                        });
}

void ProbabilityDisplay::GetTextureCallback(engine::Sprite* texture) {
  engine::Image* image = probabilitiesImage.Get();
  if (!texture || !image) return;
  // Pivot and scale must be set before SetNativeSize takes the image's size from the sprite. At 35
  // pixels per unit a picture 700 pixels wide spans 20 units.
  texture->pivot = {0.5f, 0.5f};
  texture->pixelsPerUnit = PIXELS_PER_UNIT;
  image->SetEnabled(true);
  image->SetSprite(texture);
  image->SetNativeSize();
}

void ProbabilityDisplay::OnCloseButtonClick() {
  SetActive(panel, false);
  SetActive(blockImage, false);
}

VESTREL_TYPE(ProbabilityDisplay) {
  type.Field("panel", &ProbabilityDisplay::panel);
  type.Field("blockImage", &ProbabilityDisplay::blockImage);
  type.Field("popupTitleLocalizeBehaviour", &ProbabilityDisplay::popupTitleLocalizeBehaviour);
  type.Field("probabilitiesImage", &ProbabilityDisplay::probabilitiesImage);
  type.Field("closeButton", &ProbabilityDisplay::closeButton);
  type.Method("Show", &ProbabilityDisplay::Show);
  type.Method("OnCloseButtonClick", &ProbabilityDisplay::OnCloseButtonClick);
}

}  // namespace Vestrel
