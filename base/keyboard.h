// Keys through hooks, the mouse as keys, case tables, the lock-key
// indicator, timed key waits and the printer-ready test and print
// translation.
//
// Every program reads keys through kbd_read_hook (wait for a key and return
// its code) and kbd_poll_hook (1 when a key or mouse input waits); every
// poll runs kbd_idle_hook, guarded against re-entry. A key code is a plain
// character, or for an extended key 128 + its BIOS scan code; the flag
// kbd_last_extended tells the two apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Key codes the programs use (extended unless below 32).
enum : uint8_t {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_CTRL_ENTER = 10,
    KEY_ENTER = 13,
    KEY_ESC = 27,
    KEY_CTRL_PGUP = 132,
    KEY_SHIFT_TAB = 143,
    KEY_ALT_R = 147,
    KEY_ALT_U = 150,
    KEY_ALT_S = 159,
    KEY_ALT_L = 166,
    KEY_ALT_Z = 172,
    KEY_ALT_X = 173,
    KEY_ALT_V = 175,
    KEY_ALT_B = 176,
    KEY_ALT_M = 178,
    KEY_F1 = 187,
    KEY_F2 = 188,
    KEY_F3 = 189,
    KEY_F4 = 190,
    KEY_F5 = 191,
    KEY_F6 = 192,
    KEY_F7 = 193,
    KEY_F8 = 194,
    KEY_F9 = 195,
    KEY_F10 = 196,
    KEY_HOME = 199,
    KEY_UP = 200,
    KEY_PGUP = 201,
    KEY_LEFT = 203,
    KEY_RIGHT = 205,
    KEY_END = 207,
    KEY_DOWN = 208,
    KEY_PGDN = 209,
    KEY_INS = 210,
    KEY_DEL = 211,
    KEY_SHIFT_F1 = 212,
    KEY_CTRL_F1 = 222,
    KEY_ALT_F1 = 232,
    KEY_CTRL_LEFT = 243,
    KEY_CTRL_RIGHT = 244,
    KEY_CTRL_END = 245,
    KEY_CTRL_PGDN = 246,
    KEY_CTRL_HOME = 247,
};

// Hooks.
extern int (*kbd_poll_hook)();
extern uint8_t (*kbd_read_hook)();
extern void (*kbd_idle_hook)();
extern uint8_t kbd_idle_busy;

// Keyboard state.
extern uint8_t kbd_enhanced;
extern uint8_t kbd_mouse_present; // the flag; the driver test is kbd_mouse_detect
extern uint8_t kbd_last_extended;
extern uint8_t kbd_from_mouse;
extern uint8_t kbd_ctrl_down;
extern uint8_t kbd_alt_down;
extern uint8_t kbd_activity;
extern uint8_t kbd_mouse_last_key;

// The mouse keys: low byte the key code, high byte the kbd_last_extended
// value it gives. Entries 0..6 are the button states 1..7 (bit 0 left,
// bit 1 right, bit 2 middle), 7..10 the movements up, down, left, right.
constexpr int KBD_MOUSE_KEYS = 11;
constexpr int KBD_MOUSE_UP = 7;
constexpr int KBD_MOUSE_DOWN = 8;
constexpr int KBD_MOUSE_LEFT = 9;
constexpr int KBD_MOUSE_RIGHT = 10;
extern uint16_t kbd_mouse_keys[KBD_MOUSE_KEYS];

// The mouse centre, as a text cell.
constexpr int KBD_MOUSE_CENTRE_COLUMN = 40;
constexpr int KBD_MOUSE_CENTRE_ROW = 13;

// Case tables (code page 437) and the print translation of 179..223.
extern uint8_t kbd_upper_table[256];
extern uint8_t kbd_lower_table[256];
constexpr int PRN_TABLE_FIRST = 179;
constexpr int PRN_TABLE_LAST = 223;
extern const char prn_table[PRN_TABLE_LAST - PRN_TABLE_FIRST + 1];

// The country's case-map routine (character 128..255 to its upper case);
// none by default, when the preset table entries stay.
extern uint8_t (*kbd_country_case_map)(uint8_t c);

// Lengths of a step of the key waits.
constexpr int KBD_WAIT_STEP_MS = 100;

void kbd_init();
int kbd_poll();
uint8_t kbd_read();
void kbd_parse_switches();
// The same for a given argument list (argument 0 is the program).
void kbd_parse_switch_list(const std::vector<std::string>& args);
int kbd_detect_enhanced();

uint8_t kbd_upcase(uint8_t code);
char* kbd_upcase_text(char* dst, const char* text);
uint8_t kbd_downcase(uint8_t code);
char* kbd_downcase_text(char* dst, const char* text);
void kbd_load_case_map();

int kbd_shift_flags(uint8_t mask);
int kbd_ext_shift_flags(uint8_t mask);
void kbd_set_caps_lock(int on);
void kbd_set_num_lock(int on);
void kbd_set_scroll_lock(int on);
// "CAPS" or 4 blanks, " NUM " or 5 blanks, "SCROLL" or 6 blanks (15
// characters and a NUL).
char* kbd_lock_indicator(char* dst);

// DOS direct console input without waiting: AX with AL the character (0 and
// then the scan code on the next call for an extended key; 0 when none).
uint16_t kbd_console_input();

// Waits in 100-ms steps, (ms div 100) - 1 of them; a key that arrives ends
// the wait and is read and returned; 0 when none came.
uint8_t kbd_wait_ms(uint16_t ms);

// While a key waits, reads and drops it.
void kbd_flush();

// Sleeps until input may be there or ms milliseconds have passed, without
// taking it: a loop that polls for a key between its own work waits here
// instead of spinning. A headless run whose key script is used up ends here,
// as it does when a key is read.
void kbd_wait_input(int ms);

// Waits in 100-ms steps until a key waits or integer part of seconds x 10
// steps are done (at least one); returns the key read, or 0.
uint8_t kbd_wait_seconds(double seconds);

// The mouse driver.
int kbd_mouse_detect();
void kbd_mouse_reset();
void kbd_mouse_show();
void kbd_mouse_hide();
void kbd_mouse_state(int* buttons, int* column, int* row);
void kbd_mouse_place(int column, int row);
int kbd_mouse_pressed(int button);
int kbd_mouse_released(int button);
void kbd_mouse_xlimits(int first, int last);
void kbd_mouse_ylimits(int first, int last);
void kbd_mouse_ratio(int horizontal, int vertical);
void kbd_mouse_text_cursor(uint8_t attribute);

// Printers and print translation.
int prn_ready(int printer);
uint8_t prn_char(uint8_t c, int extended);
constexpr int PRN_SIMPLE = 0;
constexpr int PRN_EXTENDED = 1;
constexpr int PRN_COMPLETE = 2;
char* prn_text(char* dst, const char* text, int mode);
