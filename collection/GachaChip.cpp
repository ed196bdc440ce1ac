/*
 * Runs a chip pull from the button press to the turned cards, and picks a random six-star chip for
 * a showcase. Gacha and TicketGacha check that the player can pay and go through Send, whose reply
 * reaches Paid by one of four thin callbacks. Paid takes the payment off the local state, lets
 * CommonCallback settle the overlay, quests and events, then starts Deal and stores the chips. Two
 * flags behind busy() shut out a second pull: one spans the request, the other the turning of ten
 * cards. OnClick and Deal meet only in clickTrigger, which a tap sets and the routine uses up.
 */
#include "collection/GachaChip.h"

#include <algorithm>

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/QuestController.h"
#include "client/net/controllers/StoreController.h"
#include "client/scene/AnimatorResources.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "client/ui/ChangePlaylist.h"
#include "client/ui/LocalizeBehaviour.h"
#include "collection/ItemDescriptionPopupBehaviour.h"
#include "collection/SupplySupport.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Vestrel {

namespace {

using Client::Controllers::QuestController;
using Client::Controllers::StoreController;
using Client::Utils::ErrorHandler;
using Client::Utils::RequestError;

// Gives null both when the bundle is not loaded and when it lacks the sprite; only the second
// leaves a warning in the log.
engine::Sprite* ChipBundleSprite(const char* name) {
  if (!LoadedData::chipBundle) return nullptr;
  engine::Result<engine::Sprite*> sprite = LoadedData::chipBundle->LoadAsset<engine::Sprite>(name);
  if (!sprite) engine::Log::Warning(std::string("chip gacha: no sprite ") + name);
  return sprite ? sprite.value() : nullptr;
}

void PlayList(ChangePlaylist* playlist, const char* name) {
  if (playlist) playlist->Play(name);
}

}  // namespace

// Fills only the slots that are still empty. The clip names end in the index, cardFlip0 to
// cardFlip2, and Deal uses FlipSound's result as that same index.
void GachaChipBehaviour::Awake() {
  AnimatorResources::Attach(animator.Get(), ANIMATOR_CONTROLLER);
  for (size_t i = 0; i < flipClips.size(); ++i)
    if (!flipClips[i])
      flipClips[i] = engine::Ref<engine::AudioClip>(
          Supply::InterfaceClip(std::string(FLIP_SOUND) + std::to_string(i)));
  if (!chipBackNormal) chipBackNormal = engine::Ref<engine::Sprite>(ChipBundleSprite(BACK_NORMAL));
  if (!chipBackSixStars)
    chipBackSixStars = engine::Ref<engine::Sprite>(ChipBundleSprite(BACK_SIX_STARS));
}

void GachaChipBehaviour::Gacha(int count) {
  if (busy()) return;
  // GachaAgain repeats a pull for garnets only, so the button is enabled here and disabled by
  // TicketGacha.
  if (engine::Button* again = againButton.Get()) again->SetInteractable(true);
  const Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  // The price is widened to 64 bits before the multiplication. Ten chips need 90 * 10 = 900
  // garnets, and a balance of exactly 900 passes.
  if (!wallet || wallet->TotalGarnet() < int64_t{GARNET_PRICE} * count) {
    PlayList(changePlayList.Get(), "Supply");
    AlertBoxCreator::CreateAlertBox("NOT_ENOUGH_GARNET_ALERT_BOX");
    return;
  }
  currentCount = count;
  Send(count, false);
}

void GachaChipBehaviour::TicketGacha(int count) {
  if (busy()) return;
  if (engine::Button* again = againButton.Get()) again->SetInteractable(false);
  const Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  if (count < 0 || !inventory ||
      inventory->GetNonProperItemQuantity(CHIP_GACHA_TICKET) < static_cast<uint32_t>(count))
    return;
  Send(count, true);
}

void GachaChipBehaviour::Send(int count, bool tickets) {
  // Leaves before the flag and the overlay are touched, so an odd count cannot keep the screen
  // waiting for a reply.
  if (count != 1 && count != 10) return;
  // The callbacks hold a Ref and look it up when the reply comes, since this object may be gone by
  // then; in that case only the overlay is taken down.
  engine::Ref<GachaChipBehaviour> self(this);
  auto onReply = [self, count, tickets](const std::vector<Vestrel::Chip>& chips) {
    GachaChipBehaviour* gacha = self.Get();
    if (!gacha) {
      LoadingCanvasBehaviour::HideCanvas();
      return;
    }
    if (tickets)
      count == 10 ? gacha->TicketGachaChip10Callback(chips) : gacha->TicketGachaChipCallback(chips);
    else
      count == 10 ? gacha->GachaChip10Callback(chips) : gacha->GachaChipCallback(chips);
  };
  auto onError = [self](const RequestError& error) {
    // Ends the busy state so that another pull can start. No payment has been mirrored at this
    // point, so there is nothing to give back.
    if (GachaChipBehaviour* gacha = self.Get()) gacha->callUnderWay_ = false;
    ErrorHandler::GachaChipErrorHandler(error);
  };
  callUnderWay_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(count == 10 ? StoreController::GachaChip10(onReply, onError)
                           : StoreController::GachaChip(onReply, onError));
}

