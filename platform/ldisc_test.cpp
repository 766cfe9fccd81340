// The line discipline fed by sequences of reads, as a terminal delivers
// them: the bytes of one read come at once, and the next read comes later
// than any key's bytes follow each other.
#include "ldisc.h"
#include "ldisc-feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Carries no bytes: the flag makes this read a continue, after which the cases below expect the
// question drawn again.
const ldread cont{"", true};

class discipline : public testing::Test {
 protected:
  // Replaces only the reads and d.io; the other fields of d stay as they are, so ch and echo may
  // be set after this call, before the first byte is asked for.
  void start(std::vector<ldread> reads) {
    f.reads = std::move(reads);
    d.io = f.io();
  }

  // The next answer line; "<end>" once the input has ended.
  std::string line() {
    std::string s;
    // The line end is dropped and any negative code stops the loop, so an empty line gives ""
    // while input that ends after "12" gives "12<end>".
    for (int c; (c = ldbyte(d)) != '\n';) {
      if (c < 0) return s.empty() ? "<end>" : s + "<end>";
      s += static_cast<char>(c);
    }
    return s;
  }

  ldfeed f;
  ldisc d;
};

// The size of lines decides how often line() is called; screen is the whole echo after the last of
// those calls, erasures included.
struct linecase {
  const char* name;
  std::vector<ldread> reads;
  std::vector<std::string> lines;
  std::string screen;
};

}  // namespace

TEST_F(discipline, answer_lines_are_what_the_screen_shows) {
  // 5000 bytes are more than the 4096 of ldroom, so part of this line has to be handed on before
  // its CR is read.
  const std::string big(5000, '7');
  // Each column taken back shows as "\b \b": step back, blank it, step back. So ^A needs two of
  // them and the two-byte UTF-8 character one. Word erase on "4 56 " takes the blank, the 6 and
  // the 5, three columns, and leaves "4 ", which the 7 then follows.
  const linecase cases[] = {
      {"CR ends a line", {{"12\r"}}, {"12", "<end>"}, "12\n"},
      {"LF ends a line", {{"1\n2\n"}}, {"1", "2", "<end>"}, "1\n2\n"},
      {"CR LF is one line end",
       {{"12\r\n3\r\n"}},
       {"12", "3", "<end>"},
       "12\n3\n"},
      {"CR LF split over two reads",
       {{"45\r"}, {"\n15\r\n10\r\n"}},
       {"45", "15", "10", "<end>"},
       "45\n15\n10\n"},
      {"two CRs are two lines", {{"1\r\r"}}, {"1", "", "<end>"}, "1\n\n"},
      {"an LF after a line that is not empty",
       {{"1\r2\n\n"}},
       {"1", "2", "", "<end>"},
       "1\n2\n\n"},
      {"DEL takes back a character",
       {{"12\x7f"}, {"3\r"}},
       {"13", "<end>"},
       "12\b \b3\n"},
      {"^H too", {{"12\b3\r"}}, {"13", "<end>"}, "12\b \b3\n"},
      {"erase on an empty line",
       {{"\x7f"
         "5\r"}},
       {"5", "<end>"},
       "5\n"},
      {"kill takes back the line",
       {{"99\x15"
         "7\r"}},
       {"7", "<end>"},
       "99\b \b\b \b7\n"},
      {"word erase takes back a word and its blanks",
       {{"4 56 \x17"
         "7\r"}},
       {"4 7", "<end>"},
       "4 56 \b \b\b \b\b \b7\n"},
      {"a UTF-8 character goes back whole",
       {{"\xc3\xa9\x7f\r"}},
       {"", "<end>"},
       "\xc3\xa9\b \b\n"},
      {"a control byte shows as ^X", {{"\x01\r"}}, {"\x01", "<end>"}, "^A\n"},
      {"and goes back as two columns",
       {{"\x01\x7f\r"}},
       {"", "<end>"},
       "^A\b \b\b \b\n"},
      {"a cursor key in a line is left out",
       {{"1\x1b[A2\x1b[1;5C\r"}},
       {"12", "<end>"},
       "12\n"},
      {"so are F1 on the console and F1 on xterm",
       {{"\x1b[[A1\x1bOP\r"}},
       {"1", "<end>"},
       "1\n"},
      {"and bracketed-paste markers",
       {{"\x1b[200~5\r\x1b[201~6\r"}},
       {"5", "6", "<end>"},
       "5\n6\n"},
      {"Alt with a key is left out", {{"\033a1\r"}}, {"1", "<end>"}, "1\n"},
      {"a lone ESC is left out", {{"1\x1b"}, {"2\r"}}, {"12", "<end>"}, "12\n"},
      {"end of file at the start ends the input",
       {{"\x04"
         "5\r"}},
       {"<end>", "<end>"},
       ""},
      {"end of file inside a line does nothing",
       {{"1\x04"}, {"2\r"}},
       {"12", "<end>"},
       "12\n"},
      {"input that ends inside a line", {{"12"}}, {"12<end>", "<end>"}, "12"},
      {"a line longer than the edit room",
       {{big + "\r"}},
       {big, "<end>"},
       big + "\n"},
      {"a continue draws the question and the typed part",
       {{"12"}, cont, {"5\r"}},
       {"125", "<end>"},
       "12\r\x1b[KQ ? 125\n"},
  };
  for (const linecase& c : cases) {
    ldfeed fresh;
    f = fresh;
    // A fresh ldisc for each case, as ended, aftercr or a held byte from the last one would change
    // how the next one's first byte is taken.
    d = ldisc{};
    start(c.reads);
    std::vector<std::string> got;
    // Asking once more after the input has ended checks that the end repeats: after Ctrl-D the "5"
    // behind it must not come out as a line.
    for (std::size_t i = 0; i < c.lines.size(); ++i) got.push_back(line());
    EXPECT_EQ(got, c.lines) << c.name;
    EXPECT_EQ(f.screen, c.screen) << c.name;
    EXPECT_EQ(ldleft(d), 0u) << c.name;
  }
}

