#pragma once
// A headless battle with maids: the battle test world plus the maid fixtures of
// tests/fixtures/battle/maids (packed as "maidfixtures"): two maid definitions and their templates
// (TestSwordMaid, TestShieldMaid; a TestSkillMaid fights with a skill clip), a maid button, chip
// definitions, the curtain "UltimateBlack" and the voice player "GameManager".

#include <memory>
#include <string>
#include <vector>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "tests/battle/framework/BattleTestWorld.h"

// A maid whose active skill plays "Skill"; the clip's event ends it (OnAnimationSkill).
class TestSkillMaid : public MaidBehaviour {
  VESTREL_OBJECT(TestSkillMaid, MaidBehaviour)
 public:
  int skillsCast = 0;
  engine::Routine ActiveSkill() override;
};

class MaidTestWorld : public BattleTestWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  struct MaidSpec {
    std::string templateName = "TestSwordMaid";
    bool mySide = true;
    float x = 0;
    float y = 0;
    uint32_t level = 1;
    std::vector<Chip> chips;
    std::string skinName;
  };
  // A maid made from its template with the set-up record filled as the stage manager does.
  MaidBehaviour* SpawnMaid(const MaidSpec& spec);
  MaidBehaviour* SpawnMaid(const std::string& templateName, bool mySide, float x, float y) {
    MaidSpec spec;
    spec.templateName = templateName;
    spec.mySide = mySide;
    spec.x = x;
    spec.y = y;
    return SpawnMaid(spec);
  }
  // A maid button in the button panel, bound to the maid.
  MaidButtonBehaviour* MakeButton(MaidBehaviour* maid);
  static Chip MakeChip(int64_t id, const std::string& type, uint32_t upgradeCount);
  // Runs frames until `seconds` of real time have passed.
  void RunReal(float seconds) { harness->RunFor(seconds); }
  engine::GameObject* MaidTemplate(const std::string& name);

  std::unique_ptr<engine::LogCapture> messages;  // debug lines included
  engine::LogLevel previousLevel = engine::LogLevel::Info;
  engine::GameObject* buttonPanel = nullptr;
  engine::GameObject* curtain = nullptr;
};
