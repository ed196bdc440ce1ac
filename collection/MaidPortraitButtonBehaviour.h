#pragma once
// MaidPortraitButtonBehaviour: the portrait button of one maid in every list of maids (pickers,
// the maid screen, gacha results): portrait (the worn skin's, else the base one), translated name,
// "Lv. n", the star row (birth grade, overclocks full), the job icon, and the pick number with the
// selected back while picked. A tap goes to the host through IMaidSlotHandler.
//
// Maids are named by their maid key, "MAID_" + name + "_NAME". The button keeps a copy of the
// player's record of the maid (owned maids only) for the sorter, and a handle to its host.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/state/MaidInstantiationData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class MaidPortraitButtonBehaviour;
class MaidPortraitButtonStarViewBehaviour;

// Receives portrait taps.
class IMaidSlotHandler {
 public:
  virtual ~IMaidSlotHandler() = default;
  virtual void SlotClicked(MaidPortraitButtonBehaviour* button) = 0;
};

enum class MaidSortCriteria : int32_t { level = 0, birthGrade = 1, get = 2, abc = 3 };

// Receives sort requests (the sort dropdown's).
class IMaidSortHandler {
 public:
  virtual ~IMaidSortHandler() = default;
  virtual void Sort(MaidSortCriteria maidSortCriteria, bool isDescendingOrder) = 0;
};

class MaidPortraitButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(MaidPortraitButtonBehaviour, engine::Behaviour)
 public:
  static constexpr const char* JOB_ICON_SUFFIX = "JobIcon";

  engine::Ref<engine::Button> button;  // may be absent
  engine::Ref<engine::Image> backImage;
  engine::Ref<engine::Image> portrait;
  engine::Ref<engine::Text> maidName;
  engine::Ref<MaidPortraitButtonStarViewBehaviour> starView;
  engine::Ref<engine::Text> selectionNumberText;
  engine::Ref<engine::Sprite> normalBackSprite;  // taken from backImage when created
  engine::Ref<engine::Sprite> selectedBackSprite;
  engine::Ref<engine::Image> jobImage;
  engine::Ref<engine::Text> levelText;
  // Owned maids only.
  std::optional<Client::MaidInstantiationData> maidInstantiationData;

  int32_t SelectionNumber() const { return selectionNumber_; }
  void SetSelectionNumber(int32_t number) { selectionNumber_ = number; }
  const std::string& MaidKey() const { return maidKey_; }
  void SetMaidKey(std::string key) { maidKey_ = std::move(key); }
  IMaidSlotHandler* maidSlotHandler() const;

  void Awake() override;

  // An owned maid; `stars` is not used (the record's are shown).
  void Initialize(IMaidSlotHandler* handler, std::string_view maidKey, int32_t stars);
  void Initialize(IMaidSlotHandler* handler, const Client::MaidInstantiationData& data,
                  int32_t stars);
  // A gacha result (need not be owned): base portrait, no level, `stars` full stars.
  void InitializeGacha(IMaidSlotHandler* handler, std::string_view maidKey, uint32_t stars);
  // Picked with `number` (selected back, the number shown), or not picked for 0.
  void Renumber(int32_t number);
  // The back only; the number is left alone.
  void SetSelection(bool isSelected);
  void OnClick();

  // The base portrait of a maid key from the catalogue's portraits; null when it has none.
  static engine::Sprite* BasePortrait(std::string_view maidKey);
  // The portrait of the skin she wears, else the base one.
  static engine::Sprite* WornPortrait(std::string_view maidKey);

 private:
  void SetHandler(IMaidSlotHandler* handler);

  engine::Ref<engine::Component> handler_;
  std::string maidKey_;
  int32_t selectionNumber_ = 0;
};

}  // namespace Vestrel
