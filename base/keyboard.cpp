/*
 * Turns keyboard and mouse input into one stream of 8-bit key codes and keeps the case and print
 * tables that go with it. kbd_read waits on kbd_poll_hook, then takes a mouse action as a key if
 * there is one, otherwise the next BIOS key. The pointer rests on a centre cell: leaving it counts
 * as a movement key, and kbd_read puts it back afterwards. kbd_last_extended is shared state, left
 * by the last read and consulted by kbd_upcase and kbd_downcase. The case tables are filled during
 * static initialisation, while the mouse stays off until kbd_init has detected it.
 */
#include "base/keyboard.h"

#include <cctype>
#include <cstring>

#include "base/sound.h"
#include "platform/bios_keyboard.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/proc_args.h"

// The hooks are usable before kbd_init, but its first call sets the poll and read hooks back to
// these defaults and clears the idle hook, so replacements belong after it.
int (*kbd_poll_hook)() = kbd_poll;
uint8_t (*kbd_read_hook)() = kbd_read;
void (*kbd_idle_hook)() = nullptr;
uint8_t kbd_idle_busy = 0;

uint8_t kbd_enhanced = 0;
uint8_t kbd_mouse_present = 0;
uint8_t kbd_last_extended = 0;
uint8_t kbd_from_mouse = 0;
uint8_t kbd_ctrl_down = 0;
uint8_t kbd_alt_down = 0;
uint8_t kbd_activity = 0;
uint8_t kbd_mouse_last_key = 0;

// For example, 0x0100 | KEY_F1 is 0x01BB: the key code is 187 and kbd_last_extended becomes 1.
// KEY_ENTER has a zero high byte and so reads as a plain character.
uint16_t kbd_mouse_keys[KBD_MOUSE_KEYS] = {
    KEY_ENTER,          KEY_ESC,            0x0100 | KEY_F1, 0x0100 | KEY_F1,   0x0100 | KEY_F1,
    0x0100 | KEY_F1,    0x0100 | KEY_F1,    0x0100 | KEY_UP, 0x0100 | KEY_DOWN, 0x0100 | KEY_LEFT,
    0x0100 | KEY_RIGHT,
};

uint8_t (*kbd_country_case_map)(uint8_t c) = nullptr;

// Box and block characters for printers without them.
const char prn_table[PRN_TABLE_LAST - PRN_TABLE_FIRST + 1] = {
    '|', '+', '+', '+', '+', '+', '+', '"', '+', '+', '+', '+', '+', '+', '+', '+', // 179..194
    '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '=', '+', '+', '+', '+', '+', // 195..210
    '+', '+', '+', '+', '+', '+', '+', '+', '|', '-', '|', '|', '-',                // 211..223
};

uint8_t kbd_upper_table[256];
uint8_t kbd_lower_table[256];

