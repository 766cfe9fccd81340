// The whole program, run with its answers piped in, its output compared
// whole.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testio.h"

namespace {

// The command that starts the program; SINEBAR_RUN may name another, such
// as a build for another platform under an emulator.
std::string command() {
  const char* run = std::getenv("SINEBAR_RUN");
  return run && *run ? run : SINEBAR_EXE;
}

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct result {
  int status;
  std::string out;
};

// Runs the program with in as its standard input. Line ends are read as
// LF whatever the platform writes.
result run(const std::string& in) {
  // Named after the test, so that tests run side by side do not meet.
  const std::string base =
      testing::TempDir() + "sinebar_" +
      testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string inpath = base + ".in";
  const std::string outpath = base + ".out";
  std::ofstream(inpath, std::ios::binary) << in;
  const std::string cmd =
      command() + " < \"" + inpath + "\" > \"" + outpath + "\"";
  const int status = std::system(cmd.c_str());
  std::string out;
  for (char c : slurp(outpath))
    if (c != '\r') out += c;
  return {status, out};
}

const std::string title = "SINEBAR CALCULATIONS\n\n";
const std::string distance = "Distance between sine bar rolls [5] ? ";
const std::string mode =
    "Angle input mode [D]ecimal degrees, (X) deg/min/sec ? \n";
const std::string decimal = "angle in decimal degrees [4.93468141 deg] ? ";
const std::string dms =
    "degrees [30 deg] ? \nminutes [7 min] ? \nseconds [30 sec] ? \n";
const std::string units =
    "Stack height measured in same units as roll separation.\n";

std::string report(const char* l, const char* a, const char* h) {
  return std::string("\nDistance between rolls = ") + l + "\nAngle = " + a +
         " deg\nStack height = " + h + "\n" + units;
}

std::string errors(const char* el, const char* eh) {
  return std::string(
             "A .001 error in the roll distance will cause an angle error "
             "of ") +
         el +
         " deg\nA .001 error in the stack height will cause an angle error "
         "of " +
         eh + " deg\n";
}

}  // namespace

TEST(sinebar, runs_with_piped_answers_read_like_typed_ones) {
  const std::string dmsrun = title + distance + "\n" + mode + dms +
                             report("5.000000", "30.125000", "2.509441") +
                             errors("0.006649", "0.013249") + stackhead +
                             "2.5094 in:\n\n2.0000\n0.3000\n0.1090\n0.1004\n";
  const struct {
    const char* name;
    std::string in;
    std::string want;
  } cases[] = {
      {"defaults, decimal degrees", "\nd\n\n",
       title + distance + "\n" + mode + decimal + "\n" +
           report("5.000000", "4.934681", "0.430100") +
           errors("0.000989", "0.011502") + stackhead +
           "0.4301 in:\n\n0.2000\n0.1300\n0.1001\n"},
      {"defaults, deg/min/sec", "\nx\n\n\n\n", dmsrun},
      {"upper-case X", "\nX\n\n\n\n", dmsrun},
      {"60 degrees", "5\nd\n60\n",
       title + distance + "5\n" + mode + decimal + "60\n" +
           report("5.000000", "60.000000", "4.330127") +
           errors("0.019848", "0.022918") + stackhead +
           "4.3301 in:\n\n4.0000\n0.1300\n0.1001\n0.1000\n"},
      {"90 degrees", "0.3\nd\n90\n",
       title + distance + "0.3\n" + mode + decimal + "90\n" +
           report("0.300000", "90.000000", "0.300000") + stackhead +
           "0.3000 in:\n\n0.3000\n"},
      {"too small", "0.0499\nd\n90\n",
       title + distance + "0.0499\n" + mode + decimal + "90\n" +
           report("0.049900", "90.000000", "0.049900") + toosmall},
      {"negative angle", "\nd\n-10\n",
       title + distance + "\n" + mode + decimal + "-10\n" +
           report("5.000000", "-10.000000", "-0.868241") +
           errors("-0.002021", "0.011636") + toosmall},
      {"too large", "26.53\nd\n90\n",
       title + distance + "26.53\n" + mode + decimal + "90\n" +
           report("26.530000", "90.000000", "26.530000") + toolarge},
      {"beyond five blocks", "11\nd\n90\n",
       title + distance + "11\n" + mode + decimal + "90\n" +
           report("11.000000", "90.000000", "11.000000") + stackhead +
           "11.0000 in:\n\n" + nosolution},
      {"not a number", "nan\nd\n\n",
       title + distance + "nan\n" + mode + decimal + "\n" +
           report("nan", "4.934681", "nan") + errors("nan", "nan") +
           nosolution},
  };
  for (const auto& c : cases) {
    const result r = run(c.in);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, c.want) << c.name;
  }
}

