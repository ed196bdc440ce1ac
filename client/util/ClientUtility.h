#pragma once
// Small text helpers shared by the screens: display names and description keys derived from
// enumerations, title casing and list clean-up.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CommonTypes.h"
#include "data/definitions/DialogueElement.h"
#include "data/staticdata/ItemStaticData.h"

namespace Vestrel {

class ClientUtility {
 public:
  // The "en-US" title casing of the shared rules (Utility::ToTitleCase): "ROVEZOD" -> "Rovezod",
  // "IRON MAIDEN" -> "Iron Maiden", "MAID'S" -> "Maid's"; non-ASCII characters are letters.
  static std::string ToTitleCase(std::string_view text);

  // Removes every empty or absent text from `list`, keeping the order of the rest.
  static void RemoveNullElements(std::vector<std::optional<std::string>>& list);

  // The speaker name of a story line: nothing for `Null`, "?" for `Unknown`, the player's master
  // name for `Player` (also when it is empty), the texts of "NPC_VUR_NAME" and "NPC_RUVI_NAME" for
  // `Vur` and `Ruvi`, and for every other speaker the text of "MAID_" + upper-case value name +
  // "_NAME" when the main tables have that key, else the value name itself ("N3"). The master name
  // is shown as the player typed it.
  static std::string NarratorToName(Narrator narrator);

  // Where NarratorToName takes the master name from: the player cache installs its reader at
  // start-up. Without one the master name is empty.
  using MasterNameSource = std::function<std::string()>;
  static void SetMasterNameSource(MasterNameSource source);

  // The description key of a job ("JOB_DEFENDER_DESCRIPTION" ...); nothing for a value outside
  // the enumeration.
  static std::optional<std::string_view> GetJobEnumLocalizationKey(Vestrel::Common::JobEnum job);
  // The description key of a chip arcana ("CHIP_MAJOR_ARCANE_DESCRIPTION",
  // "CHIP_MINOR_ARCANE_DESCRIPTION"); nothing for any other value.
  static std::optional<std::string_view> GetArcaneLocalizationKey(
      Vestrel::Common::StaticData::Arcane arcane);
};

}  // namespace Vestrel
