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

#include "testmsg.h"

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

// s with each CRLF as LF.
std::string lf(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != '\r' || i + 1 == s.size() || s[i + 1] != '\n') out += s[i];
  return out;
}

struct result {
  int status;
  std::string out;
};

// Runs the program with in as its standard input. Line ends are read as
// LF whatever the platform writes; a CR elsewhere, as in an echoed answer,
// stays.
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
  return {status, lf(slurp(outpath))};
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
      // Only an angle of 90 or more has no error lines.
      {"below -90 degrees", "\nd\n-100\n",
       title + distance + "\n" + mode + decimal + "-100\n" +
           report("5.000000", "-100.000000", "-4.924039") +
           errors("0.064988", "-0.065991") + toosmall},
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
      // inf times 0 is a NaN with its sign bit set on some machines.
      {"a height that is a negative NaN", "inf\nd\n0\n",
       title + distance + "inf\n" + mode + decimal + "0\n" +
           report("inf", "0.000000", "nan") + errors("nan", "0.000000") +
           nosolution},
      // The sum is 19.5402224999999... with a 64-bit significand, but
      // 19.5402225000...02 in double arithmetic.
      {"deg/min/sec summed with a 64-bit significand", "\nx\n19\n32\n24.801\n",
       title + distance + "\n" + mode +
           "degrees [30 deg] ? 19\nminutes [7 min] ? 32\nseconds [30 sec] ? "
           "24.801\n" +
           report("5.000000", "19.540222", "1.672343") +
           errors("0.004067", "0.012159") + stackhead +
           "1.6723 in:\n\n1.0000\n0.4500\n0.1220\n0.1003\n"},
      // The height lies a hair below 0.05, which the search takes it for.
      {"a hair below the smallest block", "0.0999999999\nd\n30\n",
       title + distance + "0.0999999999\n" + mode + decimal + "30\n" +
           report("0.100000", "30.000000", "0.050000") +
           errors("0.330797", "0.661595") + stackhead +
           "0.0500 in:\n\n0.0500\n"},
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
    EXPECT_EQ(r.out, c.want) << c.name;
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
      // Exponents beyond every integer type.
      {"1e99999999999999999999",
       report("inf", "4.934681", "inf") + errors("nan", "0.000000") + toolarge},
      {"1e-99999999999999999999", report("0.000000", "4.934681", "0.000000") +
                                      errors("nan", "inf") + toosmall},
      // A CR inside the line is no line end; it ends the number.
      {"5\r0", report("5.000000", "4.934681", "0.430100") +
                   errors("0.000989", "0.011502") + stackhead +
                   "0.4301 in:\n\n0.2000\n0.1300\n0.1001\n"},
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

// Every digit of the largest values shows, those of the height and of the
// errors too.
TEST(sinebar, the_largest_values_print_whole) {
  const char* l =
      "100000000000000001097906362944045541740492309677311846336810682903157"
      "585404911491537163328978494688899061249669721172515611590283743140088"
      "328307009198146046031271664502933027185697489699588559043338384466165"
      "001178426897626212945177628091195786707458122783970171784415105291802"
      "893207873272974885715430223118336.000000";
  const char* h =
      "860200000364191517505285855622403886905529513974423657203133422290769"
      "944355640325244922826946102607424060981774750239839178641363055356798"
      "010304392032189422252198048903471414019875596078264689963006174739535"
      "174841563782344437780865996177757331751315428576020464196479871565682"
      "6184910773087637415329041219584.000000";
  const result r = run("1e308\nd\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, title + distance + "1e308\n" + mode + decimal + "\n" +
                       report(l, "4.934681", h) +
                       errors("0.000000", "0.000000") + toolarge);
  // A tiny roll distance makes the errors as large.
  const char* el =
      "494691915492528036195606778179774184787749359512642872174797064761307"
      "404140950546288630267837879370035387953787088348365688001726972995753"
      "606909843162853583363602290290930582557370299966946539319189109915873"
      "072079138286675155492951830416703271713066102106567806897071141927529"
      "1330054000103017938944.000000";
  const char* eh =
      "575089415581359453023319564107378767613969698743389511852380781333555"
      "179693702164434091862463206729728245055533150947496017266012775349911"
      "399217051663896667579460943558356621601795951693232409884245736575650"
      "770453360533947116363155569496167305858342961764637129914517840499261"
      "49823636698731707891712.000000";
  const result tiny = run("1e-300\nd\n\n");
  EXPECT_EQ(tiny.status, 0);
  EXPECT_EQ(tiny.out, title + distance + "1e-300\n" + mode + decimal + "\n" +
                          report("0.000000", "4.934681", "0.000000") +
                          errors(el, eh) + toosmall);
}

