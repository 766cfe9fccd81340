// The program on a pseudo-terminal, as a user at a terminal meets it, and
// its signal handlers at work in the test itself. Where no other output may
// come between, a run's whole screen is compared with what the same answers
// give through a pipe: a run on a terminal reads as a piped one does.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/speaker.h"
#include "platform/terminal.h"

namespace {

// ---------------------------------------------------------------------------
// Fixtures: a job-control shell on a pseudo-terminal, and the piped runs
// whose screens the terminal's must match.

using clk = std::chrono::steady_clock;

const char clear[] = "\x1b[42m\x1b[93m\x1b[2J\x1b[H";
const std::string distance = "Distance between sine bar rolls [5] ? ";
const std::string mode =
    "Angle input mode [D]ecimal degrees, (X) deg/min/sec ? ";
const std::string decimal = "angle in decimal degrees [4.93468141 deg] ? ";
const std::string degrees = "degrees [30 deg] ? ";
const std::string redraw = "\r\x1b[K";

// How the shell starts the program.
struct how {
  // Reads its command line as a line editor does, key by key with the
  // terminal neither translating nor echoing, up to the CR that ends it;
  // what follows the CR is left for the program.
  bool editor = false;
  // Leaves the terminal to itself and starts the program in the background
  // with SIGTTIN and SIGTTOU ignored, so that a read of the terminal fails
  // (EIO) as it does for a program whose terminal was taken away.
  bool cutoff = false;
  // Starts the program in the background, as `sinebar &` does; its first
  // read stops it, and a line then brings it to the foreground.
  bool background = false;
  // Continues the program at once when it stops, leaving it the terminal.
  bool resumes = false;
  // Starts the program with SIGTTOU ignored.
  bool ignorettou = false;
  // Sets O_NONBLOCK on the terminal, which input and output share.
  bool nonblock = false;
  // After the program, reads what it left on the terminal and says how
  // many bytes: "[left N]".
  bool drain = false;
};

void say(const char* s) {
  if (write(STDOUT_FILENO, s, std::strlen(s)) < 0) _exit(125);
}

// The bytes still waiting on the terminal, read without line mode.
std::size_t leftover() {
  termios t{};
  tcgetattr(STDIN_FILENO, &t);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 3;  // tenths of a second
  tcsetattr(STDIN_FILENO, TCSANOW, &t);
  std::size_t n = 0;
  char buf[4096];
  for (ssize_t got; (got = read(STDIN_FILENO, buf, sizeof buf)) > 0;)
    n += static_cast<std::size_t>(got);
  return n;
}

// What a job-control shell does for the program: its own process group in
// the foreground of the terminal, the terminal back to the shell while the
// program is stopped (announced as "[stopped]"), and on the next line fg,
// or bg for the line "bg" ("[running]"). Exits with the program's status,
// or 128 plus the signal that ended it.
[[noreturn]] void shell(how h) {
  signal(SIGTTOU, SIG_IGN);
  if (h.editor) {
    termios line{};
    tcgetattr(STDIN_FILENO, &line);
    termios keys = line;
    keys.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &keys);
    say("$ ");
    char c;
    while (read(STDIN_FILENO, &c, 1) == 1 && c != '\r') {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &line);
  }
  if (h.nonblock)
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
  const bool inforeground = !h.cutoff && !h.background;
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    if (h.cutoff) {
      signal(SIGTTIN, SIG_IGN);
    } else {
      if (inforeground) tcsetpgrp(STDIN_FILENO, getpid());
      if (!h.ignorettou) signal(SIGTTOU, SIG_DFL);
    }
    const rlimit nocore{0, 0};  // the signals that dump core leave none
    setrlimit(RLIMIT_CORE, &nocore);
    // Run without LeakSanitizer: its check at exit stops the program's
    // threads under a tracer of its own, and a stop signal of the storms
    // that arrives then can leave the run stopped with nothing to go on
    // (a few in thousands of runs hung so). The piped tests still check
    // the program for leaks.
    std::string asan = "detect_leaks=0";
    if (const char* o = std::getenv("ASAN_OPTIONS")) asan = o + (":" + asan);
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    execl(SINEBAR_EXE, SINEBAR_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(job, job);
  if (inforeground) tcsetpgrp(STDIN_FILENO, job);
  for (;;) {
    int st = 0;
    if (waitpid(job, &st, WUNTRACED) < 0) _exit(126);
    if (WIFEXITED(st) || WIFSIGNALED(st)) {
      if (h.drain) {
        tcsetpgrp(STDIN_FILENO, getpgrp());
        char note[40];
        std::snprintf(note, sizeof note, "[left %zu]\n", leftover());
        say(note);
      }
      _exit(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
    }
    if (h.resumes) {
      kill(-job, SIGCONT);
      continue;
    }
    tcsetpgrp(STDIN_FILENO, getpgrp());
    say("[stopped]\n");
    std::string line;
    for (char c; read(STDIN_FILENO, &c, 1) == 1 && c != '\n';) line += c;
    if (line == "bg") {
      say("[running]\n");
    } else {
      tcsetpgrp(STDIN_FILENO, job);
    }
    kill(-job, SIGCONT);
  }
}

// Whether the terminal's settings are those it had.
bool same_settings_as(int fd, const termios& before) {
  termios now{};
  tcgetattr(fd, &now);
  return now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag &&
         now.c_lflag == before.c_lflag && now.c_cflag == before.c_cflag &&
         std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc) == 0;
}

// What the program writes with answers piped in.
std::string transcript(const std::string& answers) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return "<no pipe>";
  const pid_t p = fork();
  if (p == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[1]);
    close(out[0]);
    execl(SINEBAR_EXE, SINEBAR_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  if (write(in[1], answers.data(), answers.size()) < 0) return "<no write>";
  close(in[1]);
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    s.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  waitpid(p, nullptr, 0);
  return s;
}

// Text as a terminal shows it: each newline written as CR LF.
std::string onscreen(const std::string& text) {
  std::string s;
  for (char c : text) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return s;
}

// The screen of the piped run with these answers.
std::string piped(const std::string& answers) {
  return onscreen(transcript(answers));
}

// The text from the first occurrence of begin on.
std::string from(const std::string& s, const std::string& begin) {
  const std::size_t at = s.find(begin);
  return at == std::string::npos ? s : s.substr(at);
}

// The text up to and including the first occurrence of end.
std::string upto(const std::string& s, const std::string& end) {
  const std::size_t at = s.find(end);
  return at == std::string::npos ? s : s.substr(0, at + end.size());
}

// The program running on the slave side of a fresh pseudo-terminal.
class term : public testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override { stop(); }

