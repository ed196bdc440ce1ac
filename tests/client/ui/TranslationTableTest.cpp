/*
 * Feeds small tab-separated texts to TranslationTable::Parse and checks the entries and problems
 * it returns. The caller picks one text column by number, with the key in column 0, and gets the
 * key and text pairs in file order. The first line is passed over as a header, and a bad record
 * becomes a problem with its line number while the records after it are still read.
 */
#include <gtest/gtest.h>

#include "client/ui/TranslationTable.h"

using namespace Vestrel;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

TEST(TranslationTable, ReadsTheChosenColumnAfterTheHeader) {
  const std::string text =
      "Key\tKorean\tEnglish\tJapanese\n"
      "HELLO\t안녕\tHello\tこんにちは\n"
      "BYE\t잘 가\tBye\tさようなら\n";
  EXPECT_EQ(TranslationTable::Parse(text, 1).entries,
            (Entries{{"HELLO", "안녕"}, {"BYE", "잘 가"}}));
  EXPECT_EQ(TranslationTable::Parse(text, 2).entries,
            (Entries{{"HELLO", "Hello"}, {"BYE", "Bye"}}));
  TranslationTable::Parsed japanese = TranslationTable::Parse(text, 3);
  EXPECT_EQ(japanese.entries, (Entries{{"HELLO", "こんにちは"}, {"BYE", "さようなら"}}));
  EXPECT_TRUE(japanese.problems.empty());
}

TEST(TranslationTable, BackslashNBecomesALineBreakInEveryField) {
  // In this literal "\\n" is a backslash and an n inside a field, while "\n" ends the record.
  const std::string text =
      "Key\tKorean\tEnglish\n"
      "TWO\\nLINES\tA\\nB\tfirst\\nsecond\\n\n"
      "PATH\tC:\\\\\tC:\\temp\n";
  TranslationTable::Parsed parsed = TranslationTable::Parse(text, 2);
  // A lone backslash, or one before any other letter, stays as written.
  EXPECT_EQ(parsed.entries, (Entries{{"TWO\nLINES", "first\nsecond\n"}, {"PATH", "C:\\temp"}}));
  EXPECT_EQ(TranslationTable::Parse(text, 1).entries[1].second, "C:\\\\");
}

TEST(TranslationTable, EmptyCellsAreTextsAndEmptyRecordsArePassedOver) {
  const std::string text =
      "Key\tKorean\tEnglish\tJapanese\n"
      "\n"
      "UNTRANSLATED\t미번역\t\t\n"
      "LAST\t끝\tEnd\t終わり\n"
      "\n";
  // An empty English cell still gives an entry, so a missing translation can be told from a
  // missing key.
  TranslationTable::Parsed parsed = TranslationTable::Parse(text, 2);
  EXPECT_EQ(parsed.entries, (Entries{{"UNTRANSLATED", ""}, {"LAST", "End"}}));
  EXPECT_TRUE(parsed.problems.empty());
}

TEST(TranslationTable, WindowsLineEndsLeaveNoCarriageReturnInTexts) {
  // Column 2 is the last one, where a leftover carriage return would cling to the text. The final
  // record has no line end and must still be read.
  TranslationTable::Parsed parsed =
      TranslationTable::Parse("Key\tKorean\tEnglish\r\nA\t가\tA text\r\nB\t나\tB text", 2);
  EXPECT_EQ(parsed.entries, (Entries{{"A", "A text"}, {"B", "B text"}}));
}

TEST(TranslationTable, MalformedRecordsAreReportedWithTheirLineAndSkipped) {
  const std::string text =
      "Key\tKorean\tEnglish\tJapanese\n"  // 1
      "GOOD\t좋음\tGood\t良い\n"          // 2
      "SHORT\t짧음\n"                     // 3: no English column
      "\tnokey\tNo key\t\n"               // 4: empty key
      "GOOD\t다시\tAgain\t再\n"           // 5: duplicate
      "ALSO_GOOD\t또\tAlso\tまた\n";      // 6
  TranslationTable::Parsed parsed = TranslationTable::Parse(text, 2);
  EXPECT_EQ(parsed.entries, (Entries{{"GOOD", "Good"}, {"ALSO_GOOD", "Also"}}));
  ASSERT_EQ(parsed.problems.size(), 3u);
  EXPECT_EQ(parsed.problems[0].line, 3);
  EXPECT_NE(parsed.problems[0].message.find("SHORT"), std::string::npos);
  EXPECT_EQ(parsed.problems[1].line, 4);
  EXPECT_EQ(parsed.problems[2].line, 5);
  EXPECT_NE(parsed.problems[2].message.find("GOOD"), std::string::npos);
  // The Korean column is there for SHORT.
  EXPECT_EQ(TranslationTable::Parse(text, 1).problems.size(), 2u);
}

TEST(TranslationTable, AHeaderAloneOrNothingGivesNoEntries) {
  // "Key\n" does not even name column 1, yet that is no problem: only records are checked.
  for (std::string_view text : {"", "Key\tKorean\tEnglish\tJapanese", "Key\n"}) {
    TranslationTable::Parsed parsed = TranslationTable::Parse(text, 1);
    EXPECT_TRUE(parsed.entries.empty()) << text;
    EXPECT_TRUE(parsed.problems.empty()) << text;
  }
}

}  // namespace
