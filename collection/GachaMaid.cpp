/*
 * Runs a maid pull from payment to the result grid, and fits the pull buttons to the tickets and
 * chips held. A pull starts a request; its reply takes the payment off the local state, passes
 * through CommonCallback and has ShowGacha store the winnings and choose the names to show. Reveal
 * then shows one maid per tap and builds the grid, where ReplaceImages later turns repeats into
 * cores. ownedMaidsBackup must be copied before new maids are added, because the grid tells
 * repeats by it. The tutorial pull takes no payment and goes from CommonCallback straight to
 * Reveal.
 */
#include "collection/GachaMaid.h"

#include <algorithm>
#include <cctype>

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/QuestController.h"
#include "client/net/controllers/UserController.h"
#include "client/scene/AnimatorResources.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "client/ui/ChangePlaylist.h"
#include "client/ui/LocalizeBehaviour.h"
#include "collection/SupplySupport.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/MaidVoicePack.h"
#include "data/definitions/Unit.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {

using Client::Controllers::QuestController;
using Client::Controllers::StoreController;
using Client::Controllers::UserController;
using Client::Utils::ErrorHandler;
using Client::Utils::RequestError;

constexpr const char* NOT_ENOUGH_TICKETS = "Not enough tickets";

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Builds a unit's key from the bare name, so ROSE gives MAID_ROSE_NAME. HaveOwnedMaid compares
// this with unitKey, so the form has to match exactly.
std::string MaidKey(const std::string& name) { return "MAID_" + name + "_NAME"; }

// An unknown unit gives 0, and a negative grade is raised to 0 first, as the cast to unsigned
// would make a huge number of it.
uint32_t BirthGrade(const std::string& name) {
  const Unit* unit = Supply::ExactUnit(MaidKey(name));
  return unit ? static_cast<uint32_t>(std::max(0, unit->birthGrade)) : 0;
}

void SetKey(LocalizeBehaviour* text, std::string key) {
  if (!text) return;
  text->SetKey(std::move(key));
  text->Refresh();
}

// A null sprite clears the picture but leaves the image's size alone, since there is no native
// size to take.
void SetPicture(engine::Image* image, engine::Sprite* sprite) {
  if (!image) return;
  image->SetSprite(sprite);
  if (sprite) image->SetNativeSize();
}

void PlayList(ChangePlaylist* playlist, const char* name) {
  if (playlist) playlist->Play(name);
}

// The sprites are filed under title-case names, so the name is converted before the lookup. Null
// means there is no illustration, and ShowGacha then leaves the name out of the reveal.
engine::Sprite* DialogueSprite(const std::string& name) {
  auto found = LoadedData::DialogueSprites.find(Supply::TitleCase(name));
  return found == LoadedData::DialogueSprites.end() ? nullptr : found->second.Get();
}

}  // namespace

// ---- stars

void GachaStarsBehaviour::Awake() {
  // Takes the children as stars in their order under this object. Until this has run the list is
  // empty and SetStars lights nothing.
  stars_.clear();
  engine::Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) stars_.emplace_back(t->GetChild(i)->gameObject());
}

// Puts out all stars first, so that none stays lit from the maid shown before. A count above the
// number of stars lights them all; zero or less lights none.
void GachaStarsBehaviour::SetStars(int count) {
  for (auto& star : stars_)
    if (engine::GameObject* object = star.Get()) object->SetActive(false);
  for (int i = 0; i < count && i < static_cast<int>(stars_.size()); ++i)
    if (engine::GameObject* object = stars_[static_cast<size_t>(i)].Get()) object->SetActive(true);
}

// ---- maid gacha

void GachaMaidBehaviour::Awake() {
  AnimatorResources::Attach(animator.Get(), ANIMATOR_CONTROLLER);
  // Rebuilt from the loaded voice packs, leaving out those without a clip; GetMaidGetAudioClip
  // later searches this list by clip name.
  maidGets.clear();
  for (const auto& pack : LoadedData::maidVoicePacks)
    if (pack && pack->get) maidGets.push_back(pack->get);
  if (!maidGachaClip) maidGachaClip = engine::Ref<engine::AudioClip>(Supply::InterfaceClip(JINGLE));
}

