// The line discipline of a terminal that the program keeps out of line mode:
// the bytes it reads become answer lines, their echo, and keys. It knows no
// system: bytes come from a read function and the echo goes to a write
// function, so that tests and fuzzing can feed it any sequence of reads.
//
// Answer lines: printable bytes and UTF-8 are echoed as they come, control
// bytes as ^X. Backspace (DEL or ^H) and the terminal's erase character take
// back one character, its kill character the whole line, its word-erase
// character the last word. CR, LF and CR LF each end a line, the LF that
// follows a CR being part of it whenever it comes. The terminal's end-of-file
// character at the start of a line ends the input; elsewhere it does
// nothing. Keys (escape sequences, UTF-8) typed into a line are left out of
// it, unechoed. A line of any length is read: when the edit room is full,
// what it holds is handed on and can no longer be taken back.
//
// Keys: the first byte of a key, the rest of an escape sequence of xterm or
// the Linux console, or of a UTF-8 character, being taken too. Bracketed-
// paste markers are no keys: the key is the first one pasted. Enter, CR or
// LF, is 13, and so is every key after the end of the input.
//
// Only the bytes a line or a key needs are read, and a byte read ahead that
// turns out to begin something else is the next one taken, so whatever the
// program does not use stays unread; but for one byte, the one after a CR
// that ended the last line, which the search reads to tell a CR LF.
#pragma once

#include <cstddef>

// What a read function gives besides a byte (0 to 255).
constexpr int ldtime = -1;  // nothing came in the time it was given
constexpr int ldend = -2;   // the input has ended, or can no longer be read
constexpr int ldcont = -3;  // continued after a stop: show the question again

// The bytes that follow the first one of a key come at once; 30 ms is ample
// for them and too short for a second key typed by hand.
constexpr int ldfollow = 30;

// Room for the part of an answer line that can still be edited.
constexpr std::size_t ldroom = 4096;

struct ldio {
  // The next byte, waiting at most ms milliseconds (-1: as long as it
  // takes), or one of the codes above.
  int (*get)(void* ctx, int ms);
  // Writes n bytes of echo to the screen.
  void (*put)(void* ctx, const char* s, std::size_t n);
  // Writes the question that is waiting for the line or the key; may be
  // null.
  void (*ask)(void* ctx);
  void* ctx;
};

// The terminal's own editing characters; 0 for one that is switched off.
struct ldchars {
  unsigned char erase = 0x7f;
  unsigned char kill = 0x15;    // Ctrl-U
  unsigned char werase = 0x17;  // Ctrl-W
  unsigned char eof = 0x04;     // Ctrl-D
};

struct ldisc {
  ldio io{};
  ldchars ch{};
  bool echo = true;  // whether the line is echoed and drawn again

  // The line being edited, and how much of it is handed on already.
  unsigned char line[ldroom]{};
  std::size_t len = 0;
  std::size_t given = 0;
  bool done = false;     // line[0, len) is complete: handed on from given
  bool eol = false;      // and a line end follows it
  bool hasheld = false;  // something read ahead, taken next: a byte, or
  int held = 0;          // the end of the input or a continue met then
  bool aftercr = false;  // the last line end was a CR: an LF next is its own
  bool ended = false;
};

// The next byte of the answer line: 0 to 255, '\n' for its end, -1 once the
// input has ended (and every time after).
int ldbyte(ldisc& d);

// One key: its first byte (0 to 255), or 13 for Enter and after the end of
// the input.
int ldkey(ldisc& d);

// Takes the LF of a CR LF that ended the last line when it is already
// there, so that it is no key waiting at the search; any other byte that is
// there is read too and waits as the key.
void ldcrlf(ldisc& d);

// Whether bytes already read wait to be taken: a key at the search.
bool ldwaiting(const ldisc& d);

// Bytes read but not yet taken: those of a line not yet handed on and a
// byte read ahead.
std::size_t ldleft(const ldisc& d);

// The question and the part of the line typed so far, drawn again at the
// start of the line the cursor is on.
void ldredraw(ldisc& d);