  void start() {
    out.clear();
    seen = 0;
    reaped = false;
    winsize ws{25, 80, 0, 0};
    int slave = -1;
    if (openpty(&fd, &slave, nullptr, nullptr, &ws) != 0)
      GTEST_SKIP() << "no pseudo-terminal: " << std::strerror(errno);
    // The settings the program finds, read before it can change them: read
    // after the fork, they could already be the program's own.
    tcgetattr(slave, &before);
    pid = fork();
    if (pid == 0) {
      close(fd);
      if (login_tty(slave) != 0) _exit(124);
      shell(with);
    }
    close(slave);
    if (pid < 0) GTEST_SKIP() << "no process: " << std::strerror(errno);
  }

  void stop() {
    if (pid > 0 && !reaped) {
      const pid_t job = tcgetpgrp(fd);
      if (job > 0 && job != pid) kill(-job, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      reaped = true;
    }
    if (fd >= 0) close(fd);
    fd = -1;
  }

  void restart() {
    stop();
    start();
  }

  // Reads until text has been seen; false after five seconds without it.
  bool expect(const std::string& text) {
    const auto end = clk::now() + std::chrono::seconds(5);
    while (out.find(text, seen) == std::string::npos) {
      if (!readsome(end)) return false;
    }
    seen = out.find(text, seen) + text.size();
    return true;
  }

  // Reads until one of the texts has been seen, and gives its place in
  // the list; -1 after five seconds without any of them.
  int expect_any(std::initializer_list<std::string> texts) {
    const auto end = clk::now() + std::chrono::seconds(5);
    for (;;) {
      int i = 0;
      for (const std::string& t : texts) {
        const std::size_t at = out.find(t, seen);
        if (at != std::string::npos) {
          seen = at + t.size();
          return i;
        }
        ++i;
      }
      if (!readsome(end)) return -1;
    }
  }

  // Everything written until the shell ends, then its status; -1 for one
  // still running after five seconds, which is then killed.
  int finish() {
    const auto end = clk::now() + std::chrono::seconds(5);
    while (readsome(end)) {
    }
    int status = -1;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && clk::now() < end)
      usleep(1000);
    if (done != pid) {
      stop();
      return -1;
    }
    reaped = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Signals the program, as kill does.
  void signal_job(int sig) { kill(-tcgetpgrp(fd), sig); }

  // The program's process group, in the foreground or not.
  pid_t job() const {
    const pid_t fg = tcgetpgrp(fd);
    return fg == pid ? -1 : fg;
  }

  void send(const std::string& s) {
    for (std::size_t done = 0; done < s.size();) {
      const ssize_t n = write(fd, s.data() + done, s.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // The terminal takes a long paste as the program reads it.
      if (n < 0 && errno == EAGAIN) {
        readsome(clk::now() + std::chrono::milliseconds(10));
        continue;
      }
      ASSERT_GT(n, 0);
      done += static_cast<std::size_t>(n);
    }
  }

  // Whether the terminal is in line mode (on) or out of it, within five
  // seconds.
  bool linemode(bool on) {
    const auto end = clk::now() + std::chrono::seconds(5);
    while (clk::now() < end) {
      termios t{};
      tcgetattr(fd, &t);
      if (((t.c_lflag & ICANON) != 0) == on) return true;
      usleep(1000);
    }
    return false;
  }

  // Takes the default roll distance and waits at the mode key question.
  bool at_mode_key() {
    if (!expect(distance)) return false;
    send("\r");
    return expect(mode) && linemode(false);
  }

  bool same_settings() { return same_settings_as(fd, before); }

  // What came after the screen was cleared, and what came after the last
  // text expected.
  std::string screen() const {
    const std::size_t at = out.find(clear);
    return at == std::string::npos ? out : out.substr(at + sizeof clear - 1);
  }
  std::string rest() const { return out.substr(seen); }

  how with;  // set by a fixture's constructor, before SetUp
  int fd = -1;
  pid_t pid = -1;
  bool reaped = false;
  termios before{};
  std::string out;
  std::size_t seen = 0;

 private:
  bool readsome(clk::time_point end) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - clk::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;  // EIO once the program has ended
    out.append(buf, static_cast<std::size_t>(n));
    return true;
  }
};

// Shells that start the program otherwise.
struct pasted : term {
  pasted() { with.editor = true; }
};
struct cut_off : term {
  cut_off() { with.cutoff = true; }
};
struct started_in_background : term {
  started_in_background() { with.background = true; }
};
struct ttou_ignored : term {
  ttou_ignored() { with.ignorettou = true; }
};
struct nonblocking : term {
  nonblocking() { with.nonblock = true; }
};
struct drained : term {
  drained() { with.drain = true; }
};

// A paste or typing: bytes, sent after a pause of ms milliseconds.
struct chunk {
  std::string bytes;
  int ms = 0;
};

}  // namespace