void GachaMaidBehaviour::Gacha(int count) {
  if (busy()) return;
  if (engine::Button* again = againButton.Get()) again->SetInteractable(true);
  const Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  // The product is worked out in 64 bits, and a balance equal to the price is enough. A missing
  // wallet counts as too little.
  if (!wallet || wallet->TotalGarnet() < int64_t{GARNET_PRICE} * count) {
    AlertBoxCreator::CreateAlertBox("NOT_ENOUGH_GARNET_ALERT_BOX");
    PlayList(changePlayList.Get(), "Supply");
    return;
  }
  currentCount = count;
  Send(count, false);
}

void GachaMaidBehaviour::TicketGacha(int count) {
  if (busy()) return;
  // GachaAgain goes to Gacha and so costs garnets; the button is therefore off after a ticket
  // pull.
  if (engine::Button* again = againButton.Get()) again->SetInteractable(false);
  const Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  // A negative count is refused before the cast to unsigned, and a missing inventory is treated as
  // holding no tickets.
  if (count < 0 || !inventory ||
      inventory->GetNonProperItemQuantity(MAID_GACHA_TICKET) < static_cast<uint32_t>(count)) {
    AlertBoxCreator::CreateErrorAlertBox("", NOT_ENOUGH_TICKETS);
    PlayList(changePlayList.Get(), "Supply");
    return;
  }
  PlayList(changePlayList.Get(), "Gacha");
  currentCount = count;
  Send(count, true);
}

void GachaMaidBehaviour::Send(int count, bool tickets) {
  // Only these two lengths have a request. Other counts leave before the flag and the overlay are
  // set, since no reply would come to clear them.
  if (count != 1 && count != 10) return;
  engine::Ref<GachaMaidBehaviour> self(this);
  auto onReply = [self, count, tickets](const Result& result) {
    GachaMaidBehaviour* gacha = self.Get();
    // The object was destroyed while the request ran. Nothing can be shown any more, but the
    // overlay must still come down.
    if (!gacha) {
      LoadingCanvasBehaviour::HideCanvas();
      return;
    }
    if (tickets)
      count == 10 ? gacha->TicketGachaMaid10Callback(result)
                  : gacha->TicketGachaMaidCallback(result);
    else
      count == 10 ? gacha->GachaMaid10Callback(result) : gacha->GachaMaidCallback(result);
  };
  auto onError = [self](const RequestError& error) {
    if (GachaMaidBehaviour* gacha = self.Get()) gacha->callUnderWay_ = false;
    ErrorHandler::GachaMaidErrorHandler(error);
  };
  callUnderWay_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(count == 10 ? StoreController::GachaMaid10(onReply, onError)
                           : StoreController::GachaMaid(onReply, onError));
}

// The four reply callbacks differ only in what they take: one price or ten, one ticket or ten.
// Each takes it before CommonCallback, whose wallet event makes
// ReplaceGarnetWithGachaTicketBehaviour count the tickets again.
void GachaMaidBehaviour::GachaMaidCallback(const Result& result) {
  if (Client::MyWallet* wallet = Client::MyInfo::Wallet.get()) wallet->DeductGarnet(GARNET_PRICE);
  CommonCallback();
  ShowGacha(result);
}

void GachaMaidBehaviour::GachaMaid10Callback(const Result& result) {
  if (Client::MyWallet* wallet = Client::MyInfo::Wallet.get())
    wallet->DeductGarnet(GARNET_PRICE * 10);
  CommonCallback();
  ShowGacha(result);
}

void GachaMaidBehaviour::TicketGachaMaidCallback(const Result& result) {
  if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
    inventory->RemoveItem(MAID_GACHA_TICKET, 1);
  CommonCallback();
  ShowGacha(result);
}

void GachaMaidBehaviour::TicketGachaMaid10Callback(const Result& result) {
  if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
    inventory->RemoveItem(MAID_GACHA_TICKET, 10);
  CommonCallback();
  ShowGacha(result);
}

// Shared by paid, ticket and tutorial pulls. It ends the request first, then reports the quests,
// so that the overlay it raises for them is not the one it has just hidden.
void GachaMaidBehaviour::CommonCallback() {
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
  // Raised for ticket pulls too, although the wallet has not changed then: the pull buttons listen
  // to this event to follow the ticket count.
  Client::MyWallet::propertyChanged().Invoke();
}

