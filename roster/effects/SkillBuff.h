#pragma once
// SkillBuff: the shared shape of the skill-effect buff kinds (auras, timed buffs and debuffs,
// damage over time, zone-bound buffs).
//
// A caster keeps one template of a kind; UnitBehaviour::AddBuff makes every holder its own copy
// through InstantiateBuff, whose constructor reads the constants anew (k = a + b × L in 32-bit
// floats, the product rounded before the sum). A copy goes made → in force → ended, once:
// - Effect: the base line "Buff On <name>", then the kind's Apply. Apply may end the copy itself
//   (a kind that does not fit the holder) or see it ended by what it does (an opening hit that
//   kills the holder ends every buff it holds), so kinds test InForce() after such steps;
// - DisEffect: once only. The base step (visual destroyed, off the holder's list, "Buff Off
//   <name>"), then, while the holder still exists, the kind's Undo of exactly the deltas it
//   stored, and the holder is forgotten. A holder that is gone gets no line and no undo.
// Integer deltas are trunc(float(stat) × k) (ToBattleNumber); float deltas are the 32-bit
// product. Changes of other buffs made in between are kept, since only stored deltas go back.
//
// Listeners a copy adds (its caster's Dead, its holder's Hit, a zone's exit event, Bardiche's
// burst) call it through a weak handle and are removed when the copy is freed, so an ended copy
// ignores late events and no event keeps a dead copy's listener.
//
// Skill levels are read from the caster as a maid (CasterLevels): a caster that is not a maid
// gives level 0 and an error line naming the kind.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "battle/framework/Buff.h"
#include "battle/framework/UnitBehaviour.h"
#include "data/BattleNumber.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class MaidBehaviour;

namespace Effects {

// trunc(float(stat) × k), saturating.
BattleNumber Scaled(float k, BattleNumber stat);
// stat + delta and stat − delta, held at the 64-bit limits.
inline void Raise(BattleNumber& stat, BattleNumber delta) { stat = AddBattleNumbers(stat, delta); }
inline void Lower(BattleNumber& stat, BattleNumber delta) {
  stat = AddBattleNumbers(stat, delta == std::numeric_limits<BattleNumber>::min()
                                    ? std::numeric_limits<BattleNumber>::max()
                                    : -delta);
}
// a + b × level in 32-bit floats (the product rounded first).
inline float LevelConst(float a, float b, float level) {
  const float product = b * level;
  return a + product;
}
// The caster as a maid, or null with an error line naming `kind`.
MaidBehaviour* CasterAsMaid(UnitBehaviour* caster, std::string_view kind);
// The caster maid's skill levels as floats; 0 (and an error line) for a caster that is no maid.
float PassiveLevelOf(UnitBehaviour* caster, std::string_view kind);
float ActiveLevelOf(UnitBehaviour* caster, std::string_view kind);
float UltimateLevelOf(UnitBehaviour* caster, std::string_view kind);
// The caster maid's level from her set-up data; 0 (and an error line) without one.
float MaidLevelOf(UnitBehaviour* caster, std::string_view kind);
// A copy of the unit bundle's effect template `name` under `holder`, moved `raise` units up.
engine::GameObject* ShowEffect(UnitBehaviour* holder, const TemplateRef& effect, float raise = 0);
// The unit bundle's effect template, or empty (a missing asset draws nothing).
TemplateRef EffectTemplate(std::string_view name);

}  // namespace Effects

class SkillBuff : public Buff {
 public:
  using Buff::Buff;
  ~SkillBuff() override;

  void Effect(UnitBehaviour* unit) final;
  void DisEffect() override;
  void OnCasterDead() override { DisEffect(); }

  // Between Effect and the end.
  bool InForce() const { return inForce_; }

 protected:
  // The kind's change, after the "Buff On" line.
  virtual void Apply(UnitBehaviour& holder) = 0;
  // Applies the stored deltas backwards (the holder still exists).
  virtual void Undo(UnitBehaviour& holder) {}

  // Ends the copy when `caster` dies (the kinds that end with their caster).
  void ListenToCasterDead();
  // Calls `fn` on this copy at each invoke while the copy lives; removed when it is freed.
  template <typename Owner, typename... Args>
  void Listen(Owner* owner, engine::Event<Args...>& event,
              std::type_identity_t<std::function<void(SkillBuff&, Args...)>> fn) {
    if (!owner) return;
    std::weak_ptr<Buff> weak = weak_from_this();
    const engine::ListenerId id = event.Add([weak, fn](Args... args) {
      if (std::shared_ptr<Buff> self = weak.lock()) fn(static_cast<SkillBuff&>(*self), args...);
    });
    engine::Ref<Owner> ref(owner);
    engine::Event<Args...>* where = &event;
    unsubscribe_.push_back([ref, where, id] {
      if (ref) where->Remove(id);
    });
  }
  // The exit routine of the timed kinds: `seconds` of scaled time, then the end.
  engine::Routine EndAfter(float seconds);

 private:
  bool inForce_ = false;
  std::vector<std::function<void()>> unsubscribe_;
};

// A kind whose copy for each new holder is made afresh from the caster, so that its constructor
// reads the constants anew: `Kind` derives from BuffKind<Kind, Base> in place of Base.
template <class Kind, class Base = SkillBuff>
class BuffKind : public Base {
 public:
  using Base::Base;
  std::shared_ptr<Buff> InstantiateBuff() override { return std::make_shared<Kind>(this->caster); }
};

}  // namespace Vestrel
