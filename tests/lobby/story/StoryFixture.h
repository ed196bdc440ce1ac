#pragma once
// The story screens on the null renderer: the collection fixture's catalogue and player state,
// translations served from small tables held here, a player who has or has not finished the
// tutorial, and helpers that build the overlays the way the scene files do.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "client/state/MyInfo.h"
#include "client/state/Player.h"
#include "client/ui/Localizer.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "lobby/story/TypeWriter.h"
#include "tests/collection/CollectionFixture.h"

namespace storytest {

using namespace collectiontest;

class StoryTest : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    engine::Settings::Global().Set("platform.language", "en_US.UTF-8");
    InstallTables();
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    Vestrel::Localizer::SetTableReader(nullptr);
    engine::Settings::Global().Unset("platform.language");
    CollectionTest::TearDown();
  }

  // Rows "KEY\tko\ten\tja" of the main table; set before the first translation.
  void Texts(const std::string& rows) {
    tables[Vestrel::Localizer::MAIN_TABLE] = "Key\tKorean\tEnglish\tJapanese\n" + rows;
    InstallTables();
  }
  // Serves `tables` (an empty table for any other path); the next translation reads them again.
  void InstallTables() {
    Vestrel::Localizer::SetTableReader(
        [this](std::string_view path) -> engine::Result<std::string> {
          auto it = tables.find(std::string(path));
          if (it == tables.end()) return std::string("Key\tKorean\tEnglish\tJapanese\n");
          return it->second;
        });
  }

  void MakePlayer(bool finishedTutorial) {
    Vestrel::Client::Models::User user;
    user.doneTutorial = finishedTutorial;
    MyInfo::Player = std::make_shared<Vestrel::Client::Player>(user);
  }

  // A text label with a type writer, under `parent`.
  Vestrel::TypeWriter* Writer(GameObject* parent, const std::string& name) {
    engine::Text* text = UiFactory::CreateText(parent, name, "", {0, 0}, {400, 60});
    return text->gameObject()->AddComponent<Vestrel::TypeWriter>();
  }
  static std::string TextOf(const Vestrel::TypeWriter* writer) {
    return writer && writer->text ? writer->text.Get()->text() : std::string("<none>");
  }

  std::map<std::string, std::string> tables;
};

}  // namespace storytest