// Gives one name per maid and per own-core item and keeps repeats, so a maid who comes once as
// herself and once as a core is shown twice. The order carries no meaning, as ShowGacha shuffles
// the list.
std::vector<std::string> GachaMaidBehaviour::RevealNames(const Result& result) {
  std::vector<std::string> names;
  for (const auto& maid : result.maids) names.push_back(Supply::GetNameOnly(maid.type));
  // Only a maid's own cores name a maid; other items (the shared cores, tickets) are counts only.
  for (const auto& item : result.items)
    if (item.type != MAID_CORE && item.type.rfind("MAIDCORE_", 0) == 0)
      names.push_back(Supply::GetNameOnly(item.type));
  return names;
}

void GachaMaidBehaviour::ShowGacha(const Result& result) {
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  // Copied before the loop below adds the new maids. Taken after it, each new maid would count as
  // already owned and be marked as a repeat in the grid.
  ownedMaidsBackup = maids ? maids->TotalPlayerMaids : std::vector<Client::MaidInstantiationData>{};
  if (maids)
    for (const auto& maid : result.maids) maids->AddServerMaid(maid);
  if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
    for (const auto& item : result.items) inventory->SetItem(item.type, item.id, item.count);
  std::vector<std::string> names;
  for (std::string& name : RevealNames(result)) {
    // This filters the show only; the winnings were stored above. A name needs both a unit, for
    // her grade and key, and an illustration, or her turn would show an empty picture.
    if (name.empty() || !Supply::ExactUnit(MaidKey(name)) || !DialogueSprite(name)) {
      engine::Log::Warning("gacha: \"" + name + "\" has no maid or illustration; not revealed");
      continue;
    }
    names.push_back(std::move(name));
  }
  // RevealNames lists maids first and cores after them; shuffling keeps the reveal from giving
  // that order away.
  ShuffleList(names);
  StartRoutine(Reveal(std::move(names)));
}

// Swaps two random places as many times as there are entries. Both may be the same place, which
// changes nothing, and an empty list never reaches Range.
void GachaMaidBehaviour::ShuffleList(std::vector<std::string>& list) {
  const int n = static_cast<int>(list.size());
  for (int k = 0; k < n; ++k) {
    int i = engine::Random::Range(0, n);
    int j = engine::Random::Range(0, n);
    std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  }
}

// Fills the stage for one maid. Texts go by keys built from the name as it stands, pictures by its
// title-case form, so both depend on the name's spelling.
void GachaMaidBehaviour::ShowMaid(const std::string& name) {
  SetPicture(illustSlot.Get(), DialogueSprite(name));
  SetPicture(ultimateIllustSlot.Get(),
             Supply::UnitBundleSprite(Supply::TitleCase(name) + "Ultimate"));
  SetKey(maidNameText.Get(), MaidKey(name));
  SetKey(maidCVText.Get(), "CATALOG_" + name + "_CV");
  SetKey(maidGetText.Get(), "MAID_VOICE_" + name + "_GET");
  if (GachaStarsBehaviour* stars = gachaStarsBehaviour.Get())
    stars->SetStars(static_cast<int>(BirthGrade(name)));
  // The voice clip is only put in place here, while the jingle below is started at once. No
  // matching clip leaves the source without one.
  if (engine::AudioSource* voice = voiceAudioSource.Get())
    voice->clip = engine::Ref<engine::AudioClip>(GetMaidGetAudioClip(name));
  if (engine::Animator* a = animator.Get()) a->SetTrigger(REVEAL_TRIGGER);
  if (engine::AudioSource* source = gachaMaidSource.Get()) {
    source->clip = maidGachaClip;
    if (source->clip) source->Play();
  }
}

// Waits for one tap after each maid, then builds the result grid. The names are taken by value
// because the routine outlives its caller, and the loop's references point into that copy across
// the waits.
engine::Routine GachaMaidBehaviour::Reveal(std::vector<std::string> names) {
  revealing_ = true;
  // Forgets an earlier tap, which would otherwise skip the first maid at once.
  clickTrigger = false;
  if (engine::GameObject* stage = animatorObject.Get()) stage->SetActive(true);
  for (const std::string& name : names) {
    ShowMaid(name);
    co_await engine::WaitUntil([this] { return clickTrigger; });
    clickTrigger = false;
  }
  // The grid is filled before the trigger, so it is ready when the result animation begins. With
  // no names the routine comes here without waiting and the grid is empty.
  SetResultMaidsView(names);
  if (engine::Animator* a = animator.Get()) a->SetTrigger(RESULT_TRIGGER);
  revealing_ = false;
}