namespace {

// Whether the program runs under Node (SINEBAR_NODE), which opens /dev/null
// in place of a closed standard input or output before the program starts,
// so that the program cannot see them closed.
bool node() {
  return std::getenv("SINEBAR_NODE") != nullptr;
}

// A way of running the program: a shell line in which X stands for the
// program and IN for a file name, and the status the line prints.
struct way {
  const char* name;
  const char* line;
  const char* status;
  bool closes;  // it closes a standard stream, which Node cannot show
};

std::string named(const testing::TestParamInfo<way>& i) {
  return i.param.name;
}

// The way's line, run with input for IN; returns what it printed. Files are
// named after the way, so that ways run side by side do not meet.
std::string shell(const way& w, const std::string& base,
                  const std::string& input) {
  std::string line = w.line;
  line.replace(line.find('X'), 1, command());
  for (std::size_t at; (at = line.find("IN")) != std::string::npos;)
    line.replace(at, 2, input);
  const std::string sh = "sh -c '" + line + "' > " + base + ".status";
  EXPECT_EQ(std::system(sh.c_str()), 0) << w.name;
  return slurp(base + ".status");
}

class unwritable : public testing::TestWithParam<way> {};
class unreadable : public testing::TestWithParam<way> {};

}  // namespace

// Output that cannot be written ends the run without a crash or a hang: a
// full device or a closed output with status 1, a reader that goes away
// with the usual SIGPIPE end (128 + 13 in the shell), or where there is no
// SIGPIPE, on Windows (SINEBAR_WINDOWS) and under Node, which ignores it,
// with status 1 too.
TEST_P(unwritable, ends_the_run_with_its_status) {
  const way& w = GetParam();
  if (w.closes && node()) GTEST_SKIP() << "Node replaces a closed output";
  const std::string base = testing::TempDir() + "sinebar_unwritable_" + w.name;
  // A long answer makes output enough to fill any pipe.
  std::ofstream(base + ".in") << std::string(1 << 20, 'a') << "\nd\n\n";
  const bool sigpipe = !node() && !std::getenv("SINEBAR_WINDOWS");
  const std::string status = w.status ? w.status : sigpipe ? "141\n" : "1\n";
  EXPECT_EQ(shell(w, base, base + ".in"), status);
}

INSTANTIATE_TEST_SUITE_P(
    sinebar, unwritable,
    testing::Values(
        way{"full_device", "{ X < IN > /dev/full; echo $?; }", "1\n", false},
        way{"closed_output", "{ X < IN >&-; echo $?; } 2>/dev/null", "1\n",
            true},
        // The status is SIGPIPE's where there is one.
        way{"reader_gone",
            "{ { X < IN; echo $? >&3; } | head -c 1 >/dev/null; } 3>&1",
            nullptr, false}),
    named);

// Standard input that cannot be read: one line on standard error, every
// answer its default as at the end of input (the output is that of an
// empty input), and status 1. The end of input itself is no error.
TEST_P(unreadable, is_an_error_and_every_answer_the_default) {
  const way& w = GetParam();
  if (w.closes && node()) GTEST_SKIP() << "Node replaces a closed input";
  const std::string base = testing::TempDir() + "sinebar_unreadable_" + w.name;
  EXPECT_EQ(shell(w, base, base), w.status);
  EXPECT_EQ(lf(slurp(base + ".out")), defaults(""));
  const std::string err = slurp(base + ".err");
  if (w.status[0] == '0') {
    EXPECT_EQ(err, "");
  } else {
    // The reason is the system's own text, which differs between systems.
    EXPECT_EQ(err.rfind("sinebar: standard input: ", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
}

// IN is the base of the output files here.
INSTANTIATE_TEST_SUITE_P(
    sinebar, unreadable,
    testing::Values(
        way{"directory", "X < / > IN.out 2> IN.err; echo $?", "1\n", false},
        way{"closed_input", "X <&- > IN.out 2> IN.err; echo $?", "1\n", true},
        way{"end_of_input", "X < /dev/null > IN.out 2> IN.err; echo $?", "0\n",
            false}),
    named);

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
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(lf(got), title + distance + "10\n" + mode + decimal + "45\n" +
                         report("10.000000", "45.000000", "7.071068") +
                         errors("0.005730", "0.008103") + stackhead +
                         "7.0710 in:\n\n4.0000\n2.0000\n0.9500\n0.1210\n");
}
