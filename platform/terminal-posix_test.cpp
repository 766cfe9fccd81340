// The program on a pseudo-terminal, as a user at a terminal meets it.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

using clk = std::chrono::steady_clock;

const char mode[] = "Angle input mode [D]ecimal degrees, (X) deg/min/sec ? ";

// What a job-control shell does for the program: its own process group in
// the foreground of the terminal, the terminal back to the shell while the
// program is stopped (announced as "[stopped]"), and fg when a line comes.
// Exits with the program's status, or 128 plus the signal that ended it.
[[noreturn]] void shell() {
  signal(SIGTTOU, SIG_IGN);
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    execl(SINEBAR_EXE, SINEBAR_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  for (;;) {
    int st = 0;
    if (waitpid(job, &st, WUNTRACED) < 0) _exit(126);
    if (WIFEXITED(st)) _exit(WEXITSTATUS(st));
    if (WIFSIGNALED(st)) _exit(128 + WTERMSIG(st));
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
  void SetUp() override {
    winsize ws{25, 80, 0, 0};
    pid = forkpty(&fd, nullptr, nullptr, &ws);
    ASSERT_GE(pid, 0);
    if (pid == 0) shell();
    tcgetattr(fd, &before);
  }

  void TearDown() override {
    if (pid > 0 && !reaped) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(fd);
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

  // Everything the program writes until it ends, then its status.
  int finish() {
    const auto end = clk::now() + std::chrono::seconds(5);
    while (readsome(end)) {
    }
    int status = -1;
    waitpid(pid, &status, 0);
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

// Ctrl-C, Ctrl-Backslash, kill and a hang-up while the key is awaited: the
// terminal is back in line mode, and the program ends by the signal.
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
                         testing::Values(SIGINT, SIGQUIT, SIGTERM, SIGHUP));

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
