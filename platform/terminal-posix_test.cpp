// The program on a pseudo-terminal, as a user at a terminal meets it, and
// its signal handlers at work in the test itself.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/speaker.h"
#include "platform/terminal.h"

namespace {

using clk = std::chrono::steady_clock;

const char mode[] = "Angle input mode [D]ecimal degrees, (X) deg/min/sec ? ";

// How the shell starts the program.
struct how {
  // Reads its command line as a line editor does, key by key with the
  // terminal neither translating nor echoing, up to the CR that ends it;
  // what follows the CR is left for the program.
  bool editor = false;
  // Leaves the terminal to itself and starts the program in the background
  // with SIGTTIN and SIGTTOU ignored, so that a read of the terminal fails
  // (EIO) as it does for a program whose terminal was taken away.
  bool background = false;
  // Continues the program at once when it stops, leaving it the terminal.
  bool resumes = false;
};

// What a job-control shell does for the program: its own process group in
// the foreground of the terminal, the terminal back to the shell while the
// program is stopped (announced as "[stopped]"), and fg when a line comes.
// Exits with the program's status, or 128 plus the signal that ended it.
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
    const char ps[] = "$ ";
    if (write(STDOUT_FILENO, ps, sizeof ps - 1) < 0) _exit(125);
    char c;
    while (read(STDIN_FILENO, &c, 1) == 1 && c != '\r') {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &line);
  }
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    if (h.background) {
      signal(SIGTTIN, SIG_IGN);
    } else {
      tcsetpgrp(STDIN_FILENO, getpid());
      signal(SIGTTOU, SIG_DFL);
    }
    const rlimit nocore{0, 0};  // the signals that dump core leave none
    setrlimit(RLIMIT_CORE, &nocore);
    execl(SINEBAR_EXE, SINEBAR_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(job, job);
  if (!h.background) tcsetpgrp(STDIN_FILENO, job);
  for (;;) {
    int st = 0;
    if (waitpid(job, &st, WUNTRACED) < 0) _exit(126);
    if (WIFEXITED(st)) _exit(WEXITSTATUS(st));
    if (WIFSIGNALED(st)) _exit(128 + WTERMSIG(st));
    if (h.resumes) {
      kill(-job, SIGCONT);
      continue;
    }
    tcsetpgrp(STDIN_FILENO, getpgrp());
    const char note[] = "[stopped]\n";
    if (write(STDOUT_FILENO, note, sizeof note - 1) < 0) _exit(125);
    char c;
    while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
    }
    tcsetpgrp(STDIN_FILENO, job);
    kill(-job, SIGCONT);
  }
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
    pid = forkpty(&fd, nullptr, nullptr, &ws);
    ASSERT_GE(pid, 0);
    if (pid == 0) shell(with);
    tcgetattr(fd, &before);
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

  // Everything the program writes until it ends, then its status; -1 for
  // a program still running after five seconds, which is then killed.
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

  void send(const std::string& s) {
    ASSERT_EQ(write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }

  // Waits until the program has taken the terminal out of line mode (or
  // put it back), so that a key sent next meets the mode under test.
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
    if (!expect("[5] ? ")) return false;
    send("\r");
    return expect(mode) && linemode(false);
  }

  bool same_settings() {
    termios now{};
    tcgetattr(fd, &now);
    return now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag &&
           now.c_lflag == before.c_lflag && now.c_cflag == before.c_cflag &&
           std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc) == 0;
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

}  // namespace

TEST_F(term, the_screen_turns_yellow_on_green_and_is_cleared) {
  ASSERT_TRUE(expect("SINEBAR CALCULATIONS"));
  EXPECT_EQ(out.rfind("\x1b[42m\x1b[93m\x1b[2J\x1b[H", 0), 0u);
}

TEST_F(term, the_mode_key_needs_no_enter_and_is_not_echoed) {
  ASSERT_TRUE(at_mode_key());
  send("x");
  ASSERT_TRUE(expect("degrees [30 deg] ? "));
  EXPECT_EQ(out.substr(out.find(mode) + sizeof mode - 1, 2), "\r\n");
  EXPECT_TRUE(same_settings());
  send("\r\r\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_NE(rest().find("2.0000\r\n0.3000\r\n0.1090\r\n0.1004"),
            std::string::npos);
  EXPECT_TRUE(same_settings());
}