TEST_F(discipline, the_terminals_own_editing_characters) {
  start({{"12#3@45\r"}});
  // In the order erase, kill, werase, eof; the two zeros switch word erase and end of file off.
  d.ch = {'#', '@', 0, 0};
  EXPECT_EQ(line(), "45");
  // The # takes back the 2, the 3 makes the line "13", and the @ takes back both of its columns
  // before 45 is typed.
  EXPECT_EQ(f.screen, "12\b \b3\b \b\b \b45\n");
}

TEST_F(discipline, taken_back_only_while_the_line_is_still_in_the_room) {
  // Exactly fills the edit room, so its bytes are handed on and both DELs find nothing to take
  // back and echo nothing.
  const std::string full(ldroom, '1');
  start({{full + "\x7f\x7f"
                 "2\r"}});
  EXPECT_EQ(line(), full + "2");
  EXPECT_EQ(f.screen, full + "2\n");
}

namespace {

// The line read after the key shows where the key stopped: a byte of the sequence left behind
// would turn up in next, and one taken too many would be missing.
struct keycase {
  const char* name;
  std::vector<ldread> reads;
  int key;
  std::string next;  // the answer line after the key
};

}  // namespace

TEST_F(discipline, a_key_is_its_first_byte_and_the_rest_is_left_out) {
  // In "\xc3x9" the x cannot continue the UTF-8 character, so it is kept and begins the next line.
  // A lone ESC is a key by itself because the 9 comes only in a later read, while the CR right
  // after an ESC is kept too and ends an empty line.
  const keycase cases[] = {
      {"a letter", {{"x45\r"}}, 'x', "45"},
      {"Enter", {{"\r9\r"}}, 13, "9"},
      {"an LF", {{"\n9\r"}}, 13, "9"},
      {"CR LF", {{"\r\n9\r"}}, 13, "9"},
      {"CR, and the LF in the next read", {{"\r"}, {"\n9\r"}}, 13, "9"},
      {"a cursor key", {{"\x1b[A9\r"}}, 27, "9"},
      {"a modified cursor key", {{"\x1b[1;5C9\r"}}, 27, "9"},
      {"F1 on xterm", {{"\x1bOP9\r"}}, 27, "9"},
      {"F1 on the Linux console", {{"\x1b[[A9\r"}}, 27, "9"},
      {"F5 on xterm", {{"\x1b[15~9\r"}}, 27, "9"},
      {"Alt-a", {{"\033a9\r"}}, 27, "9"},
      {"a lone ESC", {{"\x1b"}, {"9\r"}}, 27, "9"},
      {"ESC and Enter", {{"\x1b\r"}}, 27, ""},
      {"two bytes of UTF-8",
       {{"\xc3\xa9"
         "9\r"}},
       0xc3,
       "9"},
      {"three",
       {{"\xe2\x82\xac"
         "9\r"}},
       0xe2,
       "9"},
      {"four",
       {{"\xf0\x9f\x98\x80"
         "9\r"}},
       0xf0,
       "9"},
      {"a lead byte and something else", {{"\xc3x9\r"}}, 0xc3, "x9"},
      {"a paste", {{"\x1b[200~x45\r\x1b[201~"}}, 'x', "45"},
      {"the end of a paste",
       {{"\x1b[201~"
         "d9\r"}},
       'd',
       "9"},
      {"the end of the input", {}, 13, "<end>"},
      {"Ctrl-D, a key like any other", {{"\x04"}}, 4, "<end>"},
  };
  for (const keycase& c : cases) {
    ldfeed fresh;
    f = fresh;
    d = ldisc{};
    start(c.reads);
    EXPECT_EQ(ldkey(d), c.key) << c.name;
    EXPECT_EQ(line(), c.next) << c.name;
    // The key itself is not echoed, so the screen holds the line after it and nothing else.
    EXPECT_EQ(f.screen, c.next == "<end>" ? "" : c.next + "\n") << c.name;
  }
}