// ---------------------------------------------------------------------------
// The screen.

TEST_F(term, the_screen_turns_yellow_on_green_and_is_cleared) {
  ASSERT_TRUE(expect("SINEBAR CALCULATIONS"));
  EXPECT_EQ(out.substr(0, sizeof clear - 1), clear);
}

// ---------------------------------------------------------------------------
// Typed answers: echoed and edited by the program, read as a piped run.

TEST_F(term, a_typed_run_reads_as_a_piped_one) {
  const struct {
    std::string prompt, keys;
  } typed[] = {{distance, "5\r"},
               {mode, "x"},
               {degrees, "45\r"},
               {"minutes [7 min] ? ", "15\r"},
               {"seconds [30 sec] ? ", "10\r"}};
  for (const auto& t : typed) {
    ASSERT_TRUE(expect(t.prompt));
    send(t.keys);
  }
  EXPECT_EQ(finish(), 0);
  EXPECT_EQ(screen(), piped("5\nx\n45\n15\n10\n"));
  EXPECT_TRUE(same_settings());
}

TEST_F(term, the_terminals_editing_keys_take_back_what_the_screen_loses) {
  const struct {
    const char* name;
    std::string keys, echo, answer;
  } cases[] = {
      {"Backspace",
       "12\x7f"
       "3\r",
       "12\b \b3\r\n", "13"},
      {"Ctrl-U",
       "99\x15"
       "7\r",
       "99\b \b\b \b7\r\n", "7"},
      {"Ctrl-W",
       "7 88\x17"
       "\r",
       "7 88\b \b\b \b\r\n", "7 "},
  };
  for (const auto& c : cases) {
    if (&c != cases) restart();
    ASSERT_TRUE(expect(distance)) << c.name;
    send(c.keys);
    ASSERT_TRUE(expect(mode)) << c.name;
    EXPECT_EQ(out.substr(out.find(distance) + distance.size()), c.echo + mode)
        << c.name;
    send("d\r");
    EXPECT_EQ(finish(), 0) << c.name;
    // The piped run shows the answer the edits leave.
    std::string want = piped(c.answer + "\nd\n\n");
    want.replace(want.find(distance) + distance.size(), c.answer.size() + 2,
                 c.echo);
    EXPECT_EQ(screen(), want) << c.name;
  }
}

