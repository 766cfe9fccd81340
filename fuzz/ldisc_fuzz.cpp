// Fuzzing the terminal's line discipline. The input is a script of what a
// user types and pastes: characters, erases, control bytes, escape keys,
// line ends of every kind, keys at a key question, reads that come apart
// and continues after a stop. The script is turned into the bytes the
// terminal delivers and, on its own, into what each answer line and key
// must be, what the screen must show and how many bytes must stay unread;
// the discipline fed with the bytes must give exactly that. An input whose
// first byte is odd is fed to the discipline as it is instead, with reads
// and continues where bytes 0xfe and 0xfd stand, to look for crashes and
// hangs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ldisc-feed.h"
#include "platform/ldisc.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

const char question[] = "Q ? ";

// What the discipline must give: a key, or an answer line ("<end>" once
// the input has ended).
struct want {
  bool key;
  int code;
  std::string line;
};

// Builds the bytes and, alongside, what they must give.
struct script {
  script(const std::uint8_t* d, std::size_t n) : data(d), size(n), at(1) {}

  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;

  ldfeed f;
  std::size_t total = 0;  // bytes emitted
  std::vector<want> wants;
  std::string screen;
  std::size_t used = 0;  // bytes the discipline must have taken
  bool aftercr = false;  // the last byte emitted ended a line with a CR
  bool ended = false;

  // The line being typed: its characters still in the edit room (each its
  // bytes), and its whole text.
  std::vector<std::string> room;
  std::size_t roombytes = 0;
  std::string text;

  int take() { return at < size ? data[at++] : -1; }
  int pick(int n) {
    const int b = take();
    return b < 0 ? 0 : b % n;
  }

  void emit(const std::string& bytes) {
    f.reads.back().bytes += bytes;
    total += bytes.size();
    aftercr = false;
  }
  void split() { f.reads.push_back({}); }
  void cont() {
    f.reads.push_back({"", true});
    f.reads.push_back({});
  }