TEST_F(term, enter_as_the_mode_key_asks_for_decimal_degrees) {
  ASSERT_TRUE(at_mode_key());
  send("\r");
  ASSERT_TRUE(expect("angle in decimal degrees [4.93468141 deg] ? "));
  send("\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_NE(rest().find("0.4301 in:\r\n\r\n0.2000\r\n0.1300\r\n0.1001"),
            std::string::npos);
  EXPECT_TRUE(same_settings());
}

TEST_F(term, the_rest_of_a_cursor_key_does_not_reach_the_next_answer) {
  ASSERT_TRUE(at_mode_key());
  send("\x1b[A");
  ASSERT_TRUE(expect("angle in decimal degrees [4.93468141 deg] ? "));
  ASSERT_TRUE(linemode(true));
  send("90\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_NE(rest().find("Angle = 90.000000 deg"), std::string::npos);
}

TEST_F(term, a_key_typed_ahead_of_the_search_leaves_only_the_heading) {
  ASSERT_TRUE(at_mode_key());
  send("d");
  ASSERT_TRUE(expect("angle in decimal degrees [4.93468141 deg] ? "));
  ASSERT_TRUE(linemode(true));
  send("\rk");  // the k is waiting when the search begins
  EXPECT_EQ(finish(), 0);
  EXPECT_NE(rest().find("0.4301 in:\r\n\r\n"), std::string::npos);
  EXPECT_EQ(rest().find("0.2000"), std::string::npos);
  EXPECT_TRUE(same_settings());
}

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

TEST_F(term, ctrl_z_gives_the_shell_its_terminal_and_fg_asks_again) {
  ASSERT_TRUE(at_mode_key());
  send("\x1a");  // Ctrl-Z
  ASSERT_TRUE(expect("[stopped]"));
  EXPECT_TRUE(same_settings());
  send("\n");  // fg
  ASSERT_TRUE(linemode(false));
  send("x");
  ASSERT_TRUE(expect("degrees [30 deg] ? "));
  send("\r\r\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_NE(rest().find("2.0000\r\n0.3000\r\n0.1090\r\n0.1004"),
            std::string::npos);
  EXPECT_TRUE(same_settings());
}

TEST_F(term, ctrl_d_ends_the_input_and_every_question_takes_its_default) {
  ASSERT_TRUE(expect("[5] ? "));
  send("\x04");
  EXPECT_EQ(finish(), 0);
  EXPECT_EQ(rest().rfind(std::string("\r\n") + mode + "\r\n" +
                             "angle in decimal degrees [4.93468141 deg] ? "
                             "\r\n\r\nDistance between rolls = 5.000000",
                         0),
            0u);
  EXPECT_NE(rest().find("0.2000\r\n0.1300\r\n0.1001"), std::string::npos);
  EXPECT_TRUE(same_settings());
}

namespace {

const std::string degrees = "degrees [30 deg] ? ";

// The deg/min/sec answers the program shows for 45, 15 and 10 and the
// angle they make.
const std::string dms45 = degrees + "45\r\nminutes [7 min] ? 15\r\n" +
                          "seconds [30 sec] ? 10\r\n\r\n" +
                          "Distance between rolls = 5.000000\r\n" +
                          "Angle = 45.252778 deg\r\n";

// A shell whose line editor has the terminal when the command line is
// pasted together with the answers.
class pasted : public term {
 protected:
  pasted() { with.editor = true; }
};

}  // namespace

TEST_F(pasted, answers_pasted_with_the_command_line_are_read_and_shown) {
  ASSERT_TRUE(expect("$ "));
  send("sinebar\r5\rd30\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_NE(rest().find(std::string("Distance between sine bar rolls [5] ? "
                                    "5\r\n") +
                        mode + "\r\n" +
                        "angle in decimal degrees [4.93468141 deg] ? 30\r\n" +
                        "\r\nDistance between rolls = 5.000000\r\n" +
                        "Angle = 30.000000 deg\r\n"),
            std::string::npos)
      << rest();
  EXPECT_TRUE(same_settings());
}

TEST_F(term, answers_pasted_at_the_mode_key_are_each_an_answer) {
  const char* const pastes[] = {"x45\r15\r10\r", "x45\r\n15\r\n10\r\n"};
  for (const char* paste : pastes) {
    if (paste != pastes[0]) {
      stop();
      start();
    }
    ASSERT_TRUE(at_mode_key());
    send(paste);  // one write: all of it arrives while the key is awaited
    EXPECT_EQ(finish(), 0);
    EXPECT_NE(rest().find("\r\n" + dms45), std::string::npos) << rest();
    EXPECT_TRUE(same_settings());
  }
}

