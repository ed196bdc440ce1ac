/*
 * Fills one mail row and collects its rewards with a single request. Set has to run first, because
 * it stores the mail id that Receive sends and the box that the reply updates. On success the
 * rewards are applied, the mail is removed from the box and the row is destroyed. The requesting
 * flag goes back to false only on an error, when the player may try again.
 */
#include "lobby/GiftSlotBehaviour.h"

#include <string>

#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/Localizer.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ItemDataModel.h"
#include "data/logics/ExpirationChecker.h"
#include "data/logics/Utility.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/MailBoxCanvasBehaviour.h"
#include "lobby/RewardApplication.h"

namespace Vestrel {

namespace {
using Client::Controllers::MailController;
// Its formula reads the field `due`; set once the slot is filled, so the label never reads an
// unset field.
constexpr std::string_view DUE_LABEL = TranslationKey("MAIL_DUE_LABEL");
}  // namespace

// Silver and both kinds of garnet ignore reward.Type and use one fixed item each, while items and
// chips are looked up by their own type.
ItemDataModel* GiftSlotBehaviour::PictureItem(const Common::Reward& reward) {
  const std::string category = reward.Category.value_or("");
  if (category == "Item" || category == "Chip") return LoadedData::FindItemData(reward.Type);
  if (category == "Silver") return LoadedData::FindItemData("MONEYITEM_SILVER");
  if (category == "Garnet" || category == "PaidGarnet")
    return LoadedData::FindItemData("MONEYITEM_GARNET");
  if (category == "Maid") {
    // The definition is looked up with a suffix, so a type "ABC" is searched as "ABC_NAME". Only
    // when it exists is the core item's key built from the unit name.
    if (!LoadedData::FindUnitData(reward.Type + "_NAME")) return nullptr;  // it showed its box
    return LoadedData::FindItemData("MAIDCORE_" +
                                    Common::Logics::Utility::ExtractUnitName(reward.Type));
  }
  AlertBoxCreator::CreateErrorAlertBox("", RewardApplication::UNKNOWN_CATEGORY_MESSAGE);
  return nullptr;
}

// Works in whole hours, then divides by 24: 47 hours left give 1, 23 give 0, and 30 hours past the
// end give -1. Mail without a lifetime also gives 0, so callers test mail.duration to tell the two
// apart.
int32_t GiftSlotBehaviour::DaysLeft(const Client::Models::Mail& mail, const engine::DateTime& now) {
  if (!mail.duration) return 0;
  return Common::Logics::ExpirationChecker::GetHoursLeft(mail.sendTime, now, *mail.duration) / 24;
}

void GiftSlotBehaviour::Set(const Client::Models::Mail& mail, MailBoxCanvasBehaviour* box) {
  mailId = mail.id;
  // A mail without rewards skips this block, and the picture and count stay as the slot had them.
  if (!mail.rewards.empty()) {
    const Common::Reward& first = mail.rewards.front();
    ItemDataModel* item = PictureItem(first);
    engine::Image* image = itemImage.Get();
    engine::Text* count = countText.Get();
    if (item) {
      if (image) {
        image->gameObject()->SetActive(true);
        image->SetSprite(item->thumbnail.Get());
        image->SetNativeSize();
      }
      if (count) count->SetText(std::to_string(first.Count));
    } else {
      // Without an item the picture is hidden and the count emptied, so no number stands alone.
      if (image) image->gameObject()->SetActive(false);
      if (count) count->SetText("");
    }
  }
  if (engine::Text* text = title.Get()) text->SetText(mail.title);
  engine::GameObject* dueObject = dueText.Get();
  if (mail.duration) {
    due = DaysLeft(mail, Client::MyInfo::NowTime());
    if (dueObject) {
      dueObject->SetActive(true);
      if (auto* label = dueObject->GetComponent<LocalizeBehaviour>()) {
        // The reference and the key go in before Refresh, so the redrawn text is made from this
        // slot's value.
        label->reference = engine::Ref<engine::Component>(this);  // the label reads `due`
        label->SetKey(std::string(DUE_LABEL));
        label->Refresh();
      }
    }
  } else {
    due = 0;
    if (dueObject) dueObject->SetActive(false);
  }
  mailBoxCanvasBehaviour = engine::Ref<MailBoxCanvasBehaviour>(box);
}

void GiftSlotBehaviour::Receive() {
  if (requesting) return;
  // Set before the routine starts, so an error callback that clears it has the last word.
  requesting = true;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<GiftSlotBehaviour> self(this);
  StartRoutine(MailController::Reward(
      mailId,
      [self](const MailController::RewardMailResult& result) {
        if (GiftSlotBehaviour* slot = self.Get()) slot->RewardReceivedCallback(result);
      },
      [self](const Client::Utils::RequestError& error) {
        if (GiftSlotBehaviour* slot = self.Get()) slot->requesting = false;
        Client::Utils::ErrorHandler::RewardReceivedErrorHandler(error);
      }));
}

void GiftSlotBehaviour::AddRewards(const std::vector<MailController::TakenMailReward>& rewards) {
  for (const MailController::TakenMailReward& reward : rewards)
    RewardApplication::Apply(GrantedReward::From(reward), RewardApplication::MailSlot());
}

// The rewards are applied before the wallet's change event, so the counters redraw with the new
// amounts. The requesting flag stays true, which keeps a slot about to go from sending again.
void GiftSlotBehaviour::RewardReceivedCallback(const MailController::RewardMailResult& result) {
  AddRewards(result.rewards);
  if (MailBoxCanvasBehaviour* box = mailBoxCanvasBehaviour.Get()) box->RemoveMail(mailId);
  engine::Destroy(gameObject());
  Client::MyWallet::propertyChanged().Invoke();
  LoadingCanvasBehaviour::HideCanvas();
}

// The field `due` is registered beside the widgets because the label's formula reads it from this
// component.
VESTREL_TYPE(GiftSlotBehaviour) {
  type.Field("itemImage", &GiftSlotBehaviour::itemImage);
  type.Field("countText", &GiftSlotBehaviour::countText);
  type.Field("title", &GiftSlotBehaviour::title);
  type.Field("dueText", &GiftSlotBehaviour::dueText);
  type.Field("due", &GiftSlotBehaviour::due);
  type.Method("Receive", &GiftSlotBehaviour::Receive);
}

}  // namespace Vestrel
