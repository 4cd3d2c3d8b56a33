// Journal lines: every kind of event parses and formats back to itself; malformed lines, and bytes
// that are no UTF-8 text, are refused with their line number; the frame order is enforced.
#include <gtest/gtest.h>

#include <screen/screen.h>
#include <standin/journal.h>

using standin::JournalEvent;
using standin::LineResult;

namespace {

// A journal line and the canonical text it must format back to.
struct GoodLine {
  const char* text;
  const char* formatted; // what it formats back to
};

// Lets gtest name a failing parameter by its line text instead of by raw bytes.
void PrintTo(const GoodLine& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class JournalGoodLine : public ::testing::TestWithParam<GoodLine> {};

// Checks parse, format and reparse: the formatted text must parse again to the same text, e.g. "
// 7\ttouch move 3 -5 600  " becomes "7 touch move 3 -5 600" both times.
TEST_P(JournalGoodLine, ParsesAndFormatsBack) {
  JournalEvent e;
  std::string error;
  ASSERT_EQ(standin::ParseJournalLine(GetParam().text, &e, &error), LineResult::Event) << error;
  EXPECT_EQ(standin::FormatJournalEvent(e), GetParam().formatted);
  JournalEvent again;
  ASSERT_EQ(standin::ParseJournalLine(standin::FormatJournalEvent(e), &again, &error), LineResult::Event);
  EXPECT_EQ(standin::FormatJournalEvent(again), GetParam().formatted);
}

// The cases cover extra spaces and tabs collapsing, trailing comments and a carriage return
// dropped, coordinates of exactly -65536 and 65536 kept, error text of several words kept, and
// non-ASCII UTF-8 text in the error and in a comment.
INSTANTIATE_TEST_SUITE_P(
    Lines, JournalGoodLine,
    ::testing::Values(
        GoodLine{"0 touch down 0 10 20", "0 touch down 0 10 20"},
        GoodLine{"  7\ttouch move 3 -5 600  ", "7 touch move 3 -5 600"},
        GoodLine{"12 touch up 1 1023 599 # lifted", "12 touch up 1 1023 599"},
        GoodLine{"4 touch move 0 -65536 65536", "4 touch move 0 -65536 65536"},
        GoodLine{"3 tilt 0.5 -0.25 9.75", "3 tilt 0.5 -0.25 9.75"}, GoodLine{"4 nav exit", "4 nav exit"},
        GoodLine{"4 nav window 2", "4 nav window 2"}, GoodLine{"5 nav swipedown", "5 nav swipedown"},
        GoodLine{"8 key  back", "8 key back"}, GoodLine{"8 key left down", "8 key left down"},
        GoodLine{"8 key right up", "8 key right up"}, GoodLine{"8 key up down", "8 key up down"},
        GoodLine{"9 key down up", "9 key down up"}, GoodLine{"9 key enter down", "9 key enter down"},
        GoodLine{"6 nav orientation 270", "6 nav orientation 270"},
        GoodLine{"1 store purchase success 10", "1 store purchase success 10"},
        GoodLine{"1 store restore cancel 0", "1 store restore cancel 0"},
        GoodLine{"2 store purchase error 4 3 Network is down", "2 store purchase error 4 3 Network is down"},
        GoodLine{"2 store restore error 0 7", "2 store restore error 0 7"},
        GoodLine{"2 store purchase error 0 3 Carte refus\xC3\xA9"
                 "e # UTF-8 text \xE2\x9C\x93",
                 "2 store purchase error 0 3 Carte refus\xC3\xA9"
                 "e"},
        GoodLine{"4 nav exit\r", "4 nav exit"}));

TEST(JournalTest, FieldsOfATouchAndAStoreAnswer) {
  JournalEvent e;
  // A null error pointer is accepted on a line that parses.
  ASSERT_EQ(standin::ParseJournalLine("9 touch up 2 30 40", &e, nullptr), LineResult::Event);
  EXPECT_EQ(e.frame, 9);
  EXPECT_EQ(e.kind, JournalEvent::Kind::Touch);
  // "up" maps to the screen library's release type; the touch id, x and y keep the order of the
  // line.
  EXPECT_EQ(e.touchType, SCREEN_EVENT_MTOUCH_RELEASE);
  EXPECT_EQ(e.touchId, 2);
  EXPECT_EQ(e.x, 30);
  EXPECT_EQ(e.y, 40);
  ASSERT_EQ(standin::ParseJournalLine("5 store purchase error 12 3 Card declined", &e, nullptr),
            LineResult::Event);
  EXPECT_EQ(e.kind, JournalEvent::Kind::StorePurchase);
  EXPECT_EQ(e.outcome, JournalEvent::Outcome::Error);
  EXPECT_EQ(e.delayFrames, 12);
  EXPECT_EQ(e.errorId, 3);
  // The store answer's fields follow the outcome in order: the delay in frames, the error id, then
  // the rest of the line as the error text.
  EXPECT_EQ(e.errorText, "Card declined");
}

TEST(JournalTest, BlankAndCommentLinesAreSkipped) {
  // Blank and comment-only lines come back as Blank even with null event and error pointers.
  for (const char* line : {"", "   ", "# a comment", "  # indented comment"})
    EXPECT_EQ(standin::ParseJournalLine(line, nullptr, nullptr), LineResult::Blank) << line;
}

class JournalBadLine : public ::testing::TestWithParam<const char*> {};

TEST_P(JournalBadLine, IsMalformedWithAReason) {
  std::string error;
  EXPECT_EQ(standin::ParseJournalLine(GetParam(), nullptr, &error), LineResult::Malformed);
  // Every refusal must come with a reason, not only a Malformed result.
  EXPECT_FALSE(error.empty());
}

// Refused: a missing or negative frame, wrong field counts, non-integer or overflowing numbers,
// coordinates past 65536 either way, a NaN tilt, unknown keys and states, window states above 2,
// orientations other than 0, 90, 180 and 270, store answers with bad fields, and control bytes or
// bytes that are not UTF-8 even inside a comment.
INSTANTIATE_TEST_SUITE_P(
    Lines, JournalBadLine,
    ::testing::Values("touch down 0 1 2", "-1 nav exit", "x nav exit", "3", "3 jump", "3 touch press 0 1 2",
                      "3 touch down 0 1", "3 touch down 0 1 2 3", "3 touch down -1 1 2",
                      "3 touch down 0 1.5 2", "3 touch down 0 1 2x", "3 touch down 0 2147483647 5",
                      "3 touch move 0 5 -65537", "3 touch up 0 65537 0", "3 tilt 1 2", "3 tilt 1 2 nan",
                      "3 tilt a 0 0", "3 nav", "3 nav fly", "3 nav exit now", "3 key", "3 key home",
                      "3 key back 1", "3 key left", "3 key left pressed", "3 key space down",
                      "3 key back down", "3 nav window 3", "3 nav window", "3 nav orientation 45",
                      "3 nav orientation 360", "3 store", "3 store buy success 1", "3 store purchase maybe 1",
                      "3 store purchase success", "3 store purchase success -2",
                      "3 store purchase cancel 1 extra", "3 store restore error 1",
                      "3 store restore error 1 x", "99999999999 nav exit", "3 nav exit # \x07",
                      "3 nav exit\x7F", "3 nav\x0Bexit", "3 nav exit # caf\xE9", "3 nav exit # \xC3",
                      "3 nav exit # \xC0\xAF"));

// A message shows the offending token so that it can be seen and read on one line: what shows as
// nothing (a byte-order mark, a zero-width or no-break space) by its code, a huge token cut with its
// size.
TEST(JournalTest, TheOffendingTokenIsShownVisiblyAndCut) {
  struct Case {
    std::string line;
    std::string said;
  };
  // A token of a million digits, far longer than an error line should show.
  const std::string huge(1000000, '7');
  // The last case puts five bytes of text before the huge token, giving 1000005 bytes, and the cut
  // keeps 40 bytes: those five and 35 digits.
  const Case cases[] = {
      {"\xEF\xBB\xBF"
       "1 nav exit",
       "bad frame number '<U+FEFF>1'"},
      {"3 nav \xE2\x80\x8B"
       "exit",
       "unknown navigator event '<U+200B>exit'"},
      {"3 nav\xC2\xA0"
       "exit",
       "unknown service 'nav<U+00A0>exit'"},
      {huge + " nav exit", "bad frame number '" + huge.substr(0, 40) + "... (1000000 bytes)'"},
      {"3 touch down " + huge + " 1 2", "bad touch id '" + huge.substr(0, 40) + "... (1000000 bytes)'"},
      {"3 tilt 0 0 caf\xC3\xA9" + huge,
       "bad tilt value 'caf\xC3\xA9" + huge.substr(0, 35) + "... (1000005 bytes)'"},
  };
  for (const Case& c : cases) {
    std::string error;
    // A null event pointer is accepted when the line is refused.
    EXPECT_EQ(standin::ParseJournalLine(c.line, nullptr, &error), LineResult::Malformed);
    EXPECT_EQ(error, c.said);
  }
}

TEST(JournalTest, WholeTextReportsTheFirstBadLineNumber) {
  std::vector<JournalEvent> events;
  int line = 0;
  std::string error;
  // The blank line and the comment line are skipped but still counted, so only the touch and the
  // exit become events.
  EXPECT_TRUE(standin::ParseJournal("# start\n1 touch down 0 5 5\n\n2 nav exit\n", &events, &line, &error));
  EXPECT_EQ(events.size(), 2u);

  EXPECT_FALSE(
      standin::ParseJournal("1 nav exit\n# fine\n2 nav window 9\n3 nav exit\n", &events, &line, &error));
  EXPECT_EQ(line, 3);
  EXPECT_NE(error.find("window"), std::string::npos) << error;

  // A frame lower than the one before is refused on the later line, and the message names the
  // earlier frame.
  EXPECT_FALSE(standin::ParseJournal("5 nav swipedown\n4 nav exit\n", &events, &line, &error));
  EXPECT_EQ(line, 2);
  EXPECT_NE(error.find("after frame 5"), std::string::npos) << error;
}

} // namespace