// Clears the panel and adds one copy of the slot per name, in the order of the reveal. Without a
// panel it stops early and no core swap is started; without a slot the grid stays empty.
void GachaMaidBehaviour::SetResultMaidsView(const std::vector<std::string>& list) {
  marked_.clear();
  engine::GameObject* panel = resultMaidPanel.Get();
  engine::GameObject* slot = maidSlot.Get();
  if (!panel) return;
  engine::Transform* t = panel->transform();
  for (int i = 0; i < t->childCount(); ++i) engine::Destroy(t->GetChild(i)->gameObject());
  std::vector<engine::Ref<engine::Image>> marked;
  for (size_t k = 0; k < list.size() && slot; ++k) {
    const std::string& name = list[k];
    engine::GameObject* copy = engine::Instantiate(*slot, t);
    copy->SetActive(true);
    auto* portrait = copy->GetComponent<MaidPortraitButtonBehaviour>();
    if (!portrait) continue;
    const std::string key = MaidKey(name);
    // The portrait gets this object as its handler, which is why SlotClicked has to exist.
    portrait->InitializeGacha(this, key, BirthGrade(name));
    engine::Image* image = portrait->portrait.Get();
    if (!image) continue;
    // A maid is a repeat if she was owned before the pull or stands earlier in the list. For ROSE,
    // LILY, ROSE with only LILY owned, the first ROSE keeps her portrait, while LILY and the
    // second ROSE are marked.
    bool repeat = HaveOwnedMaid(key);
    if (!repeat && GotThisTime(list, name, static_cast<int>(k))) {
      engine::Log::Debug(name + " 이번에 이미 뽑음");
      repeat = true;
    }
    if (repeat) marked.emplace_back(image);
    image->SetNativeSize();
  }
  // The member keeps one copy and the routine gets its own list, so clearing marked_ for the next
  // grid does not disturb a swap still waiting.
  marked_ = marked;
  StartRoutine(ReplaceImages(std::move(marked)));
}

// Leaves the portraits up for a moment before the repeats become cores. The wait runs in real
// time, so a changed game speed does not stretch it.
engine::Routine GachaMaidBehaviour::ReplaceImages(std::vector<engine::Ref<engine::Image>> images) {
  co_await engine::WaitForSecondsRealtime(CORE_DELAY_SECONDS);
  if (engine::AudioSource* source = gachaMaidSource.Get()) {
    source->Stop();
    source->clip = engine::Ref<engine::AudioClip>(Supply::InterfaceClip(CORE_SOUND));
    if (source->clip) source->Play();
  }
  const ItemDataModel* core = LoadedData::FindItemData(MAID_CORE);
  // Each image is looked up after the wait, as a portrait may have been destroyed meanwhile; such
  // entries are passed over. If the catalogue lacks the core item, the pictures are cleared.
  for (auto& ref : images)
    if (engine::Image* image = ref.Get()) SetPicture(image, core ? core->thumbnail.Get() : nullptr);
}

// Searches the copy made before the pull, not the live list, which already holds the new maids.
// Entries without a unit are skipped.
bool GachaMaidBehaviour::HaveOwnedMaid(const std::string& maidKey) const {
  for (const auto& maid : ownedMaidsBackup)
    if (maid.unit && maid.unit->unitKey == maidKey) return true;
  return false;
}

// Looks only at places before searchIndex, so the first showing of a name is no repeat. At index 0
// it is false at once.
bool GachaMaidBehaviour::GotThisTime(const std::vector<std::string>& list, const std::string& name,
                                     int searchIndex) {
  for (int i = 0; i < searchIndex && i < static_cast<int>(list.size()); ++i)
    if (list[static_cast<size_t>(i)] == name) return true;
  return false;
}

// Only the clip's name is put in capitals, so the name passed in must already be in capitals. For
// ROSE, clips called Rose and roseGet both match, and the first in the list wins.
engine::AudioClip* GachaMaidBehaviour::GetMaidGetAudioClip(const std::string& name) const {
  for (const auto& clip : maidGets) {
    if (!clip) continue;
    const std::string upper = Upper(clip->name());
    if (upper == name || upper == name + "GET") return clip.Get();
  }
  return nullptr;
}

// An unknown key counts as grade 0 and so ends, like grades 1 to 3, in the error log with no
// cores.
int GachaMaidBehaviour::GetMaidCoreCountOnDuplication(std::string_view maidKey) {
  const Unit* unit = Supply::ExactUnit(maidKey);
  const int grade = unit ? unit->birthGrade : 0;
  switch (grade) {
    case 4: return 2;
    case 5: return 5;
    case 6: return 15;
    default:
      engine::Log::Error(std::to_string(grade) + "는 존재하지 않는 등급의 메이드입니다.");
      return 0;
  }
}