void GachaChipBehaviour::GachaChipCallback(const std::vector<Vestrel::Chip>& chips) {
  Paid(chips, 1, false);
}
void GachaChipBehaviour::GachaChip10Callback(const std::vector<Vestrel::Chip>& chips) {
  Paid(chips, 10, false);
}
void GachaChipBehaviour::TicketGachaChipCallback(const std::vector<Vestrel::Chip>& chips) {
  Paid(chips, 1, true);
}
void GachaChipBehaviour::TicketGachaChip10Callback(const std::vector<Vestrel::Chip>& chips) {
  Paid(chips, 10, true);
}

// Takes the payment only once the reply is in, and before CommonCallback, whose wallet event makes
// listeners read the balance or ticket count again.
void GachaChipBehaviour::Paid(const std::vector<Vestrel::Chip>& chips, int count, bool tickets) {
  if (tickets) {
    if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
      inventory->RemoveItem(CHIP_GACHA_TICKET, static_cast<uint32_t>(count));
  } else if (Client::MyWallet* wallet = Client::MyInfo::Wallet.get()) {
    wallet->DeductGarnet(GARNET_PRICE * static_cast<uint32_t>(count));
  }
  CommonCallback();
  if (chips.size() != static_cast<size_t>(count))
    engine::Log::Warning("chip gacha: a pull of " + std::to_string(count) + " brought " +
                         std::to_string(chips.size()) + " chips");
  // Deal takes its own copy of the chips: the list belongs to the reply, while the routine goes on
  // over many taps.
  StartRoutine(Deal(chips, count));
  if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
    for (const Vestrel::Chip& chip : chips) {
      // A chip type missing from the catalogue stays out of the inventory, though its card is
      // still dealt, with the normal back and no picture.
      if (LoadedData::FindChipData(chip.type))
        inventory->AddChip(chip);
      else
        engine::Log::Error("chip gacha: unknown chip " + chip.type + " not added");
    }
}

void GachaChipBehaviour::CommonCallback() {
  // The overlay of the pull comes down first. If quests count this event it goes up again for the
  // quest call, whose reply takes it down.
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  std::vector<std::string> ids = Supply::QuestIds(QUEST_EVENT);
  if (!ids.empty()) {
    LoadingCanvasBehaviour::ShowCanvas();
    Client::QuestEventHandler::questEvent().Invoke(ids);
    StartRoutine(QuestController::Done(
        ids, [](const std::string&) { LoadingCanvasBehaviour::HideCanvas(); },
        ErrorHandler::QuestDoneErrorHandler));
  }
  PlayList(changePlayList.Get(), "Gacha");
  // Deal counts this integer up by one per turned card, so each pull has to start it at zero.
  if (engine::Animator* a = animator.Get()) a->SetInteger(FLIP, 0);
  Client::MyWallet::propertyChanged().Invoke();
}

engine::Sprite* GachaChipBehaviour::GetChipBack(const ChipDataModel* chip) const {
  return chip && chip->stars >= 6 ? chipBackSixStars.Get() : chipBackNormal.Get();
}

// The arcana is tested first, so a major chip with six stars gives 2 and not 1. An unknown chip
// gives 0.
int GachaChipBehaviour::FlipSound(const ChipDataModel* chip) {
  if (!chip) return 0;
  if (chip->arcane == ChipDataModel::Arcane::major) return 2;
  return chip->stars == 6 ? 1 : 0;
}