namespace {

// Makes later kbd_init calls do nothing, so they don't discard hooks installed since the first.
bool g_kbd_ready = false;
uint8_t g_console_scan = 0; // the scan code DOS hands out after a 0

// Starts from identity tables, so a character without a pair below maps to itself.
void preset_case_tables() {
    for (int c = 0; c < 256; ++c) {
        kbd_upper_table[c] = static_cast<uint8_t>(c);
        kbd_lower_table[c] = static_cast<uint8_t>(c);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        kbd_upper_table[c] = static_cast<uint8_t>(c - 32);
        kbd_lower_table[c - 32] = static_cast<uint8_t>(c);
    }
    // Several letters share one capital: 0x83, 0x85 and 0xA0 all become 0x41. Upper-casing
    // therefore can't be undone through the lower table.
    static const uint8_t k_upper[][2] = {
        {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0x41}, {0x84, 0x8E}, {0x85, 0x41}, {0x86, 0x8F},
        {0x87, 0x80}, {0x88, 0x45}, {0x89, 0x45}, {0x8A, 0x45}, {0x8B, 0x49}, {0x8C, 0x49},
        {0x8D, 0x49}, {0x91, 0x92}, {0x93, 0x4F}, {0x94, 0x99}, {0x95, 0x4F}, {0x96, 0x55},
        {0x97, 0x55}, {0x98, 0x59}, {0xA0, 0x41}, {0xA1, 0x49}, {0xA2, 0x4F}, {0xA3, 0x55},
        {0xA4, 0xA5},
    };
    for (const auto& p : k_upper) {
        kbd_upper_table[p[0]] = p[1];
    }
    // Holds just the capitals with a code of their own; 0x41 keeps its ASCII partner 0x61.
    static const uint8_t k_lower[][2] = {
        {0x80, 0x87}, {0x8E, 0x84}, {0x8F, 0x86}, {0x90, 0x82},
        {0x92, 0x91}, {0x99, 0x94}, {0x9A, 0x81}, {0xA5, 0xA4},
    };
    for (const auto& p : k_lower) {
        kbd_lower_table[p[0]] = p[1];
    }
}

struct case_tables_preset {
    case_tables_preset() { preset_case_tables(); }
};
const case_tables_preset g_preset;

// The direction key for the pointer's distance from the centre, or -1 on
// the centre cell.
int mouse_direction(int column, int row) {
    // The axis of the last mouse key is tried first, so a slightly diagonal movement keeps its
    // direction. With the pointer at column 42, row 14, the result is KBD_MOUSE_RIGHT after a left
    // or right key, and KBD_MOUSE_DOWN otherwise.
    const uint8_t last = kbd_mouse_last_key;
    const bool horizontal_first = last == static_cast<uint8_t>(kbd_mouse_keys[KBD_MOUSE_LEFT]) ||
                                  last == static_cast<uint8_t>(kbd_mouse_keys[KBD_MOUSE_RIGHT]);
    const int horizontal = column > KBD_MOUSE_CENTRE_COLUMN   ? KBD_MOUSE_RIGHT
                           : column < KBD_MOUSE_CENTRE_COLUMN ? KBD_MOUSE_LEFT
                                                              : -1;
    const int vertical = row > KBD_MOUSE_CENTRE_ROW   ? KBD_MOUSE_DOWN
                         : row < KBD_MOUSE_CENTRE_ROW ? KBD_MOUSE_UP
                                                      : -1;
    if (horizontal_first) {
        return horizontal >= 0 ? horizontal : vertical;
    }
    return vertical >= 0 ? vertical : horizontal;
}

// Turns mouse input into a key word; false when a keyboard key came first.
bool read_mouse_key(uint16_t* word) {
    for (;;) {
        int buttons = 0, column = 0, row = 0;
        kbd_mouse_state(&buttons, &column, &row);
        if (buttons != 0) {
            // Buttons pressed together within 50 ms count as a combination;
            // a click released within them counts as it was.
            const int first = buttons;
            snd_delay(50);
            kbd_mouse_state(&buttons, &column, &row);
            // Without this a quick click would leave 0 here and index entry -1 below. Left and
            // right together give 3, which picks entry 2.
            if (buttons == 0) {
                buttons = first;
            }
            *word = kbd_mouse_keys[(buttons & 7) - 1];
            // Waits for the release, so that a held button gives one key instead of a new one at
            // the next read.
            for (;;) {
                int now = 0;
                kbd_mouse_state(&now, &column, &row);
                if (now == 0) break;
                bios_wait_input(50, false);
            }
            return true;
        }
        const int direction = mouse_direction(column, row);
        if (direction >= 0) {
            *word = kbd_mouse_keys[direction];
            return true;
        }
        // With the flag cleared, kbd_poll looks at the keyboard alone. Otherwise a movement
        // starting just now would pass for a waiting key, and the caller would go on to read the
        // keyboard for nothing.
        kbd_mouse_present = 0;
        const int key = kbd_poll_hook();
        kbd_mouse_present = 1;
        if (key) {
            return false;
        }
        bios_wait_input(KBD_WAIT_STEP_MS, true);
    }
}

} // namespace