namespace {

// The defaults run, with the echo of the first answer (the roll distance).
std::string defaults(const std::string& echo) {
  return title + distance + echo + "\n" + mode + decimal + "\n" +
         report("5.000000", "4.934681", "0.430100") +
         errors("0.000989", "0.011502") + stackhead +
         "0.4301 in:\n\n0.2000\n0.1300\n0.1001\n";
}

}  // namespace

TEST(sinebar, answers_without_a_value_take_the_defaults) {
  const std::string mb(1 << 20, 'a');
  const struct {
    const char* name;
    std::string in;
    std::string want;
  } cases[] = {
      {"empty input", "", defaults("")},
      {"only newlines", "\n\n\n\n\n\n", defaults("")},
      {"blanks", "   \nd\n\n", defaults("   ")},
      {"a word", "abc\nd\n\n", defaults("abc")},
      {"an exponent without digits", "1e\nd\n\n", defaults("1e")},
      {"bytes that are not UTF-8", "\xff\xfe\x80\nd\n\n",
       defaults("\xff\xfe\x80")},
      {"a NUL byte ahead of the number",
       std::string("\0"
                   "7\nd\n\n",
                   5),
       defaults(std::string("\0"
                            "7",
                            2))},
      {"a 1 MB answer", mb + "\nd\n\n", defaults(mb)},
      {"CRLF line ends", "\r\nd\r\n\r\n", defaults("")},
      {"a mode byte above 127", "\n\xe9\n\n", defaults("")},
  };
  for (const auto& c : cases) {
    const result r = run(c.in);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_TRUE(r.out == c.want) << c.name;
  }
}

TEST(sinebar, odd_numbers_give_what_ieee_arithmetic_gives) {
  const struct {
    std::string in;
    std::string want;  // everything after the echoed roll distance
  } cases[] = {
      {"1,234", report("1.000000", "4.934681", "0.086020") +
                    errors("0.004947", "0.057509") + stackhead +
                    "0.0860 in:\n\n" + nosolution},
      {"0x1p-3", report("0.125000", "4.934681", "0.010753") +
                     errors("0.039575", "0.460072") + toosmall},
      {std::string("5\0"
                   "9",
                   3),
       report("5.000000", "4.934681", "0.430100") +
           errors("0.000989", "0.011502") + stackhead +
           "0.4301 in:\n\n0.2000\n0.1300\n0.1001\n"},
      {"1e999",
       report("inf", "4.934681", "inf") + errors("nan", "0.000000") + toolarge},
      {"inf",
       report("inf", "4.934681", "inf") + errors("nan", "0.000000") + toolarge},
      {"-1e999", report("-inf", "4.934681", "-inf") +
                     errors("nan", "-0.000000") + toosmall},
      {"nan",
       report("nan", "4.934681", "nan") + errors("nan", "nan") + nosolution},
      {"0", report("0.000000", "4.934681", "0.000000") + errors("nan", "inf") +
                toosmall},
      {"-0", report("-0.000000", "4.934681", "-0.000000") +
                 errors("nan", "-inf") + toosmall},
  };
  for (const auto& c : cases) {
    const result r = run(c.in + "\nd\n\n");
    EXPECT_EQ(r.status, 0) << c.in;
    EXPECT_EQ(r.out,
              title + distance + c.in + "\n" + mode + decimal + "\n" + c.want)
        << c.in;
  }
}

TEST(sinebar, the_largest_roll_distance_prints_whole) {
  const result r = run("1e308\nd\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(
      r.out.find("Distance between rolls = "
                 "100000000000000001097906362944045541740492309677311846336810"
                 "682903157585404911491537163328978494688899061249669721172515"
                 "611590283743140088328307009198146046031271664502933027185697"
                 "489699588559043338384466165001178426897626212945177628091195"
                 "786707458122783970171784415105291802893207873272974885715430"
                 "223118336.000000"
                 "\n"),
      std::string::npos);
  EXPECT_NE(
      r.out.find("will cause an angle error of 0.000000 deg\n" + toolarge),
      std::string::npos);
}

