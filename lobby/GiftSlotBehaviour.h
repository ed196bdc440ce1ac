#pragma once
// GiftSlotBehaviour: one listed mail. Shows the first reward (its picture and count), the title
// and, for mail with a lifetime, the whole days left (`due`, read by the translated due label's
// formula). Its collect button sends MailController Reward once (a second tap while the request
// runs sends nothing); the reply's rewards are applied by the mail line of RewardApplication, the
// mail leaves the box, the slot goes and the currency counters redraw.

#include <cstdint>

#include "client/net/RequestError.h"
#include "client/net/controllers/MailController.h"
#include "client/net/models/Models.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Vestrel {

class ItemDataModel;
class MailBoxCanvasBehaviour;

class GiftSlotBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(GiftSlotBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Text> countText;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::GameObject> dueText;
  int32_t due = 0;
  int64_t mailId = 0;
  engine::Ref<MailBoxCanvasBehaviour> mailBoxCanvasBehaviour;
  bool requesting = false;  // a collection is under way

  void Set(const Client::Models::Mail& mail, MailBoxCanvasBehaviour* box);
  void Receive();
  void RewardReceivedCallback(const Client::Controllers::MailController::RewardMailResult& result);
  void AddRewards(const std::vector<Client::Controllers::MailController::TakenMailReward>& rewards);

  // The item whose picture stands for a mail's first reward, or null (after the error box for a
  // missing or unknown category, or a maid the catalogue lacks).
  static ItemDataModel* PictureItem(const Common::Reward& reward);
  // Whole days from `now` to sendTime + duration days, cut towards zero.
  static int32_t DaysLeft(const Client::Models::Mail& mail, const engine::DateTime& now);
};

}  // namespace Vestrel