  static std::string shown(const std::string& ch) {
    const auto c = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1 && (c < 0x20 || c == 0x7f))
      return {'^', static_cast<char>(c == 0x7f ? '?' : c + 0x40)};
    return ch;
  }

  void type(const std::string& ch) {
    emit(ch);
    room.push_back(ch);
    roombytes += ch.size();
    text += ch;
    screen += shown(ch);
    if (roombytes == ldroom) {  // handed on: no longer taken back
      room.clear();
      roombytes = 0;
    }
  }
  void rubout() {
    if (room.empty()) return;
    const std::string ch = room.back();
    room.pop_back();
    roombytes -= ch.size();
    text.erase(text.size() - ch.size());
    const bool control = ch.size() == 1 && shown(ch).size() == 2;
    for (int w = control ? 2 : 1; w > 0; --w) screen += "\b \b";
  }
  static bool blank(const std::string& ch) { return ch == " " || ch == "\t"; }

  // An escape key; in a line it is left out, at a key it is 27.
  void escape() {
    static const char* const keys[] = {
        "\x1b[A", "\x1b[1;5C", "\x1b[15~",    "\x1bOP",   "\x1b[[A",
        "\033a",  "\x1b[2~",   "\x1b[200;1~", "\x1b[201", "\x1bO",
    };
    const int k = pick(11);
    if (k == 10) {  // a lone ESC: nothing follows it in time
      emit("\x1b");
      split();
      return;
    }
    std::string s = keys[k];
    // A sequence cut short ends where the next read begins.
    if (k >= 8) {
      emit(s);
      split();
      return;
    }
    emit(s);
  }

  // One UTF-8 character of n bytes.
  std::string utf8(int n) {
    std::string s;
    const int lead[] = {0xc2 + pick(30), 0xe1 + pick(12), 0xf0 + pick(4)};
    s += static_cast<char>(lead[n - 2]);
    for (int i = 1; i < n; ++i) s += static_cast<char>(0x80 + pick(64));
    return s;
  }

  void line() {
    room.clear();
    roombytes = 0;
    text.clear();
    for (int ops = 0;; ++ops) {
      const int op = take() < 0 || ops > 600 ? 15 : data[at - 1] % 16;
      if (op <= 4) {
        type(std::string(1, static_cast<char>(0x20 + pick(95))));
      } else if (op == 5) {
        const int n = 2 + pick(3);
        // Kept whole in the room, so that it goes back whole.
        if (roombytes + static_cast<std::size_t>(n) > ldroom)
          type("u");
        else
          type(utf8(n));
      } else if (op == 6) {
        emit(pick(2) ? "\x7f" : "\b");
        rubout();
      } else if (op == 7) {
        emit("\x15");
        while (!room.empty()) rubout();
      } else if (op == 8) {
        emit("\x17");
        while (!room.empty() && blank(room.back())) rubout();
        while (!room.empty() && !blank(room.back())) rubout();
      } else if (op == 9) {
        static const char controls[] = {0x00, 0x01, 0x02, 0x07, 0x09,
                                        0x0b, 0x0c, 0x0e, 0x1a, 0x1f};
        type(std::string(1, controls[pick(sizeof controls)]));
      } else if (op == 10) {
        escape();
      } else if (op == 11) {
        split();
      } else if (op == 12) {
        cont();
        screen += "\r\x1b[K";
        screen += question;
        for (const std::string& ch : room) screen += shown(ch);
      } else if (op == 13) {
        if (roombytes > 0) emit("\x04");  // nothing inside a line
      } else if (op == 14) {
        for (int n = ldroom + pick(64); n > 0; --n) type("l");
      } else {
        break;
      }
    }
    // The line end, of any kind; an LF right after a CR would be that
    // CR's, so an empty line after one ends with a CR.
    const int end = pick(4);
    const bool cr = aftercr;
    screen += "\n";
    wants.push_back({false, 0, text});
    if (end == 0 || (end == 1 && cr)) {
      emit("\r");
      used = total;
      aftercr = true;
    } else if (end == 1) {
      emit("\n");
      used = total;
    } else {
      emit("\r");
      used = total;
      if (end == 3) split();
      emit("\n");  // taken by whatever comes next
      aftercr = false;
    }
  }

  void key() {
    const int k = pick(8);
    int code = 13;
    bool cr = false;  // ends with a CR, which an LF right after belongs to
    switch (k) {
      case 0:
        code = 0x21 + pick(94);  // '!' to '~'
        emit(std::string(1, static_cast<char>(code)));
        break;
      case 1:
        cr = aftercr || pick(2);
        emit(cr ? "\r" : "\n");
        break;
      case 2:
        emit("\r");
        cr = true;
        break;
      case 3:
        code = 27;
        escape();
        break;
      case 4: {
        const std::string ch = utf8(2 + pick(3));
        code = static_cast<unsigned char>(ch[0]);
        emit(ch);
        break;
      }
      case 5:
        emit(pick(2) ? "\x1b[200~" : "\x1b[201~");
        code = 0x61 + pick(26);
        emit(std::string(1, static_cast<char>(code)));
        break;
      case 6:
        cont();
        screen += "\r\x1b[K";
        screen += question;
        code = 'k';
        emit("k");
        break;
      default:
        // A lead byte whose character never comes: the next read does.
        code = 0xc2 + pick(30);
        emit(std::string(1, static_cast<char>(code)));
        split();
        break;
    }
    used = total;
    aftercr = cr;
    if (k == 2) emit("\n");  // taken by whatever comes next
    wants.push_back({true, code, ""});
  }

  void build() {
    while (at < size && wants.size() < 64) {
      const int item = pick(5);
      if (item == 4 && aftercr == false && pick(8) == 0) {
        emit("\x04");  // end of file at the start of a line
        used = total;
        ended = true;
        break;
      }
      if (item < 2)
        key();
      else
        line();
    }
    if (ended) {
      wants.push_back({false, 0, "<end>"});
      wants.push_back({true, 13, ""});
    }
    // Whatever comes later is no part of what was asked.
    split();
    while (at < size) emit(std::string(1, static_cast<char>(take())));
  }
};

std::string readline(ldisc& d) {
  std::string s;
  for (int c; (c = ldbyte(d)) != '\n';) {
    if (c < 0) return s.empty() ? "<end>" : s + "<end>";
    s += static_cast<char>(c);
  }
  return s;
}

// Arbitrary bytes: whatever the calls, the discipline ends, and it never
// takes more than there is.
void raw(const std::uint8_t* data, std::size_t size) {
  ldfeed f;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0xfe)
      f.reads.push_back({});
    else if (data[i] == 0xfd)
      f.reads.push_back({"", true});
    else if (f.reads.back().cont)
      f.reads.push_back({std::string(1, static_cast<char>(data[i]))});
    else
      f.reads.back().bytes += static_cast<char>(data[i]);
  }
  ldisc d;
  d.io = f.io();
  for (std::size_t call = 0; call < 2 * size + 4; ++call) {
    if (call % 3 == 0) {
      const int k = ldkey(d);
      check(k >= 0 && k <= 255);
    } else {
      const std::string s = readline(d);
      check(s.find('\n') == std::string::npos);
    }
    check(f.taken <= size);
  }
  check(d.ended);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    raw(data, size);
    return 0;
  }
  script s(data, size);
  s.build();
  ldisc d;
  d.io = s.f.io();
  for (const want& w : s.wants) {
    if (w.key)
      check(ldkey(d) == w.code);
    else
      check(readline(d) == w.line);
  }
  check(s.f.screen == s.screen);
  // Nothing beyond what was asked is read, and nothing read is left over.
  check(s.f.taken == s.used);
  check(ldleft(d) == 0);
  return 0;
}
