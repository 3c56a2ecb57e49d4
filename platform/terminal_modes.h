// The modes the console switches on in a terminal, and the bytes that put
// the terminal back as it was. The undo is kept ready as the modes change,
// so that every way out (exit, a signal, a terminal gone) sends the same.
#pragma once

#include <string>

// Questions asked at start: the progressive keyboard protocol's flags
// (answered only by terminals that have it) and the primary device
// attributes (answered by nearly all, and always after the first).
constexpr char TERM_ASK[] = "\x1b[?u\x1b[c";
// The alternate screen, with the cursor saved.
constexpr char TERM_ALTERNATE_ON[] = "\x1b[?1049h";
// The progressive keyboard protocol's flag 1 (escape codes told apart),
// pushed onto the screen's stack of flags; set again after a stop.
constexpr char TERM_KEYBOARD_PROTOCOL_PUSH[] = "\x1b[>1u";
constexpr char TERM_KEYBOARD_PROTOCOL_SET[] = "\x1b[=1;1u";
// xterm's modifyOtherKeys at level 2: keys with modifiers as CSI 27;m;c~.
constexpr char TERM_MODIFY_OTHER_KEYS_ON[] = "\x1b[>4;2m";
// Button and motion reports in the SGR form.
constexpr char TERM_MOUSE_ON[] = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";

struct terminal_modes {
    bool alternate_screen = false;  // on the alternate screen
    bool clear_at_exit = false;     // no alternate screen: cleared in the default colours at exit
    bool keyboard_protocol = false; // flags pushed
    bool modify_other_keys = false;
    bool mouse = false;
};

// What brings the terminal back: the key reporting popped or reset (before
// the alternate screen is left, since each screen keeps its own flags),
// mouse reports off, default colours, the cursor shown in its default
// shape, then the user's screen back (or a clear one).
std::string terminal_modes_undo(const terminal_modes& modes);

// What switches the key reporting and the mouse on again after the
// program was stopped and continued (the screen is kept).
std::string terminal_modes_rearm(const terminal_modes& modes);