void kbd_init() {
    if (g_kbd_ready) {
        return;
    }
    g_kbd_ready = true;
    kbd_poll_hook = kbd_poll;
    kbd_read_hook = kbd_read;
    kbd_alt_down = 0;
    kbd_ctrl_down = 0;
    kbd_last_extended = 0;
    kbd_idle_busy = 0;
    kbd_idle_hook = nullptr;
    kbd_enhanced = static_cast<uint8_t>(kbd_detect_enhanced());
    // Must follow the detection, because the K switch overrides its result with 0.
    kbd_parse_switches();
    kbd_from_mouse = 0;
    kbd_mouse_present = static_cast<uint8_t>(kbd_mouse_detect());
    if (kbd_mouse_present) {
        kbd_mouse_ratio(40, 40);
        // Centred from the start, so that the first poll doesn't take the pointer's old position
        // for a movement.
        kbd_mouse_place(KBD_MOUSE_CENTRE_COLUMN, KBD_MOUSE_CENTRE_ROW);
    }
    // kbd_country_case_map has to be set before this point to take effect here; after that,
    // kbd_load_case_map must be called directly.
    kbd_load_case_map();
}

int kbd_poll() {
    // The idle hook may itself poll for keys; the busy flag stops that from calling it again
    // without end.
    if (kbd_idle_hook != nullptr && !kbd_idle_busy) {
        kbd_idle_busy = 1;
        kbd_idle_hook();
        kbd_idle_busy = 0;
    }
    bool available = false;
    if (kbd_mouse_present) {
        int buttons = 0, column = 0, row = 0;
        kbd_mouse_state(&buttons, &column, &row);
        available = buttons != 0 || column != KBD_MOUSE_CENTRE_COLUMN || row != KBD_MOUSE_CENTRE_ROW;
    }
    if (!available) {
        available = bios_key_ready();
    }
    if (available) {
        // Set and left set: a later poll that finds nothing doesn't clear it.
        kbd_activity = 1;
    }
    return available ? 1 : 0;
}

uint8_t kbd_read() {
    while (!kbd_poll_hook()) {
        bios_wait_input(KBD_WAIT_STEP_MS, true);
    }
    kbd_last_extended = 0;
    kbd_from_mouse = 1;
    uint16_t word = 0;
    if (kbd_mouse_present && read_mouse_key(&word)) {
        // Recentring uses up the movement; a pointer left off centre would give the same key again
        // at the next read.
        kbd_mouse_place(KBD_MOUSE_CENTRE_COLUMN, KBD_MOUSE_CENTRE_ROW);
        kbd_last_extended = static_cast<uint8_t>(word >> 8);
        kbd_mouse_last_key = static_cast<uint8_t>(word & 0xFF);
        return kbd_mouse_last_key;
    }
    // Sampled on the keyboard path only, so a mouse key leaves the Ctrl and Alt values of the last
    // keyboard key in place.
    kbd_ctrl_down = static_cast<uint8_t>(kbd_shift_flags(0x04));
    kbd_alt_down = static_cast<uint8_t>(kbd_shift_flags(0x08));
    kbd_from_mouse = 0;
    bool extended = false;
    const uint8_t code = key_code(bios_read_key(), &extended);
    kbd_last_extended = extended ? 1 : 0;
    return code;
}

void kbd_parse_switch_list(const std::vector<std::string>& args) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Accepts exactly two characters, such as -k or /K; a longer argument like /K1 is ignored.
        if (a.size() == 2 && (a[0] == '-' || a[0] == '/') && std::toupper(static_cast<unsigned char>(a[1])) == 'K') {
            kbd_enhanced = 0;
        }
    }
}

void kbd_parse_switches() {
    kbd_parse_switch_list(proc_args());
}

int kbd_detect_enhanced() {
    return bios_keyboard_enhanced() ? 1 : 0;
}

// Extended codes pass unchanged because they overlap the accented letters: KEY_CTRL_PGUP is 132
// (0x84), which the table would turn into 0x8E. The flag describes the last key read, so call this
// before another read or a text conversion changes it.
uint8_t kbd_upcase(uint8_t code) {
    return kbd_last_extended ? code : kbd_upper_table[code];
}