TEST_F(discipline, each_continue_at_a_key_draws_the_question_again) {
  start({{""}, cont, cont, {"x"}});
  EXPECT_EQ(ldkey(d), 'x');
  EXPECT_EQ(f.screen, "\r\x1b[KQ ? \r\x1b[KQ ? ");
}

TEST_F(discipline, after_the_end_every_key_is_enter_and_every_line_empty) {
  start({{"\x04"}});
  EXPECT_EQ(line(), "<end>");
  // The end met by line() holds for keys too: ldkey gives Enter at once instead of waiting for a
  // byte that cannot come.
  EXPECT_EQ(ldkey(d), 13);
  EXPECT_EQ(line(), "<end>");
}

TEST_F(discipline, reads_no_byte_it_does_not_take) {
  // What a run does not use stays with the terminal, whatever its size.
  for (int n : {2, 200, 4000}) {
    std::string paste;
    for (int i = 0; i < n; ++i) paste += "9\r";
    ldfeed fresh;
    f = fresh;
    d = ldisc{};
    start({{paste}});
    EXPECT_EQ(ldkey(d), '9');
    EXPECT_EQ(line(), "");  // the Enter after the key
    EXPECT_FALSE(ldwaiting(d));
    // The 9 and its CR, however much more is there: whether an LF follows that CR is left open
    // until another byte is wanted.
    EXPECT_EQ(f.taken, 2u) << n;
  }
}

TEST_F(discipline, a_byte_read_ahead_waits_as_a_key) {
  // The lead byte promises one more byte of its character; x is read to check that and has to be
  // kept.
  start({{"\xc3x"}});
  EXPECT_EQ(ldkey(d), 0xc3);
  EXPECT_TRUE(ldwaiting(d));
  EXPECT_EQ(ldleft(d), 1u);
  EXPECT_EQ(ldkey(d), 'x');
  EXPECT_FALSE(ldwaiting(d));
}

TEST_F(discipline, without_echo_nothing_is_drawn) {
  // The DEL after the continue still takes back the 2, so editing works on the same line although
  // neither echo, erasure nor question is drawn.
  start({{"12"}, cont, {"\x7f\r"}});
  d.echo = false;
  EXPECT_EQ(line(), "1");
  EXPECT_EQ(f.screen, "");
}

TEST_F(discipline, the_lf_of_a_cr_lf_is_no_key_at_the_search) {
  const struct {
    const char* name;
    std::string after;  // what is there after the last answer's CR
    bool waiting;
  } cases[] = {
      {"its LF", "\n", false}, {"nothing", "", false}, {"a key", "9", true}};
  for (const auto& c : cases) {
    ldfeed fresh;
    f = fresh;
    d = ldisc{};
    // What follows the CR is in the same read, so it is already there when ldcrlf looks.
    start({{"5\r" + c.after}});
    EXPECT_EQ(line(), "5") << c.name;
    ldcrlf(d);
    EXPECT_EQ(ldwaiting(d), c.waiting) << c.name;
    // Two bytes for "5\r", and one more when something follows: the 9 is read as well, though it
    // then waits as the key.
    EXPECT_EQ(f.taken, 2 + c.after.size()) << c.name;
  }
}

// A line that is complete but not yet taken: what is left of it counts as
// read and not taken, its line end too, and a redraw shows only the
// question, as the line is no longer being edited.
TEST_F(discipline, a_complete_line_is_left_as_it_was_handed_on) {
  // The a comes out only once the CR has completed the line, which leaves the b and the line end:
  // two.
  start({{"ab\r"}});
  EXPECT_EQ(ldbyte(d), 'a');
  EXPECT_EQ(ldleft(d), 2u);
  EXPECT_TRUE(ldwaiting(d));
  // Drops the echo of the line, so that only what ldredraw writes is compared.
  f.screen.clear();
  ldredraw(d);
  EXPECT_EQ(f.screen, "\r\x1b[KQ ? ");
}

// A terminal that hangs up after the last answer's CR leaves no key
// waiting at the search: the end of the input is no key.
TEST_F(discipline, the_end_after_a_cr_is_no_key_at_the_search) {
  start({{"5\r"}});
  EXPECT_EQ(line(), "5");
  f.r = f.reads.size();  // the next read finds the end of the input
  ldcrlf(d);
  EXPECT_FALSE(ldwaiting(d));
  // The end that ldcrlf met counts neither as a waiting key nor as a byte left, yet the next ldkey
  // still gives 13 for it.
  EXPECT_EQ(ldleft(d), 0u);
  EXPECT_EQ(ldkey(d), 13);
}