// Gacha checks the balance afresh, so a repeat the player can no longer pay for ends in the garnet
// alert.
void GachaMaidBehaviour::GachaAgain() {
  if (currentCount == 10 || currentCount == 1) {
    Gacha(currentCount);
    return;
  }
  const std::string message = "Gacha count of " + std::to_string(currentCount) + " doesn't exist";
  AlertBoxCreator::CreateErrorAlertBox("", message);
}

void GachaMaidBehaviour::OnClick() { clickTrigger = true; }

// A tap on a portrait in the result grid has no effect.
void GachaMaidBehaviour::SlotClicked(MaidPortraitButtonBehaviour*) {}

// Has no balance or ticket check because nothing is paid. It raises the same flag as a normal
// pull, and either the callback or the error handler lowers it.
void GachaMaidBehaviour::TutorialGacha() {
  if (busy()) return;
  callUnderWay_ = true;
  engine::Ref<GachaMaidBehaviour> self(this);
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(UserController::DoneStoreTutorial(
      [self](int64_t id) {
        if (GachaMaidBehaviour* gacha = self.Get())
          gacha->TutorialGachaMaidCallback(id);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const RequestError& error) {
        if (GachaMaidBehaviour* gacha = self.Get()) gacha->callUnderWay_ = false;
        ErrorHandler::TutorialGachaMaidErrorHandler(error);
      }));
}

void GachaMaidBehaviour::TutorialGachaMaidCallback(int64_t id) {
  CommonCallback();  // hides the overlay of the request
  // The reply brings only an id, so the rest of the maid is put together here: a fixed type, all
  // three skill levels at 1 and the present time. Without a player the owner id is 0.
  Client::Models::Possessions::Maid maid;
  maid.id = id;
  maid.userId = Client::MyInfo::Player ? Client::MyInfo::Player->ID : 0;
  maid.type = std::string("MAID_") + TUTORIAL_MAID;
  maid.passiveLevel = maid.activeLevel = maid.ultimateLevel = 1;
  maid.createTime = Client::MyInfo::NowTime();
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  // As in ShowGacha, the copy comes before the maid is added, so she counts as new.
  ownedMaidsBackup = maids ? maids->TotalPlayerMaids : std::vector<Client::MaidInstantiationData>{};
  if (maids) maids->AddServerMaid(maid);
  // There is one fixed name, so ShowGacha's filter and shuffle are passed by.
  StartRoutine(Reveal({TUTORIAL_MAID}));
}

// ---- pull buttons

std::string GachaOneButtonBehaviour::GetTicketName() const {
  return gachaType == GachaType::chip ? "MATERIAL_GACHATICKET_CHIP" : "MATERIAL_GACHATICKET_MAID";
}

// Looks once, when the button starts: with at least one ticket it shows the ticket's picture and
// blanks the price. Otherwise it leaves both children as they are. The children are found by name,
// so renaming Icon or Price would quietly end the swap.
void GachaOneButtonBehaviour::Start() {
  const Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  const std::string ticket = GetTicketName();
  if (!inventory || inventory->GetNonProperItemQuantity(ticket) < 1) return;
  if (engine::Transform* icon = transform()->Find("Icon"))
    if (auto* image = icon->gameObject()->GetComponent<engine::Image>()) {
      const ItemDataModel* item = LoadedData::FindItemData(ticket);
      image->SetSprite(item ? item->thumbnail.Get() : nullptr);
    }
  if (engine::Transform* price = transform()->Find("Price"))
    if (auto* text = price->gameObject()->GetComponent<engine::Text>()) text->SetText("");
}

// Subscribes for later changes and refreshes once by hand, as no event need come before the
// buttons are first seen.
void ReplaceGarnetWithGachaTicketBehaviour::Start() {
  Client::MyWallet::propertyChanged().Add(this, &ReplaceGarnetWithGachaTicketBehaviour::Refresh);
  Refresh();
}

// Takes back the subscription made in Start with the same object and method, so the event does not
// call an object that is gone.
void ReplaceGarnetWithGachaTicketBehaviour::OnDestroy() {
  Client::MyWallet::propertyChanged().Remove(this, &ReplaceGarnetWithGachaTicketBehaviour::Refresh);
}

