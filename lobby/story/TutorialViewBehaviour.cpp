/*
 * Runs the tutorial overlays: picks a step, types its texts one per press of the dialog button,
 * then highlights the control to press next. Subclasses supply the key prefix and the step, and
 * must set the prefix before the shared start-up, which types the first text at once.
 * `tutorialIndex` and `textIndex` form the common cursor; running out of texts hides the box and
 * sets `textIndex` back to 0. Progress is read from the owned maids and the player's finished
 * flag, or from a preference for the once-per-device overlays.
 */
#include "lobby/story/TutorialViewBehaviour.h"

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/UserController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/state/MyMaids.h"
#include "client/state/Player.h"
#include "client/ui/Localizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "lobby/story/TypeWriter.h"

namespace Vestrel {

using Client::MyInfo;

// ---- TutorialViewBehaviour

bool TutorialViewBehaviour::TutorialFinished() {
  return !MyInfo::Player || MyInfo::Player->FinishedTutorial;
}

std::string TutorialViewBehaviour::TextKey(uint32_t step, uint32_t text) const {
  return tutorialTextKey + std::to_string(step) + "_" + std::to_string(text);
}

// Counts up before the lookup, so an index of 0 means that nothing has been shown yet: in the
// lobby at step 2 the first call asks for TUTORIAL_DIALOG_LOBBY_2_1. After a missing key the index
// stays past the end, and the caller has to reset it.
std::optional<std::string> TutorialViewBehaviour::GetNextTutorialText() {
  ++textIndex;
  std::string key = TextKey(tutorialIndex, textIndex);
  if (!Localizer::HasKey(key)) return std::nullopt;
  return Localizer::KeyToTerm(key);
}

void TutorialViewBehaviour::ShowBox() {
  if (engine::GameObject* box = dialogBox.Get()) box->SetActive(true);
  if (engine::GameObject* dim = curtain.Get()) dim->SetActive(true);
}

void TutorialViewBehaviour::HideBox() {
  if (engine::GameObject* box = dialogBox.Get()) box->SetActive(false);
  if (engine::GameObject* dim = curtain.Get()) dim->SetActive(false);
}

void TutorialViewBehaviour::HideHighlight() {
  if (engine::GameObject* marker = highlight.Get()) marker->SetActive(false);
}

void TutorialViewBehaviour::PointAt(const engine::GameObject* target) {
  engine::GameObject* marker = highlight.Get();
  if (!marker || !target) return;
  marker->SetActive(true);
  marker->transform()->SetPosition(target->transform()->position());
}

void TutorialViewBehaviour::Type(const std::string& text) {
  if (TypeWriter* writer = tutorialTypeWriter.Get()) writer->TypeWrite(text);
}

void TutorialViewBehaviour::StartUp() {
  if (TutorialFinished()) return;
  // More than a getter in the lobby: choosing step 3 there also sends the finished report, so a
  // second call would send it again.
  tutorialIndex = GetTutorialIndex();
  ShowBox();
  if (engine::Button* button = dialogButton.Get())
    button->onClick().Add(this, &TutorialViewBehaviour::OnDialogButtonClick);
  OnDialogButtonClick();
}

// The overlay is lowered by whoever receives the reply: the callback while this view exists,
// otherwise the lambda, so a view destroyed while waiting does not leave the screen covered. The
// player is marked finished only once the reply has arrived.
void TutorialViewBehaviour::CheckTutorialOver() {
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<TutorialViewBehaviour> self(this);
  StartRoutine(Client::Controllers::UserController::DoneTutorial(
      [self](const std::string& reply) {
        if (TutorialViewBehaviour* tutorial = self.Get())
          tutorial->CheckTutorialOverCallback(reply);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      Client::Utils::ErrorHandler::CheckTutorialOverErrorHandler));
}

void TutorialViewBehaviour::CheckTutorialOverCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  if (MyInfo::Player) MyInfo::Player->TutorialDone();
}

// ---- LobbyTutorialViewBehaviour

void LobbyTutorialViewBehaviour::StartUp() {
  tutorialTextKey = "TUTORIAL_DIALOG_LOBBY_";
  TutorialViewBehaviour::StartUp();
}

// Stops at the first maid with EXP because GetTutorialIndex only compares the result with 0: for
// 0, 40 and 90 it returns 40.
int64_t LobbyTutorialViewBehaviour::HighestEXP() {
  if (!MyInfo::MyMaids) return 0;
  for (const Client::MaidInstantiationData& maid : MyInfo::MyMaids->TotalPlayerMaids)
    if (maid.exp > 0) return maid.exp;
  return 0;
}

uint32_t LobbyTutorialViewBehaviour::GetTutorialIndex() {
  if (!MyInfo::MyMaids || !MyInfo::MyMaids->HasUnit(TUTORIAL_GACHA_MAID_NAME)) return 1;
  if (HighestEXP() == 0) return 2;
  // Sent when the step is chosen, before its texts are read. Once the reply has set the flag,
  // later visits leave StartUp early.
  CheckTutorialOver();
  return 3;
}

void LobbyTutorialViewBehaviour::OnDialogButtonClick() {
  std::optional<std::string> text = GetNextTutorialText();
  // Any press removes the old marker; PointAt brings it back only when the texts have run out.
  HideHighlight();
  if (text) {
    Type(*text);
    return;
  }
  HideBox();
  textIndex = 0;
  switch (tutorialIndex) {
    case 1: PointAt(supplyButton.Get()); break;
    case 2: PointAt(manageMaidButton.Get()); break;
    case 3: PointAt(battleButton.Get()); break;
    default: break;
  }
}

// ---- SupplyTutorialViewBehaviour

void SupplyTutorialViewBehaviour::StartUp() {
  // The listeners are added only while the tutorial runs. For a finished player the base call at
  // the end returns at once.
  if (TutorialFinished()) {
    if (engine::Button* summon = summonButton.Get()) summon->gameObject()->SetActive(false);
  } else {
    if (engine::Button* summon = summonButton.Get())
      summon->onClick().Add(this, &SupplyTutorialViewBehaviour::OnSummonPressed);
    if (engine::Button* confirm = gachaConfirm.Get())
      confirm->onClick().Add(this, &SupplyTutorialViewBehaviour::OnGachaConfirm);
    if (engine::GameObject* again = gachaAgain.Get()) again->SetActive(false);
    tutorialTextKey = "TUTORIAL_DIALOG_SUPPLY_";
  }
  TutorialViewBehaviour::StartUp();
}

// Leaves `textIndex` where it was, so a draw made between two texts relies on OnGachaConfirm to
// reset it.
void SupplyTutorialViewBehaviour::OnSummonPressed() {
  HideBox();
  HideHighlight();
}

uint32_t SupplyTutorialViewBehaviour::GetTutorialIndex() {
  return MyInfo::MyMaids &&
                 MyInfo::MyMaids->HasUnit(LobbyTutorialViewBehaviour::TUTORIAL_GACHA_MAID_NAME)
             ? 2
             : 1;
}

void SupplyTutorialViewBehaviour::OnDialogButtonClick() {
  std::optional<std::string> text = GetNextTutorialText();
  HideHighlight();
  if (text) {
    Type(*text);
    return;
  }
  HideBox();
  textIndex = 0;
  // PointAt accepts a null target, so `back` needs no test, but the summon button is dereferenced
  // to reach its object.
  if (tutorialIndex == 2)
    PointAt(back.Get());
  else if (tutorialIndex == 1 && summonButton)
    PointAt(summonButton.Get()->gameObject());
}

void SupplyTutorialViewBehaviour::OnGachaConfirm() {
  // Owning the maid now turns step 1 into 2; without her it stays 1 and that step's texts start
  // over.
  tutorialIndex = GetTutorialIndex();
  // The new step starts at its first text even when the draw came before the last text.
  textIndex = 0;
  ShowBox();
  OnDialogButtonClick();
}

// ---- OneTimeTutorialViewBehaviour

void OneTimeTutorialViewBehaviour::StartUp() {
  // Repeats the base sequence instead of calling it, because the base returns early for a player
  // who has finished the tutorial.
  if (engine::Preferences::Shared().HasKey(tutorialOverText)) return;
  tutorialTextKey = textKey_;
  tutorialIndex = GetTutorialIndex();
  ShowBox();
  if (engine::Button* button = dialogButton.Get())
    button->onClick().Add(this, &OneTimeTutorialViewBehaviour::OnDialogButtonClick);
  OnDialogButtonClick();
}

void OneTimeTutorialViewBehaviour::OnDialogButtonClick() {
  if (std::optional<std::string> text = GetNextTutorialText()) {
    Type(*text);
    return;
  }
  HideBox();
  textIndex = 0;
  // Written only after the last text, so an overlay left halfway starts again from text 1 next
  // time.
  engine::Preferences::Shared().SetInt(tutorialOverText, 1);
}

// ---- reflection

VESTREL_TYPE(TutorialViewBehaviour) {
  type.Field("dialogButton", &TutorialViewBehaviour::dialogButton);
  type.Field("dialogBox", &TutorialViewBehaviour::dialogBox);
  type.Field("curtain", &TutorialViewBehaviour::curtain);
  type.Field("tutorialTypeWriter", &TutorialViewBehaviour::tutorialTypeWriter);
  type.Field("highlight", &TutorialViewBehaviour::highlight);
  type.Method("OnDialogButtonClick", &TutorialViewBehaviour::OnDialogButtonClick);
}

VESTREL_TYPE(LobbyTutorialViewBehaviour) {
  type.Field("supplyButton", &LobbyTutorialViewBehaviour::supplyButton);
  type.Field("manageMaidButton", &LobbyTutorialViewBehaviour::manageMaidButton);
  type.Field("battleButton", &LobbyTutorialViewBehaviour::battleButton);
}

VESTREL_TYPE(SupplyTutorialViewBehaviour) {
  type.Field("gachaConfirm", &SupplyTutorialViewBehaviour::gachaConfirm);
  type.Field("gachaAgain", &SupplyTutorialViewBehaviour::gachaAgain);
  type.Field("summonButton", &SupplyTutorialViewBehaviour::summonButton);
  type.Field("back", &SupplyTutorialViewBehaviour::back);
  type.Method("OnGachaConfirm", &SupplyTutorialViewBehaviour::OnGachaConfirm);
}

// The concrete overlays differ only in the preference key and text prefix set by their
// constructors.
VESTREL_TYPE(OneTimeTutorialViewBehaviour) {}
VESTREL_TYPE(DispatchTutorialViewBehaviour) {}
VESTREL_TYPE(PvpLobbyTutorialViewBehaviour) {}

}  // namespace Vestrel