TEST_F(term, an_enter_typed_after_a_pasted_answer_is_the_next_answer) {
  ASSERT_TRUE(at_mode_key());
  send("x45\r");
  ASSERT_TRUE(expect(degrees + "45\r\nminutes [7 min] ? "));
  ASSERT_TRUE(linemode(true));
  send("\r");  // Enter, read as a line end of its own
  ASSERT_TRUE(expect("seconds [30 sec] ? "));
  send("\r");
  EXPECT_EQ(finish(), 0);
  EXPECT_NE(rest().find("Angle = 45.125000 deg"), std::string::npos);
}

TEST_F(term, fg_shows_the_question_that_was_waiting_again) {
  const std::string distance = "Distance between sine bar rolls [5] ? ";
  const struct {
    const char* name;
    std::string prompt;
  } cases[] = {
      {"the first question", distance},
      {"the mode key", mode},
      {"a number after the key", degrees},
  };
  for (const auto& c : cases) {
    if (&c != cases) {
      stop();
      start();
    }
    if (c.prompt == distance) {
      ASSERT_TRUE(expect(distance));
    } else {
      ASSERT_TRUE(at_mode_key());
      if (c.prompt == degrees) {
        send("x");
        ASSERT_TRUE(expect(degrees));
        ASSERT_TRUE(linemode(true));
      }
    }
    send("\x1a");
    ASSERT_TRUE(expect("[stopped]\r\n")) << c.name;
    send("\n");  // fg
    // On a line of its own: whatever the line held is erased first.
    ASSERT_TRUE(expect("\r\x1b[K" + c.prompt)) << c.name;
    if (c.prompt == mode) {
      ASSERT_TRUE(linemode(false));
      send("x");  // still one key, without Enter
      ASSERT_TRUE(expect(degrees)) << c.name;
      ASSERT_TRUE(linemode(true));
    }
    send("\r\r\r\r");
    EXPECT_EQ(finish(), 0) << c.name;
    EXPECT_NE(rest().find("Stack height = "), std::string::npos) << c.name;
    EXPECT_TRUE(same_settings()) << c.name;
  }
}

namespace {

// A program whose terminal can no longer be read.
class cut_off : public term {
 protected:
  cut_off() { with.background = true; }
};

}  // namespace

TEST_F(cut_off, a_terminal_that_cannot_be_read_is_an_error) {
  EXPECT_EQ(finish(), 1);
  EXPECT_NE(out.find("\r\nsinebar: standard input: "), std::string::npos)
      << out;
  // Every answer has taken its default.
  EXPECT_NE(out.find("0.4301 in:\r\n\r\n0.2000\r\n0.1300\r\n0.1001\r\n"),
            std::string::npos);
}

// Stops around the mode key, some with a Ctrl-C to end them: whatever the
// moment, the run goes on (or ends) with the terminal in line mode where it
// should be. Half the runs stop once, and go on by fg; the others meet a
// burst of stops, each continued by the shell at once. Bounded in runs and
// in time.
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
      stop();
      with.resumes = burst;
      start();
    }
    ASSERT_TRUE(at_mode_key());
    const pid_t job = tcgetpgrp(fd);
    const std::size_t mark = seen;
    send("x");
    // Spread the stops over the time the key is read and line mode comes
    // back.
    const auto spread = static_cast<useconds_t>((runs * 37) % 400);
    if (burst) {
      for (int i = 0; i < 10; ++i) {
        kill(-job, SIGTSTP);
        usleep(spread / 4);
      }
      if (interrupt) kill(-job, SIGINT);
    } else {
      usleep(spread);
      kill(-job, SIGTSTP);
      if (!expect("[stopped]")) {
        fault("no stop");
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
      const int next = expect_any({degrees, "\r\x1b[K" + std::string(mode)});
      if (next == 1 && !burst) {
        if (!linemode(false)) {
          fault("the key question again, not out of line mode");
          continue;
        }
        send("x");
      }
      if (next < 0 || (next == 1 && !expect(degrees))) {
        fault("no degrees question");
        continue;
      }
      if (!linemode(true)) {
        fault("the degrees question out of line mode");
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