// Output that cannot be written ends the run without a crash or a hang: a
// full device or a closed output with status 1, a reader that goes away
// with the usual SIGPIPE end (128 + 13 in the shell), or on Windows, which
// has no SIGPIPE, with status 1 too. Under Node (SINEBAR_NODE), which
// ignores SIGPIPE, that is status 1 as well; and Node opens /dev/null in
// place of a closed standard output before the program starts, so the
// program cannot see it closed and that case does not apply.
TEST(sinebar, output_that_cannot_be_written) {
  const std::string base = testing::TempDir() + "sinebar_unwritable";
  // A long answer makes output enough to fill any pipe.
  std::ofstream(base + ".in") << std::string(1 << 20, 'a') << "\nd\n\n";
  const bool node = std::getenv("SINEBAR_NODE");
  const bool nosigpipe = node || std::getenv("SINEBAR_WINDOWS");
  const struct {
    const char* name;
    std::string line;  // prints the program's status
    const char* status;
    bool applies;
  } cases[] = {
      {"full device", "{ X < IN > /dev/full; echo $?; }", "1\n", true},
      {"closed output", "{ X < IN >&-; echo $?; } 2>/dev/null", "1\n", !node},
      {"reader gone",
       "{ { X < IN; echo $? >&3; } | head -c 1 >/dev/null; } 3>&1",
       nosigpipe ? "1\n" : "141\n", true},
  };
  for (const auto& c : cases) {
    if (!c.applies) {
      std::printf("skipped: %s\n", c.name);
      continue;
    }
    std::string line = c.line;
    line.replace(line.find('X'), 1, command());
    line.replace(line.find("IN"), 2, base + ".in");
    const std::string sh = "sh -c '" + line + "' > " + base + ".status";
    EXPECT_EQ(std::system(sh.c_str()), 0) << c.name;
    EXPECT_EQ(slurp(base + ".status"), c.status) << c.name;
  }
}

// Standard input that cannot be read: one line on standard error, every
// answer its default as at the end of input (the output is that of an
// empty input), and status 1. The end of input itself is no error.
TEST(sinebar, input_that_cannot_be_read_is_an_error) {
  const std::string base = testing::TempDir() + "sinebar_unreadable";
  // Node, like its standard output, opens /dev/null in place of a closed
  // standard input before the program starts.
  const bool node = std::getenv("SINEBAR_NODE");
  const struct {
    const char* name;
    const char* input;
    const char* status;
    bool applies;
  } cases[] = {
      {"a directory", "< /", "1\n", true},
      {"a closed input", "<&-", "1\n", !node},
      {"the end of input", "< /dev/null", "0\n", true},
  };
  for (const auto& c : cases) {
    if (!c.applies) {
      std::printf("skipped: %s\n", c.name);
      continue;
    }
    const std::string sh = "sh -c '" + command() + " " + c.input + " > " +
                           base + ".out 2> " + base + ".err; echo $?' > " +
                           base + ".status";
    EXPECT_EQ(std::system(sh.c_str()), 0) << c.name;
    EXPECT_EQ(slurp(base + ".status"), c.status) << c.name;
    std::string out;
    for (char ch : slurp(base + ".out"))
      if (ch != '\r') out += ch;
    EXPECT_EQ(out, defaults("")) << c.name;
    const std::string err = slurp(base + ".err");
    if (c.status[0] == '0') {
      EXPECT_EQ(err, "") << c.name;
    } else {
      EXPECT_EQ(err.rfind("sinebar: standard input: ", 0), 0u) << err;
      EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
  }
}

// Input that another program set not to wait (O_NONBLOCK) is waited for:
// answers that come late are read as they come.
TEST(sinebar, input_that_does_not_wait_is_waited_for) {
  int in[2];
  int out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl("/bin/sh", "sh", "-c", command().c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  std::string got;
  // Reads what the program writes for at most ms milliseconds, or until it
  // has written text.
  auto collect = [&](int ms, const std::string& text) {
    pollfd p{out[0], POLLIN, 0};
    while (got.find(text) == std::string::npos && poll(&p, 1, ms) > 0) {
      char buf[4096];
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
  };
  collect(10000, "? ");   // the first question is waiting
  collect(100, "never");  // a moment in which a read that does not wait
                          // would have found nothing
  const std::string answers = "10\nd\n45\n";
  // A program that has given up on its input is gone: no SIGPIPE for that.
  const auto pipes = signal(SIGPIPE, SIG_IGN);
  EXPECT_EQ(write(in[1], answers.data(), answers.size()),
            static_cast<ssize_t>(answers.size()));
  close(in[1]);
  signal(SIGPIPE, pipes);
  collect(10000, "never");
  close(out[0]);
  int status = -1;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string shown;
  for (char c : got)
    if (c != '\r') shown += c;
  EXPECT_EQ(shown, run(answers).out);
  EXPECT_NE(shown.find("Angle = 45.000000 deg"), std::string::npos);
}