TEST_F(term, an_answer_longer_than_the_terminals_line_is_taken_whole) {
  const std::string big = std::string(4999, '0') + "7";
  ASSERT_TRUE(expect(distance));
  send(big + "\r");
  ASSERT_TRUE(expect(mode));
  send("d\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_EQ(screen(), piped(big + "\nd\n\n"));
}

TEST_F(term, ctrl_d_ends_the_input_and_every_question_takes_its_default) {
  ASSERT_TRUE(expect(distance));
  send("\x04");
  EXPECT_EQ(finish(), 0);
  EXPECT_EQ(screen(), piped(""));
  EXPECT_TRUE(same_settings());
}

// ---------------------------------------------------------------------------
// The mode key: one key, unechoed, without Enter, whatever it sends.

TEST_F(term, the_mode_key_needs_no_enter_and_is_not_echoed) {
  const struct {
    const char* name;
    std::string key, as;  // what the key sends, and its piped answer
  } keys[] = {
      {"x", "x", "x"},
      {"Enter", "\r", ""},
      {"a cursor key", "\x1b[A", "\x1b"},
      {"F1 on xterm", "\x1bOP", "\x1b"},
      {"F1 on the Linux console", "\x1b[[A", "\x1b"},
      {"a two-byte character", "\xc3\xa9", "\xc3"},
      {"a three-byte character", "\xe2\x82\xac", "\xe2"},
      {"a four-byte character", "\xf0\x9f\x98\x80", "\xf0"},
      {"a bracketed paste of x", "\x1b[200~x\x1b[201~", "x"},
  };
  for (const auto& k : keys) {
    if (&k != keys) restart();
    ASSERT_TRUE(at_mode_key()) << k.name;
    send(k.key);
    const bool dms = k.as == "x";
    ASSERT_TRUE(expect(dms ? degrees : decimal)) << k.name;
    send(dms ? "45\r15\r10\r" : "90\r");
    EXPECT_EQ(finish(), 0) << k.name;
    EXPECT_EQ(screen(),
              piped("\n" + k.as + "\n" + (dms ? "45\n15\n10\n" : "90\n")))
        << k.name;
    EXPECT_TRUE(same_settings()) << k.name;
  }
}

TEST_F(term, a_key_typed_ahead_of_the_search_leaves_only_the_heading) {
  ASSERT_TRUE(at_mode_key());
  send("d");
  ASSERT_TRUE(expect(decimal));
  send("\rk");  // the k is waiting when the search begins
  EXPECT_EQ(finish(), 0);
  EXPECT_EQ(screen(), upto(piped("\nd\n\n"), "in:\r\n\r\n"));
  EXPECT_TRUE(same_settings());
}

// ---------------------------------------------------------------------------
// Pastes: each answer is shown and taken for its own question, however the
// terminal splits the paste into reads and whichever line ends it has.

TEST_F(term, pasted_answers_are_shown_and_taken_each_for_its_question) {
  const std::string dms = "\nx\n45\n15\n10\n";
  const struct {
    const char* name;
    bool atkey;  // pasted at the mode key; else at the first question
    std::vector<chunk> paste;
    std::string answers;
  } cases[] = {
      {"CR", true, {{"x45\r15\r10\r"}}, dms},
      {"CR LF", true, {{"x45\r\n15\r\n10\r\n"}}, dms},
      {"LF", true, {{"x45\n15\n10\n"}}, dms},
      {"split inside an answer", true, {{"x4"}, {"5\r15\r10\r", 20}}, dms},
      {"CR and LF at once", true, {{"x45\r"}, {"\n15\r\n10\r\n", 0}}, dms},
      {"CR, LF 20 ms later", true, {{"x45\r"}, {"\n15\r\n10\r\n", 20}}, dms},
      {"CR, LF 50 ms later", true, {{"x45\r"}, {"\n15\r\n10\r\n", 50}}, dms},
      {"CR LF at a line question",
       false,
       {{"7\r\nx45\r\n15\r\n10\r\n"}},
       "7\nx\n45\n15\n10\n"},
      {"a key behind an answer, in one read",
       false,
       {{"5\r\xc3\xa9"
         "90\r"}},
       "5\n\xc3\n90\n"},
      {"a cursor key behind an answer, in one read",
       false,
       {{"5\r\x1b[A90\r"}},
       "5\n\x1b\n90\n"},
  };
  for (const auto& c : cases) {
    if (&c != cases) restart();
    if (c.atkey)
      ASSERT_TRUE(at_mode_key()) << c.name;
    else
      ASSERT_TRUE(expect(distance)) << c.name;
    for (const chunk& part : c.paste) {
      usleep(static_cast<useconds_t>(part.ms) * 1000);
      send(part.bytes);
    }
    EXPECT_EQ(finish(), 0) << c.name;
    EXPECT_EQ(screen(), piped(c.answers)) << c.name;
    EXPECT_TRUE(same_settings()) << c.name;
  }
}

TEST_F(term, an_enter_typed_after_a_pasted_answer_is_the_next_answer) {
  ASSERT_TRUE(at_mode_key());
  send("x45\r");
  ASSERT_TRUE(expect(degrees + "45\r\nminutes [7 min] ? "));
  send("\r");  // Enter, read as a line end of its own
  ASSERT_TRUE(expect("seconds [30 sec] ? "));
  send("\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_EQ(screen(), piped("\nx\n45\n\n\n"));
}

TEST_F(pasted, answers_pasted_with_the_command_line_are_read_and_shown) {
  ASSERT_TRUE(expect("$ "));
  send("sinebar\r5\rd30\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_EQ(screen(), piped("5\nd\n30\n"));
  EXPECT_TRUE(same_settings());
}

// Answers beyond the last question, and a key that stops the search, stay
// with the terminal for whoever reads it next, whatever the size of the
// paste; the program reads only the byte after the last answer's CR, to
// tell it from the LF of a CR LF, and takes it as the key.
TEST_F(drained, input_the_run_does_not_use_stays_with_the_terminal) {
  for (std::size_t n : {200u, 4000u}) {
    if (n != 200) restart();
    ASSERT_TRUE(at_mode_key());
    std::string paste;
    for (std::size_t i = 0; i < n; ++i) paste += "9\r";
    send(paste);  // the mode key 9, an empty angle, the rest left over
    EXPECT_EQ(finish(), 0) << n;
    const std::string run = upto(piped("\n9\n\n"), "in:\r\n\r\n");
    EXPECT_EQ(screen().substr(0, run.size()), run) << n;
    // Between the run and the count the terminal may echo, in the shell's
    // line mode, what the run left.
    EXPECT_EQ(from(out, "[left"),
              "[left " + std::to_string(2 * n - 3) + "]\r\n")
        << n;
  }
}

// ---------------------------------------------------------------------------
// Output that the terminal makes wait.

TEST_F(nonblocking, output_paused_by_ctrl_s_waits_and_is_all_written) {
  ASSERT_TRUE(at_mode_key());
  send("\x13");  // Ctrl-S: the terminal holds the output
  send("x");
  usleep(500000);
  send("\x11");  // Ctrl-Q
  ASSERT_TRUE(expect(degrees));
  send("45\r15\r10\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_EQ(screen(), piped("\nx\n45\n15\n10\n"));
  EXPECT_TRUE(same_settings());
}

// ---------------------------------------------------------------------------
// Continues and stops: the question and what was typed come again, once;
// every stop gives the shell its terminal in line mode.

TEST_F(term, a_continue_draws_the_question_and_the_typed_part_again) {
  const struct {
    const char* name;
    int sig;
  } cases[] = {{"kill -CONT", SIGCONT}, {"kill -STOP, continued", SIGSTOP}};
  for (const auto& c : cases) {
    if (&c != cases) {
      with.resumes = true;
      restart();
    }
    ASSERT_TRUE(expect(distance)) << c.name;
    send("12");
    ASSERT_TRUE(expect("12")) << c.name;
    signal_job(c.sig);
    ASSERT_TRUE(expect(redraw + distance + "12")) << c.name;
    send("5\rd\r");
    EXPECT_EQ(finish(), 0) << c.name;
    std::string want = piped("125\nd\n\n");
    want.insert(want.find(distance) + distance.size(),
                "12" + redraw + distance);
    EXPECT_EQ(screen(), want) << c.name;
  }
}

TEST_F(term, fg_shows_the_question_that_was_waiting_again_once) {
  const struct {
    const char* name;
    std::string prompt;
  } cases[] = {
      {"the first question", distance},
      {"the mode key", mode},
      {"a number after the key", degrees},
  };
  for (const auto& c : cases) {
    if (&c != cases) restart();
    if (c.prompt == distance) {
      ASSERT_TRUE(expect(distance));
    } else {
      ASSERT_TRUE(at_mode_key());
      if (c.prompt == degrees) {
        send("x");
        ASSERT_TRUE(expect(degrees));
      }
    }
    send("\x1a");
    ASSERT_TRUE(expect("[stopped]\r\n")) << c.name;
    EXPECT_TRUE(same_settings()) << c.name;
    const std::size_t mark = seen;
    send("\n");  // fg, echoed by the terminal in the shell's line mode
    // On a line of its own: whatever the line held is erased first.
    ASSERT_TRUE(expect(redraw + c.prompt)) << c.name;
    ASSERT_TRUE(linemode(false));
    if (c.prompt == mode) send("x");  // still one key, without Enter
    send("\r\r\r\r");
    EXPECT_EQ(finish(), 0) << c.name;
    const std::string after = out.substr(mark);
    EXPECT_EQ(after.substr(0, 2 + redraw.size() + c.prompt.size()),
              "\r\n" + redraw + c.prompt)
        << c.name;
    // and once: the next thing on the screen is the answer's line end.
    EXPECT_EQ(after.substr(2 + redraw.size() + c.prompt.size(), 2), "\r\n")
        << c.name;
    EXPECT_TRUE(same_settings()) << c.name;
  }
}

TEST_F(term, a_second_ctrl_z_gives_the_shell_line_mode_again) {
  ASSERT_TRUE(at_mode_key());
  for (int stop = 1; stop <= 2; ++stop) {
    send("\x1a");
    ASSERT_TRUE(expect("[stopped]\r\n")) << stop;
    EXPECT_TRUE(same_settings()) << "at stop " << stop;
    send("\n");
    ASSERT_TRUE(expect(redraw + mode)) << stop;
    ASSERT_TRUE(linemode(false)) << stop;
  }
  send("x45\r15\r10\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_TRUE(same_settings());
}

TEST_F(term, a_stop_for_the_terminal_gives_the_shell_line_mode_too) {
  for (int sig : {SIGTTIN, SIGTTOU}) {
    if (sig != SIGTTIN) restart();
    ASSERT_TRUE(at_mode_key()) << sig;
    signal_job(sig);
    ASSERT_TRUE(expect("[stopped]\r\n")) << sig;
    EXPECT_TRUE(same_settings()) << sig;
    send("\n");
    ASSERT_TRUE(expect(redraw + mode)) << sig;
    ASSERT_TRUE(linemode(false)) << sig;
    send("x45\r15\r10\r");
    EXPECT_EQ(finish(), 0) << sig;
    EXPECT_TRUE(same_settings()) << sig;
  }
}

TEST_F(ttou_ignored, a_job_in_the_background_leaves_the_terminal_alone) {
  ASSERT_TRUE(at_mode_key());
  send("\x1a");
  ASSERT_TRUE(expect("[stopped]\r\n"));
  send("bg\n");
  ASSERT_TRUE(expect("[running]\r\n"));
  // Its read of the terminal stops it again; until then, and then, the
  // shell's terminal keeps the shell's settings, and the question is not
  // drawn over the shell's line.
  ASSERT_TRUE(expect("[stopped]\r\n"));
  EXPECT_EQ(from(out, "[running]"), "[running]\r\n[stopped]\r\n");
  EXPECT_TRUE(same_settings());
  send("\n");
  ASSERT_TRUE(expect(redraw + mode));
  ASSERT_TRUE(linemode(false));
  send("x45\r15\r10\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_TRUE(same_settings());
}

// kill -STOP cannot be handled, and leaves the program's settings to a
// shell that may not set its own; kill -CONT in the background gives the
// user's back.
TEST_F(term,
       a_continue_in_the_background_after_kill_stop_gives_line_mode_back) {
  ASSERT_TRUE(at_mode_key());
  signal_job(SIGSTOP);
  ASSERT_TRUE(expect("[stopped]\r\n"));
  send("bg\n");
  ASSERT_TRUE(expect("[running]\r\n"));
  ASSERT_TRUE(expect("[stopped]\r\n"));  // by its read of the terminal
  EXPECT_TRUE(same_settings());
  send("\n");
  ASSERT_TRUE(expect(redraw + mode));
  ASSERT_TRUE(linemode(false));
  send("x45\r15\r10\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_TRUE(same_settings());
}

TEST_F(started_in_background, fg_asks_the_first_question) {
  ASSERT_TRUE(expect(distance));
  ASSERT_TRUE(expect("[stopped]\r\n"));
  EXPECT_TRUE(same_settings());
  send("\n");  // fg
  ASSERT_TRUE(expect(redraw + distance));
  ASSERT_TRUE(linemode(false));
  send("5\rd\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_EQ(from(out, "[stopped]"),
            "[stopped]\r\n\r\n" + redraw + from(piped("5\nd\n\n"), distance));
  EXPECT_TRUE(same_settings());
}

// ---------------------------------------------------------------------------
// Signals that end the run, and a terminal that cannot be read.

// Ctrl-C, Ctrl-Backslash, kill, a hang-up and every other signal whose
// default action ends the program, while the key is awaited: the terminal
// is back in line mode, and the program ends by the signal. (The faults,
// such as SIGSEGV, are left out: a sanitizer's runtime keeps them.)
class signals : public term, public testing::WithParamInterface<int> {};

TEST_P(signals, at_the_key_question_restore_the_terminal) {
  ASSERT_TRUE(at_mode_key());
  EXPECT_FALSE(same_settings());
  if (GetParam() == SIGINT)
    send("\x03");
  else if (GetParam() == SIGQUIT)
    send("\x1c");
  else
    signal_job(GetParam());
  EXPECT_EQ(finish(), 128 + GetParam());
  EXPECT_TRUE(same_settings());
}

INSTANTIATE_TEST_SUITE_P(term, signals,
                         testing::Values(SIGINT, SIGQUIT, SIGTERM, SIGHUP,
                                         SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                         SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE,
                                         SIGPOLL, SIGSYS, SIGABRT, SIGPWR,
                                         SIGRTMIN, SIGRTMAX));

TEST_F(cut_off, a_terminal_that_cannot_be_read_is_an_error) {
  EXPECT_EQ(finish(), 1);
  // Every answer has taken its default.
  EXPECT_EQ(screen(), piped("") + "sinebar: standard input: " +
                          std::strerror(EIO) + "\r\n");
  EXPECT_TRUE(same_settings());
}

// Stops around the mode key, some with a Ctrl-C to end them: whatever the
// moment, the run goes on (or ends) with the terminal in line mode where it
// should be. Half the runs stop once, and go on by fg; the others meet a
// burst of stops and continues alone, each stop continued by the shell at
// once. The stops are Ctrl-Z's and those for the terminal, in turn.
// Bounded in runs and in time.
TEST_F(term, stops_around_the_mode_key_never_leave_the_terminal_raw) {
  const auto end = clk::now() + std::chrono::seconds(20);
  int runs = 0;
  int bad = 0;
  std::string first;  // what the first bad run showed
  auto fault = [&](const char* what) {
    if (bad++ == 0)
      first = "run " + std::to_string(runs) + ": " + what + "\n" + out;
  };
  for (; runs < 400 && clk::now() < end; ++runs) {
    const bool burst = runs % 2 == 1;
    const bool interrupt = runs % 3 == 2;
    if (runs) {
      with.resumes = burst;
      restart();
    }
    ASSERT_TRUE(at_mode_key());
    const pid_t job = tcgetpgrp(fd);
    const int stop = std::array{SIGTSTP, SIGTTIN, SIGTTOU}[(runs / 2) % 3];
    const std::size_t mark = seen;
    send("x");
    // Spread the stops over the time the key is read and the next
    // question comes.
    const auto spread = static_cast<useconds_t>((runs * 37) % 400);
    if (burst) {
      for (int i = 0; i < 10; ++i) {
        kill(-job, i % 3 == 2 ? SIGCONT : stop);
        usleep(spread / 4);
      }
      if (interrupt) kill(-job, SIGINT);
    } else {
      usleep(spread);
      kill(-job, stop);
      if (!expect("[stopped]")) {
        fault("no stop");
        continue;
      }
      if (!same_settings()) {
        fault("stopped with the terminal out of line mode");
        continue;
      }
      if (interrupt) kill(-job, SIGINT);  // delivered when it goes on
      send("\n");                         // fg
    }
    int want = 128 + SIGINT;
    if (!interrupt) {
      // The degrees question may have come before the stop. A stop through
      // the shell that came before the key was read left the key to the
      // shell, and the key question is asked again.
      seen = mark;
      const int next = expect_any({degrees, redraw + mode});
      if (next == 1 && !burst) {
        if (!linemode(false)) {
          fault("the key question again, in the terminal's line mode");
          continue;
        }
        send("x");
      }
      if (next < 0 || (next == 1 && !expect(degrees))) {
        fault("no degrees question");
        continue;
      }
      if (!linemode(false)) {
        fault("the degrees question in the terminal's line mode");
        continue;
      }
      send("\r\r\r");
      want = 0;
    }
    if (finish() != want)
      fault("a wrong end");
    else if (!same_settings())
      fault("ended with the terminal changed");
  }
  EXPECT_EQ(bad, 0) << "in " << runs << " runs; " << first;
  EXPECT_GE(runs, 20);
}

// ---------------------------------------------------------------------------
// The handlers in this process, with a speaker that tells when it is
// silenced: whatever ends the program silences the speaker, and a signal
// ignored from the start stays ignored.

void speaker(std::uint16_t divisor) {
  const char off[] = "speaker off\n";
  if (divisor == 0 && write(STDERR_FILENO, off, sizeof off - 1) < 0) _exit(3);
}

namespace {

// Sets the console up as a run does, with standard output kept off a
// terminal that runs the tests.
void setup() {
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  scrset();
}

}  // namespace

TEST(handlers, a_signal_that_ends_the_program_silences_the_speaker) {
  for (int sig :
       {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGALRM, SIGPIPE, SIGXCPU, SIGABRT}) {
    EXPECT_EXIT(
        {
          setup();
          raise(sig);
        },
        testing::KilledBySignal(sig), "speaker off")
        << sig;
  }
}

TEST(handlers, a_signal_ignored_from_the_start_stays_ignored) {
  for (int sig : {SIGHUP, SIGINT, SIGPIPE, SIGUSR1}) {
    EXPECT_EXIT(
        {
          signal(sig, SIG_IGN);
          setup();
          raise(sig);
          _exit(7);
        },
        testing::ExitedWithCode(7), "")
        << sig;
  }
}

namespace {

// A question that, drawn again, meets the signal its argument names.
void signalled(const void* sig) {
  raise(*static_cast<const int*>(sig));
}

}  // namespace

// A continue alone (kill -CONT) leaves the program's mode in force, and the
// question is drawn again before the next read: a signal that ends the
// program just then still gives the terminal back in line mode.
TEST(handlers, a_signal_as_the_question_comes_again_gives_line_mode_back) {
  for (int sig : {SIGINT, SIGTERM}) {
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
      GTEST_SKIP() << "no pseudo-terminal: " << std::strerror(errno);
    termios before{};
    tcgetattr(slave, &before);
    const pid_t p = fork();
    if (p == 0) {
      close(master);
      if (login_tty(slave) != 0) _exit(124);
      signal(sig, SIG_DFL);  // whoever runs the tests may ignore it
      alarm(5);              // a fault ends the run, by another signal
      scrset();
      inprompt(signalled, &sig);
      raise(SIGCONT);
      inbyte();
      _exit(0);
    }
    close(slave);
    int st = 0;
    ASSERT_EQ(waitpid(p, &st, 0), p);
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == sig) << sig;
    EXPECT_TRUE(same_settings_as(master, before)) << sig;
    close(master);
  }
}