// Shows either the ticket or the garnet button for each pull length. With 3 tickets, the single
// pull offers the ticket button and the ten pull the garnet one. A missing inventory counts as no
// tickets and no chips.
void ReplaceGarnetWithGachaTicketBehaviour::Refresh() {
  auto show = [](engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get()) o->SetActive(on);
  };
  const Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  const uint32_t tickets = inventory ? inventory->GetNonProperItemQuantity(ticketItemType) : 0;
  const size_t chips = inventory ? inventory->chips.size() : 0;
  show(ticket1Button, tickets >= 1);
  show(garnet1Button, tickets < 1);
  show(ticket10Button, tickets >= 10);
  show(garnet10Button, tickets < 10);
  // Comes after the ticket rules because it overrides them: at the limit both ten-pull buttons go,
  // whatever the ticket count. The alert is raised again on each refresh while the limit is met.
  if (chips >= TEN_PULL_CHIP_LIMIT) {
    show(ticket10Button, false);
    show(garnet10Button, false);
    AlertBoxCreator::CreateAlertBox("TOO_MANY_CHIPS_ALERT_BOX");
  }
  // Closes the single pull in the same way, but without an alert of its own.
  if (chips >= ONE_PULL_CHIP_LIMIT) {
    show(ticket1Button, false);
    show(garnet1Button, false);
  }
}

VESTREL_TYPE(GachaStarsBehaviour) { type.Method("SetStars", &GachaStarsBehaviour::SetStars); }

// Registers members under string names, so a renamed member needs its string looked at as well.
// The four reply callbacks are left out, as Send calls them directly.
VESTREL_TYPE(GachaMaidBehaviour) {
  type.Field("illustSlot", &GachaMaidBehaviour::illustSlot);
  type.Field("ultimateIllustSlot", &GachaMaidBehaviour::ultimateIllustSlot);
  type.Field("maidNameText", &GachaMaidBehaviour::maidNameText);
  type.Field("maidCVText", &GachaMaidBehaviour::maidCVText);
  type.Field("maidGetText", &GachaMaidBehaviour::maidGetText);
  type.Field("animatorObject", &GachaMaidBehaviour::animatorObject);
  type.Field("animator", &GachaMaidBehaviour::animator);
  type.Field("voiceAudioSource", &GachaMaidBehaviour::voiceAudioSource);
  type.Field("maidSlot", &GachaMaidBehaviour::maidSlot);
  type.Field("resultMaidPanel", &GachaMaidBehaviour::resultMaidPanel);
  type.Field("gachaStarsBehaviour", &GachaMaidBehaviour::gachaStarsBehaviour);
  type.Field("gachaMaidSource", &GachaMaidBehaviour::gachaMaidSource);
  type.Field("changePlayList", &GachaMaidBehaviour::changePlayList);
  type.Field("againButton", &GachaMaidBehaviour::againButton);
  type.Field("currentCount", &GachaMaidBehaviour::currentCount);
  type.Method("Gacha", &GachaMaidBehaviour::Gacha);
  type.Method("TicketGacha", &GachaMaidBehaviour::TicketGacha);
  type.Method("GachaAgain", &GachaMaidBehaviour::GachaAgain);
  type.Method("OnClick", &GachaMaidBehaviour::OnClick);
  type.Method("TutorialGacha", &GachaMaidBehaviour::TutorialGacha);
}

VESTREL_TYPE(GachaOneButtonBehaviour) {
  type.Field("gachaType", &GachaOneButtonBehaviour::gachaType);
}

// ticketItemType is registered along with the buttons, so the ticket that Refresh counts is set
// per object and not fixed in the code.
VESTREL_TYPE(ReplaceGarnetWithGachaTicketBehaviour) {
  type.Field("garnet1Button", &ReplaceGarnetWithGachaTicketBehaviour::garnet1Button);
  type.Field("ticket1Button", &ReplaceGarnetWithGachaTicketBehaviour::ticket1Button);
  type.Field("garnet10Button", &ReplaceGarnetWithGachaTicketBehaviour::garnet10Button);
  type.Field("ticket10Button", &ReplaceGarnetWithGachaTicketBehaviour::ticket10Button);
  type.Field("ticketItemType", &ReplaceGarnetWithGachaTicketBehaviour::ticketItemType);
  type.Method("Refresh", &ReplaceGarnetWithGachaTicketBehaviour::Refresh);
}

}  // namespace Vestrel