// Lays out the table, then shows a single card at once or waits for a tap before each of ten. The
// lambdas hold chips by reference, which works because the parameter lives in the routine's own
// frame until it ends.
engine::Routine GachaChipBehaviour::Deal(std::vector<Vestrel::Chip> chips, int count) {
  if (count != 1 && count != 10) {
    const std::string message = "There is no chip gacha count of " + std::to_string(count);
    AlertBoxCreator::CreateErrorAlertBox("", message);
    co_return;
  }
  // The smallest of the three keeps every index in range: nine chips for a pull of ten with ten
  // cards deal nine, and the tenth card is hidden.
  const size_t dealt = std::min({chips.size(), static_cast<size_t>(count), cards.size()});
  auto definition = [&chips](size_t i) { return LoadedData::FindChipData(chips[i].type); };
  // A turned card shows its face: its back is hidden.
  auto face = [&](size_t i) {
    if (engine::Image* card = cards[i].Get()) {
      const ChipDataModel* chip = definition(i);
      card->SetSprite(chip ? chip->thumbnail.Get() : nullptr);
    }
    if (i < cardBacks.size())
      if (engine::Image* back = cardBacks[i].Get()) back->gameObject()->SetActive(false);
  };
  // Only the cards dealt are on the table, face down.
  for (size_t i = 0; i < cards.size(); ++i)
    if (engine::Image* card = cards[i].Get()) {
      card->SetSprite(nullptr);
      card->gameObject()->SetActive(i < dealt);
    }
  for (size_t i = 0; i < cardBacks.size(); ++i)
    if (engine::Image* back = cardBacks[i].Get()) {
      back->gameObject()->SetActive(i < dealt);
      if (i < dealt) back->SetSprite(GetChipBack(definition(i)));
    }
  engine::Animator* a = animator.Get();
  if (a) a->gameObject()->SetActive(true);
  auto deal = [this](const char* animation) {
    if (engine::SkeletonAnimation* view = skeletonGraphic.Get()) {
      view->startingAnimation = animation;
      view->Rebuild();
    }
  };
  // A single pull ends in this branch without raising dealing_, as it waits for no tap.
  if (count == 1) {
    if (dealt > 0) face(0);
    if (a) a->SetTrigger("ChipGacha1");
    deal("chip1");
    co_return;
  }
  if (a) a->SetTrigger("ChipGacha10");
  deal("chip10");
  dealing_ = true;
  // Drops a tap made before the cards were down, which would otherwise turn the first one unasked.
  clickTrigger = false;
  for (size_t i = 0; i < dealt; ++i) {
    co_await engine::WaitUntil([this] { return clickTrigger; });
    face(i);
    // Uses up the tap, so that one tap turns one card; several taps before the next check count as
    // one.
    clickTrigger = false;
    if (engine::Animator* flip = animator.Get()) flip->SetInteger(FLIP, flip->GetInteger(FLIP) + 1);
    if (engine::AudioSource* source = gachaChipSource.Get()) {
      source->clip = flipClips[static_cast<size_t>(FlipSound(definition(i)))];
      if (source->clip) source->Play();
    }
  }
  dealing_ = false;
}

// Gacha sets currentCount once its balance check has passed. Until then it is 0, which ends in the
// alert below.
void GachaChipBehaviour::GachaAgain() {
  if (currentCount == 10 || currentCount == 1) {
    Gacha(currentCount);
    return;
  }
  AlertBoxCreator::CreateAlertBox("WRONG_GACHA_COUNT_ALERT_BOX");
  PlayList(changePlayList.Get(), "Supply");
}

void GachaChipBehaviour::OnClick() { clickTrigger = true; }

// ---- six-star showcase

void RandomSixStarsChipDisplayBehaviour::OnEnable() {
  std::vector<ChipDataModel*> sixStars;
  for (const auto& chip : LoadedData::chipDataModels)
    if (chip && chip->stars >= 6) sixStars.push_back(chip.Get());
  if (sixStars.empty()) {
    shown_ = {};
    engine::Log::Warning("six-star showcase: the catalogue holds no six-star chip");
    gameObject()->SetActive(false);
    return;
  }
  // The index relies on Range leaving out its upper bound: with three chips it may be 0, 1 or 2.
  ChipDataModel* chip =
      sixStars[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sixStars.size())))];
  shown_ = engine::Ref<ChipDataModel>(chip);
  if (engine::Image* image = chipImage.Get()) image->SetSprite(chip->thumbnail.Get());
  if (engine::Text* text = chipTypeText.Get()) text->SetText(ChipName(chip->itemType));
  // Set before Refresh, because the description text gets this object as its reference and the
  // value is registered below as a field.
  chipDescriptionValue = chip->constant;
  if (LocalizeBehaviour* description = chipDescriptionLocalizeBehaviour.Get()) {
    description->reference = engine::Ref<engine::Component>(this);
    description->SetKey(chip->description);
    description->Refresh();
  }
}

// Registers members under string names, which must be kept in step by hand when a member is
// renamed. The flip clips and chip backs are absent, as Awake loads them.
VESTREL_TYPE(GachaChipBehaviour) {
  type.Field("changePlayList", &GachaChipBehaviour::changePlayList);
  type.Field("animator", &GachaChipBehaviour::animator);
  type.Field("cards", &GachaChipBehaviour::cards);
  type.Field("cardBacks", &GachaChipBehaviour::cardBacks);
  type.Field("gachaChipSource", &GachaChipBehaviour::gachaChipSource);
  type.Field("skeletonGraphic", &GachaChipBehaviour::skeletonGraphic);
  type.Field("againButton", &GachaChipBehaviour::againButton);
  type.Field("currentCount", &GachaChipBehaviour::currentCount);
  type.Method("Gacha", &GachaChipBehaviour::Gacha);
  type.Method("TicketGacha", &GachaChipBehaviour::TicketGacha);
  type.Method("GachaAgain", &GachaChipBehaviour::GachaAgain);
  type.Method("OnClick", &GachaChipBehaviour::OnClick);
}

VESTREL_TYPE(RandomSixStarsChipDisplayBehaviour) {
  type.Field("chipImage", &RandomSixStarsChipDisplayBehaviour::chipImage);
  type.Field("chipTypeText", &RandomSixStarsChipDisplayBehaviour::chipTypeText);
  type.Field("chipDescriptionLocalizeBehaviour",
             &RandomSixStarsChipDisplayBehaviour::chipDescriptionLocalizeBehaviour);
  type.Field("chipDescriptionValue", &RandomSixStarsChipDisplayBehaviour::chipDescriptionValue);
}

}  // namespace Vestrel