// Clears kbd_last_extended as a side effect, so test a key's flag before converting text. dst may
// be the same buffer as text, since a byte is read before it is overwritten.
char* kbd_upcase_text(char* dst, const char* text) {
    kbd_last_extended = 0;
    size_t i = 0;
    for (; text[i] != '\0'; ++i) {
        dst[i] = static_cast<char>(kbd_upper_table[static_cast<uint8_t>(text[i])]);
    }
    dst[i] = '\0';
    return dst;
}

uint8_t kbd_downcase(uint8_t code) {
    return kbd_last_extended ? code : kbd_lower_table[code];
}

char* kbd_downcase_text(char* dst, const char* text) {
    kbd_last_extended = 0;
    size_t i = 0;
    for (; text[i] != '\0'; ++i) {
        dst[i] = static_cast<char>(kbd_lower_table[static_cast<uint8_t>(text[i])]);
    }
    dst[i] = '\0';
    return dst;
}

void kbd_load_case_map() {
    if (kbd_country_case_map == nullptr) {
        return;
    }
    // Replaces only the upper half of the upper table; ASCII letters and the lower table keep
    // their presets.
    for (int c = 128; c < 256; ++c) {
        kbd_upper_table[c] = kbd_country_case_map(static_cast<uint8_t>(c));
    }
}

int kbd_shift_flags(uint8_t mask) {
    return (bios_shift_flags() & mask) != 0 ? 1 : 0;
}

int kbd_ext_shift_flags(uint8_t mask) {
    return (bios_ext_shift_flags() & mask) != 0 ? 1 : 0;
}

void kbd_set_caps_lock(int on) {
    bios_set_shift_lock(0x40, on != 0);
}

void kbd_set_num_lock(int on) {
    bios_set_shift_lock(0x20, on != 0);
}

void kbd_set_scroll_lock(int on) {
    bios_set_shift_lock(0x10, on != 0);
}

char* kbd_lock_indicator(char* dst) {
    // Read once, so that the three parts describe the same moment.
    const uint8_t flags = bios_shift_flags();
    std::strcpy(dst, (flags & 0x40) ? "CAPS" : "    ");
    std::strcat(dst, (flags & 0x20) ? " NUM " : "     ");
    std::strcat(dst, (flags & 0x10) ? "SCROLL" : "      ");
    return dst;
}

uint16_t kbd_console_input() {
    if (kbd_mouse_present) {
        kbd_mouse_place(KBD_MOUSE_CENTRE_COLUMN, KBD_MOUSE_CENTRE_ROW);
    }
    // The second half of an extended key goes out before the buffer is looked at, so no other key
    // can come between. The up arrow gives 0x0600 and then 0x0648.
    if (g_console_scan != 0) {
        const uint8_t scan = g_console_scan;
        g_console_scan = 0;
        return static_cast<uint16_t>(0x0600 | scan);
    }
    if (!bios_key_ready()) {
        return 0x0600;
    }
    const bios_key key = bios_read_key();
    if (key.ch == 0 || key.ch == 0xE0) {
        g_console_scan = key.scan;
        return 0x0600;
    }
    return static_cast<uint16_t>(0x0600 | key.ch);
}

uint8_t kbd_wait_ms(uint16_t ms) {
    // 500 ms gives 4 steps. Below 200 ms there are none, and 0 is returned without a poll.
    const int steps = ms / KBD_WAIT_STEP_MS - 1;
    for (int i = 0; i < steps; ++i) {
        bios_wait_input(KBD_WAIT_STEP_MS, false);
        if (kbd_poll_hook()) {
            return kbd_read_hook();
        }
    }
    return 0;
}

void kbd_wait_input(int ms) {
    bios_wait_input(ms, true);
}

void kbd_flush() {
    while (kbd_poll_hook()) {
        kbd_read_hook();
    }
}

