/*
 * Builds escape sequences from the mode flags and returns them as strings, sending nothing itself;
 * modes whose flags are off add no bytes of their own.
 */
#include "platform/terminal_modes.h"

std::string terminal_modes_undo(const terminal_modes& modes) {
    std::string out;
    if (modes.keyboard_protocol) out += "\x1b[<u";
    if (modes.modify_other_keys) out += "\x1b[>4m"; // back to the terminal's own setting
    if (modes.mouse) out += "\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1006l";
    out += "\x1b[0m\x1b[?25h\x1b[0 q";
    if (modes.alternate_screen) {
        out += "\x1b[?1049l";
    } else if (modes.clear_at_exit) {
        out += "\x1b[H\x1b[2J";
    }
    return out;
}

std::string terminal_modes_rearm(const terminal_modes& modes) {
    std::string out;
    // Sets the flags in place instead of pushing again, so the single pop in the undo still
    // matches.
    if (modes.keyboard_protocol) out += TERM_KEYBOARD_PROTOCOL_SET;
    if (modes.modify_other_keys) out += TERM_MODIFY_OTHER_KEYS_ON;
    if (modes.mouse) out += TERM_MOUSE_ON;
    return out;
}