uint8_t kbd_wait_seconds(double seconds) {
    const double tenths = seconds * 10.0;
    // The negated test also sends NaN to 0, and the cap keeps the conversion within range. For
    // example, 2.55 seconds gives 25 steps.
    const unsigned steps = !(tenths > 0) ? 0u : tenths >= 65535.0 ? 65535u : static_cast<unsigned>(tenths);
    unsigned done = 0;
    do {
        bios_wait_input(KBD_WAIT_STEP_MS, false);
        ++done;
        if (kbd_poll_hook()) {
            return kbd_read_hook();
        }
    } while (done < steps);
    return 0;
}

int kbd_mouse_detect() {
    // The reset is attempted only when a driver is installed.
    return mouse_driver_installed() && mouse_reset() != 0 ? 1 : 0;
}

void kbd_mouse_reset() {
    mouse_reset();
}

void kbd_mouse_show() {
    mouse_show();
}

void kbd_mouse_hide() {
    mouse_hide();
}

// Converts driver units, 8 to a cell, to cells counted from 1: x from 308 to 315 is column 40.
void kbd_mouse_state(int* buttons, int* column, int* row) {
    int x = 0, y = 0;
    mouse_state(buttons, &x, &y);
    *buttons &= 7;
    *column = (x + 4) / 8 + 1;
    *row = (y + 4) / 8 + 1;
}

// Must stay the inverse of kbd_mouse_state: column 40 is placed at 315, which reads back as (315 +
// 4) / 8 + 1 = 40. If the centre read back as another cell, polling would report movement
// endlessly.
void kbd_mouse_place(int column, int row) {
    mouse_place(8 * column - 5, 8 * row - 5);
}

int kbd_mouse_pressed(int button) {
    return mouse_presses(button) != 0 ? 1 : 0;
}

int kbd_mouse_released(int button) {
    return mouse_releases(button) != 0 ? 1 : 0;
}

void kbd_mouse_xlimits(int first, int last) {
    mouse_xlimits(8 * first - 1, 8 * last - 1);
}

void kbd_mouse_ylimits(int first, int last) {
    mouse_ylimits(8 * first - 1, 8 * last - 1);
}

void kbd_mouse_ratio(int horizontal, int vertical) {
    mouse_ratio(horizontal, vertical);
}

void kbd_mouse_text_cursor(uint8_t attribute) {
    // The mask drops bits 3 and 7 of the attribute: 0x1F becomes 0x17 and is passed as 0x1700.
    mouse_text_cursor(0x7700, (attribute & 0x77) << 8);
}

int prn_ready(int printer) {
    // Printer numbers outside 1 to 3 fall back to the first port.
    const int port = (printer >= 1 && printer <= 3) ? printer - 1 : 0;
    const uint8_t status = bios_printer_status(port);
    return (status & PRN_STATUS_SELECTED) != 0 && (status & PRN_STATUS_PAPER_OUT) == 0 ? 1 : 0;
}

// Control characters become blanks in either setting. Without extended characters, 196 takes table
// entry 17, a '-', while codes from 128 up that lie outside the table become blanks.
uint8_t prn_char(uint8_t c, int extended) {
    if (c < 32) {
        return ' ';
    }
    if (c >= 128 && extended == 0) {
        if (c >= PRN_TABLE_FIRST && c <= PRN_TABLE_LAST) {
            return static_cast<uint8_t>(prn_table[c - PRN_TABLE_FIRST]);
        }
        return ' ';
    }
    return c;
}

char* prn_text(char* dst, const char* text, int mode) {
    size_t i = 0;
    for (; text[i] != '\0'; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        uint8_t out = c;
        // Complete mode copies bytes untouched and is the one that lets printer control codes
        // through. In the other modes a character still yields one character, so the length and
        // columns are kept.
        if (mode != PRN_COMPLETE) {
            out = prn_char(c, mode == PRN_EXTENDED ? 1 : 0);
        }
        dst[i] = static_cast<char>(out);
    }
    dst[i] = '\0';
    return dst;
}
